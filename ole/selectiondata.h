// What the clipboard carries of a list of symbols: the native drawing data (the program's
// own format and the OLE "Native" data), the metafile picture, the device-dependent bitmap
// and the DIB, with the placement that puts the symbols on a picture.
#pragma once

#include <cstdint>

#include "document/sharedlist.h"
#include "document/symbol.h"
#include "geometry/bounds.h"
#include "win/windows.h"

namespace graphics {
class CRenderContext;
}

namespace ole {

using SymbolList = document::SharedList<document::CSymbol>;

// The flags of RenderNativeToGlobal.
enum : uint16_t {
  NATIVE_SIZE_LIMIT = 0x0001,  // 64 KB or more is refused unless large objects are allowed
  NATIVE_REPORT = 0x0002,      // a refusal is reported
};
inline constexpr uint32_t kLargeClipboardObject = 65536;
// "Too much data for OLE to handle.  Update aborted."
inline constexpr uint16_t kTooMuchDataMessage = 28715;
// [ornivex] AllowLargeClipboardObjects of onx.ini, read each time.
bool LargeClipboardObjectsAllowed();
// False for a block of 64 KB or more (as GlobalSize sees it) while large objects are not
// allowed.
bool PassesSizeLimit(HGLOBAL block);

// The symbols as a memory drawing stream (the chunk "drwl") in blocks of the method; 1 with
// the block, else 0 and a null handle.
int16_t RenderNativeToGlobal(HGLOBAL& out, uint16_t blockMethod, uint16_t flags,
                             const SymbolList& symbols);

// A target size in device units (left, top, right, bottom); all zero means none.
struct TargetSize {
  int16_t left = 0, top = 0, right = 0, bottom = 0;
  bool IsNone() const { return !left && !top && !right && !bottom; }
};

// The union of the symbols' outer bounds; empty for an empty list.
geometry::BoundsL SelectionBounds(const SymbolList& symbols);

// Sets the context to 25400 units per inch and a view that maps the selection, one internal
// unit beyond its left-top corner, to the device origin at the scale the target size fits,
// else the given scale, else natural size. The picture's device bounds (right and bottom 2
// units further); the context's natural scale and the selection bounds when asked.
geometry::BoundsL PreparePicture(const SymbolList& symbols, const TargetSize& target,
                                 graphics::CRenderContext& ctx, bool useScale, double scale,
                                 double* naturalScale, geometry::BoundsL* selection);

// A new bitmap with the same size, planes, depth, bits and dimension; 0 on failure.
HBITMAP CopyBitmap(HBITMAP bitmap);

// The device bounds of the last metafile picture made for the clipboard.
const geometry::BoundsL& LastPictureBounds();

// A shareable METAFILEPICT block of the symbols (MM_ANISOTROPIC, extents in 0.01 mm plus 2);
// 0 when a symbol fails to draw or memory runs out.
HGLOBAL RenderMetafilePicture(const SymbolList& symbols, const TargetSize& target);
// A white-backed bitmap of the symbols at the scale (or the target size); its dimension in
// 0.1 mm when the selection's size allows. 0 on failure.
HBITMAP RenderSymbolBitmap(const SymbolList& symbols, const TargetSize& target, bool useScale,
                           double scale);
// A packed DIB: one bitmap symbol's own image, else the rendered bitmap's.
HGLOBAL RenderSymbolDib(const SymbolList& symbols, const TargetSize& target, bool useScale,
                        double scale);

}  // namespace ole
