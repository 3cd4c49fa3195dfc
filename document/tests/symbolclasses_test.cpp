/*
 * Checks how the symbol classes count, copy, measure and draw themselves, and how class codes map
 * to them. The tests build small trees of symbols, held through SharedRef, and compare reference
 * counts, bounds and child pointers with values worked out by hand. Two local doubles, a text
 * block and a compound shape, give fixed answers so that the results depend on the symbol classes
 * alone. The copy tests also rely on a global count of live text blocks, which must return to its
 * earlier level once copies are released.
 */
#include "document/symbolclasses.h"

#include <gtest/gtest.h>

#include "document/bitmapsymbol.h"
#include "document/groupsymbol.h"
#include "document/metafilesymbol.h"
#include "document/olesymbol.h"
#include "document/pictureitem.h"
#include "document/shapesymbol.h"
#include "document/tests/docfixtures.h"
#include "document/textsymbol.h"
#include "foundation/sharedobject.h"
#include "platform/platform.h"

namespace document {
namespace {

using foundation::SharedRef;
using geometry::BoundsL;
using test::RectSymbol;

// Both constructors raise this and the destructor lowers it. The tests compare it with absolute
// numbers, so a block leaked by one test would also break the later ones that read it.
int g_liveBlocks = 0;

// A text block that measures as a fixed rectangle and counts its copies.
class CTestBlock : public CTextBlock {
 public:
  CTestBlock() { ++g_liveBlocks; }
  // Written out because a defaulted copy constructor would not raise the count, while the
  // destructor would still lower it. A new flag field must be added to this list too, or clones
  // lose it.
  CTestBlock(const CTestBlock& o)
      : CTextBlock(o), layout(o.layout), flowed(o.flowed), path(o.path) {
    ++g_liveBlocks;
  }
  ~CTestBlock() override { --g_liveBlocks; }
  // Goes through the copy constructor, so a clone keeps the three flags and is counted as live.
  CSharedObject* Clone() const override { return new CTestBlock(*this); }
  // Draws the same 30 x 10 rectangle that CalcBounds reports; keep the two in step.
  int16_t Draw(graphics::CRenderContext& ctx, uint32_t) const override {
    return ctx.DrawRectangle({0, 0, 30, 10});
  }
  // Maps the box through the context's current transform, so an offset of the owning symbol shows
  // in the result: moved by 100, x runs from 100 to 130.
  void CalcBounds(graphics::CRenderContext& ctx, BoundsL& out, int16_t, uint32_t) const override {
    out = ctx.Transform().ObjectToWorldRect({0, 0, 30, 10});
  }
  bool HasLayout() const override { return layout; }
  bool IsFlowed() const override { return flowed; }
  bool IsPathText() const override { return path; }
  int16_t DrawLayoutFrame(graphics::CRenderContext&) const override { return 1; }
  // Public so that a test can set any combination; a new block answers no to all three questions.
  bool layout = false;
  bool flowed = false;
  bool path = false;
};

// A compound stand-in: it counts three nested symbols and reports restriction bit 0x40.
class CTestCompound : public test::CTestRect {
 public:
  CTestCompound() : CTestRect({0, 0, 1, 1}, SHAPE_COMPOUND) {}
  // Leaves out the symbol that holds this shape, so a group symbol around it counts 3 + 1 = 4.
  uint32_t GetNestedSymbolCount() const override { return 3; }
  uint32_t GetSymbolFlags() const override { return 0x40; }
};

// The render context ctx and the list drawn used below come from the base fixture.
class SymbolClassTest : public test::DocumentTest {};

// Uses EXPECT rather than ASSERT, so one wrong edge does not hide the others. A failure is
// reported at these lines, not at the caller's.
void ExpectRect(const BoundsL& r, int32_t l, int32_t t, int32_t rt, int32_t b) {
  EXPECT_EQ(r.left, l);
  EXPECT_EQ(r.top, t);
  EXPECT_EQ(r.right, rt);
  EXPECT_EQ(r.bottom, b);
}

TEST_F(SymbolClassTest, CountsAndCapabilities) {
  SharedRef<CMetafileSymbol> inner(new CMetafileSymbol());
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(inner.Mutable()->AppendChild(RectSymbol({0, 0, 5, 5})));
  SharedRef<CMetafileSymbol> outer(new CMetafileSymbol());
  ASSERT_TRUE(outer.Mutable()->AppendChild(const_cast<CMetafileSymbol*>(inner.Get())));
  // Containers count themselves: outer, inner and three rectangles make 5.
  EXPECT_EQ(outer->CountSymbols(), 5u);

  SharedRef<CMetafileSymbol> empty(new CMetafileSymbol());
  EXPECT_EQ(empty->GetCapabilities(), 0u);
  // The temporary reference lives until the end of the statement, long enough for the call, and
  // then releases the symbol.
  EXPECT_EQ(SharedRef<COleSymbol>(new COleSymbol())->GetCapabilities(), 28u);
  EXPECT_EQ(SharedRef<COleSymbol>(new COleSymbol())->CountSymbols(), 1u);
  EXPECT_EQ(SharedRef<CBitmapSymbol>(new CBitmapSymbol())->GetCapabilities(), 73500u);
  EXPECT_EQ(SharedRef<CShapeSymbol>(new CShapeSymbol())->GetCapabilities(), 0u);

  // A text symbol: 16 for text that flows in a shape, not along its path; 0 otherwise.
  const struct {
    bool block, layout, flowed, path;
    uint32_t bits;
  } texts[] = {{false, false, false, false, 0},
               {true, false, false, false, 0},
               {true, true, false, false, 0},
               {true, true, true, false, 16},
               {true, true, true, true, 0}};
  for (const auto& t : texts) {
    // The text symbol takes the block over and goes away at the end of the EXPECT statement, so
    // the flags are set first and the pointer must not be used afterwards.
    CTestBlock* block = t.block ? new CTestBlock() : nullptr;
    if (block) {
      block->layout = t.layout;
      block->flowed = t.flowed;
      block->path = t.path;
    }
    EXPECT_EQ(SharedRef<CTextSymbol>(new CTextSymbol(block))->GetCapabilities(), t.bits)
        << t.block << t.layout << t.flowed << t.path;
  }

  // A shape symbol stands for its compound's members too, and reports their bits.
  SharedRef<CGroupSymbol> compound(new CGroupSymbol(new CTestCompound()));
  EXPECT_EQ(compound->CountSymbols(), 4u);
  EXPECT_EQ(SharedRef<CGroupSymbol>(new CGroupSymbol())->CountSymbols(), 1u);
  SharedRef<CMetafileSymbol> picture(new CMetafileSymbol());
  ASSERT_TRUE(picture.Mutable()->AppendChild(const_cast<CGroupSymbol*>(compound.Get())));
  // An empty picture reports 0, so this bit can only have come up from the compound shape, through
  // the group symbol, to the picture.
  EXPECT_EQ(picture->GetCapabilities(), 0x40u);
}

TEST_F(SymbolClassTest, CopyingAPictureSharesShapesAndCopiesText) {
  SharedRef<CGroupSymbol> a(RectSymbol({0, 0, 5, 5}));
  SharedRef<CGroupSymbol> b(RectSymbol({0, 0, 5, 5}));
  SharedRef<CTextSymbol> text(new CTextSymbol(new CTestBlock()));
  SharedRef<CMetafileSymbol> picture(new CMetafileSymbol());
  CMetafileSymbol* p = picture.Mutable();
  ASSERT_TRUE(p->AppendChild(const_cast<CGroupSymbol*>(a.Get())));
  ASSERT_TRUE(p->AppendChild(const_cast<CGroupSymbol*>(b.Get())));
  ASSERT_TRUE(p->AppendChild(const_cast<CTextSymbol*>(text.Get())));
  // One reference is the local one, the other belongs to the picture that a was appended to.
  EXPECT_EQ(a->RefCount(), 2);
  {
    SharedRef<CSymbol> copy(p->Copy());
    ASSERT_TRUE(copy);
    const auto& children = static_cast<const CMetafileSymbol*>(copy.Get())->Children();
    // Walking from the head in append order also proves that the copy keeps the order of its
    // children.
    auto pos = children.GetHeadPosition();
    EXPECT_EQ(SharedList<CSymbol>::GetAt(pos), a.Get());
    pos = SharedList<CSymbol>::Next(pos);
    EXPECT_EQ(SharedList<CSymbol>::GetAt(pos), b.Get());
    pos = SharedList<CSymbol>::Next(pos);
    const CSymbol* copiedText = SharedList<CSymbol>::GetAt(pos);
    EXPECT_NE(copiedText, text.Get());
    EXPECT_EQ(copiedText->Type(), SYMTYPE_TEXT);
    EXPECT_NE(GetSymbolTextBlock(copiedText), text->Block());
    EXPECT_EQ(a->RefCount(), 3);
    EXPECT_EQ(b->RefCount(), 3);
    // Still 2, since the copied picture holds a new text symbol and took no reference to this one.
    EXPECT_EQ(text->RefCount(), 2);
    EXPECT_EQ(g_liveBlocks, 2);
  }
  // Leaving the block released the copy, which gave back its reference to the shape and destroyed
  // its own text block.
  EXPECT_EQ(a->RefCount(), 2);
  EXPECT_EQ(g_liveBlocks, 1);
}

// A nested picture is shared like a shape unless text lies inside it; then it has to be copied as
// well, or both pictures would hold the same text symbol.
TEST_F(SymbolClassTest, PicturesHoldingTextAreCopiedDeeply) {
  SharedRef<CMetafileSymbol> inner(new CMetafileSymbol());
  ASSERT_TRUE(inner.Mutable()->AppendChild(new CTextSymbol()));
  SharedRef<CMetafileSymbol> plain(new CMetafileSymbol());
  ASSERT_TRUE(plain.Mutable()->AppendChild(RectSymbol({0, 0, 5, 5})));
  SharedRef<CMetafileSymbol> outer(new CMetafileSymbol());
  ASSERT_TRUE(outer.Mutable()->AppendChild(const_cast<CMetafileSymbol*>(inner.Get())));
  ASSERT_TRUE(outer.Mutable()->AppendChild(const_cast<CMetafileSymbol*>(plain.Get())));
  // The text sits one level down, in inner, so the search must descend into nested pictures. A
  // text symbol without a block is enough.
  EXPECT_TRUE(outer->ContainsText());
  EXPECT_FALSE(plain->ContainsText());
  SharedRef<CSymbol> copy(outer->Copy());
  const auto& children = static_cast<const CMetafileSymbol*>(copy.Get())->Children();
  EXPECT_NE(SharedList<CSymbol>::GetAt(children.GetHeadPosition()), inner.Get());
  EXPECT_EQ(SharedList<CSymbol>::GetAt(children.GetTailPosition()), plain.Get());
}

TEST_F(SymbolClassTest, ScenePicturesCopyAsPlainPictures) {
  SharedRef<CScenePicture> scene(new CScenePicture(CLASSCODE_SCENE_PICTURE_2));
  scene.Mutable()->SetSceneData(new CScenePlaceholder());
  ASSERT_TRUE(scene.Mutable()->AppendChild(RectSymbol({0, 0, 5, 5})));
  EXPECT_EQ(scene->ClassCode(), CLASSCODE_SCENE_PICTURE_2);
  EXPECT_FALSE(scene->SceneData()->IsShown());
  SharedRef<CSymbol> copy(scene->Copy());
  EXPECT_EQ(copy->ClassCode(), CLASSCODE_METAFILE_SYMBOL);
  EXPECT_EQ(copy->CountSymbols(), 2u);
  // Checks the real class of the object as well as the code it reports.
  EXPECT_EQ(dynamic_cast<const CScenePicture*>(copy.Get()), nullptr);
}

TEST_F(SymbolClassTest, PicturesNeverContainThemselves) {
  SharedRef<CMetafileSymbol> outer(new CMetafileSymbol());
  SharedRef<CMetafileSymbol> inner(new CMetafileSymbol());
  CMetafileSymbol* o = outer.Mutable();
  CMetafileSymbol* i = inner.Mutable();
  EXPECT_FALSE(o->AppendChild(o));
  EXPECT_FALSE(o->AppendChild(nullptr));
  ASSERT_TRUE(o->AppendChild(i));
  // Here i already lies inside o, so accepting o would close a loop, and two reference-counted
  // pictures holding each other would never be released.
  EXPECT_FALSE(i->AppendChild(o));
  // The refused calls must not leave a reference behind.
  EXPECT_EQ(outer->RefCount(), 1);
}

TEST_F(SymbolClassTest, ClippedBoundsMeetTheClipRectangle) {
  SharedRef<CClippedMetafileSymbol> open(new CClippedMetafileSymbol());
  ASSERT_TRUE(open.Mutable()->AppendChild(RectSymbol({0, 0, 100, 100})));
  ASSERT_TRUE(open.Mutable()->AppendChild(RectSymbol({200, 50, 300, 80})));
  ExpectRect(open->GetBounds(), 0, 0, 300, 100);

  SharedRef<CClippedMetafileSymbol> clipped(new CClippedMetafileSymbol({50, 20, 250, 60}));
  ASSERT_TRUE(clipped.Mutable()->AppendChild(RectSymbol({0, 0, 100, 100})));
  // The clip rectangle moves with the content: it becomes 1050 to 1250 across and meets the
  // rectangle at 1000 to 1100, which leaves 1050 to 1100.
  clipped.Mutable()->OffsetL({1000, 0});
  ExpectRect(clipped->GetBounds(), 1050, 20, 1100, 60);

  SharedRef<CClippedGroupSymbol> group(
      new CClippedGroupSymbol(new test::CTestRect({0, 0, 100, 100}), {50, 50, 500, 500}));
  ExpectRect(group->GetBounds(), 50, 50, 100, 100);
  std::unique_ptr<CSymbol> copy(group->Copy());
  EXPECT_EQ(copy->ClassCode(), CLASSCODE_CLIPPED_GROUP_SYMBOL);
  // The copy keeps the full clip rectangle, not its intersection with the content.
  ExpectRect(static_cast<const CClippedGroupSymbol&>(*copy).ClipRect(), 50, 50, 500, 500);
  // Clip rectangles that do not meet the content leave nothing.
  SharedRef<CClippedGroupSymbol> apart(
      new CClippedGroupSymbol(new test::CTestRect({0, 0, 10, 10}), {50, 50, 60, 60}));
  EXPECT_TRUE(geometry::IsRectEmptyL(apart->GetBounds()));
  // A clipped group without a shape draws nothing.
  SharedRef<CClippedGroupSymbol> none(new CClippedGroupSymbol());
  EXPECT_EQ(none->Enumerate(ctx, 0), 1);
  EXPECT_TRUE(drawn.empty());
}

TEST_F(SymbolClassTest, BitmapsNeverRotateOrMirror) {
  auto* data = new imaging::CImageData();
  SharedRef<CBitmapSymbol> bitmap(new CBitmapSymbol(data, {0, 0, 10, 10}, {0, 0, 100, 50}));
  CBitmapSymbol* b = bitmap.Mutable();
  b->OffsetL({10, 10});
  ExpectRect(b->GetBounds(), 10, 10, 110, 60);

  geometry::TransformRecord rotation;
  // 300 tenths of a degree, so 30 degrees. Turning about the origin adds no translation, so the dx
  // of 10 checked below is the one left by OffsetL.
  geometry::RotateMatrixAbout({0, 0}, 300 * geometry::kRadiansPerTenth, rotation.matrix);
  b->SetTransform(rotation);
  EXPECT_EQ(b->GetTransform().matrix.dx, 10);
  EXPECT_EQ(b->GetTransform().matrix.m12, 0);

  // Mirrored about x = 200: the box moves to (300, 10, 400, 60), upright.
  geometry::TransformRecord mirror;
  // Maps x to 400 - x, so the box from 0 to 100 lands on 300 to 400; y only shifts by 10.
  mirror.matrix = {-1, 0, 0, 1, 400, 10};
  b->SetTransform(mirror);
  const geometry::AffineMatrix& m = b->GetTransform().matrix;
  EXPECT_GT(m.m11, 0);
  EXPECT_GT(m.m22, 0);
  ExpectRect(b->GetBounds(), 300, 10, 400, 60);
  // Marking the symbol modified must not bring the mirroring back or move the box.
  b->MarkModified();
  ExpectRect(b->GetBounds(), 300, 10, 400, 60);

  // A negative scale about the box's left edge flips it leftwards, upright and half as tall.
  b->Scale({300, 10}, -1, 0.5);
  EXPECT_GT(b->GetTransform().matrix.m11, 0);
  ExpectRect(b->GetBounds(), 200, 10, 300, 35);

  // Without image data a bitmap has no bounds.
  SharedRef<CBitmapSymbol> empty(new CBitmapSymbol(nullptr, {}, {0, 0, 100, 50}));
  EXPECT_TRUE(geometry::IsRectEmptyL(empty->GetBounds()));
  EXPECT_EQ(GetBitmapImage(bitmap.Get()), data);
  EXPECT_EQ(GetBitmapImage(empty.Get()), nullptr);
}

TEST_F(SymbolClassTest, BitmapInteriorFillTakesItsOverrideBits) {
  SharedRef<CBitmapSymbol> bitmap(new CBitmapSymbol());
  auto fill = test::RedFill(9);
  // The override bits travel in the high word of the second argument.
  bitmap.Mutable()->SetAttr3(fill.get(), 0x3000u << 16);
  ASSERT_NE(bitmap->GetAttr3(), nullptr);
  // The symbol keeps its own copy, so the caller still owns the fill it passed.
  EXPECT_NE(bitmap->GetAttr3(), fill.get());
  EXPECT_EQ(bitmap->AttrOverrides(), 0x3000);
  // A null fill removes the stored one, yet the bits are still taken, and they replace the old
  // ones instead of being added to them.
  bitmap.Mutable()->SetAttr3(nullptr, 0x0010u << 16);
  EXPECT_EQ(bitmap->GetAttr3(), nullptr);
  EXPECT_EQ(bitmap->AttrOverrides(), 0x0010);
}

TEST_F(SymbolClassTest, ClassCodesMakeTheirClasses) {
  struct Case {
    uint32_t code;
    uint16_t type;
  };
  const Case cases[] = {
      {CLASSCODE_METAFILE_SYMBOL, SYMTYPE_METAFILE},
      {CLASSCODE_BITMAP_SYMBOL, SYMTYPE_BITMAP},
      {CLASSCODE_OLE_SYMBOL, SYMTYPE_OLE},
      {CLASSCODE_GROUP_SYMBOL, SYMTYPE_GROUP},
      {CLASSCODE_TEXT_SYMBOL, SYMTYPE_TEXT},
      {CLASSCODE_TEXT_SYMBOL_VARIANT, SYMTYPE_TEXT},
      {CLASSCODE_CLIPPED_METAFILE_SYMBOL, SYMTYPE_METAFILE},
      {CLASSCODE_CLIPPED_GROUP_SYMBOL, SYMTYPE_GROUP},
  };
  for (const Case& c : cases) {
    std::unique_ptr<CSymbol> s = CreateSymbolForClassCode(c.code);
    ASSERT_TRUE(s) << std::hex << c.code;
    EXPECT_EQ(s->Type(), c.type);
    EXPECT_EQ(s->ClassCode(), c.code);
    EXPECT_TRUE(HasSymbolClass(c.code));
  }
  EXPECT_FALSE(HasSymbolClass(0x80000070));
  EXPECT_EQ(CreateSymbolForClassCode(0x80000070), nullptr);
  EXPECT_TRUE(IsFactoryClassCode(CLASSCODE_SCENE_PICTURE));
  // A class can be creatable, as the table above shows for this code, without its code counting as
  // a factory code.
  EXPECT_FALSE(IsFactoryClassCode(CLASSCODE_GROUP_SYMBOL));

  // A class of a higher layer takes its code over.
  RegisterSymbolClass(CLASSCODE_DIMENSION_1,
                      [] { return std::unique_ptr<CSymbol>(new CShapeSymbol()); });
  EXPECT_TRUE(HasSymbolClass(CLASSCODE_DIMENSION_1));
  EXPECT_EQ(CreateSymbolForClassCode(CLASSCODE_DIMENSION_1)->Type(), SYMTYPE_SHAPE);
  // Registering null removes the entry. The registry is shared beyond this test, so the entry must
  // not stay behind.
  RegisterSymbolClass(CLASSCODE_DIMENSION_1, nullptr);
  EXPECT_FALSE(HasSymbolClass(CLASSCODE_DIMENSION_1));
}

TEST_F(SymbolClassTest, TextAndOleOutlines) {
  // Under the placeholder flag text draws the outline of its frame.
  SharedRef<CTextSymbol> text(new CTextSymbol(new CTestBlock()));
  text.Mutable()->OffsetL({100, 0});
  ASSERT_EQ(text->Enumerate(ctx, WALK_TEXT_PLACEHOLDER), 1);
  ASSERT_EQ(drawn.size(), 1u);
  ExpectRect(drawn[0].bounds, 100, 0, 130, 10);
  // Must be checked before the real drawing below, which sets the owner.
  EXPECT_EQ(text->Block()->Owner(), nullptr);
  // Drawn for real, the block learns its owner.
  ASSERT_EQ(text->Enumerate(ctx, 0), 1);
  EXPECT_EQ(text->Block()->Owner(), text.Get());
  // An OLE symbol without an item draws nothing, not even an outline of no rectangle.
  SharedRef<COleSymbol> ole(new COleSymbol());
  // Drops what the text symbol drew, so the final check speaks for the OLE symbol alone.
  drawn.clear();
  EXPECT_EQ(ole->Enumerate(ctx, WALK_OLE_OUTLINE), 1);
  EXPECT_EQ(ole->Enumerate(ctx, 0), 1);
  EXPECT_TRUE(drawn.empty());
}

TEST_F(SymbolClassTest, ThePictureOfASymbolIsTheItemOfAnEmbeddedObject) {
  SharedRef<CPictureData> item(new CPictureData(foundation::MakeHandlerKey(1, 300)));
  SharedRef<COleSymbol> ole(new COleSymbol(item.Mutable()));
  EXPECT_EQ(GetPictureOfSymbol(ole.Get()), item.Get());
  // Without an item, for a symbol of another type and for none: no picture.
  SharedRef<COleSymbol> empty(new COleSymbol());
  EXPECT_EQ(GetPictureOfSymbol(empty.Get()), nullptr);
  SharedRef<CMetafileSymbol> picture(new CMetafileSymbol());
  EXPECT_EQ(GetPictureOfSymbol(picture.Get()), nullptr);
  EXPECT_EQ(GetPictureOfSymbol(nullptr), nullptr);
}

TEST_F(SymbolClassTest, CopiesFailWholeWhenMemoryRunsOut) {
  SharedRef<CMetafileSymbol> picture(new CMetafileSymbol());
  ASSERT_TRUE(picture.Mutable()->AppendChild(RectSymbol({0, 0, 5, 5})));
  ASSERT_TRUE(picture.Mutable()->AppendChild(new CTextSymbol(new CTestBlock())));
  auto fill = test::RedFill(1);
  picture.Mutable()->SetAttr3(fill.get(), 0);
  int failures = 0;
  // Each round makes a later pool allocation fail, so the copy breaks off at a different stage.
  // Once n exceeds the allocations a copy needs, the copy succeeds and must hold all three
  // symbols: the picture, the rectangle and the text.
  for (int n = 1; n <= 12; ++n) {
    platform::FailNth(platform::FAULT_POOL_ALLOC, n);
    std::unique_ptr<CSymbol> copy(picture->Copy());
    // Cleared straight after the copy, so that a fault not yet used up cannot strike anything
    // else.
    platform::ClearFaults();
    if (!copy) {
      ++failures;
      continue;
    }
    EXPECT_EQ(copy->CountSymbols(), 3u);
  }
  // Guards against a loop in which no fault ever struck, which would prove nothing.
  EXPECT_GT(failures, 0);
  // Only the original's block is left, so copies that broke off halfway released theirs too.
  EXPECT_EQ(g_liveBlocks, 1);
}

}  // namespace
}  // namespace document
