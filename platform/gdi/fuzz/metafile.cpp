// Metafile bytes from files and the clipboard, taken as SetMetaFileBits takes
// them, played onto a memory DC and then enumerated with every record played
// from the callback. The input is the metafile itself, so any .wmf file is an
// input; the reserved last word of its header (which playback ignores) picks
// the depth of the DC: 32, 8, 4 or 1 bits by its low two bits.
#include "win/metafile.h"

#include <cstring>
#include <vector>

#include "buildtools/fuzz/fuzzkit.h"
#include "platform/gdi/fuzz/dibs.h"
#include "win/windows.h"

namespace {

// Indexed by a value masked to 0..3, so the table has to keep four entries. Entry 0, 32 bits, also
// serves inputs too short to hold the depth byte.
constexpr int kDepths[4] = {32, 8, 4, 1};

// A nonzero return keeps EnumMetaFile going, so the result of PlayMetaFileRecord is dropped and
// one failed record does not end the walk. The handle table is passed through because records name
// their objects by index into it.
int CALLBACK PlayEach(HDC dc, HANDLETABLE* table, METARECORD* record, int objects, LPARAM) {
  PlayMetaFileRecord(dc, table, record, UINT(objects));
  return 1;
}

// The length comes from GlobalSize, as metafile bytes contain zeros and cannot be measured as a C
// string. The copy is made while the block is locked; the block is then freed here, so callers own
// only the string.
std::string BitsOf(HMETAFILE mf) {
  HGLOBAL g = GetMetaFileBits(mf);
  std::string out(static_cast<const char*>(GlobalLock(g)), GlobalSize(g));
  GlobalUnlock(g);
  GlobalFree(g);
  return out;
}

// Records what draw does into a memory metafile and returns its bytes.
template <class Draw>
std::string Record(Draw draw) {
  HDC dc = CreateMetaFile(nullptr);
  draw(dc);
  return BitsOf(CloseMetaFile(dc));
}

// Draws a whole PackedDib into the rectangle; a negative w or h mirrors it. The offset of the bits
// assumes a full table of four-byte entries, so a DIB made with palIndices must not come here. At
// 8 bits they start at 40 + 256 * 4 = 1064, at 24 bits at 40.
void StretchDib(HDC dc, const std::string& dib, int x, int y, int w, int h) {
  // Words instead of bytes give the header the alignment its 32-bit fields need. The extra word
  // covers the remainder of the division: 185 bytes would need 47 words, and 185 / 4 + 1 is 47.
  std::vector<uint32_t> store(dib.size() / 4 + 1);
  std::memcpy(store.data(), dib.data(), dib.size());
  const auto* bi = reinterpret_cast<const BITMAPINFO*>(store.data());
  int colors = bi->bmiHeader.biBitCount <= 8 ? 1 << bi->bmiHeader.biBitCount : 0;
  const uint8_t* bits = reinterpret_cast<const uint8_t*>(store.data()) + 40 + colors * 4;
  StretchDIBits(dc, x, y, w, h, 0, 0, bi->bmiHeader.biWidth, bi->bmiHeader.biHeight, bits, bi,
                DIB_RGB_COLORS, SRCCOPY);
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  fuzzkit::Start();
  seeds.push_back({"shapes", Record([](HDC dc) {
                     // The mode goes first because the window extents are only settable in the
                     // scalable mapping modes.
                     SetMapMode(dc, MM_ANISOTROPIC);
                     SetWindowOrgEx(dc, 0, 0, nullptr);
                     SetWindowExtEx(dc, 200, 100, nullptr);
                     HPEN pen = CreatePen(PS_DASH, 1, RGB(200, 0, 0));
                     HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 255));
                     SelectObject(dc, pen);
                     SelectObject(dc, hatch);
                     Rectangle(dc, 5, 5, 60, 40);
                     Ellipse(dc, 70, 5, 120, 50);
                     RoundRect(dc, 130, 5, 190, 45, 12, 12);
                     Arc(dc, 5, 50, 60, 95, 5, 50, 60, 95);
                     Pie(dc, 70, 50, 120, 95, 120, 50, 70, 95);
                     Chord(dc, 130, 50, 190, 95, 190, 50, 130, 95);
                     POINT tri[3] = {{10, 90}, {40, 60}, {70, 90}};
                     Polygon(dc, tri, 3);
                     Polyline(dc, tri, 3);
                     POINT two[6] = {{0, 0}, {20, 0}, {10, 20}, {30, 30}, {50, 30}, {40, 50}};
                     // The counts cut the six points into two triangles and must add up to no more
                     // than the points in the array.
                     int16_t counts[2] = {3, 3};
                     SetPolyFillMode(dc, WINDING);
                     PolyPolygon(dc, two, counts, 2);
                     MoveToEx(dc, 0, 0, nullptr);
                     LineTo(dc, 199, 99);
                     SetPixel(dc, 3, 3, RGB(0, 128, 0));
                     SetROP2(dc, R2_NOTXORPEN);
                     PatBlt(dc, 10, 10, 30, 20, PATINVERT);
                     // Stock objects take the place of the pen and brush first, so that neither is
                     // deleted while selected. The deletions happen while dc still records, which
                     // lets them reach the metafile too.
                     SelectObject(dc, GetStockObject(BLACK_PEN));
                     SelectObject(dc, GetStockObject(WHITE_BRUSH));
                     DeleteObject(pen);
                     DeleteObject(hatch);
                   })});
  seeds.push_back({"text", Record([](HDC dc) {
                     // A negative height asks for a character height of 12 rather than a cell
                     // height.
                     HFONT font = CreateFont(-12, 0, 0, 0, FW_BOLD, 1, 0, 0, ANSI_CHARSET, 0, 0, 0,
                                             0, "Arial");
                     SelectObject(dc, font);
                     SetTextColor(dc, RGB(10, 20, 30));
                     SetBkMode(dc, TRANSPARENT);
                     SetTextAlign(dc, TA_BASELINE);
                     SetTextCharacterExtra(dc, 1);
                     TextOut(dc, 2, 20, "Inkstra", 7);
                     RECT r{0, 0, 40, 12};
                     // One advance for each of the four characters passed to ExtTextOut.
                     int16_t dx[4] = {6, 6, 6, 6};
                     ExtTextOut(dc, 1, 1, ETO_OPAQUE | ETO_CLIPPED, &r, "abcd", 4, dx);
                     SelectObject(dc, GetStockObject(SYSTEM_FONT));
                     DeleteObject(font);
                   })});
  seeds.push_back({"clip", Record([](HDC dc) {
                     SaveDC(dc);
                     HRGN rgn = CreateEllipticRgn(0, 0, 40, 30);
                     HRGN rect = CreateRectRgn(10, 10, 30, 50);
                     // CombineRgn has no DC and so records nothing itself; only the finished
                     // region reaches the metafile, through SelectClipRgn. The XOR drops the
                     // overlap of ellipse and rectangle and keeps the part of the rectangle below
                     // y = 30.
                     CombineRgn(rgn, rgn, rect, RGN_XOR);
                     SelectClipRgn(dc, rgn);
                     IntersectClipRect(dc, 2, 2, 38, 38);
                     ExcludeClipRect(dc, 15, 15, 20, 20);
                     OffsetClipRgn(dc, 1, 1);
                     HBRUSH br = CreateSolidBrush(RGB(0, 200, 0));
                     FillRgn(dc, rect, br);
                     FrameRgn(dc, rect, br, 2, 2);
                     InvertRgn(dc, rect);
                     PaintRgn(dc, rect);
                     // -1 names the most recently saved state, so the clip set since SaveDC is
                     // undone.
                     RestoreDC(dc, -1);
                     DeleteObject(br);
                     DeleteObject(rgn);
                     DeleteObject(rect);
                   })});
  seeds.push_back({"dibs", Record([](HDC dc) {
                     StretchDib(dc, gdifuzz::PackedDib(8, 6, 24), 0, 0, 16, 12);
                     // The width of -9 mirrors the image horizontally.
                     StretchDib(dc, gdifuzz::PackedDib(9, 5, 8, BI_RLE8), 16, 0, -9, 5);
                     StretchDib(dc, gdifuzz::PackedDib(7, 4, 4, BI_RLE4), 0, 20, 14, 8);
                     StretchDib(dc, gdifuzz::PackedDib(10, 3, 1), 20, 20, 10, 3);
                     std::string d = gdifuzz::PackedDib(6, 4, 4);
                     std::vector<uint32_t> store(d.size() / 4 + 1);
                     std::memcpy(store.data(), d.data(), d.size());
                     const auto* bi = reinterpret_cast<const BITMAPINFO*>(store.data());
                     // The bits follow the 40-byte header and 16 colours of 4 bytes, hence 40 +
                     // 64. Start scan 0 and count 4 hand over all the rows.
                     SetDIBitsToDevice(dc, 30, 30, 6, 4, 0, 0, 0, 4,
                                       reinterpret_cast<const uint8_t*>(store.data()) + 40 + 64, bi,
                                       DIB_RGB_COLORS);
                   })});
  seeds.push_back({"blits", Record([](HDC dc) {
                     HDC src = CreateCompatibleDC(0);
                     HBITMAP bm = CreateBitmap(8, 8, 1, 1, nullptr);
                     HGDIOBJ old = SelectObject(src, bm);
                     PatBlt(src, 0, 0, 4, 8, WHITENESS);
                     // The record takes the source as a DIB, so the metafile does not depend on
                     // src or bm after this.
                     BitBlt(dc, 0, 0, 8, 8, src, 0, 0, SRCCOPY);
                     StretchBlt(dc, 10, 0, 16, -16, src, 0, 0, 8, 8, SRCINVERT);
                     HBRUSH pattern = CreatePatternBrush(bm);
                     SelectObject(dc, pattern);
                     PatBlt(dc, 0, 20, 30, 10, PATCOPY);
                     SelectObject(dc, GetStockObject(WHITE_BRUSH));
                     DeleteObject(pattern);
                     // The first bitmap goes back into src so that bm is no longer selected when
                     // it is deleted.
                     SelectObject(src, old);
                     DeleteObject(bm);
                     DeleteDC(src);
                   })});
  seeds.push_back({"palette", Record([](HDC dc) {
                     // One word holds the version and entry count, two 16-bit fields; the other
                     // eight hold a four-byte entry each.
                     std::vector<uint32_t> store(1 + 8);
                     auto* lp = reinterpret_cast<LOGPALETTE*>(store.data());
                     lp->palVersion = 0x300;
                     lp->palNumEntries = 8;
                     for (int i = 0; i < 8; ++i)
                       lp->palPalEntry[i] = PALETTEENTRY{BYTE(i * 30), BYTE(i * 7), 200, 0};
                     HPALETTE pal = CreatePalette(lp);
                     SelectPalette(dc, pal, FALSE);
                     RealizePalette(dc);
                     // With 16-bit indices the table takes 512 bytes, so the bits start at 40 +
                     // 512 = 552 and the whole cell is 616 bytes.
                     std::string cell = gdifuzz::PackedDib(8, 8, 8, BI_RGB, true);
                     HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, DWORD(cell.size()));
                     std::memcpy(GlobalLock(g), cell.data(), cell.size());
                     GlobalUnlock(g);
                     HBRUSH br = CreateDIBPatternBrush(g, DIB_PAL_COLORS);
                     // The brush keeps its own 8 x 8 cell, so the global block can go before the
                     // brush is used.
                     GlobalFree(g);
                     SelectObject(dc, br);
                     Rectangle(dc, 0, 0, 30, 30);
                     HBRUSH idx = CreateSolidBrush(PALETTEINDEX(3));
                     SelectObject(dc, idx);
                     Ellipse(dc, 10, 10, 40, 40);
                     SelectObject(dc, GetStockObject(WHITE_BRUSH));
                     DeleteObject(br);
                     DeleteObject(idx);
                     DeleteObject(pal);
                     // The count of 5 includes the terminating zero of the text.
                     Escape(dc, MFCOMMENT, 5, "note", nullptr);
                   })});
}

namespace {

// Until SetMetaFileBits succeeds, g belongs to this function and is freed on refusal. Afterwards
// the metafile stands for it, and DeleteMetaFile is the only release.
void Run(const uint8_t* data, size_t size) {
  if (size == 0) return;
  HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, DWORD(size));
  if (!g) return;
  std::memcpy(GlobalLock(g), data, size);
  GlobalUnlock(g);
  HMETAFILE mf = SetMetaFileBits(g);
  if (!mf) {
    GlobalFree(g);
    return;
  }
  // Byte 16 is the low byte of the header's last word, and the size test keeps the read inside the
  // input. A byte of 6 gives 6 & 3 = 2, a depth of 4 bits.
  int depth = kDepths[size > 16 ? data[16] & 3 : 0];
  HDC dc = CreateCompatibleDC(0);
  HBITMAP bm = CreateBitmap(64, 48, 1, UINT(depth), nullptr);
  HGDIOBJ old = SelectObject(dc, bm);
  // Whitening gives playback known pixels to combine with, as the bitmap was created without any.
  PatBlt(dc, 0, 0, 64, 48, WHITENESS);
  PlayMetaFile(dc, mf);
  // The second pass runs on the same DC and bitmap, so it draws over what the first one left.
  EnumMetaFile(dc, mf, &PlayEach, 0);
  DeleteMetaFile(mf);
  // The bitmap is deselected before it is deleted, and the DC goes before it.
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bm);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
