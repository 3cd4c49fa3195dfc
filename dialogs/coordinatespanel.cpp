/*
 * Turns a tool's points, rectangle and angle into text for four fields, and turns typed text back
 * into points. ShowCoordinates picks the labels and angle unit for a mode and form, and
 * ShowCoordinateValues then works out two pairs of values and hands them to the field setters. The
 * mode and form stored in the panel tie both directions together, since ReadCoordinates interprets
 * the fields by them. The panel's updating flag decides whether relabelling also resets the values
 * to zero. Attach has to run before text can appear, because it finds the controls.
 */
#include "dialogs/coordinatespanel.h"

#include <algorithm>

#include "dialogs/stringfields.h"
#include "document/viewrecord.h"
#include "foundation/settings.h"
#include "foundation/unitformat.h"
#include "framework/tool.h"
#include "geometry/toolgeometry.h"

namespace dialogs {

namespace {

// The slot asked of GetBuiltinUnit for radians; when it yields nothing, ShowCoordinates falls back
// to degrees.
constexpr uint16_t kRadiansSlot = 12;

bool IsPolar(int16_t form) {
  return form != COORDFORM_CARTESIAN;
}

// A missing entry reads as 1, so the fields are filled unless the setting turns them off.
int16_t ReadDisplaySwitch() {
  const foundation::SettingsFile& product = foundation::ProductSettings();
  const foundation::SettingsFile& file =
      product.IsSystem() ? foundation::SystemSettings() : product;
  return foundation::ReadSettingsInt(file, "OnxQA", "ShowCoords", 1);
}

// UpdateWindow paints at once instead of waiting for the queue to empty, so the numbers keep up
// while mouse messages arrive. A hidden or absent edit is skipped.
void Repaint(const CCoordinateField& field) {
  if (field.edit && IsWindowVisible(field.edit)) {
    InvalidateRect(field.edit, nullptr, TRUE);
    UpdateWindow(field.edit);
  }
}

}  // namespace

// The number is kept even without an edit, so ReadCoordinates can still return it. The state is
// set after SetWindowText, so an edited mark made by that call's change notification does not
// survive.
void CCoordinateField::StoreValue(int32_t newValue) {
  value = newValue;
  if (!edit) return;
  std::string text;
  foundation::FormatMeasurement(text, newValue, false, unit);
  SetWindowText(edit, text.c_str());
  record.editState = 1;
}

// Each field holds pointers into itself. A copied panel would keep pointing at the source's
// fields, so a panel has to stay where it was built.
CCoordinatesPanel::CCoordinatesPanel() {
  for (CCoordinateField& field : m_fields) {
    field.record.value = &field.value;
    field.field = &field.record;
  }
}

void CCoordinatesPanel::Attach(HWND window) {
  m_window = window;
  // Until the host gives the record its units: the built-in inches and degrees.
  if (m_units.primaryUnit.name.empty())
    if (const foundation::UnitDef* inches = foundation::GetBuiltinUnit(foundation::UNIT_INCHES))
      m_units.primaryUnit = *inches;
  if (m_units.angleUnit.name.empty())
    if (const foundation::UnitDef* degrees = foundation::GetBuiltinUnit(foundation::UNIT_DEGREES))
      m_units.angleUnit = *degrees;
  m_display = ReadDisplaySwitch();
  // A null window clears the handles, after which the fields only hold numbers. Each control trio
  // has consecutive ids: for the first field the label is 8192, the edit 8193 and the spin buttons
  // 8194.
  for (int i = 0; i < 4; ++i) {
    CCoordinateField& field = m_fields[i];
    field.edit = window ? GetDlgItem(window, kCoordinateFieldIds[i]) : 0;
    field.label = window ? GetDlgItem(window, uint16_t(kCoordinateFieldIds[i] - 1)) : 0;
    field.spin = window ? GetDlgItem(window, uint16_t(kCoordinateFieldIds[i] + 1)) : 0;
    field.record.edit = field.edit;
    OnFieldUnitChanged(i);
  }
}

void CCoordinatesPanel::OnFieldEdited(int index) {
  if (index >= 0 && index < 4) m_fields[index].record.editState = 2;
}

// Only the unit changes here; the text keeps its old form until the next StoreValue.
void CCoordinatesPanel::OnFieldUnitChanged(int index) {
  if (index < 0 || index >= 4) return;
  CCoordinateField& field = m_fields[index];
  field.unit = field.IsLength() ? m_units.primaryUnit : m_units.angleUnit;
}

void ShowCoordinates(CCoordinatesPanel& panel, bool force, int16_t form, int16_t mode) {
  form = int16_t(form & 0xFF);
  mode = int16_t(mode & 0xFF);
  if (!force && form == panel.m_form && mode == panel.m_mode) return;
  // Reading has to come before the new form and mode are stored, because ReadCoordinates
  // interprets the fields by the old ones.
  if (!panel.m_updating) {
    geometry::PointL first{}, second{}, work{};
    ReadCoordinates(first, second, work, panel);
  }
  panel.m_form = form;
  panel.m_mode = mode;
  char text[128] = "";
  LoadString(AfxGetInstanceHandle(), uint16_t(kCoordinateModeStrings + mode), text, sizeof text);
  int16_t start = 0, end = 0;
  (void)NextStringField(text, start, end);  // the title
  // The string lists four cartesian labels before the polar ones, so a polar form steps over four
  // more fields. Its angle unit goes into the units record first, and then each field takes its
  // unit again from there.
  if (IsPolar(form)) {
    const foundation::UnitDef* radians = foundation::GetBuiltinUnit(kRadiansSlot);
    const foundation::UnitDef* degrees = foundation::GetBuiltinUnit(foundation::UNIT_DEGREES);
    const foundation::UnitDef* angle =
        form == COORDFORM_POLAR_RADIANS && radians ? radians : degrees;
    if (angle) foundation::SetAngleUnit(panel.m_units, nullptr, *angle);
    for (int i = 0; i < 4; ++i) (void)NextStringField(text, start, end);
    for (int i = 0; i < 4; ++i) panel.OnFieldUnitChanged(i);
  }
  for (CCoordinateField& field : panel.m_fields) {
    ShowStringField(text, start, end, field.label, field.edit, field.spin);
  }
  if (!panel.m_updating) ShowCoordinateValues({0, 0}, {0, 0}, {0, 0, 0, 0}, 0, panel);
}

// Each mode yields two pairs, a for fields 0 and 1 and b for fields 2 and 3, with a form of its
// own for each pair. Modes outside 10 to 18, the two guide modes among them, leave the fields
// alone.
void ShowCoordinateValues(geometry::PointL first, geometry::PointL second,
                          const geometry::BoundsL& rect, int32_t angle, CCoordinatesPanel& panel) {
  const int16_t mode = panel.Mode();
  if (mode < COORDMODE_RANGE || mode > COORDMODE_RULER_ORIGIN) return;
  geometry::PointL a{}, b{};
  int16_t formA = panel.Form(), formB = panel.Form();
  switch (mode) {
    case COORDMODE_RANGE:
      a = first;
      b = second;
      break;
    // A rectangle from (100, 200) to (400, 600) shows 100, 200, 300 and 400. The size stays
    // cartesian even when the panel is polar.
    case COORDMODE_SIZE:
      a = {rect.left, rect.top};
      b = {rect.right - rect.left, rect.bottom - rect.top};
      formB = COORDFORM_CARTESIAN;
      break;
    case COORDMODE_LENGTH_ANGLE:
    // The second pair is the offset from the first point, (300, 400) for (100, 100) and (400,
    // 500), and is made polar even in a cartesian panel.
    case COORDMODE_ROTATE:
      a = first;
      b = {second.x - first.x, second.y - first.y};
      if (!IsPolar(formB)) formB = COORDFORM_POLAR;
      break;
    case COORDMODE_SCALE: {
      a = {rect.right - rect.left, rect.bottom - rect.top};
      formA = COORDFORM_CARTESIAN;
      geometry::BoundsL selection = geometry::kEmptyBounds;
      if (framework::CToolView* view = framework::GetActiveToolView())
        selection = view->selection.selBounds;
      // A selection width or height below 1 counts as 1, which avoids dividing by zero. The 64-bit
      // arithmetic keeps the subtraction and the product from overflowing.
      const int64_t width = std::max<int64_t>(int64_t(selection.right) - selection.left, 1);
      const int64_t height = std::max<int64_t>(int64_t(selection.bottom) - selection.top, 1);
      const geometry::PointL converted = geometry::ConvertCoordinates(false, false, a);
      SetCoordinateField(panel, 0, converted.x, true);
      SetCoordinateField(panel, 1, converted.y, true);
      // The scale is in thousandths: a width of 500 over a selection 250 wide gives 500 * 1000 /
      // 250 = 2000. It is clamped before being narrowed to 32 bits, and shown as a plain number
      // because it has no unit.
      RefreshCoordinateField(
          panel, 2,
          int32_t(std::clamp<int64_t>(int64_t(a.x) * 1000 / width, INT32_MIN, INT32_MAX)));
      RefreshCoordinateField(
          panel, 3,
          int32_t(std::clamp<int64_t>(int64_t(a.y) * 1000 / height, INT32_MIN, INT32_MAX)));
      return;
    }
    case COORDMODE_POSITION:
      a = b = first;
      break;
    default:
      a = b = second;
      break;
  }
  const geometry::PointL pa = geometry::ConvertCoordinates(false, IsPolar(formA), a);
  const geometry::PointL pb = geometry::ConvertCoordinates(false, IsPolar(formB), b);
  SetCoordinateField(panel, 0, pa.x, true);
  SetCoordinateField(panel, 1, pa.y, !IsPolar(formA));
  SetCoordinateField(panel, 2, pb.x, true);
  // While rotating, the caller's angle replaces the one computed from the two points.
  SetCoordinateField(panel, 3, mode == COORDMODE_ROTATE ? angle : pb.y, !IsPolar(formB));
}

void ShowCoordinatesAndValues(CCoordinatesPanel& panel, bool force, int16_t form, int16_t mode,
                              geometry::PointL first, geometry::PointL second,
                              const geometry::BoundsL& rect, int32_t angle) {
  // The earlier flag is restored rather than cleared, so a nested call does not end the outer
  // update. While it is set, ShowCoordinates does not fill the fields with zeros ahead of the real
  // values.
  const bool was = panel.m_updating;
  panel.m_updating = true;
  ShowCoordinates(panel, force, form, mode);
  ShowCoordinateValues(first, second, rect, angle, panel);
  panel.m_updating = was;
}

void SetCoordinateField(CCoordinatesPanel& panel, int index, int32_t value, bool isLength) {
  if (!panel.DisplayOn() || index < 0 || index >= 4) return;
  CCoordinateField& field = panel.Field(index);
  // The unit has to switch before StoreValue, which formats the number with it. With the display
  // off nothing changes, not even the stored value.
  if (isLength != field.IsLength()) {
    field.lengthFlags = uint16_t(isLength ? field.lengthFlags | 1 : field.lengthFlags & ~1);
    panel.OnFieldUnitChanged(index);
  }
  field.StoreValue(value);
  Repaint(field);
}

void RefreshCoordinateField(CCoordinatesPanel& panel, int index, int32_t value) {
  if (!panel.DisplayOn() || index < 0 || index >= 4) return;
  CCoordinateField& field = panel.Field(index);
  field.value = value;
  if (field.edit) SetWindowText(field.edit, std::to_string(value).c_str());
  field.record.editState = 1;
  Repaint(field);
}

// This is the reverse of ShowCoordinateValues: a size or a polar offset is added to the first
// point, while other modes take the second pair as a point in the panel's form.
void ReadCoordinates(geometry::PointL& first, geometry::PointL& second, geometry::PointL& work,
                     CCoordinatesPanel& panel) {
  int32_t v[4];
  for (int i = 0; i < 4; ++i) {
    CCoordinateField& field = panel.Field(i);
    v[i] =
        field.edit ? foundation::GetMeasurementFieldValue(field.unit, field.record) : field.value;
  }
  const bool polar = IsPolar(panel.Form());
  first = geometry::ConvertCoordinates(polar, false, {v[0], v[1]});
  switch (panel.Mode()) {
    case COORDMODE_SIZE:
      second = {first.x + v[2], first.y + v[3]};
      break;
    case COORDMODE_LENGTH_ANGLE: {
      const geometry::PointL offset = geometry::ConvertCoordinates(true, false, {v[2], v[3]});
      second = {first.x + offset.x, first.y + offset.y};
      break;
    }
    default:
      second = geometry::ConvertCoordinates(polar, false, {v[2], v[3]});
      break;
  }
  work = second;
}

}  // namespace dialogs
