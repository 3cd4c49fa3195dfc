// What the clipboard tests share: the clipboard object joined with a window that hands it
// the clipboard messages as the program's frame does, the program's message box answering
// as told, and small symbols to copy.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "document/groupsymbol.h"
#include "document/rectshape.h"
#include "document/textsymbol.h"
#include "foundation/format.h"
#include "foundation/taskregistry.h"
#include "foundation/upcalls.h"
#include "ole/clipboard.h"
#include "ole/renderers.h"
#include "platform/module.h"
#include "text/textblock.h"
#include "text/textsymbolstream.h"
#include "win/user.h"

namespace ole::fixtures {

// Collects the text of each message box, the newest last. Being a static inside an inline
// function, the list is one and the same for every source file that includes this header.
inline std::vector<std::string>& Asked() {
  static std::vector<std::string> asked;
  return asked;
}
// What the replaced message box returns. SetUp puts it back to IDNO, so a test that wants another
// answer sets it after that.
inline int16_t& Answer() {
  static int16_t answer = IDNO;
  return answer;
}

// The frame's part: every clipboard message goes to the clipboard object.
inline LRESULT CALLBACK OwnerProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp) {
  // There may be no clipboard object: TearDown deletes it before the window. Messages that arrive
  // then take the default path.
  CClipboard* c = GetClipboard();
  if (c) switch (message) {
      case WM_CHANGECBCHAIN:
        // wp is the window leaving the viewer chain, and the low word of lp is the one after it.
        c->OnChangeCbChain(HWND(wp), HWND(LOWORD(lp)));
        return 0;
      case WM_DRAWCLIPBOARD:
        c->OnDrawClipboard();
        return 0;
      case WM_DESTROYCLIPBOARD:
        c->OnDestroyClipboard();
        return 0;
      case WM_RENDERFORMAT:
        c->OnRenderFormat(UINT(wp));
        return 0;
      case WM_RENDERALLFORMATS:
        c->OnRenderAllFormats();
        return 0;
      default:
        break;
    }
  return DefWindowProc(hwnd, message, wp, lp);
}

// The result of RegisterClass is ignored because each test registers the same name again. A class
// keeps the procedure it was first registered with, so one name must always go with one procedure.
inline HWND NewWindow(const char* cls, WNDPROC proc) {
  WNDCLASS wc{};
  wc.lpfnWndProc = proc;
  wc.lpszClassName = cls;
  RegisterClass(&wc);
  return CreateWindow(cls, "", WS_OVERLAPPED, 0, 0, 200, 100, 0, 0, 0, nullptr);
}

// Takes the whole block, so a terminating zero and any padding counted by GlobalSize are part of
// the string. A block that cannot be locked gives an empty string.
inline std::string BlockText(HANDLE h) {
  const char* p = static_cast<const char*>(GlobalLock(HGLOBAL(h)));
  std::string s = p ? std::string(p, GlobalSize(HGLOBAL(h))) : "";
  GlobalUnlock(HGLOBAL(h));
  return s;
}

class ClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The task registry has to exist before handlers are registered in it, so it comes first here
    // and is destroyed last in TearDown.
    foundation::CreateTaskRegistry(m_registry);
    text::RegisterTextFileHandlers();
    foundation::SetMessageModule(platform_ThisModule());
    Asked().clear();
    Answer() = IDNO;
    // Only the message box is replaced in a copy of the calls in force; the previous set is kept
    // for TearDown.
    foundation::Upcalls calls = foundation::GetUpcalls();
    calls.messageBox = [](const char* text, int16_t, uint16_t, HWND) -> int16_t {
      Asked().push_back(text);
      return Answer();
    };
    m_previous = foundation::SetUpcalls(calls);
    clipboard = std::make_unique<CClipboard>();
    owner = NewWindow("OleTestOwner", &OwnerProc);
    ASSERT_EQ(clipboard->JoinChain(owner), 1);
    RegisterClipboardFormats(clipboard.get());
  }
  void TearDown() override {
    // The clipboard is emptied while its object and owner window still exist, so the owner can
    // still be told that its data is gone.
    if (OpenClipboard(0)) {
      EmptyClipboard();
      CloseClipboard();
    }
    clipboard.reset();
    if (IsWindow(owner)) DestroyWindow(owner);
    foundation::SetUpcalls(m_previous);
    foundation::SetMessageModule(0);
    foundation::DestroyTaskRegistry(m_registry);
  }

  // The formats on the clipboard in their order, with whether each has data yet.
  std::vector<std::pair<UINT, bool>> Formats() {
    std::vector<std::pair<UINT, bool>> out;
    if (!OpenClipboard(0)) return out;
    for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f))
      out.push_back({f, false});
    CloseClipboard();
    return out;
  }
  // A failed read and a null handle both give "(none)", which keeps them apart from an empty
  // block. The handle is not freed here.
  std::string Read(UINT format) {
    HANDLE h = 0;
    if (!clipboard->GetData(format, h) || !h) return "(none)";
    return BlockText(h);
  }

  // The list holds the new symbol; the returned pointer is borrowed and good only while some list
  // or reference keeps the symbol alive.
  static const document::CSymbol* AddRect(SymbolList& list, geometry::BoundsL r) {
    auto* s = new document::CGroupSymbol(new document::CRectShape(r));
    EXPECT_NE(list.InsertSharedInList(nullptr, s), nullptr);
    return s;
  }
  // Like AddRect, returns a borrowed pointer to a symbol the list holds.
  static const document::CSymbol* AddText(SymbolList& list, const char* chars) {
    graphics::FontRecord font{};
    std::strcpy(font.faceName, "Liberation Sans");
    font.height = 2400;
    auto* symbol = new text::CStoredTextSymbol(foundation::TryNewShared<text::CTextBlock>(
        chars, &font, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_NE(list.InsertSharedInList(nullptr, symbol), nullptr);
    return symbol;
  }

  std::unique_ptr<CClipboard> clipboard;
  HWND owner = 0;

 private:
  foundation::Upcalls m_previous;
  std::unique_ptr<foundation::TaskRegistry> m_registry;
};

}  // namespace ole::fixtures
