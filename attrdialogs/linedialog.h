// The Line dialog (template 109, modeless): how strokes are drawn and what stands at the ends
// of open lines, on three pages chosen by buttons 10 (Ends), 11 (Style) and 12 (Weight). The
// dialog edits its own copies of a plain, a weighted and an invisible line and of a line-ends
// record; Apply makes them the current line and line ends (which the selection then takes), and
// the dialog shows whatever becomes current elsewhere.
#pragma once

#include <cstdint>
#include <memory>

#include "attrdialogs/lineendsgallery.h"
#include "chrome/unitdisplay.h"
#include "dialogs/attrcontrols.h"
#include "dialogs/commandpanel.h"
#include "dialogs/measurevalue.h"
#include "dialogs/qmdialog.h"
#include "document/symbollineends.h"
#include "foundation/measuresettings.h"
#include "foundation/statecontext.h"
#include "framework/eventmap.h"
#include "graphics/linefill.h"

namespace attrdialogs {

inline constexpr uint16_t kLineDialogTemplate = 109;
enum : uint16_t {
  LINEDLG_ENDS_BUTTON = 10,
  LINEDLG_STYLE_BUTTON = 11,
  LINEDLG_WEIGHT_BUTTON = 12,
  LINEDLG_PREVIEW = 13,
  LINEDLG_ENDS_PANEL = 20,
  LINEDLG_WEIGHT_PANEL = 40,
  LINEDLG_STYLE_PANEL = 60,
  LINEDLG_TOOLBOX = 9,
  LINEDLG_HELP = 8,
  LINEDLG_APPLY = 1,
  LINEDLG_CLOSE = 2,
  // The Style page.
  LINEDLG_INVISIBLE = 61,
  LINEDLG_STYLE_LIST = 62,
  // The Weight page.
  LINEDLG_HAIRLINE = 44,
  LINEDLG_WEIGHTED = 45,
  LINEDLG_CALLIGRAPHIC = 46,
  LINEDLG_CAP = 47,
  LINEDLG_JOIN = 48,
  LINEDLG_SCALE = 49,
  LINEDLG_HEIGHT_LABEL = 50,
  LINEDLG_ANGLE_LABEL = 51,
  LINEDLG_WIDTH_UNITS = 41,
  LINEDLG_ANGLE_UNITS = 42,
  LINEDLG_WIDTH_GROUP = 10,
  LINEDLG_HEIGHT_GROUP = 11,
  LINEDLG_ANGLE_GROUP = 12,
  LINEDLG_WIDTH = 2561,
  LINEDLG_HEIGHT = 2817,
  LINEDLG_ANGLE = 3073,
  LINEDLG_DIAL = 3075,
  // The Ends page.
  LINEDLG_END_SELECTOR = 21,
  LINEDLG_GALLERY = 22,
  LINEDLG_END_WIDTH = 23,
  LINEDLG_END_HEIGHT = 24,
  LINEDLG_END_XOFFSET = 25,
  LINEDLG_END_YOFFSET = 26,
  LINEDLG_END_ANGLE = 27,
  LINEDLG_FLIP_HORIZONTAL = 28,
  LINEDLG_FLIP_VERTICAL = 29,
  LINEDLG_USE_LINE = 30,
  LINEDLG_PASTE = 31,
  LINEDLG_REMOVE = 32,
  LINEDLG_SAME_TYPE = 33,
  LINEDLG_SAME_ATTRIBUTES = 34,
};
// The pages.
enum : int16_t { LINEPAGE_ENDS = 0, LINEPAGE_STYLE = 1, LINEPAGE_WEIGHT = 2 };
// The toolbox panes of the pages.
inline constexpr uint16_t kLineToolboxPanes[3] = {8960, 9216, 9472};
// 0.5 point and 360 points in internal units; 180 points, where a height or calligraphic width
// spun down to 0 wraps to the other end.
inline constexpr int32_t kHalfPoint = 176;
inline constexpr int32_t kMaxLineWeight = 127000;
inline constexpr int32_t kWrapLineWeight = 63500;

// The cap and join codes of a weighted line and the states of their buttons: cap 1 flat,
// 2 square, 0 round; join 2 mitre, 1 bevel, 0 round.
int16_t CapCodeOfState(int16_t state);
int16_t CapStateOfCode(int16_t code);
int16_t JoinCodeOfState(int16_t state);
int16_t JoinStateOfCode(int16_t code);

class CLineDialog;

// The pages: a back pointer and whether the page was set up since the dialog opened.
class CLinePage {
 public:
  explicit CLinePage(CLineDialog& dialog) : m_dialog(dialog) {}
  virtual ~CLinePage() = default;
  CLinePage(const CLinePage&) = delete;
  CLinePage& operator=(const CLinePage&) = delete;
  bool IsInitialised() const { return m_initialised; }
  virtual void Initialise() = 0;
  virtual void Uninitialise() { m_initialised = false; }
  virtual int16_t Dispatch(uint16_t id, uint16_t code) = 0;

 protected:
  HWND Panel() const;
  HWND Item(uint16_t id) const;
  CLineDialog& m_dialog;
  bool m_initialised = false;
};

class CLineStylePage : public CLinePage {
 public:
  using CLinePage::CLinePage;
  void Initialise() override;
  int16_t Dispatch(uint16_t id, uint16_t code) override;
  // Selects the dialog's current style (or checks Invisible).
  void ShowCurrentStyle();
  const CLineStyleGallery& Gallery() const { return m_gallery; }
  int16_t DrawItem(const DRAWITEMSTRUCT& item);

 private:
  CLineStyleGallery m_gallery;
};

class CLineWeightPage : public CLinePage {
 public:
  explicit CLineWeightPage(CLineDialog& dialog);
  void Initialise() override;
  int16_t Dispatch(uint16_t id, uint16_t code) override;
  // The controls from the dialog's line kind.
  void Refresh();
  // The fields and buttons from a weighted line (or, for another kind, the stored values).
  void ShowLine(const graphics::CLineFill& line);
  dialogs::CMeasureValue& Width() { return m_width; }
  dialogs::CMeasureValue& Height() { return m_height; }
  dialogs::CAngleMeasureValue& PenAngle() { return m_angle; }
  foundation::CInheritedSettings& Units() { return m_units; }
  // Button 41: the unit of the width and the height.
  dialogs::CAttrDisplayControl& UnitDisplay() { return m_unitDisplay; }
  // Button 42: the unit of the pen angle.
  dialogs::CAttrDisplayControl& AngleUnitDisplay() { return m_angleUnitDisplay; }
  int16_t DrawItem(const DRAWITEMSTRUCT& item);

 private:
  struct UnitTarget : chrome::CUnitTarget {
    explicit UnitTarget(foundation::CInheritedSettings& owner) : units(owner) {}
    bool GetUnit(int16_t scopeKind, foundation::UnitDef& out) const override;
    void SetUnit(int16_t scopeKind, const foundation::UnitDef& unit) override;
    foundation::CInheritedSettings& units;
  };
  struct AngleUnitTarget : chrome::CUnitTarget {
    explicit AngleUnitTarget(foundation::CInheritedSettings& owner) : units(owner) {}
    bool GetUnit(int16_t scopeKind, foundation::UnitDef& out) const override;
    void SetUnit(int16_t scopeKind, const foundation::UnitDef& unit) override;
    foundation::CInheritedSettings& units;
  };
  void ShowCalligraphic(bool show);
  void TurnDial();
  void WidthChanged();
  void HeightChanged();

  foundation::CInheritedSettings m_units;
  dialogs::CMeasureValue m_width{&m_units, 3, 0, 0};
  dialogs::CMeasureValue m_height{&m_units, 3, 0, 0};
  dialogs::CAngleMeasureValue m_angle{&m_units, 0, 0};
  UnitTarget m_unitTarget{m_units};
  AngleUnitTarget m_angleUnitTarget{m_units};
  bool m_unitsSet = false;
  bool m_turningDial = false;
  dialogs::CAttrDisplayControl m_unitDisplay{&m_unitTarget, &m_units.notifier, 1,
                                             chrome::UNITOPT_ALL_SCOPES};
  // The angle units alone (scope 0).
  dialogs::CAttrDisplayControl m_angleUnitDisplay{&m_angleUnitTarget, &m_units.notifier, 0, 0};
};

class CLineEndsPage : public CLinePage {
 public:
  using CLinePage::CLinePage;
  void Initialise() override;
  void Uninitialise() override;
  int16_t Dispatch(uint16_t id, uint16_t code) override;
  // The line-ends state's reaction: the dialog's record from the current line ends.
  void ShowCurrentEnds();
  // The clipboard's reaction: Paste follows what the clipboard holds.
  void EnablePaste();
  int16_t CurrentEnd() const { return m_current; }
  CLineEndsGallery& Gallery() { return m_gallery; }
  int16_t DrawItem(const DRAWITEMSTRUCT& item);

 private:
  document::CSymbolLineEnds::End& End(int16_t which);
  void SelectEnd(int16_t which);
  void ShowGallerySelection();
  void TakeGalleryItem(int16_t index);
  void StoreValue(uint16_t id);
  void Paste();
  void Remove();
  void UpdateRemove();
  void RedrawSelector();
  int16_t GallerySelection() const;

  CLineEndsGallery m_gallery;
  int16_t m_current = 0;
};

class CLineDialog : public dialogs::CQmModelessDialog, public foundation::CStateListener {
 public:
  CLineDialog();
  ~CLineDialog() override;

  // EVT_EXECUTE opens the dialog (nothing without an active view); EVT_QUERY answers whether
  // a view is active.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  int16_t OnInitDialog(HWND focus) override;
  int16_t DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventTarget* target) override;
  void Close(int16_t result) override;
  foundation::CStateListener* Listener() override { return this; }
  void OnChange(foundation::CStateContext* context) override;

  // Opens the dialog on a page (the line menus' items), or turns an open one to it.
  int16_t OpenOn(int16_t page);
  void ShowPage(int16_t page);
  void Apply();
  // The Weight page from the line kind and the Style page's selection.
  void RefreshPages();
  void RepaintPreview();

  int16_t CurrentPage() const { return m_page; }
  uint16_t LineKind() const { return m_kind; }
  void SetLineKind(uint16_t kind) { m_kind = kind; }
  graphics::CSolidLineFill& PlainLine() { return m_plain; }
  graphics::CWideLineFill& WeightedLine() { return m_weighted; }
  document::CSymbolLineEnds& Ends() { return m_ends; }
  // The line the dialog edits now: plain, weighted or invisible by the kind.
  const graphics::CLineFill& EditedLine() const;
  bool weightChanged = false;
  bool styleChanged = false;
  bool endsChanged = false;
  CLineStylePage& StylePage() { return m_style; }
  CLineWeightPage& WeightPage() { return m_weight; }
  CLineEndsPage& EndsPage() { return m_endsPage; }
  // A control of the dialog or of a page; 0 when there is none.
  HWND Item(uint16_t id) const;
  // The record the Ends page shows for an end the gallery lacks.
  document::CSymbolLineEnds& ExtraRecord() { return m_extra; }
  // The line-style state is followed once for both the Style and the Weight page.
  void FollowLineState(bool on);

 private:
  // Apply is enabled while a drawing view is active and the selected symbols take what the
  // current page edits.
  bool ApplyAllowed() const;
  void UpdateApply();
  void SetCaption();
  void ShowLineFromState();

  int16_t m_page = LINEPAGE_WEIGHT;
  uint16_t m_kind = graphics::LINEFILL_SOLID;
  graphics::CInvisibleLineFill m_invisible;
  graphics::CSolidLineFill m_plain;
  graphics::CWideLineFill m_weighted;
  document::CSymbolLineEnds m_ends;
  document::CSymbolLineEnds m_extra;
  CLineStylePage m_style{*this};
  CLineWeightPage m_weight{*this};
  CLineEndsPage m_endsPage{*this};
  dialogs::CPaneButtonHandler m_panes[3] = {dialogs::CPaneButtonHandler(kLineToolboxPanes[0]),
                                            dialogs::CPaneButtonHandler(kLineToolboxPanes[1]),
                                            dialogs::CPaneButtonHandler(kLineToolboxPanes[2])};
  framework::CEventTarget m_member;
  framework::EventMapEntry m_map[8];
  bool m_followingLine = false;
  bool m_listening = false;
};

// The program's dialog (null while it is not built).
CLineDialog* GetLineDialog();

}  // namespace attrdialogs
