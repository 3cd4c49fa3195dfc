/*
 * Checks comma-separated field lists and their semicolon sub-lists, then the property packages
 * that keep such lists as texts under numeric ids. A package gets its values from its defaults,
 * from setters or from a PropertyList, and goes back to that list or into an archive. For the
 * archive cases StoreBytes returns what a lambda wrote, and LoadBytes hands a reading archive over
 * those bytes to another lambda. Several cases count on exact byte positions in a stored package,
 * so a change of the stored layout must be carried into them. The last case hands a package to
 * sound devices.
 */
#include "showmedia/proppak.h"

#include <gtest/gtest.h>

#include "showmedia/fieldlist.h"
#include "showmedia/tests/archivefixture.h"

namespace {

using namespace showmedia;
using showmedia_test::Append;
using showmedia_test::Bytes;
using showmedia_test::LoadBytes;
using showmedia_test::StoreBytes;

TEST(FieldList, GetsAndSetsFieldsAndLeavesMissingOnesAlone) {
  struct Case {
    const char* list;
    int n;
    const char* field;
    // The whole list after "8" was written into field n. Where it equals the list itself, the
    // write must change nothing: for a field past the end, for a list without a separator and for
    // an empty list.
    const char* setTo8;
  } cases[] = {
      {"8,16384,256", 1, "16384", "8,8,256"},
      {"8,16384,256", 3, "", "8,16384,256"},
      {"INV,INV,INV", 0, "INV", "8,INV,INV"},
      {"INV,INV,INV", 2, "INV", "INV,INV,8"},
      {"INV", 0, "INV", "INV"},  // a single field has no separator to find
      {"a,,b", 1, "", "a,8,b"},
      {"", 0, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.list) + " field " + std::to_string(c.n));
    EXPECT_EQ(GetListField(c.list, c.n), c.field);
    EXPECT_EQ(SetListField(c.list, "8", c.n), c.setTo8);
  }
  // Unset fields are written INV between commas, but inv between the semicolons of a sub-list.
  // FieldNumber reads both as 0.
  EXPECT_EQ(MakeInvalidFieldList(3), "INV,INV,INV");
  EXPECT_EQ(MakeInvalidSubList(2), "inv;inv");
  EXPECT_EQ(SetSubListField("inv;inv", "4", 1), "inv;4");
  EXPECT_EQ(GetSubListField("1;2;3", 2), "3");
  // The last argument counts separators from 1. The commas of "a,b,c" stand at 1 and 3, so the
  // second is found at 3, while number 0 and a third one give -1.
  EXPECT_EQ(FindFieldSeparator("a,b,c", ',', 2), 3);
  EXPECT_EQ(FindFieldSeparator("a,b,c", ',', 0), -1);
  EXPECT_EQ(FindFieldSeparator("a,b,c", ',', 3), -1);
  EXPECT_EQ(FieldNumber("INV"), 0);
  EXPECT_EQ(FieldNumber("inv"), 0);
  EXPECT_EQ(FieldNumber("-12"), -12);
  // A value beyond 16 bits must come back whole.
  EXPECT_EQ(FieldNumber("70000"), 70000);
}

TEST(FieldList, TheCatalogsItemDescriptionReadsItsMediaTypeAndNumber) {
  const std::string fresh = MakeCatalogDescription();
  EXPECT_EQ(fresh, "0, ,<none>,<none>, , ,(null)");
  EXPECT_EQ(DescriptionMediaType(fresh), 0);
  EXPECT_EQ(DescriptionNumber(fresh), 0);
  // Media names match in any case, as "sound" and "Movie" show, and a name that is not known, such
  // as "VIDEO", gives type 0. Text that is no number reads as 0.
  struct Case {
    const char* media;
    int16_t type;
    const char* number;
    int32_t value;
  } cases[] = {{"PICTURE", 1, "(NULL)", 0}, {"sound", 2, "12345", 12345}, {"Movie", 3, "7", 7},
               {"All Media", 0, "-3", -3},  {"VIDEO", 0, "x", 0},         {"", 0, "", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.media);
    std::string d = SetListField(SetListField(fresh, c.media, kDescriptionMediaType), c.number,
                                 kDescriptionNumber);
    EXPECT_EQ(DescriptionMediaType(d), c.type);
    EXPECT_EQ(DescriptionNumber(d), c.value);
  }
}

TEST(PropertyPackages, NewPackagesHoldTheirDefaults) {
  CTransitionProps t;
  EXPECT_EQ(t.GetEffect(), 8);
  EXPECT_EQ(t.GetSpeedBits(), 16384);
  EXPECT_EQ(t.GetDirectionBits(), 256);
  EXPECT_EQ(t.GetAdvance(), -1);
  // The three parts use separate bits, so they combine by OR without loss: 8 + 16384 + 256 =
  // 16648.
  EXPECT_EQ(t.GetEffectWord(), 8 | 16384 | 256);

  CAVIProps avi;
  EXPECT_EQ(avi.TextAt(2), "-1,INV,INV,INV,INV,INV,INV,INV");
  EXPECT_EQ(avi.GetDisplayField(), "INV");
  const RECT zero = avi.GetDisplayRectFields();
  // The OR of the four sides is 0 only if each side is 0, which is how an unset rectangle must
  // read.
  EXPECT_EQ(zero.left | zero.top | zero.right | zero.bottom, 0);
  // Storing a rectangle turns the single INV into a full sub-list of 15 parts, of which the first
  // four are filled. The animation package below does the same with 9 parts.
  avi.SetDisplayRectFields(RECT{10, 20, 330, 260});
  EXPECT_EQ(avi.GetDisplayField(), "10;20;330;260;inv;inv;inv;inv;inv;inv;inv;inv;inv;inv;inv");
  EXPECT_EQ(avi.GetDisplayRectFields().right, 330);

  CAnimationProps anim;
  anim.SetDisplayRectFields(RECT{1, 2, 3, 4});
  EXPECT_EQ(anim.GetDisplayField(), "1;2;3;4;inv;inv;inv;inv;inv");

  CBKSoundProps bk;
  // The ids are not consecutive: index 2 has 691, not 690, so an id cannot be worked out by adding
  // the index to the first.
  EXPECT_EQ(bk.IdAt(0), 688);
  EXPECT_EQ(bk.IdAt(2), 691);
  CFGSoundProps fg;
  EXPECT_EQ(fg.IdAt(1), 685);
  CHyperlinkProps link;
  EXPECT_EQ(link.Count(), 4);
  CSlideBuildProps build;
  build.SetBuildPosition(-2);
  EXPECT_EQ(build.TextAt(0), "0,-2");
}

TEST(PropertyPackages, LoadStoreAndDeviceTypeReset) {
  document::PropertyList list;
  ASSERT_TRUE(list.SetPropertyText("A.WAV", 700));
  ASSERT_TRUE(list.SetPropertyText("3", 701));
  // Without 703 the whole package keeps its defaults.
  CMCIProps partial(&list);
  EXPECT_EQ(partial.GetFileName(), "");
  EXPECT_EQ(partial.GetDeviceType(), 0);
  EXPECT_EQ(partial.GetVolume(), -1);

  ASSERT_TRUE(list.SetPropertyText("50,2,0,100,900,10,20,INV", 703));
  CMCIProps full(&list);
  EXPECT_EQ(full.GetFileName(), "A.WAV");
  EXPECT_EQ(full.GetDeviceType(), 3);
  EXPECT_EQ(full.GetVolume(), 50);
  EXPECT_EQ(full.GetRepeatCount(), 2);
  EXPECT_EQ(full.GetEnd(), 900);
  // Without a field number the value goes into the first field, the volume, and the other seven
  // keep their texts. StoreToBoundList then writes to the list that was given to the constructor.
  full.SetIntListField(75);
  ASSERT_TRUE(full.StoreToBoundList());
  std::string text;
  ASSERT_TRUE(list.GetPropertyText(703, text));
  EXPECT_EQ(text, "75,2,0,100,900,10,20,INV");

  // Type 0 clears the file name and puts the parameters back to their defaults, so values set
  // earlier are lost.
  full.SetDeviceType(0);
  EXPECT_EQ(full.GetFileName(), "");
  EXPECT_EQ(full.TextAt(1), "0");
  EXPECT_EQ(full.TextAt(2), "-1,INV,INV,INV,INV,INV,INV,INV");
  EXPECT_FALSE(CTransitionProps().StoreToPropertyList(nullptr));

  CTransitionProps copy;
  copy.SetEffect(3);
  CTransitionProps into;
  CopyPackageValues(copy, into);
  EXPECT_EQ(into.GetEffect(), 3);
  // The texts "-1", "3,16384,256" and "0" have 2, 11 and 1 characters, which makes 30 in all. It
  // is an estimate: the exact bytes checked further down take 25 after the class name.
  EXPECT_EQ(into.EstimatedStoredSize(), 4u + 6u + (2 + 2) + (2 + 11) + (2 + 1));
}

TEST(PropertyPackages, HyperlinkReadersFollowTheTable) {
  // A selector counts the entries from 1, so "1" is the first entry and "3" the notepad one. "0"
  // and "9" lie outside the table and give no link, and neither does "2", whose entry has kind 13.
  // "-1" passes over the table and uses the package's own kind and target, texts 2 and 3.
  const HyperlinkTableEntry table[] = {{1, 4, ""}, {13, 0, ""}, {3, 0, "notepad"}};
  struct Case {
    const char* selector;
    bool has;
    int kind;
    int number;
    const char* target;
  } cases[] = {
      {"0", false, 0, 0, ""},       {"1", true, 1, 4, ""},  {"2", false, 0, 0, ""},
      {"3", true, 3, 0, "notepad"}, {"9", false, 0, 0, ""}, {"-1", true, 14, 0, "calc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.selector);
    CHyperlinkProps link;
    link.SetTextAt(1, c.selector);
    link.SetTextAt(2, "14");
    link.SetTextAt(3, "calc");
    EXPECT_EQ(link.HasLink(table), c.has);
    EXPECT_EQ(link.GetLinkKind(table), c.kind);
    EXPECT_EQ(link.GetTargetNumber(table), c.number);
    EXPECT_EQ(link.GetTargetText(table), c.target);
  }
  // A symbol's own link to a page goes to the page its target names.
  CHyperlinkProps page;
  page.SetTextAt(1, "-1");
  page.SetTextAt(2, "1");
  page.SetTextAt(3, "4");
  EXPECT_EQ(page.GetLinkKind(table), 1);
  EXPECT_EQ(page.GetTargetNumber(table), 4);
}

TEST(PropertyPackages, ATransitionIsStoredInItsExactBytes) {
  CTransitionProps t;
  const auto bytes = StoreBytes([&](CArchive& ar) { ar.WriteObject(&t); });
  // The envelope of a new class: the tag 0xFFFF, schema 0 and the name's length of 16, each as a
  // word with its low byte first.
  auto expected = Bytes({0xFF, 0xFF, 0, 0, 16, 0});
  Append(expected, "CTransitionProps");
  // The count of 3, then id 0x02AA = 682 and the length byte of "-1". The other two texts follow
  // in the same form with ids 681 and 680 and no count.
  for (int b : {3, 0, 0xAA, 2, 2}) expected.push_back(uint8_t(b));
  Append(expected, "-1");
  for (int b : {0xA9, 2, 11}) expected.push_back(uint8_t(b));
  Append(expected, "8,16384,256");
  for (int b : {0xA8, 2, 1}) expected.push_back(uint8_t(b));
  Append(expected, "0");
  EXPECT_EQ(bytes, expected);

  const CRuntimeClass* accepted[] = {RUNTIME_CLASS(CTransitionProps)};
  LoadBytes(bytes, [&](CArchive& ar) {
    auto back = ar.ReadObjectOf<CTransitionProps>(accepted);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetEffectWord(), t.GetEffectWord());
    // A package read from an archive is tied to no property list.
    EXPECT_EQ(back->BoundList(), nullptr);
  });
}

TEST(PropertyPackages, AShowMediaSlotIsStoredAsAMediaPackage) {
  document::PropertyList list;
  ASSERT_TRUE(list.SetPropertyText("K.WAV", 704));
  ASSERT_TRUE(list.SetPropertyText("3", 705));
  ASSERT_TRUE(list.SetPropertyText("-1,INV,INV,INV,INV,INV,INV,INV", 706));
  CShowMediaProps slot(1, &list);
  EXPECT_EQ(slot.GetFileName(), "K.WAV");
  const auto bytes = StoreBytes([&](CArchive& ar) { ar.WriteObject(&slot); });
  // Six bytes of envelope precede the nine letters. The slot is written under the name of the
  // plain media class and so reads back as one, but it keeps the ids of slot 1, which start at
  // 704.
  const std::string name(bytes.begin() + 6, bytes.begin() + 15);
  EXPECT_EQ(name, "CMCIProps");
  const CRuntimeClass* accepted[] = {RUNTIME_CLASS(CMCIProps)};
  LoadBytes(bytes, [&](CArchive& ar) {
    auto back = ar.ReadObjectOf<CMCIProps>(accepted);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetFileName(), "K.WAV");
    EXPECT_EQ(back->IdAt(0), 704);
  });
}

TEST(PropertyPackages, DamagedPackagesAreRefused) {
  CTransitionProps t;
  auto bytes = StoreBytes([&](CArchive& ar) { ar.WriteObject(&t); });
  const CRuntimeClass* accepted[] = {RUNTIME_CLASS(CTransitionProps)};
  // The body starts at 6 + 16 = 22 with the count, then comes the first id at 24 and the length of
  // its text at 26. Each row changes one byte: a count of 4 exceeds the 3 texts of the class, and
  // a length of 200 runs past the last byte.
  struct Case {
    const char* what;
    size_t at;
    uint8_t value;
    CArchiveException::Cause cause;
  } cases[] = {
      {"count beyond the class's", 22, 4, CArchiveException::badIndex},
      {"schema", 2, 1, CArchiveException::badSchema},
      {"class name", 7, 'X', CArchiveException::badClass},
      {"string past the end", 26, 200, CArchiveException::endOfFile},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto damaged = bytes;
    damaged[c.at] = c.value;
    LoadBytes(damaged, [&](CArchive& ar) {
      try {
        ar.ReadObject(accepted);
        ADD_FAILURE() << "accepted";
      } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, c.cause);
      }
    });
  }
}

}  // namespace

#include "showmedia/sounddevices.h"

namespace {

TEST(PropertyPackages, AMediaPackageReachesOnlyAnObjectOfItsType) {
  showmedia::CWaveDevice wave;
  showmedia::CMCIProps package;
  package.SetFileName("A.WAV");
  package.SetDeviceType(3);
  package.SetTextAt(2, "40,2,1,100,900,10,20,INV");
  // Type 3 fits the wave object, which takes over the name, range, volume and repeats. The MIDI
  // object below is given the same package and must keep its empty name.
  showmedia::ApplyMediaPackage(wave, package);
  EXPECT_EQ(wave.GetFileName(), "A.WAV");
  EXPECT_EQ(wave.GetFrom(), 100);
  EXPECT_EQ(wave.GetTo(), 900);
  EXPECT_EQ(wave.GetVolume(), 40);
  EXPECT_EQ(wave.GetRepeatCount(), 2);

  showmedia::CMidiDevice midi;
  showmedia::ApplyMediaPackage(midi, package);
  EXPECT_EQ(midi.GetFileName(), "");
}

}  // namespace
