/*
 * Plays a metafile into element records on the desktop's DC, then converts them one by one into
 * the children of a new picture symbol. Once the DC is obtained, success and failure share one way
 * out, which frees the records and restores and releases the DC.
 */
#include "nativefile/metafilepicture.h"

#include <cstdlib>
#include <memory>

#include "foundation/alloc.h"
#include "nativefile/elementconvert.h"
#include "nativefile/metafilerecords.h"
#include "nativefile/oldimport.h"
#include "win/user.h"

namespace nativefile {

document::CMetafileSymbol* ConvertMetafileToSymbols(HMETAFILE metafile, int16_t xExtent,
                                                    int16_t yExtent, const RECT* window,
                                                    bool drawing) {
  // A zero extent has no picture to map (and would divide by zero).
  if (!metafile || xExtent == 0 || yExtent == 0) return nullptr;
  // A window without width or height would give a zero extent, so the plain mapping is used
  // instead.
  if (window && (window->right == window->left || window->bottom == window->top)) window = nullptr;
  auto state = foundation::TryNew<COldFormatImport>();
  if (!state || !InitOldFormatImport(*state, nullptr)) return nullptr;
  state->scale = 1.0;
  state->metafilePicture = true;
  state->keepTextBlocks = drawing;
  const HWND desktop = GetDesktopWindow();
  HDC dc = GetDC(desktop);
  if (!dc) return nullptr;
  // Widened before abs, so -32768 gives 32768. With an extent of 1000 and a window from 500 to
  // 2500, logical x 1500 lands at (1500 - 500) x 1000 / 2000 = 500.
  const int x = std::abs(int(xExtent)), y = std::abs(int(yExtent));
  const int savedDC = SaveDC(dc);
  // Set before the extents, which the default mapping mode ignores.
  SetMapMode(dc, MM_ANISOTROPIC);
  SetViewportOrg(dc, 0, 0);
  SetViewportExt(dc, x, y);
  if (window) {
    SetWindowOrg(dc, window->left, window->top);
    SetWindowExt(dc, window->right - window->left, window->bottom - window->top);
  } else {
    SetWindowOrg(dc, 0, 0);
    SetWindowExt(dc, x, y);
  }
  HDC measuring = CreateIC("display", nullptr, nullptr, nullptr);
  document::RecordChain chain;
  RECT bounds;
  std::unique_ptr<document::CMetafileSymbol> picture;
  if (measuring &&
      EnumMetafileToRecords(metafile, dc, measuring, *state, state->store, chain, &bounds) &&
      chain.head != 0) {
    picture = foundation::TryNew<document::CMetafileSymbol>();
    if (picture) {
      document::RecordAddress at = chain.head;
      for (uint32_t i = 0; i < chain.count && at != 0; ++i) {
        // A picture missing what memory could not hold is no picture of the metafile.
        if (!ImportConvertElement(&picture->EditChildren(), at, 0, *state)) {
          picture.reset();
          break;
        }
        at = document::NextRecord(at);
        // A chain may link back to its head; this and the count both end the walk.
        if (at == chain.head) break;
      }
      if (picture && picture->Children().IsEmpty()) picture.reset();
    }
  }
  document::FreeChain(state->store, chain);
  if (measuring) DeleteDC(measuring);
  RestoreDC(dc, savedDC);
  ReleaseDC(desktop, dc);
  return picture.release();
}

}  // namespace nativefile
