// The Fill dialog (template 110): the paint of shapes (Fill mode) and the paint of lines (Line
// Fill mode), one page per kind of interior fill. Two global objects use it: the modeless
// dialog of the fill and line-fill menus, which edits the current fill and line and applies
// them to the selection, and the modal fill picker, which edits a fill its caller hands in.
// Both share CFillEditor, which holds the mode, the pages and the dialog's control handling.
#pragma once

#include <cstdint>
#include <memory>

#include "attrdialogs/fillpages.h"
#include "attrdialogs/palettemenu.h"
#include "dialogs/commandpanel.h"
#include "dialogs/qmdialog.h"
#include "foundation/statecontext.h"
#include "framework/eventmap.h"
#include "graphics/interiorfill.h"
#include "imaging/colorpalette.h"

namespace attrdialogs {

inline constexpr uint16_t kFillDialogTemplate = 110;
enum : uint16_t {
  FILLDLG_LINE_MODE = 100,
  FILLDLG_FILL_MODE = 101,
  FILLDLG_SOLID = 110,
  FILLDLG_GRADIENT = 111,
  FILLDLG_HATCH = 112,
  FILLDLG_IMAGE = 113,
  FILLDLG_SYMBOL = 114,
  FILLDLG_PALETTE_MENU = 500,
  FILLDLG_DESCRIPTION = 190,
  FILLDLG_COLOR_PICKER = 191,
  FILLDLG_PALETTE = 503,
  FILLDLG_TOOLBOX = 9,
  FILLDLG_HELP = 8,
  FILLDLG_APPLY = 50,
  FILLDLG_CLOSE = 51,
};
// The modes.
enum : int16_t { FILLMODE_LINE = 0, FILLMODE_FILL = 1 };
// The panes of the toolbox panel that button 9 opens, by mode.
inline constexpr uint16_t kFillToolboxPane = 3077;
inline constexpr uint16_t kLineFillToolboxPane = 3078;
// The extra height of the window beyond its template: 4 borders and 39 pixels.
inline constexpr int kFillDialogExtraHeight = 39;

// The page button of a fill kind (0 for a kind without a page) and the reverse.
uint16_t PageButtonOfKind(uint16_t kind);
int32_t KindOfPageButton(uint16_t button);
// The help value of a page kind in a mode.
uint16_t FillDialogHelpId(uint16_t kind, int16_t mode);

class CFillEditor : public foundation::CStateListener {
 public:
  explicit CFillEditor(bool picker);
  ~CFillEditor();
  CFillEditor(const CFillEditor&) = delete;
  CFillEditor& operator=(const CFillEditor&) = delete;

  bool IsPicker() const { return m_picker; }
  int16_t Mode() const { return m_mode; }
  // The mode the dialog opens in (and switches to while open).
  void SetMode(int16_t mode);
  uint16_t PageKind() const { return m_pageKind; }
  // The page kind the dialog opens on.
  void SetPageKind(uint16_t kind) { m_pageKind = kind; }
  HWND Window() const { return m_window; }
  bool IsInitialised() const { return m_initialised; }
  CFillPage* Page(uint16_t kind);
  CFillPage* CurrentPage() { return Page(m_pageKind); }
  // A control of the dialog or of one of its panes; 0 when there is none.
  HWND Item(uint16_t id) const;
  const imaging::PaletteRecord* CurrentPalette() const { return m_palette; }
  CPaletteCommands& PaletteCommands() { return m_paletteCommands; }
  CPaletteMenuButton& PaletteMenuButton() { return m_paletteMenu; }
  // The fill the picker ends with; for the picker's page loading.
  const graphics::CInteriorFill* ResultFill() const { return m_result.get(); }
  void SetResult(const graphics::CInteriorFill& fill);

  // The window is set up: sizes, the palette control, the listeners, the first page.
  void SetUp(HWND window);
  // The window goes: the placement is kept, the listeners leave, the pages are marked.
  void TearDown();
  // The dialog's control events; 1 when taken.
  int16_t Dispatch(uint16_t id, uint16_t code, CWnd* control, framework::CEventRouter* router);
  int16_t DrawItem(uint16_t id);
  void OnChange(foundation::CStateContext* context) override;

  // Shows the page of a kind (6 Invisible); another kind only enables the Color Picker.
  void SelectPage(uint16_t kind, bool reload);
  // A page button pressed: its page, or Invisible when it was already shown.
  void PressPageButton(uint16_t button);
  // Apply (50) and OK (1).
  void Apply();
  // Whether Apply may change the selection: a view is active and no selected symbol refuses
  // a fill.
  bool ApplyAllowed() const;
  void RunColorPicker();
  void RefreshTitle();
  // The dialog's closing: how it ends (the picker's OK, Cancel; the modeless Close).
  void (*closeDialog)(CFillEditor& editor, int16_t result) = nullptr;
  void* owner = nullptr;
  // The full size computed at set-up and the placement kept at the last close.
  SIZE FullSize() const { return m_fullSize; }
  const RECT& SavedPlacement() const { return m_placement; }

 private:
  void RefreshMode();
  void ShowInvisiblePane();
  void ShowPane(uint16_t pane);
  void CheckPageButtons(uint16_t kind);
  void ShowPalette();
  void UpdatePalette();
  void OnPaletteNotification(uint16_t code);
  // The paint a context reports: the fill, or the line's paint (a solid of a solid line's
  // colour, the invisible fill for an invisible line).
  std::unique_ptr<graphics::CInteriorFill> ReportedPaint(foundation::CStateContext& context) const;

  bool m_picker;
  bool m_initialised = false;
  bool m_listening = false;
  int16_t m_mode = FILLMODE_FILL;
  uint16_t m_pageKind = graphics::FILLKIND_SOLID;
  HWND m_window = 0;
  SIZE m_fullSize{0, 0};
  RECT m_placement{0, 0, 0, 0};
  const imaging::PaletteRecord* m_palette = nullptr;
  std::unique_ptr<graphics::CInteriorFill> m_result;
  CSolidPage m_solid;
  CGradientPage m_gradient;
  CHatchPage m_hatch;
  CImagePage m_image;
  CSymbolPage m_symbol;
  CPaletteCommands m_paletteCommands;
  CPaletteMenuButton m_paletteMenu{m_paletteCommands};
  dialogs::CPaneButtonHandler m_fillPane{kFillToolboxPane};
  dialogs::CPaneButtonHandler m_linePane{kLineFillToolboxPane};
};

// The modeless Fill dialog of the fill and line-fill menus: opens only while a drawing view
// is active, follows the current fill and line, and applies to the selection.
class CFillDialog : public dialogs::CQmModelessDialog {
 public:
  CFillDialog();
  ~CFillDialog() override;

  // EVT_EXECUTE opens the dialog, or closes it when it is open; nothing without an active
  // view.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  int16_t OnInitDialog(HWND focus) override;
  int16_t DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventTarget* target) override;
  void Close(int16_t result) override;
  foundation::CStateListener* Listener() override { return &m_editor; }

  // Opens the dialog on a page in a mode (the menus' Custom... items): the page shown and
  // reloaded when the dialog is open already.
  int16_t OpenOn(int16_t mode, uint16_t kind);
  CFillEditor& Editor() { return m_editor; }

 private:
  CFillEditor m_editor{false};
  framework::CEventTarget m_member;
  framework::EventMapEntry m_map[4];
};

// The modal fill picker: OK makes a copy of the shown page's fill the result; Cancel keeps
// it. Always in Fill mode.
class CFillPickerDialog : public dialogs::CQmModalDialog {
 public:
  CFillPickerDialog();
  ~CFillPickerDialog() override;

  int16_t OnInitDialog(HWND focus) override;
  int16_t DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventTarget* target) override;
  void Close(int16_t result) override;
  int16_t OnDialogEnded(int16_t result) override;

  // The fill the picker starts from; shown at once when the window exists.
  void SetResultFill(const graphics::CInteriorFill& fill);
  const graphics::CInteriorFill* GetResultFill() const { return m_editor.ResultFill(); }
  // Shows the page of a kind.
  void SelectPage(uint16_t kind, bool reload) { m_editor.SelectPage(kind, reload); }
  CFillEditor& Editor() { return m_editor; }

 private:
  CFillEditor m_editor{true};
  framework::CEventTarget m_member;
  framework::EventMapEntry m_map[4];
};

// The program's two objects (null while they are not built).
CFillDialog* GetFillDialog();
CFillPickerDialog* GetFillPicker();

}  // namespace attrdialogs
