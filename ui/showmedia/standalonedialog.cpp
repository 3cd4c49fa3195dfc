// The Create Standalone and Standalone Setup dialogs, and the command that writes the program.
#include "ui/showmedia/standalonedialog.h"

#include <algorithm>

#include "dialogs/progressdialog.h"
#include "document/viewrecord.h"
#include "foundation/units.h"
#include "platform/classlib/winapp.h"
#include "showmedia/showcontainer.h"
#include "showmedia/showoledoc.h"
#include "showmedia/showprefsdialog.h"
#include "ui/showmedia/slideshowcommands.h"

namespace showmedia {

namespace {

using framework::EVT_EXECUTE;

// Collects the choices for a standalone show in two dialogs and has the show written as a program.
// BuildStandaloneShow checks that the active drawing has slides, runs the Create Standalone dialog
// on a copy of the preferences, and hands the path, screen, media choice and preferences to
// WriteShowArchive. The Setup dialog, opened from there, changes the same screen and media values.
// Both the size estimate and the build report through PumpProgress, which can stop them, and both
// run between registering and revoking the show's OLE document.
struct ScreenOffer {
  uint16_t width, height;
};
// A display of another size is not listed here; OnInitDialog adds it as an entry of its own.
constexpr ScreenOffer kScreens[] = {{640, 480}, {800, 600}, {1024, 768}};

// The progress of a build between slides: the progress dialog's gauge, its messages pumped;
// its Cancel or Escape stops the build.
int16_t PumpProgress(int16_t percent, void* data) {
  // The pointer must be the CProgressScope given along with this callback, as nothing checks its
  // type.
  auto* progress = static_cast<dialogs::CProgressScope*>(data);
  // A negative percentage becomes 0, because the unsigned conversion would turn -1 into
  // 4294967295.
  progress->SetProgress(uint32_t(std::max<int16_t>(percent, 0)));
  // Messages are pumped before the question, so a Cancel click still waiting in the queue counts
  // at once.
  progress->Pump();
  return progress->Cancelled() ? 0 : 1;
}

std::string Text(uint16_t id, const char* builtin) {
  return foundation::LoadProgramString(id, builtin);
}

}  // namespace

ShowScreenFormat CurrentScreenFormat() {
  ShowScreenFormat screen;
  screen.width = uint16_t(GetSystemMetrics(SM_CXSCREEN));
  screen.height = uint16_t(GetSystemMetrics(SM_CYSCREEN));
  HDC dc = GetDC(0);
  if (dc) {
    const int bits = GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES);
    // Depth is bits per pixel times planes: 1 bit on 4 planes gives 16 colours, 8 bits on one
    // plane 256, and 24 bits -1.
    screen.colours = bits <= 4 ? 16 : bits <= 8 ? 256 : bits <= 16 ? 32768 : -1;
    ReleaseDC(0, dc);
  }
  return screen;
}

// --- Standalone Setup ------------------------------------------------------------------------

CStandaloneSetupDialog::CStandaloneSetupDialog(ShowScreenFormat& screen, int16_t& media)
    : CQmModalDialog(kStandaloneSetupTemplate, &m_map[1], 0, 0), m_screen(screen), m_media(media) {
  // The map is filled here because members do not exist yet while the base is being built; the
  // base was given only the address of entry 1.
  framework::InitEventMapEntry(0, nullptr, 0, &m_map[0]);
  framework::InitEventMapEnd(&m_map[1])->target = &m_member;
}

int16_t CStandaloneSetupDialog::OnInitDialog(HWND focus) {
  const int16_t answer = CQmModalDialog::OnInitDialog(focus);
  HWND screens = GetDlgItem(m_hWnd, SETUP_SCREEN);
  int chosen = -1;
  auto add = [&](uint16_t w, uint16_t h) {
    const std::string text = FormatScreenSize(w, h);
    // The index the list box returns is used from here on, so the size and the selection go with
    // the right entry wherever the list placed it.
    const LRESULT at = SendMessage(screens, LB_ADDSTRING, 0, LPARAM(text.c_str()));
    // Width goes in the low word and height in the high one, so 640 by 480 is stored as
    // 0x01E00280. DispatchEvent unpacks it in the same order.
    SendMessage(screens, LB_SETITEMDATA, WPARAM(at), MAKELPARAM(w, h));
    if (w == m_screen.width && h == m_screen.height) chosen = int(at);
  };
  for (const ScreenOffer& offer : kScreens) add(offer.width, offer.height);
  // On a 1280 by 1024 display none of the three offers matches, so that size becomes the fourth
  // entry and the selected one.
  if (chosen < 0) add(m_screen.width, m_screen.height);
  SendMessage(screens, LB_SETCURSEL, WPARAM(chosen), 0);
  const std::string colours = FormatColourCount(m_screen.colours);
  if (!colours.empty())
    SendDlgItemMessage(m_hWnd, SETUP_COLOURS, LB_ADDSTRING, 0, LPARAM(colours.c_str()));
  SendDlgItemMessage(m_hWnd, SETUP_COLOURS, LB_SETCURSEL, 0, 0);
  CheckDlgButton(m_hWnd, SETUP_MEDIA, m_media ? 1 : 0);
  return answer;
}

int16_t CStandaloneSetupDialog::DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                                              framework::CEventTarget* target) {
  if (code == framework::EVT_QUERY) return 1;
  if ((id == IDOK || id == IDCANCEL) && (code == EVT_EXECUTE || code == BN_CLICKED)) {
    // Only OK writes the choices back; Cancel leaves the screen and media values as they were.
    if (id == IDOK) {
      m_media = IsDlgButtonChecked(m_hWnd, SETUP_MEDIA) ? 1 : 0;
      const LRESULT at = SendDlgItemMessage(m_hWnd, SETUP_SCREEN, LB_GETCURSEL, 0, 0);
      // The list box answers with a negative value when nothing is selected, and the size then
      // stays unchanged.
      if (at >= 0) {
        const LRESULT size =
            SendDlgItemMessage(m_hWnd, SETUP_SCREEN, LB_GETITEMDATA, WPARAM(at), 0);
        m_screen.width = LOWORD(size);
        m_screen.height = HIWORD(size);
      }
    }
    Close(id);
    return 1;
  }
  return CQmModalDialog::DispatchEvent(id, code, control, target);
}

// --- Create Standalone -----------------------------------------------------------------------

int16_t CShowFileDialog::SetUp(const char* section) {
  SetSection(section);
  AddTypeString(STR_SHOW_EXE_TYPES);
  // The type list can be set only once the dialog has a window.
  if (m_hWnd) SendDlgItemMessage(m_hWnd, dialogs::FILEDLG_TYPES, CB_SETCURSEL, 0, 0);
  return 1;
}

// This and the installer's set-up differ only in the section name.
int16_t SetUpCompileFileDialog(CShowFileDialog& dialog) {
  return dialog.SetUp("VelaroCompileFileDialog");
}

int16_t SetUpInstallerFileDialog(CShowFileDialog& dialog) {
  return dialog.SetUp("VelaroInstallerFileDialog");
}

// The screen starts as that of the display in use. Setup can change its width and height, but the
// colour count stays the display's.
CCreateStandaloneDialog::CCreateStandaloneDialog(CShowDocument& show, CVelaroPrefs& prefs,
                                                 int16_t longForm)
    : CShowFileDialog(kCreateStandaloneTemplate, 0, 0),
      m_show(show),
      m_prefs(prefs),
      m_longForm(longForm),
      m_screen(CurrentScreenFormat()) {}

int16_t CCreateStandaloneDialog::FillTypeList() {
  return SetUpCompileFileDialog(*this);
}

BOOL CCreateStandaloneDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const uint16_t id = uint16_t(wParam);
  // The notification is in the high word of lParam and the control id in wParam. Anything but a
  // click on a button in this id range goes to the base dialog.
  if (HIWORD(lParam) != BN_CLICKED || id < STANDALONE_SETUP || id > STANDALONE_ESTIMATE)
    return CFileDialogBase::OnCommand(wParam, lParam);
  switch (id) {
    case STANDALONE_SETUP: {
      // One Setup dialog serves both forms; it holds the media box too.
      CStandaloneSetupDialog setup(m_screen, m_media);
      (void)setup.DoModal(kStandaloneSetupTemplate, this, nullptr);
      break;
    }
    case STANDALONE_PREFERENCES:
      // The values go into the packaged show only.
      (void)RunShowPrefsDialog(m_prefs, true, false, m_hWnd, AfxGetInstanceHandle());
      break;
    case STANDALONE_ESTIMATE: {
      dialogs::CProgressScope progress(
          Text(STR_ESTIMATE_TITLE, "Estimate Maximum Disk Space Required"));
      HDC screen = GetDC(0);
      graphics::CRenderContext context;
      uint32_t total = 0;
      RegisterShowOleDocument("Velaro", "");
      // The order matters: without a screen DC the context is not set up, and without a context no
      // estimate runs. Each outcome still reaches the revoke and the release below.
      const bool estimated =
          screen && context.InitFromDC(screen) &&
          EstimateStandaloneSize(m_show, context, m_screen, total, &PumpProgress, &progress);
      RevokeShowOleDocument();
      // A cancelled or failed estimate leaves the earlier text standing.
      if (estimated) {
        m_estimate = FormatEstimate(total);
        SetDlgItemText(m_hWnd, STANDALONE_ESTIMATE_TEXT, m_estimate.c_str());
      }
      if (screen) ReleaseDC(0, screen);
      break;
    }
    default:
      break;
  }
  (void)m_longForm;
  return TRUE;
}

// --- The command -----------------------------------------------------------------------------

int16_t BuildStandaloneShow(int16_t longForm, const CVelaroPrefs& prefs, HWND owner) {
  document::CViewRecord* view = document::GetActiveView();
  if (!view || !view->position.drawing) return 0;
  CShowDocument& show = GetShowDocument(*view->position.drawing);
  if (show.slides.CountShowSlides() <= 0) {
    ShowShowError(STR_SHOW_COMPILER, 0, 4, owner, nullptr);
    return 0;
  }
  // The dialog can edit the preferences, so it works on a copy and the caller's own stay as they
  // are.
  CVelaroPrefs copy = prefs;
  CCreateStandaloneDialog dialog(show, copy, longForm);
  if (dialog.DoModal(kCreateStandaloneTemplate, CWnd::FromHandle(owner), nullptr) != IDOK ||
      dialog.Path().empty())
    return 0;
  MSG msg;
  // Messages still queued, such as repaints where the dialog stood, are handled before the long
  // build begins.
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  HDC screen = GetDC(0);
  graphics::CRenderContext context;
  if (!screen || !context.InitFromDC(screen)) {
    if (screen) ReleaseDC(0, screen);
    return 0;
  }
  dialogs::CProgressScope progress(Text(STR_CREATE_STANDALONE, "Create Standalone"));
  StandaloneBuild build;
  // build.path only points into this string, so the string has to live until WriteShowArchive
  // returns.
  const std::string path = dialog.Path();
  build.path = path.c_str();
  build.prefs = &copy;
  build.media = dialog.Media();
  build.screen = dialog.Screen();
  build.progress = &PumpProgress;
  // PumpProgress casts this pointer back to a CProgressScope, so the two fields must be set as a
  // pair.
  build.progressData = &progress;
  // The slides' embedded objects are cloned into the show's own client document.
  RegisterShowOleDocument("Velaro", "");
  const int16_t written = WriteShowArchive(show, context, build);
  RevokeShowOleDocument();
  ReleaseDC(0, screen);
  return written;
}

}  // namespace showmedia
