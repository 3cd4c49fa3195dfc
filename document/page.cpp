#include "document/page.h"

#include <new>

#include "document/drawwalk.h"
#include "document/elementattributes.h"
#include "document/symbol.h"
#include "document/symbollinks.h"
#include "foundation/alloc.h"

namespace document {

using geometry::BoundsL;
using graphics::CRenderContext;

void SetPageSetup(uint16_t orientation, int32_t width, int32_t height, const BoundsL& printable,
                  const PageSetup& reference, PageSetup& target) {
  target.orientation = orientation;
  target.width = width;
  target.height = height;
  target.printable = printable;
  const BoundsL& r = reference.printable;
  const bool same = orientation == reference.orientation && width == reference.width &&
                    height == reference.height && printable.left == r.left &&
                    printable.top == r.top && printable.right == r.right &&
                    printable.bottom == r.bottom;
  target.custom = same ? 0 : 1;
}

PageSetup DefaultPageSetup() {
  PageSetup reference;
  reference.orientation = ORIENT_PORTRAIT;
  reference.width = kDefaultPageWidth;
  reference.height = kDefaultPageHeight;
  reference.printable = kDefaultPrintable;
  PageSetup setup;
  SetPageSetup(ORIENT_PORTRAIT, kDefaultPageWidth, kDefaultPageHeight, kDefaultPrintable, reference,
               setup);
  return setup;
}

// Layers.

namespace {

// How many entries of the list hold the symbol.
uint16_t EntriesHolding(const SharedList<CSymbol>& list, const CSymbol* symbol) {
  uint16_t n = 0;
  for (auto pos = list.GetHeadPosition(); pos; pos = SharedList<CSymbol>::Next(pos))
    n += SharedList<CSymbol>::GetAt(pos) == symbol;
  return n;
}

}  // namespace

CLayer::~CLayer() {
  // A line and its label hold each other by count, so a pair held by nothing but this layer
  // would outlive it: the two let go of each other first. A pair that something else still
  // holds (an undo record, a copy of the layer) keeps its links. One walk from the head: each
  // symbol is looked at while the entries from its own on are still held, then its entry
  // goes (the entries before it, and what they alone held, are gone by then: that changes
  // a symbol's count and its entries alike).
  while (auto pos = m_symbols.GetHeadPosition()) {
    const CSymbol* symbol = SharedList<CSymbol>::GetAt(pos);
    if (symbol && symbol->GetChildCount() == 1) UntieIfHeldHereAlone(symbol);
    m_symbols.RemoveAt(pos);
  }
}

void CLayer::UntieIfHeldHereAlone(const CSymbol* symbol) {
  const CSymbol* partner = LinkPartner(symbol);
  if (!partner || partner == symbol || partner->GetChildCount() != 1 ||
      LinkPartner(partner) != symbol) {
    return;
  }
  if (symbol->RefCount() != EntriesHolding(m_symbols, symbol) + 1 ||
      partner->RefCount() != EntriesHolding(m_symbols, partner) + 1) {
    return;
  }
  // The partner may be held by the link alone: it stays until both links are gone.
  const foundation::SharedRef<CSymbol> keep(LinkedForChange(partner));
  LinkedForChange(symbol)->RemoveChild(partner);
  LinkedForChange(partner)->RemoveChild(symbol);
}

int16_t CLayer::Enumerate(CRenderContext& ctx, uint32_t flags) const {
  if (!IsShown() && !(flags & WALK_HIDDEN)) return 1;
  if (flags & WALK_SKIP_NOPRINT) {
    int16_t skip = 0;
    if (Props().GetMappedPropertyValue(PROP_LAYER_SKIP, skip) && skip == -1) return 1;
  }
  CElementAttributeScope attributes(ctx, flags, AttributeWord(), *this);
  return EnumElementChildren(ctx, attributes.ContentFlags(), m_symbols);
}

// Pages.

CPage::CPage(uint16_t headerWord, int32_t headerLong1, int32_t headerLong2)
    : m_setup(DefaultPageSetup()) {
  m_header.word = headerWord;
  m_header.long1 = headerLong1;
  m_header.long2 = headerLong2;
}

CPage::CPage(const CPage& source)
    : CAttrElement(source),
      m_setup(source.m_setup),
      m_currentLayer(source.m_currentLayer),
      m_header(source.m_header),
      m_hasTransform(source.m_hasTransform),
      m_transformFitsWindow(source.m_transformFitsWindow),
      m_transform(source.m_transform) {
  // The copy has an entry for every entry of the source, null where a copy failed.
  CopyOwned(source.m_layers, m_layers, &CopyLayer);
}

std::unique_ptr<CLayer> CopyLayer(const CLayer& layer) {
  std::unique_ptr<CLayer> copy = foundation::TryNew<CLayer>(layer);
  if (!copy || copy->Symbols().GetCount() != layer.Symbols().GetCount()) return nullptr;
  return copy;
}

std::unique_ptr<CPage> CopyPage(const CPage& page) {
  std::unique_ptr<CPage> copy = foundation::TryNew<CPage>(page);
  if (!copy || !HasEveryEntryOf(copy->Layers(), page.Layers())) return nullptr;
  return copy;
}

int16_t CPage::Enumerate(CRenderContext& ctx, uint32_t flags) const {
  if (!IsShown() && !(flags & WALK_HIDDEN)) return 1;
  CElementAttributeScope attributes(ctx, flags, AttributeWord(), *this);
  const uint32_t content = attributes.ContentFlags();
  const size_t n = m_layers.size();
  int16_t result = 1;
  for (size_t i = 0; i < n && result == 1; ++i) {
    const CLayer* layer =
        (flags & WALK_BACK_TO_FRONT) ? m_layers[n - 1 - i].get() : m_layers[i].get();
    if (layer) result = layer->Enumerate(ctx, content);
  }
  return result;
}

const CLayer* CPage::LayerAt(uint32_t index) const {
  return OwnedAt(m_layers, index);
}

CLayer* CPage::LayerAt(uint32_t index) {
  return OwnedAt(m_layers, index);
}

int32_t CPage::IndexOfLayer(const CLayer* layer) const {
  if (!layer) return -1;
  for (size_t i = 0; i < m_layers.size(); ++i) {
    if (m_layers[i].get() == layer) return static_cast<int32_t>(i);
  }
  return -1;
}

bool CPage::AppendLayer(std::unique_ptr<CLayer> layer) {
  return foundation::TryAppend(m_layers, std::move(layer));
}

bool CPage::InsertLayer(uint32_t index, std::unique_ptr<CLayer> layer) {
  return InsertOwned(m_layers, index, std::move(layer));
}

std::unique_ptr<CLayer> CPage::RemoveLayer(uint32_t index) {
  return RemoveOwned(m_layers, index);
}

}  // namespace document
