// The Transition Effects dialog: the effect, speed, direction and advance of the selected
// slides (or of every slide), applied in one undo group. The ribbon, the dialog and the
// sorter's selection show the same merged values.
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/qmdialog.h"
#include "framework/eventmap.h"
#include "showmedia/transitionedit.h"

namespace showmedia {

class CSorterRibbon;

inline constexpr uint16_t kTransitionTemplate = 241;
// The preview's bitmap: two slides of 150 x 100, one above the other.
inline constexpr uint16_t kPreviewBitmap = 151;
inline constexpr int16_t kPreviewWidth = 150;
inline constexpr int16_t kPreviewHeight = 100;
enum : uint16_t {
  TRANS_EFFECT = 11,
  TRANS_SPEED = 13,
  TRANS_PREVIEW = 14,
  TRANS_SLIDES = 15,
  TRANS_MANUAL = 16,
  TRANS_AFTER = 17,
  TRANS_SECONDS = 19,
  TRANS_ALL = 20,
  TRANS_PREVIEW_ON = 21,
  TRANS_FIRST_DIRECTION = 32,
  TRANS_LAST_DIRECTION = 51,
};

class CTransitionDialog : public dialogs::CQmModelessDialog {
 public:
  CTransitionDialog();
  ~CTransitionDialog() override;

  // Shows the dialog on the show with the ribbon's current package; 1 when it is open.
  int16_t Open(CShowDocument& show, CSorterRibbon& ribbon);
  bool IsOpen() const { return m_hWnd && IsWindow(m_hWnd); }

  int16_t OnInitDialog(HWND focus) override;
  int16_t DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventTarget* target) override;

  // The dialog's values onto the selected slides (every slide with Apply to All), in one
  // undo group.
  void ApplyTransitionDialog();
  // The merged package of the selection shown; the list selects the slides of the string.
  void ShowPackage(const CTransitionProps& package, const std::string* selection);

  const CTransitionProps& EditPackage() const { return m_edit; }
  int16_t Effect() const { return m_effect; }
  uint16_t DirectionBits() const { return m_direction; }
  uint16_t SpeedBits() const { return m_speed; }
  int16_t PreviewState() const { return m_previewState; }

 protected:
  // The speed slider's scrolling and the preview pane's drawing.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void FillSlideList();
  std::string ListSelection() const;
  void ShowDirections();
  void SetSpeedPosition();
  void PaintPreview(HDC dc, const RECT& pane);

  CShowDocument* m_show = nullptr;
  CTransitionProps m_edit;
  int16_t m_effect = 8;
  uint16_t m_direction = 256;
  uint16_t m_speed = 16384;
  int16_t m_previewState = 1;
  bool m_previewChanged = false;
  HBITMAP m_previewBitmap = 0;
  bool m_listLocked = false;
  framework::CEventTarget m_member;
  framework::EventMapEntry m_map[4];
};

// The marked slides' merged package onto the ribbon's controls and, when asked and open,
// into the dialog.
void MergeSelectedTransitions(const std::string& selection, bool display, bool dialog,
                              CShowDocument& show, CSorterRibbon& ribbon);

}  // namespace showmedia
