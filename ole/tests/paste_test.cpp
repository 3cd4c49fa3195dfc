// Paste into the active drawing: the program's own copy taken back as it is, other programs'
// pictures, bitmaps and texts made into one new symbol each as one undo step, and blocks that
// do not hold what they claim pasting nothing.
#include "ole/paste.h"

#include <cstring>
#include <vector>

#include "document/bitmapsymbol.h"
#include "document/drawing.h"
#include "document/olesymbol.h"
#include "document/page.h"
#include "document/rectshape.h"
#include "document/textsymbol.h"
#include "document/undohistory.h"
#include "document/viewrecord.h"
#include "foundation/statecontext.h"
#include "graphics/imageref.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/tests/enginesession.h"
#include "imaging/imagedata.h"
#include "ole/tests/pastefixture.h"
#include "text/styledtext.h"
#include "text/textattrs.h"
#include "text/textblock.h"
#include "textengine/enginepool.h"

namespace ole {
namespace {

using document::CSymbol;
using fixtures::MakeDib;
using fixtures::MakeText;
using fixtures::PasteTest;

TEST_F(PasteTest, RightAfterCopyThePendingSymbolsComeBackSharedAndTextsCloned) {
  SymbolList copied;
  const CSymbol* rect = AddRect(copied, {0, 0, 1000, 1000});
  const CSymbol* text = AddText(copied, "ab");
  ASSERT_EQ(CopySelectionToClipboard(copied, false), 1);
  const uint16_t before = rect->RefCount();
  SymbolList out;
  ASSERT_EQ(PasteClipboardObjects(out, *clipboard), 1);
  ASSERT_EQ(out.GetCount(), 2u);
  const CSymbol* first = SymbolList::GetAt(out.GetHeadPosition());
  const CSymbol* second = SymbolList::GetAt(out.GetTailPosition());
  // The shape is the copy's own, shared; the text a clone that the copy knows nothing of.
  EXPECT_EQ(first, rect);
  EXPECT_EQ(rect->RefCount(), before + 1);
  EXPECT_NE(second, text);
  EXPECT_EQ(second->Type(), document::SYMTYPE_TEXT);
  // Nothing was rendered: the drawing data is still waiting for its renderer.
  CClipboardRenderer* renderer = nullptr;
  EXPECT_EQ(clipboard->FindRenderer(clipboard->nativeFormat, renderer), 1);

  // Another program took the clipboard, keeping the drawing data rendered: it is read back.
  HANDLE native = 0;
  ASSERT_EQ(clipboard->GetData(clipboard->nativeFormat, native), 1);
  ASSERT_NE(native, HANDLE(0));
  const DWORD size = GlobalSize(HGLOBAL(native));
  HGLOBAL kept = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, DWORD(size));
  std::memcpy(GlobalLock(kept), GlobalLock(HGLOBAL(native)), size);
  GlobalUnlock(HGLOBAL(native));
  GlobalUnlock(kept);
  PutForeign({{clipboard->nativeFormat, kept}});
  ASSERT_EQ(PasteClipboardObjects(out, *clipboard), 1);
  ASSERT_EQ(out.GetCount(), 2u);
  EXPECT_NE(SymbolList::GetAt(out.GetHeadPosition()), rect);
  // Data that does not read leaves the list empty.
  PutForeign({{clipboard->nativeFormat, MakeText("not a drawing")}});
  EXPECT_EQ(PasteClipboardObjects(out, *clipboard), 0);
  EXPECT_TRUE(out.IsEmpty());
  PutForeign({{CF_TEXT, MakeText("x")}});
  EXPECT_EQ(PasteClipboardObjects(out, *clipboard), 0);
}

TEST_F(PasteTest, ADibBecomesABitmapSymbolOfItsPhysicalSizeOrOfItsPixelsAtTheZoom) {
  struct Case {
    int32_t ppm;
    geometry::BoundsL destination;
  };
  // Without a render context 96 pixels make an inch.
  const Case cases[] = {
      {2835, {0, 0, 25397, 12698}}, {0, {0, 0, 19050, 9525}}, {-2835, {0, 0, 19050, 9525}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ppm);
    PutForeign({{CF_DIB, MakeDib(72, 36, c.ppm)}});
    ASSERT_EQ(PasteClipboardData(*clipboard, CF_DIB), 1);
    const CSymbol* s = Only();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->Type(), document::SYMTYPE_BITMAP);
    const auto* bitmap = static_cast<const document::CBitmapSymbol*>(s);
    EXPECT_EQ(bitmap->SourceRect(), (geometry::BoundsL{0, 0, 71, 35}));
    EXPECT_EQ(bitmap->DestinationRect(), c.destination);
    EXPECT_EQ(bitmap->RasterOp(), 0xCC0020u);
    ASSERT_NE(bitmap->ImageData(), nullptr);
    EXPECT_EQ(bitmap->ImageData()->Image().kind, graphics::IMAGEKIND_FRAME);
    EXPECT_TRUE(view.selection.IsSelected(s));
    // One step, named for the paste, that takes it out again.
    EXPECT_EQ(history.Steps(), 1);
    EXPECT_EQ(history.Modified(), 1);
    ASSERT_EQ(history.Undo(), 1);
    EXPECT_TRUE(layerList().IsEmpty());
    history.ResetUndoHistory(0);
  }
}

TEST_F(PasteTest, BlocksThatDoNotHoldTheirDataPasteNothingAndLeaveNoStep) {
  struct Case {
    const char* what;
    HGLOBAL block;
  };
  const Case cases[] = {
      {"rows cut short", MakeDib(72, 36, 2835, 40 + 100)},
      {"header cut short", MakeDib(72, 36, 2835, 20)},
      {"huge width", MakeDib(0x7FFFFFFF, 1, 0, 200)},
      {"negative height", MakeDib(8, -8, 0, 200)},
      {"zero size", MakeDib(0, 0, 0, 200)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PutForeign({{CF_DIB, c.block}});
    EXPECT_EQ(PasteClipboardData(*clipboard, CF_DIB), 0);
  }
  // A bitmap gone before it was read, an empty text, a format that is not there, one nobody
  // knows.
  HBITMAP gone = CreateBitmap(8, 8, 1, 1, nullptr);
  DeleteObject(gone);
  PutForeign({{CF_BITMAP, gone}, {CF_TEXT, MakeText("")}});
  EXPECT_EQ(PasteClipboardData(*clipboard, CF_BITMAP), 0);
  EXPECT_EQ(PasteClipboardData(*clipboard, CF_TEXT), 0);
  EXPECT_EQ(PasteClipboardData(*clipboard, CF_DIB), 0);
  EXPECT_EQ(PasteClipboardData(*clipboard, CF_PALETTE), 0);
  EXPECT_TRUE(layerList().IsEmpty());
  EXPECT_EQ(history.Steps(), 0);
  EXPECT_EQ(history.Modified(), 0);
  // Without an active view nothing is pasted at all.
  PutForeign({{CF_DIB, MakeDib(4, 4, 0)}});
  document::SetActiveView(nullptr);
  EXPECT_EQ(PasteClipboardData(*clipboard, CF_DIB), 0);
}

TEST_F(PasteTest, ABitmapTakesItsDimensionInTenthsOfAMillimetre) {
  HDC screen = GetDC(0);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 72, 36);
  ReleaseDC(0, screen);
  ASSERT_NE(bitmap, HBITMAP(0));
  SetBitmapDimensionEx(bitmap, 254, 127, nullptr);
  PutForeign({{CF_BITMAP, bitmap}});
  ASSERT_EQ(PasteClipboardData(*clipboard, CF_BITMAP), 1);
  const auto* s = static_cast<const document::CBitmapSymbol*>(Only());
  ASSERT_EQ(s->Type(), document::SYMTYPE_BITMAP);
  EXPECT_EQ(s->SourceRect(), (geometry::BoundsL{0, 0, 71, 35}));
  EXPECT_EQ(s->DestinationRect(), (geometry::BoundsL{0, 0, 25400, 12700}));
}

// A bitmap comes at its own depth, in the palette the clipboard holds beside it: the pasted
// image has the bitmap's pixels.
TEST_F(PasteTest, ABitmapOfAnyDepthPastesWithItsPixelsInTheClipboardsPalette) {
  // One white pixel at the top left of a black monochrome bitmap (rows of two bytes).
  const uint8_t mono[16] = {0x80};
  HDC screen = GetDC(0);
  HBITMAP colour = CreateCompatibleBitmap(screen, 6, 4);
  ReleaseDC(0, screen);
  HDC dc = CreateCompatibleDC(0);
  HGDIOBJ old = SelectObject(dc, colour);
  PatBlt(dc, 0, 0, 6, 4, BLACKNESS);
  SetPixel(dc, 0, 0, RGB(255, 0, 0));
  SelectObject(dc, old);
  DeleteDC(dc);
  LOGPALETTE logical{0x300, 1, {{255, 0, 0, 0}}};
  const struct {
    const char* what;
    HBITMAP bitmap;
    bool palette;
    graphics::ColorSpec corner;
  } cases[] = {
      {"monochrome", CreateBitmap(8, 8, 1, 1, mono), false, graphics::MakeRgbColor(255, 255, 255)},
      {"screen", colour, true, graphics::MakeRgbColor(255, 0, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(c.bitmap, HBITMAP(0));
    if (c.palette)
      PutForeign({{CF_BITMAP, c.bitmap}, {CF_PALETTE, CreatePalette(&logical)}});
    else
      PutForeign({{CF_BITMAP, c.bitmap}});
    ASSERT_EQ(PasteClipboardData(*clipboard, CF_BITMAP), 1);
    const auto* s = static_cast<const document::CBitmapSymbol*>(Only());
    ASSERT_TRUE(s->ImageData());
    const graphics::ImageRef& image = s->ImageData()->Image();
    const graphics::ColorSpec corner = graphics::GetImagePixel({0, 0}, image);
    const graphics::ColorSpec next = graphics::GetImagePixel({1, 0}, image);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(corner.value[i], c.corner.value[i]) << i;
      EXPECT_EQ(next.value[i], 0) << i;
    }
    layerList().ReleaseListItems();
  }
}

TEST_F(PasteTest, PlainTextBecomesOneTextSymbolInBlackWithAParagraphPerLine) {
  // The current fill plays no part.
  const graphics::CSolidFill red(graphics::MakeRgbColor(255, 0, 0));
  foundation::CurrentFillContext().SetObjectClone(&red, nullptr);
  PutForeign({{CF_TEXT, MakeText("one\r\ntwo")}});
  ASSERT_EQ(PasteClipboardData(*clipboard, CF_TEXT), 1);
  foundation::CurrentFillContext().ClearObject();
  const CSymbol* s = Only();
  const text::CTextBlock* block = TextBlockOf(s);
  ASSERT_NE(block, nullptr);
  // A paragraph ends in code 18.
  EXPECT_EQ(PlainText(s), "one\x12two");
  const text::TextRecord& r = block->Record();
  ASSERT_NE(r.flowShape.Get(), nullptr);
  ASSERT_EQ(r.flowShape->ShapeType(), document::SHAPE_RECT);
  EXPECT_EQ(static_cast<const document::CRectShape*>(r.flowShape.Get())->Rect(), kPastedTextFrame);
  // Drawn in solid black, without an outline.
  ASSERT_NE(r.attribute1, nullptr);
  EXPECT_EQ(r.attribute1->Kind(), graphics::FILLKIND_SOLID);
  EXPECT_EQ(r.attribute1->FillRule(), 1);
  EXPECT_TRUE(graphics::EqualColorSpecs(*r.attribute1->GetForeColor(), graphics::ColorSpec{}));
  ASSERT_NE(r.attribute3, nullptr);
  EXPECT_EQ(r.attribute3->Kind(), graphics::LINEFILL_NONE);
  EXPECT_EQ(history.Steps(), 1);
}

TEST_F(PasteTest, TextIsReadWithinItsBlockAndItsLimitAndOemTextConverted) {
  struct Case {
    const char* what;
    HGLOBAL block;
    bool oem;
    std::string text;
  };
  const Case cases[] = {
      {"CR LF pairs", MakeText("a\r\nb\r\rc\nd"), false, "a\rb\r\rc\nd"},
      {"no terminator", MakeText("abc", false), false, "abc"},
      {"stops at NUL", MakeText(std::string("ab\0cd", 5)), false, "ab"},
      {"OEM", MakeText("\x81\x82"), true, "\xFC\xE9"},
      {"long", MakeText(std::string(12000, 'x')), false, std::string(10000, 'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ReadTextFromGlobal(c.block, c.oem), c.text);
    GlobalFree(c.block);
  }
  EXPECT_EQ(ReadTextFromGlobal(0, false), "");
  // Pasted OEM text arrives converted.
  PutForeign({{CF_OEMTEXT, MakeText("\x81")}});
  ASSERT_EQ(PasteClipboardData(*clipboard, CF_OEMTEXT), 1);
  EXPECT_EQ(PlainText(Only()), "\xFC");
}

TEST_F(PasteTest, RichTextPastesItsCharacters) {
  PutForeign({{clipboard->rtfFormat, MakeText(R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}ab\par cd})")}});
  ASSERT_EQ(PasteClipboardData(*clipboard, clipboard->rtfFormat), 1);
  // Through the Rich Text reader: a break for \par and one at the end.
  EXPECT_EQ(PlainText(Only()),
            "ab\x12"
            "cd\x12");
  // Rich Text that does not read pastes nothing.
  PutForeign({{clipboard->rtfFormat, MakeText("")}});
  EXPECT_EQ(PasteClipboardData(*clipboard, clipboard->rtfFormat), 0);
}

TEST_F(PasteTest, TheBestFormatIsTheDrawingThenTheFirstOfThePasteTable) {
  EXPECT_EQ(BestPasteFormat(*clipboard), 0u);
  PutForeign({{CF_DIB, MakeDib(2, 2, 0)}, {CF_TEXT, MakeText("x")}});
  EXPECT_EQ(BestPasteFormat(*clipboard), UINT(CF_TEXT));
  SymbolList copied;
  AddRect(copied, {0, 0, 10, 10});
  ASSERT_EQ(CopySelectionToClipboard(copied, false), 1);
  EXPECT_EQ(BestPasteFormat(*clipboard), clipboard->nativeFormat);
}

}  // namespace
}  // namespace ole
