// The engine's state of one device context: its capability block, the shadows of
// its drawing modes and selections (a value equal to the one set never reaches GDI
// again) and most-recently-used caches of 5 pens, 5 brushes and 3 fonts. One state
// exists per HDC, shared and counted by every output device bound to that DC; the last
// release puts the DC back as it was and ends the state.
#pragma once

#include <cstdint>
#include <cstring>
#include <utility>

#include "foundation/sharedobject.h"
#include "graphics/devicecaps.h"
#include "win/font.h"
#include "win/gdi.h"

namespace graphics {

// An MRU cache of GDI objects keyed by their logical record, compared byte for byte.
// Entry 0 is the most recently used; count never exceeds N.
template <class Key, uint16_t N>
struct GdiObjectCache {
  struct Entry {
    HGDIOBJ handle;
    Key key;
  };
  static constexpr uint16_t kCapacity = N;
  uint16_t count = 0;
  Entry entries[N] = {};

  // The index of the first entry whose key equals, -1 when none.
  int16_t Find(const Key& key) const {
    for (uint16_t i = 0; i < count; ++i)
      if (std::memcmp(&entries[i].key, &key, sizeof(Key)) == 0) return int16_t(i);
    return -1;
  }
};

using PenCache = GdiObjectCache<LOGPEN, 5>;
using BrushCache = GdiObjectCache<LOGBRUSH, 5>;
using FontCache = GdiObjectCache<LOGFONT, 3>;

int16_t FindCachedPen(const PenCache& cache, const LOGPEN& key);
int16_t FindCachedBrush(const BrushCache& cache, const LOGBRUSH& key);
int16_t FindCachedFont(const FontCache& cache, const LOGFONT& key);
// Select the cached or newly created object into hdc and return it; 0 when GDI
// cannot create it, with nothing selected and the cache untouched.
HPEN CreatePenCached(HDC hdc, const LOGPEN& key, PenCache& cache);
HBRUSH CreateBrushCached(HDC hdc, const LOGBRUSH& key, BrushCache& cache);
HFONT CreateFontCached(HDC hdc, const LOGFONT& key, FontCache& cache);
void FreePenCacheEntries(PenCache& cache);
void FreeBrushCacheEntries(BrushCache& cache);
void FreeFontCacheEntries(FontCache& cache);

class CDCState : public foundation::CSharedObject {
 public:
  explicit CDCState(HDC hdc);
  // A state acquired through AcquireDCState puts its DC back (RestoreDC) and leaves the
  // process-wide list.
  ~CDCState() override;
  CDCState(const CDCState&) = delete;
  CDCState& operator=(const CDCState&) = delete;

  // There is one state per DC: it is never copied.
  CSharedObject* Clone() const override { return nullptr; }

  // Metafile DCs take GDI's default modes (they cannot be asked); others are read.
  // Forgets the selected bitmap and the current keys; also needed after StartPage.
  void ResetCaches();
  // Puts the clip, the palette and the stock objects back and deletes every cached
  // object, so that the DC can be released with no engine object in it.
  void RestoreDC();
  // Selects the stock objects and deletes the cached ones (before a metafile closes).
  void ReleaseCachedObjects();

  void SelectPen(const LOGPEN& pen);
  void SelectBrush(const LOGBRUSH& brush);
  void SelectFont(const LOGFONT& font);
  void SetBkMode(int16_t mode);
  void SetPolyFillMode(int16_t mode);
  void SetROP2(int16_t rop2);
  void SelectClipRgn(HRGN region);
  void SelectBitmap(HBITMAP bitmap);

  bool UsesPaletteColors() const;

  PenCache m_pens;
  BrushCache m_brushes;
  FontCache m_fonts;
  HDC m_hdc;
  int16_t m_bkMode = OPAQUE;
  int16_t m_polyFillMode = ALTERNATE;
  int16_t m_rop2 = R2_COPYPEN;
  int16_t m_charExtra = 0;
  POINT m_brushOrigin = {0, 0};
  COLORREF m_bkColor = 0x00FFFFFF;
  COLORREF m_textColor = 0;
  HBITMAP m_selectedBitmap = 0;
  // The clip region last selected through the state; kUnknownClip when the DC may hold
  // another (at first, and after the caches were reset).
  static constexpr HRGN kUnknownClip = 0xFFFF;
  HRGN m_selectedClip = kUnknownClip;
  HPALETTE m_savedPalette = 0;
  LOGBRUSH m_currentBrush;
  LOGFONT m_currentFont;
  LOGPEN m_currentPen;
  DeviceCapsBlock m_caps{};

 private:
  void SetDefaultModes();
  void ReadModesFromDC();
  void ForgetCurrentKeys();
};

// The process-wide list of DC states keyed by HDC. AcquireDCState finds or makes the state
// of a DC and counts one holder in (null for a DC of 0 or when memory runs out);
// ReleaseDCState counts one out (false when the DC has no state).
CDCState* AcquireDCState(HDC hdc);
bool ReleaseDCState(HDC hdc);
CDCState* FindDCState(HDC hdc);
// The number of states in the list (tests and leak checks).
uint16_t DCStateCount();

// One holder's count on the state of a DC, from AcquireDCState until Release or the end of
// the holder, so that every acquire has its release. Moves, never copies.
class CDCStateHolder {
 public:
  CDCStateHolder() = default;
  // Counts one holder in; empty for a DC of 0 or when memory runs out.
  explicit CDCStateHolder(HDC hdc) : m_state(AcquireDCState(hdc)) {
    if (m_state) m_hdc = hdc;
  }
  ~CDCStateHolder() { Release(); }
  CDCStateHolder(CDCStateHolder&& other) noexcept
      : m_hdc(std::exchange(other.m_hdc, HDC(0))), m_state(std::exchange(other.m_state, nullptr)) {}
  CDCStateHolder& operator=(CDCStateHolder&& other) noexcept {
    if (this != &other) {
      Release();
      m_hdc = std::exchange(other.m_hdc, HDC(0));
      m_state = std::exchange(other.m_state, nullptr);
    }
    return *this;
  }
  CDCStateHolder(const CDCStateHolder&) = delete;
  CDCStateHolder& operator=(const CDCStateHolder&) = delete;

  // Counts the holder out (ReleaseDCState) and empties it; true also when it held nothing,
  // false when the DC no longer has a state.
  bool Release() {
    if (!m_state) return true;
    m_state = nullptr;
    return ReleaseDCState(std::exchange(m_hdc, HDC(0)));
  }

  CDCState* Get() const { return m_state; }
  CDCState* operator->() const { return m_state; }
  CDCState& operator*() const { return *m_state; }
  explicit operator bool() const { return m_state != nullptr; }

 private:
  HDC m_hdc = 0;
  CDCState* m_state = nullptr;
};

// Colour setters through the shadows: GDI is called only on a change; on a raster
// display with the engine palette the colour is sent palette-relative. The previous
// colour is returned (the new one when nothing changed).
COLORREF SetDeviceBkColor(COLORREF color, CDCState& state);
COLORREF SetDeviceTextColor(COLORREF color, CDCState& state);

}  // namespace graphics
