// The line-end and line-style galleries of the profile: the items a new profile gets, end shapes
// added and removed, which shapes are refused, how a shape is centred, and what a profile entry
// that does not hold what it says loads as.
#include "attrdialogs/lineendsgallery.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "document/groupsymbol.h"
#include "document/lineshape.h"
#include "document/metafilesymbol.h"
#include "document/rectshape.h"
#include "document/shapesymbol.h"
#include "foundation/taskregistry.h"
#include "graphics/linefill.h"
#include "nativefile/drawingfile.h"
#include "platform/testkit/testkit.h"

namespace attrdialogs {
namespace {

using document::CSymbol;
using document::CSymbolLineEnds;
using nativefile::PROFILE_SECTION_SAMPLES;

// Puts a newly made symbol into a shared reference at once, so the tests keep no bare pointer that
// they would have to free.
foundation::SharedRef<CSymbol> Own(CSymbol* symbol) {
  foundation::SharedRef<CSymbol> ref;
  ref.Share(symbol);
  return ref;
}

// The rectangle is wrapped in a group symbol because the galleries take symbols, not bare shapes.
// The tests rely on the symbol's bounds having the rectangle's width.
foundation::SharedRef<CSymbol> Rect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return Own(new document::CGroupSymbol(new document::CRectShape({left, top, right, bottom})));
}

// Every gallery in a test is built on the same m_profile. What one gallery adds or removes is
// therefore visible to another that calls Load later, and this is how the tests show that a change
// reached the profile and not just the gallery in memory.
class LineGalleryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fresh home comes before the profile path is asked for, so no test finds items that another
    // one stored.
    testkit::FreshHome();
    foundation::CreateTaskRegistry(m_registry);
    nativefile::RegisterDefaultFileHandlers();
    nativefile::CreateDefaultProfileDocument((nativefile::ProfileDirectory() + "LINES.PRO").c_str(),
                                             m_profile);
  }
  void TearDown() override { foundation::DestroyTaskRegistry(m_registry); }
  int16_t StoredCount(uint16_t entry, uint16_t key) {
    // The value starts at -1, so an entry that yields nothing is not mistaken for a stored count
    // of 0.
    int16_t v = -1;
    nativefile::GetProfileListEntryValue(PROFILE_SECTION_SAMPLES, entry, key, &v, m_profile);
    return v;
  }
  // The start shape's bounds of item index.
  geometry::BoundsL ShapeBounds(const CLineEndsGallery& gallery, int16_t index) {
    // EXPECT is used because a gtest ASSERT cannot stand in a function that returns a value. A
    // missing record or an end without a symbol of its own gives empty bounds instead.
    const CSymbolLineEnds* record = gallery.Record(index);
    EXPECT_NE(record, nullptr);
    if (!record || !record->Start().symbol) return geometry::kEmptyBounds;
    return record->Start().symbol->GetBounds();
  }

  std::unique_ptr<foundation::TaskRegistry> m_registry;
  nativefile::CProfileDocument m_profile;
};

TEST_F(LineGalleryTest, ANewProfileGetsTheBuiltInEndsAndTheDefaultStylesInTheirOrder) {
  CLineEndsGallery ends(m_profile);
  // The first Load of a new profile makes the items and stores their number. A gallery has no
  // items to ask for until Load has run.
  ASSERT_EQ(ends.Load(), kBuiltinLineEnds);
  EXPECT_EQ(StoredCount(kLineEndsGalleryEntry, kLineEndsCountKey), kBuiltinLineEnds);
  for (int16_t i = 0; i < kBuiltinLineEnds; ++i) {
    const CSymbolLineEnds* record = ends.Record(i);
    ASSERT_NE(record, nullptr) << i;
    // Item i pairs start style i with end style 0, so for built-ins the index and the start style
    // are the same number. The search for style 9 in a later test depends on this.
    EXPECT_EQ(record->Start().record.shape, i);
    EXPECT_EQ(record->EndOfLine().record.shape, 0);
    EXPECT_EQ(record->Start().record.useLineFill, 0);
    EXPECT_EQ(record->EndOfLine().record.useLineFill, 0);
  }
  EXPECT_EQ(ends.Record(kBuiltinLineEnds), nullptr);
  // Loading again reads the stored count and makes nothing new.
  CLineEndsGallery again(m_profile);
  EXPECT_EQ(again.Load(), kBuiltinLineEnds);

  CLineStyleGallery styles(m_profile);
  ASSERT_EQ(styles.Load(), kDefaultLineStyles);
  // Position is the index and the value is the style. The first 21 places hold styles 0 to 20 in a
  // changed order, so style 5 is at index 2 and Find(5) gives 2, the reverse of StyleAt(2).
  const std::vector<int16_t> first = {0, 2, 5,  1,  7,  8,  9,  10, 11, 12, 13,
                                      6, 3, 14, 15, 16, 17, 18, 19, 4,  20};
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(styles.StyleAt(int16_t(i)), first[i]) << i;
  EXPECT_EQ(styles.StyleAt(43), 43);
  EXPECT_EQ(styles.Find(5), 2);
  // A style the gallery lacks, and an index past it, find nothing.
  EXPECT_EQ(styles.Find(99), -1);
  EXPECT_EQ(styles.StyleAt(44), -1);
}

TEST_F(LineGalleryTest, PastedShapesAreCentredAddedAfterTheBuiltInsAndRemovedFromThere) {
  CLineEndsGallery gallery(m_profile);
  gallery.Load();
  struct Case {
    geometry::BoundsL bounds;
  };
  // Centres off the origin on both axes, on one axis only, and at the origin.
  for (const Case& c :
       {Case{{100, 200, 300, 600}}, Case{{-50, 100, 50, 300}}, Case{{-40, -20, 40, 20}}}) {
    const foundation::SharedRef<CSymbol> shape =
        Rect(c.bounds.left, c.bounds.top, c.bounds.right, c.bounds.bottom);
    // The shape is moved so that its centre is the origin. Bounds of 100, 200, 300, 600 have their
    // centre at 200, 400 and become -100, -200, 100, 200, with the size unchanged.
    const int16_t index = gallery.AddShape(*shape);
    ASSERT_GE(index, kBuiltinLineEnds);
    const geometry::BoundsL b = ShapeBounds(gallery, index);
    // Opposite edges add up to 0 when the shape is centred. The sum is made in 64 bits so that it
    // cannot overflow.
    EXPECT_EQ(int64_t(b.left) + b.right, 0) << c.bounds.left;
    EXPECT_EQ(int64_t(b.top) + b.bottom, 0) << c.bounds.top;
    EXPECT_EQ(b.right - b.left, c.bounds.right - c.bounds.left);
  }
  EXPECT_EQ(gallery.Count(), kBuiltinLineEnds + 3);
  EXPECT_EQ(StoredCount(kLineEndsGalleryEntry, kLineEndsCountKey), kBuiltinLineEnds + 3);
  // The items from the removed one move down one place.
  const geometry::BoundsL last = ShapeBounds(gallery, kBuiltinLineEnds + 2);
  // Built-ins cannot be removed, and an index equal to the count is past the end. Both calls must
  // leave the gallery as it was.
  EXPECT_FALSE(gallery.Remove(kBuiltinLineEnds - 1));
  EXPECT_FALSE(gallery.Remove(gallery.Count()));
  // Three shapes were added, and the middle one goes. The third moves from kBuiltinLineEnds + 2 to
  // + 1, and as its bounds differ from the others', the comparison shows that it was the one that
  // moved.
  ASSERT_TRUE(gallery.Remove(kBuiltinLineEnds + 1));
  EXPECT_EQ(gallery.Count(), kBuiltinLineEnds + 2);
  EXPECT_EQ(ShapeBounds(gallery, kBuiltinLineEnds + 1), last);
  CLineEndsGallery reread(m_profile);
  EXPECT_EQ(reread.Load(), kBuiltinLineEnds + 2);
  EXPECT_EQ(ShapeBounds(reread, kBuiltinLineEnds + 1), last);
}

TEST_F(LineGalleryTest, EmptyPointLikeHugeAndUndrawableShapesAreRefusedAndAddNothing) {
  CLineEndsGallery gallery(m_profile);
  gallery.Load();
  std::vector<foundation::SharedRef<CSymbol>> refused;
  refused.push_back(Own(new document::CGroupSymbol()));
  // All four edges are equal, so the shape has no extent in either direction. The bar at the end
  // of the test is flat in one direction only and is accepted.
  refused.push_back(Rect(7, 7, 7, 7));
  // The width is one unit over the limit, while the height is well within it.
  refused.push_back(Rect(0, 0, kMaxEndShapeExtent + 1, 10));
  refused.push_back(Own(new document::CShapeSymbol()));
  {
    document::SharedList<CSymbol> members;
    members.InsertRefBefore(nullptr, Rect(0, 0, 10, 10));
    // One member that cannot be drawn is enough to refuse the whole metafile, though the rectangle
    // before it is usable.
    members.InsertRefBefore(nullptr, Own(new document::CShapeSymbol()));
    refused.push_back(Own(new document::CMetafileSymbol(members)));
  }
  refused.push_back(Own(new document::CMetafileSymbol()));
  for (size_t i = 0; i < refused.size(); ++i) {
    EXPECT_FALSE(IsUsableEndShape(*refused[i])) << i;
    EXPECT_EQ(gallery.AddShape(*refused[i]), -1) << i;
  }
  EXPECT_EQ(gallery.Count(), kBuiltinLineEnds);
  EXPECT_EQ(StoredCount(kLineEndsGalleryEntry, kLineEndsCountKey), kBuiltinLineEnds);
  CSymbolLineEnds ends(3, 4);
  // The flag picks the end: false is the start, true the end of the line. A refused shape must
  // leave the record alone, so the start keeps style 3.
  EXPECT_FALSE(SetEndShape(ends, false, refused[0].Get()));
  EXPECT_EQ(ends.Start().record.shape, 3);
  // A thin bar is a shape.
  EXPECT_TRUE(IsUsableEndShape(*Rect(0, 0, 200, 0)));
}

TEST_F(LineGalleryTest, AnEntryThatClaimsMoreEndsThanItHoldsOffersOnlyTheValidOnes) {
  CLineEndsGallery gallery(m_profile);
  gallery.Load();
  ASSERT_EQ(gallery.AddShape(*Rect(0, 0, 100, 100)), kBuiltinLineEnds);
  // A sample with ends of another kind, one with a style past the built-ins, and a count
  // that promises ten more.
  const graphics::CNoLineEnds none;
  foundation::SharedRef<CSymbol> other =
      Own(new document::CGroupSymbol(new document::CLineShape()));
  // The symbol is shared, so changing it goes through Mutable.
  other.Mutable()->SetAttr2(&none, 0);
  ASSERT_TRUE(nativefile::LookupProfileEntry(PROFILE_SECTION_SAMPLES, kLineEndsGalleryEntry,
                                             kBuiltinLineEnds + 2, other, m_profile));
  CSymbolLineEnds odd(40, 0);
  ASSERT_TRUE(nativefile::LookupProfileEntry(PROFILE_SECTION_SAMPLES, kLineEndsGalleryEntry,
                                             kBuiltinLineEnds + 3, NewLineEndsSample(odd),
                                             m_profile));
  // The count is raised without samples to match. Of the ten items after the real shape, two have
  // samples that cannot be used and eight have none.
  ASSERT_TRUE(nativefile::SetProfileEntryProperty(m_profile, kBuiltinLineEnds + 11,
                                                  kLineEndsCountKey, kLineEndsGalleryEntry,
                                                  PROFILE_SECTION_SAMPLES));
  CLineEndsGallery loaded(m_profile);
  // Load keeps the stored count and the items' places. An item it cannot use has a null record, so
  // callers must test Record even for an index below Count.
  ASSERT_EQ(loaded.Load(), kBuiltinLineEnds + 11);
  EXPECT_NE(loaded.Record(kBuiltinLineEnds), nullptr);
  for (int16_t i = kBuiltinLineEnds + 1; i < loaded.Count(); ++i)
    EXPECT_EQ(loaded.Record(i), nullptr) << i;
  // Searching passes over the items without a usable sample.
  CSymbolLineEnds::End missing;
  // A sample with style 40 is stored, but it was not accepted on loading, so the search must not
  // find it.
  missing.record.shape = 40;
  EXPECT_EQ(loaded.Find(missing), -1);
  CSymbolLineEnds::End builtin;
  builtin.record.shape = 9;
  EXPECT_EQ(loaded.Find(builtin), 9);
  // A count past the limit is read as the limit.
  ASSERT_TRUE(nativefile::SetProfileEntryProperty(m_profile, 32000, kLineEndsCountKey,
                                                  kLineEndsGalleryEntry, PROFILE_SECTION_SAMPLES));
  CLineEndsGallery huge(m_profile);
  // The limit bounds the work that a damaged count such as 32000 can cause.
  EXPECT_EQ(huge.Load(), kMaxGalleryItems);
}

TEST_F(LineGalleryTest, CopyingARecordCopiesItsShapesAndSameShapesCompareMembers) {
  CSymbolLineEnds source(0, 7);
  // The temporary reference from Rect ends with this statement, yet the shape is read further
  // down, so the record must hold on to the shape by itself.
  ASSERT_TRUE(SetEndShape(source, false, Rect(10, 10, 30, 50).Get()));
  source.Start().record.rotation = 455;
  source.SetSizes(100, 2);
  CSymbolLineEnds target(1, 1);
  // The target gets a shape at its other end so that the copy has something to clear: the source
  // has only style 7 there.
  ASSERT_TRUE(SetEndShape(target, true, Rect(0, 0, 5, 5).Get()));
  CopyLineEndsRecord(source, target);
  EXPECT_EQ(target.Start().record.rotation, 455);
  EXPECT_EQ(target.EndOfLine().record.shape, 7);
  EXPECT_FALSE(target.EndOfLine().symbol);
  EXPECT_EQ(target.BaseSize(), 100);
  ASSERT_TRUE(target.Start().symbol);
  // The symbols differ while their bounds agree, so the target has a shape of its own and later
  // changes to one record's shape do not reach the other.
  EXPECT_NE(target.Start().symbol.Get(), source.Start().symbol.Get());
  EXPECT_EQ(target.Start().symbol->GetBounds(), source.Start().symbol->GetBounds());

  document::SharedList<CSymbol> members;
  members.InsertRefBefore(nullptr, Rect(0, 0, 10, 10));
  members.InsertRefBefore(nullptr, Rect(20, 0, 30, 10));
  const foundation::SharedRef<CSymbol> a = Own(new document::CMetafileSymbol(members));
  const foundation::SharedRef<CSymbol> b = Own(new document::CMetafileSymbol(members));
  document::SharedList<CSymbol> reversed;
  // Inserting before null appends, so taking the tail first and the head second gives the same two
  // rectangles in the opposite order.
  reversed.InsertRefBefore(nullptr, members.RefAt(members.GetTailPosition()));
  reversed.InsertRefBefore(nullptr, members.RefAt(members.GetHeadPosition()));
  const foundation::SharedRef<CSymbol> c = Own(new document::CMetafileSymbol(reversed));
  // Two separate metafiles with the same members count as the same shape. The order of the members
  // matters, and a shape never equals a missing one.
  EXPECT_TRUE(SameEndShapes(a.Get(), b.Get()));
  EXPECT_FALSE(SameEndShapes(a.Get(), c.Get()));
  EXPECT_FALSE(SameEndShapes(a.Get(), nullptr));
}

}  // namespace
}  // namespace attrdialogs
