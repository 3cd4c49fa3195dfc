// The side of a document window that its drawing's OLE items talk to: the window owns their
// message boxes and the clipboard while they are made, a new item's symbol goes into the
// window's drawing, a changed item's symbol is redrawn, and a link about to change is kept
// for Undo.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "document/drawdocument.h"
#include "document/drawing.h"
#include "document/olesymbol.h"
#include "ole/clientdoc.h"

namespace app {

class CMDIChildFrame;

class CDocumentOleSite : public ole::COleContainerSite {
 public:
  explicit CDocumentOleSite(CMDIChildFrame& window) : m_window(window) {}
  int16_t ReleaseTarget(HWND) override { return 1; }
  // The symbol on the active view's current page that shows the item is marked changed
  // and the view drawn again.
  void OnItemChanged(ole::CDrawOleItem& item) override;
  HWND GetWindow() override;
  // The symbol goes into the active view's current layer as "&Undo Paste", selected.
  int16_t InsertItemSymbol(ole::CDrawOleItem& item, HWND window) override;
  // The symbol that shows the item keeps a copy of it for "&Undo Ole Change".
  void BeforeLinkChange(ole::CDrawOleItem& item, int16_t kind) override;

 private:
  CMDIChildFrame& m_window;
};

class CDrawView;

// The first selected symbol of the view that shows an OLE item, and its item; null otherwise.
ole::CDrawOleItem* FirstSelectedOleItem(CDrawView& view);
// Each item of the document is marked selected exactly when a selected symbol shows it.
void SyncOleSelection(CDrawView& view, ole::CDrawClientDoc& doc);
// Runs the verb on the view's first selected object; 0 when there is none.
int16_t RunSelectedObjectVerb(CDrawView& view, int16_t verb);

// Calls the function for every object symbol lying directly on a layer of the drawing's
// pages, until it answers false.
void ForEachOleSymbol(document::CDrawing& drawing,
                      const std::function<bool(const document::COleSymbol&)>& fn);
// The items the drawing's symbols show join the client document (those read while another
// document, or none, was active).
void AdoptDrawingItems(ole::CDrawClientDoc& doc, document::CDrawing& drawing);

// The drawing server's side of the document windows: a document's last window closing, the
// Update of an embedded drawing in place of its save (false for a drawing that is not
// embedded), the save or open of a served file under its name.
void ServerDocumentClosing(const document::CDrawDocument& doc);
// The File menu follows the active document: server mode for a served one, plain after it.
void ServerDocumentActivated(const document::CDrawDocument& doc);
bool UpdateServerContainer(document::CDrawDocument& doc, int16_t& updated);
void ServerDocumentNamed(document::CDrawDocument& doc, const std::string& name);

}  // namespace app
