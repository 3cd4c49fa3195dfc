// The Display menu (commands 4352 to 4379, group 17 of the frame's map): what
// the document windows show (grid, guides, crosshairs, rulers, page tiles, the
// kinds of images and fills, gradient and preview quality), the program's
// chrome (the hint line, button hints, the status bar, the floating palette)
// and two snapping switches. Every change is written at once to section 104
// of the profile, from which the settings of the next start come back
// (ApplyApplicationSettings and ApplyViewSettings). The handlers read the
// current state from the menu's marks, the views and the objects, never from
// the profile.
#pragma once

#include <cstdint>
#include <span>

#include "dialogs/qmdialog.h"
#include "foundation/statecontext.h"
#include "framework/eventtarget.h"
#include "geometry/bounds.h"
#include "graphics/marklist.h"
#include "win/windows.h"

namespace nativefile {
class CProfileDocument;
}

namespace app {

class CCloseParticipant;

// The commands.
enum : uint16_t {
  CMD_SHOW_GRID = 4352,
  CMD_SHOW_GUIDES = 4353,
  CMD_SHOW_CROSSHAIRS = 4354,
  CMD_SHOW_RULERS = 4355,
  CMD_SHOW_RULER_POSITION = 4356,
  CMD_SHOW_FLOATING_PALETTE = 4357,
  CMD_SHOW_PAGE_TILES = 4358,
  CMD_SNAP_TO_RULERS = 4359,
  CMD_SNAP_TO_GUIDES = 4360,
  CMD_PREVIEW_PROOF = 4361,
  CMD_PREVIEW_DRAFT = 4362,
  CMD_PREVIEW_WIREFRAME = 4363,
  CMD_GRADIENT_SMOOTH = 4364,
  CMD_GRADIENT_AVERAGE = 4365,
  CMD_GRADIENT_COARSE = 4366,
  CMD_GRADIENT_NONE = 4367,
  CMD_SHOW_IMAGES = 4368,
  CMD_SHOW_SYMBOL_FILLS = 4369,
  CMD_SHOW_HATCH_FILLS = 4370,
  CMD_SHOW_IMAGE_FILLS = 4371,
  CMD_STATUS_SINGLE = 4375,
  CMD_STATUS_DOUBLE = 4376,
  CMD_STATUS_OFF = 4377,
};

// A view's display flags that the menu changes.
enum : uint16_t {
  DISPLAYFLAG_SCROLL = 0x0001,
  DISPLAYFLAG_GRID = 0x0002,
  DISPLAYFLAG_RULER_POSITION = 0x0008,
  DISPLAYFLAG_TILES = 0x0010,
};

// The render mask's bits: each suppresses one kind of content.
enum : uint32_t {
  RENDERMASK_IMAGES = 0x1000,
  RENDERMASK_IMAGE_FILLS = 0x10000,
  RENDERMASK_GRADIENTS = 0x20000,
  RENDERMASK_HATCH_FILLS = 0x40000,
  RENDERMASK_SYMBOL_FILLS = 0x80000,
};
inline constexpr uint32_t kDraftRenderMask = 0x71122;
inline constexpr uint32_t kWireframeRenderMask = 0x3FFF;

// The position of the Show Gradients submenu in the Display menu.
inline constexpr int kGradientSubmenuPosition = 7;
// The status bar's templates, its container and its snap indicator.
inline constexpr uint16_t kSingleStatusBarTemplate = 187;
inline constexpr uint16_t kDoubleStatusBarTemplate = 188;
inline constexpr uint16_t kStatusBarContainer = 12348;
inline constexpr uint16_t kSnapIndicatorControl = 102;
inline constexpr uint16_t kStatusZoomText = 110;

// What the Display menu and the view settings change in the view of a
// document window; the document windows' view answers these.
class CDisplayedView {
 public:
  virtual ~CDisplayedView() = default;
  virtual uint16_t DisplayFlags() const = 0;
  virtual void SetDisplayFlags(uint16_t flags) = 0;
  virtual uint32_t RenderMask() const = 0;
  virtual void SetRenderMask(uint32_t mask) = 0;
  // The gradient step of both of the view's render contexts.
  virtual void SetGradientStep(uint8_t step) = 0;
  // The three ruler windows shown or hidden and the window laid out again.
  virtual bool RulersShown() const = 0;
  virtual void ShowRulers(bool show) = 0;
  // Both rulers told to show or hide their position marker.
  virtual void ShowRulerPositionMarker(bool show) = 0;
  // The guide mark list's shown flag, with the guide lines put on or taken off
  // the screen.
  virtual void SetGuidesShown(bool show) = 0;
  virtual void SetUndoLevels(int16_t levels) = 0;
  virtual void Redraw() = 0;
  // The handles drawn around the view's selection; null for a view without.
  virtual const graphics::CMarkList* SelectionMarks() const { return nullptr; }
  // Repaints the page rectangle of the view (the whole view when it is empty).
  virtual void RedrawArea(const geometry::BoundsL&) { Redraw(); }
};

// The view of a document window, null for one without.
CDisplayedView* ViewOfWindow(CCloseParticipant* window);
// The main window's document windows one at a time, with one cursor for the
// program: after the last it answers null and starts again.
CCloseParticipant* NextDocumentWindow();
// The view of the active document window, null without one.
CDisplayedView* ActiveDisplayedView();

// The mask of the menu's show items: images, image, hatch and symbol fills
// suppressed when unchecked, gradients when None is checked.
uint32_t BuildRenderMask();
// The buttons with the id in both button panes of the main window.
void SetCommandButtonCheck(uint16_t id, int16_t state);
void SetMenuCheck(uint16_t id, bool on);
bool MenuChecked(uint16_t id);
void SetRulerPositionShown(bool on, CDisplayedView& view);

// The status bar: the layout it is to have (0 single, 1 double, 2 off) and
// the window of the layout it has.
class CStatusBar : public framework::CEventTarget {
 public:
  // Execute: ApplyStatusBarLayout. Every other code 0.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  // Brings the status bar to the wanted layout; 1.
  int16_t ApplyStatusBarLayout();
  int16_t CurrentLayout() const;
  void SetWanted(int16_t layout) { m_wanted = layout; }
  int16_t Wanted() const { return m_wanted; }
  HWND Window() const { return IsWindow(m_window) ? m_window : 0; }
  // The snap indicator shows the snap-to-rulers switch.
  void SetSnapToRulersIndicator(int16_t state) const;
  void SetRelayout(bool on) { m_relayout = on; }
  // The panel object behind the bar's window (null: the bar is made without one).
  void SetPanel(dialogs::CQmDialog* panel) { m_panel = panel; }
  dialogs::CQmDialog* Panel() const { return m_panel; }

 private:
  dialogs::CQmDialog* m_panel = nullptr;
  int16_t m_wanted = 0;
  HWND m_window = 0;
  bool m_relayout = true;
};

CStatusBar& StatusBar();

class CDisplayMenu : public framework::CEventTarget, public foundation::CStateListener {
 public:
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  // The guide settings changed: the Show Guides mark, the views and the stored
  // value follow the guides' visibility.
  void OnChange(foundation::CStateContext* context) override;

  // The objects that carry out the hint line's commands (4372 to 4374, 4378,
  // 4379) and the floating palette's (4357).
  void SetHintLineCommands(framework::CEventTarget* target) { m_hintLine = target; }
  void SetFloatingPalette(framework::CEventTarget* target) { m_palette = target; }

 private:
  int16_t Execute(uint16_t id);
  void SetPreviewQuality(uint16_t id);
  void SetGradientQuality(uint16_t id);
  framework::CEventTarget* m_hintLine = nullptr;
  framework::CEventTarget* m_palette = nullptr;
};

// The settings outside the menu's objects that the profile sets.
struct ApplicationSettings {
  int16_t reshapeWireframe = 1;
  // The mouse menu opens on a right click (1), or the right-button command runs.
  int16_t mouseMenu = 1;
  int16_t rightButtonFeature = 100;
  uint16_t rightButtonCommand = 0;
  int16_t drawingValues[2] = {450, 0};
};
ApplicationSettings& GetApplicationSettings();

// The features the right button can run instead of the mouse menu, by the index
// the profile stores (key 1016); each is named by string 3584 + index.
struct RightButtonFeature {
  int16_t index;
  uint16_t command;
};
std::span<const RightButtonFeature> RightButtonFeatures();
// The command of a right-button feature: index 100 is "View: Zoom In"; an
// index outside the table gives the last feature's.
uint16_t RightButtonFeatureCommand(int16_t index);
// The index of the first feature that runs the command; the last feature's
// when none does.
int16_t RightButtonFeatureOfCommand(uint16_t command);

// The profile's settings made the program's state again: at start-up and
// after another profile was loaded.
void ApplyApplicationSettings(int16_t flag, nativefile::CProfileDocument& profile);
// The profile's settings of a document window's view.
void ApplyViewSettings(CCloseParticipant& window, nativefile::CProfileDocument& profile);

// The handle size a stored value stands for: 0 and 1 stay, anything else is 2.
int16_t HandleSizeFromProfile(int16_t stored);
// The page rectangle to repaint when the handles of the marks change size: their points'
// bounds grown on either side by twice the width and height of handle glyph 2 at the
// current size; empty without marks.
geometry::BoundsL HandleRepaintArea(const graphics::CMarkList& marks);
// The undo levels a stored value stands for: 0 to 100.
int16_t UndoLevelsFromProfile(int16_t stored);
// The render mask of a stored preview quality: Proof the menu's, Draft and
// Wireframe their own, any other id 0.
uint32_t PreviewRenderMask(int16_t previewId);

}  // namespace app
