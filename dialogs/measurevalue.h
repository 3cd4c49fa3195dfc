// Measurement fields: an edit control and a SPINNER that a template places as
// a pair (ids g * 256 + 1 and g * 256 + 2 for the field's group g), with one
// value object behind them. The object keeps a 32-bit value in internal units
// within a range, shows it in the field's unit, reads typed text back a second
// after typing stops or when the field loses the focus, steps the value by the
// spinner and the arrow keys, and tells the dialog of every committed value
// with WM_COMMAND (the field's id, notification 0x237).
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/controlmembers.h"
#include "foundation/measuresettings.h"
#include "foundation/statecontext.h"
#include "foundation/units.h"
#include "framework/eventtarget.h"

namespace dialogs {

// The notification a field sends its dialog when a value was committed.
inline constexpr uint16_t kMeasureCommitCode = 0x237;
// The edit control's timer that commits typed text.
inline constexpr UINT kMeasureTimerId = 10;
inline constexpr UINT kMeasureTimerMs = 1000;
inline constexpr int32_t kMeasureFullMinimum = int32_t(0x80000001);
inline constexpr int32_t kMeasureFullMaximum = 0x7FFFFFFF;

class CMeasureValue;

// An angle in tenths of a degree brought into 0..3600: 3600 and above taken modulo 3600,
// a negative value modulo 3600 plus 3600 (-1 is 3599, -3600 is 3600); then a value within
// the unit's slack of a full turn (above 3600 - GetUnitSlack) is 0, as it would show as a
// full turn. Returns the value it leaves in value.
int32_t NormalizeAngleValue(int32_t& value, const foundation::UnitDef& unit);

// The edit member of a field: it takes the edit control's messages for the
// arrow keys and the commit timer.
class CMeasureEdit : public CQmMsgMapControl {
 public:
  explicit CMeasureEdit(CMeasureValue& owner) : m_owner(owner) {}

  uint8_t Group() const { return m_group; }
  void SetGroup(uint8_t group) { m_group = group; }
  // The blank state of a field that shows values that disagree: 1 blank (the
  // text emptied), 2 blank but typed into.
  uint8_t BlankState() const { return m_blank; }
  void SetFieldBlankState(uint8_t state);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The arrow keys step the field's spinner (its group's control group x 256 + 2) as its own
  // arrows do, and show the arrow pressed until the key comes up; true when the key was taken
  // (any other key goes to the edit field's default handling).
  bool OnMnemonicKeyDown(WPARAM key);
  bool OnMnemonicKeyUp(WPARAM key);

 private:
  HWND Spinner() const;
  [[maybe_unused]] CMeasureValue& m_owner;
  uint8_t m_group = 0;
  uint8_t m_blank = 0;
};

class CMeasureValue : public framework::CEventTarget, public foundation::CStateListener {
 public:
  enum : uint8_t {
    kRangeLimited = 0x01,
    kBothFlags = 0x02,
    kUpdating = 0x04,
    kPending = 0x08,
    kStepping = 0x20,
    kFocused = 0x40,
  };

  // The context whose notifications carry the measuring unit (null for none);
  // rangeFlag nonzero clamps to the field's own range; quiet nonzero keeps
  // steps from being told to the dialog.
  CMeasureValue(foundation::CStateContext* context, int16_t rangeFlag, int16_t secondFlag,
                int32_t value, int16_t quiet);
  // A field that follows one unit of a units settings object: choice bit 0 a length field
  // (clamped to its range), with bit 1 the first (horizontal) unit, without it the second
  // (vertical); without bit 0 an angle field on the angle unit, whose values are normalised.
  CMeasureValue(foundation::CInheritedSettings* settings, uint8_t choice, int32_t value,
                int16_t quiet);
  ~CMeasureValue() override;

  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  virtual void ClampValue(int32_t& value);
  virtual void StepValue(bool up);
  virtual void SetMeasureValue(int32_t value);

  // The value, after reading text still pending.
  int32_t GetValue();
  void SetMeasureRange(int32_t value, int32_t minimum, int32_t maximum);
  // The range alone; the value stays as it is until the next commit bounds it.
  void SetSpinRange(int32_t minimum, int32_t maximum) {
    m_minimum = minimum;
    m_maximum = maximum;
  }

  // The unit notification: the unit taken over and the value shown in it.
  void OnChange(foundation::CStateContext* context) override;
  // From the notifier of the field's own settings only: the chosen unit copied whole and the
  // value shown again in it. A change of any other context leaves the field alone.
  void OnUnitsChanged(foundation::CStateContext* sender);
  // The stored value as text in the field's unit, or the empty text while blank.
  void Redisplay();
  // Stores and shows a value without bounding it; a blank field is blank no longer.
  void ShowValue(int32_t value);
  // The commit of a typed or spun value: bounded (unless a spin step bounded it already),
  // shown, the typing timer stopped.
  void Commit(int32_t value) { SetMeasureValue(value); }
  foundation::CInheritedSettings* Settings() const { return m_settings; }
  bool IsAngleField() const { return m_angle; }
  // Shows the minor part of compound units as a whole number (nonzero) or with decimals.
  void SetWholeMinor(int16_t whole) { m_wholeMinor = whole; }

  const foundation::UnitDef& Unit() const { return m_unit; }
  void SetUnit(const foundation::UnitDef& unit);
  uint8_t Flags() const { return m_flags; }
  int32_t Minimum() const { return m_minimum; }
  int32_t Maximum() const { return m_maximum; }
  int16_t Quiet() const { return m_quiet; }
  const std::string& Text() const { return m_text; }
  HWND EditWindow() const { return m_edit.m_hWnd; }
  CMeasureEdit& Edit() { return m_edit; }

 protected:
  void SetStepping(bool on) {
    m_flags = on ? uint8_t(m_flags | kStepping) : uint8_t(m_flags & ~kStepping);
  }
  // The program's current measuring unit: the default linear unit, or the
  // internal unit while none is registered.
  virtual foundation::UnitDef CurrentUnit() const;

 private:
  // Reads the typed text into the value: 1 when it was a measurement, else
  // the field shows the value it had again and 0.
  bool ReadTypedText();
  // WM_COMMAND to the edit's parent: the id and the commit code.
  void TellDialog(uint16_t id);

  std::string m_text;

 protected:
  foundation::UnitDef m_unit;
  foundation::UnitDef m_shownUnit;

 private:
  foundation::CStateContext* m_context;
  foundation::CInheritedSettings* m_settings = nullptr;
  bool m_angle = false;
  int16_t m_wholeMinor = 1;
  uint8_t m_flags = 0;
  int32_t m_minimum = kMeasureFullMinimum;
  int32_t m_maximum = kMeasureFullMaximum;
  int16_t m_quiet;
  CMeasureEdit m_edit;
  int32_t m_value;
  [[maybe_unused]] int16_t m_rangeFlag;
  [[maybe_unused]] int16_t m_secondFlag;
};

// An angle field: its values are normalised into a turn, its spinner wraps at the ends of its
// range (a step up from the maximum lands on the minimum, a step down from the minimum one
// step below the maximum), and the angle it hands on is the value plus its offset,
// normalised.
class CAngleMeasureValue : public CMeasureValue {
 public:
  CAngleMeasureValue(foundation::CInheritedSettings* settings, int32_t value, int16_t quiet,
                     int32_t offset = 0)
      : CMeasureValue(settings, 0, value, quiet), m_offset(offset) {}

  void ClampValue(int32_t& value) override;
  void StepValue(bool up) override;
  int32_t Offset() const { return m_offset; }
  void SetOffset(int32_t offset) { m_offset = offset; }
  // The committed angle as the receiving control takes it.
  int32_t CommittedAngle();

 private:
  int32_t m_offset;
};

// The ranges of the Text dialog's three spacing spinners, given in points and taken in
// internal units: -500 to 3000 points for the first, -1000 to 1000 for the other two.
void InitTextSpinnerRanges(CMeasureValue& first, CMeasureValue& second, CMeasureValue& third);

}  // namespace dialogs
