// FILTERS.DLL: the filter library. It lists the installed graphics filters, each as a
// filter information record, keeps the directory and the log callback the program gives
// it, and formats its messages.
#include <cstdio>
#include <cstring>

#include "platform/module.h"
#include "platform/outside/translator.h"
#include "win/windows.h"

namespace {

struct InstalledFilter {
  const char* description;
  const char* extension;
  const char* file;
  uint8_t flags;
};

const InstalledFilter kFilters[] = {
    {"Computer Graphics Metafile", "CGM", "EMCGM9.FLT", FIRFLAG_EXPORTS | FIRFLAG_SETUP_DIALOG},
    {"Computer Graphics Metafile", "CGM", "EMCGM9.FLT", FIRFLAG_SETUP_DIALOG},
    {"Computer Graphics Metafile, all elements", "CGM", "EMCGX9.FLT",
     FIRFLAG_EXPORTS | FIRFLAG_SETUP_DIALOG},
};
constexpr int16_t kFilterCount = int16_t(sizeof kFilters / sizeof kFilters[0]);

int16_t g_next = 0;
FilterLogProc g_log = nullptr;

void CopyField(uint8_t* out, uint32_t width, const char* text) {
  const size_t n = std::strlen(text);
  std::memcpy(out, text, n < width - 1 ? n : width - 1);
}

int16_t FillRecord(uint8_t* info) {
  if (!info || g_next >= kFilterCount) return 0;
  const InstalledFilter& f = kFilters[g_next++];
  std::memset(info, 0, kFilterInfoBytes);
  CopyField(info + FIR_DESCRIPTION, FIR_EXTENSION - FIR_DESCRIPTION, f.description);
  CopyField(info + FIR_EXTENSION, FIR_FILE - FIR_EXTENSION, f.extension);
  CopyField(info + FIR_FILE, FIR_FLAGS - FIR_FILE, f.file);
  info[FIR_FLAGS] = f.flags;
  return 1;
}

}  // namespace

extern "C" {

int16_t FLTSETLOG(const char* directory, FilterLogProc log) {
  (void)directory;
  g_log = log;
  return 1;
}

int16_t FLTFIRSTFILTER(uint8_t* info, int16_t) {
  g_next = 0;
  return FillRecord(info);
}

int16_t FLTNEXTFILTER(uint8_t* info, int16_t) {
  return FillRecord(info);
}

// The texts of the filters' messages: the first conversion takes the code, the others the
// message's values (codes 1 to 3 are the CGM filter's).
int16_t FLTMESSAGEFORMAT(int16_t code, char* buffer) {
  if (!buffer) return 0;
  switch (code) {
    case 1:
      std::snprintf(buffer, 128,
                    "Warning %%d: metafile element %%d/%%d is not supported and was left out.");
      break;
    case 2:
      std::snprintf(
          buffer, 128,
          "Warning %%d: the metafile ends before its end; what came before it is imported.");
      break;
    case 3:
      std::snprintf(buffer, 128, "Error %%d: the file is not a binary CGM metafile.");
      break;
    default:
      std::snprintf(buffer, 128, "Filter error %d", int(code));
      break;
  }
  return 1;
}

}  // extern "C"

namespace {
using platform::AsExport;
const platform::ExportEntry kExports[] = {
    {FLTORD_LOG_CALLBACK, "FLTSETLOG", AsExport(&FLTSETLOG)},
    {FLTORD_FIRST_FILTER, "FLTFIRSTFILTER", AsExport(&FLTFIRSTFILTER)},
    {FLTORD_NEXT_FILTER, "FLTNEXTFILTER", AsExport(&FLTNEXTFILTER)},
    {FLTORD_MESSAGE_FORMAT, "FLTMESSAGEFORMAT", AsExport(&FLTMESSAGEFORMAT)},
};
}  // namespace

INKSTRA_MODULE_PROCS(kExports, nullptr, nullptr)
