/*
 * Looks up, adds, changes and deletes records of a font and sixteen colours by id. The two
 * built-in ones sit in a static array; the others lie packed in s_block, where s_count says how
 * many are in use and s_nextId what the next one will be called. A caller gets a pointer from
 * ACCESSATTRIBUTESCHEME, reads through it and then calls RELEASEATTRIBUTESCHEME with the same id,
 * as ColorInForce does. Adding and deleting resize the block, and Locked decides whether it may
 * move meanwhile.
 */
#include "dialoglib/schemes.h"

#include <cstring>

namespace quilmar {

namespace {

constexpr DWORD kSchemeBytes = sizeof(AttributeScheme);
constexpr UINT kBlockFlags = GMEM_MOVEABLE | GMEM_ZEROINIT;

AttributeScheme s_builtin[2];
HGLOBAL s_block = 0;
uint16_t s_count = 0;
// Ids start at 2 because 0 and 1 index s_builtin.
int16_t s_nextId = 2;

// Frees the block when the library is unloaded.
struct SchemeStore {
  ~SchemeStore() { ClearRegisteredSchemes(); }
} s_store;

// GMEM_LOCKCOUNT masks the lock count out of the flags; testing s_block first keeps a null handle
// away from the call.
bool Locked() {
  return s_block && (GlobalFlags(s_block) & GMEM_LOCKCOUNT) != 0;
}

// Resizes the block to hold `count` records. While an access holds the block
// locked it must not move, since the pointer handed out would dangle: it then
// grows only where it is, or the call fails.
bool Resize(uint16_t count) {
  UINT flags = Locked() ? GMEM_ZEROINIT : kBlockFlags;
  return GlobalReAlloc(s_block, DWORD(count) * kSchemeBytes, flags) != 0;
}

// The index of the registered record with this id among `records`, or -1.
int FindRecord(const AttributeScheme* records, int16_t id) {
  for (uint16_t i = 0; i < s_count; ++i)
    if (records[i].schemeId == id) return i;
  return -1;
}

}  // namespace

void InitBuiltinSchemes() {
  HDC screen = GetDC(0);
  // Depth is bits per pixel times planes: 4 planes of 1 bit give 4, below 15, so the darker 0x55
  // grey is asked for, while 24 bits in one plane take 0x80.
  int depth = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
  COLORREF grey =
      GetNearestColor(screen, depth < 15 ? RGB(0x55, 0x55, 0x55) : RGB(0x80, 0x80, 0x80));
  COLORREF lightGrey = GetNearestColor(screen, RGB(0xC0, 0xC0, 0xC0));
  ReleaseDC(0, screen);
  const COLORREF black = RGB(0, 0, 0), white = RGB(255, 255, 255);
  const COLORREF fixed[QMSCHEME_COLORS] = {black,         grey,           RGB(255, 255, 0),
                                           black,         RGB(0, 255, 0), white,
                                           lightGrey,     grey,           black,
                                           white,         white,          white,
                                           lightGrey,     grey,           black,
                                           RGB(255, 0, 0)};
  const COLORREF system[QMSCHEME_COLORS] = {GetSysColor(COLOR_WINDOWTEXT),
                                            GetSysColor(COLOR_GRAYTEXT),
                                            black,
                                            RGB(0, 0, 255),
                                            black,
                                            white,
                                            GetSysColor(COLOR_BTNFACE),
                                            GetSysColor(COLOR_BTNSHADOW),
                                            GetSysColor(COLOR_BTNTEXT),
                                            GetSysColor(COLOR_WINDOW),
                                            GetSysColor(COLOR_WINDOW),
                                            white,
                                            GetSysColor(COLOR_BTNFACE),
                                            GetSysColor(COLOR_BTNSHADOW),
                                            GetSysColor(COLOR_WINDOWFRAME),
                                            RGB(255, 0, 0)};
  uint16_t font = uint16_t(GetStockObject(SYSTEM_FONT));
  for (int k = 0; k < 2; ++k) {
    s_builtin[k].schemeId = 0;
    s_builtin[k].font = font;
    std::memcpy(s_builtin[k].color, k == 0 ? fixed : system, sizeof fixed);
  }
}

void ClearRegisteredSchemes() {
  // All outstanding locks are undone first, so pointers still held by callers are dead after this.
  // With the handle zeroed, a second call finds nothing to free.
  if (s_block) {
    while (Locked()) GlobalUnlock(s_block);
    GlobalFree(s_block);
  }
  s_block = 0;
  s_count = 0;
  s_nextId = 2;
}

LRESULT ColorInForce(COLORREF override, int16_t schemeId, int colorIndex) {
  if (override != QM_SCHEMECOLOR) return LRESULT(override);
  if (colorIndex < 1 || colorIndex > QMSCHEME_COLORS) return QCM_NOCOLOR;
  const AttributeScheme* s = ACCESSATTRIBUTESCHEME(schemeId);
  if (!s) return QCM_NOCOLOR;
  // The colour is copied out before the release, since the pointer holds only while the block is
  // locked.
  COLORREF c = s->color[colorIndex - 1];
  RELEASEATTRIBUTESCHEME(schemeId);
  return LRESULT(c);
}

}  // namespace quilmar

using namespace quilmar;

WINAPI_BEGIN

AttributeScheme* ACCESSATTRIBUTESCHEME(int16_t id) {
  if (id == QMSCHEME_FIXED || id == QMSCHEME_SYSTEM) return &s_builtin[id];
  if (!s_block) return nullptr;
  auto* records = static_cast<AttributeScheme*>(GlobalLock(s_block));
  if (!records) return nullptr;
  // An empty block can remain when the last scheme was deleted during an access. The lock just
  // taken is undone because a caller that gets null has nothing to release.
  if (s_count == 0) {
    GlobalUnlock(s_block);
    return nullptr;
  }
  // An id nobody registered reaches the first registered scheme, so that a
  // control always has colours to draw with.
  int i = FindRecord(records, id);
  return &records[i < 0 ? 0 : i];
}

void RELEASEATTRIBUTESCHEME(int16_t id) {
  if (id == QMSCHEME_FIXED || id == QMSCHEME_SYSTEM || !s_block) return;
  if (Locked()) GlobalUnlock(s_block);
}

int16_t REGISTERATTRIBUTESCHEME(const AttributeScheme* scheme) {
  if (!scheme || s_count == 0xFFFF || s_nextId == INT16_MAX) return 0;
  // The record is copied before the resize, because the caller's pointer may lead into the very
  // block that is about to move.
  AttributeScheme copy = *scheme;
  bool fresh = !s_block;
  if (fresh) {
    s_block = GlobalAlloc(kBlockFlags, kSchemeBytes);
    if (!s_block) return 0;
  } else if (!Resize(uint16_t(s_count + 1))) {
    return 0;
  }
  auto* records = static_cast<AttributeScheme*>(GlobalLock(s_block));
  if (!records) {
    // s_count has not been raised yet, so only the memory must go back: a first block is freed, a
    // grown one is cut to the old count.
    if (fresh) {
      GlobalFree(s_block);
      s_block = 0;
    } else {
      (void)Resize(s_count);
    }
    return 0;
  }
  copy.schemeId = s_nextId;
  records[s_count] = copy;
  ++s_count;
  GlobalUnlock(s_block);
  return s_nextId++;
}

void DELETEATTRIBUTESCHEME(int16_t id) {
  if (id == QMSCHEME_FIXED || id == QMSCHEME_SYSTEM || !s_block) return;
  auto* records = static_cast<AttributeScheme*>(GlobalLock(s_block));
  if (!records) return;
  int i = FindRecord(records, id);
  if (i < 0) {
    GlobalUnlock(s_block);
    return;
  }
  // Closes the gap so that the records stay packed: with 4 schemes and i = 1, the 2 behind it move
  // down one place; behind the last one nothing moves.
  std::memmove(&records[i], &records[i + 1], size_t(s_count - i - 1) * kSchemeBytes);
  --s_count;
  GlobalUnlock(s_block);
  if (s_count == 0 && !Locked()) {
    GlobalFree(s_block);
    s_block = 0;
  } else if (s_count > 0) {
    (void)Resize(s_count);  // shrinking keeps the block where it is
  }
  // Deleting the newest id gives its number back: with s_nextId 6, deleting 5 makes 5 the next id
  // again.
  if (s_nextId == id + 1 && id != 2) --s_nextId;
}

int16_t CHANGEATTRIBUTE(int16_t id, int16_t index, DWORD value) {
  if (id == QMSCHEME_FIXED || id == QMSCHEME_SYSTEM) return 0;
  if (index < QMATTR_FONT || index > QMSCHEME_COLORS) return 0;
  AttributeScheme* s = ACCESSATTRIBUTESCHEME(id);
  if (!s) return 0;
  // The access falls back to the first scheme for an unknown id; a change
  // goes only to the scheme asked for.
  bool found = s->schemeId == id;
  if (found) {
    if (index == QMATTR_FONT)
      s->font = uint16_t(value);
    else
      s->color[index - 1] = value;
  }
  RELEASEATTRIBUTESCHEME(id);
  return found ? 1 : 0;
}

WINAPI_END
