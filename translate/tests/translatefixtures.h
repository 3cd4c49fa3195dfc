// What the translator tests share: a block consumer that keeps every record block it
// is handed (and the nodes of the point vectors its records name, read while they
// live), the parameter record of an export, and a test shape that draws a line of text.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "document/page.h"
#include "document/tests/docfixtures.h"
#include "foundation/byteorder.h"
#include "graphics/rendercontext.h"
#include "platform/outside/translator.h"
#include "platform/surface.h"
#include "platform/testkit/testkit.h"
#include "translate/stream/recordreader.h"
#include "translate/translatorlibrary.h"
#include "translate/vectordevice.h"

namespace translate::test {

// One block as the consumer saw it: its bytes, its records, and for each polyline or
// curve the number of nodes of its vector.
struct SeenBlock {
  std::vector<uint8_t> bytes;
  std::vector<uint16_t> ids;
  std::vector<int16_t> nodes;
};

inline std::vector<SeenBlock>& SeenBlocks() {
  static std::vector<SeenBlock> s_blocks;
  return s_blocks;
}

inline int16_t KeepBlock(uint16_t, uint16_t block) {
  SeenBlock seen;
  const DWORD size = GlobalSize(block);
  const auto* p = static_cast<const uint8_t*>(GlobalLock(block));
  if (!p) return 0;
  seen.bytes.assign(p, p + size);
  GlobalUnlock(block);
  std::vector<VectorRecord> records;
  EXPECT_TRUE(FrameVectorRecords(seen.bytes.data(), uint32_t(seen.bytes.size()), records));
  for (const VectorRecord& r : records) {
    seen.ids.push_back(r.id);
    if (r.id == VREC_POLYLINE) seen.nodes.push_back(GetVectorNodeCount(foundation::Le16(r.body)));
    if (r.id == VREC_CURVE) seen.nodes.push_back(GetVectorNodeCount(foundation::Le16(r.body + 6)));
  }
  SeenBlocks().push_back(std::move(seen));
  return 1;
}

// Every record id the consumer saw, in order.
inline std::vector<uint16_t> SeenIds() {
  std::vector<uint16_t> ids;
  for (const SeenBlock& b : SeenBlocks()) ids.insert(ids.end(), b.ids.begin(), b.ids.end());
  return ids;
}
inline size_t CountSeen(uint16_t id) {
  size_t n = 0;
  for (uint16_t i : SeenIds()) n += i == id;
  return n;
}
// The bodies of every record of the id the consumer saw, in order.
inline std::vector<std::vector<uint8_t>> SeenBodies(uint16_t id) {
  std::vector<std::vector<uint8_t>> bodies;
  for (const SeenBlock& b : SeenBlocks()) {
    std::vector<VectorRecord> records;
    if (!FrameVectorRecords(b.bytes.data(), uint32_t(b.bytes.size()), records)) continue;
    for (const VectorRecord& r : records)
      if (r.id == id) bodies.emplace_back(r.body, r.body + r.length);
  }
  return bodies;
}
// The first word of each record of the id.
inline std::vector<int16_t> SeenWords(uint16_t id) {
  std::vector<int16_t> words;
  for (const auto& body : SeenBodies(id))
    words.push_back(body.size() >= 2 ? int16_t(foundation::Le16(body.data())) : int16_t(-9999));
  return words;
}
inline std::vector<int16_t> SeenNodes() {
  std::vector<int16_t> nodes;
  for (const SeenBlock& b : SeenBlocks()) nodes.insert(nodes.end(), b.nodes.begin(), b.nodes.end());
  return nodes;
}

// A parameter record in global memory with the words given.
class ParameterBlock {
 public:
  explicit ParameterBlock(bool extended = false, bool wide = false, bool gradients = false,
                          bool compounds = false, bool flag01 = false) {
    m_handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kExportParameterBytes);
    auto* p = static_cast<uint8_t*>(GlobalLock(m_handle));
    foundation::PutLe16(p + EPR_EXTENDED, extended);
    foundation::PutLe16(p + EPR_WIDE_LINES, wide);
    foundation::PutLe16(p + EPR_GRADIENTS, gradients);
    foundation::PutLe16(p + EPR_FLAG10, compounds);
    foundation::PutLe16(p + EPR_FLAG01, flag01);
    p[EPR_BACKGROUND] = 0x10;
    p[EPR_BACKGROUND + 1] = 0x20;
    p[EPR_BACKGROUND + 2] = 0x30;
    GlobalUnlock(m_handle);
  }
  ~ParameterBlock() { GlobalFree(m_handle); }
  ParameterBlock(const ParameterBlock&) = delete;
  ParameterBlock& operator=(const ParameterBlock&) = delete;
  HGLOBAL Handle() const { return m_handle; }

 private:
  HGLOBAL m_handle = 0;
};

// A line of text drawn in the context's font at a point.
class CTestText : public document::CShape {
 public:
  CTestText(geometry::PointL at, std::string text)
      : CShape(document::SHAPE_RECT), m_at(at), m_text(std::move(text)) {}
  CTestText(const CTestText&) = default;

  int16_t CalcBounds(graphics::CRenderContext& ctx, geometry::BoundsL& out, int16_t,
                     uint32_t) const override {
    return document::test::GatherBounds(ctx, out, &DrawIt, this);
  }
  uint16_t GetVertexCount() const override { return 0; }
  document::CShape* Duplicate() const override {
    return foundation::TryNew<CTestText>(*this).release();
  }
  uint16_t GetHandleCount() const override { return 0; }
  uint16_t GetHandles(geometry::PointL*, uint16_t) const override { return 0; }
  int16_t AppendToPath(geometry::Path&, int16_t, int16_t, int16_t) const override { return 0; }
  void Offset(geometry::PointL d) override { geometry::AddPointL(d, m_at); }
  int16_t Draw(graphics::CRenderContext& ctx, uint32_t) const override { return DrawIt(ctx, this); }
  void Transform(const geometry::AffineMatrix& m) override {
    geometry::TransformPoints(&m_at, 1, m);
  }
  // Filled, as text is.
  bool IsClosedFigure() const override { return true; }

 private:
  static int16_t DrawIt(graphics::CRenderContext& ctx, const void* self) {
    const auto* t = static_cast<const CTestText*>(self);
    return ctx.DrawTextBlock(t->m_text.c_str(), int32_t(t->m_text.size()), t->m_at, nullptr);
  }
  geometry::PointL m_at;
  std::string m_text;
};

// The page drawn on the screen at 96 pixels an inch over white (the screen's top left
// width by height pixels), written as a PNG of the screen's rectangle; false when it could
// not be drawn or written.
inline bool DrawPageOnScreen(const document::CPage& page, int16_t width, int16_t height,
                             const RECT& part, const std::string& png) {
  const HDC screen = GetDC(0);
  bool drawn = false;
  {
    graphics::CRenderContext ctx;
    drawn = ctx.InitFromDC(screen);
    if (drawn) {
      ctx.SetUnitsPerInch(25400, false);
      RECT all = {0, 0, width, height};
      FillRect(screen, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
      page.Enumerate(ctx, 0);
    }
  }
  ReleaseDC(0, screen);
  return drawn && platform::WritePng(testkit::ScreenArea(part), png);
}

// The pixels of two pictures that differ by more than 15 %, as compare counts them (it writes
// the count to its standard error and answers 1 when they differ at all); -1 when compare
// failed, with its output in output.
inline long DifferingPixels(const std::string& a, const std::string& b, const std::string& diff,
                            std::string& output) {
  const int status =
      testkit::RunTool({"compare", "-metric", "AE", "-fuzz", "15%", a, b, diff}, output);
  if (status != 0 && status != 1) return -1;
  return std::strtol(output.c_str(), nullptr, 10);
}

}  // namespace translate::test
