// A graphics filter whose format is the CGM itself. Exporting, the metafile that the CGI
// library hands over is written to the output file as it is; importing, the file is decoded
// and delivered to the program's record callback. Its set-up is a handle with nothing
// behind it; its set-up dialog shows the program's two switches (boxes 500 and 501).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/module.h"
#include "platform/outside/cgi.h"
#include "platform/outside/filters/cgmdecoder.h"
#include "platform/outside/translator.h"
#include "win/windows.h"

namespace {
uint16_t g_lastSetup = 0;
// The title (the dialog's caption when it has one) and settings prefix of each set-up.
struct Setup {
  std::string title;
  std::string prefix;
};
std::map<uint16_t, Setup>& Titles() {
  static std::map<uint16_t, Setup> s_titles;
  return s_titles;
}
std::string g_editTitle;
}  // namespace

extern "C" {

uint16_t CREATESETUP(uint16_t, int16_t, int16_t, const char* title, const char* prefix) {
  g_lastSetup = uint16_t(g_lastSetup % 0x7FFF + 1);
  try {
    Titles()[g_lastSetup] = Setup{title ? title : "", prefix ? prefix : ""};
  } catch (...) {
    return 0;
  }
  return g_lastSetup;
}

BOOL CALLBACK SetupDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    if (!g_editTitle.empty()) SetWindowText(hwnd, g_editTitle.c_str());
    return TRUE;
  }
  if (message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
    EndDialog(hwnd, wParam == IDOK ? 1 : 0);
    return TRUE;
  }
  return FALSE;
}

int16_t EDITSETUP(uint16_t setup, int16_t, int16_t, HWND owner) {
  if (!setup) return 0;
  const auto it = Titles().find(setup);
  g_editTitle = it == Titles().end() ? std::string() : it->second.title;
  return int16_t(DialogBox(platform_ThisModule(), MAKEINTRESOURCE(100), owner, &SetupDialogProc) ==
                 1);
}

int16_t DESTROYSETUP(uint16_t setup) {
  return Titles().erase(setup) ? 1 : 0;
}

// The stand-in's own: the settings prefix of a set-up (empty without one); 0 for no set-up.
int16_t SETUPPREFIX(uint16_t setup, char* buffer, int16_t size) {
  const auto it = Titles().find(setup);
  if (it == Titles().end() || !buffer || size <= 0) return 0;
  const size_t n = std::min<size_t>(it->second.prefix.size(), size_t(size - 1));
  std::memcpy(buffer, it->second.prefix.data(), n);
  buffer[n] = '\0';
  return 1;
}

int16_t EXPORTCGM(const uint8_t* metafile, uint32_t size, const char* outputFile) {
  if (!metafile || !size || !outputFile || !*outputFile) return 0;
  OFSTRUCT of{};
  const HFILE file = OpenFile(outputFile, &of, OF_CREATE | OF_WRITE);
  if (file == HFILE_ERROR) return 0;
  const bool ok = _hwrite(file, reinterpret_cast<const char*>(metafile), LONG(size)) == LONG(size);
  _lclose(file);
  return ok ? 1 : 0;
}

// With empty output names the file is decoded into the request's record callback; a
// conversion into another filter's file is not offered (0).
int16_t IMPORTFILE(int16_t, int16_t, const char* outputFilter, const char* outputFile,
                   const char* sourceFile, FilterImportRequest* request) {
  if (!sourceFile || !request || !request->callbacks || !request->callbacks->record) return 0;
  if ((outputFilter && *outputFilter) || (outputFile && *outputFile)) return 0;
  OFSTRUCT of{};
  const HFILE file = OpenFile(sourceFile, &of, OF_READ);
  if (file == HFILE_ERROR) return 0;
  const LONG end = _llseek(file, 0, 2);
  std::vector<uint8_t> bytes;
  // At most 64 MB of metafile.
  if (end > 0 && end <= (64L << 20)) {
    bytes.resize(size_t(end));
    _llseek(file, 0, 0);
    if (_hread(file, bytes.data(), end) != end) bytes.clear();
  }
  _lclose(file);
  if (bytes.empty()) return 0;
  return cgmfilter::DecodeCgm(bytes.data(), bytes.size(), sourceFile, request->callbacks->record,
                              request->callbacks->progress, request->callbacks->message);
}

}  // extern "C"

namespace {
using platform::AsExport;
const platform::ExportEntry kExports[] = {
    {0, FLT_CREATE_SETUP, AsExport(&CREATESETUP)},   {0, FLT_EDIT_SETUP, AsExport(&EDITSETUP)},
    {0, FLT_DESTROY_SETUP, AsExport(&DESTROYSETUP)}, {0, FLT_EXPORT_CGM, AsExport(&EXPORTCGM)},
    {0, FLT_IMPORT_FILE, AsExport(&IMPORTFILE)},     {0, FLT_SETUP_PREFIX, AsExport(&SETUPPREFIX)},
};
}  // namespace

INKSTRA_MODULE_PROCS(kExports, nullptr, nullptr)
