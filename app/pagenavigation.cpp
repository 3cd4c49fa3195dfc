/*
 * Turns page and layer commands into changes of the view's position, whose page list, page and
 * layer must agree. HandleNavigationCommand asks NavigationTarget for an index and hands it to
 * GoToPage or SelectLayer. GoToPage binds the page first and then calls SelectLayer, which works
 * on the page the view already holds. FollowPageRemoval does a similar binding for a window whose
 * page was removed. Among page indices -1 is the master page, which lives in a page list of its
 * own.
 */
#include "app/pagenavigation.h"

#include <algorithm>

#include "app/documentwindow.h"
#include "app/pagelayerdialogs.h"
#include "app/viewtransform.h"
#include "document/drawing.h"
#include "document/page.h"
#include "framework/eventtarget.h"

namespace app {

namespace {

// Has to differ from -1, which is already a valid page index.
constexpr int16_t kNoPage = -9999;

document::CPageListPart* PageListOf(CMDIChildFrame& window, int16_t role) {
  document::CDrawing* drawing = window.View().position.drawing;
  return drawing ? document::FindPageList(*drawing, role) : nullptr;
}

// The page the index names: the master page for -1, else the index of the ordinary pages.
document::CPage* PageAt(CMDIChildFrame& window, int16_t index, document::CPageListPart** list) {
  *list = PageListOf(window, index == -1 ? document::PAGELIST_MASTER : document::PAGELIST_PAGES);
  // The upper bound is tested for ordinary pages only: -1 stands for entry 0 of the master list
  // and would become a huge number if cast to unsigned.
  if (!*list || index < -1 || (index >= 0 && uint32_t(index) >= (*list)->PageCount()))
    return nullptr;
  return (*list)->PageAt(index == -1 ? 0u : uint32_t(index));
}

// Capped at 32767 so that the narrowing cast can't turn a large count negative.
int16_t PageCount(CMDIChildFrame& window) {
  document::CPageListPart* list = PageListOf(window, document::PAGELIST_PAGES);
  return list ? int16_t(std::min<uint32_t>(list->PageCount(), 0x7FFF)) : 0;
}

}  // namespace

int16_t CurrentPageIndex(CMDIChildFrame& window) {
  // The remembered index wins; without one, the view's page pointer is looked up in the master
  // list and then among the ordinary pages. The index found isn't stored in the window.
  if (window.PageIndex() != kNoPage) return window.PageIndex();
  const document::CPage* page = window.View().position.page;
  if (!page) return kNoPage;
  if (document::CPageListPart* master = PageListOf(window, document::PAGELIST_MASTER);
      master && master->PageCount() > 0 && master->PageAt(0) == page)
    return -1;
  if (document::CPageListPart* list = PageListOf(window, document::PAGELIST_PAGES))
    for (uint32_t i = 0; i < list->PageCount() && i < 0x7FFF; ++i)
      if (list->PageAt(i) == page) return int16_t(i);
  return kNoPage;
}

int16_t GoToPage(CMDIChildFrame& window, int16_t index, int16_t force) {
  if (index == window.PageIndex() && !force) {
    RefreshPageLayerControls();
    ShowZoomPercent();
    return 0;
  }
  document::CPageListPart* list = nullptr;
  document::CPage* page = PageAt(window, index, &list);
  CDrawView& view = window.View();
  if (!page || !view.position.drawing) return 0;
  // The default tool takes over while the page changes, and the selection's marks go.
  view.RestoreTool(0);
  window.SetPageIndex(index);
  list->SetCurrentPage(
      int16_t(std::min<int32_t>(std::max<int16_t>(index, 0), int32_t(list->PageCount()) - 1)));
  view.position.pageList = list;
  view.position.page = page;
  // The layer is forced next because the view may still hold the old page's layer. Its last
  // argument, 0, keeps a page change from carrying out a pending move of symbols.
  SetViewDocument(view, page);
  (void)SelectLayer(window, std::max<int16_t>(page->CurrentLayer(), 0), 1, 0);
  UpdateScrollState(view, 1);
  InvalidateView(view);
  RefreshPageLayerControls();
  ShowZoomPercent();
  return 1;
}

int16_t FollowPageRemoval(CMDIChildFrame& window, int16_t removed) {
  if (&window == ActiveDocumentWindow()) return 1;
  // Taken before the index is lowered, since the later test needs the old number. With page 1
  // removed, a window on page 3 goes to 2; one on page 1 is set to 0 at first, then to 1 again or
  // to the new last page.
  const int16_t shown = CurrentPageIndex(window);
  if (shown != kNoPage && shown > 0 && shown >= removed) window.SetPageIndex(int16_t(shown - 1));
  CDrawView& view = window.View();
  if (!view.position.drawing || shown != removed) return 1;
  document::CPageListPart* list = PageListOf(window, document::PAGELIST_PAGES);
  if (!list || list->PageCount() == 0) return 1;
  const uint32_t at =
      std::min<uint32_t>(uint32_t(std::max<int16_t>(removed, 0)), list->PageCount() - 1);
  document::CPage* page = list->PageAt(at);
  if (!page) return 1;
  // The default tool takes over: a tool may hold symbols of the page that went.
  view.RestoreTool(0);
  window.SetPageIndex(int16_t(at));
  view.position.pageList = list;
  view.position.page = page;
  SetViewDocument(view, page);
  (void)SelectLayer(window, std::max<int16_t>(page->CurrentLayer(), 0), 1, 0);
  InvalidateView(view);
  return 1;
}

int16_t SelectLayer(CMDIChildFrame& window, int16_t index, int16_t force, int16_t move) {
  CDrawView& view = window.View();
  document::CPage* page = view.position.page;
  if (!page || page->LayerCount() == 0 || index < 0) return 0;
  const int16_t last = int16_t(std::min<uint32_t>(page->LayerCount() - 1, 0x7FFF));
  index = std::min(index, last);
  document::CLayer* layer = page->LayerAt(uint32_t(index));
  if (!layer || (layer == view.position.layer && index == page->CurrentLayer() && !force)) {
    RefreshPageLayerControls();
    return 0;
  }
  view.RestoreTool(0);
  // Read before SetCurrentLayer overwrites it: the pending move needs both the old and the new
  // layer.
  const int16_t old = page->CurrentLayer();
  if (move) (void)MovePendingSymbols(window, index, old);
  page->SetCurrentLayer(index);
  view.position.layer = layer;
  // A hidden layer that becomes current is shown again.
  if (!layer->Props().IsShown()) {
    (void)layer->Props().SetProperty(2, 1);
    InvalidateView(view);
  }
  RefreshPageLayerControls();
  return 1;
}

int16_t NavigationTarget(uint16_t id, int16_t current, int16_t count) {
  // 32 bits keep 32767 + 1 from wrapping. The lower limit of -1 lets Previous Page go from page 0
  // to the master page, while from there the target -2 is refused; layers have no such entry, so
  // their limit is 0.
  int32_t target = kNoPage;
  int32_t lowest = -1;
  switch (id) {
    case CMD_NEXT_LAYER:
      target = int32_t(current) + 1;
      lowest = 0;
      break;
    case CMD_PREVIOUS_LAYER:
      target = int32_t(current) - 1;
      lowest = 0;
      break;
    case CMD_FIRST_PAGE:
      target = 0;
      break;
    case CMD_NEXT_PAGE:
      target = int32_t(current) + 1;
      break;
    case CMD_PREVIOUS_PAGE:
      target = int32_t(current) - 1;
      break;
    case CMD_LAST_PAGE:
      target = int32_t(count) - 1;
      break;
    default:
      return kNoPage;
  }
  if (target < lowest || target >= count) return kNoPage;
  return int16_t(target);
}

int16_t HandleNavigationCommand(CMDIChildFrame& window, uint16_t id, uint16_t code) {
  if (code != framework::EVT_EXECUTE && code != framework::EVT_QUERY) return 0;
  CDrawView& view = window.View();
  if (!view.position.page) return 0;
  int16_t target = kNoPage;
  const bool layers = id == CMD_NEXT_LAYER || id == CMD_PREVIOUS_LAYER;
  if (layers) {
    document::CPage* page = view.position.page;
    const int16_t current = int16_t(std::max<int32_t>(page->IndexOfLayer(view.position.layer), 0));
    target = NavigationTarget(id, current, int16_t(std::min<uint32_t>(page->LayerCount(), 0x7FFF)));
  } else {
    const int16_t current = CurrentPageIndex(window);
    if (current == kNoPage) return 0;
    target = NavigationTarget(id, current, PageCount(window));
    // First on the first page and Last on the last go nowhere.
    if (target == current) return 0;
  }
  if (target == kNoPage) return 0;
  // Query and execute share the steps above, so both judge a command by the same target.
  if (code == framework::EVT_QUERY) return 1;
  return layers ? SelectLayer(window, target, 0) : GoToPage(window, target, 0);
}

}  // namespace app
