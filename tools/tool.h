// The tool of the editing modes: a tool base that, once selected, listens to the position
// readout and the current attributes, reports the pointer's position while it hovers, and
// rebuilds the selection state only while no walk holds the selection. Every interactive tool
// of the toolbox is built on it or on the tool base.
#pragma once

#include <cstdint>

#include "foundation/statecontext.h"
#include "framework/tool.h"

namespace tools {

// The readout kind a tool shows after construction, and its readout option.
inline constexpr int16_t kDefaultReadoutKind = 11;
inline constexpr int16_t kDefaultReadoutOption = 1;

class CTool : public framework::CToolBase, public foundation::CStateListener {
 public:
  explicit CTool(framework::CToolOwner* owner = nullptr,
                 framework::CInputTarget* secondaryTarget = nullptr);
  ~CTool() override;

  // The listener: the readout context's kind is taken over when compatible; the further
  // contexts have the listener's base behaviour (nothing).
  void OnChange(foundation::CStateContext* context) override;
  virtual void OnToolContextChanged(foundation::CStateContext* context);

  // The click selection (SelectByClick).
  void OnClick() override;
  // The position report while the pointer hovers.
  void OnHover() override;
  void Release() override;
  void Activate(HWND window) override;
  // Only while no walk holds the selection.
  void UpdateEditState() override;
  // A tool answers the edit commands (ids 512 to 767) in a handler of its own: here only Undo
  // and Redo, through the edit commands, and none of the others is enabled, so that the Edit
  // menu greys what the tool would not carry out. Other ids as the base answers them.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;

  int16_t ReadoutKind() const { return m_readoutKind; }
  void SetReadoutKind(int16_t kind) { m_readoutKind = kind; }
  int16_t ReadoutOption() const { return m_readoutOption; }
  void SetReadoutOption(int16_t option) { m_readoutOption = option; }
  // Whether the listener is on the contexts (between SelectTool and ReleaseTool).
  bool IsListening() const { return m_listening; }

 private:
  friend void SelectTool(CTool* tool, HWND window);
  friend void ReleaseTool(CTool* tool);
  int16_t m_readoutKind = kDefaultReadoutKind;
  int16_t m_readoutOption = kDefaultReadoutOption;
  bool m_listening = false;
};

// CTool's activation: the activation in the view, then the listener joins the readout context
// and the three attribute contexts, and every other listener of the readout context hears
// that the tool changed.
void SelectTool(CTool* tool, HWND window);
// CTool's release: the listener leaves the contexts, then the release of the tool base.
void ReleaseTool(CTool* tool);
// The release of tools that ribbons own: the tool's marks go off, then ReleaseTool.
void ReleaseRibbonTool(CTool* tool);
// The hover report: the tracked point, relative to the page origin, with an empty rectangle;
// the second readout context's bit 0 follows the tool's readout option.
void ReportHoverPosition(CTool* tool);

// The tools a Control-click (the partner) and a Control+Shift-click (the second partner)
// inside the selection switch a view to; null for none.
void SetViewPartnerTools(framework::CToolBase* partner, framework::CToolBase* second);
framework::CToolBase* ViewPartnerTool();
framework::CToolBase* ViewSecondPartnerTool();
// The view switches to its partner (or second partner) unless that is its tool already or
// cannot be used; rememberSticky goes to the view's SetTool. True when it switched.
bool SwitchToPartnerTool(framework::CToolView* view, int16_t rememberSticky);
bool SwitchToSecondPartnerTool(framework::CToolView* view, int16_t rememberSticky);

// The click of the tools built on CTool, at the tracked point:
// - inside the selection's bounds, Control+Shift switches to the second partner and Control
//   to the partner, the selection kept;
// - with the hit mode, the frontmost selectable symbol under the point becomes the only
//   selected one (one already selected stays as it is) and empty space empties the
//   selection;
// - otherwise the view's click selection (Control adds or takes out the symbol).
// A Control-click that leaves nothing selected returns the view to its default tool.
void SelectByClick(CTool* tool);

// The three contexts a selected tool follows besides the readout context: the current line,
// line ends and fill.
foundation::CStateContext* const* FurtherToolContexts();
inline constexpr int kFurtherToolContextCount = 3;

}  // namespace tools
