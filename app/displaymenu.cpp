/*
 * Carries out the Display menu's commands and applies the same settings from the profile. A
 * command typically changes the views, stores its value under a profile key and updates the menu
 * checks and buttons; ApplyApplicationSettings and ApplyViewSettings read those keys back. The
 * menu checks are also working state: BuildRenderMask reads them, so they must be set before a
 * mask is built. Showing guides takes a longer way, with Execute flipping a shared flag and
 * OnChange updating the views. Walks over the document windows share one cursor and must run to
 * their end.
 */
#include "app/displaymenu.h"

#include <algorithm>

#include "app/application.h"
#include "app/globalobjects.h"
#include "app/hintwindows.h"
#include "app/mainframe.h"
#include "app/mainwindow.h"
#include "app/runstate.h"
#include "app/viewrulers.h"
#include "app/viewtransform.h"
#include "chrome/hintmanager.h"
#include "dialogs/windowbinding.h"
#include "document/snappoints.h"
#include "foundation/settings.h"
#include "framework/guidesettings.h"
#include "framework/mainwindow.h"
#include "framework/rulergrid.h"
#include "framework/tool.h"
#include "graphics/marklist.h"
#include "imaging/colorpalette.h"
#include "nativefile/profiledocument.h"
#include "quilmar.h"

namespace app {

namespace {

using nativefile::PROFILE_SECTION_PREFERENCES;

// What this file keeps for the run, in the program's state.
struct DisplayMenuKept : framework::CStatePart {
  // The position of the next window NextDocumentWindow hands out; 0 between complete walks.
  size_t windowCursor = 0;
  CStatusBar statusBar;
  ApplicationSettings applicationSettings;
};

DisplayMenuKept& Kept() {
  return RunState<DisplayMenuKept>(RunPart::kDisplayMenu);
}

HMENU MainMenu() {
  HWND main = framework::GetMainWindow();
  return main ? GetMenu(main) : 0;
}

void Store(uint16_t key, int16_t value) {
  nativefile::WriteSettingValue(PROFILE_SECTION_PREFERENCES, key, value,
                                nativefile::GetProfileDocument());
}

int16_t Read(nativefile::CProfileDocument& profile, uint16_t key, int16_t fallback) {
  // Starts as the fallback, which stands when the profile call writes nothing.
  int16_t value = fallback;
  nativefile::GetProfileEntryValue(PROFILE_SECTION_PREFERENCES, key, &value, profile);
  return value;
}

// Each document window's view in turn.
template <class F>
void ForEachView(F f) {
  // Runs until NextDocumentWindow answers null, which also rewinds the shared cursor. The function
  // passed in must not start another walk: the inner one would rewind the cursor and the outer one
  // would begin again.
  while (CCloseParticipant* window = NextDocumentWindow())
    if (CDisplayedView* view = ViewOfWindow(window)) f(*view);
}

// The item and the buttons of a command checked alike.
void CheckEverywhere(uint16_t id, bool on) {
  SetMenuCheck(id, on);
  SetCommandButtonCheck(id, on ? 1 : 0);
}

HMENU DisplayPopup() {
  HMENU menu = MainMenu();
  if (!menu) return 0;
  // Finds the popup by a command it holds, not by its position, because a maximised MDI child adds
  // its own menu to the bar and shifts the others. GetMenuState answers -1 for a popup without the
  // command.
  for (int i = 0; i < GetMenuItemCount(menu); ++i)
    if (HMENU popup = GetSubMenu(menu, i))
      if (GetMenuState(popup, CMD_SHOW_GRID, MF_BYCOMMAND) != UINT(-1)) return popup;
  return 0;
}

void EnableMenuCommand(uint16_t id, bool on) {
  if (HMENU menu = MainMenu())
    EnableMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
}

// The show items and the Show Gradients submenu are there for Proof only.
void EnableFillItems(bool on) {
  for (uint16_t id :
       {CMD_SHOW_IMAGES, CMD_SHOW_IMAGE_FILLS, CMD_SHOW_HATCH_FILLS, CMD_SHOW_SYMBOL_FILLS})
    EnableMenuCommand(id, on);
  // A submenu has no command id of its own, so it is enabled by its position in the popup.
  if (HMENU popup = DisplayPopup())
    EnableMenuItem(popup, kGradientSubmenuPosition, MF_BYPOSITION | (on ? MF_ENABLED : MF_GRAYED));
}

void CheckOneOf(uint16_t first, uint16_t last, uint16_t chosen) {
  // Visits each id from first to last, so the group's ids must be consecutive. A chosen id outside
  // the range leaves the whole group unchecked.
  for (uint16_t id = first; id <= last; ++id) SetMenuCheck(id, id == chosen);
}

uint8_t GradientStep(uint16_t id) {
  // Any id other than smooth or average gives 20, which includes CMD_GRADIENT_NONE and unknown
  // values from the profile.
  return id == CMD_GRADIENT_SMOOTH ? 4 : id == CMD_GRADIENT_AVERAGE ? 12 : 20;
}

}  // namespace

// --- Helpers ---------------------------------------------------------------------------

CDisplayedView* ViewOfWindow(CCloseParticipant* window) {
  return window ? window->DisplayedView() : nullptr;
}

// Hands out one window per call and null after the last. With two windows the calls give the
// first, the second, null, then the first again. A walk that stops before the null leaves the next
// one starting in the middle.
CCloseParticipant* NextDocumentWindow() {
  CMainFrame* frame = GetMainFrame();
  if (!frame || Kept().windowCursor >= frame->DocumentWindows().size()) {
    Kept().windowCursor = 0;
    return nullptr;
  }
  return frame->DocumentWindows()[Kept().windowCursor++];
}

CDisplayedView* ActiveDisplayedView() {
  CMainFrame* frame = GetMainFrame();
  if (!frame || !frame->m_hWnd) return nullptr;
  HWND active = frame->MDIGetActive();
  for (CCloseParticipant* window : frame->DocumentWindows())
    if (window && (!active || window->CloseWindowHandle() == active))
      if (CDisplayedView* view = ViewOfWindow(window)) return view;
  return nullptr;
}

bool MenuChecked(uint16_t id) {
  HMENU menu = MainMenu();
  const UINT state = menu ? GetMenuState(menu, id, MF_BYCOMMAND) : UINT(-1);
  // The -1 for a missing item has all its bits set and would pass the MF_CHECKED test, so it is
  // ruled out first. No menu or no item counts as unchecked.
  return state != UINT(-1) && (state & MF_CHECKED);
}

void SetMenuCheck(uint16_t id, bool on) {
  if (HMENU menu = MainMenu())
    CheckMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}

// A set bit leaves something out of the drawing, so an unchecked show item adds its bit. Gradients
// work the other way round, because their item says None. With images unchecked, the other show
// items checked and None unchecked, the mask is RENDERMASK_IMAGES alone.
uint32_t BuildRenderMask() {
  uint32_t mask = 0;
  if (!MenuChecked(CMD_SHOW_IMAGES)) mask |= RENDERMASK_IMAGES;
  if (!MenuChecked(CMD_SHOW_IMAGE_FILLS)) mask |= RENDERMASK_IMAGE_FILLS;
  if (!MenuChecked(CMD_SHOW_HATCH_FILLS)) mask |= RENDERMASK_HATCH_FILLS;
  if (!MenuChecked(CMD_SHOW_SYMBOL_FILLS)) mask |= RENDERMASK_SYMBOL_FILLS;
  if (MenuChecked(CMD_GRADIENT_NONE)) mask |= RENDERMASK_GRADIENTS;
  return mask;
}

// Only Proof looks at the show items; Draft and Wireframe have fixed masks. An unknown id gives 0,
// which leaves nothing out.
uint32_t PreviewRenderMask(int16_t previewId) {
  switch (uint16_t(previewId)) {
    case CMD_PREVIEW_PROOF:
      return BuildRenderMask();
    case CMD_PREVIEW_DRAFT:
      return kDraftRenderMask;
    case CMD_PREVIEW_WIREFRAME:
      return kWireframeRenderMask;
    default:
      return 0;
  }
}

void SetCommandButtonCheck(uint16_t id, int16_t state) {
  // The same command can have a button in several panes, so each pane is tried, and those without
  // a window or the button are passed over.
  for (uint16_t pane : kFramePaneIds)
    if (HWND panel = GetMainWindowPane(pane))
      if (HWND button = GetDlgItem(panel, id)) SendMessage(button, WM_USER + 1, WPARAM(state), 0);
}

void SetRulerPositionShown(bool on, CDisplayedView& view) {
  const uint16_t flags = view.DisplayFlags();
  view.SetDisplayFlags(on ? uint16_t(flags | DISPLAYFLAG_RULER_POSITION)
                          : uint16_t(flags & ~DISPLAYFLAG_RULER_POSITION));
  // The flag and the marker on the rulers are changed together so that they cannot disagree.
  view.ShowRulerPositionMarker(on);
}

// --- The status bar --------------------------------------------------------------------

CStatusBar& StatusBar() {
  return Kept().statusBar;
}

// Tells the layout from the bar window's id, which is its template number. The answers 0, 1 and 2
// (no bar) are also the offsets of the three status commands from CMD_STATUS_SINGLE.
int16_t CStatusBar::CurrentLayout() const {
  HWND window = Window();
  if (!window) return 2;
  return GetWindowWord(window, GWW_ID) == kSingleStatusBarTemplate ? 0 : 1;
}

int16_t CStatusBar::HandleEvent(uint16_t, uint16_t code, CWnd*, framework::CEventRouter*) {
  return code == framework::EVT_EXECUTE ? ApplyStatusBarLayout() : 0;
}

// Replaces the bar when the wanted layout differs from the one on the screen: the old window goes
// first, then the new one is made in the same container, and the checks, zoom text and snap
// indicator follow.
int16_t CStatusBar::ApplyStatusBarLayout() {
  const int16_t current = CurrentLayout();
  const int16_t wanted = std::clamp<int16_t>(m_wanted, 0, 2);
  if (current == wanted) return 1;
  HWND main = framework::GetMainWindow();
  if (current != 2 && main) {
    QMDESTROYSUBDIALOG(main, current == 0 ? kSingleStatusBarTemplate : kDoubleStatusBarTemplate);
    // Destroys the window if it is still there after the subdialog call.
    if (IsWindow(m_window)) DestroyWindow(m_window);
  }
  m_window = 0;
  SetMenuCheck(uint16_t(CMD_STATUS_SINGLE + current), false);
  if (wanted != 2 && main) {
    LPCSTR layout =
        MAKEINTRESOURCE(wanted == 0 ? kSingleStatusBarTemplate : kDoubleStatusBarTemplate);
    // With a panel object the new window is bound to it; without one a bare subdialog is made. If
    // either fails, m_window stays 0 and nothing is shown.
    if (m_panel) {
      if (dialogs::QmCreateSubDialogForWnd(CWnd::FromHandle(main), kStatusBarContainer, layout,
                                           nullptr, 0, m_panel))
        m_window = m_panel->m_hWnd;
    } else {
      m_window =
          QMCREATESUBDIALOG(AfxGetInstanceHandle(), main, kStatusBarContainer, layout, nullptr, 0);
    }
    if (m_window) ShowWindow(m_window, SW_SHOW);
    // The bar's zoom text shows the active view's zoom.
    SetZoomTextWindow(m_window ? GetDlgItem(m_window, kStatusZoomText) : 0);
    ShowZoomPercent();
  } else {
    // The control that showed the zoom belonged to the old bar, so its handle must not be used any
    // more.
    SetZoomTextWindow(0);
  }
  SetMenuCheck(uint16_t(CMD_STATUS_SINGLE + wanted), true);
  // A newly made bar does not know the snap state, so the indicator is set again.
  SetSnapToRulersIndicator(framework::GetRulerGridSettings().snapToRulers);
  if (m_relayout && main) {
    dialogs::RelayoutWindow(main);
    if (CMainFrame* frame = GetMainFrame())
      if (dialogs::CCommandPanel* panel = frame->CommandPanel()) panel->LayoutPanelPanes();
  }
  return 1;
}

void CStatusBar::SetSnapToRulersIndicator(int16_t state) const {
  if (HWND window = Window())
    if (HWND indicator = GetDlgItem(window, kSnapIndicatorControl))
      SendMessage(indicator, WM_USER + 1, WPARAM(state), 0);
}

// --- The Display menu ------------------------------------------------------------------

int16_t CDisplayMenu::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                  framework::CEventRouter* sender) {
  // The palette and the hint line answer their own ids, queries included; without the object
  // concerned the answer is 0.
  if (id == CMD_SHOW_FLOATING_PALETTE)
    return m_palette ? m_palette->HandleEvent(id, code, control, sender) : 0;
  if ((id >= 4372 && id <= 4374) || id == 4378 || id == 4379)
    return m_hintLine ? m_hintLine->HandleEvent(id, code, control, sender) : 0;
  CDisplayedView* active = ActiveDisplayedView();
  switch (code) {
    case framework::EVT_QUERY:
      // The commands handled here are available only while a document view exists.
      return active ? 1 : 0;
    case framework::EVT_QUERY_CHECKED: {
      const uint16_t flags = active ? active->DisplayFlags() : 0;
      // The checked state comes from the live flags and settings, not from the menu's check marks,
      // so buttons that ask get the current state.
      const uint16_t guides = framework::GuideSettings().flags;
      switch (id) {
        case CMD_SHOW_GRID:
          return (flags & DISPLAYFLAG_GRID) ? 1 : 0;
        case CMD_SHOW_GUIDES:
          return (guides & framework::GUIDEFLAG_SHOW) ? 1 : 0;
        case CMD_SHOW_CROSSHAIRS:
          return (graphics::PointerCursors().flags & 1) ? 1 : 0;
        case CMD_SHOW_RULERS:
          return active && active->RulersShown() ? 1 : 0;
        case CMD_SHOW_RULER_POSITION:
          return (flags & DISPLAYFLAG_RULER_POSITION) ? 1 : 0;
        case CMD_SHOW_PAGE_TILES:
          return (flags & DISPLAYFLAG_TILES) ? 1 : 0;
        case CMD_SNAP_TO_RULERS:
          return framework::GetRulerGridSettings().snapToRulers ? 1 : 0;
        case CMD_SNAP_TO_GUIDES:
          return (guides & framework::GUIDEFLAG_SNAP) ? 1 : 0;
        default:
          return 0;
      }
    }
    case framework::EVT_EXECUTE:
      return Execute(id);
    default:
      return 0;
  }
}

void CDisplayMenu::SetPreviewQuality(uint16_t id) {
  Store(1005, int16_t(id));
  // The show items matter in Proof alone, so they are grayed for the other two qualities; their
  // checks stay for the return to Proof.
  EnableFillItems(id == CMD_PREVIEW_PROOF);
  const uint32_t mask = PreviewRenderMask(int16_t(id));
  CheckOneOf(CMD_PREVIEW_PROOF, CMD_PREVIEW_WIREFRAME, id);
  ForEachView([&](CDisplayedView& view) {
    view.SetRenderMask(mask);
    view.Redraw();
  });
}

void CDisplayMenu::SetGradientQuality(uint16_t id) {
  // Must come before BuildRenderMask, which reads the check of CMD_GRADIENT_NONE to decide whether
  // gradients are left out.
  CheckOneOf(CMD_GRADIENT_SMOOTH, CMD_GRADIENT_NONE, id);
  Store(1009, int16_t(id));
  const uint32_t mask = BuildRenderMask();
  ForEachView([&](CDisplayedView& view) {
    view.SetRenderMask(mask);
    view.Redraw();
  });
  // None has no step of its own: the mask already hides the gradients, and the views keep the step
  // they had.
  if (id == CMD_GRADIENT_NONE) return;
  ForEachView([&](CDisplayedView& view) {
    view.SetGradientStep(GradientStep(id));
    view.Redraw();
  });
}

int16_t CDisplayMenu::Execute(uint16_t id) {
  framework::CGuideSettings& guides = framework::GuideSettings();
  switch (id) {
    case CMD_SHOW_GRID: {
      // Each window inverts its own grid; the last one's state is the menu's.
      bool last = MenuChecked(id);
      bool any = false;
      ForEachView([&](CDisplayedView& view) {
        // The flag is flipped per view. Two windows with the grid on and off end up off and on,
        // and the second one's on is what gets stored and checked.
        const uint16_t flags = uint16_t(view.DisplayFlags() ^ DISPLAYFLAG_GRID);
        view.SetDisplayFlags(flags);
        view.Redraw();
        last = (flags & DISPLAYFLAG_GRID) != 0;
        any = true;
      });
      // Without a view nothing was switched, so the profile and the checks stay as they are.
      if (any) {
        Store(1025, last ? 1 : 0);
        CheckEverywhere(id, last);
      }
      return 1;
    }
    case CMD_SHOW_GUIDES:
      guides.flags ^= framework::GUIDEFLAG_SHOW;
      // The views, the profile value and the checks are not touched here; OnChange does that when
      // the notice arrives.
      guides.NotifyChange(nullptr);
      return 1;
    case CMD_SHOW_CROSSHAIRS: {
      graphics::PointerCursors().flags ^= 1;
      const bool on = (graphics::PointerCursors().flags & 1) != 0;
      Store(1024, on ? 1 : 0);
      CheckEverywhere(id, on);
      return 1;
    }
    case CMD_SHOW_RULERS: {
      bool last = MenuChecked(id);
      bool any = false;
      ForEachView([&](CDisplayedView& view) {
        last = !view.RulersShown();
        view.ShowRulers(last);
        any = true;
      });
      if (any) {
        Store(1035, last ? 1 : 0);
        CheckEverywhere(id, last);
      }
      return 1;
    }
    case CMD_SHOW_RULER_POSITION: {
      bool last = MenuChecked(id);
      bool any = false;
      ForEachView([&](CDisplayedView& view) {
        last = !(view.DisplayFlags() & DISPLAYFLAG_RULER_POSITION);
        SetRulerPositionShown(last, view);
        any = true;
      });
      if (any) {
        Store(1034, last ? 1 : 0);
        SetMenuCheck(id, last);
      }
      return 1;
    }
    case CMD_SHOW_PAGE_TILES: {
      CDisplayedView* active = ActiveDisplayedView();
      if (!active) return 1;
      // The active view decides the new state and all views take it, so windows that differed end
      // up alike, unlike with the grid.
      const bool on = !(active->DisplayFlags() & DISPLAYFLAG_TILES);
      Store(1033, on ? 1 : 0);
      SetMenuCheck(id, on);
      ForEachView([&](CDisplayedView& view) {
        const uint16_t flags = view.DisplayFlags();
        view.SetDisplayFlags(on ? uint16_t(flags | DISPLAYFLAG_TILES)
                                : uint16_t(flags & ~DISPLAYFLAG_TILES));
        view.Redraw();
      });
      return 1;
    }
    case CMD_SNAP_TO_RULERS: {
      // The switch the tools snap by.
      int16_t& snap = framework::GetRulerGridSettings().snapToRulers;
      snap = snap ? 0 : 1;
      Store(1043, snap);
      CheckEverywhere(id, snap != 0);
      StatusBar().SetSnapToRulersIndicator(snap);
      return 1;
    }
    case CMD_SNAP_TO_GUIDES: {
      guides.flags ^= framework::GUIDEFLAG_SNAP;
      // OnChange follows the show flag alone, so the snap switch is stored and checked right here.
      guides.NotifyChange(this);
      const bool on = (guides.flags & framework::GUIDEFLAG_SNAP) != 0;
      Store(1040, on ? 1 : 0);
      CheckEverywhere(id, on);
      return 1;
    }
    case CMD_PREVIEW_PROOF:
    case CMD_PREVIEW_DRAFT:
    case CMD_PREVIEW_WIREFRAME:
      SetPreviewQuality(id);
      return 1;
    case CMD_GRADIENT_SMOOTH:
    case CMD_GRADIENT_AVERAGE:
    case CMD_GRADIENT_COARSE:
    case CMD_GRADIENT_NONE:
      SetGradientQuality(id);
      return 1;
    case CMD_SHOW_IMAGES:
    case CMD_SHOW_SYMBOL_FILLS:
    case CMD_SHOW_HATCH_FILLS:
    case CMD_SHOW_IMAGE_FILLS: {
      // The menu check is the state of a show item. It is flipped before the mask is built,
      // because BuildRenderMask reads it.
      const bool on = !MenuChecked(id);
      SetMenuCheck(id, on);
      // Indexed by the distance from CMD_SHOW_IMAGES, so the four ids must be consecutive and the
      // keys must stay in the ids' order, not in numeric order. ApplyApplicationSettings reads the
      // same four keys.
      const uint16_t keys[] = {1028, 1031, 1030, 1029};
      Store(keys[id - CMD_SHOW_IMAGES], on ? 1 : 0);
      const uint32_t mask = BuildRenderMask();
      ForEachView([&](CDisplayedView& view) {
        view.SetRenderMask(mask);
        view.Redraw();
      });
      return 1;
    }
    case CMD_STATUS_SINGLE:
    case CMD_STATUS_DOUBLE:
    case CMD_STATUS_OFF: {
      const int16_t layout = int16_t(id - CMD_STATUS_SINGLE);
      // The wanted layout must be set first, since ApplyStatusBarLayout compares it with the bar
      // on the screen.
      StatusBar().SetWanted(layout);
      Store(1051, layout);
      return StatusBar().ApplyStatusBarLayout();
    }
    default:
      return 1;
  }
}

void CDisplayMenu::OnChange(foundation::CStateContext* context) {
  framework::CGuideSettings& guides = framework::GuideSettings();
  if (context != &guides) return;
  const bool shown = (guides.flags & framework::GUIDEFLAG_SHOW) != 0;
  // The check still shows the state last applied. A notice about something else, such as the snap
  // switch, finds both equal and ends here without touching the views.
  if (MenuChecked(CMD_SHOW_GUIDES) == shown) return;
  ForEachView([&](CDisplayedView& view) { view.SetGuidesShown(shown); });
  Store(1026, shown ? 1 : 0);
  CheckEverywhere(CMD_SHOW_GUIDES, shown);
}

// --- The settings ----------------------------------------------------------------------

ApplicationSettings& GetApplicationSettings() {
  return Kept().applicationSettings;
}

std::span<const RightButtonFeature> RightButtonFeatures() {
  static constexpr RightButtonFeature kFeatures[] = {
      {0, 355},       // "Align Dialog Box"
      {1, 356},       // "Align To Page"
      {100, 4096},    // "View: Zoom In"
      {101, 4097},    // "View: Zoom Out"
      {102, 0xFE00},  // "Window: Cascade"
      {104, 0xFE01},  // "Window: Tile"
  };
  // The last entry doubles as the default in both look-ups below, so adding a feature at the end
  // would change what unknown values give.
  return kFeatures;
}

// An index that is not in the table gives the last entry's command: 103 yields 0xFE01, the same as
// 104.
uint16_t RightButtonFeatureCommand(int16_t index) {
  const std::span<const RightButtonFeature> features = RightButtonFeatures();
  for (const RightButtonFeature& f : features)
    if (f.index == index) return f.command;
  return features.back().command;
}

int16_t RightButtonFeatureOfCommand(uint16_t command) {
  const std::span<const RightButtonFeature> features = RightButtonFeatures();
  for (const RightButtonFeature& f : features)
    if (f.command == command) return f.index;
  return features.back().index;
}

int16_t HandleSizeFromProfile(int16_t stored) {
  // Any stored value besides 0 and 1 becomes 2, negative ones included.
  return stored == 0 || stored == 1 ? stored : 2;
}

geometry::BoundsL HandleRepaintArea(const graphics::CMarkList& marks) {
  geometry::BoundsL area = geometry::kEmptyBounds;
  if (marks.Count() == 0) return area;
  geometry::ExtendBoundsByPoints(area, marks.Positions(), marks.Count());
  geometry::BoundsL glyph;
  (void)graphics::GetMarkExtent(2, {0, 0}, glyph);
  // The positions are the marks' points and the glyphs reach beyond them, so the area grows by two
  // glyph sizes on each side. For points from 100 to 200 and a glyph 8 wide, it runs from 84 to
  // 216.
  const int32_t dx = 2 * (glyph.right - glyph.left);
  const int32_t dy = 2 * (glyph.bottom - glyph.top);
  return {area.left - dx, area.top - dy, area.right + dx, area.bottom + dy};
}

int16_t UndoLevelsFromProfile(int16_t stored) {
  // Out-of-range values are pulled to the nearest end: -3 becomes 0 and 250 becomes 100.
  return std::clamp<int16_t>(stored, 0, 100);
}

// Reads the program-wide settings in an order that matters: the status bar is built before its
// snap indicator is set, and the show items are checked before the views take their masks.
// Repainting for the handles and the rulers is put off to the end.
void ApplyApplicationSettings(int16_t, nativefile::CProfileDocument& profile) {
  ApplicationSettings& settings = GetApplicationSettings();
  // Handle size: only the handles change on the screen: the area they cover at the new size is
  // repainted.
  bool repaint = false;
  geometry::BoundsL area = geometry::kEmptyBounds;
  const int16_t size = HandleSizeFromProfile(Read(profile, 1010, 1));
  if (size != graphics::GetMarkSize()) {
    // The size is set before the area is worked out, so the glyph is measured at the new size.
    graphics::SetMarkSize(size);
    if (CDisplayedView* active = ActiveDisplayedView())
      if (const graphics::CMarkList* marks = active->SelectionMarks(); marks && marks->Count()) {
        area = HandleRepaintArea(*marks);
        repaint = true;
      }
  }
  // The palettes: the ones the profile kept at its last save, else the default palette. A
  // set the user already has is not replaced when the settings are applied again.
  imaging::CGlobalPalette& palettes = imaging::GetGlobalPalette();
  if (nativefile::GetProfilePart(nativefile::PROFILE_PART_PALETTE, profile) ||
      palettes.PaletteCount() == 0)
    (void)nativefile::LoadDefaultPalette(palettes, profile);
  settings.reshapeWireframe = Read(profile, 1053, 1);
  // Crosshairs.
  const bool crosshairs = Read(profile, 1024, 0) != 0;
  graphics::PointerCursors().flags = uint16_t(crosshairs ? graphics::PointerCursors().flags | 1
                                                         : graphics::PointerCursors().flags & ~1);
  CheckEverywhere(CMD_SHOW_CROSSHAIRS, crosshairs);
  // The hint line and button hints.
  if (CHintLineCommands* hints = GetHintLineCommands())
    hints->ApplySettings(Read(profile, chrome::kHintSettingsKey, chrome::kDefaultHintSettings));
  // The status bar.
  StatusBar().SetWanted(std::clamp<int16_t>(Read(profile, 1051, 0), 0, 2));
  StatusBar().ApplyStatusBarLayout();
  // The snap switches of the guides.
  framework::CGuideSettings& guides = framework::GuideSettings();
  const uint16_t snapKeys[7] = {1036, 1037, 1038, 1039, 1041, 1042, 1046};
  // Keys, defaults and snapPoints share one index, and the copies into snapState below follow the
  // same order. With no stored values the first two (bounds and centre) are off and the other five
  // on.
  const int16_t snapDefaults[7] = {0, 0, 1, 1, 1, 1, 1};
  for (int i = 0; i < 7; ++i) guides.snapPoints[i] = Read(profile, snapKeys[i], snapDefaults[i]);
  // Add Snaps takes the points these choose.
  document::CSnapState& snapState = document::GetSnapState();
  snapState.snapBounds = guides.snapPoints[0];
  snapState.snapCenter = guides.snapPoints[1];
  snapState.snapPivot = guides.snapPoints[2];
  snapState.snapVertices = guides.snapPoints[3];
  snapState.snapEndPoints = guides.snapPoints[4];
  snapState.snapMidPoints = guides.snapPoints[5];
  snapState.snapControlPoints = guides.snapPoints[6];
  // The old flags are kept so that listeners are told only of a real change; applying the same
  // profile again sends no notice. The snap flag below is treated the same way.
  const uint16_t before = guides.flags;
  guides.flags = Read(profile, 1052, 0) ? uint16_t(guides.flags | framework::GUIDEFLAG_KEY_1052)
                                        : uint16_t(guides.flags & ~framework::GUIDEFLAG_KEY_1052);
  if (guides.flags != before) guides.NotifyChange(nullptr);
  int16_t& snap = framework::GetRulerGridSettings().snapToRulers;
  snap = Read(profile, 1043, 1) ? 1 : 0;
  CheckEverywhere(CMD_SNAP_TO_RULERS, snap != 0);
  StatusBar().SetSnapToRulersIndicator(snap);
  const uint16_t snapBefore = guides.flags;
  guides.flags = Read(profile, 1040, 1) ? uint16_t(guides.flags | framework::GUIDEFLAG_SNAP)
                                        : uint16_t(guides.flags & ~framework::GUIDEFLAG_SNAP);
  if (guides.flags != snapBefore) guides.NotifyChange(nullptr);
  CheckEverywhere(CMD_SNAP_TO_GUIDES, (guides.flags & framework::GUIDEFLAG_SNAP) != 0);
  settings.drawingValues[0] = Read(profile, 1047, 450);
  settings.drawingValues[1] = Read(profile, 1048, 0);
  // The keyboard.
  LoadAcceleratorTable(uint16_t(Read(profile, 1001, 2)));
  // The mouse.
  framework::LoadToolSettings(profile);
  // The stored value has the opposite sense: 0, or no entry, turns mouseMenu on.
  settings.mouseMenu = Read(profile, 1015, 0) == 0 ? 1 : 0;
  settings.rightButtonFeature = Read(profile, 1016, 100);
  // Kept beside the index so that it need not be looked up again. The default feature 100 gives
  // command 4096.
  settings.rightButtonCommand = RightButtonFeatureCommand(settings.rightButtonFeature);
  // The show items.
  SetMenuCheck(CMD_SHOW_IMAGES, Read(profile, 1028, 1) != 0);
  // The show items must be checked before the window loop below: in Proof, ApplyViewSettings
  // builds each view's mask from these checks.
  SetMenuCheck(CMD_SHOW_IMAGE_FILLS, Read(profile, 1029, 1) != 0);
  SetMenuCheck(CMD_SHOW_SYMBOL_FILLS, Read(profile, 1031, 1) != 0);
  SetMenuCheck(CMD_SHOW_HATCH_FILLS, Read(profile, 1030, 1) != 0);
  // A run that gets this far was not cut off.
  foundation::WriteSettingsString(foundation::ProductSettings(), "Ornivex", "EditorInProgress",
                                  "0");
  // The views, then the toolbox.
  while (CCloseParticipant* window = NextDocumentWindow()) ApplyViewSettings(*window, profile);
  // The active drawing's ruler units, values and subdivisions; new subdivisions repaint the
  // whole view.
  int16_t changed = 0;
  (void)ApplyProfileSettingsToWindow(nullptr, changed, area);
  if (changed) repaint = true;
  if (CMainFrame* frame = GetMainFrame())
    if (dialogs::CCommandPanel* panel = frame->CommandPanel()) panel->RestorePanelPanes();
  // One redraw of the active view serves both causes, the handle size and the ruler subdivisions.
  // With neither changed, this step repaints nothing.
  if (repaint)
    if (CDisplayedView* active = ActiveDisplayedView()) active->RedrawArea(area);
}

// Gives one view the profile's settings and sets the shared menu checks to match. Running it for
// several windows sets the same checks again, because the values come from the profile and not
// from the view.
void ApplyViewSettings(CCloseParticipant& window, nativefile::CProfileDocument& profile) {
  CDisplayedView* view = ViewOfWindow(&window);
  if (!view) return;
  view->SetUndoLevels(UndoLevelsFromProfile(Read(profile, 1049, 5)));
  // Reads the view's flags afresh on each call, so one change does not undo another, including the
  // ruler position flag set in between by SetRulerPositionShown.
  auto setFlag = [&](uint16_t flag, bool on) {
    const uint16_t flags = view->DisplayFlags();
    view->SetDisplayFlags(on ? uint16_t(flags | flag) : uint16_t(flags & ~flag));
  };
  // A drag past the window's edge scrolls unless the user turned Auto Scroll off.
  setFlag(DISPLAYFLAG_SCROLL, Read(profile, 1002, 1) != 0);
  const bool position = Read(profile, 1034, 1) != 0;
  SetRulerPositionShown(position, *view);
  SetMenuCheck(CMD_SHOW_RULER_POSITION, position);
  const bool rulers = Read(profile, 1035, 1) != 0;
  // The rulers are switched only when their state differs, while the checks are set in any case.
  if (view->RulersShown() != rulers) view->ShowRulers(rulers);
  CheckEverywhere(CMD_SHOW_RULERS, rulers);
  const bool grid = Read(profile, 1025, 1) != 0;
  setFlag(DISPLAYFLAG_GRID, grid);
  CheckEverywhere(CMD_SHOW_GRID, grid);
  const bool guides = Read(profile, 1026, 1) != 0;
  view->SetGuidesShown(guides);
  CheckEverywhere(CMD_SHOW_GUIDES, guides);
  const bool tiles = Read(profile, 1033, 1) != 0;
  setFlag(DISPLAYFLAG_TILES, tiles);
  SetMenuCheck(CMD_SHOW_PAGE_TILES, tiles);
  const int16_t gradient = Read(profile, 1009, CMD_GRADIENT_AVERAGE);
  view->SetGradientStep(GradientStep(uint16_t(gradient)));
  // The gradient checks must be right before the mask is asked for below, since Proof takes the
  // check of CMD_GRADIENT_NONE into it.
  for (uint16_t id = CMD_GRADIENT_SMOOTH; id <= CMD_GRADIENT_NONE; ++id)
    SetMenuCheck(id, id == uint16_t(gradient));
  const int16_t preview = Read(profile, 1005, CMD_PREVIEW_PROOF);
  view->SetRenderMask(PreviewRenderMask(preview));
  EnableFillItems(preview == CMD_PREVIEW_PROOF);
  for (uint16_t id = CMD_PREVIEW_PROOF; id <= CMD_PREVIEW_WIREFRAME; ++id)
    SetMenuCheck(id, id == uint16_t(preview));
  // A single redraw after all the flags, the step and the mask are in place.
  view->Redraw();
}

}  // namespace app
