// The printing windows' tests: the program started with its windows of printing installed,
// the messages shown noted, and a way to look into a modal dialog while it runs.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/documentwindow.h"
#include "app/globalobjects.h"
#include "app/mainframe.h"
#include "app/ribbons.h"
#include "app/tests/modallook.h"
#include "app/tests/programstart.h"
#include "app/upcalls.h"
#include "foundation/format.h"
#include "foundation/upcalls.h"
#include "framework/mainwindow.h"
#include "platform/classlib/winapp.h"
#include "platform/testkit/testkit.h"
#include "printing/printjob.h"
#include "printing/printqueue.h"
#include "printing/targetprinter.h"
#include "ui/printing/printwindows.h"

namespace printing::uitest {

struct Shown {
  std::string text;
  uint16_t style;
};
inline std::vector<Shown>& Messages() {
  static std::vector<Shown> shown;
  return shown;
}

using app::CModalLook;

class PrintWindowsTest : public ::testing::Test {
 protected:
  // withDrawing: an untitled drawing window over the main area.
  void Start(bool withDrawing) {
    testkit::FreshHome();
    app::StartQuietlyForTests(withDrawing);
    app::ConstructGlobalObjects();
    ASSERT_TRUE(app::StartProgramForTests());
    InstallPrintingWindows(AfxGetInstanceHandle());
    // The windows' calls, as the program's start installs them.
    PrintingUpcalls printingCalls = GetPrintingUpcalls();
    AddPrintingWindowCalls(printingCalls);
    m_previousPrintingCalls = SetPrintingUpcalls(printingCalls);
    foundation::SetMessageModule(AfxGetInstanceHandle());
    Messages().clear();
    foundation::Upcalls calls = foundation::GetUpcalls();
    calls.messageBox = [](const char* text, int16_t, uint16_t style, HWND) -> int16_t {
      Messages().push_back({text, style});
      return IDOK;
    };
    m_previousCalls = foundation::SetUpcalls(calls);
    testkit::PumpMessages();
    main = framework::GetMainWindow();
    ASSERT_TRUE(main);
  }
  void SetUp() override { Start(false); }
  void TearDown() override {
    app::SetAppUpcalls(m_previousAppCalls);
    CTargetPrinter& target = GetTargetPrinter();
    DeleteAllPendingJobs(target.pendingJobs);
    target.runningJob = nullptr;
    target.busy = 0;
    RemovePrintingWindows();
    foundation::SetUpcalls(m_previousCalls);
    SetPrintingUpcalls(m_previousPrintingCalls);
    foundation::SetMessageModule(0);
    app::StopProgramForTests(main);
    CWnd::DeleteTempMap();
  }
  static std::string TextOf(HWND window) {
    char text[512] = "";
    GetWindowText(window, text, sizeof text);
    return text;
  }
  static std::string ItemText(HWND dialog, int id) { return TextOf(GetDlgItem(dialog, id)); }
  // The active document window shows its page sorter with these pages selected (one '1' or
  // '0' per page), as the slide show reports them.
  static std::string& SorterMarks() {
    static std::string marks;
    return marks;
  }
  static void ShowSorter(const std::string& marks) {
    SorterMarks() = marks;
    app::AppUpcalls calls = app::GetAppUpcalls();
    calls.sorterSelection = [](app::CMDIChildFrame&, int16_t) { return SorterMarks(); };
    app::SetAppUpcalls(calls);
    if (app::CMDIChildFrame* window = app::ActiveDocumentWindow())
      app::SyncPageLayerBars(1, *window);
  }

  HWND main = 0;
  foundation::Upcalls m_previousCalls;
  PrintingUpcalls m_previousPrintingCalls;
  app::AppUpcalls m_previousAppCalls = app::GetAppUpcalls();
};

}  // namespace printing::uitest
