/*
 * Keeps a number in internal units behind an edit control and its spinner, and turns typing, arrow
 * keys and spinner steps into committed values. Typing only marks the text as pending and starts a
 * timer; the timer, the loss of focus, a step or GetValue then has it parsed. These paths meet in
 * SetMeasureValue, which bounds, stores and shows the value and clears the pending mark. The
 * kUpdating flag tells text written by the field itself from text that was typed. Angle fields
 * wrap around where other fields stop at a limit.
 */
#include "dialogs/measurevalue.h"

#include <algorithm>

#include "foundation/unitformat.h"
#include "foundation/unitparse.h"

namespace dialogs {

namespace {

// The messages of the edit and the SPINNER that a field uses.
constexpr UINT kGetSelection = WM_USER + 0;
// The same number as kSetArrowValue; the window it is sent to decides which is meant.
constexpr UINT kSetSelection = WM_USER + 1;
constexpr UINT kSetArrowValue = WM_USER + 1;
constexpr UINT kSetArrowLook = WM_USER + 3;
constexpr uint16_t kSetFocusCode = 0x100;
constexpr uint16_t kKillFocusCode = 0x200;
constexpr uint16_t kChangeCode = 0x300;

std::string WindowText(HWND window) {
  if (!window) return {};
  // The extra character is room for the terminating zero, and the second resize cuts the string to
  // what was really copied.
  std::string text(size_t(std::max(GetWindowTextLength(window), 0)) + 1, '\0');
  text.resize(size_t(std::max(GetWindowText(window, text.data(), int(text.size())), 0)));
  return text;
}

}  // namespace

// --- The edit member -------------------------------------------------------------------

void CMeasureEdit::SetFieldBlankState(uint8_t state) {
  m_blank = state;
  // State 2 leaves the window text alone, since its callers go on to write or read that text.
  if (state == 1 && m_hWnd) SetWindowText(m_hWnd, "");
}

HWND CMeasureEdit::Spinner() const {
  HWND parent = m_hWnd ? GetParent(m_hWnd) : 0;
  // For group 3 the spinner is control 3 * 256 + 2 = 770.
  return parent ? GetDlgItem(parent, m_group * 256 + 2) : 0;
}

bool CMeasureEdit::OnMnemonicKeyDown(WPARAM key) {
  if ((key != VK_UP && key != VK_DOWN) || !m_group) return false;
  HWND spinner = Spinner();
  // These are the codes CMeasureValue::HandleEvent expects from the spinner: 0 steps up, 1 steps
  // down.
  const uint16_t code = key == VK_UP ? 0 : 1;
  // As the spinner's own arrow would: a window always goes with the
  // code, since code 1 without one would read as an accelerator.
  SendMessage(GetParent(m_hWnd), WM_COMMAND, m_group * 256 + 2,
              MAKELONG(spinner ? spinner : m_hWnd, code));
  if (spinner) {
    SendMessage(spinner, kSetArrowValue, key == VK_DOWN ? 1 : 0, 0);
    SendMessage(spinner, kSetArrowLook, 1, LPARAM(-1));
  }
  return true;
}

bool CMeasureEdit::OnMnemonicKeyUp(WPARAM key) {
  if (key != VK_UP && key != VK_DOWN) return false;
  if (HWND spinner = Spinner()) SendMessage(spinner, kSetArrowLook, 0, 0);
  return true;
}

LRESULT CMeasureEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
      if (OnMnemonicKeyDown(wParam)) return 0;
      break;
    case WM_KEYUP:
      if (OnMnemonicKeyUp(wParam)) return 0;
      break;
    case WM_TIMER:
      if (wParam == kMeasureTimerId) {
        LRESULT answer = CQmMsgMapControl::WindowProc(message, wParam, lParam);
        // A window timer repeats until it is killed, so stopping it here gives one commit for each
        // pause in typing.
        KillTimer(m_hWnd, kMeasureTimerId);
        // The commit rewrites the edit's text, which would lose the caret, so the packed selection
        // is kept and sent back unchanged afterwards.
        const LRESULT selection = SendMessage(m_hWnd, kGetSelection, 0, 0);
        HWND spinner = Spinner();
        SendMessage(GetParent(m_hWnd), WM_COMMAND, m_group * 256 + 2,
                    MAKELONG(spinner ? spinner : m_hWnd, kChangeCode));
        // The dialog may close itself in answer to the command, taking the edit with it.
        if (IsWindow(m_hWnd)) SendMessage(m_hWnd, kSetSelection, 0, selection);
        return answer;
      }
      break;
    default:
      break;
  }
  return CQmMsgMapControl::WindowProc(message, wParam, lParam);
}

// --- The value -------------------------------------------------------------------------

CMeasureValue::CMeasureValue(foundation::CStateContext* context, int16_t rangeFlag,
                             int16_t secondFlag, int32_t value, int16_t quiet)
    : m_context(context),
      m_quiet(quiet),
      m_edit(*this),
      m_value(value),
      m_rangeFlag(rangeFlag),
      m_secondFlag(secondFlag) {
  // During construction this runs CMeasureValue's own CurrentUnit even for a derived class; an
  // override takes effect once EVT_ATTACH calls OnChange.
  m_unit = CurrentUnit();
  m_shownUnit = m_unit;
  if (rangeFlag) m_flags |= kRangeLimited;
  if (rangeFlag && secondFlag) m_flags |= kBothFlags;
}

CMeasureValue::CMeasureValue(foundation::CInheritedSettings* settings, uint8_t choice,
                             int32_t value, int16_t quiet)
    : m_context(settings ? &settings->notifier : nullptr),
      m_settings(settings),
      m_angle((choice & 0x01) == 0),
      m_quiet(quiet),
      m_edit(*this),
      m_value(value),
      m_rangeFlag(int16_t(choice & 0x01)),
      m_secondFlag(int16_t((choice >> 1) & 0x01)) {
  // The low two bits of choice match the flag bits: 3 is a length field with both flags, 1 a
  // length field with kRangeLimited alone, 0 an angle field with neither. They are set before the
  // unit is chosen, because ChosenUnitOfSettings takes them.
  m_flags = uint8_t(choice & (kRangeLimited | kBothFlags));
  m_unit = settings ? foundation::ChosenUnitOfSettings(*settings, m_flags) : CurrentUnit();
  m_shownUnit = m_unit;
}

CMeasureValue::~CMeasureValue() {
  // The context must outlive the field. This call is made even when EVT_DETACH has already removed
  // the listener.
  if (m_context) m_context->RemoveListener(this);
}

foundation::UnitDef CMeasureValue::CurrentUnit() const {
  foundation::UnitDef unit;
  if (const foundation::UnitDef* linear =
          foundation::GetUnitsRecord(foundation::UNITSCOPE_LINEAR).DefaultUnit())
    unit = *linear;
  return unit;
}

void CMeasureValue::SetUnit(const foundation::UnitDef& unit) {
  // ReadTypedText can change m_shownUnit alone; this brings the two units together again.
  m_unit = unit;
  m_shownUnit = unit;
}

void CMeasureValue::OnChange(foundation::CStateContext* context) {
  if (m_settings) {
    OnUnitsChanged(context);
    return;
  }
  // Without a settings object the value is committed anew, so it is also bounded again;
  // OnUnitsChanged only redraws it.
  SetUnit(CurrentUnit());
  SetMeasureValue(m_value);
}

void CMeasureValue::OnUnitsChanged(foundation::CStateContext* sender) {
  if (!m_settings || sender != &m_settings->notifier) return;
  SetUnit(foundation::ChosenUnitOfSettings(*m_settings, m_flags));
  Redisplay();
}

void CMeasureValue::Redisplay() {
  if (m_edit.BlankState() == 1) {
    m_text.clear();
  } else {
    foundation::FormatMeasurement(m_text, m_value, m_wholeMinor == 0, m_shownUnit);
  }
  if (HWND edit = EditWindow()) {
    // The edit reports a change while SetWindowText runs; the flag keeps HandleEvent from taking
    // it for typing.
    m_flags |= kUpdating;
    SetWindowText(edit, m_text.c_str());
    m_flags &= uint8_t(~kUpdating);
  }
}

void CMeasureValue::ShowValue(int32_t value) {
  // Must come before Redisplay, which shows empty text while the state is 1.
  if (m_edit.BlankState() == 1) m_edit.SetFieldBlankState(2);
  m_value = value;
  Redisplay();
}

int32_t NormalizeAngleValue(int32_t& value, const foundation::UnitDef& unit) {
  // 7250 becomes 50, and -3650 becomes -50 + 3600 = 3550.
  if (value >= 3600) {
    value %= 3600;
  } else if (value < 0) {
    value = value % 3600 + 3600;
  }
  const int32_t slack = foundation::GetUnitSlack(unit);
  // With a slack of 5, 3596 becomes 0 and 3595 stays. The subtraction is done in 64 bits so that
  // no slack can overflow it.
  if (int64_t(value) > 3600 - int64_t(slack)) value = 0;
  return value;
}

// The field's minimum and maximum play no part here; for an angle they count only in StepValue.
void CAngleMeasureValue::ClampValue(int32_t& value) {
  NormalizeAngleValue(value, m_shownUnit);
}

void CAngleMeasureValue::StepValue(bool up) {
  // Set before GetValue and Commit, so that neither pending text nor the result goes through
  // ClampValue. A step that lands on a maximum of 3600 therefore stays there instead of being
  // normalised to 0.
  SetStepping(true);
  const int64_t current = GetValue();
  const int64_t step = foundation::GetUnitSpinStep(m_shownUnit);
  const int64_t slack = foundation::GetUnitSlack(m_shownUnit);
  const int64_t minimum = Minimum();
  const int64_t maximum = Maximum();
  int64_t value;
  // With a range of 0 to 3600, a step of 10 and a slack of 1, 3580 goes to 3590, 3590 stops at
  // 3600, and 3600 wraps to 0.
  if (up) {
    if (current + step < maximum - slack) {
      value = current + step;
    } else if (current >= maximum - slack && current <= maximum + slack) {
      value = minimum;
    } else {
      value = maximum;
    }
  } else {
    // With the same numbers, 20 goes to 10, 10 stops at 0, and 0 wraps to 3600 - 10 = 3590.
    if (current - step > minimum + slack) {
      value = current - step;
    } else if (current >= minimum - slack && current <= minimum + slack) {
      value = maximum - step;
    } else {
      value = minimum;
    }
  }
  value = std::clamp<int64_t>(value, INT32_MIN + 1, INT32_MAX);
  Commit(int32_t(value));
  SetStepping(false);
}

int32_t CAngleMeasureValue::CommittedAngle() {
  // A value of 3500 with an offset of 900 gives 4400, handed on as 800. Only this copy is
  // normalised, not the stored value.
  int32_t angle =
      int32_t(std::clamp<int64_t>(int64_t(GetValue()) + m_offset, INT32_MIN + 1, INT32_MAX));
  return NormalizeAngleValue(angle, m_shownUnit);
}

void CMeasureValue::ClampValue(int32_t& value) {
  if (m_angle) {
    NormalizeAngleValue(value, m_shownUnit);
    return;
  }
  if (m_flags & kRangeLimited) {
    // std::clamp requires the minimum not to exceed the maximum; whoever sets the range has to
    // keep that order.
    value = std::clamp(value, m_minimum, m_maximum);
    return;
  }
  // The unit's own limits: what a conversion into internal units can give.
  value = std::clamp<int32_t>(value, -2147483647, 2147483647);
}

void CMeasureValue::SetMeasureValue(int32_t value) {
  m_flags |= kUpdating;
  if (!(m_flags & kStepping)) ClampValue(value);
  m_value = value;
  if (m_edit.BlankState() == 1) m_edit.SetFieldBlankState(2);
  foundation::FormatMeasurement(m_text, value, m_wholeMinor == 0, m_shownUnit);
  if (HWND edit = EditWindow()) {
    SetWindowText(edit, m_text.c_str());
    // A commit by any route cancels the waiting timer, so the same text is not committed a second
    // time.
    KillTimer(edit, kMeasureTimerId);
  }
  m_flags &= uint8_t(~(kUpdating | kPending));
}

void CMeasureValue::SetMeasureRange(int32_t value, int32_t minimum, int32_t maximum) {
  m_minimum = minimum;
  m_maximum = maximum;
  SetMeasureValue(value);
}

bool CMeasureValue::ReadTypedText() {
  const std::string text = WindowText(EditWindow());
  // Parsing works on copies, so refused text leaves the stored value and the shown unit as they
  // were.
  int32_t value = m_value;
  foundation::UnitDef unit = m_shownUnit;
  if (!foundation::ParseWholeMeasurementText(value, text.c_str(), unit)) {
    // Text that is no measurement is refused: the field shows its value again.
    SetMeasureValue(m_value);
    return false;
  }
  // Set first, because SetMeasureValue formats the text in this unit.
  m_shownUnit = unit;
  SetMeasureValue(value);
  return true;
}

int32_t CMeasureValue::GetValue() {
  // This can rewrite the edit's text and clear the pending mark, but the dialog is not told of the
  // commit.
  if (m_flags & kPending) ReadTypedText();
  return m_value;
}

void CMeasureValue::StepValue(bool up) {
  m_flags |= kStepping;
  // The step starts from what is on screen: with a step of 1, 12 typed over 10 steps up to 13.
  if (m_flags & kPending) ReadTypedText();
  // One step of the unit, bounded by the range: the field stops at its ends.
  const int64_t step = foundation::GetSpinStep(m_shownUnit);
  const int64_t minimum = (m_flags & kRangeLimited) ? m_minimum : -2147483647;
  const int64_t maximum = (m_flags & kRangeLimited) ? m_maximum : 2147483647;
  // The sum is taken in 64 bits, so 2147483640 plus a step of 100 is cut to 2147483647 instead of
  // wrapping to a negative value.
  const int64_t value =
      std::clamp<int64_t>(int64_t(m_value) + (up ? step : -step), minimum, maximum);
  SetMeasureValue(int32_t(value));
  m_flags &= uint8_t(~kStepping);
}

// The id tells the dialog where the commit came from: the edit's id after a loss of focus, the
// spinner's after a step or the timer.
void CMeasureValue::TellDialog(uint16_t id) {
  HWND edit = EditWindow();
  if (HWND parent = edit ? GetParent(edit) : 0)
    SendMessage(parent, WM_COMMAND, id, MAKELONG(0, kMeasureCommitCode));
}

int16_t CMeasureValue::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                   framework::CEventRouter* sender) {
  // The remainder picks the control within its group: in group 3, 769 is the edit and 770 the
  // spinner.
  switch (id % 256) {
    case 1:
      switch (code) {
        case framework::EVT_ATTACH:
          m_edit.SetGroup(uint8_t(id / 256));
          m_edit.HandleEvent(id, code, control, sender);
          if (m_context) m_context->AddListener(this);
          OnChange(m_context);
          // Attaching sets the value to 0 and opens the range fully, so a value or range given
          // earlier is lost and has to be set after this event.
          SetMeasureRange(0, kMeasureFullMinimum, kMeasureFullMaximum);
          return 1;
        case framework::EVT_DETACH:
          if (m_context) m_context->RemoveListener(this);
          m_edit.HandleEvent(id, code, control, sender);
          return 1;
        case kSetFocusCode:
          m_flags |= kFocused;
          // Only typing from this moment on counts as pending.
          m_flags &= uint8_t(~kPending);
          return 1;
        case kChangeCode:
          if ((m_flags & kFocused) && !(m_flags & kUpdating)) {
            // Setting a timer under an id already running restarts it, so the second is counted
            // from the last change.
            if (HWND edit = EditWindow()) SetTimer(edit, kMeasureTimerId, kMeasureTimerMs, nullptr);
            m_flags |= kPending;
          }
          return 1;
        case kKillFocusCode:
          m_flags &= uint8_t(~kFocused);
          if (m_flags & kPending) {
            if (m_edit.BlankState() == 1) m_edit.SetFieldBlankState(2);
            if (ReadTypedText()) TellDialog(id);
          }
          return 1;
        default:
          return 0;
      }
    case 2:
      switch (code) {
        case 0:
        case 1:
          StepValue(code == 0);
          // Quiet holds back steps only; commits of typed text are still told.
          if (!m_quiet) TellDialog(id);
          return 1;
        case kChangeCode:
          // The commit timer ran out: text that is no measurement is refused
          // and nothing is told.
          if (m_flags & kPending) {
            if (ReadTypedText()) TellDialog(id);
          } else {
            TellDialog(id);
          }
          return 1;
        default:
          return 0;
      }
    default:
      return 0;
  }
}

void InitTextSpinnerRanges(CMeasureValue& first, CMeasureValue& second, CMeasureValue& third) {
  foundation::UnitDef points;
  // Without the points unit the three fields keep the ranges they have.
  if (!foundation::LoadUnitDef(foundation::UNIT_POINTS, points)) return;
  struct Range {
    CMeasureValue* field;
    double minimum, maximum;
  };
  const Range ranges[] = {{&first, -500, 3000}, {&second, -1000, 1000}, {&third, -1000, 1000}};
  // SetSpinRange leaves the current values alone. EVT_ATTACH would undo these ranges, so the
  // fields must be attached first.
  for (const Range& r : ranges)
    r.field->SetSpinRange(foundation::ClampMeasurement(r.minimum, points),
                          foundation::ClampMeasurement(r.maximum, points));
}

}  // namespace dialogs
