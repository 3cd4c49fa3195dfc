/*
 * Runs the progress side of a translation: one status window, its bar and the cancel flag, held in
 * a single shared StatusState. OpenTranslationStatus links the caller's status in as the current
 * one, StartTranslationProgress moves on to the next step of the bar, UpdateTranslationProgress
 * places the bar within that step, and CloseTranslationStatus unlinks the status again. Reports
 * also pump the waiting messages, which is how a press of Cancel gets in while the work runs.
 * FilterCallback places the bar by its own mapping instead of the steps.
 */
#include "translate/translationstatus.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "document/drawwalk.h"
#include "foundation/format.h"
#include "translate/translationlog.h"
#include "translate/translatorlibrary.h"
#include "translate/translatormodules.h"
#include "translate/upcalls.h"

namespace translate {
namespace {

struct StatusState {
  // The innermost open status; the object belongs to the caller and has to live until it is
  // closed.
  TranslationStatus* current = nullptr;
  uint8_t steps = 0;
  uint8_t step = 0;
  HWND window = 0;
  HWND owner = 0;
  bool cancelled = false;
  double share = 100.0;
  int16_t position = 0;
};

StatusState& State() {
  static StatusState s_state;
  return s_state;
}

// How a filter's progress values become the bar's percentage.
struct FilterMapping {
  int16_t mode = 0;
  // Set by the filter's selectors -1 (o and r) and -2 (s and t); with these defaults a report of a
  // percent maps to a itself.
  int16_t s = 100, t = 0, o = 0, r = 100;
  int16_t last = 0;
};
FilterMapping& Mapping() {
  static FilterMapping s_mapping;
  return s_mapping;
}

// The file name with its letters a to z in upper case.
std::string UpperName(std::string name) {
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return name;
}

void SetBar(int16_t position) {
  StatusState& s = State();
  s.position = position;
  if (s.window) SendDlgItemMessage(s.window, STATUSCTL_BAR, WM_USER + 531, WPARAM(position), 0);
}

}  // namespace

void OpenTranslationStatus(HWND owner, const std::string& fileName, bool import, int16_t steps,
                           TranslationStatus& status, const std::string& documentName) {
  StatusState& s = State();
  // Every translation starts uncancelled, also one without a window; one nested in a running
  // translation keeps that one's Cancel.
  if (!s.current) {
    s.cancelled = false;
    CurrentTranslationWarnings().cancelled = false;
  }
  if (!owner) return;
  status.outer = s.current;
  s.current = &status;
  s.owner = owner;
  // A nested translation adds its steps to those already announced: 2 and 3 more make 5, each
  // worth 20 percent. The lower bound of 1 keeps the next line from dividing by zero.
  s.steps = uint8_t(std::clamp<int>(s.steps + steps, 1, 255));
  s.share = double(100 / s.steps);
  EnableWindow(owner, FALSE);
  if (!status.outer) {
    s.window = GetTranslateUpcalls().createStatusWindow(owner, import ? 1 : 0);
    if (s.window) {
      SetDlgItemText(s.window, STATUSCTL_DOCUMENT, UpperName(documentName).c_str());
      SetDlgItemText(s.window, STATUSCTL_FILE, UpperName(fileName).c_str());
      char credit[128] = "";
      LoadString(foundation::GetMessageModule(), status.credit, credit, sizeof credit);
      SetDlgItemText(s.window, STATUSCTL_CREDIT, credit);
    }
  }
  PumpTranslationMessages();
}

namespace {

// The status whose bar the drawing walk's symbols advance (progress kind 3).
TranslationStatus* g_streamStatus = nullptr;

// One symbol drawn. While the bar moves and messages are pumped the handler is off, so that
// a drawing made for a paint message meanwhile does not count.
void StreamSymbolDone() {
  TranslationStatus* status = g_streamStatus;
  if (!status) return;
  foundation::RegisterHandler(document::kSymbolProgressKey, nullptr);
  ++status->done;
  UpdateTranslationProgress(status->done, status->total, *status);
  foundation::RegisterHandlerAs<document::SymbolProgressHandler>(document::kSymbolProgressKey,
                                                                 &StreamSymbolDone);
}

}  // namespace

void StartTranslationProgress(int16_t kind, uint32_t total, TranslationStatus& status) {
  if (kind < PROGRESS_BITMAP || kind > PROGRESS_FILTER_EXPORT) return;
  if (kind == PROGRESS_STREAM) {
    // Looked up before the registration below replaces it; EndTranslationProgress puts it back.
    status.savedHandler = foundation::LookupTaskHandler(document::kSymbolProgressKey);
    g_streamStatus = &status;
    foundation::RegisterHandlerAs<document::SymbolProgressHandler>(document::kSymbolProgressKey,
                                                                   &StreamSymbolDone);
  }
  if (kind == PROGRESS_MODULE)
    SetTranslatorProgress(50, int32_t(std::min<uint32_t>(total, 0x7FFFFFFF)), &ModuleProgress);
  // The bar moves only past the mapping's last value, so one left from an earlier filter would
  // hold it still.
  if (kind == PROGRESS_FILTER_IMPORT) Mapping() = FilterMapping{};
  status.total = total;
  status.done = 0;
  status.kind = kind;
  StatusState& s = State();
  // Work beyond the announced steps stays in the last one.
  if (s.step < s.steps) ++s.step;
  PumpTranslationMessages();
}

void EndTranslationProgress(TranslationStatus& status) {
  if (status.kind < PROGRESS_BITMAP || status.kind > PROGRESS_FILTER_EXPORT) return;
  if (status.kind == PROGRESS_MODULE) SetTranslatorProgress(0, 0, nullptr);
  if (status.kind == PROGRESS_STREAM) {
    foundation::RegisterHandler(document::kSymbolProgressKey, status.savedHandler);
    status.savedHandler = nullptr;
    if (g_streamStatus == &status) g_streamStatus = nullptr;
  }
  // With the kind cleared, a second call for the same status does nothing.
  status.kind = 0;
  PumpTranslationMessages();
}

int16_t UpdateTranslationProgress(uint32_t done, uint32_t total, TranslationStatus& status) {
  uint64_t percent = 0;
  if (total) {
    percent = uint64_t(done) * 100 / total;
  } else if (done) {
    status.total += done;
    percent = status.total ? uint64_t(status.done) * 100 / status.total : 0;
  } else {
    // A report of nothing counts one unit of the announced work.
    percent = status.total ? uint64_t(status.done) * 100 / status.total : 0;
    // Counted after the percentage is taken: with 4 units announced, successive empty reports give
    // 0, 25, 50 and 75.
    ++status.done;
  }
  const StatusState& s = State();
  // Finished steps count in full and the current one by its part: half of step 2 of 4 is 25 + 50 /
  // 4 = 37.5, put on the bar as 37. A report beyond 100 percent stays within its step.
  const double position = (s.step ? s.step - 1 : 0) * s.share +
                          double(std::min<uint64_t>(percent, 100)) / std::max<int>(s.steps, 1);
  SetBar(int16_t(std::clamp(position, 0.0, 100.0)));
  PumpTranslationMessages();
  return 1;
}

// Interprets the format itself instead of handing it to printf whole, so each conversion takes
// exactly one 16-bit value, and 0 once the values run out.
std::string FormatFilterMessage(const char* format, const int16_t* values, int count) {
  std::string out;
  int next = 0;
  for (const char* p = format ? format : ""; *p && out.size() < 255;) {
    if (*p != '%') {
      out += *p++;
      continue;
    }
    const char* start = p++;
    while (*p && std::strchr("-+ #0", *p)) ++p;
    while (*p >= '0' && *p <= '9' && p - start < 8) ++p;
    const char conversion = *p;
    if (conversion == '%') {
      out += '%';
      ++p;
      continue;
    }
    // An unsupported conversion takes no value: of %s the percent sign is copied here and the s by
    // the next round.
    if (!conversion || !std::strchr("diuxXc", conversion)) {
      out.append(start, size_t(p - start));  // printed as it stands
      continue;
    }
    ++p;
    const int16_t value = values && next < count ? values[next] : 0;
    ++next;
    std::string spec(start, size_t(p - start));
    char piece[64] = "";
    // The signed conversions print a value of -1 as -1, while %u gives 65535 and %x gives ffff.
    if (conversion == 'd' || conversion == 'i' || conversion == 'c')
      std::snprintf(piece, sizeof piece, spec.c_str(), int(value));
    else
      std::snprintf(piece, sizeof piece, spec.c_str(), unsigned(uint16_t(value)));
    out += piece;
  }
  if (out.size() > 255) out.resize(255);
  return out;
}

int16_t FilterCallback(int16_t code, int16_t type, int16_t selector, int16_t a, int16_t b,
                       const int16_t* values) {
  FilterMapping& m = Mapping();
  if (type == 0) {
    switch (selector) {
      // With s 80, t 20, o 25 and r 50, a report of a = 50 gives 20 + 20 = 40 in mode 0 and 50 *
      // 0.8 * 0.25 = 10 in mode 1; a = 0 with b = 50 gives 80 + 10 = 90 in either mode.
      case 0: {
        int percent;
        if (a < 1)
          percent = b < 1 ? 0 : int(m.t * b / 100.0 + m.s);
        else if (m.mode == 1)
          percent = int(a * (m.s / 100.0) * (m.o / 100.0));
        else
          percent = int((m.s / 100.0) * (m.r / 100.0) * a + int16_t(m.s * m.o) / 100.0);
        if (percent > m.last) {
          m.last = int16_t(std::min(percent, 100));
          SetBar(m.last);
        }
        PumpTranslationMessages();
        return IsTranslationCancelled() ? 1 : 0;
      }
      case -1:
        m.o = a;
        m.r = b;
        m.mode = 0;
        return IsTranslationCancelled() ? 1 : 0;
      case -2:
        m.s = a;
        m.t = b;
        return IsTranslationCancelled() ? 1 : 0;
      case -3:
        m.mode = 1;
        return IsTranslationCancelled() ? 1 : 0;
      case -4:
        m.mode = 0;
        return IsTranslationCancelled() ? 1 : 0;
      default:
        return 0;
    }
  }
  char format[256] = "";
  CFilterLibraryBinding filters;
  if (!GetFilterMessageFormat(code, format, &filters)) format[0] = 0;
  format[sizeof format - 1] = 0;
  // The code comes first, so the format's first conversion prints it; values, when given, must
  // hold ten entries.
  int16_t arguments[11] = {code};
  for (int i = 0; values && i < 10; ++i) arguments[i + 1] = values[i];
  const std::string text = FormatFilterMessage(format, arguments, 11);
  TranslationMessage(type == 1 ? 1 : type == 2 ? 0 : 3, text.c_str());
  if (type == 3) return 1;
  return IsTranslationCancelled() ? 1 : 0;
}

int16_t CloseTranslationStatus(TranslationStatus& status) {
  StatusState& s = State();
  const int16_t result = s.cancelled ? 0 : 1;
  if (status.outer) {
    s.current = status.outer;
    status.outer = nullptr;
  } else {
    // The owner is enabled before the window goes; were it still disabled then, Windows would
    // activate some other window.
    if (s.owner) EnableWindow(s.owner, TRUE);
    if (s.window) DestroyWindow(s.window);
    // The cancel flag outlives the reset, so that callers can still ask after closing; the next
    // outermost open clears it.
    const bool cancelled = s.cancelled;
    s = StatusState{};
    s.cancelled = cancelled;
    status = TranslationStatus{};
  }
  PumpTranslationMessages();
  return result;
}

int16_t PumpTranslationMessages() {
  MSG msg;
  // The bound lets the work go on even when messages keep arriving, such as repeated paints.
  for (int i = 0; i < 1000 && PeekMessage(&msg, 0, 0, 0, PM_REMOVE); ++i) {
    if (msg.message == WM_QUIT) {
      // PeekMessage has taken the quit message out, so it is posted again for the application's
      // own message loop.
      PostQuitMessage(int(msg.wParam));
      break;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return IsTranslationCancelled() ? 0 : 1;
}

bool IsTranslationCancelled() {
  return State().cancelled || CurrentTranslationWarnings().cancelled;
}

void CancelTranslation() {
  State().cancelled = true;
}

HWND GetStatusWindow() {
  return State().window;
}

HWND GetStatusOwner() {
  return State().current ? State().owner : HWND(0);
}

int16_t StatusBarPosition() {
  return State().position;
}

// Answers 0 to stop, the reverse of FilterCallback, where a cancel gives 1.
int16_t ModuleProgress(int32_t done, int32_t total) {
  if (TranslationStatus* s = State().current)
    UpdateTranslationProgress(uint32_t(std::max(done, 0)), uint32_t(std::max(total, 0)), *s);
  return IsTranslationCancelled() ? 0 : 1;
}

int16_t TranslationYield(int16_t) {
  return PumpTranslationMessages();
}

}  // namespace translate
