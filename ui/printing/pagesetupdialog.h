// The Page Setup dialog (template 136, File > Page Setup..., command 282): the size of the
// current page (a named size, the master page's, the target printer's printable area, or
// typed), its orientation, its four margins, the printer pages it spans across and down, its
// crop marks, and whether every page of the page list takes the setup. OK checks the values,
// applies them to the page or pages and keeps them as the default of new pages.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "chrome/unitdisplay.h"
#include "dialogs/attrcontrols.h"
#include "dialogs/commandpanel.h"
#include "dialogs/controlmembers.h"
#include "dialogs/measurevalue.h"
#include "dialogs/qmdialog.h"
#include "document/page.h"
#include "foundation/measuresettings.h"
#include "framework/eventmap.h"
#include "graphics/interiorfill.h"
#include "printing/targetprinter.h"
#include "ui/printing/dialogcommand.h"
#include "ui/printing/sortermode.h"

namespace printing {

inline constexpr uint16_t kPageSetupTemplate = 136;
inline constexpr uint16_t kPageSetupCommand = 282;

enum : uint16_t {
  PAGESETUP_SIZES = 10,
  PAGESETUP_UNIT = 11,
  PAGESETUP_PORTRAIT = 14,
  PAGESETUP_PREVIEW = 16,
  PAGESETUP_PREVIEW_FRAME = 18,
  PAGESETUP_TOGGLE_PREVIEW = 19,  // the caption button's command
  PAGESETUP_LANDSCAPE = 15,
  PAGESETUP_PAGE_FILL = 17,
  PAGESETUP_APPLY_ALL = 20,
  PAGESETUP_SWATCH = 21,
  PAGESETUP_CROP_MARKS = 22,
  PAGESETUP_USE_SIZE = 23,
  PAGESETUP_USE_MASTER = 24,
  PAGESETUP_USE_PRINTABLE = 25,
  // The measurement fields' groups (edit group * 256 + 1, spinner + 2).
  PAGESETUP_WIDTH_GROUP = 10,
  PAGESETUP_HEIGHT_GROUP = 11,
  PAGESETUP_LEFT_GROUP = 12,
  PAGESETUP_TOP_GROUP = 13,
  PAGESETUP_RIGHT_GROUP = 14,
  PAGESETUP_BOTTOM_GROUP = 15,
  PAGESETUP_ROWS_GROUP = 16,
  PAGESETUP_COLUMNS_GROUP = 17,
  PAGESETUP_LANDSCAPE_PICTURE = 12,
  PAGESETUP_PORTRAIT_PICTURE = 13,
  PAGESETUP_ROWS_EDIT = 16 * 256 + 1,
  PAGESETUP_COLUMNS_EDIT = 17 * 256 + 1,
  PAGESETUP_ROWS_SPIN = 16 * 256 + 2,
  PAGESETUP_COLUMNS_SPIN = 17 * 256 + 2,
};
enum : uint16_t {
  kPageSizeNamesString = 768,  // 768 + i names entry i
  kPrintableAreaString = 781,
  kMasterPageString2 = 782,
  kPageSizeFormatString = 193,  // "%[0]s (%[1]s x %[2]s)"
  kInvalidPageMessage = 28754,
};
inline constexpr uint16_t kInvalidPageHelp = 20070;

// The named page sizes: 15 entries (11 screen, 12 custom, 13 printable area, 14 master page);
// unit 1 shows in inches, 0 in centimetres, -1 follows [intl] iMeasure.
struct PageSizeEntry {
  int32_t width;
  int32_t height;
  int32_t unit;
};
enum : int {
  PAGESIZE_SCREEN = 11,
  PAGESIZE_CUSTOM = 12,
  PAGESIZE_PRINTABLE = 13,
  PAGESIZE_MASTER = 14
};
std::array<PageSizeEntry, 15>& PageSizeTable();
// The first of entries 0 to count - 1 whose size matches width and height either way round
// (within tolerance), else PAGESIZE_CUSTOM.
int MatchPageSize(int32_t width, int32_t height, int32_t tolerance, int count);
// "name (w x h)" with the entry's size in its unit ("Use Master Page (8.50 in x 11.00 in)").
std::string FormatPageSizeName(int index, const std::string& name);

// The printer pages a page length spans on a printer: (length + printable - sheet) /
// printable rounded to two decimals; 1 with no printable length.
double TileCount(int32_t length, int32_t printable, int32_t sheet);
// A tile count stepped by its spinner: up the whole part plus one, down one less for a whole
// count, else its whole part.
double StepTileCount(double count, bool up);
// The lines between the printer pages of a page (tile lines) along one axis: every step from
// the start while it stays within length, at most limit; none for a step of 0 or less (no
// printer reports its page).
std::vector<int32_t> TileLinePositions(int32_t length, int32_t step, size_t limit);
// The page length of a tile count: count x printable (truncated) + sheet - printable.
int32_t LengthOfTiles(double count, int32_t printable, int32_t sheet);

// A count of printer pages (Columns, Rows): an edit with a spinner holding a double value of
// at least 1 and at most its maximum (999), shown with two decimals, or empty while
// indeterminate. Leaving the edit after typing, or a step of the spinner, sets the value
// again (clamped), makes it determinate and tells the dialog (WM_COMMAND, notification 567).
class CTileCountValue : public framework::CEventTarget {
 public:
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  // 0 or less becomes 1, above the maximum the maximum.
  void SetValue(double value);
  // The edit's text read again unless indeterminate.
  double GetValue();
  // A new maximum; a value above it is lowered to it.
  void SetMaximum(double maximum);
  double Maximum() const { return m_maximum; }
  // Shown empty (1) or with its value (0).
  void SetIndeterminate(bool on);
  bool Indeterminate() const { return m_state == 1; }
  HWND EditWindow() const { return m_edit.m_hWnd; }

 private:
  void Show();
  void TellDialog(uint16_t id);
  dialogs::CDialogEdit m_edit;
  double m_value = 0.0;
  double m_maximum = 999.0;
  // 1 indeterminate, 2 changed since.
  uint16_t m_state = 0;
  bool m_focused = false;
  bool m_edited = false;
  bool m_updating = false;
};

class CPageSetupDialog : public dialogs::CQmModalDialog {
 public:
  explicit CPageSetupDialog(CTargetPrinter& target = GetTargetPrinter());

  int16_t OnInitDialog(HWND focus) override;
  int16_t DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventTarget* target) override;

  // The dialog's values written into the page; 0, the page unchanged, when they leave it no
  // printable area.
  int16_t ApplyDialogToPage(document::CPage& page);
  // The size choice (unless keepSizeChoice), the orientation and the tile counts from the
  // values, and OK enabled only for a page with room inside its margins.
  void UpdatePageSetupControls(bool keepSizeChoice);
  // The values: the page size and the four margins.
  int32_t Width() { return m_width.GetValue(); }
  int32_t Height() { return m_height.GetValue(); }
  foundation::CInheritedSettings& Units() { return m_units; }
  // Opened from the page sorter: the values that differ between its selected pages shown
  // empty (indeterminate), which OK leaves as each page has them.
  bool SorterMode() const { return m_sorter.Active(); }
  void MarkDifferingValues();
  CTileCountValue& Columns() { return m_columns; }
  CTileCountValue& Rows() { return m_rows; }
  // The "Apply to All Pages" choice, remembered for the run.
  static int16_t& ApplyToAllFlag();

 private:
  struct UnitTarget : chrome::CUnitTarget {
    explicit UnitTarget(CPageSetupDialog& owner) : dialog(owner) {}
    bool GetUnit(int16_t scopeKind, foundation::UnitDef& out) const override;
    void SetUnit(int16_t scopeKind, const foundation::UnitDef& unit) override;
    CPageSetupDialog& dialog;
  };
  void RefreshSizeEntries();
  void ShowSetup(const document::CPage& page);
  void TakeSizeEntry(int entry);
  void SwapOrientation(bool landscape);
  // Columns or Rows told a new count: the page length from it.
  void TakeTileCount(bool columns);
  // The preview: the page from the values, its printable area and the printer pages' lines.
  void DrawPageSetupPreview(const DRAWITEMSTRUCT& item);
  void RedrawPreview();
  void DrawSwatch(const DRAWITEMSTRUCT& item);
  // OK or Cancel: the choice remembered, the sorter's session ended.
  void Finish(int16_t result);
  std::vector<document::CPage*> SelectedPages() const;
  // OK: the values checked (message 28754 and the focus on the first bad value), applied.
  bool CloseWithOk();
  // The swatch: the program's fill picker from the page fill; its choice becomes the page fill.
  void ChooseFill();

  CTargetPrinter& m_target;
  document::CPage* m_page = nullptr;
  bool m_editingMaster = false;
  std::unique_ptr<graphics::CInteriorFill> m_fill;
  foundation::CInheritedSettings m_units;
  UnitTarget m_unitTarget{*this};
  dialogs::CAttrDisplayControl m_unitDisplay;
  dialogs::CMeasureValue m_width{&m_units, 3, 0, 1};
  dialogs::CMeasureValue m_height{&m_units, 3, 0, 1};
  dialogs::CMeasureValue m_left{&m_units, 3, 0, 1};
  dialogs::CMeasureValue m_top{&m_units, 3, 0, 1};
  dialogs::CMeasureValue m_right{&m_units, 3, 0, 1};
  dialogs::CMeasureValue m_bottom{&m_units, 3, 0, 1};
  CTileCountValue m_columns;
  CTileCountValue m_rows;
  // 0 determinate, 1 indeterminate (the sorter's pages differ), 2 chosen by the user.
  int16_t m_orientationState = 0;
  CSorterSession m_sorter;
  dialogs::CPaneButtonHandler m_pane{282};
  framework::CEventTarget m_member;
  framework::EventMapEntry m_map[14];
};

// Command 282: disabled without a document window; executing runs a fresh dialog.
class CPageSetupCommand : public CFreshDialogCommand<CPageSetupDialog> {
 protected:
  bool Enabled() const override;
};

}  // namespace printing
