// The Edit Symbol Fill dialog (template 168, modal): how one entry of the symbol-fill gallery
// lays its symbol out (centred or tiled by rows or columns), its scale, spacing, shift,
// stagger and rotation, how its copies flip and whether its colours replace the symbol's own.
// Add stores the edited fill as a new gallery entry (unless an equal one is there), Replace
// stores it over the edited entry; the caller reads whether the gallery changed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "chrome/dialogpreviews.h"
#include "dialogs/qmdialog.h"
#include "document/symbolfill.h"
#include "framework/eventmap.h"
#include "graphics/colorrecord.h"

namespace attrdialogs {

class CNamedFillList;

inline constexpr uint16_t kEditSymbolFillTemplate = 168;
enum : uint16_t {
  ESF_CENTER = 100,
  ESF_TILE_ROWS = 101,
  ESF_TILE_COLUMNS = 102,
  ESF_FLIP_NONE = 110,
  ESF_FLIP_ALL = 111,
  ESF_FLIP_EVERY_OTHER = 112,
  ESF_FLIP_ROWS = 113,
  ESF_ABOUT_X = 114,
  ESF_ABOUT_Y = 115,
  ESF_PREVIEW = 120,
  ESF_ZOOM_IN = 121,
  ESF_ZOOM_OUT = 122,
  ESF_REPAINT = 123,
  ESF_ZOOM_TEXT = 124,
  ESF_ROTATE_PATTERN = 130,
  ESF_ROTATE_SYMBOL = 131,
  ESF_DIAL = 132,
  ESF_ANGLE = 133,
  ESF_WIDTH = 140,
  ESF_HEIGHT = 141,
  ESF_X_SPACING = 142,
  ESF_Y_SPACING = 143,
  ESF_X_SHIFT = 144,
  ESF_Y_SHIFT = 145,
  ESF_STAGGER = 146,
  ESF_MODIFY_FILL = 150,
  ESF_MODIFY_LINE = 151,
  ESF_STAGGER_LABEL = 160,
  ESF_X_SPACING_LABEL = 161,
  ESF_Y_SPACING_LABEL = 162,
  ESF_ADD = 50,
  ESF_REPLACE = 51,
};

// The zoom text of a step: "1:1", "z+1:1" above 0, "1:1-z" below.
std::string SymbolFillZoomText(int16_t step);

class CEditSymbolFillDialog : public dialogs::CQmModalDialog {
 public:
  // Edits entries of the program's symbol-fill gallery unless another list is given.
  explicit CEditSymbolFillDialog(CNamedFillList* gallery = nullptr);
  ~CEditSymbolFillDialog() override;

  int16_t OnInitDialog(HWND focus) override;
  int16_t DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventTarget* target) override;
  void Close(int16_t result) override;

  // Set by the caller: the 1-based gallery entry (0 none) and the preview colours.
  uint16_t galleryIndex = 0;
  graphics::ColorSpec foreground;
  graphics::ColorSpec background;
  // Set when Add or Replace stored a fill; cleared when the dialog opens.
  int16_t galleryChanged = 0;
  int16_t ZoomStep() const { return m_zoom; }
  const document::CSymbolFill* EditedFill() const { return m_fill.get(); }
  CNamedFillList& Gallery() const { return *m_gallery; }

 private:
  HWND Item(uint16_t id) const { return GetDlgItem(m_hWnd, id); }
  int16_t Value(uint16_t id) const;
  void SetChecked(uint16_t id, bool on) const;
  bool Checked(uint16_t id) const;
  void FillControls();
  void EnableByArrangement();
  void ShowZoom();
  void Repaint();
  void Add();
  void Replace();
  // The fill the preview shows: the edited one in the caller's colours.
  std::unique_ptr<document::CSymbolFill> PreviewFill() const;

  CNamedFillList* m_gallery;
  std::unique_ptr<document::CSymbolFill> m_fill;
  int16_t m_zoom = 0;
  bool m_filling = false;
  chrome::CSymbolFillPreview m_preview;
  framework::CEventTarget m_member;
  framework::EventMapEntry m_map[3];
};

// The program's dialog, null while there is none.
CEditSymbolFillDialog* GetEditSymbolFillDialog();

}  // namespace attrdialogs
