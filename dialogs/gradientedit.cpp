/*
 * Edits a private copy of a gradient and writes it to the gallery only on the OK or replace
 * command. Opening fills the controls from m_gradient; afterwards DispatchEvent carries their
 * changes back into its spec and repaints the preview. While m_filling is set, value notifications
 * are ignored, so numbers set by the program are not taken for input.
 */
#include "dialogs/gradientedit.h"

#include <algorithm>

namespace dialogs {

namespace {
constexpr UINT kSpinGetValue = WM_USER + 709;
constexpr UINT kSpinSetValue = WM_USER + 710;
constexpr UINT kDialGetValue = WM_USER + 600;
constexpr UINT kDialSetValue = WM_USER + 601;
}  // namespace

CGradientEditDialog::CGradientEditDialog(CGradientGallery& gallery, int32_t selected)
    : CQmModalDialog(kGradientEditTemplate, &m_map[1], 0, 0),
      m_gallery(gallery),
      m_selected(selected) {
  framework::InitEventMapEnd(&m_map[0]);
  framework::InitEventMapEntry(GRADEDIT_PREVIEW, &m_preview, 0, &m_map[1]);
  // The end entry carries m_member as its target, which DispatchEvent compares with to pick out
  // the events it handles itself.
  framework::InitEventMapEnd(&m_map[2])->target = &m_member;
  framework::InitEventMapEnd(&m_map[3]);
}

int16_t CGradientEditDialog::OnInitDialog(HWND focus) {
  m_filling = true;
  m_changed = false;
  // The selection counts from 1, so 3 reads Fill(2). With 0, or a fill that is no gradient,
  // m_gradient keeps its initial state.
  if (m_selected >= 1) {
    const graphics::CInteriorFill* fill = m_gallery.Fill(size_t(m_selected - 1));
    if (fill && fill->Kind() == graphics::FILLKIND_GRADIENT)
      m_gradient = *static_cast<const graphics::CGradientFill*>(fill);
  }
  const int16_t result = CQmModalDialog::OnInitDialog(focus);
  const graphics::GradientSpec& spec = m_gradient.Spec();
  // The spec holds tenths of a degree and the controls whole degrees: 450 is shown as 45.
  SendDlgItemMessage(m_hWnd, GRADEDIT_DIAL, kDialSetValue, WPARAM(spec.angle / 10), 0);
  SendDlgItemMessage(m_hWnd, GRADEDIT_ANGLE, kSpinSetValue, WPARAM(spec.angle / 10), 0);
  SendDlgItemMessage(m_hWnd, GRADEDIT_X, kSpinSetValue, WPARAM(spec.centreX), 0);
  SendDlgItemMessage(m_hWnd, GRADEDIT_Y, kSpinSetValue, WPARAM(spec.centreY), 0);
  // A kind above 2 has no button and falls back to 0, in the spec as well.
  SelectKind(spec.kind > 2 ? 0 : spec.kind);
  EnableWindow(GetDlgItem(m_hWnd, GRADEDIT_REPLACE),
               m_selected > kBuiltInGradients && size_t(m_selected) <= m_gallery.Count());
  m_filling = false;
  return result;
}

// Stores the kind and matches the controls to it: kind 0 disables X, kind 1 disables the angle and
// dial, kind 2 leaves all enabled. The button ids must stay consecutive in kind order.
void CGradientEditDialog::SelectKind(uint16_t kind) {
  m_gradient.EditSpec().kind = kind;
  for (uint16_t i = 0; i < 3; ++i) CheckDlgButton(m_hWnd, GRADEDIT_LINEAR + i, i == kind ? 1 : 0);
  const bool x = kind != 0, angle = kind != 1;
  EnableWindow(GetDlgItem(m_hWnd, GRADEDIT_X), x);
  EnableWindow(GetDlgItem(m_hWnd, GRADEDIT_Y), TRUE);
  EnableWindow(GetDlgItem(m_hWnd, GRADEDIT_ANGLE), angle);
  EnableWindow(GetDlgItem(m_hWnd, GRADEDIT_DIAL), angle);
}

void CGradientEditDialog::Repaint() {
  if (HWND preview = GetDlgItem(m_hWnd, GRADEDIT_PREVIEW)) InvalidateRect(preview, nullptr, TRUE);
}

void CGradientEditDialog::AddGradientToGallery() {
  // An equal fill already in the gallery ends the call, leaving m_changed as it was.
  for (size_t i = 0; i < m_gallery.Count(); ++i) {
    const graphics::CInteriorFill* fill = m_gallery.Fill(i);
    if (fill && fill->Equals(m_gradient)) return;
  }
  if (m_gallery.Append(m_gradient)) m_changed = true;
}

void CGradientEditDialog::ReplaceGalleryGradient() {
  // The same bounds that enable the replace button, tested again before the index is used;
  // positions up to kBuiltInGradients are never overwritten.
  if (m_selected <= kBuiltInGradients || size_t(m_selected) > m_gallery.Count()) return;
  if (m_gallery.Replace(size_t(m_selected - 1), m_gradient)) m_changed = true;
}

int16_t CGradientEditDialog::DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                                           framework::CEventTarget* target) {
  const int16_t answer = CQmModalDialog::DispatchEvent(id, code, control, target);
  // Tested after the base class has handled the event, since the code below needs a live window.
  if (target != &m_member || !m_hWnd) return answer;
  graphics::GradientSpec& spec = m_gradient.EditSpec();
  auto value = [&](uint16_t item, UINT message) {
    // Keeps the low 16 bits as a signed number, so 0xFFFF reads as -1 and the callers clamp it to
    // 0.
    return int32_t(int16_t(SendDlgItemMessage(m_hWnd, item, message, 0, 0)));
  };
  switch (id) {
    case GRADEDIT_X:
    case GRADEDIT_Y:
      if (!m_filling && (code == 0x300 || code == 0x301)) {
        const uint8_t percent = uint8_t(std::clamp(value(id, kSpinGetValue), 0, 100));
        (id == GRADEDIT_X ? spec.centreX : spec.centreY) = percent;
        Repaint();
      }
      return 1;
    case GRADEDIT_ANGLE:
      if (!m_filling && (code == 0x300 || code == 0x301)) {
        const int32_t degrees = std::clamp(value(id, kSpinGetValue), 0, 360);
        // The dial and the angle field mirror each other; the flag stops the partner's
        // notification from coming back as a new edit.
        m_filling = true;
        SendDlgItemMessage(m_hWnd, GRADEDIT_DIAL, kDialSetValue, WPARAM(degrees), 0);
        m_filling = false;
        spec.angle = uint16_t(degrees * 10);
        Repaint();
      }
      return 1;
    case GRADEDIT_DIAL:
      if (!m_filling && code != framework::EVT_QUERY) {
        const int32_t degrees = std::clamp(value(id, kDialGetValue), 0, 360);
        m_filling = true;
        SendDlgItemMessage(m_hWnd, GRADEDIT_ANGLE, kSpinSetValue, WPARAM(degrees), 0);
        m_filling = false;
        spec.angle = uint16_t(degrees * 10);
        Repaint();
      }
      return 1;
    case GRADEDIT_LINEAR:
    case GRADEDIT_RADIAL:
    case GRADEDIT_SQUARE:
      if (code == framework::EVT_EXECUTE) {
        SelectKind(uint16_t(id - GRADEDIT_LINEAR));
        Repaint();
      }
      return 1;
    case IDOK:
      if (code == framework::EVT_EXECUTE) AddGradientToGallery();
      return 1;
    case GRADEDIT_REPLACE:
      if (code == framework::EVT_EXECUTE) ReplaceGalleryGradient();
      return 1;
    case IDCANCEL:
      if (code == framework::EVT_EXECUTE) EndDialog(IDCANCEL);
      return 1;
    default:
      return answer;
  }
}

bool RunGradientEditDialog(HWND owner, CGradientGallery& gallery, int32_t selected) {
  CGradientEditDialog dialog(gallery, selected);
  (void)dialog.DoModal(0, owner ? CWnd::FromHandle(owner) : nullptr, nullptr);
  // Cancelling undoes nothing, so a gradient replaced earlier still counts as a change.
  return dialog.GalleryChanged();
}

}  // namespace dialogs
