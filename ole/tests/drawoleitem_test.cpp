// The drawing's OLE items and client document over the broker's test server: items from the
// clipboard and from Insert, their names, their records in drawings, their verbs.
#include "ole/drawoleitem.h"

#include <filesystem>
#include <string>
#include <vector>

#include "nativefile/clipboarddrawing.h"
#include "ole/clientdoc.h"
#include "ole/tests/olefixture.h"
#include "platform/platform.h"
#include "platform/testkit/soundobj.h"
#include "platform/testkit/testkit.h"
#include "win/kernel.h"
#include "win/shellapi.h"

namespace ole {
namespace {

using fixtures::Asked;
using fixtures::ClipboardTest;

// Takes the place of the drawing's window for the items under test. It counts or lists their
// callbacks, so a test can check both that a call came and how often.
class CTestSite : public COleContainerSite {
 public:
  explicit CTestSite(HWND window) : m_window(window) {}
  int16_t ReleaseTarget(HWND) override {
    ++released;
    return 1;
  }
  void OnItemChanged(CDrawOleItem&) override { ++changed; }
  HWND GetWindow() override { return m_window; }
  int16_t InsertItemSymbol(CDrawOleItem& item, HWND) override {
    // The shared reference keeps the symbol alive after the call, until the test or TearDown
    // clears the list.
    symbols.push_back(foundation::SharedRef<document::CSymbol>(new document::COleSymbol(&item)));
    return 1;
  }
  void BeforeLinkChange(CDrawOleItem&, int16_t kind) override { linkChanges.push_back(kind); }

  int released = 0, changed = 0;
  std::vector<foundation::SharedRef<document::CSymbol>> symbols;
  std::vector<int16_t> linkChanges;

 private:
  HWND m_window;
};

// The temporary files the items leave, by their prefix.
int TempFilesLeft() {
  char path[144] = {};
  // A unique number other than zero makes this call only build a name. No file is created, so
  // finding the directory does not change the count.
  GetTempFileName(0, "tmp", 1, path);
  const std::filesystem::path dir = std::filesystem::path(testkit::HostPath(path)).parent_path();
  int n = 0;
  // A directory that does not exist counts as holding no files.
  if (std::filesystem::exists(dir))
    for (const auto& entry : std::filesystem::directory_iterator(dir))
      if (entry.path().filename().string().rfind("~TMP", 0) == 0) ++n;
  return n;
}

// Reads four bytes, lowest first: 01 05 00 00 gives 0x0501. The casts to uint8_t keep bytes of
// 0x80 and up from being sign-extended into the higher ones. The caller must make sure that four
// bytes follow the position.
uint32_t Le32At(const std::string& s, size_t at) {
  return uint32_t(uint8_t(s[at])) | uint32_t(uint8_t(s[at + 1])) << 8 |
         uint32_t(uint8_t(s[at + 2])) << 16 | uint32_t(uint8_t(s[at + 3])) << 24;
}

// Gives each test a registered client document, made active, with a recording site and a test
// server. The clock is fixed because item names contain the time.
class OleItemTest : public ClipboardTest {
 protected:
  void SetUp() override {
    ClipboardTest::SetUp();
    RegisterOleItemFactory();
    platform::WallTime t;
    t.year = 1994;
    t.month = 11;
    t.day = 1;
    t.hour = 10;
    t.minute = 5;
    t.second = 7;
    platform::SetWallClockForTests(t);
    site = std::make_unique<CTestSite>(owner);
    doc = std::make_unique<CDrawClientDoc>();
    ASSERT_EQ(doc->RegisterOleFormats("C:\\ART\\DRAWING.DRW", site.get()), 1);
    SetActiveClientDoc(doc.get());
  }
  void TearDown() override {
    // The order matters: the document stops being the active one before it is destroyed, and the
    // site's symbols, which refer to its items, are released while it still exists.
    SetActiveClientDoc(nullptr);
    site->symbols.clear();
    doc.reset();
    platform::ClearWallClockForTests();
    ClipboardTest::TearDown();
  }
  // Makes an item from what the server last put on the clipboard, which is open only while the
  // object is created. The checks are EXPECT because ASSERT cannot be used in a function that
  // returns a value.
  CDrawOleItem* PasteItem() {
    auto* item = new CDrawOleItem(doc.get());
    EXPECT_TRUE(OpenClipboard(owner));
    EXPECT_TRUE(item->CreateFromClipboard(doc->NewItemName().c_str()));
    CloseClipboard();
    item->UpdateExtent();
    item->UpdateHostNames();
    return item;
  }

  testkit::CSoundObjServer server;
  std::unique_ptr<CTestSite> site;
  std::unique_ptr<CDrawClientDoc> doc;
};

TEST_F(OleItemTest, AnItemSharedByTwoSymbolsIsWrittenOnceAndReadBackAsOne) {
  ASSERT_TRUE(server.CopyToClipboard(owner, "beep", 2540, 1270));
  CDrawOleItem* item = PasteItem();
  // The server was given 2540 x 1270 in 0.01 mm; the item holds ten times that, in units of 25400
  // to the inch.
  EXPECT_EQ(item->Extent(), (geometry::BoundsL{0, 0, 25400, 12700}));
  SymbolList symbols;
  ASSERT_NE(symbols.InsertSharedInList(nullptr, new document::COleSymbol(item)), nullptr);
  ASSERT_NE(symbols.InsertSharedInList(nullptr, new document::COleSymbol(item)), nullptr);
  // With the stored method the record's bytes can be searched for directly in the block.
  HGLOBAL block = nativefile::WriteClipboardDrawing(symbols, stream::BLOCKMETHOD_STORED);
  ASSERT_NE(block, HGLOBAL(0));
  EXPECT_EQ(TempFilesLeft(), 0);
  const std::string bytes = fixtures::BlockText(block);
  // The length is passed because the key contains zero bytes, at which a plain literal would end.
  const std::string key("\x01\x00\x03\x00", 4);
  const size_t first = bytes.find(key);
  ASSERT_NE(first, std::string::npos);
  const size_t second = bytes.find(key, first + 4);
  ASSERT_NE(second, std::string::npos);
  // The first record numbers the item and holds N bytes of the object, which begin with
  // the object layout's version and format; the second only refers back.
  EXPECT_GT(int32_t(Le32At(bytes, first + 4)), 0);
  const uint32_t n = Le32At(bytes, first + 8);
  EXPECT_GT(n, 20u);
  EXPECT_EQ(Le32At(bytes, first + 12), 0x0501u);
  EXPECT_EQ(Le32At(bytes, first + 16), 2u);
  // The sign tells the records apart: a positive number introduces an item, a negative one points
  // back to an item already written.
  EXPECT_LT(int32_t(Le32At(bytes, second + 4)), 0);

  SymbolList read;
  ASSERT_EQ(nativefile::ReadClipboardDrawing(block, read), 1);
  GlobalFree(block);
  EXPECT_EQ(TempFilesLeft(), 0);
  auto pos = read.GetHeadPosition();
  const auto* a = OleItemOfPicture(document::GetPictureOfSymbol(SymbolList::GetAt(pos)));
  const auto* b =
      OleItemOfPicture(document::GetPictureOfSymbol(SymbolList::GetAt(SymbolList::Next(pos))));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  // Reading builds an item of its own and does not find the pasted one again, though both belong
  // to the active document.
  EXPECT_NE(a, item);
  EXPECT_EQ(a->Extent(), item->Extent());
  std::string cls, file, name;
  ASSERT_TRUE(const_cast<CDrawOleItem*>(a)->GetLinkParts(cls, file, name));
  EXPECT_EQ(cls, "SoundObj");
  // One item was pasted and one read; had the second record made its own, there would be three.
  EXPECT_EQ(doc->LiveItems().size(), 2u);
}

// The object information names the class as the registration database describes it, or by
// the class name when the database does not know it.
TEST_F(OleItemTest, TheClassDisplayNameIsTheRegisteredDescription) {
  ASSERT_TRUE(server.CopyToClipboard(owner, "beep", 2540, 1270));
  CDrawOleItem* item = PasteItem();
  std::string name = "old";
  ASSERT_TRUE(GetOleClassDisplayName(*item, name));
  EXPECT_EQ(name, "Sound");
  // An empty description counts as an unknown class, so the class name is used instead.
  RegSetValue(HKEY_CLASSES_ROOT, "SoundObj", REG_SZ, "", 0);
  ASSERT_TRUE(GetOleClassDisplayName(*item, name));
  EXPECT_EQ(name, "SoundObj");
  // Puts the description back so that the emptied one does not outlast this check.
  RegSetValue(HKEY_CLASSES_ROOT, "SoundObj", REG_SZ, "Sound", 0);
  // An item without an object has no class: the call fails and also clears the name left from the
  // call before.
  CDrawOleItem blank(doc.get());
  EXPECT_FALSE(GetOleClassDisplayName(blank, name));
  EXPECT_EQ(name, "");
}

TEST_F(OleItemTest, NamesFollowTheDocumentAndStayApart) {
  ASSERT_TRUE(server.CopyToClipboard(owner, "beep", 2540, 1270));
  CDrawOleItem* one = PasteItem();
  CDrawOleItem* two = PasteItem();
  // 1994-11-1 10:05:07, a Tuesday: the numbers run together unpadded.
  EXPECT_EQ(one->GetName(), "DRAWING.DRW#199411110573");
  // The number is 1994, 11, 1, 10, 5, 7 and then 3 for Tuesday, counting Sunday as 1. The clock
  // stands still, so the second item would get the same name, and a suffix keeps them apart; the
  // clone takes the next one.
  EXPECT_EQ(two->GetName(), "DRAWING.DRW#199411110573-2");
  CDrawOleItem clone(*one);
  EXPECT_EQ(clone.GetName(), "DRAWING.DRW#199411110573-3");
  EXPECT_EQ(clone.Extent(), one->Extent());
  // Without the file name and number this name no longer follows the document, so saving under
  // another name leaves it alone. The other item changes only the part before the number sign.
  two->Rename("plain");
  doc->NotifySavedAs("C:\\OTHER\\NEW.DRW");
  EXPECT_EQ(one->GetName(), "NEW.DRW#199411110573");
  EXPECT_EQ(two->GetName(), "plain");
  EXPECT_EQ(doc->Name(), "C:\\OTHER\\NEW.DRW");

  // A document with no path uses a fixed word where the file name would stand.
  CDrawClientDoc untitled;
  ASSERT_EQ(untitled.RegisterOleFormats("", site.get()), 1);
  EXPECT_EQ(untitled.NewItemName(), "Untitled#199411110573");
}

TEST_F(OleItemTest, AnInsertedObjectGetsItsSymbolWithItsFirstPictureOrGoesWhenClosedBlank) {
  auto* blank = new CDrawOleItem(doc.get(), true, owner);
  ASSERT_TRUE(blank->CreateNewObject("SoundObj", doc->NewItemName().c_str()));
  // With no picture yet there is no size to take over, so the extent is a default of one inch
  // square, 25400 units.
  EXPECT_EQ(blank->UpdateExtent(), 0);
  EXPECT_EQ(blank->Extent(), (geometry::BoundsL{0, 0, 25400, 25400}));
  // The object pointer is taken first, because closing the blank object removes its item, and the
  // item must not be used after that.
  LPOLEOBJECT object = blank->m_lpObject;
  server.Close(object);
  EXPECT_TRUE(site->symbols.empty());
  EXPECT_TRUE(doc->LiveItems().empty());

  auto* item = new CDrawOleItem(doc.get(), true, owner);
  ASSERT_TRUE(item->CreateNewObject("SoundObj", doc->NewItemName().c_str()));
  // The first picture completes the insertion: the site gets the symbol, and the item is no longer
  // pending.
  server.Edit(item->m_lpObject, 2540, 1270);
  ASSERT_EQ(site->symbols.size(), 1u);
  EXPECT_FALSE(item->IsInsertPending());
  // The blank item let its target go as it went, this one on its first picture.
  EXPECT_EQ(site->released, 2);
  EXPECT_EQ(site->changed, 1);
  EXPECT_EQ(item->Extent(), (geometry::BoundsL{0, 0, 25400, 12700}));
  server.Edit(item->m_lpObject, 1270, 1270);
  // A later picture only reports a change; a second symbol here would put the same object in the
  // drawing twice.
  EXPECT_EQ(site->symbols.size(), 1u);
  EXPECT_EQ(site->changed, 2);
  // Closed with a picture, it stays.
  server.Close(item->m_lpObject);
  EXPECT_EQ(doc->LiveItems().size(), 1u);
}

TEST_F(OleItemTest, VerbsAreFoundByTheirUpperCaseTextAndRunOnTheObject) {
  ASSERT_TRUE(server.CopyToClipboard(owner, "beep", 2540, 1270));
  CDrawOleItem* item = PasteItem();
  int16_t index = -1;
  // The case of the text does not matter, as the lower-case word below shows. The index found is
  // the number that DoVerb takes.
  EXPECT_EQ(item->FindVerb("Play", index), 1);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(item->FindVerb("edit", index), 1);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(item->FindVerb("Open", index), 0);
  item->DoVerb(owner, nullptr, 1);
  EXPECT_EQ(server.calls.back(), "verb 1");
  // A failing verb reports its status.
  Asked().clear();
  item->DoVerb(owner, nullptr, 4);
  ASSERT_EQ(Asked().size(), 1u);
  EXPECT_EQ(Asked()[0], "Failed to perform server operation.");
  // A picture has no verbs.
  auto* picture = new CDrawOleItem(doc.get());
  ASSERT_TRUE(OpenClipboard(owner));
  ASSERT_TRUE(picture->CreateStaticFromClipboard("p"));
  CloseClipboard();
  // The number of server calls is noted first, so the check shows that a verb on a static picture
  // does not reach the server.
  const size_t calls = server.calls.size();
  picture->DoVerb(owner, nullptr, 0);
  EXPECT_EQ(server.calls.size(), calls);
  EXPECT_EQ(picture->FindVerb("Play", index), 0);
}

// Object records that do not hold an object leave their symbols without one and warn; none
// crashes or leaves a temporary file.
TEST_F(OleItemTest, ObjectRecordsThatCannotBeReadLeaveTheSymbolWithoutAnObject) {
  ASSERT_TRUE(server.CopyToClipboard(owner, "beep", 2540, 1270));
  CDrawOleItem* item = PasteItem();
  SymbolList symbols;
  ASSERT_NE(symbols.InsertSharedInList(nullptr, new document::COleSymbol(item)), nullptr);
  HGLOBAL block = nativefile::WriteClipboardDrawing(symbols, stream::BLOCKMETHOD_STORED);
  ASSERT_NE(block, HGLOBAL(0));
  const std::string good = fixtures::BlockText(block);
  GlobalFree(block);
  const size_t at = good.find(std::string("\x01\x00\x03\x00", 4));
  ASSERT_NE(at, std::string::npos);
  // Makes a copy of the good block with four bytes replaced, lowest first, at an offset from the
  // record's key. Offset 4 is the item number, 8 the byte count, 16 the object's format and 20 the
  // length of its class name.
  auto with = [&](size_t offset, uint32_t value) {
    std::string b = good;
    for (int i = 0; i < 4; ++i) b[at + offset + i] = char(value >> (8 * i));
    return b;
  };
  // Each case damages one field and leaves the rest good. The last one, 0xFFFF0005, is -65531 when
  // read as signed, so it is taken as a back reference, to a number that no record introduced.
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"more bytes than the record holds", with(8, 0x7FFFFFF0)},
      {"fewer bytes than the object", with(8, 10)},
      {"no object layout", with(16, 77)},
      {"a picture of another class", with(16, 3)},
      {"a class name of any length", with(20, 0xFFFFFFFF)},
      {"a back reference to nothing written", with(4, 0xFFFF0005)},
  };
  for (const Case& c : cases) {
    HGLOBAL bad = GlobalAlloc(GMEM_MOVEABLE, c.bytes.size());
    std::memcpy(GlobalLock(bad), c.bytes.data(), c.bytes.size());
    GlobalUnlock(bad);
    SymbolList read;
    const int16_t result = nativefile::ReadClipboardDrawing(bad, read);
    // The block can go before the checks, since the symbols read do not depend on it.
    GlobalFree(bad);
    // Refusing the whole drawing is accepted as well; only a drawing that was read must have its
    // symbol without an object. The check for temporary files applies in both cases.
    if (result) {
      EXPECT_EQ(
          OleItemOfPicture(document::GetPictureOfSymbol(SymbolList::GetAt(read.GetHeadPosition()))),
          nullptr)
          << c.what;
    }
    EXPECT_EQ(TempFilesLeft(), 0) << c.what;
  }
  // The good one still reads.
  SymbolList read;
  // The block is rebuilt from the saved bytes because the original was freed once they were
  // copied. Reading it last shows that the failed reads left nothing behind that spoils a good
  // one.
  HGLOBAL again = GlobalAlloc(GMEM_MOVEABLE, good.size());
  std::memcpy(GlobalLock(again), good.data(), good.size());
  GlobalUnlock(again);
  ASSERT_EQ(nativefile::ReadClipboardDrawing(again, read), 1);
  GlobalFree(again);
  EXPECT_NE(
      OleItemOfPicture(document::GetPictureOfSymbol(SymbolList::GetAt(read.GetHeadPosition()))),
      nullptr);
}

}  // namespace
}  // namespace ole
