// The rectangle helpers and the atom tables.
#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "platform/user/internal.h"

namespace platform::user {

// Implements the 16-bit rectangle calls and the atom calls. The rectangle functions keep no state,
// and those that combine two rectangles finish reading their inputs before writing the
// destination, so it may be one of them. The atom calls share one table of two maps that must
// change together: folded name to atom, and atom to its spelling and reference count. Fold
// upper-cases a name so that lookups ignore case. Integer atoms are answered from their value
// alone and never enter the table.
std::string Fold(const char* s) {
  std::string out;
  if (!s) return out;
  for (; *s; ++s) out.push_back(char(AnsiUpperChar(uint8_t(*s))));
  return out;
}

namespace {

// Keeps the low 16 bits, so a coordinate out of range wraps instead of saturating: 40000 is stored
// as -25536.
int16_t C16(int v) {
  return int16_t(v);
}

// The name keeps the spelling of the first AddAtom call; the folded form is only the key in
// byName.
struct AtomEntry {
  std::string name;
  int refs = 0;
};

// One table serves the local and the global atoms: the process is one task.
struct AtomTable {
  std::map<uint16_t, AtomEntry> byAtom;
  std::map<std::string, uint16_t> byName;
  // Where the search for a free atom starts; the value itself may still be in use.
  uint16_t next = 0xC000;
};

AtomTable& Atoms() {
  static AtomTable t;
  return t;
}

// "#123" and MAKEINTATOM values are integer atoms below 0xC000.
bool IntegerAtom(LPCSTR name, uint16_t* out) {
  // This test must come before any read through name, because such a value is a number and not an
  // address.
  if (IS_INTRESOURCE(name)) {
    *out = uint16_t(uintptr_t(name));
    return true;
  }
  if (name[0] != '#') return false;
  uint32_t v = 0;
  const char* p = name + 1;
  if (!*p) return false;
  for (; *p; ++p) {
    if (*p < '0' || *p > '9') return false;
    v = v * 10 + uint32_t(*p - '0');
    // Checking after each digit also keeps v from overflowing on long input. "#49151" is an
    // integer atom, while "#49152" or "#12a" is treated as an ordinary string.
    if (v >= 0xC000) return false;
  }
  *out = uint16_t(v);
  return true;
}

}  // namespace
}  // namespace platform::user

using namespace platform::user;

WINAPI_BEGIN

void SetRect(LPRECT r, int left, int top, int right, int bottom) {
  if (!r) return;
  r->left = C16(left);
  r->top = C16(top);
  r->right = C16(right);
  r->bottom = C16(bottom);
}

void SetRectEmpty(LPRECT r) {
  if (r) *r = RECT{0, 0, 0, 0};
}

void CopyRect(LPRECT dest, const RECT* src) {
  if (dest && src) *dest = *src;
}

// Right and bottom lie outside the rectangle, as in PtInRect, so equal edges already mean empty.
BOOL IsRectEmpty(const RECT* r) {
  return !r || r->right <= r->left || r->bottom <= r->top;
}

BOOL PtInRect(const RECT* r, POINT pt) {
  return r && pt.x >= r->left && pt.x < r->right && pt.y >= r->top && pt.y < r->bottom;
}

void OffsetRect(LPRECT r, int dx, int dy) {
  if (!r) return;
  r->left = C16(r->left + dx);
  r->right = C16(r->right + dx);
  r->top = C16(r->top + dy);
  r->bottom = C16(r->bottom + dy);
}

// Negative amounts shrink the rectangle and can cross its edges: 0..10 inflated by -6 becomes
// 6..4, which IsRectEmpty reports as empty.
void InflateRect(LPRECT r, int dx, int dy) {
  if (!r) return;
  r->left = C16(r->left - dx);
  r->right = C16(r->right + dx);
  r->top = C16(r->top - dy);
  r->bottom = C16(r->bottom + dy);
}

BOOL IntersectRect(LPRECT dest, const RECT* a, const RECT* b) {
  if (!dest || !a || !b) return FALSE;
  RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
         std::min(a->bottom, b->bottom)};
  // Rectangles that only touch do not intersect: 0..10 and 10..20 give left 10 and right 10.
  if (IsRectEmpty(&r)) {
    *dest = RECT{0, 0, 0, 0};
    return FALSE;
  }
  *dest = r;
  return TRUE;
}

BOOL UnionRect(LPRECT dest, const RECT* a, const RECT* b) {
  if (!dest || !a || !b) return FALSE;
  // An empty rectangle must not take part in the min and max below, or its position would stretch
  // the union.
  bool ea = IsRectEmpty(a), eb = IsRectEmpty(b);
  if (ea && eb) {
    *dest = RECT{0, 0, 0, 0};
    return FALSE;
  }
  if (ea) {
    *dest = *b;
    return TRUE;
  }
  if (eb) {
    *dest = *a;
    return TRUE;
  }
  *dest = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
               std::max(a->bottom, b->bottom)};
  return TRUE;
}

// The result is a only shrunk where b covers a whole side of it.
BOOL SubtractRect(LPRECT dest, const RECT* a, const RECT* b) {
  if (!dest || !a || !b) return FALSE;
  RECT r = *a;
  RECT i;
  if (IntersectRect(&i, a, b)) {
    // With a = (0,0,10,10) and b = (6,0,20,10) the overlap is (6,0,10,10). It spans the full
    // height and reaches the right side, so right becomes 6. An overlap in a corner or in the
    // middle leaves a whole.
    if (i.top == r.top && i.bottom == r.bottom) {
      if (i.left == r.left)
        r.left = i.right;
      else if (i.right == r.right)
        r.right = i.left;
    } else if (i.left == r.left && i.right == r.right) {
      if (i.top == r.top)
        r.top = i.bottom;
      else if (i.bottom == r.bottom)
        r.bottom = i.top;
    }
  }
  // Reached with an empty r when a was empty or b covers it entirely.
  if (IsRectEmpty(&r)) {
    *dest = RECT{0, 0, 0, 0};
    return FALSE;
  }
  *dest = r;
  return TRUE;
}

BOOL EqualRect(const RECT* a, const RECT* b) {
  return a && b && a->left == b->left && a->top == b->top && a->right == b->right &&
         a->bottom == b->bottom;
}

ATOM AddAtom(LPCSTR name) {
  if (!name) return 0;
  uint16_t v;
  if (IntegerAtom(name, &v)) return v;
  AtomTable& t = Atoms();
  std::string key = Fold(name);
  if (key.empty() || key.size() > 255) return 0;
  auto it = t.byName.find(key);
  if (it != t.byName.end()) {
    // Adding a known name again only counts a reference, so it takes as many DeleteAtom calls to
    // remove it.
    ++t.byAtom[it->second].refs;
    return it->second;
  }
  uint16_t atom = 0;
  for (uint32_t n = 0; n < 0x4000; ++n) {
    // Tries all 0x4000 string atoms once, wrapping at the end: with next at 0xFFFF, n = 1 gives
    // 0xC000.
    uint16_t cand = uint16_t(0xC000 + ((t.next - 0xC000 + n) & 0x3FFF));
    if (!t.byAtom.count(cand)) {
      atom = cand;
      break;
    }
  }
  if (!atom) return 0;
  t.next = uint16_t(atom == 0xFFFF ? 0xC000 : atom + 1);
  t.byAtom[atom] = AtomEntry{name, 1};
  t.byName[key] = atom;
  return atom;
}

ATOM FindAtom(LPCSTR name) {
  if (!name) return 0;
  uint16_t v;
  if (IntegerAtom(name, &v)) return v;
  auto& t = Atoms();
  auto it = t.byName.find(Fold(name));
  return it == t.byName.end() ? 0 : it->second;
}

ATOM DeleteAtom(ATOM atom) {
  if (atom < 0xC000) return 0;
  auto& t = Atoms();
  auto it = t.byAtom.find(atom);
  // A nonzero result means failure: the atom itself comes back when it is not in the table.
  if (it == t.byAtom.end()) return atom;
  if (--it->second.refs <= 0) {
    // The byName key comes from the entry's own name, so this erase has to precede the one that
    // destroys the entry.
    t.byName.erase(Fold(it->second.name.c_str()));
    t.byAtom.erase(it);
  }
  return 0;
}

UINT GetAtomName(ATOM atom, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  std::string name;
  if (atom == 0) {
    buffer[0] = 0;
    return 0;
  }
  if (atom < 0xC000) {
    name = "#" + std::to_string(atom);
  } else {
    auto& t = Atoms();
    auto it = t.byAtom.find(atom);
    if (it == t.byAtom.end()) {
      buffer[0] = 0;
      return 0;
    }
    name = it->second.name;
  }
  // One byte is kept for the terminator: "Hello" with size 4 is cut to "Hel" and returns 3.
  size_t n = std::min(name.size(), size_t(size - 1));
  memcpy(buffer, name.data(), n);
  buffer[n] = 0;
  return UINT(n);
}

ATOM GlobalAddAtom(LPCSTR name) {
  return AddAtom(name);
}
ATOM GlobalFindAtom(LPCSTR name) {
  return FindAtom(name);
}
ATOM GlobalDeleteAtom(ATOM atom) {
  return DeleteAtom(atom);
}
UINT GlobalGetAtomName(ATOM atom, LPSTR buffer, int size) {
  return GetAtomName(atom, buffer, size);
}

WINAPI_END
