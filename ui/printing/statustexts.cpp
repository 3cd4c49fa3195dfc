/*
 * Builds the status line of a long operation from a string resource and a name, and pushes it, or
 * a gauge value, into the controls of a docked panel. The text setters format first and then share
 * one helper that writes the item and repaints it. A panel without a window, or one that lacks the
 * item, is passed over silently.
 */
#include "ui/printing/statustexts.h"

#include "app/documentwindow.h"
#include "dialogs/qmdialog.h"
#include "foundation/format.h"
#include "ui/printing/printstatus.h"
#include "win/kernel.h"
#include "win/user.h"

namespace printing {

namespace {

void ShowStatusText(const std::string& text, dialogs::CQmDialog& panel) {
  if (!panel.m_hWnd) return;
  HWND item = GetDlgItem(panel.m_hWnd, STATUSITEM_TEXT);
  if (!item) return;
  SetWindowText(item, text.c_str());
  // UpdateWindow paints only what has been invalidated, so the order of these two calls matters.
  InvalidateRect(item, nullptr, TRUE);
  UpdateWindow(item);
}

}  // namespace

std::string FormatStatusText(uint16_t stringId, const std::string& name) {
  char format[256] = "";
  // A string that cannot be loaded leaves the bare name as the status.
  if (LoadString(foundation::GetMessageModule(), stringId, format, sizeof format) <= 0) return name;
  char text[256] = "";
  foundation::FormatText(text, sizeof text, format, name.c_str());
  return text;
}

void SetOpeningStatusText(const std::string& name, dialogs::CQmDialog& panel) {
  ShowStatusText(FormatStatusText(kOpeningStatusString, name), panel);
}

void SetLoadingStatusText(const std::string& name, dialogs::CQmDialog& panel) {
  ShowStatusText(FormatStatusText(kLoadingStatusString, name), panel);
}

void SetSavingStatusText(const std::string& name, dialogs::CQmDialog& panel) {
  ShowStatusText(FormatStatusText(kSavingStatusString, name), panel);
}

void SetPrintStatusText(const std::string& name, int16_t alsoCaption, CPrintStatusPanel& panel) {
  const std::string text = FormatStatusText(kPrintingStatusString, name);
  if (alsoCaption) {
    if (app::CMDIChildFrame* window = app::ActiveDocumentWindow(); window && window->m_hWnd) {
      char title[256] = "";
      GetWindowText(window->m_hWnd, title, sizeof title);
      // The panel must get the old title before the next call overwrites it; afterwards the status
      // text would be kept instead.
      panel.KeepTitle(window->m_hWnd, title);
      SetWindowText(window->m_hWnd, text.c_str());
    }
  }
  ShowStatusText(text, panel);
}

void SetStatusGauge(int16_t percent, dialogs::CQmDialog& panel) {
  if (!panel.m_hWnd) return;
  if (HWND gauge = GetDlgItem(panel.m_hWnd, STATUSITEM_GAUGE))
    SendMessage(gauge, kSetStatusValue, WPARAM(percent), 0);
}

}  // namespace printing
