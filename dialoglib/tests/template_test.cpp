// Templates of resource type 256: the reader, the counting pass, and the
// templates of tests/resources/quilmartests.rc as the resource compiler wrote
// them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dialoglib/templateitem.h"
#include "dialoglib/templatemodule.h"
#include "platform/module.h"
#include "quilmar.h"
#include "win/windows.h"

namespace {

using namespace quilmar;

// A template's bytes as its module holds them.
std::vector<uint8_t> Resource(uint16_t id) {
  // A missing id gives an empty vector and no failure here, so callers check the size first: 585
  // bytes for template 14, not empty for template 3.
  HINSTANCE self = platform_ThisModule();
  HRSRC r = FindResource(self, MAKEINTRESOURCE(id), MAKEINTRESOURCE(256));
  if (!r) return {};
  HGLOBAL h = LoadResource(self, r);
  const uint8_t* p = static_cast<const uint8_t*>(LockResource(h));
  // Copied before the resource is let go, so the bytes do not depend on the handle any more.
  std::vector<uint8_t> bytes(p, p + SizeofResource(self, r));
  FreeResource(h);
  return bytes;
}

// Template bytes written by hand: records of a kind, header fields by offset.
struct Builder {
  std::vector<uint8_t> b;
  // Low byte first, whatever the host's own order: Word(256) appends 0 and then 1.
  void Word(uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
  }
  void Text(const std::string& s) {
    b.insert(b.end(), s.begin(), s.end());
    b.push_back(0);
  }
  // The fixed part takes 38 bytes: 2 for the kind, 2 class word, 4 zeros, 2 flags, 22 zeros, 4
  // style and 2 id. The text and its NUL follow, so an empty text makes 39. The flags are only
  // stored: a caller that sets TIF_CLASSNAME, TIF_MENU or TIF_CREATEDATA must append the matching
  // bytes itself, or the reader takes whatever comes next for them.
  Builder& Item(int16_t kind, int16_t classWord = 0, uint16_t flags = 0, uint32_t style = 0,
                const std::string& text = "") {
    Word(uint16_t(kind));
    Word(uint16_t(classWord));
    b.insert(b.end(), 4, 0);  // alignment, arrangement, units
    Word(flags);
    b.insert(b.end(), 16 + 6, 0);  // gaps, margins, box, help, hint, font
    Word(uint16_t(style));
    Word(uint16_t(style >> 16));
    Word(0);  // id
    Text(text);
    return *this;
  }
  // An end record is its kind word alone, 2 bytes without the header fields. It closes the
  // innermost open group, or the dialog when no group is open.
  Builder& End() {
    Word(0);
    return *this;
  }
};

TEST(Templates, Template14AsCompiledFromItsScript) {
  std::vector<uint8_t> t = Resource(14);
  // 39 bytes for the dialog, 8 times 68 for the controls and 2 for the end record: 39 + 544 + 2 =
  // 585. As an ASSERT, it stops the test before a missing resource is read.
  ASSERT_EQ(t.size(), 585u);
  uint16_t items = 0;
  // The end record counts as a record but not as an item: 1 dialog + 8 controls + 1 end gives 10
  // and 9.
  EXPECT_EQ(CountTemplateItems(t.data(), uint32_t(t.size()), &items), 10);
  EXPECT_EQ(items, 9);

  // One cursor serves the whole test, since each successful read moves it on to the next record; a
  // read added or left out shifts every check after it.
  TemplateCursor cursor{t.data(), uint32_t(t.size())};
  DialogTemplateItem item;
  TemplateItemParts parts;
  ASSERT_TRUE(ReadTemplateItem(nullptr, cursor, item, parts));
  EXPECT_EQ(item.kind, TIK_DIALOG);
  EXPECT_EQ(item.classWord, -1);
  EXPECT_EQ(item.arrangement, 1);
  EXPECT_EQ(item.flags, TIF_OWNWINDOW | TIF_KEEPSPACE);
  EXPECT_EQ(item.helpValue, 17944);
  EXPECT_EQ(item.hintId, 31165);
  EXPECT_EQ(item.fontCode, 0);
  EXPECT_EQ(item.style, 0x42000000u);
  EXPECT_EQ(item.id, 0);
  EXPECT_STREQ(item.text, "");
  EXPECT_EQ(item.size, 39u);

  std::vector<uint16_t> ids;
  for (int i = 0; i < 8; ++i) {
    ASSERT_TRUE(ReadTemplateItem(nullptr, cursor, item, parts)) << i;
    EXPECT_EQ(item.kind, TIK_CONTROL);
    EXPECT_EQ(item.classWord, -31);
    EXPECT_EQ(item.flags, 0x280F);
    EXPECT_EQ(item.gapX, -1);
    EXPECT_EQ(item.gapY, -1);
    EXPECT_EQ(item.spacingUnits, 0);  // pixels
    EXPECT_EQ(item.cx, 32);
    EXPECT_EQ(item.cy, 26);
    EXPECT_EQ(item.BoxUnit(kUnitShiftCx), BOXUNIT_PIXELS);
    EXPECT_EQ(item.BoxUnit(kUnitShiftX), BOXUNIT_NONE);
    EXPECT_EQ(item.helpValue, 18601);
    // Hints run in step with the ids, not with the order of the records: id 537 has 31103 and id
    // 544 has 31110.
    EXPECT_EQ(item.hintId, 31103 + (item.id - 537));
    EXPECT_EQ(item.style, 0x50008012u);
    EXPECT_STREQ(item.text, "U#0;D#1");
    ASSERT_TRUE(parts.data.present && parts.data.isInline);
    ASSERT_EQ(parts.data.count, 18);
    // Picture kind 4 (cells of a bitmap) and four zero bytes behind its layout.
    EXPECT_EQ(parts.data.bytes[2], 4);
    EXPECT_EQ(std::vector<uint8_t>(parts.data.bytes + 14, parts.data.bytes + 18),
              std::vector<uint8_t>(4, 0));
    EXPECT_EQ(parts.className, nullptr);  // nothing is resolved without a module
    // 38 fixed bytes, 8 for the text with its NUL, 4 in front of the data and the 18 data bytes:
    // 38 + 8 + 4 + 18 = 68.
    EXPECT_EQ(item.size, 68u);
    ids.push_back(item.id);
  }
  EXPECT_EQ(ids, (std::vector<uint16_t>{537, 542, 538, 544, 540, 541, 539, 543}));
  ASSERT_TRUE(ReadTemplateItem(nullptr, cursor, item, parts));
  EXPECT_EQ(item.kind, TIK_END);
  EXPECT_EQ(cursor.remaining, 0u);
  EXPECT_EQ(cursor.at, t.data() + t.size());
}

TEST(Templates, EveryPartAndUnitReadsBack) {
  std::vector<uint8_t> t = Resource(3);
  ASSERT_FALSE(t.empty());
  uint16_t items = 0;
  // Nine records: dialog, group, four controls, the group's end, a spacer and the dialog's end.
  // Without the two ends, 7 items are left.
  EXPECT_EQ(CountTemplateItems(t.data(), uint32_t(t.size()), &items), 9);
  EXPECT_EQ(items, 7);
  EXPECT_EQ(CountTemplateItems(Resource(2).data(), uint32_t(Resource(2).size()), &items), 2);
  EXPECT_EQ(items, 1);

  // Resolved against this module: class names and resources come from it.
  ASSERT_EQ(QMREGISTERCLASSINDEX(platform_ThisModule(), 14, "ZEVIVI:PALETTE", 1, nullptr), 1);
  CTemplateModule module(platform_ThisModule());
  TemplateCursor c{t.data(), uint32_t(t.size())};
  DialogTemplateItem it;
  TemplateItemParts p;
  ASSERT_TRUE(ReadTemplateItem(&module, c, it, p));
  EXPECT_EQ(it.arrangement, 2);
  EXPECT_EQ(it.marginX, 4);
  EXPECT_EQ(it.marginY, 2);
  EXPECT_EQ(it.SpaceUnit(kUnitShiftMarginX), SPACEUNIT_DIALOG);
  EXPECT_EQ(it.fontCode, FONT_DIALOG);
  EXPECT_STREQ(p.className, "QUILMAR:DIALOG");
  ASSERT_TRUE(ReadTemplateItem(&module, c, it, p));
  EXPECT_EQ(it.kind, TIK_GROUP);
  EXPECT_EQ(it.hAlign, 4);
  EXPECT_EQ(it.vAlign, 3);
  EXPECT_EQ(it.flags, TIF_SAMEWIDTH | TIF_SAMEHEIGHT);
  EXPECT_STREQ(it.text, "Box");
  EXPECT_STREQ(p.className, "QUILMAR:FRAME");

  ASSERT_TRUE(ReadTemplateItem(&module, c, it, p));
  EXPECT_EQ(it.classWord, 14);
  EXPECT_STREQ(p.className, "ZEVIVI:PALETTE");
  EXPECT_TRUE(p.menu.present);
  EXPECT_EQ(p.menu.id, 7);
  EXPECT_EQ(p.menu.name, nullptr);
  EXPECT_EQ(it.x, 3);
  EXPECT_EQ(it.BoxUnit(kUnitShiftX), BOXUNIT_PIXELS);
  EXPECT_EQ(it.y, 4);
  EXPECT_EQ(it.BoxUnit(kUnitShiftY), BOXUNIT_DIALOG);
  // Sizes are signed, and a negative one must come back with its sign. The four box fields mix
  // pixels, dialog units and metric, so a unit read at the wrong shift shows up.
  EXPECT_EQ(it.cx, -11);
  EXPECT_EQ(it.BoxUnit(kUnitShiftCx), BOXUNIT_METRIC);
  EXPECT_EQ(it.cy, 8);
  EXPECT_EQ(it.BoxUnit(kUnitShiftCy), BOXUNIT_DIALOG);

  ASSERT_TRUE(ReadTemplateItem(&module, c, it, p));
  EXPECT_TRUE(it.flags & TIF_CLASSNAME);
  EXPECT_STREQ(p.className, "ZEVIVI:PALETTE");
  EXPECT_STREQ(p.menu.name, "MYMENU");
  EXPECT_FALSE(p.data.isInline);
  EXPECT_EQ(p.data.resourceType, 256);
  EXPECT_EQ(p.data.resourceName, 2);
  EXPECT_EQ(p.data.resource,
            FindResource(platform_ThisModule(), MAKEINTRESOURCE(2), MAKEINTRESOURCE(256)));
  EXPECT_NE(p.data.resource, 0);

  ASSERT_TRUE(ReadTemplateItem(&module, c, it, p));
  EXPECT_STREQ(p.className, "scrollbar");
  EXPECT_EQ(it.style, 0x50000001u);  // with the vertical scroll bar's style bit
  // A data part with a count of 0 still counts as present, unlike a control that has no data part.
  EXPECT_TRUE(p.data.present && p.data.isInline);
  EXPECT_EQ(p.data.count, 0);

  ASSERT_TRUE(ReadTemplateItem(&module, c, it, p));
  EXPECT_STREQ(p.className, "edit");
  EXPECT_EQ(it.gapX, 1);
  EXPECT_EQ(it.SpaceUnit(kUnitShiftGapX), SPACEUNIT_METRIC);
  EXPECT_EQ(it.gapY, -2);
  EXPECT_EQ(it.SpaceUnit(kUnitShiftGapY), SPACEUNIT_PIXELS);
  EXPECT_EQ(it.helpValue, 8);
  EXPECT_EQ(it.hintId, 9);
  // The group's end comes through as a record of its own, so a caller has to follow the nesting
  // itself.
  ASSERT_TRUE(ReadTemplateItem(&module, c, it, p));
  EXPECT_EQ(it.kind, TIK_END);
  // A spacer: no class, only its fixed height.
  ASSERT_TRUE(ReadTemplateItem(&module, c, it, p));
  EXPECT_EQ(p.className, nullptr);
  EXPECT_EQ(it.flags, 0x0001);
  EXPECT_EQ(it.cy, 8);
  QMREMOVECLASSINDICES(platform_ThisModule());
}

TEST(Templates, ValidityOfTheCountingPass) {
  struct Case {
    const char* what;
    Builder t;
    uint16_t records, items;
    TemplateFault fault;
  };
  auto make = [](auto f) {
    Builder b;
    f(b);
    return b;
  };
  // Every fault expects 0 records and 0 items, even where good records came first, as in a dialog
  // and a control with no end. Ends add to the records only: dialog, group, control, end, control,
  // end is 6 records but 4 items.
  std::vector<Case> cases = {
      {"dialog and end", make([](Builder& b) { b.Item(1).End(); }), 2, 1, TemplateFault::None},
      {"groups and controls",
       make([](Builder& b) { b.Item(1).Item(2).Item(3).End().Item(3).End(); }), 6, 4,
       TemplateFault::None},
      {"controls before the dialog are counted",
       make([](Builder& b) { b.Item(3).Item(3).Item(1).Item(3).End(); }), 5, 4,
       TemplateFault::None},
      {"bytes after the dialog's end are not read",
       make([](Builder& b) { b.Item(1).End().Word(77); }), 2, 1, TemplateFault::None},
      {"a group first", make([](Builder& b) { b.Item(2).End().Item(1).End(); }), 0, 0,
       TemplateFault::GroupFirst},
      {"two dialogs", make([](Builder& b) { b.Item(1).Item(1).End().End(); }), 0, 0,
       TemplateFault::SecondDialog},
      {"kind 4", make([](Builder& b) { b.Item(1).Item(4).End(); }), 0, 0, TemplateFault::BadKind},
      {"kind -1", make([](Builder& b) { b.Item(1).Item(-1).End(); }), 0, 0, TemplateFault::BadKind},
      {"an end first", make([](Builder& b) { b.End().Item(1).End(); }), 0, 0,
       TemplateFault::TooFew},
      {"no end", make([](Builder& b) { b.Item(1).Item(3); }), 0, 0, TemplateFault::Truncated},
      {"nothing", Builder{}, 0, 0, TemplateFault::Truncated},
      {"half a kind", make([](Builder& b) { b.b.push_back(1); }), 0, 0, TemplateFault::Truncated},
  };
  // A record one byte short of its text's NUL.
  Builder cut;
  // The whole record has 38 + 3 + 1 = 42 bytes; without the last, the search for the text's end
  // reaches the end of the input and must stop there.
  cut.Item(1, 0, 0, 0, "abc");
  cut.b.pop_back();
  cases.push_back({"a text without its NUL", cut, 0, 0, TemplateFault::Truncated});
  for (Case& c : cases) {
    // Starts at 99, so a refused template shows whether the count was really set to 0 or merely
    // left alone.
    uint16_t items = 99;
    TemplateCheck check;
    EXPECT_EQ(CountTemplateItems(c.t.b.data(), uint32_t(c.t.b.size()), &items, &check), c.records)
        << c.what;
    EXPECT_EQ(items, c.items) << c.what;
    EXPECT_EQ(check.fault, c.fault) << c.what << ": " << DescribeTemplateFault(check.fault);
  }
  EXPECT_EQ(CountTemplateItems(nullptr, 100, nullptr), 0);
}

TEST(Templates, OptionalPartsTakeTheirBytes) {
  // The tails show the order of the parts, class name, menu, data, and their forms. A menu is two
  // words, or a 0 word and a name. Inline data is a nonzero word, a count and that many bytes; a
  // first word of 0 means a resource given by type and name, so 0, 0, 0, 1, 2, 0 is type 256, name
  // 2. With all three parts the record has 39 + 2 + 4 + 5 = 50 bytes.
  struct Case {
    const char* what;
    uint16_t flags;
    std::vector<uint8_t> tail;  // the parts behind the text
  } cases[] = {
      {"menu by id", TIF_MENU, {5, 0, 7, 0}},
      {"menu by name", TIF_MENU, {0, 0, 'M', 'Y', 'M', 'E', 'N', 'U', 0}},
      {"inline data of count 0", TIF_CREATEDATA, {6, 0, 0, 0}},
      {"inline data", TIF_CREATEDATA, {6, 0, 3, 0, 1, 2, 3}},
      {"resource data", TIF_CREATEDATA, {0, 0, 0, 1, 2, 0}},
      {"class name", TIF_CLASSNAME, {'A', 0}},
      {"all three", TIF_CLASSNAME | TIF_MENU | TIF_CREATEDATA, {'A', 0, 5, 0, 1, 0, 6, 0, 1, 0, 9}},
  };
  for (const Case& c : cases) {
    Builder b;
    b.Item(3, 0, c.flags);
    b.b.insert(b.b.end(), c.tail.begin(), c.tail.end());
    // Taken before the end record is added, so it is the control's size alone; the 2 bytes left
    // over after the read show that it stopped exactly there.
    const size_t size = b.b.size();
    EXPECT_EQ(size, 39 + c.tail.size());
    b.End();
    TemplateCursor cursor{b.b.data(), uint32_t(b.b.size())};
    DialogTemplateItem item;
    TemplateItemParts parts;
    ASSERT_TRUE(ReadTemplateItem(nullptr, cursor, item, parts)) << c.what;
    EXPECT_EQ(item.size, size) << c.what;
    EXPECT_EQ(cursor.remaining, 2u) << c.what;
    // Each of the part's bytes is needed: one fewer and the read fails,
    // leaving the cursor where it was.
    TemplateCursor shorter{b.b.data(), uint32_t(size - 1)};
    EXPECT_FALSE(ReadTemplateItem(nullptr, shorter, item, parts)) << c.what;
    EXPECT_EQ(shorter.at, b.b.data());
    EXPECT_EQ(shorter.remaining, uint32_t(size - 1));
  }
}

TEST(Templates, ClassWordsAddTheirStyleWhenResolved) {
  struct Case {
    int16_t word;
    uint32_t added;
  } cases[] = {{-10, 0x0001}, {-14, 0x00200000}, {-15, 0x0003}, {-16, 0x0004},
               {-17, 0x0004}, {-9, 0},           {-5, 0},       {-1, 0}};
  CTemplateModule module(platform_ThisModule());
  for (const Case& c : cases) {
    Builder b;
    b.Item(3, c.word, 0, 0x50000000);
    // The same bytes are read without a module and then with one, each time through a new cursor:
    // class word -10 keeps the stored 0x50000000 in the first run and gives 0x50000001 in the
    // second.
    for (TemplateModule* m :
         {static_cast<TemplateModule*>(nullptr), static_cast<TemplateModule*>(&module)}) {
      TemplateCursor cursor{b.b.data(), uint32_t(b.b.size())};
      DialogTemplateItem item;
      TemplateItemParts parts;
      ASSERT_TRUE(ReadTemplateItem(m, cursor, item, parts));
      EXPECT_EQ(item.style, 0x50000000u | (m ? c.added : 0)) << c.word;
    }
  }
  // A class named by TIF_CLASSNAME takes no style from its class word.
  Builder named;
  // The flag adds no bytes by itself, so the name has to be appended next, right behind the empty
  // text, where the reader looks for it.
  named.Item(3, -10, TIF_CLASSNAME, 0);
  named.Text("MINE");
  TemplateCursor cursor{named.b.data(), uint32_t(named.b.size())};
  DialogTemplateItem item;
  TemplateItemParts parts;
  ASSERT_TRUE(ReadTemplateItem(&module, cursor, item, parts));
  EXPECT_EQ(item.style, 0u);
  EXPECT_STREQ(parts.className, "MINE");
}

TEST(Templates, EveryTruncationOfTemplate14IsRefused) {
  // Each prefix in a buffer of exactly its size, so that a read past it is
  // caught by the address sanitizer.
  const std::vector<uint8_t> t = Resource(14);
  // Runs from 0 to 584 bytes. At 583 all nine items are whole and just the end record is absent,
  // and that too must give 0.
  for (size_t n = 0; n < t.size(); ++n) {
    std::vector<uint8_t> prefix(t.begin(), t.begin() + ptrdiff_t(n));
    EXPECT_EQ(CountTemplateItems(prefix.data(), uint32_t(n), nullptr), 0) << n;
  }
}

TEST(Templates, ControlsGetAZeroFilledCopyOfTheirData) {
  const uint8_t data[3] = {1, 2, 3};
  // Data shorter than 64 bytes is filled up to 64, so these 3 bytes are followed by 61 zeros, and
  // even no data gives 64 bytes. Longer data keeps its size: 100 bytes stay 100.
  std::vector<uint8_t> copy = CreateDataCopy(data, 3);
  ASSERT_EQ(copy.size(), 64u);
  EXPECT_EQ(copy[2], 3);
  EXPECT_EQ(copy[3], 0);
  EXPECT_EQ(copy[63], 0);
  EXPECT_EQ(CreateDataCopy(nullptr, 0).size(), 64u);
  std::vector<uint8_t> big(100, 7);
  EXPECT_EQ(CreateDataCopy(big.data(), 100), big);
}

}  // namespace
