// Steps that run inside the started program's modal dialogs: the frame is the owner of every
// modal run, so its idle message runs the next step with the dialog shown, then ends the
// dialog with Cancel unless the step ended it; and message boxes answered from a list, their
// texts kept. A fixture holds one CModalSteps while the program runs.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/format.h"
#include "foundation/upcalls.h"
#include "platform/classlib/wnd.h"
#include "win/windows.h"

namespace app::test {

struct ModalStepState {
  WNDPROC frameProc = nullptr;
  std::vector<std::function<void(HWND)>> steps;
  std::vector<std::string> messages;
  // Answers of the message boxes in turn; Yes once they run out.
  std::vector<int16_t> answers;
};

inline ModalStepState& Steps() {
  static ModalStepState state;
  return state;
}

inline LRESULT CALLBACK StepFrameProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  ModalStepState& state = Steps();
  if (msg == WM_ENTERIDLE && !state.steps.empty()) {
    auto step = std::move(state.steps.front());
    state.steps.erase(state.steps.begin());
    HWND dialog = HWND(LOWORD(lp));
    step(dialog);
    if (IsWindow(dialog))
      SendMessage(dialog, WM_COMMAND, IDCANCEL, MAKELONG(GetDlgItem(dialog, IDCANCEL), BN_CLICKED));
  }
  return CallWindowProc(state.frameProc, hwnd, msg, wp, lp);
}

inline int16_t AnswerFromSteps(const char* text, int16_t, uint16_t, HWND) {
  ModalStepState& state = Steps();
  state.messages.push_back(text);
  if (state.answers.empty()) return IDYES;
  const int16_t answer = state.answers.front();
  state.answers.erase(state.answers.begin());
  return answer;
}

class CModalSteps {
 public:
  explicit CModalSteps(HWND frame) : m_frame(frame) {
    Steps() = {};
    Steps().frameProc = WNDPROC(SetWindowPtr(frame, GWL_WNDPROC, LONG_PTR(&StepFrameProc)));
    foundation::Upcalls calls;
    calls.messageBox = &AnswerFromSteps;
    m_upcalls = std::make_unique<foundation::CScopedUpcalls>(calls);
    foundation::SetMessageModule(AfxGetInstanceHandle());
  }
  ~CModalSteps() {
    foundation::SetMessageModule(0);
    m_upcalls.reset();
    if (Steps().frameProc) SetWindowPtr(m_frame, GWL_WNDPROC, LONG_PTR(Steps().frameProc));
    Steps() = {};
  }
  CModalSteps(const CModalSteps&) = delete;
  CModalSteps& operator=(const CModalSteps&) = delete;

  // Sends the command to the frame with the steps for the dialogs it runs; true when every
  // step ran.
  bool Run(uint16_t command, std::vector<std::function<void(HWND)>> steps) {
    Steps().steps = std::move(steps);
    SendMessage(m_frame, WM_COMMAND, command, 0);
    for (int i = 0; i < 50; ++i) {
      MSG msg;
      if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) break;
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    return Steps().steps.empty();
  }
  std::vector<std::string>& Messages() { return Steps().messages; }
  std::vector<int16_t>& Answers() { return Steps().answers; }

 private:
  HWND m_frame;
  std::unique_ptr<foundation::CScopedUpcalls> m_upcalls;
};

}  // namespace app::test
