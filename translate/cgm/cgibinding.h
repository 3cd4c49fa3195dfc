// The binding of the outside CGI library ISGDI9.DLL: its "_C" entries bound by name and its
// five ordinals, each on first use, into one helper-library binding with one cached slot per
// entry. A missing library or entry makes a call do nothing and answer 0; the binding
// remembers that an entry was missing, so that an export can tell an incomplete picture.
#pragma once

#include <cstdint>

#include "foundation/libbinding.h"
#include "platform/outside/cgi.h"

namespace translate {

inline constexpr const char* kCgiLibraryFile = "ISGDI9.DLL";

// The entries, named ones first, then the ordinals.
enum CgiEntry : uint16_t {
  CGI_OPEN_CGI,
  CGI_CSPATHS,
  CGI_OPEN_DEVICE,
  CGI_CLOSE_DEVICE,
  CGI_TERM,
  CGI_CLOSE_CGI,
  CGI_POP_ERROR_STACK,
  CGI_BEGIN_PIC,
  CGI_BEGIN_PIC_BODY,
  CGI_END_PIC,
  CGI_SET_MEDIA_SIZE,
  CGI_SET_DEV_VP_SPEC_MODE,
  CGI_SET_VDC_EXTENT,
  CGI_SET_DEVICE_VIEWPORT,
  CGI_SET_BACKG_COLR,
  CGI_SET_COLR_TABLE,
  CGI_SET_FONT_LIST,
  CGI_SET_TRAN,
  CGI_BEGIN_SEG,
  CGI_END_SEG,
  CGI_BEGIN_FIGURE,
  CGI_END_FIGURE,
  CGI_NEW_REGION,
  CGI_LINE,
  CGI_POLYGON,
  CGI_RECT,
  CGI_CIRC,
  CGI_ELLIP,
  CGI_ELLIP_ARC,
  CGI_ELLIP_ARC_CLOSE,
  CGI_POLY_BEZIER,
  CGI_POLY_SPLINE,
  CGI_ROUND_RECT,
  CGI_TEXT,
  CGI_BEGIN_CELL_ARRAY,
  CGI_CELL_ARRAY,
  CGI_END_CELL_ARRAY,
  CGI_SET_LINE_TYPE,
  CGI_SET_LINE_WIDTH,
  CGI_SET_LINE_COLR,
  CGI_SET_LINE_CAP_TYPE,
  CGI_SET_LINE_JOIN_TYPE,
  CGI_SET_EDGE_TYPE,
  CGI_SET_EDGE_WIDTH,
  CGI_SET_EDGE_COLR,
  CGI_SET_EDGE_VIS,
  CGI_SET_EDGE_JOIN_TYPE,
  CGI_SET_FILL_INT_STYLE,
  CGI_SET_FILL_COLR,
  CGI_SET_FILL_HATCH_IND,
  CGI_SET_FILL_PAT_IND,
  CGI_SET_PAT_TABLE,
  CGI_SET_INTERP_INT_DEF,
  CGI_SET_AUX_COLR,
  CGI_SET_TEXT_COLR,
  CGI_SET_TEXT_FONT_IND,
  CGI_SET_CHAR_HT,
  CGI_SET_CHAR_ORI,
  CGI_SET_CHAR_SPACE,
  CGI_SET_UNDERLINE_MODE,
  kCgiNamedEntries,
  CGI_VERSION = kCgiNamedEntries,
  CGI_ARC_CENTRE,
  CGI_ARC_CENTRE_CLOSE,
  CGI_ESCAPE,
  CGI_BIND_OUTPUT,
  kCgiEntries,
};

// The entry's name (null for an ordinal) and its ordinal (0 for a named one).
const char* CgiEntryName(uint16_t entry);
uint16_t CgiEntryOrdinal(uint16_t entry);

class CCgiBinding : public foundation::CDllBinding {
 public:
  CCgiBinding() : CDllBinding(kCgiLibraryFile) {}
  ~CCgiBinding() override { foundation::FreeBoundLibrary(this); }
  void ClearEntryCache() override;

  FARPROC slots[kCgiEntries] = {};
  // Set when a call found no library or no entry; the export clears it before it starts.
  int16_t missingEntry = 0;
};

// The process-wide binding.
CCgiBinding& GetCgiBinding();
// The entry, bound on first use; null (and missingEntry set) when it cannot be had.
FARPROC BoundCgiEntry(uint16_t entry);

// Calls the entry with the arguments; 0 without it.
template <class F, class... A>
int16_t CallCgi(uint16_t entry, A... args) {
  auto f = reinterpret_cast<F>(BoundCgiEntry(entry));
  return f ? f(args...) : int16_t(0);
}

}  // namespace translate
