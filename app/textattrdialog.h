// The Text Attributes dialog (template 138, modeless): the current text attributes on four
// pages, Fonts, Margins, Spacing and Tab Stops, chosen by buttons 10 to 13; the title is the
// visible page's. Apply writes the visible page into the attribute contexts and from there
// into the selected text as one undo step, or, with no text selected, into the defaults and
// the default text style. The dialog shows whatever the contexts say while it is open.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "attrdialogs/fontcombo.h"
#include "chrome/unitdisplay.h"
#include "dialogs/attrcontrols.h"
#include "dialogs/commandpanel.h"
#include "dialogs/measurevalue.h"
#include "dialogs/qmdialog.h"
#include "foundation/measuresettings.h"
#include "foundation/statecontext.h"
#include "framework/eventmap.h"
#include "graphics/interiorfill.h"
#include "textengine/paragraph.h"

namespace app {

inline constexpr uint16_t kTextAttrTemplate = 138;
enum : uint16_t {
  TEXTDLG_APPLY = 1,
  TEXTDLG_CLOSE = 2,
  TEXTDLG_HELP = 8,
  TEXTDLG_TOOLBOX = 9,
  TEXTDLG_FONTS_BUTTON = 10,  // to 13: the page buttons
  TEXTDLG_FONTS_PAGE = 14,    // to 17: the pages
  // Fonts.
  TEXTDLG_TYPEFACE = 20,
  TEXTDLG_SIZE_GROUP = 20,
  TEXTDLG_POSITION = 21,
  TEXTDLG_BOLD = 22,
  TEXTDLG_ITALIC = 23,
  TEXTDLG_UNDERLINE = 24,
  TEXTDLG_SMALL_CAPS = 25,
  TEXTDLG_SAMPLE = 26,
  TEXTDLG_FONT_UNITS = 28,
  TEXTDLG_BACKGROUND = 29,  // the swatch of the background fill; a click picks another
  // Margins.
  TEXTDLG_INDENT_GROUP = 30,
  TEXTDLG_LEFT_GROUP = 31,
  TEXTDLG_RIGHT_GROUP = 32,
  TEXTDLG_HALIGN_FIRST = 30,  // to 34
  TEXTDLG_VALIGN_FIRST = 35,  // to 38
  TEXTDLG_MARGIN_UNITS = 39,
  // Spacing.
  TEXTDLG_LEADING_GROUP = 40,
  TEXTDLG_BEFORE_GROUP = 41,
  TEXTDLG_AFTER_GROUP = 42,
  TEXTDLG_HYPHENATION = 40,
  TEXTDLG_WORD_SPACING = 41,
  TEXTDLG_TRACKING = 42,
  TEXTDLG_DROP_CAP_HEIGHT = 43,
  TEXTDLG_SPACING_UNITS = 44,
  TEXTDLG_DROP_CAPS = 45,
  TEXTDLG_NOT_DEFAULT = 46,
  TEXTDLG_DEFAULT_LEADING = 47,
  // Tab Stops.
  TEXTDLG_FLUSH_LEFT = 50,  // to 53: flush left, flush right, centre, decimal
  TEXTDLG_TAB_GROUP = 50,
  TEXTDLG_ADD_TAB = 54,
  TEXTDLG_REPEAT_TAB = 55,
  TEXTDLG_TAB_UNITS = 56,  // redraws the list in the unit chosen
  TEXTDLG_LEADER = 57,
  TEXTDLG_DELETE_TAB = 58,
  TEXTDLG_EMPTY_TABS = 59,
  TEXTDLG_TAB_LIST = 60,
};
// The strings: the sample text, the positions, the leaders and the overwrite question.
enum : uint16_t {
  IDS_TEXT_SAMPLE = 195,
  IDS_TEXT_POSITION_FIRST = 3328,
  IDS_TAB_LEADER_FIRST = 3072,
  IDS_TAB_OVERWRITE = 28717,
};
enum : int16_t {
  TEXTPAGE_FONTS = 0,
  TEXTPAGE_MARGINS = 1,
  TEXTPAGE_SPACING = 2,
  TEXTPAGE_TABS = 3
};
// The reference width of percentages when no document is open: a blank of 8 points.
inline constexpr int32_t kNoDocumentBlankWidth = 2778;

// The text of a tab list item, "%08li,%d,%d" (position, kind, leader index), and back; false
// for a text that is no item.
std::string TabItemText(int32_t position, int16_t kind, int16_t leader);
bool ParseTabItem(const char* text, int32_t& position, int16_t& kind, int16_t& leader);

// The ranges of the margin fields over a text whose frame is that wide (kUnboundedFrameWidth
// or more: no bound): the first indent within plus and minus the width, the margins from 0 to
// the width.
struct MarginRanges {
  int32_t indentMinimum, indentMaximum, marginMaximum;
};
MarginRanges MarginRangesForWidth(int32_t frameWidth);

// The percentages the Spacing page shows against a reference width (0 taken as giving 100).
int32_t WordSpacingPercent(int32_t wordSpacing, int32_t reference);
int32_t TrackingPercent(int32_t tracking, int32_t reference);

class CTextAttrDialog : public dialogs::CQmModelessDialog, public foundation::CStateListener {
 public:
  CTextAttrDialog();
  ~CTextAttrDialog() override;

  // EVT_EXECUTE opens the dialog on the current page (or turns an open one to it); EVT_QUERY 1.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  int16_t OnInitDialog(HWND focus) override;
  int16_t DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventTarget* target) override;
  void Close(int16_t result) override;
  foundation::CStateListener* Listener() override { return this; }
  // A context changed (not through the dialog's own Apply): its controls shown again.
  void OnChange(foundation::CStateContext* context) override;

  void ShowPage(int16_t page);
  void Apply();
  // The tab list: one tab at the position field, ten after the selected one (or 0) at the
  // field's interval; a position already listed asks first, and No stops.
  void AddTab(bool repeat);
  HWND Item(uint16_t id) const;
  // The blank's width of the current attributes (2778 without a document).
  int32_t ReferenceWidth() const;

  dialogs::CMeasureValue& SizeField() { return m_size; }
  dialogs::CMeasureValue& TabPosition() { return m_tabPosition; }
  dialogs::CMeasureValue& LeftMargin() { return m_left; }
  dialogs::CMeasureValue& FirstIndent() { return m_indent; }
  dialogs::CMeasureValue& Leading() { return m_leading; }
  // The background the swatch shows (null: none), and whether it was picked here since the
  // contexts were last shown.
  const graphics::CInteriorFill* Background() const { return m_background.get(); }
  bool BackgroundPicked() const { return m_backgroundPicked; }
  // Runs the fill picker over the swatch's fill; OK makes its fill the background shown.
  void PickBackground();
  dialogs::CMeasureValue& LeadingField() { return m_leading; }
  dialogs::CMeasureValue& SpaceBeforeField() { return m_before; }
  dialogs::CMeasureValue& SpaceAfterField() { return m_after; }
  attrdialogs::CAttrValueControl& Typeface() { return m_typeface; }

 private:
  void ShowChars();
  void ShowFlags();
  void ShowParagraph();
  void FillTabList();
  void UpdateTabButtons();
  // The controls that need the selection's kind: the vertical alignment for text in a frame
  // (or nothing selected), drop caps when every selected symbol is a text.
  void EnableForSelection();
  void ReadFonts();
  void ReadMargins();
  void ReadSpacing();
  void ReadTabs();
  // The Spacing page's own controls: Default shows the automatic leading in the field, Use
  // Drop Caps enables the height, the complement of Default hands the focus to the field, and a
  // leading typed or stepped turns Default off. True when the event was taken.
  bool LineSpacingControlHandler(uint16_t id, uint16_t code);
  void ShowBackground();
  void DrawBackground(const DRAWITEMSTRUCT& item);
  void DrawTabItem(const DRAWITEMSTRUCT& item);
  int16_t DrawItem(const DRAWITEMSTRUCT& item);
  void Follow(bool on);

  // The unit selector of a page: the unit in force of the page's fields.
  struct PageUnits : chrome::CUnitTarget {
    PageUnits(CTextAttrDialog& owner, foundation::CInheritedSettings& units)
        : dialog(owner), settings(units) {}
    bool GetUnit(int16_t scopeKind, foundation::UnitDef& out) const override;
    void SetUnit(int16_t scopeKind, const foundation::UnitDef& unit) override;
    // "More units...": the Available Units dialog over the unit in force.
    bool RunUnitSelection(int16_t scopeKind, uint8_t options) override;
    CTextAttrDialog& dialog;
    foundation::CInheritedSettings& settings;
  };

  // The fields of each page read in the page's own unit: sizes and spacings in points, margins
  // and tab positions in the drawing's unit, until the page's selector chooses another.
  foundation::CInheritedSettings m_points;
  foundation::CInheritedSettings m_units;
  foundation::CInheritedSettings m_spacingUnits;
  foundation::CInheritedSettings m_tabUnits;
  dialogs::CMeasureValue m_size{&m_points, 3, 0, 1};
  dialogs::CMeasureValue m_indent{&m_units, 3, 0, 1};
  dialogs::CMeasureValue m_left{&m_units, 3, 0, 1};
  dialogs::CMeasureValue m_right{&m_units, 3, 0, 1};
  dialogs::CMeasureValue m_leading{&m_spacingUnits, 3, 0, 1};
  dialogs::CMeasureValue m_before{&m_spacingUnits, 3, 0, 1};
  dialogs::CMeasureValue m_after{&m_spacingUnits, 3, 0, 1};
  dialogs::CMeasureValue m_tabPosition{&m_tabUnits, 3, 12700, 1};
  PageUnits m_fontUnitTarget{*this, m_points};
  PageUnits m_marginUnitTarget{*this, m_units};
  PageUnits m_spacingUnitTarget{*this, m_spacingUnits};
  PageUnits m_tabUnitTarget{*this, m_tabUnits};
  dialogs::CAttrDisplayControl m_fontUnits{&m_fontUnitTarget, &m_points.notifier, 1,
                                           chrome::UNITOPT_ALL_SCOPES};
  dialogs::CAttrDisplayControl m_marginUnits{&m_marginUnitTarget, &m_units.notifier, 1,
                                             chrome::UNITOPT_ALL_SCOPES};
  dialogs::CAttrDisplayControl m_spacingUnitsControl{&m_spacingUnitTarget, &m_spacingUnits.notifier,
                                                     1, chrome::UNITOPT_ALL_SCOPES};
  dialogs::CAttrDisplayControl m_tabUnitsControl{&m_tabUnitTarget, &m_tabUnits.notifier, 1,
                                                 chrome::UNITOPT_ALL_SCOPES};
  dialogs::CPaneButtonHandler m_pane;
  attrdialogs::CAttrValueControl m_typeface{false, nullptr, 0};
  std::unique_ptr<graphics::CInteriorFill> m_background;
  bool m_backgroundPicked = false;
  size_t m_helpEntry = 0;
  framework::CEventTarget m_member;
  framework::EventMapEntry m_map[20];
  bool m_following = false;
  bool m_applying = false;
  bool m_showing = false;
};

// The program's dialog and the command object of command 328 that opens it.
CTextAttrDialog* GetTextAttrDialog();
class COpenTextAttrDialog : public framework::CEventTarget {
 public:
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
};
COpenTextAttrDialog& OpenTextAttrDialogCommand();
// Destroys the dialog (at exit).
void DestroyTextAttrDialog();

}  // namespace app
