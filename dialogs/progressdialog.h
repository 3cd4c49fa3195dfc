// The progress dialog of long operations (template 247): the gauge (10) and Cancel (2), which
// sets the program's cancel request. Modeless: the operation keeps it up, sets the gauge and
// pumps its messages between steps.
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/controlmembers.h"
#include "dialogs/qmdialog.h"
#include "foundation/cancelrequest.h"
#include "framework/eventmap.h"

namespace dialogs {

inline constexpr uint16_t kProgressTemplate = 247;
inline constexpr uint16_t kProgressGauge = 10;

using foundation::CancelRequestFlag;

class CProgressDialog : public CQmModelessDialog {
 public:
  CProgressDialog();
  explicit CProgressDialog(uint32_t value);
  ~CProgressDialog() override;

  // EVT_EXECUTE brings an open dialog to the top (0); the rest is the modeless dialog's.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  // The gauge's member attached and its colours set: the bar blue, the back white.
  int16_t OnInitDialog(HWND focus) override;
  uint32_t Value() const { return m_value; }

 private:
  class CCancel : public framework::CEventTarget {
   public:
    explicit CCancel(CProgressDialog& dialog) : m_dialog(dialog) {}
    int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventRouter* sender) override;

   private:
    CProgressDialog& m_dialog;
  };
  CControlMember m_gauge;
  CCancel m_cancel{*this};
  framework::EventMapEntry m_map[3];
  uint32_t m_value = 0;
};

// An operation's progress dialog for a scope: opened with its title (the caption) and the cancel
// request cleared; SetProgress moves the gauge (0 to 100), Pump hands the dialog its waiting
// messages (Escape and Cancel set the request); Cancelled tells. The dialog closes at the end
// of the scope, and the request is cleared again.
class CProgressScope {
 public:
  explicit CProgressScope(const std::string& title);
  ~CProgressScope();
  CProgressScope(const CProgressScope&) = delete;
  CProgressScope& operator=(const CProgressScope&) = delete;

  HWND Window() const { return m_dialog.m_hWnd; }
  void SetTitle(const std::string& title);
  void SetProgress(uint32_t percent);
  void Pump();
  bool Cancelled() const { return CancelRequestFlag() != 0; }

 private:
  CProgressDialog m_dialog;
};

}  // namespace dialogs
