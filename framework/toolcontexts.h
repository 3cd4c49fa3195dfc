// The state contexts the tools publish: the selection of the current tool (SelectionContext),
// the tracked position (PositionContext), the kind of position readout (ReadoutContext and
// the second readout context) and the creation tools' options (ShapeOptionsContext). The status
// line, the rulers, the menus and the ribbons listen.
#pragma once

#include <cstdint>

#include "foundation/statecontext.h"
#include "geometry/bounds.h"

namespace document {
class CSelection;
}

namespace framework {

// The current tool's selection and the summary of its state.
class CSelectionContext : public foundation::CStateContext {
 public:
  document::CSelection* Selection() const { return m_selection; }
  // Stores the selection and tells the listeners, only when it differs from the one held.
  void SetContextSelection(document::CSelection* selection,
                           const foundation::CStateListener* sender);

  // The summary the last rebuild gathered: how many symbols were selected, the selection
  // state bits (SELSUMMARY_*), the operations any selected symbol refuses and the kind code
  // the symbols share (1 mixed, 0 none).
  uint16_t symbolCount = 0;
  uint16_t stateBits = 0;
  uint32_t capabilities = 0;
  int16_t summaryKind = 0;

 private:
  document::CSelection* m_selection = nullptr;
};
CSelectionContext& SelectionContext();
// The attribute lock byte of the active view's selection, read from its symbols as it is
// now: the refused operations' second byte, where bit 0 says a selected symbol takes no line
// (its weight and style), bit 1 no line ends and bit 2 no fill; a bitmap refuses all three, a
// text none. 0 without an active view.
uint8_t SelectionLockByte();

// The published position: a point and a rectangle relative to the page origin.
class CPositionContext : public foundation::CStateContext {
 public:
  geometry::PointL point = {0, 0};
  geometry::BoundsL rect = {0, 0, 0, 0};
};
CPositionContext& PositionContext();

// The status line's position readout: its kind (what the tool's readout shows) and flags.
class CReadoutContext : public foundation::CStateContext {
 public:
  int16_t kind = 0;
  uint16_t flags = 0;
};
CReadoutContext& ReadoutContext();
// The second readout context: its flag bit 0 says the hover report shows no drag readout.
CReadoutContext& SecondReadoutContext();

// The options of the creation tools that the creation ribbons show and the creation tools and
// their commands switch.
// Its listeners (the ribbons) hear of every change.
//
// The creation options word holds four options of two bits each: the angle held to steps of
// 15 degrees (bits 0-1), the square or circle (2-3), the tool's side or direction (4-5) and
// drawing from the centre (6-7). The low bit of each is the option's state, the high bit is
// set while the option does not apply to the current tool. The corner options' two low bits equal 1
// while corners are rounded (bit 1 alone: rounding does not apply to what the tool draws now);
// rectangles are rounded by twice the corner radius. Bit 0 of the star options makes polygons
// stars. The polygon tool draws polygons and stars of polygonSides sides (3 to 100), the number
// the Draw ribbon's Sides field shows and sets.
class CShapeOptionsContext : public foundation::CStateContext {
 public:
  uint16_t creationOptions = 0;
  uint16_t cornerOptions = 0;
  int32_t cornerRadius = 0;
  uint16_t starOptions = 0;
  uint16_t polygonSides = 5;
};
CShapeOptionsContext& ShapeOptionsContext();

// Every context above back as at start-up, its listeners gone (tests).
void ResetToolContexts();

}  // namespace framework
