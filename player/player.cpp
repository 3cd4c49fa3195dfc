// The player's start-up and its slide loader.
#include "player/player.h"

#include <cstdio>
#include <vector>

#include "chrome/displaycolors.h"
#include "foundation/format.h"
#include "foundation/units.h"
#include "ui/showmedia/showview.h"
#include "win/gdi.h"
#include "win/kernel.h"
#include "win/user.h"

namespace player {

namespace {

enum : uint16_t {
  MSG_TOO_LARGE = 5511,
  MSG_WARNING = 5512,
  MSG_INFORMATION = 5525,
};

// The open show while it runs: its container and where each slide's records start.
struct ShowFile {
  // Open from OpenPlayerShow until ClosePlayerShow; LoadPlayerSlide reads every slide through this
  // one archive.
  showmedia::ShowArchiveFile container;
  std::vector<uint32_t> offsets;
  // Length of the whole file, trailer included. LoadPlayerSlide takes eight bytes off it, so in a
  // 1000-byte file the highest record offset it accepts is 991.
  LONG size = 0;
};
// Owned here and null when no show is open. There is one show at a time, because the loader is a
// plain function that takes nothing but an index.
ShowFile* g_show = nullptr;
// Raised before the open is tried, so failed opens count too. It is never set back; callers
// compare two readings.
int g_opens = 0;

std::string Text(uint16_t id, const char* builtin) {
  return foundation::LoadProgramString(id, builtin);
}

}  // namespace

// The length is tested first, so a line of one character or none is never indexed past its end.
// What follows the two characters does not matter: "/i more" asks for the box, " /i" does not.
bool WantsInformation(const std::string& commandLine) {
  return commandLine.size() >= 2 && (commandLine[0] == '-' || commandLine[0] == '/') &&
         (commandLine[1] == 'i' || commandLine[1] == 'I');
}

POINT ShowOrigin(uint16_t showWidth, uint16_t showHeight, int screenWidth, int screenHeight,
                 bool* tooLarge) {
  // Negative screen sizes become 0 before the change to unsigned; otherwise they would wrap to
  // huge values and any show would seem to fit.
  const unsigned w = unsigned(std::max(screenWidth, 0)), h = unsigned(std::max(screenHeight, 0));
  const bool large = showWidth > w || showHeight > h;
  if (tooLarge) *tooLarge = large;
  if (large) return POINT{0, 0};
  // Neither subtraction can wrap, since a larger show has already returned. A 640 x 480 show on
  // 1024 x 768 lands at 192, 144; on 641 x 481 the odd pixel is dropped and it lands at 0, 0.
  return POINT{int16_t((w - showWidth) >> 1), int16_t((h - showHeight) >> 1)};
}

int ShowFileOpens() {
  return g_opens;
}

std::unique_ptr<showmedia::CScriptInfo> OpenPlayerShow(const std::string& path, HDC dc) {
  // A show still open is closed first, so a failed open leaves LoadPlayerSlide with nothing to
  // read rather than with the earlier show.
  ClosePlayerShow();
  auto file = std::make_unique<ShowFile>();
  std::unique_ptr<showmedia::CScriptInfo> show;
  ++g_opens;
  if (!showmedia::OpenShowArchive(path.c_str(), 0, dc, &show, file->container) || !show)
    return nullptr;
  // Seeking to the end returns the file's length. The position it leaves behind does not matter,
  // as the loader seeks from the start for each slide.
  file->size = _llseek(file->container.file, 0, 2);
  if (show->slides)
    for (int i = 0; i < show->slides->GetSize(); ++i) {
      auto* info = static_cast<showmedia::CSlideInfo*>(show->slides->GetAt(i));
      // An empty entry still takes a place, so that offsets[i] goes on belonging to slide i.
      file->offsets.push_back(info ? info->recordOffset : 0);
    }
  g_show = file.release();
  return show;
}

void ClosePlayerShow() {
  if (!g_show) return;
  showmedia::CloseShowArchive(g_show->container);
  delete g_show;
  g_show = nullptr;
}

// Needs a show opened by OpenPlayerShow. With five slides, index 99 reads slide 4 and index -3
// reads slide 0.
std::unique_ptr<showmedia::CScriptRecList> LoadPlayerSlide(int16_t index) {
  if (!g_show || !g_show->container.archive || g_show->offsets.empty()) return nullptr;
  const int count = int(g_show->offsets.size());
  int i = index;
  if (i >= count - 1) i = count - 1;
  if (i < 0) i = 0;
  const uint32_t offset = g_show->offsets[size_t(i)];
  // A slide's records lie in the show before the trailer.
  if (LONG(offset) < 0 || LONG(offset) >= g_show->size - 8) return nullptr;
  CArchive& archive = *g_show->container.archive;
  if (archive.IsStoring()) return nullptr;
  // Damaged records can make the reading throw. The show's window asks for slides while it runs,
  // so a failure becomes a null list here instead of an exception passing through the window's
  // code.
  try {
    if (showmedia::SeekShowArchive(archive, int32_t(offset), 0) < 0) return nullptr;
    return showmedia::ReadScriptRecList(archive);
  } catch (const CArchiveException&) {
    return nullptr;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

int16_t VelaroPlayerInitInstance(const std::string& executablePath,
                                 const std::string& commandLine) {
  HDC screen = GetDC(GetDesktopWindow());
  if (!screen) return 0;
  HPALETTE palette = 0, previous = 0;
  const bool paletteDevice =
      (GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE) && GetDeviceCaps(screen, SIZEPALETTE) == 256;
  // The cube is realised before the show is opened, as the open is handed this same screen DC.
  if (paletteDevice) {
    palette = chrome::CreateColorCubePalette();
    if (palette) {
      previous = SelectPalette(screen, palette, FALSE);
      RealizePalette(screen);
    }
  }
  std::unique_ptr<showmedia::CScriptInfo> show = OpenPlayerShow(executablePath, screen);
  const int16_t result = show ? 1 : 0;
  if (show) {
    const bool information = WantsInformation(commandLine);
    if (information) {
      const std::string format =
          Text(MSG_INFORMATION, "Resolution: (%u x %u)\nNumber of Colors: %ld\nVersion: %d.%d");
      // The C library's conversions, which the texts of these two boxes are written for.
      char text[256];
      std::snprintf(text, sizeof text, format.c_str(), unsigned(show->width),
                    unsigned(show->height), long(show->colours), 4, 0);
      MessageBox(0, text, Text(showmedia::STR_SHOW_CAPTION, "Velaro").c_str(),
                 MB_ICONINFORMATION | MB_OK);
    }
    {
      // The view reads its slides through LoadPlayerSlide, so the file must stay open while the
      // view exists. This block ends the view before ClosePlayerShow below.
      showmedia::CShowView view(LoadPlayerSlide, information);
      // The screen the show window covers (the same as HORZRES and VERTRES on a display).
      const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
      bool tooLarge = false;
      const POINT origin = ShowOrigin(show->width, show->height, w, h, &tooLarge);
      if (tooLarge) {
        const std::string format =
            Text(MSG_TOO_LARGE, "Presentation resolution is %dX%d, running %dX%d");
        char text[256];
        std::snprintf(text, sizeof text, format.c_str(), int(show->width), int(show->height), w, h);
        MessageBox(0, text, Text(MSG_WARNING, "Warning").c_str(), MB_ICONINFORMATION);
      }
      view.SetSlideOrigin(origin);
      if (show->slides) {
        for (int i = 0; i < show->slides->GetSize(); ++i) {
          auto* info = static_cast<showmedia::CSlideInfo*>(show->slides->GetAt(i));
          // The view gets entries of its own, holding just the name, number and record offset. A
          // missing entry is added as a default one, which keeps the later slides at their
          // indices.
          auto entry = std::make_unique<showmedia::CSlideInfo>();
          if (info) {
            entry->name = info->name;
            entry->slideNumber = info->slideNumber;
            entry->recordOffset = info->recordOffset;
          }
          view.AddSlideEntry(std::move(entry));
        }
        show->slides.reset();
      }
      // Stands in when the show carries no preferences. It is declared outside the call because
      // prefs may refer to it for the whole run.
      showmedia::CVelaroPrefs fallback;
      const showmedia::CVelaroPrefs& prefs = show->prefs ? *show->prefs : fallback;
      showmedia::RunShow(0, prefs, show->showMedia.get(), nullptr, paletteDevice, nullptr, view);
      // The preferences and the show's media belong to the show, so it is let go only after
      // RunShow has returned.
      show.reset();
      PostQuitMessage(0);
    }
  }
  ClosePlayerShow();
  if (palette) {
    // The earlier palette goes back first: a palette must not be deleted while it is selected into
    // a DC.
    SelectPalette(screen, previous, FALSE);
    RealizePalette(screen);
    DeleteObject(palette);
  }
  ReleaseDC(GetDesktopWindow(), screen);
  return result;
}

BOOL CVelaroPlayerApp::InitInstance() {
  char path[260] = "";
  GetModuleFileName(0, path, sizeof path);
  return VelaroPlayerInitInstance(path, m_lpCmdLine) != 0;
}

}  // namespace player
