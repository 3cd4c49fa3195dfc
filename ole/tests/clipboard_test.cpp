// The clipboard object: its formats and paste table, the viewer chain, delayed rendering and
// the question at exit.
#include "ole/clipboard.h"

#include "ole/tests/olefixture.h"

namespace ole {
namespace {

using fixtures::Answer;
using fixtures::Asked;
using fixtures::ClipboardTest;

TEST_F(ClipboardTest, FormatsRegisterInOrderAndThePasteTableHasSevenEntries) {
  char name[32] = {};
  const std::pair<UINT, const char*> registered[] = {{clipboard->nativeFormat, "ONX_GRAPHIC"},
                                                     {clipboard->textFormat, "ONX_TXT"},
                                                     {clipboard->rtfFormat, "Rich Text Format"},
                                                     {clipboard->imageFormat, "ONX_IMAGE"},
                                                     {clipboard->fileNameFormat, "FileName"}};
  for (const auto& [format, text] : registered) {
    ASSERT_GE(format, 0xC000u);
    GetClipboardFormatName(format, name, sizeof name);
    EXPECT_STREQ(name, text);
  }
  EXPECT_EQ(clipboard->rtfNameId, 25858);
  EXPECT_EQ(clipboard->imageNameId, 25860);
  const std::vector<std::pair<UINT, std::string>> expected = {
      {clipboard->imageFormat, "Ornivex Image Format"},
      {clipboard->rtfFormat, "Rich Text Format"},
      {CF_TEXT, "Text"},
      {CF_OEMTEXT, "OEM Text"},
      {CF_METAFILEPICT, "Picture"},
      {CF_DIB, "DIB Bitmap"},
      {CF_BITMAP, "Bitmap"}};
  // A second registration gives the same table, not a longer one.
  for (int round = 0; round < 2; ++round) {
    RegisterClipboardFormats(clipboard.get());
    ASSERT_EQ(clipboard->PasteTable().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(clipboard->PasteTable()[i].format, expected[i].first);
      EXPECT_EQ(clipboard->PasteTable()[i].name, expected[i].second);
    }
    // The names of image files another program copied come before the texts that carry the
    // same names, after the program's own image.
    std::vector<UINT> priority = {clipboard->imageFormat, clipboard->fileNameFormat};
    for (size_t i = 1; i < expected.size(); ++i) priority.push_back(expected[i].first);
    EXPECT_EQ(clipboard->PriorityList(), priority);
  }
  RegisterClipboardFormats(nullptr);  // nothing happens
  // The exit frees the table; a second time, or without a clipboard, nothing happens.
  for (int round = 0; round < 2; ++round) {
    DestroyPasteFormatTable(clipboard.get());
    EXPECT_TRUE(clipboard->PasteTable().empty());
    EXPECT_TRUE(clipboard->PriorityList().empty());
  }
  DestroyPasteFormatTable(nullptr);
}

TEST_F(ClipboardTest, ADelayedFormatIsSeenAtOnceAndRenderedWhenAskedForOnly) {
  struct Counting : CClipboardRenderer {
    explicit Counting(int& n) : renders(n) {}
    UINT GetFormat() const override { return CF_TEXT; }
    HANDLE Render() override {
      ++renders;
      HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 3);
      std::memcpy(GlobalLock(h), "hi", 3);
      GlobalUnlock(h);
      return h;
    }
    int& renders;
  };
  int renders = 0;
  ASSERT_EQ(clipboard->PutRenderer(std::make_unique<Counting>(renders), true, true), 1);
  EXPECT_EQ(renders, 0);
  UINT found = 0;
  EXPECT_EQ(clipboard->GetPriorityFormat(clipboard->PriorityList().data(),
                                         int(clipboard->PriorityList().size()), found),
            1);
  EXPECT_EQ(found, UINT(CF_TEXT));
  EXPECT_EQ(Read(CF_TEXT).substr(0, 2), "hi");
  EXPECT_EQ(renders, 1);
  EXPECT_EQ(clipboard->PendingCount(), 1u);  // the renderer stays pending
  // A renderer that renders nothing places nothing at once, and is gone.
  struct Empty : CClipboardRenderer {
    UINT GetFormat() const override { return CF_DIB; }
    HANDLE Render() override { return 0; }
  };
  EXPECT_EQ(clipboard->PutRenderer(std::make_unique<Empty>(), false, false), 0);
  EXPECT_EQ(clipboard->PendingCount(), 1u);
  EXPECT_EQ(clipboard->HasNativeData(), 0);
}

TEST_F(ClipboardTest, AChangeOfChainNamingTheNextViewerReplacesItWithoutPassingItOn) {
  static std::vector<UINT> seen;
  seen.clear();
  // A viewer that joined before the owner: the owner's next viewer.
  clipboard->LeaveChain();
  HWND earlier = fixtures::NewWindow("OleTestEarlier", [](HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_CHANGECBCHAIN || m == WM_DRAWCLIPBOARD) seen.push_back(m);
    return DefWindowProc(h, m, w, l);
  });
  SetClipboardViewer(earlier);
  ASSERT_EQ(clipboard->JoinChain(owner), 1);
  ASSERT_EQ(clipboard->NextViewer(), earlier);
  seen.clear();
  HWND later = fixtures::NewWindow("OleTestLater", &DefWindowProc);
  clipboard->OnChangeCbChain(earlier, later);
  EXPECT_EQ(clipboard->NextViewer(), later);
  EXPECT_TRUE(seen.empty());
  clipboard->OnChangeCbChain(later, earlier);
  clipboard->OnChangeCbChain(HWND(12345), 0);  // not the next one: passed on
  EXPECT_EQ(seen, std::vector<UINT>{WM_CHANGECBCHAIN});
  // A change of the clipboard goes on down the chain and tells the listeners once.
  struct Listener : foundation::CStateListener {
    void OnChange(foundation::CStateContext*) override { ++told; }
    int told = 0;
  } listener;
  ClipboardStateContext().AddListener(&listener);
  seen.clear();
  clipboard->OnDrawClipboard();
  EXPECT_EQ(listener.told, 1);
  EXPECT_EQ(seen, std::vector<UINT>{WM_DRAWCLIPBOARD});
  EXPECT_TRUE(clipboard->ClipboardSeen());
  ClipboardStateContext().RemoveListener(&listener);
  clipboard->LeaveChain();
  EXPECT_EQ(clipboard->GetOwnerWindow(), HWND(0));
  DestroyWindow(earlier);
  DestroyWindow(later);
}

// Another program of the host may have taken the clipboard without a message: asked again,
// the listeners hear of it once, and never while the program owns the clipboard.
TEST_F(ClipboardTest, ARecheckTellsTheListenersOfAChangeNoMessageTold) {
  struct Listener : foundation::CStateListener {
    void OnChange(foundation::CStateContext*) override { ++told; }
    int told = 0;
  } listener;
  ClipboardStateContext().AddListener(&listener);
  ASSERT_TRUE(OpenClipboard(owner));
  EmptyClipboard();
  SetClipboardData(CF_TEXT, GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 4));
  CloseClipboard();
  listener.told = 0;
  clipboard->RecheckOtherOwner();
  EXPECT_EQ(listener.told, 0);
  // A viewer in front that passes nothing on: the change reaches the clipboard object unseen.
  HWND deaf = fixtures::NewWindow("OleTestDeafViewer", &DefWindowProc);
  const HWND next = SetClipboardViewer(deaf);
  ASSERT_TRUE(OpenClipboard(deaf));
  EmptyClipboard();
  CloseClipboard();
  EXPECT_EQ(listener.told, 0);
  clipboard->RecheckOtherOwner();
  EXPECT_EQ(listener.told, 1);
  clipboard->RecheckOtherOwner();
  EXPECT_EQ(listener.told, 1);
  ChangeClipboardChain(deaf, next);
  ClipboardStateContext().RemoveListener(&listener);
  DestroyWindow(deaf);
}

TEST_F(ClipboardTest, EmptyingByAnotherFreesOnlyTheDataOfPrivateFormats) {
  ASSERT_TRUE(OpenClipboard(owner));
  EmptyClipboard();
  HGLOBAL privateData = GlobalAlloc(GMEM_MOVEABLE, 16);
  HGLOBAL text = GlobalAlloc(GMEM_MOVEABLE, 4);
  std::memcpy(GlobalLock(text), "abc", 4);
  GlobalUnlock(text);
  SetClipboardData(CF_PRIVATEFIRST + 3, privateData);
  SetClipboardData(CF_TEXT, text);
  CloseClipboard();
  EXPECT_EQ(clipboard->SetData(CF_PRIVATEFIRST, GlobalAlloc(GMEM_MOVEABLE, 1), false), 0);
  EXPECT_EQ(GlobalSize(privateData), 16u);
  // The object frees its private block while the clipboard still holds the text.
  ASSERT_TRUE(OpenClipboard(0));
  clipboard->OnDestroyClipboard();
  EXPECT_EQ(GlobalSize(privateData), 0u);
  EXPECT_EQ(GlobalSize(text), 4u);
  CloseClipboard();
}

TEST_F(ClipboardTest, TheExitQuestionComesOnlyWhileTheProgramOwnsTheClipboard) {
  SymbolList symbols;
  AddRect(symbols, {0, 0, 2540, 2540});
  struct Case {
    int16_t answer;
    bool dataStays;
  };
  for (const Case c : {Case{IDYES, true}, Case{IDNO, false}}) {
    SCOPED_TRACE(c.answer);
    Asked().clear();
    Answer() = c.answer;
    ASSERT_EQ(CopySelectionToClipboard(symbols, true), 1);
    EXPECT_GT(clipboard->PendingCount(), 0u);
    EXPECT_EQ(clipboard->OfferToKeepData("Leave data in clipboard?", "Inkstra"), 1);
    EXPECT_EQ(Asked(), std::vector<std::string>{"Leave data in clipboard?"});
    // Yes rendered every format: the drawing data is there without its renderer.
    clipboard->DiscardAllRenderers();
    HANDLE h = 0;
    ASSERT_TRUE(OpenClipboard(0));
    h = GetClipboardData(clipboard->nativeFormat);
    CloseClipboard();
    EXPECT_EQ(h != 0, c.dataStays);
  }
  // Another program's data: no question.
  ASSERT_TRUE(OpenClipboard(0));
  EmptyClipboard();
  CloseClipboard();
  Asked().clear();
  EXPECT_EQ(clipboard->OfferToKeepData("Leave data in clipboard?", "Inkstra"), 0);
  EXPECT_TRUE(Asked().empty());
}

}  // namespace
}  // namespace ole
