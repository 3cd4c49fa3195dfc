// Going from page to page and from layer to layer in a document window. The current page
// and layer of a window change only here, so that its view never keeps a stale position:
// the window remembers the index of the page it shows (-1 for the master page), the page
// list remembers its current page and every page its current layer.
#pragma once

#include <cstdint>

namespace app {

class CMDIChildFrame;

// The keys of the drawing view that move between layers and pages.
enum : uint16_t {
  CMD_NEXT_LAYER = 267,      // Shift+PgUp: the layer with the next higher index
  CMD_PREVIOUS_LAYER = 268,  // Shift+PgDn: the next lower one
  CMD_FIRST_PAGE = 271,      // Ctrl+Home
  CMD_NEXT_PAGE = 272,       // Ctrl+PgUp: the page with the next higher index
  CMD_PREVIOUS_PAGE = 273,   // Ctrl+PgDn: the next lower one (below the first, the master)
  CMD_LAST_PAGE = 274,       // Ctrl+End
};

// The index of the page the window shows: the one it remembers, else found from its view
// (-1 for the master page); -9999 when the view shows no page.
int16_t CurrentPageIndex(CMDIChildFrame& window);

// Makes a page of the window's drawing current (-1 the master page) and binds the view to
// it at the page's current layer. The same index again without force refreshes only the
// zoom text; an index outside -1 .. count - 1 changes nothing. 1 when the page is shown.
int16_t GoToPage(CMDIChildFrame& window, int16_t index, int16_t force);
// Makes a layer of the page the view shows current (limited to the last); a hidden layer
// is shown. The same index again without force does nothing. With move, the symbols of a
// pending Move Symbols go into the new layer (one undo step with the layer selection). 1
// when the layer changed.
int16_t SelectLayer(CMDIChildFrame& window, int16_t index, int16_t force, int16_t move = 1);

// After a page left the page list of the window's drawing at the removed index: a window
// other than the active one that showed a later page counts it one lower, and one that showed
// the removed page shows the page now at that index (the one before it when the removed page
// was the last). 1, so that a walk over a document's windows goes on.
int16_t FollowPageRemoval(CMDIChildFrame& window, int16_t removed);

// The index a navigation command goes to from the current one among count, or -9999 when
// it goes nowhere (an id that is no such command, or a target outside the list: layers
// 0 .. count - 1, pages -1 .. count - 1).
int16_t NavigationTarget(uint16_t id, int16_t current, int16_t count);
// The commands 267-274 on the window: EVT_QUERY answers whether the command goes
// somewhere other than the page or layer shown, EVT_EXECUTE goes there. 0 for every other id
// and code.
int16_t HandleNavigationCommand(CMDIChildFrame& window, uint16_t id, uint16_t code);

}  // namespace app
