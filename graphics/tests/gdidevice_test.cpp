// The GDI device: its attributes as brushes and pens, the calls it makes for rectangles,
// pixels, text, metafiles and documents, and what it asks of printers; the pixels it
// paints on an off-screen bitmap.
#include "graphics/gdidevice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "graphics/engine.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/offscreencontext.h"
#include "graphics/pathcollection.h"
#include "graphics/rendercontext.h"
#include "graphics/stockattributes.h"
#include "graphics/tests/enginesession.h"
#include "graphics/tests/gdirecords.h"
#include "graphics/tests/testdevices.h"
#include "platform/outlinefonts.h"
#include "platform/surface.h"
#include "platform/testkit/cpuclock.h"
#include "platform/testkit/testkit.h"
#include "win/print.h"

namespace graphics {
namespace {

using geometry::BoundsL;
using geometry::PointL;
using test::CountRecords;
using test::MetaRecord;
using test::RecordedDevice;

class GdiDeviceTest : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    m_engine.RestartOnDefaultDesktop();
    m_screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_NE(m_screen, 0);
    ASSERT_TRUE(m_ref.InitFromDC(m_screen));
  }
  void TearDown() override {
    m_ref.InitWithoutDevice();
    DeleteDC(m_screen);
  }
  // An off-screen context in device coordinates, white.
  void MakeOffscreen(COffscreenContext& ctx, int32_t w, int32_t h) {
    ASSERT_TRUE(ctx.InitOffscreen(m_ref, w, h));
    ctx.SetFlags(ctx.GetFlags() | RCFLAG_DEVICE_COORDS);
    ASSERT_TRUE(PatBlt(ctx.GetDC(), 0, 0, w, h, WHITENESS));
  }
  static uint32_t Pixel(COffscreenContext& ctx, int32_t x, int32_t y) {
    return platform::SurfaceOfBitmap(ctx.OffscreenBitmap())->Rgb(x, y) & 0xFFFFFF;
  }
  // The painted (not white) pixels.
  static std::set<std::pair<int32_t, int32_t>> Painted(COffscreenContext& ctx) {
    std::set<std::pair<int32_t, int32_t>> out;
    const platform::Surface* s = platform::SurfaceOfBitmap(ctx.OffscreenBitmap());
    for (int32_t y = 0; y < s->Height(); ++y)
      for (int32_t x = 0; x < s->Width(); ++x)
        if ((s->Rgb(x, y) & 0xFFFFFF) != 0xFFFFFF) out.insert({x, y});
    return out;
  }
  static CGdiDevice& Gdi(CRenderContext& ctx) { return static_cast<CGdiDevice&>(*ctx.Device()); }

  HDC m_screen = 0;
  CRenderContext m_ref;
  CSolidFill m_red{MakeRgbColor(255, 0, 0)};
  CSolidFill m_blue{MakeRgbColor(0, 0, 255)};
};

TEST_F(GdiDeviceTest, BindsThroughTheContextAndUnbinds) {
  CRenderContext ctx;
  ASSERT_TRUE(ctx.InitFromDC(m_screen));
  auto& gdi = Gdi(ctx);
  EXPECT_EQ(gdi.IsBound(), 1);
  EXPECT_EQ(gdi.DC(), m_screen);
  EXPECT_EQ(gdi.m_caps.technology, DT_RASDISPLAY);
  EXPECT_TRUE(gdi.CloseDC());
  EXPECT_EQ(gdi.IsBound(), 0);
  EXPECT_TRUE(gdi.CloseDC());  // not bound: nothing to release
  EXPECT_TRUE(gdi.OpenDC(m_screen));
  // A DC of 0 cannot be bound, and a context fails to attach a device to it.
  CGdiDevice unbound;
  EXPECT_FALSE(unbound.OpenDC(0));
  EXPECT_EQ(ctx.AttachGdiDevice(0), 0);
  // A clone shares the DC and the clip region, not the stack.
  HRGN region = CreateRectRgn(0, 0, 4, 4);
  gdi.SetClipRegion(region);
  foundation::CountedRef<COutputDevice> clone(gdi.Clone());
  auto& copy = static_cast<CGdiDevice&>(*clone.Get());
  EXPECT_EQ(copy.DC(), m_screen);
  EXPECT_EQ(copy.ClipRegion(), region);
  EXPECT_EQ(copy.ClipDepth(), 0);
  gdi.SetClipRegion(0);
  DeleteObject(region);
}

TEST_F(GdiDeviceTest, WhatGdiPaintsItself) {
  CRenderContext ctx;
  ASSERT_TRUE(ctx.InitFromDC(m_screen));
  auto& gdi = Gdi(ctx);
  CSolidLineFill solid(MakeRgbColor(255, 0, 0)), dotted(MakeRgbColor(255, 0, 0), 2),
      engineDash(MakeRgbColor(255, 0, 0), 7), blue(MakeRgbColor(0, 0, 255));
  CWideLineFill wide;
  CPatternFill hatch(2), family;
  CImageFill bitmapPattern(true, 100, true), imageTiles(true, 100, false);
  bitmapPattern.TakeImage(ImageRef{IMAGEKIND_GDIBITMAP, nullptr});
  imageTiles.TakeImage(ImageRef{IMAGEKIND_GDIBITMAP, nullptr});
  CGradientFill gradient;
  struct Case {
    const CInteriorFill* fill;
    const CLineFill* line;
    uint16_t mask;
  } cases[] = {
      {&m_red, &solid, 3},
      {StockInvisibleFill(), &dotted, 3},
      {&m_red, &engineDash, 1},  // dash styles beyond GDI's five
      {&m_red, &wide, 1},
      {&hatch, StockInvisibleLine(), 3},  // an opaque device hatch on a display
      {&family, StockInvisibleLine(), 2},
      {&bitmapPattern, nullptr, 1},
      {&imageTiles, nullptr, 0},
      {&gradient, nullptr, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(gdi.SelectAttributes(c.fill, c.line, 0), c.mask);
  // Together: solid and invisible, solid and a plain line of the same colour, or nothing.
  EXPECT_EQ(gdi.SelectAttributes(&m_red, StockInvisibleLine(), 1), 3);
  EXPECT_EQ(gdi.SelectAttributes(&m_red, &solid, 1), 3);
  EXPECT_EQ(gdi.SelectAttributes(&m_red, &blue, 1), 0);
  EXPECT_EQ(gdi.SelectAttributes(&m_red, &dotted, 1), 0);
  EXPECT_EQ(gdi.SelectAttributes(nullptr, nullptr, 1), 3);
  EXPECT_EQ(gdi.SelectAttributes(&hatch, nullptr, 1), 0);
  // A hatch that is not opaque is left to the engine on a display, given to a metafile.
  hatch.SetFlags(0);
  EXPECT_EQ(gdi.SelectAttributes(&hatch, nullptr, 0), 0);
  RecordedDevice meta;
  EXPECT_EQ(meta.device().SelectAttributes(&hatch, nullptr, 0), 1);
}

TEST_F(GdiDeviceTest, RectanglesPixelsAndCopiesIncludeWhatTheyShould) {
  COffscreenContext ctx;
  MakeOffscreen(ctx, 20, 20);
  auto& gdi = Gdi(ctx);
  DrawState state = ctx.MakeDrawState(&m_red, nullptr);
  // FillRect of (10, 10, 10, 10) paints exactly one pixel.
  EXPECT_EQ(gdi.FillRect({10, 10, 10, 10}, state), 1);
  EXPECT_EQ(Painted(ctx), (std::set<std::pair<int32_t, int32_t>>{{10, 10}}));
  EXPECT_EQ(gdi.FillRect({1, 1, 2, 2}, ctx.MakeDrawState(nullptr, nullptr)), 0);
  // A BitBlt of the same rectangle copies nothing: its width is right - left.
  COffscreenContext source;
  MakeOffscreen(source, 20, 20);
  PatBlt(source.GetDC(), 0, 0, 20, 20, BLACKNESS);
  EXPECT_EQ(gdi.BitBlt({10, 10, 10, 10}, source.Device(), {0, 0}, SRCCOPY), 1);
  EXPECT_EQ(Painted(ctx).size(), 1u);
  EXPECT_EQ(gdi.BitBlt({0, 0, 2, 3}, source.Device(), {0, 0}, SRCCOPY), 1);
  EXPECT_EQ(Painted(ctx).size(), 7u);
  // A pattern blit is inclusive as well.
  EXPECT_EQ(gdi.PatBlt({15, 15, 16, 16}, PATCOPY, ctx.MakeDrawState(&m_blue, nullptr)), 1);
  EXPECT_EQ(Pixel(ctx, 16, 16), 0x0000FFu);
  EXPECT_EQ(Pixel(ctx, 17, 16), 0xFFFFFFu);
  EXPECT_EQ(gdi.GetPixel({16, 16}).value[2], 255);
}

TEST_F(GdiDeviceTest, TheContextsColourHookChangesWhatTheDevicePaints) {
  COffscreenContext ctx;
  MakeOffscreen(ctx, 8, 8);
  auto& gdi = Gdi(ctx);
  const CSolidFill black{MakeRgbColor(0, 0, 0)};
  EXPECT_EQ(ctx.SwapColorHook(&SwapBlackAndWhite), nullptr);
  EXPECT_EQ(gdi.m_colorHook, &SwapBlackAndWhite);
  // Black comes out white on the white sheet; other colours stay.
  EXPECT_EQ(gdi.FillRect({1, 1, 2, 2}, ctx.MakeDrawState(&black, nullptr)), 1);
  EXPECT_EQ(gdi.FillRect({5, 5, 5, 5}, ctx.MakeDrawState(&m_red, nullptr)), 1);
  gdi.SetPixel({6, 6}, MakeRgbColor(255, 255, 255));
  EXPECT_EQ(Pixel(ctx, 1, 1), 0xFFFFFFu);
  EXPECT_EQ(Pixel(ctx, 5, 5), 0xFF0000u);
  EXPECT_EQ(Pixel(ctx, 6, 6), 0x000000u);
  // Put back, black is black again.
  EXPECT_EQ(ctx.SwapColorHook(nullptr), &SwapBlackAndWhite);
  EXPECT_EQ(gdi.FillRect({1, 1, 1, 1}, ctx.MakeDrawState(&black, nullptr)), 1);
  EXPECT_EQ(Pixel(ctx, 1, 1), 0x000000u);
}

TEST_F(GdiDeviceTest, OnePixelBrushServesOneColour) {
  COffscreenContext ctx;
  MakeOffscreen(ctx, 8, 8);
  auto& gdi = Gdi(ctx);
  auto colourOf = [](HBRUSH b) {
    LOGBRUSH lb{};
    return GetObject(b, sizeof lb, &lb) == int(sizeof lb) ? lb.lbColor : CLR_INVALID;
  };
  gdi.SetPixel({1, 1}, MakeRgbColor(255, 0, 0));
  const HBRUSH first = gdi.PixelBrush();
  gdi.SetPixel({2, 1}, MakeRgbColor(255, 0, 0));
  EXPECT_EQ(gdi.PixelBrush(), first);
  EXPECT_EQ(colourOf(first), RGB(255, 0, 0));
  gdi.SetPixel({3, 1}, MakeRgbColor(0, 255, 0));
  EXPECT_EQ(colourOf(gdi.PixelBrush()), RGB(0, 255, 0));
  EXPECT_EQ(Pixel(ctx, 1, 1), 0xFF0000u);
  EXPECT_EQ(Pixel(ctx, 2, 1), 0xFF0000u);
  EXPECT_EQ(Pixel(ctx, 3, 1), 0x00FF00u);
  EXPECT_EQ(Painted(ctx).size(), 3u);
  gdi.SetPixel({-40000, 1}, MakeRgbColor(0, 255, 0));  // outside the device range
  EXPECT_EQ(Painted(ctx).size(), 3u);
}

// Geometry.

geometry::Path PiecePath(const geometry::PathPiece& piece) {
  geometry::Path path;
  geometry::CopyPathPiece(piece, *geometry::AddPathPiece(path));
  return path;
}

std::vector<POINT> PointsOf(const MetaRecord& r) {
  // Polygon and polyline records: the count, then x, y pairs.
  std::vector<POINT> out;
  for (size_t i = 0; r.words.size() > 0 && i < r.words[0]; ++i)
    out.push_back(POINT{int16_t(r.words[1 + 2 * i]), int16_t(r.words[2 + 2 * i])});
  return out;
}

bool Same(const std::vector<POINT>& a, const std::vector<std::pair<int, int>>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].x != b[i].first || a[i].y != b[i].second) return false;
  return true;
}

TEST(GdiGeometry, PolygonsAreClippedToTheWindowBeforeTheyAreCutTo16Bits) {
  std::vector<POINT> buffer;
  const PointL far[4] = {{0, 0}, {1000000, 0}, {0, 100}, {0, 0}};
  EXPECT_EQ(ClipPolyTo16(buffer, far, 4, true, true), 5);
  EXPECT_TRUE(Same(buffer, {{0, 0}, {16384, 0}, {16384, 98}, {0, 100}, {0, 0}}));
  // An open list whose first and last points differ gets no closing segment; closed, it
  // does, and ends with its first point.
  const PointL tri[3] = {{10, 10}, {20, 10}, {20, 20}};
  EXPECT_EQ(ClipPolyTo16(buffer, tri, 3, false, true), 3);
  EXPECT_EQ(ClipPolyTo16(buffer, tri, 3, true, true), 4);
  EXPECT_TRUE(Same(buffer, {{10, 10}, {20, 10}, {20, 20}, {10, 10}}));
  // Appended after what the buffer holds, without a reset.
  EXPECT_EQ(ClipPolyTo16(buffer, tri, 3, false, false), 3);
  EXPECT_EQ(buffer.size(), 7u);
  // Wholly beyond one border: a degenerate polygon along it, nothing visible.
  const PointL right[3] = {{20000, 0}, {30000, 0}, {25000, 100}};
  ClipPolyTo16(buffer, right, 3, true, true);
  for (const POINT& p : buffer) EXPECT_EQ(p.x, 16384);
  // Far beyond the 32-bit points' 16-bit range the crossing is still exact.
  const PointL wide[2] = {{-2000000000, -2000000000}, {2000000000, 2000000000}};
  EXPECT_EQ(ClipPolyTo16(buffer, wide, 2, false, true), 2);
  EXPECT_TRUE(Same(buffer, {{-8192, -8192}, {16384, 16384}}));
  // Bezier points are saturated, not clipped.
  EXPECT_TRUE(ConvertPolyTo16(buffer, wide, 2, false, true));
  EXPECT_TRUE(Same(buffer, {{-32767, -32767}, {32767, 32767}}));
  EXPECT_FALSE(ConvertPolyTo16(buffer, wide, 2, true, true));
  EXPECT_FALSE(ConvertPolyTo16(buffer, wide, 0, false, true));
}

TEST(GdiGeometry, SegmentsAreMovedOntoTheWindow) {
  PointL a{-10000, 0}, b{10000, 0};
  uint16_t ca = GdiOutcode(a), cb = GdiOutcode(b);
  EXPECT_EQ(ca, 1);
  EXPECT_EQ(cb, 0);
  ClipSegmentToWindow(a, ca, b, cb);
  EXPECT_EQ(a, (PointL{-8192, 0}));
  EXPECT_EQ(b, (PointL{10000, 0}));
  PointL c{0, -20000}, d{0, 20000};
  uint16_t cc = GdiOutcode(c), cd = GdiOutcode(d);
  ClipSegmentToWindow(c, cc, d, cd);
  EXPECT_EQ(c, (PointL{0, -8192}));
  EXPECT_EQ(d, (PointL{0, 16384}));
  PointL e{20000, 20000};
  ClampToWindow(GdiOutcode(e), e);
  EXPECT_EQ(e, (PointL{16384, 16384}));
}

TEST_F(GdiDeviceTest, PiecesReachGdiAsItsPrimitives) {
  geometry::PathPiece pie;
  geometry::InitArcPathPiece({10, 10, 50, 50}, {50, 30}, {30, 10}, 1, 0, 1, pie);
  geometry::PathPiece rect;
  geometry::InitPathPieceFromRect(geometry::PIECE_RECT, {10, 10, 10, 50}, rect);
  geometry::PathPiece ellipse;
  geometry::InitPathPieceFromRect(geometry::PIECE_ELLIPSE, {0, 0, 99, 49}, ellipse);
  for (int16_t technology : {DT_RASDISPLAY, DT_RASPRINTER}) {
    SCOPED_TRACE(technology);
    RecordedDevice rec(technology);
    const DrawState state = m_ref.MakeDrawState(&m_red, StockInvisibleLine());
    rec.device().FillPath(PiecePath(pie), state);
    rec.device().FillPath(PiecePath(rect), state);
    rec.device().FillPath(PiecePath(ellipse), state);
    const std::vector<MetaRecord> records = rec.Finish();
    // A pie is a polygon on a display and a GDI Pie on a printer.
    EXPECT_EQ(CountRecords(records, META_PIE), technology == DT_RASPRINTER ? 1u : 0u);
    EXPECT_EQ(CountRecords(records, META_POLYGON), technology == DT_RASDISPLAY ? 1u : 0u);
    for (const MetaRecord& r : records) {
      if (r.function == META_RECTANGLE) {
        // A zero width is widened by one, then right and bottom go one further.
        EXPECT_EQ(r.words, (std::vector<uint16_t>{51, 12, 10, 10}));
      }
      if (r.function == META_ELLIPSE) {
        EXPECT_EQ(r.words, (std::vector<uint16_t>{50, 100, 0, 0}));
      }
    }
    EXPECT_EQ(CountRecords(records, META_ELLIPSE), 1u);
  }
}

TEST_F(GdiDeviceTest, ZeroWidthRectangleIsOneUnitWide) {
  COffscreenContext ctx;
  MakeOffscreen(ctx, 20, 20);
  geometry::PathPiece rect;
  geometry::InitPathPieceFromRect(geometry::PIECE_RECT, {5, 2, 5, 12}, rect);
  Gdi(ctx).FillPath(PiecePath(rect), ctx.MakeDrawState(&m_red, StockInvisibleLine()));
  std::set<int32_t> columns;
  for (auto [x, y] : Painted(ctx)) columns.insert(x);
  EXPECT_EQ(columns, (std::set<int32_t>{5}));
}

TEST_F(GdiDeviceTest, ShapesBeyondTheSixteenBitRangeAreNotWrapped) {
  // An ellipse whose box lies far outside -32767..32767: GDI would take its low 16 bits.
  geometry::PathPiece ellipse;
  geometry::InitPathPieceFromRect(geometry::PIECE_ELLIPSE, {-100000, -100000, 100010, 100010},
                                  ellipse);
  RecordedDevice rec(DT_RASPRINTER);
  rec.device().FillPath(PiecePath(ellipse), m_ref.MakeDrawState(&m_red, StockInvisibleLine()));
  const std::vector<MetaRecord> records = rec.Finish();
  EXPECT_EQ(CountRecords(records, META_ELLIPSE), 0u);
  ASSERT_EQ(CountRecords(records, META_POLYGON), 1u);
  for (const MetaRecord& r : records) {
    if (r.function != META_POLYGON) continue;
    for (const POINT& p : PointsOf(r)) {
      EXPECT_GE(p.x, kGdiCoordMin);
      EXPECT_LE(p.x, kGdiCoordMax);
    }
  }
  // On pixels: a huge circle around the bitmap covers all of it.
  COffscreenContext ctx;
  MakeOffscreen(ctx, 16, 16);
  Gdi(ctx).FillPath(PiecePath(ellipse), ctx.MakeDrawState(&m_red, StockInvisibleLine()));
  EXPECT_EQ(Painted(ctx).size(), 256u);
  geometry::PathPiece arc;
  geometry::InitArcPathPiece({-70000, -70000, 70000, 70000}, {70000, 0}, {0, -70000}, 0, 0, 0, arc);
  RecordedDevice arcs(DT_RASPRINTER);
  arcs.device().FillPath(PiecePath(arc), m_ref.MakeDrawState(nullptr, StockBlackLine()));
  const std::vector<MetaRecord> arcRecords = arcs.Finish();
  EXPECT_EQ(CountRecords(arcRecords, META_ARC), 0u);
  EXPECT_EQ(CountRecords(arcRecords, META_POLYLINE), 1u);
}

// A curve far larger than the surface is flattened only where it can show: its segments
// beyond the clip go straight, which changes no pixel inside, and the work is that of the
// part that shows.
TEST_F(GdiDeviceTest, ACurveFarLargerThanTheSurfaceIsFlattenedOnlyWhereItShows) {
  // Circles of four cubic segments whose left edge runs down x = 8: one within the surface's
  // reach, and ones whose whole flattening would pass the points a polygon holds.
  for (const int32_t R : {1000, 10000000, 1000000000}) {
    SCOPED_TRACE(R);
    const int32_t k = int32_t(0.5523 * R), cx = 8 + R, cy = 8;
    const PointL circle[13] = {
        {cx - R, cy},     {cx - R, cy - k}, {cx - k, cy - R}, {cx, cy - R},     {cx + k, cy - R},
        {cx + R, cy - k}, {cx + R, cy},     {cx + R, cy + k}, {cx + k, cy + R}, {cx, cy + R},
        {cx - k, cy + R}, {cx - R, cy + k}, {cx - R, cy}};
    geometry::PathPiece bezier;
    geometry::InitPathPieceFromPoints(geometry::PIECE_BEZIER, circle, 13, 1, 3, 0, bezier);
    COffscreenContext ctx;
    MakeOffscreen(ctx, 16, 16);
    const auto start = testkit::ThreadCpuClock::now();
    Gdi(ctx).FillPath(PiecePath(bezier), ctx.MakeDrawState(&m_red, StockInvisibleLine()));
    EXPECT_LT(testkit::ThreadCpuClock::now() - start, std::chrono::seconds(2));
    // Near x = 8 the edge is straight down: the columns from 8 on are painted, those before
    // it not.
    std::set<int32_t> columns;
    for (auto [x, y] : Painted(ctx)) columns.insert(x);
    EXPECT_EQ(Painted(ctx).size(), 8u * 16u);
    EXPECT_EQ(columns, (std::set<int32_t>{8, 9, 10, 11, 12, 13, 14, 15}));
  }
}

TEST_F(GdiDeviceTest, BezierPrintersGetControlPoints) {
  RecordedDevice rec(DT_RASPRINTER);
  SetDevCap(rec.device().m_caps, DEVCAPS_BEZIER_ESCAPE, true);
  const PointL five[5] = {{0, 0}, {10, 20}, {20, 20}, {30, 0}, {60, 0}};
  geometry::PathPiece bezier;
  geometry::InitPathPieceFromPoints(geometry::PIECE_BEZIER, five, 5, 0, 3, 0, bezier);
  rec.device().FillPath(PiecePath(bezier), m_ref.MakeDrawState(nullptr, StockBlackLine()));
  const PointL six[6] = {{0, 0}, {10, 20}, {20, 20}, {30, 0}, {40, 30}, {60, 0}};
  geometry::InitPathPieceFromPoints(geometry::PIECE_BEZIER, six, 6, 0, 3, 0, bezier);
  rec.device().FillPath(PiecePath(bezier), m_ref.MakeDrawState(nullptr, StockBlackLine()));
  const std::vector<MetaRecord> records = rec.Finish();
  std::vector<std::vector<POINT>> lines;
  std::vector<uint16_t> modes;
  for (const MetaRecord& r : records) {
    if (r.function == META_POLYLINE) lines.push_back(PointsOf(r));
    if (r.function == META_ESCAPE && r.words[0] == SET_POLY_MODE) modes.push_back(r.words[2]);
  }
  // Bezier mode around each curve, then the mode before.
  EXPECT_EQ(modes, (std::vector<uint16_t>{2, 1, 2, 1}));
  ASSERT_EQ(lines.size(), 2u);
  // One point left over: a straight segment E, E, P, P.
  EXPECT_TRUE(Same(lines[0], {{0, 0}, {10, 20}, {20, 20}, {30, 0}, {30, 0}, {60, 0}, {60, 0}}));
  // Two: a quadratic raised to a cubic.
  EXPECT_TRUE(Same(lines[1], {{0, 0}, {10, 20}, {20, 20}, {30, 0}, {37, 20}, {46, 20}, {60, 0}}));
}

TEST_F(GdiDeviceTest, HatchUnderADashedPenIsDrawnTwice) {
  RecordedDevice rec(DT_METAFILE);
  CPatternFill hatch(2);
  CSolidLineFill dashed(MakeRgbColor(0, 0, 0), 1);
  const PointL square[5] = {{0, 0}, {40, 0}, {40, 40}, {0, 40}, {0, 0}};
  geometry::PathPiece piece;
  geometry::InitPathPieceFromPoints(geometry::PIECE_POLYLINE, square, 5, 1, 0, 0, piece);
  rec.device().FillPath(PiecePath(piece), m_ref.MakeDrawState(&hatch, &dashed));
  const std::vector<MetaRecord> records = rec.Finish();
  EXPECT_EQ(CountRecords(records, META_POLYGON), 2u);
  // Between the two polygons the background turns transparent for the dashes (the
  // hatch's opaque one is the metafile's default).
  std::vector<std::string> order;
  for (const MetaRecord& r : records) {
    if (r.function == META_POLYGON) order.push_back("polygon");
    if (r.function == META_SETBKMODE) order.push_back(r.words[0] == OPAQUE ? "opaque" : "clear");
  }
  EXPECT_EQ(order, (std::vector<std::string>{"polygon", "clear", "polygon"}));
  RecordedDevice once(DT_METAFILE);
  once.device().FillPath(PiecePath(piece), m_ref.MakeDrawState(&hatch, StockBlackLine()));
  EXPECT_EQ(CountRecords(once.Finish(), META_POLYGON), 1u);
}

TEST_F(GdiDeviceTest, DashesGdiHasNoPenForAreWalkedByTheLineFill) {
  COffscreenContext ctx;
  MakeOffscreen(ctx, 64, 4);
  CSolidLineFill dash(MakeRgbColor(0, 0, 0), 7);
  ASSERT_EQ(Gdi(ctx).SelectAttributes(nullptr, &dash, 0), 0);
  const PointL line[2] = {{0, 1}, {63, 1}};
  Gdi(ctx).DrawPolyline(line, 2, 0, ctx.MakeDrawState(StockInvisibleFill(), &dash));
  const size_t painted = Painted(ctx).size();
  EXPECT_GT(painted, 8u);
  EXPECT_LT(painted, 60u);  // with gaps
}

// Clips.

int16_t AddContour(PathCollection& c, const std::vector<PointL>& points) {
  geometry::PathPiece piece;
  geometry::InitPathPieceFromPoints(geometry::PIECE_POLYLINE, points.data(), int32_t(points.size()),
                                    1, 0, 0, piece);
  return AddPieceToCollection(piece, nullptr, c);
}

TEST_F(GdiDeviceTest, RegionClipsPushAndPop) {
  COffscreenContext ctx;
  MakeOffscreen(ctx, 20, 20);
  auto& gdi = Gdi(ctx);
  const DrawState state = ctx.MakeDrawState(&m_red, StockInvisibleLine());
  PathCollection one;
  ASSERT_TRUE(InitPathCollection(PATHCOLL_AREAS | PATHCOLL_CLOSED_GROUPS, 1, one));
  ASSERT_TRUE(AddContour(one, {{0, 0}, {10, 0}, {10, 20}, {0, 20}}));
  ASSERT_EQ(gdi.PushClip(one, state), 1);
  EXPECT_NE(gdi.ClipRegion(), 0);
  EXPECT_EQ(gdi.ClipDepth(), 0);
  PathCollection top;
  ASSERT_TRUE(InitPathCollection(PATHCOLL_AREAS | PATHCOLL_CLOSED_GROUPS, 1, top));
  ASSERT_TRUE(AddContour(top, {{0, 0}, {20, 0}, {20, 5}, {0, 5}}));
  ASSERT_EQ(gdi.PushClip(top, state), 1);
  EXPECT_EQ(gdi.ClipDepth(), 1);
  gdi.FillRect({0, 0, 19, 19}, state);
  // The intersection of both clips.
  std::set<std::pair<int32_t, int32_t>> expected;
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = 0; x < 10; ++x) expected.insert({x, y});
  EXPECT_EQ(Painted(ctx), expected);
  EXPECT_EQ(gdi.PopClip(), 1);
  EXPECT_EQ(gdi.ClipDepth(), 0);
  gdi.FillRect({0, 0, 19, 19}, ctx.MakeDrawState(&m_blue, nullptr));
  EXPECT_EQ(Pixel(ctx, 9, 19), 0x0000FFu);
  EXPECT_EQ(Pixel(ctx, 10, 19), 0xFFFFFFu);
  EXPECT_EQ(gdi.PopClip(), 1);
  // Popping with an empty stack leaves the device without a clip region.
  EXPECT_EQ(gdi.PopClip(), 1);
  EXPECT_EQ(gdi.ClipRegion(), 0);
  // A region of two polygons cannot be made.
  PathCollection two;
  ASSERT_TRUE(InitPathCollection(PATHCOLL_AREAS | PATHCOLL_CLOSED_GROUPS, 1, two));
  ASSERT_TRUE(AddContour(two, {{0, 0}, {5, 0}, {5, 5}, {0, 5}}));
  ASSERT_TRUE(AddContour(two, {{10, 10}, {15, 10}, {15, 15}, {10, 15}}));
  EXPECT_EQ(gdi.PushClip(two, state), 0);
  EXPECT_EQ(gdi.ClipRegion(), 0);
  // With ForceXISClipping, and on metafiles and raster printers, the device declines.
  Engine().settings.forceXISClipping = 1;
  EXPECT_EQ(gdi.PushClip(one, state), 0);
  Engine().settings.forceXISClipping = 0;
  for (int16_t technology : {DT_METAFILE, DT_RASPRINTER}) {
    RecordedDevice rec(technology);
    EXPECT_EQ(rec.device().PushClip(one, state), 0) << technology;
  }
}

// Text and fonts.

TEST_F(GdiDeviceTest, TextIsPaintedInTheInteriorColour) {
  COffscreenContext ctx;
  MakeOffscreen(ctx, 80, 30);
  auto& gdi = Gdi(ctx);
  CSolidFill yellow(MakeRgbColor(255, 255, 0));
  // Invisible: nothing, over a background fill too.
  EXPECT_EQ(gdi.TextOut("Hello", 5, {2, 2}, nullptr, &yellow,
                        ctx.MakeDrawState(StockInvisibleFill(), nullptr)),
            1);
  EXPECT_TRUE(Painted(ctx).empty());
  EXPECT_EQ(gdi.TextOut("Hello", 5, {2, 2}, nullptr, nullptr, ctx.MakeDrawState(&m_red, nullptr)),
            1);
  std::set<uint32_t> colours;
  for (auto [x, y] : Painted(ctx)) colours.insert(Pixel(ctx, x, y));
  EXPECT_EQ(colours, (std::set<uint32_t>{0xFF0000}));
  // A solid background fill is painted behind the text; advances space the characters.
  PatBlt(ctx.GetDC(), 0, 0, 80, 30, WHITENESS);
  const int32_t advances[3] = {20, 20, 20};
  EXPECT_EQ(gdi.TextOut("iii", 3, {2, 2}, advances, &yellow, ctx.MakeDrawState(&m_red, nullptr)),
            1);
  colours.clear();
  int32_t right = 0;
  for (auto [x, y] : Painted(ctx)) {
    colours.insert(Pixel(ctx, x, y));
    if (Pixel(ctx, x, y) == 0xFF0000) right = std::max(right, x);
  }
  EXPECT_TRUE(colours.count(0xFFFF00) && colours.count(0xFF0000));
  EXPECT_GT(right, 42);
  // Measuring.
  EXPECT_EQ(gdi.GetTextExtent("", 0, ctx.MakeDrawState(nullptr, nullptr)), (PointL{1, 1}));
  const PointL extent = gdi.GetTextExtent("Hello", 5, ctx.MakeDrawState(nullptr, nullptr));
  EXPECT_GT(extent.x, 5);
  EXPECT_GT(extent.y, 5);
  char face[40] = {};
  EXPECT_GT(gdi.GetTextFace(face, sizeof face, ctx.MakeDrawState(nullptr, nullptr)), 0);
  TEXTMETRIC tm{};
  EXPECT_EQ(gdi.GetTextMetrics(tm, ctx.MakeDrawState(nullptr, nullptr)), 1);
  EXPECT_GT(int(tm.tmHeight), 2);
  CGdiDevice unbound;
  EXPECT_EQ(unbound.GetTextMetrics(tm, ctx.MakeDrawState(nullptr, nullptr)), 0);
  EXPECT_EQ(int(tm.tmHeight), 2);
  EXPECT_EQ(int(tm.tmAscent), 1);
  EXPECT_EQ(int(tm.tmDescent), 1);
  EXPECT_EQ(int(tm.tmAveCharWidth), 1);
  EXPECT_EQ(int(tm.tmDigitizedAspectX), 1);
}

struct Faces {
  std::vector<std::string> names;
  std::vector<int> types;
};

int CALLBACK CollectFace(const ENUMLOGFONT* font, const NEWTEXTMETRIC*, int type, LPARAM data) {
  auto& f = *reinterpret_cast<Faces*>(data);
  f.names.push_back(font->elfLogFont.lfFaceName);
  f.types.push_back(type);
  return 1;
}

TEST_F(GdiDeviceTest, PrinterFontsAreItsDeviceFacesOnce) {
  CRenderContext printer;
  ASSERT_TRUE(printer.InitForDevice("PSCRIPT", "PostScript Printer", "LPT1:", nullptr));
  auto& gdi = Gdi(printer);
  platform::SetAtmAvailable(false);
  Faces all;
  EXPECT_EQ(gdi.EnumFonts(nullptr, CollectFace, LPARAM(&all)), 1);
  ASSERT_FALSE(all.names.empty());
  std::set<std::string> unique(all.names.begin(), all.names.end());
  EXPECT_EQ(unique.size(), all.names.size());
  for (size_t i = 0; i < all.names.size(); ++i) {
    EXPECT_EQ(all.types[i] & TRUETYPE_FONTTYPE, 0) << all.names[i];
    EXPECT_NE(all.types[i] & (DEVICE_FONTTYPE | RASTER_FONTTYPE), 0) << all.names[i];
    EXPECT_NE(all.names[i][0], '@');
  }
  // With a family every face of it is reported, TrueType or not.
  Faces family;
  gdi.EnumFonts("DejaVu Sans", CollectFace, LPARAM(&family));
  EXPECT_FALSE(family.names.empty());
  for (const std::string& n : family.names) EXPECT_EQ(n, "DejaVu Sans");
  // Faces the outline manager serves are not the printer's.
  platform::SetAtmAvailable(true);
  Faces withAtm;
  gdi.EnumFonts(nullptr, CollectFace, LPARAM(&withAtm));
  EXPECT_LT(withAtm.names.size(), all.names.size());
}

// Documents and pages.

TEST_F(GdiDeviceTest, EveryPageSelectsItsObjectsAgain) {
  DEVMODE colour{};
  colour.dmSize = sizeof colour;
  colour.dmFields = DM_COLOR;
  colour.dmColor = DMCOLOR_COLOR;
  CRenderContext printer;
  ASSERT_TRUE(printer.InitForDevice("RASTER", "Raster Printer", "LPT2:", &colour));
  auto& gdi = Gdi(printer);
  DOCINFO di{10, "Pages", "C:\\PAGES.PNG"};
  ASSERT_GT(StartDoc(printer.GetDC(), &di), 0);
  CSolidLineFill red(MakeRgbColor(255, 0, 0));
  const PointL line[2] = {{100, 100}, {600, 100}};
  for (int page = 0; page < 2; ++page) {
    ASSERT_EQ(gdi.StartPage(), 1);
    gdi.DrawPolyline(line, 2, 0, printer.MakeDrawState(StockInvisibleFill(), &red));
    gdi.FillRect({100, 200, 300, 400}, printer.MakeDrawState(&m_blue, nullptr));
    EXPECT_EQ(gdi.EndPage(), 1);
  }
  EXPECT_EQ(gdi.EndDoc(), 1);
  EXPECT_EQ(gdi.AbortDoc(), 0);  // no document open
  // Both pages show the red line and the blue box: the second page selected the pen and
  // the brush again although the keys were the same.
  for (int page = 1; page <= 2; ++page) {
    platform::RgbImage img;
    std::string host;
    ASSERT_TRUE(platform::DosToHostPath("C:\\PAGES-" + std::to_string(page) + ".PNG",
                                        platform::NameCodePage::Ansi, host, nullptr));
    ASSERT_TRUE(platform::ReadPng(host, img)) << host;
    size_t red = 0, blue = 0;
    for (uint32_t p : img.pixels) {
      red += (p & 0xFFFFFF) == 0xFF0000;
      blue += (p & 0xFFFFFF) == 0x0000FF;
    }
    EXPECT_GE(red, 500u) << page;
    EXPECT_GE(blue, 201u * 201u) << page;
  }
}

TEST_F(GdiDeviceTest, MetafilesPlayIntoTheirRectangle) {
  HDC rec = CreateMetaFile(nullptr);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  SelectObject(rec, red);
  SelectObject(rec, GetStockObject(NULL_PEN));
  Rectangle(rec, 0, 0, 100, 100);
  HMETAFILE mf = CloseMetaFile(rec);
  DeleteObject(red);
  ASSERT_NE(mf, 0);
  COffscreenContext ctx;
  MakeOffscreen(ctx, 40, 40);
  const BoundsL source = {0, 0, 100, 100};
  EXPECT_EQ(Gdi(ctx).PlayMetafile(mf, {10, 10, 30, 30}, &source), 1);
  EXPECT_EQ(Pixel(ctx, 15, 15), 0xFF0000u);
  EXPECT_EQ(Pixel(ctx, 5, 5), 0xFFFFFFu);
  EXPECT_EQ(Pixel(ctx, 35, 35), 0xFFFFFFu);
  // The DC's own state is back afterwards: a later fill uses the device's brush.
  Gdi(ctx).FillRect({0, 0, 3, 3}, ctx.MakeDrawState(&m_blue, nullptr));
  EXPECT_EQ(Pixel(ctx, 1, 1), 0x0000FFu);
  // Through the context: the rectangle in object units, the metafile in units of its own
  // inch (here 5 units a drawing unit).
  PatBlt(ctx.GetDC(), 0, 0, 40, 40, WHITENESS);
  EXPECT_EQ(ctx.DrawMetafile(mf, {0, 0, 20, 20}, 5 * 25400), 1);
  EXPECT_EQ(Pixel(ctx, 10, 10), 0xFF0000u);
  EXPECT_EQ(Pixel(ctx, 25, 25), 0xFFFFFFu);
  ctx.SetFlags(ctx.GetFlags() | RCFLAG_GATHER_BOUNDS);
  ctx.DrawMetafile(mf, {1, 2, 3, 4}, 0);
  EXPECT_EQ(ctx.GetBounds(), (BoundsL{1, 2, 3, 4}));
  DeleteMetaFile(mf);
}

// A PostScript job that clips through the path escapes, as Ghostscript renders it.
TEST_F(GdiDeviceTest, PostScriptJobClipsThroughThePathEscapes) {
  DEVMODE colour{};
  colour.dmSize = sizeof colour;
  colour.dmFields = DM_COLOR;
  colour.dmColor = DMCOLOR_COLOR;
  CRenderContext printer;
  ASSERT_TRUE(printer.InitForDevice("PSCRIPT", "PostScript Printer", "LPT1:", &colour));
  auto& gdi = Gdi(printer);
  ASSERT_TRUE(HasDevCap(gdi.m_caps, DEVCAPS_PATHS));
  ASSERT_TRUE(HasDevCap(gdi.m_caps, DEVCAPS_CLIP_TO_PATH));
  ASSERT_TRUE(HasDevCap(gdi.m_caps, DEVCAPS_BEZIER_ESCAPE));
  printer.SetFlags(printer.GetFlags() | RCFLAG_DEVICE_COORDS);
  DOCINFO di{10, "Clipped", "C:\\CLIPPED.PS"};
  ASSERT_GT(StartDoc(printer.GetDC(), &di), 0);
  ASSERT_EQ(gdi.StartPage(), 1);
  // A clip to the circle on (600, 600) of radius 300: the device clips, no clipper.
  ASSERT_TRUE(printer.BeginClipPath(1, PATHCOLL_AREAS | PATHCOLL_CLOSED_GROUPS));
  printer.DrawEllipse({300, 300, 900, 900});
  ASSERT_EQ(printer.EndClipPath(false), 1);
  EXPECT_EQ(printer.SoftwareClipper(), nullptr);
  // Inside the clip: a blue square wider than the circle, and a curve.
  printer.SetLineFill(StockInvisibleLine(), false);
  printer.SetInteriorFill(&m_blue, false);
  printer.DrawRectangle({0, 0, 1200, 1200});
  EXPECT_EQ(printer.PopClip(), 1);
  // After the pop: a red bar, unclipped, and a compound shape shown by the path escapes
  // (a square with a square hole, filled green).
  printer.SetInteriorFill(&m_red, false);
  printer.DrawRectangle({100, 1300, 1100, 1400});
  CSolidFill green(MakeRgbColor(0, 255, 0));
  printer.SetInteriorFill(&green, false);
  ASSERT_TRUE(printer.BeginClipPath(0, PATHCOLL_AREAS | PATHCOLL_CLOSED_GROUPS));
  printer.DrawRectangle({100, 1500, 500, 1900});
  printer.DrawRectangle({200, 1600, 400, 1800});
  EXPECT_EQ(printer.EndClipPath(false), 1);
  ASSERT_EQ(gdi.EndPage(), 1);
  ASSERT_EQ(gdi.EndDoc(), 1);
  const std::string job = testkit::HostPath("C:\\CLIPPED.PS");
  const std::string text = testkit::ReadHostFile(job);
  EXPECT_NE(text.find(" curveto\n"), std::string::npos);
  EXPECT_NE(text.find("clip newpath\n"), std::string::npos);
  const std::string png = testkit::Home() + "/clipped.png";
  std::string log;
  ASSERT_EQ(testkit::RunTool({"gs", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-q", "-sDEVICE=png16m",
                              "-r30", "-sOutputFile=" + png, job},
                             log),
            0)
      << log;
  EXPECT_EQ(log.find("Error"), std::string::npos) << log;
  platform::RgbImage img;
  ASSERT_TRUE(platform::ReadPng(png, img));
  // Page pixels at a tenth of the printer's 300 dpi, the printable area 75 pixels in.
  auto at = [&](int x, int y) {
    return img.pixels[size_t((y + 75) / 10) * size_t(img.width) + size_t((x + 75) / 10)] & 0xFFFFFF;
  };
  EXPECT_EQ(at(600, 600), 0x0000FFu);  // inside the circle
  EXPECT_EQ(at(420, 420), 0x0000FFu);
  EXPECT_EQ(at(350, 350), 0xFFFFFFu);  // inside the square, outside the circle
  EXPECT_EQ(at(1000, 600), 0xFFFFFFu);
  EXPECT_EQ(at(600, 1000), 0xFFFFFFu);
  EXPECT_EQ(at(1000, 1350), 0xFF0000u);  // after the pop
  EXPECT_EQ(at(150, 1700), 0x00FF00u);   // the compound shape
  EXPECT_EQ(at(300, 1700), 0xFFFFFFu);   // its hole
}
}  // namespace
}  // namespace graphics
