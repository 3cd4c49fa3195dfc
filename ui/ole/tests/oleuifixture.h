// The object dialogs' tests: the program started with the object commands installed, the
// test server's class registered, the messages shown noted, and a way to look into a modal
// dialog while it runs.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/documentwindow.h"
#include "app/drawview.h"
#include "app/editcommands.h"
#include "app/globalobjects.h"
#include "app/mainframe.h"
#include "app/tests/modallook.h"
#include "app/tests/programstart.h"
#include "app/upcalls.h"
#include "buildpaths/testpaths.h"
#include "document/olesymbol.h"
#include "document/page.h"
#include "foundation/format.h"
#include "foundation/taskregistry.h"
#include "foundation/upcalls.h"
#include "framework/mainwindow.h"
#include "platform/classlib/winapp.h"
#include "platform/testkit/soundobj.h"
#include "platform/testkit/testkit.h"
#include "ui/ole/olecommand.h"
#include "win/shellapi.h"

namespace ole::uitest {

// Runs `look` from inside the modal loop once the dialog of the caption is shown.
class CModalLook : public app::CModalLook {
 public:
  CModalLook(const char* caption, std::function<void(HWND)> look)
      : app::CModalLook([caption] { return FindWindow(nullptr, caption); }, std::move(look)) {}
};

inline std::vector<std::string>& Messages() {
  static std::vector<std::string> shown;
  return shown;
}

// Selects the row of the text in the dialog's list.
inline void SelectRow(HWND dialog, const std::string& text) {
  HWND list = GetDlgItem(dialog, INSERTDLG_LIST);
  for (LRESULT i = 0; i < SendMessage(list, LB_GETCOUNT, 0, 0); ++i) {
    char row[256] = {};
    SendMessage(list, LB_GETTEXT, WPARAM(i), LPARAM(row));
    if (text == row) SendMessage(list, LB_SETCURSEL, WPARAM(i), 0);
  }
}

inline std::string MenuText(HMENU menu, UINT position) {
  char text[128] = {};
  GetMenuString(menu, position, text, sizeof text, MF_BYPOSITION);
  return text;
}

inline std::string ItemText(HWND dialog, int id) {
  char text[256] = {};
  GetDlgItemText(dialog, id, text, sizeof text);
  return text;
}

// The dialog as shown, against its reference image in tests/data/ole.
inline std::string CompareDialog(HWND dialog, const std::string& file) {
  RedrawWindow(dialog, nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  RECT r;
  GetWindowRect(dialog, &r);
  return testkit::CompareWithReference(testkit::ScreenArea(r),
                                       std::string(INKSTRA_TEST_DATA + "/ole/") + file);
}

class OleUiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::FreshHome();
    app::StartQuietlyForTests(true);
    foundation::CreateTaskRegistry(m_registry);
    app::ConstructGlobalObjects();
    InstallOleCommands();
    // The object commands' calls up, as the program's start installs them.
    app::AppUpcalls appCalls = app::GetAppUpcalls();
    OleUpcalls oleCalls = GetOleUpcalls();
    AddOleCommandCalls(appCalls, oleCalls);
    m_appCalls = std::make_unique<app::CScopedAppUpcalls>(appCalls);
    m_oleCalls = std::make_unique<CScopedOleUpcalls>(oleCalls);
    ASSERT_TRUE(app::StartProgramForTests());
    Messages().clear();
    foundation::Upcalls calls = foundation::GetUpcalls();
    calls.messageBox = [](const char* text, int16_t, uint16_t, HWND) -> int16_t {
      Messages().push_back(text);
      return IDYES;
    };
    m_previous = foundation::SetUpcalls(calls);
    server = std::make_unique<testkit::CSoundObjServer>();
    // A file type and the program's own class are never offered.
    RegSetValue(HKEY_CLASSES_ROOT, ".snd\\protocol\\StdFileEditing\\server", REG_SZ, "x.exe", 0);
    app::SettleForTests();
    main = framework::GetMainWindow();
    ASSERT_TRUE(main);
    ASSERT_NE(app::ActiveDocumentWindow(), nullptr);
  }
  void TearDown() override {
    app::StopProgramForTests(main);
    server.reset();
    foundation::SetUpcalls(m_previous);
    RemoveOleCommands();
    m_oleCalls.reset();
    m_appCalls.reset();
    foundation::DestroyTaskRegistry(m_registry);
    CWnd::DeleteTempMap();
  }

  app::CDrawView& View() { return app::ActiveDocumentWindow()->View(); }
  CDrawClientDoc& ClientDoc() { return app::ActiveDocumentWindow()->Document()->ClientDoc(); }
  std::vector<const document::COleSymbol*> ObjectSymbols() {
    std::vector<const document::COleSymbol*> out;
    const document::CLayer* layer = View().CurrentLayer();
    for (auto pos = layer->Symbols().GetHeadPosition(); pos; pos = layer->Symbols().Next(pos))
      if (auto* s = dynamic_cast<const document::COleSymbol*>(layer->Symbols().GetAt(pos)))
        out.push_back(s);
    return out;
  }
  void Command(uint16_t id) {
    SendMessage(main, WM_COMMAND, id, 0);
    app::SettleForTests();
  }
  // Insert Object with the first class chosen; the new item.
  CDrawOleItem* InsertSound() {
    CModalLook look("Insert Object", [](HWND dialog) {
      SelectRow(dialog, "Sound");
      SendMessage(dialog, WM_COMMAND, IDOK, MAKELPARAM(GetDlgItem(dialog, IDOK), BN_CLICKED));
    });
    Command(CMD_OLE_INSERT_OBJECT);
    EXPECT_TRUE(look.Looked());
    return ClientDoc().LiveItems().empty() ? nullptr : ClientDoc().LiveItems().back();
  }

  std::unique_ptr<testkit::CSoundObjServer> server;
  HWND main = 0;
  foundation::Upcalls m_previous;
  std::unique_ptr<foundation::TaskRegistry> m_registry;
  std::unique_ptr<app::CScopedAppUpcalls> m_appCalls;
  std::unique_ptr<CScopedOleUpcalls> m_oleCalls;
};

}  // namespace ole::uitest
