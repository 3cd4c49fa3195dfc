// Blend Now (3073): the intermediate symbols between the two selected symbols, made with the
// Blend dialog's present steps and direction, or with those it had when it last closed. The
// two ends form the blend pair: the first selected symbol and the topmost one, each with its
// outline taken as a path in page coordinates.
#pragma once

#include <cstdint>
#include <functional>

#include "document/selection.h"
#include "foundation/sharedobject.h"
#include "framework/eventtarget.h"

namespace document {
class CShape;
class CSymbol;
class CViewRecord;
}  // namespace document

namespace app {

enum : uint16_t { CMD_BLEND_NOW = 3073 };

// The steps and direction that Blend Now uses: those of the open Blend dialog (its values
// callback answers true while it is open), else the ones it stored when it closed.
struct BlendSettings {
  int16_t lastSteps = 1;
  int16_t lastOption = 0;
  std::function<bool(int16_t& steps, int16_t& option)> dialogValues;
};
BlendSettings& GetBlendSettings();
// The steps and option a blend runs with now.
void CurrentBlendValues(int16_t& steps, int16_t& option);

// One end of the blend pair.
struct BlendEndpoint {
  bool present = false;
  int16_t reversed = 0;
  document::SymbolNode* listPosition = nullptr;
  document::SymbolList* layer = nullptr;
  foundation::SharedRef<document::CSymbol> symbol;
  // The symbol's outline as a path with its transform taken in; null when it has none.
  foundation::SharedRef<document::CShape> path;
};
struct BlendPair {
  BlendEndpoint first;
  BlendEndpoint second;
};
BlendPair& GetBlendPair();

// Whether the selection holds exactly two symbols.
bool IsTwoSymbolSelection(const document::CSelection* selection);
// The first selected symbol and the topmost one become the ends; true when both have an
// outline.
bool SetBlendPairFromSelection(document::CSelection& selection, BlendPair& pair);
void ReleaseBlendPair(BlendPair& pair);
// Makes point start of the end's closed outline its first point (and so the point the blend
// pairs with the other end's first): the points before it go to the end of the figure. False,
// and the outline unchanged, for an open outline, a control point or an index outside it.
bool SetOutlineStart(BlendEndpoint& end, int32_t start);
// Turns the end's outline round when option differs from its reversed flag.
void SetEndReversed(int16_t option, BlendEndpoint& end);
// Whether neither symbol's transform has non-affine entries.
bool BothTransformsPlain(const document::CSymbol& a, const document::CSymbol& b);

// Makes steps intermediate symbols between the two ends, put below the second end in its layer
// and recorded as one step "&Undo Blend"; the two ends are selected with them afterwards.
// Two plain copies of one shape blend by their transforms; all others by their outlines,
// the second taken in reverse with option set. 1 when symbols were made; 0 changes nothing.
int16_t BlendSelection(document::CViewRecord& view, int16_t steps, int16_t option, BlendPair& pair);

// The global object of 3073.
class CBlendNowCommand : public framework::CEventTarget {
 public:
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
};

}  // namespace app
