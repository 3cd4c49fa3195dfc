// The document window's OLE site.
#include "app/olesite.h"

#include "app/documentwindow.h"
#include "app/drawview.h"
#include "document/mediaundo.h"
#include "document/page.h"
#include "document/selection.h"
#include "document/undohistory.h"
#include "document/viewrecord.h"
#include "ole/drawoleitem.h"
#include "ole/paste.h"

namespace app {

namespace {

// Items are matched by address, so a clone of the item does not count as shown, and a symbol whose
// picture gives no item matches nothing.
bool ShowsItem(const document::COleSymbol& symbol, const ole::CDrawOleItem& item) {
  return ole::OleItemOfPicture(symbol.GetItem()) == &item;
}

// The flag go is both input and output: once fn answers false, both loops here end and the caller
// sees the stop as well. Only symbols in the layers' own lists are looked at; nothing descends
// into groups.
void ForEachOnPage(const document::CPage& page,
                   const std::function<bool(const document::COleSymbol&)>& fn, bool& go) {
  for (uint32_t l = 0; go && l < page.LayerCount(); ++l) {
    const document::CLayer* layer = page.LayerAt(l);
    if (!layer) continue;
    const auto& symbols = layer->Symbols();
    for (auto pos = symbols.GetHeadPosition(); go && pos; pos = symbols.Next(pos))
      if (const auto* ole = dynamic_cast<const document::COleSymbol*>(symbols.GetAt(pos)))
        go = fn(*ole);
  }
}

}  // namespace

void ForEachOleSymbol(document::CDrawing& drawing,
                      const std::function<bool(const document::COleSymbol&)>& fn) {
  bool go = true;
  // This loop does not test go itself. After a stop the remaining parts are still cast, but their
  // page loops do not run, so fn is not called again.
  for (const auto& part : drawing.Parts()) {
    const auto* list = dynamic_cast<const document::CPageListPart*>(part.get());
    if (!list) continue;
    for (uint32_t p = 0; go && p < list->PageCount(); ++p)
      if (const document::CPage* page = list->PageAt(p)) ForEachOnPage(*page, fn, go);
  }
}

void AdoptDrawingItems(ole::CDrawClientDoc& doc, document::CDrawing& drawing) {
  ForEachOleSymbol(drawing, [&](const document::COleSymbol& symbol) {
    if (ole::CDrawOleItem* item = ole::OleItemOfPicture(symbol.GetItem())) doc.AdoptItem(*item);
    return true;
  });
}

ole::CDrawOleItem* FirstSelectedOleItem(CDrawView& view) {
  ole::CDrawOleItem* found = nullptr;
  // The callback answers 0 to end the walk and 1 to go on. An OLE symbol that yields no item
  // leaves found null, so the search moves on to the next selected symbol.
  document::ForEachSelected(
      [&](document::CSelection&, const document::CSymbol* symbol) -> int16_t {
        if (symbol && symbol->Type() == document::SYMTYPE_OLE)
          found = ole::OleItemOfPicture(document::GetPictureOfSymbol(symbol));
        return found ? 0 : 1;
      },
      view.selection);
  return found;
}

void SyncOleSelection(CDrawView& view, ole::CDrawClientDoc& doc) {
  // Has to come before the walk: the walk only sets marks to true, so an item that is no longer
  // selected can lose its mark only here.
  doc.NotifyOtherItems(false);
  document::ForEachSelected(
      [&](document::CSelection&, const document::CSymbol* symbol) -> int16_t {
        if (ole::CDrawOleItem* item = ole::OleItemOfPicture(document::GetPictureOfSymbol(symbol)))
          item->SetSelected(true);
        return 1;
      },
      view.selection);
}

int16_t RunSelectedObjectVerb(CDrawView& view, int16_t verb) {
  ole::CDrawOleItem* item = FirstSelectedOleItem(view);
  if (!item) return 0;
  CMDIChildFrame* window = ActiveDocumentWindow();
  // Without an active document window the verb runs with a null window handle. The 1 returned
  // below means that an object was found; what DoVerb answers is not looked at.
  item->DoVerb(window ? window->m_hWnd : HWND(0), nullptr, verb);
  return 1;
}

HWND CDocumentOleSite::GetWindow() {
  return m_window.m_hWnd;
}

void CDocumentOleSite::OnItemChanged(ole::CDrawOleItem& item) {
  CDrawView* view = GetActiveDrawView();
  if (!view || !view->Page()) return;
  bool go = true;
  // The walk ends at the first symbol that shows the item, so the history is marked once at most.
  // The view is redrawn even if no symbol on this page matched.
  ForEachOnPage(
      *view->Page(),
      [&](const document::COleSymbol& symbol) {
        if (!ShowsItem(symbol, item)) return true;
        // The walk hands out const symbols, hence the cast. Bounds cached before the change may no
        // longer fit the item.
        const_cast<document::COleSymbol&>(symbol).DropCachedBounds();
        if (document::CUndoManager* history = document::GetActiveHistory()) history->SetModified(1);
        return false;
      },
      go);
  InvalidateView(*view);
}

int16_t CDocumentOleSite::InsertItemSymbol(ole::CDrawOleItem& item, HWND) {
  // The object may have been edited in another window (a drawing this program serves):
  // the symbol goes into the item's own window, which is active while it goes in.
  CMainFrame* frame = GetMainFrame();
  HWND client = frame ? frame->m_hWndMDIClient : 0;
  // The low word of the answer is the active child's handle; the high word can carry the maximized
  // flag and must not get into the handle.
  const HWND active = client ? HWND(LOWORD(SendMessage(client, WM_MDIGETACTIVE, 0, 0))) : 0;
  const bool other = client && m_window.m_hWnd && active != m_window.m_hWnd;
  if (other) SendMessage(client, WM_MDIACTIVATE, WPARAM(m_window.m_hWnd), 0);
  const int16_t inserted = ole::InsertPastedSymbol(
      foundation::SharedRef<document::CSymbol>(new document::COleSymbol(&item)));
  // The earlier window is activated again only if it still exists, since it may have been
  // destroyed during the insertion.
  if (other && active && IsWindow(active)) SendMessage(client, WM_MDIACTIVATE, WPARAM(active), 0);
  return inserted;
}

void CDocumentOleSite::BeforeLinkChange(ole::CDrawOleItem& item, int16_t kind) {
  // Kinds outside this range leave no Undo record.
  if (kind < ole::LINKCHANGE_CANCEL || kind > ole::LINKCHANGE_OPTION) return;
  CWindowDocument* doc = m_window.Document();
  if (!doc || !doc->Drawing()) return;
  // The walk stops at the first symbol showing the item, even when Clone gives null, so one link
  // change makes at most one record.
  ForEachOleSymbol(*doc->Drawing(), [&](const document::COleSymbol& symbol) {
    if (!ShowsItem(symbol, item)) return true;
    // The copy is the item as it was: Undo puts it back into the symbol.
    if (auto* copy = static_cast<ole::CDrawOleItem*>(item.Clone()))
      document::RecordOleChange(const_cast<document::COleSymbol*>(&symbol), copy,
                                document::UNDO_OLE_CHANGE);
    return false;
  });
}

}  // namespace app
