/*
 * Keeps one shared state per device context and routes pen, brush, font, colour and mode changes
 * through it. A select call first compares the request with the shadow of the last one, then looks
 * in the small cache for that kind of object, and only on a miss asks GDI for a new one.
 * AcquireDCState and ReleaseDCState reach the states through one static list, which points at them
 * without owning them. Cached objects may be deleted only once something else is selected into the
 * DC, so the clean-up paths select stock or engine objects first.
 */
#include "graphics/dcstate.h"

#include <cstring>
#include <memory>
#include <vector>

#include "foundation/alloc.h"
#include "graphics/ditherbrush.h"
#include "graphics/engine.h"

namespace graphics {

namespace {

// Moves entry i to the front, shifting the entries before it one place back.
template <class Cache>
void MoveToFront(Cache& cache, uint16_t i) {
  // With entries A, B, C and i = 2 the order becomes C, A, B; entries behind i keep their places.
  if (i == 0) return;
  auto lifted = cache.entries[i];
  for (uint16_t k = i; k > 0; --k) cache.entries[k] = cache.entries[k - 1];
  cache.entries[0] = lifted;
}

// Finds or creates the object of a key; create gives 0 on failure, drop frees an
// evicted entry. The cache changes only when a handle is returned.
template <class Cache, class Key, class Create, class Drop>
HGDIOBJ CreateCached(HDC hdc, const Key& key, Cache& cache, Create create, Drop drop) {
  // The key must be the exact bytes the object was created from. For a LOGFONT this includes the
  // bytes after the end of the face name, so differing leftovers there count as another font.
  int16_t hit = cache.Find(key);
  HGDIOBJ handle;
  if (hit >= 0) {
    handle = cache.entries[hit].handle;
    MoveToFront(cache, uint16_t(hit));
  } else {
    handle = create();
    if (!handle) return 0;
    // The last entry is the least recently used. Entry 0 is the one last selected through the
    // cache, so the evicted object is not the one this cache left in the DC.
    if (cache.count == Cache::kCapacity) {
      drop(cache.entries[cache.count - 1]);
      --cache.count;
    }
    for (uint16_t k = cache.count; k > 0; --k) cache.entries[k] = cache.entries[k - 1];
    cache.entries[0].handle = handle;
    cache.entries[0].key = key;
    ++cache.count;
  }
  if (handle) SelectObject(hdc, handle);
  return handle;
}

template <class Cache, class Drop>
void FreeEntries(Cache& cache, Drop drop) {
  for (uint16_t i = 0; i < cache.count; ++i)
    if (cache.entries[i].handle) drop(cache.entries[i]);
  cache.count = 0;
}

void DropPlain(const auto& entry) {
  DeleteObject(entry.handle);
}
// Brushes come from CreateBrushForKey, so they go back through its counterpart, which needs the
// key as well as the handle.
void DropBrush(const BrushCache::Entry& entry) {
  FreeBrushForKey(entry.handle, entry.key);
}

// The live acquired states (not owned: each ends itself at its last release).
struct StateList {
  std::vector<CDCState*> states;
  CDCState* last = nullptr;
};

StateList& States() {
  static StateList list;
  return list;
}

}  // namespace

int16_t FindCachedPen(const PenCache& cache, const LOGPEN& key) {
  return cache.Find(key);
}
int16_t FindCachedBrush(const BrushCache& cache, const LOGBRUSH& key) {
  return cache.Find(key);
}
int16_t FindCachedFont(const FontCache& cache, const LOGFONT& key) {
  return cache.Find(key);
}

HPEN CreatePenCached(HDC hdc, const LOGPEN& key, PenCache& cache) {
  return CreateCached(
      hdc, key, cache, [&] { return CreatePenIndirect(&key); },
      [](const PenCache::Entry& e) { DropPlain(e); });
}

HBRUSH CreateBrushCached(HDC hdc, const LOGBRUSH& key, BrushCache& cache) {
  return CreateCached(
      hdc, key, cache, [&] { return CreateBrushForKey(hdc, key); }, DropBrush);
}

HFONT CreateFontCached(HDC hdc, const LOGFONT& key, FontCache& cache) {
  return CreateCached(
      hdc, key, cache, [&] { return CreateFontIndirect(&key); },
      [](const FontCache::Entry& e) { DropPlain(e); });
}

void FreePenCacheEntries(PenCache& cache) {
  FreeEntries(cache, [](const PenCache::Entry& e) { DropPlain(e); });
}
void FreeBrushCacheEntries(BrushCache& cache) {
  FreeEntries(cache, DropBrush);
}
void FreeFontCacheEntries(FontCache& cache) {
  FreeEntries(cache, [](const FontCache::Entry& e) { DropPlain(e); });
}

// The capabilities must be filled in before ResetCaches, which decides by their technology whether
// the DC can be asked for its modes.
CDCState::CDCState(HDC hdc) : m_hdc(hdc) {
  ForgetCurrentKeys();
  int16_t tech = int16_t(GetDeviceCaps(hdc, TECHNOLOGY));
  const EngineGlobals& e = Engine();
  if (tech == DT_RASDISPLAY) {
    m_caps = e.screenCaps;
    if (e.enginePalette) {
      m_savedPalette = SelectPalette(hdc, e.enginePalette, FALSE);
      ::RealizePalette(hdc);
    }
  } else {
    BuildDeviceCaps(hdc, tech, m_caps);
  }
  ResetCaches();
}

CDCState::~CDCState() {
  StateList& l = States();
  for (size_t i = 0; i < l.states.size(); ++i) {
    if (l.states[i] != this) continue;
    RestoreDC();
    // FindDCState tries this shortcut before the list, so it must not keep pointing at a state
    // that is ending.
    if (l.last == this) l.last = nullptr;
    l.states.erase(l.states.begin() + ptrdiff_t(i));
    if (l.states.empty()) l.states.shrink_to_fit();
    return;
  }
}

// Fills the records with a pattern that no ordinary pen, brush or font has, so the next select of
// each kind cannot match its shadow and goes on to the cache.
void CDCState::ForgetCurrentKeys() {
  std::memset(&m_currentBrush, 0xFF, sizeof m_currentBrush);
  std::memset(&m_currentFont, 0xFF, sizeof m_currentFont);
  std::memset(&m_currentPen, 0xFF, sizeof m_currentPen);
}

// These must agree with the modes GDI starts with: a setter drops a value equal to its shadow, so
// a wrong one here would keep a needed call from being made.
void CDCState::SetDefaultModes() {
  m_bkMode = OPAQUE;
  m_polyFillMode = ALTERNATE;
  m_rop2 = R2_COPYPEN;
  m_charExtra = 0;
  m_bkColor = 0x00FFFFFF;
  m_textColor = 0;
  m_brushOrigin = POINT{0, 0};
}

void CDCState::ReadModesFromDC() {
  m_bkMode = int16_t(GetBkMode(m_hdc));
  m_polyFillMode = int16_t(GetPolyFillMode(m_hdc));
  m_rop2 = int16_t(GetROP2(m_hdc));
  m_charExtra = int16_t(GetTextCharacterExtra(m_hdc));
  m_bkColor = GetBkColor(m_hdc);
  m_textColor = GetTextColor(m_hdc);
  DWORD org = GetBrushOrg(m_hdc);
  // The origin comes packed, x in the low word and y in the high. The signed casts keep negative
  // offsets: a low word of 0xFFFE gives x = -2.
  m_brushOrigin = POINT{int16_t(LOWORD(org)), int16_t(HIWORD(org))};
}

void CDCState::ResetCaches() {
  if (m_caps.technology == DT_METAFILE)
    SetDefaultModes();
  else
    ReadModesFromDC();
  m_selectedBitmap = 0;
  m_selectedClip = kUnknownClip;
  ForgetCurrentKeys();
}

void CDCState::RestoreDC() {
  SelectClipRgn(0);
  if (m_savedPalette) {
    SelectPalette(m_hdc, m_savedPalette, FALSE);
    m_savedPalette = 0;
  }
  const EngineGlobals& e = Engine();
  // A count above zero means a cached object may still be selected. GDI does not delete a selected
  // object, so the replacements go in before the caches are freed.
  if (m_fonts.count) SelectObject(m_hdc, e.systemFont ? e.systemFont : GetStockObject(SYSTEM_FONT));
  if (m_brushes.count)
    SelectObject(m_hdc, e.whiteBrush ? e.whiteBrush : GetStockObject(WHITE_BRUSH));
  if (m_pens.count) SelectObject(m_hdc, e.blackPen ? e.blackPen : GetStockObject(BLACK_PEN));
  FreeFontCacheEntries(m_fonts);
  FreeBrushCacheEntries(m_brushes);
  FreePenCacheEntries(m_pens);
}

void CDCState::ReleaseCachedObjects() {
  if (m_pens.count) {
    SelectObject(m_hdc, GetStockObject(BLACK_PEN));
    FreePenCacheEntries(m_pens);
    // Without this, selecting the same pen again would match the shadow and return early, with the
    // stock pen still in the DC.
    std::memset(&m_currentPen, 0xFF, sizeof m_currentPen);
  }
  if (m_brushes.count) {
    SelectObject(m_hdc, GetStockObject(WHITE_BRUSH));
    FreeBrushCacheEntries(m_brushes);
    std::memset(&m_currentBrush, 0xFF, sizeof m_currentBrush);
  }
  if (m_fonts.count) {
    SelectObject(m_hdc, GetStockObject(SYSTEM_FONT));
    FreeFontCacheEntries(m_fonts);
    std::memset(&m_currentFont, 0xFF, sizeof m_currentFont);
  }
}

bool CDCState::UsesPaletteColors() const {
  return m_caps.technology == DT_RASDISPLAY && Engine().enginePalette != 0;
}

void CDCState::SelectPen(const LOGPEN& pen) {
  if (std::memcmp(&pen, &m_currentPen, sizeof pen) == 0) return;
  LOGPEN key = pen;
  // The cache key carries the palette-relative flag while the shadow keeps the colour as asked, so
  // 0x000000FF is created as 0x020000FF yet a repeated request still matches at the top.
  if (UsesPaletteColors()) key.lopnColor |= 0x02000000UL;
  // The shadow changes only on success, so after a failure the same request is tried again.
  if (CreatePenCached(m_hdc, key, m_pens)) m_currentPen = pen;
}

void CDCState::SelectBrush(const LOGBRUSH& brush) {
  if (std::memcmp(&brush, &m_currentBrush, sizeof brush) == 0) return;
  LOGBRUSH key = brush;
  // Only hatched brushes get the flag here; other styles reach CreateBrushForKey with their colour
  // unchanged.
  if (UsesPaletteColors() && brush.lbStyle == BS_HATCHED) key.lbColor |= 0x02000000UL;
  if (CreateBrushCached(m_hdc, key, m_brushes)) m_currentBrush = brush;
}

void CDCState::SelectFont(const LOGFONT& font) {
  if (std::memcmp(&font, &m_currentFont, sizeof font) == 0) return;
  if (CreateFontCached(m_hdc, font, m_fonts)) m_currentFont = font;
}

// The :: on the GDI call is needed because the member of the same name hides the global function.
void CDCState::SetBkMode(int16_t mode) {
  if (mode == m_bkMode) return;
  m_bkMode = mode;
  ::SetBkMode(m_hdc, mode);
}

void CDCState::SetPolyFillMode(int16_t mode) {
  if (mode == m_polyFillMode) return;
  m_polyFillMode = mode;
  ::SetPolyFillMode(m_hdc, mode);
}

void CDCState::SetROP2(int16_t rop2) {
  if (rop2 == m_rop2) return;
  m_rop2 = rop2;
  ::SetROP2(m_hdc, rop2);
}

void CDCState::SelectClipRgn(HRGN region) {
  m_selectedClip = region;
  // For a metafile the region is only noted in the shadow and nothing is sent to GDI.
  if (m_caps.technology == DT_METAFILE) return;
  if (!region) {
    // Selecting the full region first makes drivers drop a clip they keep themselves.
    if (Engine().fullRegion) ::SelectClipRgn(m_hdc, Engine().fullRegion);
    ::SelectClipRgn(m_hdc, 0);
    return;
  }
  ::SelectClipRgn(m_hdc, region);
}

void CDCState::SelectBitmap(HBITMAP bitmap) {
  if (bitmap == m_selectedBitmap) return;
  HBITMAP b = bitmap ? bitmap : Engine().defaultBitmap;
  if (b) SelectObject(m_hdc, b);
  m_selectedBitmap = bitmap;
}

// Counts no holder in, so the pointer is good only while somebody else holds the state.
CDCState* FindDCState(HDC hdc) {
  StateList& l = States();
  if (l.last && l.last->m_hdc == hdc) return l.last;
  for (CDCState* s : l.states)
    if (s->m_hdc == hdc) {
      l.last = s;
      return s;
    }
  return nullptr;
}

CDCState* AcquireDCState(HDC hdc) {
  if (!hdc) return nullptr;
  CDCState* s = FindDCState(hdc);
  if (!s) {
    StateList& l = States();
    std::unique_ptr<CDCState> made = foundation::TryNew<CDCState>(hdc);
    if (!made) return nullptr;
    if (!foundation::TryAppend(l.states, made.get())) return nullptr;
    // Ownership passes from the unique_ptr to the holders' count only after the list has taken the
    // pointer; until then a failure deletes the new state.
    s = made.release();
    l.last = s;
  }
  foundation::CSharedObject::AddRef(s);
  return s;
}

bool ReleaseDCState(HDC hdc) {
  CDCState* s = FindDCState(hdc);
  if (!s) return false;
  // This may end the state, so s must not be used afterwards. The true returned says that a state
  // was found, not that it ended.
  foundation::CSharedObject::Release(s);
  return true;
}

uint16_t DCStateCount() {
  return uint16_t(States().states.size());
}

namespace {

COLORREF DeviceColor(COLORREF color, const CDCState& state) {
  return state.UsesPaletteColors() ? color | 0x02000000UL : color;
}

}  // namespace

// The cache keeps the colour as asked for; the DC gets its palette-relative form on a raster
// display in palette mode. What GDI answers (the previous colour) is returned.
COLORREF SetDeviceBkColor(COLORREF color, CDCState& state) {
  if (color == state.m_bkColor) return color;
  state.m_bkColor = color;
  return ::SetBkColor(state.m_hdc, DeviceColor(color, state));
}

COLORREF SetDeviceTextColor(COLORREF color, CDCState& state) {
  if (color == state.m_textColor) return color;
  state.m_textColor = color;
  return ::SetTextColor(state.m_hdc, DeviceColor(color, state));
}

}  // namespace graphics
