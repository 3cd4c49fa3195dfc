// Copy and Cut through the clipboard object: the formats offered and their order, what each
// renders, and that later edits of the drawing leave the copy alone.
#include "ole/renderers.h"

#include <map>

#include "document/bitmapsymbol.h"
#include "document/drawing.h"
#include "document/page.h"
#include "document/viewrecord.h"
#include "foundation/settings.h"
#include "graphics/engine.h"
#include "imaging/dibimage.h"
#include "imaging/imagedata.h"
#include "imaging/packeddib.h"
#include "nativefile/clipboarddrawing.h"
#include "ole/tests/olefixture.h"
#include "platform/testkit/testkit.h"
#include "stream/drawingstream.h"

namespace ole {
namespace {

using fixtures::ClipboardTest;

// Copies small selections through the clipboard object and checks both the list of formats offered
// and the data behind each. Some tests go through CopySelectionToClipboard, which leaves most
// formats to be rendered on request; others build one renderer, or call one rendering function,
// and look at the block or bitmap it returns. The active view matters throughout: the link to the
// drawing depends on the file name and page found through it. Blocks and bitmaps rendered directly
// belong to the test, which frees them, whereas what the clipboard holds stays the clipboard's.
class RendererTest : public ClipboardTest {
 protected:
  void SetUp() override {
    ClipboardTest::SetUp();
    // A drawing with a name is what makes ObjectLink appear among the formats; tests that want
    // none clear the name again.
    drawing.SetFileName("C:\\DRAW\\PLAN.IK4");
    view.position.drawing = &drawing;
    document::SetActiveView(&view);
  }
  void TearDown() override {
    // The active view is a member of this fixture, so it is withdrawn before the fixture goes and
    // leaves the pointer dangling.
    document::SetActiveView(nullptr);
    ClipboardTest::TearDown();
  }
  // Windows returns the same number for the same name, so this yields the values the program
  // registered.
  UINT Named(const char* name) { return RegisterClipboardFormat(name); }
  // The formats placed, without the OEM text the clipboard makes of the text.
  std::vector<UINT> Offered() {
    std::vector<UINT> out;
    for (const auto& f : Formats())
      if (f.first != CF_OEMTEXT) out.push_back(f.first);
    return out;
  }

  // The view points at the drawing and is declared after it, so it is destroyed first.
  document::CDrawing drawing;
  document::CViewRecord view;
};

TEST_F(RendererTest, CopyOffersEveryFormatInOrderAndRendersOnlyWhenAsked) {
  SymbolList symbols;
  AddRect(symbols, {0, 0, 25400, 12700});
  AddText(symbols, "ab");
  const UINT native = clipboard->nativeFormat;
  const UINT oleNative = Named("Native"), ownerLink = Named("OwnerLink");
  const UINT objectLink = Named("ObjectLink");
  const UINT rtf = clipboard->rtfFormat;
  struct Case {
    bool cut;
    std::vector<UINT> formats;
  };
  // A cut differs from a copy only in lacking ObjectLink. The plain numbers are the standard
  // formats: 3 metafile picture, 8 DIB, 2 bitmap and 1 text. Order counts, since a program
  // enumerating the clipboard meets them in this sequence.
  const Case cases[] = {
      {false, {native, oleNative, objectLink, ownerLink, 3, 8, 2, rtf, 1}},
      {true, {native, oleNative, ownerLink, 3, 8, 2, rtf, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cut);
    ASSERT_EQ(CopySelectionToClipboard(symbols, c.cut), 1);
    EXPECT_EQ(Offered(), c.formats);
    // Every format but OwnerLink waits for its renderer.
    for (UINT format : c.formats) {
      CClipboardRenderer* renderer = nullptr;
      EXPECT_EQ(clipboard->FindRenderer(format, renderer), format == ownerLink ? 0 : 1) << format;
    }
    EXPECT_EQ(clipboard->HasNativeData(), 1);
  }
  // The Rich Text is the texts' as the writer writes them.
  CClipboardRenderer* writer = nullptr;
  // The renderer found belongs to the clipboard and comes from the last copy made, the cut case.
  // It is only borrowed, and its data goes back through its own FreeData.
  ASSERT_EQ(clipboard->FindRenderer(rtf, writer), 1);
  HANDLE written = writer->Render();
  ASSERT_NE(written, HANDLE(0));
  const std::string text(static_cast<const char*>(GlobalLock(HGLOBAL(written))));
  GlobalUnlock(HGLOBAL(written));
  writer->FreeData(written);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(text.rfind("{\\rtf1\\ansi ", 0), 0u) << text;
  EXPECT_NE(text.find(" ab}}"), std::string::npos) << text;
  // A selection without texts offers no text.
  SymbolList shapes;
  AddRect(shapes, {0, 0, 100, 100});
  CopySelectionToClipboard(shapes, false);
  // Rich Text and plain text come after the bitmap, so without them the bitmap is last.
  EXPECT_EQ(Offered().back(), UINT(CF_BITMAP));
  // An untitled drawing offers no link.
  drawing.SetFileName("");
  CopySelectionToClipboard(shapes, false);
  EXPECT_EQ(Offered(), (std::vector<UINT>{native, oleNative, ownerLink, 3, 8, 2}));
}

// On a palette display the copy carries the program's display palette after the bitmap.
class PaletteRendererTest : public RendererTest {
 protected:
  // The display depth is set before the engine gets its user and before the base fixture starts,
  // so all of them see an 8-bit display. TearDown undoes the three steps in reverse.
  void SetUp() override {
    depth = std::make_unique<testkit::CScopedDisplayDepth>(8);
    graphics::AddEngineUser();
    RendererTest::SetUp();
  }
  void TearDown() override {
    RendererTest::TearDown();
    graphics::ReleaseEngineUser();
    depth.reset();
  }
  std::unique_ptr<testkit::CScopedDisplayDepth> depth;
};

TEST_F(PaletteRendererTest, APaletteDisplayAddsTheDisplayPaletteAtOnce) {
  SymbolList symbols;
  AddRect(symbols, {0, 0, 2540, 2540});
  AddText(symbols, "ab");
  // Without a file name ObjectLink drops out of the expected list, which leaves the palette, 9,
  // between the bitmap and the Rich Text.
  drawing.SetFileName("");
  ASSERT_EQ(CopySelectionToClipboard(symbols, false), 1);
  const UINT native = clipboard->nativeFormat;
  EXPECT_EQ(Offered(), (std::vector<UINT>{native, Named("Native"), Named("OwnerLink"), 3, 8, 2, 9,
                                          clipboard->rtfFormat, 1}));
  ASSERT_TRUE(OpenClipboard(owner));
  // The handle stays the clipboard's, so it is not deleted here.
  const HPALETTE palette = HPALETTE(GetClipboardData(CF_PALETTE));
  ASSERT_NE(palette, HPALETTE(0));
  WORD entries = 0;
  // For a palette GetObject fills in a single WORD, the number of entries.
  EXPECT_EQ(GetObject(palette, sizeof entries, &entries), int(sizeof entries));
  EXPECT_EQ(entries, 236);  // the screen's 256 entries less its 20 reserved ones
  CloseClipboard();
  // Without the engine's sweeping palette there is none.
  graphics::Engine().settings.enableSweepingPalette = 0;
  CopySelectionToClipboard(symbols, false);
  // The engine's settings outlive this copy, so the value is put back before anything is checked.
  graphics::Engine().settings.enableSweepingPalette = 1;
  const std::vector<UINT> without = Offered();
  EXPECT_EQ(std::count(without.begin(), without.end(), UINT(CF_PALETTE)), 0);
}

TEST_F(RendererTest, TheTextIsTheTextsInOrderAndLaterEditsChangeNothing) {
  SymbolList symbols;
  const document::CSymbol* first = AddText(symbols, "ab");
  AddRect(symbols, {0, 0, 100, 100});
  AddText(symbols, "cd");
  CopySelectionToClipboard(symbols, false);
  // Edits the very symbol that was copied. The text is rendered only by the Read below, after the
  // edit, so "ab" can come only from the copy's own clone.
  auto* block =
      const_cast<text::CTextBlock*>(text::AsTextBlock(document::GetSymbolTextBlock(first)));
  ASSERT_NE(block, nullptr);
  block->Record().text = "xy";
  // Texts are joined by a line feed and the rectangle between them adds no empty line: 2 + 1 + 2
  // characters and the terminator make 6 bytes.
  EXPECT_EQ(Read(CF_TEXT), std::string("ab\ncd\0", 6));
}

TEST_F(RendererTest, TheLinkDataNamesTheClassTheDrawingAndThePage) {
  SymbolList symbols;
  AddRect(symbols, {0, 0, 100, 100});
  struct Case {
    int32_t page;
    std::string expected;
  };
  // Three strings, each ended by a NUL, and two NULs more: 10 + 1 + 16 + 1 + 6 + 3 = 37 bytes for
  // page 2. The page number is written as given, and -1 stands for the master page. The lengths
  // are spelled out because the strings contain NULs.
  const Case cases[] = {
      {2, std::string("OnxInkstra\0C:\\DRAW\\PLAN.IK4\0Page 2\0\0\0", 37)},
      {-1, std::string("OnxInkstra\0C:\\DRAW\\PLAN.IK4\0Master Page\0\0\0", 42)},
  };
  for (const Case& c : cases) {
    CObjectLinkRenderer link(symbols, "C:\\DRAW\\PLAN.IK4", c.page);
    HANDLE h = link.Render();
    ASSERT_NE(h, HANDLE(0));
    EXPECT_EQ(GlobalSize(HGLOBAL(h)), 128u);
    EXPECT_EQ(fixtures::BlockText(h).substr(0, c.expected.size()), c.expected);
    GlobalFree(HGLOBAL(h));
  }
  COwnerLinkRenderer owner(symbols);
  HANDLE h = owner.Render();
  // The owner link names only the class: 10 characters and 4 NULs, then zeros up to the 128 bytes
  // of a short link block.
  EXPECT_EQ(fixtures::BlockText(h), std::string("OnxInkstra\0\0\0\0", 14) + std::string(114, '\0'));
  GlobalFree(HGLOBAL(h));
  // Long names are not cut: the block grows.
  const std::string longName(200, 'x');
  h = MakeLinkData(kOleClassName, longName, "Page 1");
  // The sum is 220, more than the usual 128. GlobalSize may report more than was asked for, hence
  // a lower bound.
  EXPECT_GE(GlobalSize(HGLOBAL(h)), 10 + 1 + 200 + 1 + 6 + 2u);
  GlobalFree(HGLOBAL(h));
  // Without an active drawing there is no link.
  document::SetActiveView(nullptr);
  // Given no name and page, the renderer takes them from the active view, so here it has nothing
  // to link to.
  EXPECT_EQ(CObjectLinkRenderer(symbols).Render(), HANDLE(0));
}

TEST_F(RendererTest, TheNativeDataIsADrawingStreamOfTheSymbolsThatReadsBack) {
  SymbolList symbols;
  AddRect(symbols, {0, 0, 25400, 12700});
  AddText(symbols, "ab");
  struct Case {
    uint16_t method;
    uint16_t flags;
  };
  // Both block methods must read back to the same two symbols; the second also runs with the size
  // limit on, which so small a drawing passes.
  for (const Case c :
       {Case{stream::BLOCKMETHOD_LZW11, 0}, Case{stream::BLOCKMETHOD_STORED, NATIVE_SIZE_LIMIT}}) {
    HGLOBAL block = 0;
    ASSERT_EQ(RenderNativeToGlobal(block, c.method, c.flags, symbols), 1);
    const std::string bytes = fixtures::BlockText(block);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    // In a RIFF file bytes 4 to 7 hold the size, so the form type starts at 8.
    EXPECT_EQ(bytes.substr(8, 4), "ONX ");
    EXPECT_NE(bytes.find("drwl"), std::string::npos);
    if (c.method == stream::BLOCKMETHOD_STORED) {
      // Stored blocks show the list's tokens as they stand.
      const size_t list = bytes.find(std::string("\x46\x00\x00\x80", 4));
      ASSERT_NE(list, std::string::npos);
      EXPECT_NE(bytes.find(std::string("\x47\x00\x00\x80", 4), list), std::string::npos);
    }
    SymbolList read;
    ASSERT_EQ(nativefile::ReadClipboardDrawing(block, read), 1);
    EXPECT_EQ(read.GetCount(), 2u);
    GlobalFree(block);
  }
}

TEST_F(RendererTest, LargeNativeDataPassesOnlyWhenTheSettingAllowsIt) {
  testkit::FreshHome();
  struct Case {
    DWORD size;
    const char* allow;
    bool passes;
  };
  // The limit lies between 65535 and 65536 bytes, and a setting of "1" lifts it.
  const Case cases[] = {{65535, "0", true}, {65536, "0", false}, {65536, "1", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    foundation::WriteSettingsString(foundation::SharedSettings(), "ornivex",
                                    "AllowLargeClipboardObjects", c.allow);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, c.size);
    EXPECT_EQ(PassesSizeLimit(block), c.passes);
    GlobalFree(block);
  }
}

TEST_F(RendererTest, TheBitmapIsWhiteBackedAndKnowsTheSelectionsSize) {
  SymbolList symbols;
  AddRect(symbols, {0, 0, 25400, 12700});
  // The scale is pixels per drawing unit: 25400 units become 100 pixels and 12700 become 50, and
  // the margin brings them to about 103 and 53.
  HBITMAP bitmap = RenderSymbolBitmap(symbols, TargetSize{}, true, 100.0 / 25400);
  ASSERT_NE(bitmap, HBITMAP(0));
  SIZE dimension{};
  ASSERT_TRUE(GetBitmapDimensionEx(bitmap, &dimension));
  // The dimension is in tenths of a millimetre, a hundred drawing units each: 25400 / 100 = 254.
  // It does not depend on the scale.
  EXPECT_EQ(dimension.cx, 254);
  EXPECT_EQ(dimension.cy, 127);
  BITMAP info{};
  GetObject(bitmap, sizeof info, &info);
  EXPECT_NEAR(info.bmWidth, 103, 2);
  EXPECT_NEAR(info.bmHeight, 53, 2);
  HDC dc = CreateCompatibleDC(0);
  HGDIOBJ old = SelectObject(dc, bitmap);
  EXPECT_EQ(GetPixel(dc, info.bmWidth - 1, info.bmHeight - 1), RGB(255, 255, 255));
  // A bitmap still selected into a device context cannot be deleted, so the old one goes back
  // first.
  SelectObject(dc, old);
  DeleteDC(dc);
  // GDI gives a new bitmap no dimension, so the 254 below shows that the copy carries it over.
  HBITMAP copy = CopyBitmap(bitmap);
  ASSERT_TRUE(GetBitmapDimensionEx(copy, &dimension));
  EXPECT_EQ(dimension.cx, 254);
  DeleteObject(copy);
  DeleteObject(bitmap);
  // Beyond 3276.7 mm the bitmap has no dimension.
  SymbolList huge;
  // The width comes to 3376800 units, or 33768 tenths of a millimetre, just past the limit of
  // 32767.
  AddRect(huge, {0, 0, 3276800 * 10 / 10 + 100000, 100});
  bitmap = RenderSymbolBitmap(huge, TargetSize{0, 0, 100, 100}, false, 0);
  ASSERT_NE(bitmap, HBITMAP(0));
  ASSERT_TRUE(GetBitmapDimensionEx(bitmap, &dimension));
  EXPECT_EQ(dimension.cx, 0);
  DeleteObject(bitmap);
}

TEST_F(RendererTest, TheDibOfOneBitmapSymbolIsItsOwnImageAtAnyZoom) {
  graphics::ColorSpec gray[256];
  for (int i = 0; i < 256; ++i)
    gray[i] = graphics::MakeRgbColor(uint8_t(i), uint8_t(i), uint8_t(i));
  // Rows are padded to four bytes: 10 pixels of 8 bits take 12. Steps of 7 modulo 256 give 120
  // different values, so a shifted or swapped row would show.
  std::vector<uint8_t> rows(12 * 10);
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = uint8_t(i * 7);
  auto dib = std::make_unique<imaging::DibImage>();
  ASSERT_TRUE(imaging::InitDibImage(10, 10, 8, rows.data(), gray, 0, 0, 0, 0, 0, 0, *dib));
  SymbolList symbols;
  auto* data = new imaging::CImageData(graphics::MakeImageRef(std::move(dib)));
  ASSERT_NE(symbols.InsertSharedInList(
                nullptr, new document::CBitmapSymbol(data, {}, {0, 0, 254000, 254000})),
            nullptr);
  // Multiplied by these scales the destination would be 2540 or 127000 wide; a width of 10 shows
  // that the stored image was taken and nothing was drawn.
  for (double scale : {0.01, 0.5}) {
    CDibRenderer renderer(symbols, TargetSize{}, scale);
    HANDLE h = renderer.Render();
    ASSERT_NE(h, HANDLE(0));
    const std::string bytes = fixtures::BlockText(h);
    const imaging::PackedDibLayout layout =
        imaging::CheckPackedDib(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ASSERT_TRUE(layout.valid);
    EXPECT_EQ(layout.header.biWidth, 10);
    EXPECT_EQ(layout.header.biHeight, 10);
    EXPECT_EQ(layout.header.biBitCount, 8);
    // The offset comes from the checked header because the colour table lies before the pixels.
    // The comparison includes the two padding bytes of each row.
    EXPECT_EQ(bytes.substr(layout.bitsOffset, rows.size()), std::string(rows.begin(), rows.end()));
    GlobalFree(HGLOBAL(h));
  }
}

TEST_F(RendererTest, ThePictureIsAnAnisotropicMetafileInHundredthsOfAMillimetre) {
  SymbolList symbols;
  AddRect(symbols, {0, 0, 25400, 12700});
  CPictureRenderer renderer(symbols, TargetSize{});
  HANDLE h = renderer.Render();
  ASSERT_NE(h, HANDLE(0));
  auto* pict = static_cast<METAFILEPICT*>(GlobalLock(HGLOBAL(h)));
  EXPECT_EQ(pict->mm, MM_ANISOTROPIC);
  // 25.4 mm by 12.7 mm, the picture's margin of a few device units and 2.
  EXPECT_GE(pict->xExt, 2542);
  EXPECT_LE(pict->xExt, 2600);
  EXPECT_GE(pict->yExt, 1272);
  EXPECT_LE(pict->yExt, 1330);
  EXPECT_NE(pict->hMF, HMETAFILE(0));
  GlobalUnlock(HGLOBAL(h));
  // The block holds a metafile handle of its own, which GlobalFree alone would leave behind, so
  // the renderer frees both.
  renderer.FreeData(h);
}

}  // namespace
}  // namespace ole
