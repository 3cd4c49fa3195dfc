// The calls from the lower layers up to services of the application: one typed
// table, one member per service. Every member has a harmless default, so tests
// and the rendering library run without an application; the application's
// start-up installs its own. Handlers that the Parts key by number (factories,
// progress, yield, error reports) stay in the task registry.
#pragma once

#include <cstdint>

#include "win/wintypes.h"

// The document model's records that the calls below pass up: declared here, defined in
// document/.
namespace document {
class COleItemRegistry;
class CSelection;
class CSymbol;
struct LinkedTextUndoState;
struct SlideSortRange;
struct TextOperationContext;
}  // namespace document

namespace foundation {

class CUnitCollection;

struct Upcalls {
  // The program's message box: shows text with the help context (0 for none), the
  // MB_ style bits and the owner; gives the button that closed it (1 OK, 6 Yes,
  // 7 No). Default: the text goes to the debugger output and 0 comes back, which
  // no caller takes for a Yes. ShowMessageFmt shows messages by id through it.
  int16_t (*messageBox)(const char* text, int16_t helpContext, uint16_t style, HWND owner);
  // The wait cursor: the cursor an outermost wait shows (default: the system
  // hourglass), showing a cursor and answering the one shown before (default:
  // SetCursor), and one step of the busy-cursor animation while a wait cursor is
  // shown (default: nothing).
  HCURSOR (*loadWaitCursor)();
  HCURSOR (*setCursor)(HCURSOR cursor);
  void (*stepBusyCursor)();
  // The custom units of the active drawing window; null (the default) while no
  // drawing window of the program is active.
  CUnitCollection* (*activeDrawingUnits)();
  // Help: makes context the application's current help context and answers the
  // one before (default: kept here, starting at 0); shows help (a WinHelp
  // command and its data) for the owner (default: nothing, 0).
  int16_t (*exchangeHelpContext)(int16_t context);
  BOOL (*showHelp)(HWND owner, uint16_t command, uint32_t data);

  // Text symbols. The text cache (what text layout keeps per symbol) is emptied whenever
  // an undo group begins or ends and before undo and redo (default: nothing is cached).
  void (*emptyTextCache)();
  // Fills the undo state of a chain of linked text with one item per text symbol of the
  // chain; false when none was built (default: text is never linked).
  bool (*buildLinkedTextUndoState)(const document::CSymbol* text, int16_t forward,
                                   int16_t added, document::LinkedTextUndoState& state);
  // Before the addition of linked text is undone: the text blocks of the inserted items are
  // brought up to date and their saved copies released (default: nothing).
  void (*updateLinkedTextBeforeUndo)(document::LinkedTextUndoState& state);
  // The text operation of the spelling steps on one text symbol; 0 stops the walk, and the
  // operation sets the context's changed bit when it changed the text (default: 1, nothing
  // changed).
  int16_t (*textOperation)(const document::CSymbol* text, const document::CSymbol* other,
                           document::TextOperationContext& context,
                           document::CSelection* selection);

  // OLE. An embedded-object symbol is told that undo shows it again (1) or hides it (0)
  // (default: nothing); the item registry of the active document window, null when there
  // is none (the default).
  void (*showOleSymbol)(const document::CSymbol* symbol, int16_t shown);
  document::COleItemRegistry* (*activeOleItemRegistry)();

  // The slide sorter: moves the recorded range of slides back (undo 1) or forward again;
  // gives 1 on success (default: 0, no slides). Puts a transition record back on a slide
  // (default: 0).
  int16_t (*sortSlides)(const document::SlideSortRange& range, int16_t undo);
  int16_t (*putSlideTransition)(int16_t slide, const uint8_t* record, uint32_t size);

  // A numeric key of a section of the user's profile; false (out untouched) when the
  // section or key is missing (default: no profile, always false).
  bool (*readProfileValue)(uint16_t sectionId, uint16_t key, int16_t* out);

  // The typing timer of an edit window fired: the input queued for the window's text editor
  // is applied (default: nothing, no editor).
  void (*checkTextTimer)(HWND window, UINT timerId);
};

// The table in force.
const Upcalls& GetUpcalls();
// Installs calls; a null member takes its default. Gives the table before.
Upcalls SetUpcalls(const Upcalls& calls);

// Installs calls for its lifetime and then brings the earlier table back.
class CScopedUpcalls {
 public:
  explicit CScopedUpcalls(const Upcalls& calls) : m_previous(SetUpcalls(calls)) {}
  CScopedUpcalls(const CScopedUpcalls&) = delete;
  CScopedUpcalls& operator=(const CScopedUpcalls&) = delete;
  ~CScopedUpcalls() { SetUpcalls(m_previous); }

 private:
  Upcalls m_previous;
};

}  // namespace foundation
