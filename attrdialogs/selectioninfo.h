// The texts that name what is selected: a first line with the kind of the selection (singular,
// or plural with the count), a second line with the measurements of one selected symbol, and
// whether that symbol is transformed; and the status bar's listener that shows them in its
// information area and rebuilds them when the active view, its selection, the edited symbols
// or (for a text) the current character attributes change.
#pragma once

#include <cstdint>
#include <string>

#include "document/selection.h"
#include "document/symbol.h"
#include "foundation/statecontext.h"
#include "foundation/units.h"
#include "framework/eventtarget.h"
#include "geometry/bounds.h"
#include "win/windows.h"

namespace attrdialogs {

// The kinds of a selection as the texts name them.
enum : int16_t {
  SELKIND_OTHER = 1,
  SELKIND_GROUP = 2,
  SELKIND_TEXT = 3,
  SELKIND_BITMAP = 4,
  SELKIND_3D = 5,
  SELKIND_METAFILE = 9,
  SELKIND_OLE = 10,
  SELKIND_ELLIPSE = 15,
  SELKIND_ARC = 16,
  SELKIND_ARC_REVERSED = 17,
  SELKIND_CHORD = 18,
  SELKIND_PIE = 19,
  SELKIND_POLY = 20,
  SELKIND_LINE = 21,
  SELKIND_POLYGON = 22,
  SELKIND_PATH = 23,
  SELKIND_RECT = 24,
  SELKIND_DIMENSION = 33,  // to 36
};

// The kind of one symbol.
int16_t SymbolSelectionKind(const document::CSymbol& symbol);
// The kind of every selected symbol when they share one, else SELKIND_OTHER; 0 for none.
int16_t SelectionKind(document::CSelection& selection);

// What the texts are measured with besides the selection.
struct InfoContext {
  foundation::UnitDef horizontal;  // x values and lengths
  foundation::UnitDef vertical;    // y values
  foundation::UnitDef points;      // text sizes
  geometry::PointL pageOrigin{0, 0};
  bool pageSorter = false;  // the active window shows its page sorter
  // The current character attributes: the font's name, the size, and the mixed bits (bit 0
  // the font, bit 1 the size).
  std::string fontName;
  int32_t fontSize = 0;
  uint8_t mixed = 0;
};

struct InfoTexts {
  std::string first;
  std::string second = " ";
  bool transformed = false;
  int16_t kind = 0;
};

// Builds the texts; the second line only when asked for. Nothing changes the selection.
InfoTexts BuildInformationTexts(document::CSelection* selection, bool wantSecond,
                                const InfoContext& context);

// The listener of the status bar's information area: controls 1, 2 and 3 (by the low byte of
// their ids) are the first line, the second line and the transformed marker.
class CInfoLineListener : public framework::CEventTarget, public foundation::CStateListener {
 public:
  // The contexts it follows: the active view's, the edits', and the character attributes'
  // (joined only while a text is selected).
  CInfoLineListener(foundation::CStateContext& activeView, foundation::CStateContext& edits,
                    foundation::CStateContext& characters);
  ~CInfoLineListener() override;

  // EVT_ATTACH of control 1, 2 or 3 takes its window (others are refused, 0); EVT_DETACH lets
  // it go, and once neither line has a window the listener leaves its contexts (1 for 1 to 3,
  // else 0); other codes 1.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  // Rebuilds the texts for a change of one of its contexts; others are ignored.
  void OnChange(foundation::CStateContext* context) override;

  // What the texts are measured with (null: the built-in one), brought up to date by
  // UpdateContext before each rebuild (nothing by default: the caller keeps it current).
  InfoContext* context = nullptr;
  virtual void UpdateContext(InfoContext& measure) { (void)measure; }
  HWND Window(int index) const { return m_windows[index]; }
  bool Listening() const { return m_listening; }
  bool FollowsCharacters() const { return m_characterListener; }
  void Refresh();

 private:
  void Join();
  void Leave();

  foundation::CStateContext& m_activeView;
  foundation::CStateContext& m_edits;
  foundation::CStateContext& m_characters;
  HWND m_windows[3] = {0, 0, 0};
  bool m_listening = false;
  bool m_characterListener = false;
};

}  // namespace attrdialogs
