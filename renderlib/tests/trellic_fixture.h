// TRELLIC.FLT loaded for a test, its exports by name, and small drawings written with the
// test program's own copy of the drawing code for the library to read: pages of layers of
// rectangles at whole display pixels (264.58 drawing units each before any DRAWPAGE); and a
// white bitmap for a page to be drawn into.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/drawing.h"
#include "document/groupsymbol.h"
#include "document/page.h"
#include "document/propertystream.h"
#include "document/rectshape.h"
#include "foundation/taskregistry.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "nativefile/drawingfile.h"
#include "renderlib/include/trellic.h"
#include "stream/drawingstream.h"
#include "text/textsymbolstream.h"
#include "win/windows.h"

namespace trellictest {

// One inch of drawing units is 96 display pixels.
constexpr int32_t Px(int32_t pixels) {
  return pixels * 25400 / 96;
}

struct RectSpec {
  int32_t left, top, right, bottom;  // display pixels
  bool filled = false;
  const char* name = nullptr;
};

struct LayerSpec {
  std::vector<RectSpec> rects;
  bool shown = true;
  const char* name = nullptr;
  bool printed = true;  // false: property 13 is -1, the layer is left out of printing
};

struct PageSpec {
  std::vector<LayerSpec> layers;
  const char* name = nullptr;
  int16_t currentLayer = 0;
  const graphics::CInteriorFill* fill = nullptr;
};

inline document::CSymbol* MakeRect(const RectSpec& spec) {
  auto* symbol = new document::CGroupSymbol(
      new document::CRectShape({Px(spec.left), Px(spec.top), Px(spec.right), Px(spec.bottom)}));
  if (spec.filled) {
    const graphics::CSolidFill fill(graphics::MakeRgbColor(30, 120, 200));
    symbol->SetAttr3(&fill, uint32_t{document::ATTRMASK_INTERIORFILL} << 16);
  } else {
    const graphics::CInvisibleFill none;
    symbol->SetAttr3(&none, uint32_t{document::ATTRMASK_INTERIORFILL} << 16);
  }
  if (spec.name) {
    EXPECT_TRUE(symbol->Props().SetPropertyText(spec.name, document::PROP_NAME));
  }
  return symbol;
}

inline std::unique_ptr<document::CPage> MakePage(const PageSpec& spec) {
  auto page = std::make_unique<document::CPage>(0, 0, 0);
  if (spec.name) {
    EXPECT_TRUE(page->Props().SetPropertyText(spec.name, document::PROP_NAME));
  }
  if (spec.fill) page->SetAttr3(spec.fill, uint32_t{document::ATTRMASK_INTERIORFILL} << 16);
  for (const LayerSpec& l : spec.layers) {
    auto layer = std::make_unique<document::CLayer>();
    if (l.name) {
      EXPECT_TRUE(layer->Props().SetPropertyText(l.name, document::PROP_NAME));
    }
    if (!l.shown) layer->Props().SetProperty(document::PROP_SHOWN, 0);
    if (!l.printed) layer->Props().SetProperty(document::PROP_LAYER_SKIP, -1);
    for (const RectSpec& r : l.rects) {
      document::CSymbol* symbol = MakeRect(r);
      EXPECT_TRUE(layer->Symbols().InsertSharedInList(nullptr, symbol));
    }
    EXPECT_TRUE(page->AppendLayer(std::move(layer)));
  }
  page->SetCurrentLayer(spec.layers.empty() ? int16_t(-1) : spec.currentLayer);
  return page;
}

// A page list of the role with the pages, the first current.
inline std::unique_ptr<document::CPageListPart> MakePageList(int16_t role,
                                                             const std::vector<PageSpec>& pages) {
  auto list = std::make_unique<document::CPageListPart>();
  list->Props().SetProperty(document::PROP_PAGELIST_ROLE, role);
  for (const PageSpec& p : pages) EXPECT_TRUE(list->AppendPage(MakePage(p)));
  list->SetCurrentPage(0);
  return list;
}

// Writes a drawing of the pages (and a background page list when given) to the DOS path.
inline void WriteDrawing(const std::string& path, const std::vector<PageSpec>& pages,
                         const std::vector<PageSpec>& background = {}) {
  document::CDrawing drawing;
  drawing.SetFileName(path);
  drawing.Props().SetProperty(document::PROP_FORMAT_VERSION, stream::FORMAT_VERSION_41);
  ASSERT_TRUE(drawing.AppendPart(MakePageList(document::PAGELIST_PAGES, pages)));
  if (!background.empty()) {
    ASSERT_TRUE(drawing.AppendPart(MakePageList(document::PAGELIST_MASTER, background)));
  }
  ASSERT_TRUE(nativefile::WriteDrawingFile(drawing, 0, nullptr, 0x30000000));
}

// A white bitmap of the screen's format in a memory DC.
class CBitmapDC {
 public:
  CBitmapDC(int width, int height) {
    HDC screen = GetDC(0);
    m_dc = CreateCompatibleDC(screen);
    m_bitmap = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(0, screen);
    m_old = SelectObject(m_dc, m_bitmap);
    PatBlt(m_dc, 0, 0, width, height, WHITENESS);
  }
  ~CBitmapDC() {
    SelectObject(m_dc, m_old);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
  }
  HDC dc() const { return m_dc; }

 private:
  HDC m_dc;
  HBITMAP m_bitmap;
  HGDIOBJ m_old;
};

class TrellicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::CreateTaskRegistry(m_registry);
    text::RegisterTextFileHandlers();
    m_library = LoadLibrary("TRELLIC.FLT");
    ASSERT_GE(m_library, 32) << "TRELLIC.FLT did not load";
  }
  void TearDown() override {
    if (m_library >= 32) FreeLibrary(m_library);
    foundation::DestroyTaskRegistry(m_registry);
  }

  FARPROC Proc(const char* name) {
    FARPROC p = GetProcAddress(m_library, name);
    EXPECT_NE(p, nullptr) << name;
    return p;
  }

  // Writes the drawing and loads it through the library.
  HDRAWING Load(const std::vector<PageSpec>& pages, const std::vector<PageSpec>& background = {},
                const std::string& path = "C:\\TRELLIC.IK4") {
    WriteDrawing(path, pages, background);
    const HDRAWING h = reinterpret_cast<PFN_LOADDRAWING>(Proc("LOADDRAWING"))(path.c_str());
    EXPECT_NE(h, 0u) << path;
    return h;
  }

  std::unique_ptr<foundation::TaskRegistry> m_registry;
  HINSTANCE m_library = 0;
};

// An export of the loaded library by its own name, typed as the header declares it.
#define TR(name) reinterpret_cast<decltype(&name)>(Proc(#name))

}  // namespace trellictest
