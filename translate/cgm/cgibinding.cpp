/*
 * Maps each CgiEntry number to a name or an ordinal of the CGI library and binds it into one
 * shared table of slots. CallCgi asks BoundCgiEntry for the address, which chooses the kind of
 * lookup by the entry's place in the enum. A failed bind leaves missingEntry set in the
 * process-wide binding, and nothing here resets it, so an export has to clear it before it starts.
 */
#include "translate/cgm/cgibinding.h"

namespace translate {

namespace {

// The position is the key: the names must stand in the order of CgiEntry, or a call reaches
// another function with the wrong arguments.
constexpr const char* kNames[kCgiNamedEntries] = {
    "_C_OpenCGI",
    "__cspaths",
    "_C_OpenDevice",
    "_C_CloseDevice",
    "_C_Term",
    "_C_CloseCGI",
    "_CPopErrorStack",
    "_C_BeginPic",
    "_C_BeginPicBody",
    "_C_EndPic",
    "_C_SetMediaSize",
    "_CSetDevVpSpecMode",
    "_CSetVDCExtent",
    "_CSetDeviceViewport",
    "_CSetBackgColr",
    "_CSetColrTable",
    "_CSetFontList",
    "_CSetTran",
    "_CBeginSeg",
    "_CEndSeg",
    "_CBeginFigure",
    "_CEndFigure",
    "_CNewRegion",
    "_CLine",
    "_CPolygon",
    "_CRect",
    "_CCirc",
    "_CEllip",
    "_CEllipArc",
    "_CEllipArcClose",
    "_C_PolyBezier",
    "_C_PolySpline",
    "_C_RoundRect",
    "_CText",
    "_C_BeginCellArray",
    "_CCellArray",
    "_C_EndCellArray",
    "_CSetLineType",
    "_CSetLineWidth",
    "_CSetLineColr",
    "_C_SetLineCapType",
    "_C_SetLineJoinType",
    "_CSetEdgeType",
    "_CSetEdgeWidth",
    "_CSetEdgeColr",
    "_CSetEdgeVis",
    "_C_SetEdgeJoinType",
    "_CSetFillIntStyle",
    "_CSetFillColr",
    "_CSetFillHatchInd",
    "_CSetFillPatInd",
    "_CSetPatTable",
    "_CSetInterpIntDef",
    "_CSetAuxColr",
    "_CSetTextColr",
    "_CSetTextFontInd",
    "_CSetCharHt",
    "_CSetCharOri",
    "_CSetCharSpace",
    "_C_SetUnderlineMode",
};

constexpr uint16_t kOrdinals[kCgiEntries - kCgiNamedEntries] = {
    CGIORD_VERSION, CGIORD_ARC_CENTRE, CGIORD_ARC_CENTRE_CLOSE, CGIORD_ESCAPE, CGIORD_BIND_OUTPUT};

}  // namespace

const char* CgiEntryName(uint16_t entry) {
  return entry < kCgiNamedEntries ? kNames[entry] : nullptr;
}

uint16_t CgiEntryOrdinal(uint16_t entry) {
  // Ordinals are counted from the end of the named entries, so CGI_VERSION, which equals
  // kCgiNamedEntries, takes kOrdinals[0].
  return entry >= kCgiNamedEntries && entry < kCgiEntries ? kOrdinals[entry - kCgiNamedEntries] : 0;
}

void CCgiBinding::ClearEntryCache() {
  for (FARPROC& slot : slots) slot = nullptr;
}

CCgiBinding& GetCgiBinding() {
  static CCgiBinding s_binding;
  return s_binding;
}

FARPROC BoundCgiEntry(uint16_t entry) {
  // Tested before the slot address is formed, so an entry out of range neither touches the table
  // nor sets missingEntry.
  if (entry >= kCgiEntries) return nullptr;
  CCgiBinding& b = GetCgiBinding();
  FARPROC* slot = &b.slots[entry];
  const bool bound =
      entry < kCgiNamedEntries
          ? foundation::BindDllProcByName(kCgiLibraryFile, slot, kNames[entry], &b)
          : foundation::BindLibraryEntry(kCgiLibraryFile, slot, CgiEntryOrdinal(entry), &b);
  if (!bound) {
    b.missingEntry = 1;
    return nullptr;
  }
  return *slot;
}

}  // namespace translate
