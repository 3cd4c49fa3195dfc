// What the print job and print queue tests share: a job kind that notes its runs and its
// deletion, the messages shown, and plain windows that note what reaches them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/format.h"
#include "foundation/upcalls.h"
#include "platform/module.h"
#include "printing/printjob.h"
#include "printing/printqueue.h"
#include "win/user.h"

namespace printing::fixtures {

// The program's message box in the tests: each text and style noted, answered by `answer`.
struct ShownMessage {
  std::string text;
  uint16_t style;
};
inline std::vector<ShownMessage>& Shown() {
  static std::vector<ShownMessage> shown;
  return shown;
}
inline int16_t& Answer() {
  static int16_t answer = IDOK;
  return answer;
}
inline std::string MessageText(uint16_t id) {
  char text[256] = "";
  LoadString(platform_ThisModule(), id, text, sizeof text);
  return text;
}

class CMessageCapture {
 public:
  CMessageCapture() {
    Shown().clear();
    Answer() = IDOK;
    foundation::SetMessageModule(platform_ThisModule());
    foundation::Upcalls calls = foundation::GetUpcalls();
    calls.messageBox = [](const char* text, int16_t, uint16_t style, HWND) -> int16_t {
      Shown().push_back({text, style});
      return Answer();
    };
    m_previous = foundation::SetUpcalls(calls);
  }
  ~CMessageCapture() {
    foundation::SetUpcalls(m_previous);
    foundation::SetMessageModule(0);
  }

 private:
  foundation::Upcalls m_previous;
};

// A job whose body runs `body` and notes it; the log notes "run N" and "gone N".
inline std::vector<std::string>& JobLog() {
  static std::vector<std::string> log;
  return log;
}

class CTestJob : public CPrintJob {
 public:
  explicit CTestJob(int number, int16_t jobKind = PRINTJOB_PAGE, HWND ownerWindow = 0)
      : CPrintJob(ownerWindow), m_number(number) {
    kind = jobKind;
  }
  ~CTestJob() override { JobLog().push_back("gone " + std::to_string(m_number)); }
  std::function<void(CTestJob&, CTargetPrinter&)> body;

 protected:
  void PrintBody(CTargetPrinter& target) override {
    JobLog().push_back("run " + std::to_string(m_number));
    if (body) body(*this, target);
  }

 private:
  int m_number;
};

// A target printer with names but no contexts: enough for submission.
inline void NamePrinter(CTargetPrinter& target, const char* device = "Laser") {
  target.selection.device = device;
  target.selection.driver = "RASTER";
  target.selection.port = "LPT1:";
}

// Windows of a class that notes the messages reaching them.
struct SeenMessage {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
};
inline std::vector<SeenMessage>& Seen() {
  static std::vector<SeenMessage> seen;
  return seen;
}
inline HWND NotingWindow(HWND parent = 0) {
  static const bool registered = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wp, LPARAM lp) -> LRESULT {
      Seen().push_back({hwnd, message, wp});
      return DefWindowProc(hwnd, message, wp, lp);
    };
    wc.lpszClassName = "PrintTestNoting";
    return RegisterClass(&wc) != 0;
  }();
  (void)registered;
  return CreateWindow("PrintTestNoting", "", parent ? WS_CHILD | WS_VISIBLE : WS_OVERLAPPED, 0, 0,
                      100, 60, parent, 0, 0, nullptr);
}
inline bool WasSeen(HWND hwnd, UINT message, WPARAM wParam = WPARAM(-1)) {
  for (const SeenMessage& m : Seen())
    if (m.hwnd == hwnd && m.message == message && (wParam == WPARAM(-1) || m.wParam == wParam))
      return true;
  return false;
}

}  // namespace printing::fixtures
