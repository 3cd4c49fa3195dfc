// The page, layer and symbol exports. Every drawing and symbol value comes through the handle
// table, so a value that names nothing gives the export's failure answer.
#include <cstring>
#include <string>
#include <vector>

#include "document/elementattributes.h"
#include "document/propertystream.h"
#include "foundation/locale.h"
#include "foundation/taskregistry.h"
#include "renderlib/handletable.h"
#include "renderlib/include/trellic.h"
#include "renderlib/pageaccess.h"
#include "renderlib/renderlibapp.h"

using document::CLayer;
using document::CPage;
using document::CSymbol;
using renderlib::Handles;

namespace {

// SETSYMBOLID writes the id as text under this name and ReadSymbolId looks it up, so both must use
// the same one. Clients can reach it through GETPROPERTY and SETPROPERTY too.
constexpr char kSymbolIdProperty[] = "symbol_id";

document::CDrawing* DrawingOf(HDRAWING drawing) {
  return Handles().FindDrawing(drawing);
}

// Looked up afresh on each call, so a change made by SETCURRENTPAGE holds for the next export.
CPage* CurrentPageOf(HDRAWING drawing) {
  const document::CDrawing* d = DrawingOf(drawing);
  return d ? renderlib::FindCurrentPage(*d) : nullptr;
}

CLayer* CurrentLayerOf(HDRAWING drawing) {
  const CPage* page = CurrentPageOf(drawing);
  return page ? renderlib::GetPageCurrentLayer(*page) : nullptr;
}

// A symbol changes in place, as every holder of it sees it: the client addresses the object,
// not one holder's copy.
CSymbol* SymbolOf(HDRAWING drawing, HSYMBOL symbol) {
  return const_cast<CSymbol*>(Handles().FindSymbol(drawing, symbol));
}

// The way back from SymbolOf: the value by which the client knows a symbol found in a layer.
HSYMBOL Hand(HDRAWING drawing, const CSymbol* symbol) {
  return Handles().IdOfSymbol(drawing, symbol);
}

// At most size - 1 characters and the zero; nothing for a null buffer or a size below 1.
BOOL CopyOut(const std::string& text, LPSTR buffer, int16_t size) {
  if (!buffer || size < 1) return 0;
  // With size 4, "Hello" is cut to "Hel" and the zero. A shortened text still counts as success,
  // and size 1 gives just the zero.
  const size_t n = std::min<size_t>(text.size(), size_t(size - 1));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return 1;
}

// The buffer keeps its old content when there is no name to copy.
BOOL CopyName(const document::PropertyList& props, LPSTR buffer, int16_t size) {
  std::string name;
  if (!buffer || size < 1 || !props.GetPropertyText(document::PROP_NAME, name)) return 0;
  return CopyOut(name, buffer, size);
}

// The layer of the current page by its 1-based number, or null.
CLayer* LayerByNumber(HDRAWING drawing, int16_t layer) {
  CPage* page = CurrentPageOf(drawing);
  if (!page || layer < 1 || uint32_t(layer) > page->LayerCount()) return nullptr;
  return page->LayerAt(uint32_t(layer - 1));
}

// Only the lowest bit of show counts: 1 and -1 store 1, 0 and 2 store 0.
void SetShown(document::PropertyList& props, BOOL show) {
  props.SetProperty(document::PROP_SHOWN, int16_t(show & 1));
}

// The top of a layer is the tail of its symbol list, the bottom its head.
enum class Move { kTop, kBottom, kUp, kDown };

// Works on the current layer's own list, so a symbol the table knows but that list does not hold
// gives 0. So does one already at the end it is to move towards.
BOOL Restack(HDRAWING drawing, HSYMBOL symbol, Move move) {
  CLayer* layer = CurrentLayerOf(drawing);
  const CSymbol* s = SymbolOf(drawing, symbol);
  if (!layer || !s) return 0;
  auto& list = layer->Symbols();
  const auto node = list.Find(s);
  if (!node) return 0;
  // Nodes move with their references: no symbol gains or loses a holder.
  switch (move) {
    case Move::kTop:
      if (node == list.GetTailPosition()) return 0;
      // A null position stands for the end of the list, which is the top.
      list.MoveBefore(node, nullptr);
      break;
    case Move::kBottom:
      if (node == list.GetHeadPosition()) return 0;
      list.MoveBefore(node, list.GetHeadPosition());
      break;
    case Move::kUp:
      if (node == list.GetTailPosition()) return 0;
      // The neighbour above is moved below the symbol, which saves looking for the node two places
      // on. In A B C, moving B up puts C before B and gives A C B.
      list.MoveBefore(list.Next(node), node);
      break;
    case Move::kDown:
      if (node == list.GetHeadPosition()) return 0;
      // In A B C, moving B down puts it before A and gives B A C.
      list.MoveBefore(node, list.Prev(node));
      break;
  }
  return 1;
}

uint32_t SymbolIdKey(bool create) {
  return foundation::FindPropertyName(kSymbolIdProperty, create);
}

// The symbol's id when it has a non-empty one.
bool ReadSymbolId(const CSymbol& symbol, int16_t& id) {
  // Looked up without creating the name, so reading an id registers nothing; a key of 0 means no
  // id can be found under it.
  const uint32_t key = SymbolIdKey(false);
  std::string text;
  if (!key || !symbol.Props().GetPropertyText(key, text) || text.empty()) return false;
  // The parse result is not asked: any non-empty text counts as an id. Callers set the value to 0
  // beforehand.
  foundation::ParseShort(text.c_str(), &id);
  return true;
}

// The search of SYMBOLFROMPOINT across the layers it visits.
struct PointSearch {
  graphics::CRenderContext* ctx;
  geometry::PointL point;
  // Null when the search is to take the topmost hit.
  const CSymbol* start;
  const CSymbol* found = nullptr;
  // The topmost hit met up to and including start, to which the search returns when nothing below
  // start is hit.
  const CSymbol* firstHit = nullptr;
  // Set once start has been met; from then on the next hit is the answer.
  bool passed = false;
};

// A symbol is hit as it is drawn painted, with the attributes it takes from its page and
// layer and its own: a filled shape inside, whatever locks its page holds for an unpainted
// drawing. flags are the walk flags the page hands its layers.
void SearchLayer(PointSearch& search, const CLayer& layer, uint32_t flags) {
  document::CElementAttributeScope attributes(*search.ctx, flags, layer.AttributeWord(), layer);
  const uint32_t content = attributes.ContentFlags();
  const auto& list = layer.Symbols();
  // From the tail, so that the topmost symbol is tried first.
  for (auto pos = list.GetTailPosition(); pos; pos = list.Prev(pos)) {
    const CSymbol* symbol = list.GetAt(pos);
    // Hidden symbols are left out before the comparison with start. A hidden start is therefore
    // never passed, and the search falls back on firstHit.
    if (!symbol || !symbol->IsShown()) continue;
    // Lets repeated calls step through a pile. If the point hits A, B and C from the top down,
    // start A finds B, start B finds C, and start C finds nothing further and goes back to A, kept
    // in firstHit.
    if (search.start && !search.passed) {
      if (!search.firstHit &&
          renderlib::HitTestSymbol(*search.ctx, search.point, *symbol, content, false))
        search.firstHit = symbol;
      // Compared after the hit test, so a start that is the only symbol under the point is found
      // again.
      if (symbol == search.start) search.passed = true;
      continue;
    }
    if (renderlib::HitTestSymbol(*search.ctx, search.point, *symbol, content, false)) {
      search.found = symbol;
      return;
    }
  }
}

}  // namespace

extern "C" {

// -1 means no drawing or no page list, which keeps it apart from an empty list's 0. The count is
// capped at what int16_t holds.
int16_t GETNUMBEROFPAGES(HDRAWING drawing) {
  const document::CDrawing* d = DrawingOf(drawing);
  const document::CPageListPart* list = d ? renderlib::FindPageList(*d) : nullptr;
  return list ? int16_t(std::min<uint32_t>(list->PageCount(), 32767)) : int16_t(-1);
}

int16_t GETCURRENTPAGE(HDRAWING drawing) {
  const document::CDrawing* d = DrawingOf(drawing);
  const document::CPageListPart* list = d ? renderlib::FindPageList(*d) : nullptr;
  return list ? int16_t(list->CurrentPage() + 1) : int16_t(-1);
}

// Pages are numbered from 1 for the client and from 0 in the list. The reference context keeps its
// mapping until the next DRAWPAGE, so coordinates still refer to the page drawn last.
BOOL SETCURRENTPAGE(HDRAWING drawing, int16_t page) {
  const document::CDrawing* d = DrawingOf(drawing);
  document::CPageListPart* list = d ? renderlib::FindPageList(*d) : nullptr;
  if (!list || page < 1 || uint32_t(page) > list->PageCount()) return 0;
  list->SetCurrentPage(int16_t(page - 1));
  return 1;
}

int16_t GETNUMBEROFLAYERS(HDRAWING drawing) {
  const CPage* page = CurrentPageOf(drawing);
  return page ? int16_t(std::min<uint32_t>(page->LayerCount(), 32767)) : int16_t(-1);
}

int16_t GETCURRENTLAYER(HDRAWING drawing) {
  const CPage* page = CurrentPageOf(drawing);
  if (!page) return -1;
  // A page without layers answers 0, which no real layer number uses; -1 is kept for having no
  // page.
  return page->LayerCount() == 0 ? int16_t(0) : int16_t(page->CurrentLayer() + 1);
}

BOOL SETCURRENTLAYER(HDRAWING drawing, int16_t layer) {
  CPage* page = CurrentPageOf(drawing);
  if (!page || layer < 1 || uint32_t(layer) > page->LayerCount()) return 0;
  page->SetCurrentLayer(int16_t(layer - 1));
  return 1;
}

// Layer is a 1-based number on the current page; the current layer stays as it is.
BOOL SHOWLAYER(HDRAWING drawing, int16_t layer, BOOL show) {
  CLayer* l = LayerByNumber(drawing, layer);
  if (!l) return 0;
  SetShown(l->Props(), show);
  return 1;
}

BOOL SHOWCURRENTLAYER(HDRAWING drawing, BOOL show) {
  CLayer* l = CurrentLayerOf(drawing);
  if (!l) return 0;
  SetShown(l->Props(), show);
  return 1;
}

BOOL SHOWALLLAYERS(HDRAWING drawing, BOOL show) {
  CPage* page = CurrentPageOf(drawing);
  if (!page) return 0;
  // The test comes before the decrement, so an unsigned count of 0 ends the loop at once. A page
  // without layers still gives 1.
  for (uint32_t i = page->LayerCount(); i-- > 0;) {
    if (CLayer* l = page->LayerAt(i)) SetShown(l->Props(), show);
  }
  return 1;
}

// Reads any page of the list by number without making it current.
BOOL GETPAGENAME(HDRAWING drawing, int16_t page, LPSTR buffer, int16_t size) {
  const document::CDrawing* d = DrawingOf(drawing);
  const document::CPageListPart* list = d ? renderlib::FindPageList(*d) : nullptr;
  if (!list || page < 1 || uint32_t(page) > list->PageCount()) return 0;
  const CPage* p = list->PageAt(uint32_t(page - 1));
  return p ? CopyName(p->Props(), buffer, size) : BOOL(0);
}

BOOL GETLAYERNAME(HDRAWING drawing, int16_t layer, LPSTR buffer, int16_t size) {
  const CLayer* l = LayerByNumber(drawing, layer);
  return l ? CopyName(l->Props(), buffer, size) : BOOL(0);
}

// Returns the symbol at which the callback answered non-zero. 0 means that the walk ran to its
// end, or that it could not start or go on.
HSYMBOL ENUMSYMBOLS(HDRAWING drawing, TRELLICENUMPROC callback, LPARAM data, BOOL backwards) {
  const CLayer* layer = CurrentLayerOf(drawing);
  if (!layer || !callback) return 0;
  // The walk goes over the values the symbols had when it began: a callback may restack the
  // layer or free nothing the walk still reaches.
  std::vector<HSYMBOL> ids;
  const auto& list = layer->Symbols();
  // The whole list is gathered before the first callback, so running out of memory gives 0 with no
  // callback made.
  if (!foundation::TryAllocate([&] {
        for (auto pos = backwards ? list.GetTailPosition() : list.GetHeadPosition(); pos;
             pos = backwards ? list.Prev(pos) : list.Next(pos)) {
          const HSYMBOL id = Hand(drawing, list.GetAt(pos));
          if (id) ids.push_back(id);
        }
      }))
    return 0;
  for (const HSYMBOL id : ids) {
    if (!Handles().FindSymbol(drawing, id)) break;  // the callback freed the drawing
    if (callback(id, data)) return id;
  }
  return 0;
}

// Only an unknown drawing fails. With no current layer, or a hidden one, the answer is 1 and no
// symbol changes.
BOOL SHOWALLSYMBOLS(HDRAWING drawing, BOOL show) {
  if (!DrawingOf(drawing)) return 0;
  CLayer* layer = CurrentLayerOf(drawing);
  if (!layer || !layer->IsShown()) return 1;
  const auto& list = layer->Symbols();
  for (auto pos = list.GetHeadPosition(); pos; pos = list.Next(pos)) {
    if (const CSymbol* s = list.GetAt(pos)) const_cast<CSymbol*>(s)->SetShown(int16_t(show));
  }
  return 1;
}

// The point is in device units under the reference context's mapping, so DRAWPAGE has to come
// first for it to match what is on screen. A start that names no symbol gives 0 instead of a
// search from the top.
HSYMBOL SYMBOLFROMPOINT(HDRAWING drawing, LPPOINT point, int16_t* layer, HSYMBOL start) {
  CPage* page = CurrentPageOf(drawing);
  graphics::CRenderContext* ctx = renderlib::ReferenceContext();
  if (!page || !point || !ctx) return 0;
  const CSymbol* startSymbol = start ? SymbolOf(drawing, start) : nullptr;
  if (start && !startSymbol) return 0;
  // Layer is both input and output: it is written only when it came in as TRELLIC_ALL_LAYERS and
  // something was hit. A null pointer searches the current layer alone.
  const bool allLayers = layer && *layer == TRELLIC_ALL_LAYERS;
  PointSearch search{ctx, {point->x, point->y}, startSymbol};
  // Stays in force for the whole search, so each layer's own scope is nested inside the page's
  // attributes, as the flags it receives require.
  const document::CElementAttributeScope pageAttributes(*ctx, renderlib::kPaintedDrawMode,
                                                        page->AttributeWord(), *page);
  // From the top layer down. Without layers the index starts at -1 and the loop does not run.
  int32_t index = allLayers ? int32_t(page->LayerCount()) - 1 : page->CurrentLayer();
  int32_t foundIn = -1;
  while (index >= 0 && uint32_t(index) < page->LayerCount()) {
    if (const CLayer* l = page->LayerAt(uint32_t(index)))
      SearchLayer(search, *l, pageAttributes.ContentFlags());
    // The return to firstHit happens at the end of each layer, so a lower layer is reached only
    // when this one gave no hit at all.
    if (search.start && !search.found && search.firstHit) search.found = search.firstHit;
    if (search.found) {
      foundIn = index;
      break;
    }
    if (!allLayers) break;
    --index;
  }
  if (!search.found) return 0;
  if (allLayers) *layer = int16_t(foundIn + 1);
  return Hand(drawing, search.found);
}

// Searches the current layer from the bottom up, so of several symbols with the same id the lowest
// is returned. A symbol without an id does not match, not even for id 0.
HSYMBOL SYMBOLFROMID(HDRAWING drawing, int16_t id) {
  const CLayer* layer = CurrentLayerOf(drawing);
  if (!layer) return 0;
  const auto& list = layer->Symbols();
  for (auto pos = list.GetHeadPosition(); pos; pos = list.Next(pos)) {
    const CSymbol* s = list.GetAt(pos);
    int16_t value = 0;
    if (s && ReadSymbolId(*s, value) && value == id) return Hand(drawing, s);
  }
  return 0;
}

BOOL MOVESYMBOLTOTOP(HDRAWING drawing, HSYMBOL symbol) {
  return Restack(drawing, symbol, Move::kTop);
}

BOOL MOVESYMBOLTOBOTTOM(HDRAWING drawing, HSYMBOL symbol) {
  return Restack(drawing, symbol, Move::kBottom);
}

BOOL STEPSYMBOLUP(HDRAWING drawing, HSYMBOL symbol) {
  return Restack(drawing, symbol, Move::kUp);
}

BOOL STEPSYMBOLDOWN(HDRAWING drawing, HSYMBOL symbol) {
  return Restack(drawing, symbol, Move::kDown);
}

// Asks the handle table alone; the symbol need not be on the current page or layer.
BOOL ISVALIDSYMBOL(HDRAWING drawing, HSYMBOL symbol) {
  return SymbolOf(drawing, symbol) ? 1 : 0;
}

// Answers for the symbol's own state; one on a hidden layer can still give 1.
BOOL ISSYMBOLVISIBLE(HDRAWING drawing, HSYMBOL symbol) {
  const CSymbol* s = SymbolOf(drawing, symbol);
  return s && s->IsShown() ? 1 : 0;
}

BOOL SHOWSYMBOL(HDRAWING drawing, HSYMBOL symbol, BOOL show) {
  CSymbol* s = SymbolOf(drawing, symbol);
  return s ? s->SetShown(int16_t(show)) : BOOL(0);
}

// The rectangle is set to -2 on all sides first, and stays so when the symbol or the reference
// context is not there. Otherwise it holds the bounds in the mapping left by the last DRAWPAGE.
BOOL GETSYMBOLRECT(HDRAWING drawing, HSYMBOL symbol, LPRECT rect) {
  if (!rect) return 0;
  *rect = RECT{-2, -2, -2, -2};
  const CSymbol* s = SymbolOf(drawing, symbol);
  graphics::CRenderContext* ctx = renderlib::ReferenceContext();
  if (!s || !ctx) return 0;
  renderlib::BoundsToRect(ctx->Transform().WorldToDeviceRect(s->GetBounds(document::WALK_BOUNDS)),
                          *rect);
  return 1;
}

BOOL GETSYMBOLNAME(HDRAWING drawing, HSYMBOL symbol, LPSTR buffer, int16_t size) {
  const CSymbol* s = SymbolOf(drawing, symbol);
  return s ? CopyName(s->Props(), buffer, size) : BOOL(0);
}

BOOL GETPROPERTY(HDRAWING drawing, HSYMBOL symbol, LPCSTR name, LPSTR buffer, int16_t size) {
  const CSymbol* s = SymbolOf(drawing, symbol);
  if (!s || !name || !buffer || size < 1) return 0;
  // Looked up without creating, so asking for an unknown name fails and does not add it.
  const uint32_t key = foundation::FindPropertyName(name, false);
  std::string text;
  if (!key || !s->Props().GetPropertyText(key, text)) return 0;
  return CopyOut(text, buffer, size);
}

BOOL SETPROPERTY(HDRAWING drawing, HSYMBOL symbol, LPCSTR name, LPCSTR value) {
  CSymbol* s = SymbolOf(drawing, symbol);
  if (!s || !name || !*name) return 0;
  return document::SetPropertyTextByName(name, value, s->Props()) ? 1 : 0;
}

BOOL GETSYMBOLID(HDRAWING drawing, HSYMBOL symbol, int16_t* id) {
  // Cleared first, so a failed call leaves 0. With a null id the call only tells whether the
  // symbol has one.
  if (id) *id = 0;
  const CSymbol* s = SymbolOf(drawing, symbol);
  int16_t value = 0;
  if (!s || !ReadSymbolId(*s, value)) return 0;
  if (id) *id = value;
  return 1;
}

// Nothing checks whether another symbol already has this id.
BOOL SETSYMBOLID(HDRAWING drawing, HSYMBOL symbol, int16_t id) {
  CSymbol* s = SymbolOf(drawing, symbol);
  if (!s) return 0;
  // The longest value, "-32768", takes six characters and the zero, which fits in eight.
  char text[8];
  foundation::FormatIntWidth(id, text, 0);
  return document::SetPropertyTextByName(kSymbolIdProperty, text, s->Props()) ? 1 : 0;
}

// The same parser that reads symbol ids, so a client's own conversion agrees with GETSYMBOLID.
LPCSTR STRTOINT(LPCSTR text, int16_t* value) {
  return foundation::ParseShort(text, value);
}

}  // extern "C"
