// The super push button. Sections: the state text; the record and creation;
// the messages; firing and groups; drawing and the minimum size.
#include "dialoglib/superpushbutton.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "dialoglib/pictures.h"
#include "dialoglib/sortercell.h"
#include "dialoglib/windowwords.h"
#include "graphics/bevelframe.h"
#include "quilmar.h"

namespace quilmar {

// ---------------------------------------------------------------------------
// The state text.

namespace {

// Folds just a to z, so the result does not depend on the locale, and a digit or separator comes
// back unchanged.
char UpperKey(char c) {
  return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Decimal digits at pos (moved past them); -1 without any.
int ReadNumber(const std::string& t, size_t end, size_t* pos) {
  if (*pos >= end || !IsDigit(t[*pos])) return -1;
  // The value is held at 32767 after every digit, so v * 10 + 9 stays far inside int while all the
  // digits are still consumed: "99999" goes 9, 99, 999, 9999, 32767.
  int v = 0;
  while (*pos < end && IsDigit(t[*pos])) v = std::min(v * 10 + (t[(*pos)++] - '0'), 32767);
  return v;
}

// Writes a key the way ParseStateText reads it: 'S' with 3 gives "S3"; 'U' gives "U" and the
// number is dropped.
std::string KeyText(char key, int number) {
  return key == 'S' ? "S" + std::to_string(number) : std::string(1, key);
}

}  // namespace

// Cuts the text at each ';' and records, beside the values, the offsets at which EditStateText
// splices. They count from the start of the whole text: in "U#0;D#1:Off" the second entry has
// keyEnd 5, its picture part at 5 to 7 and its label part at 7 to 11. An entry with an unknown key
// is dropped and the parse goes on behind it.
std::vector<StateEntry> ParseStateText(const std::string& t) {
  std::vector<StateEntry> entries;
  size_t start = 0;
  // start may equal the size, which gives an empty entry that is dropped. When no ';' is left, end
  // + 1 passes the size and ends the loop, so empty text gives an empty list.
  while (start <= t.size()) {
    size_t end = t.find(';', start);
    if (end == std::string::npos) end = t.size();
    StateEntry e;
    size_t pos = start;
    bool ok = pos < end;
    if (ok) {
      char c = UpperKey(t[pos++]);
      if (c == 'U' || c == 'P' || c == 'D' || c == 'I') {
        e.key = c;
      } else if (c == 'S') {
        e.key = 'S';
        e.number = ReadNumber(t, end, &pos);
        ok = e.number >= 0;
      } else {
        ok = false;
      }
    }
    // A key stands only before a part or the end of its entry.
    if (ok && pos < end && t[pos] != '#' && t[pos] != ':') ok = false;
    if (ok) {
      e.keyEnd = pos;
      while (pos < end) {
        if (t[pos] == '#') {
          e.pictureStart = pos++;
          e.picture = ReadNumber(t, end, &pos);
          // The range begins at the '#', so a replacement has to bring its own. A bare '#' leaves
          // the picture at -1 but still has a range, which lets EditStateText replace it.
          e.pictureEnd = pos;
        } else if (t[pos] == ':') {
          e.labelStart = pos++;
          while (pos < end && t[pos] != '#') ++pos;
          // Only '#' or the end of the entry ends a label, so "U:a:b" has the label "a:b". A bare
          // ':' gives a label that is present but empty.
          e.hasLabel = true;
          e.label = t.substr(e.labelStart + 1, pos - e.labelStart - 1);
          e.labelEnd = pos;
        } else {
          // Characters that start no part are stepped over, such as the x in "U#0x".
          ++pos;
        }
      }
      entries.push_back(e);
    }
    start = end + 1;
  }
  return entries;
}

// The result points into entries, so that vector must outlive it and stay unchanged.
const StateEntry* LookupEntry(const std::vector<StateEntry>& entries, char key, int number) {
  auto find = [&](char k, int n) -> const StateEntry* {
    for (const StateEntry& e : entries)
      if (e.key == k && (k != 'S' || e.number == n)) return &e;
    return nullptr;
  };
  const StateEntry* e = find(key, number);
  // A multistate button pressed in state 2 asks for 'P' with number 2: without a P entry it gets
  // S2, and only then U. A number of -1 skips this step, as GetMinSize does for the lettered
  // states.
  if (!e && number >= 0) e = find('S', number);
  if (!e) e = find('U', 0);
  if (!e && !entries.empty()) e = &entries.front();
  return e;
}

// Splices a copy of the text at offsets parsed from that same text, so all else keeps its bytes.
// On "U#0;D#1:Off" the label "On" for D gives "U#0;D#1:On", picture -1 for D gives "U#0;D:Off",
// and picture 3 for S2 appends ";S2#3". The caller must keep ';' and '#' out of the label, as
// StateMessage does.
std::string EditStateText(const std::string& text, char key, int number, const char* label,
                          bool setLabel, int picture) {
  std::vector<StateEntry> entries = ParseStateText(text);
  const StateEntry* e = nullptr;
  for (const StateEntry& x : entries)
    if (x.key == key && (key != 'S' || x.number == number)) e = &x;
  std::string out = text;
  // An empty part means removal. A label that is empty but not null still yields ":", so the entry
  // keeps a label without characters.
  const std::string part = setLabel ? (label ? std::string(":") + label : std::string())
                                    : (picture >= 0 ? "#" + std::to_string(picture) : "");
  // A missing part goes in directly behind the key, which suits both kinds: a picture turns
  // "D:Off" into "D#1:Off", and a label turns "D#1" into "D:Off#1", where the '#' ends the label.
  if (e) {
    const bool has = setLabel ? e->hasLabel : e->pictureEnd > e->pictureStart;
    const size_t from = setLabel ? e->labelStart : e->pictureStart;
    const size_t to = setLabel ? e->labelEnd : e->pictureEnd;
    if (has)
      out.replace(from, to - from, part);
    else if (!part.empty())
      out.insert(e->keyEnd, part);
  } else if (!part.empty()) {
    if (!out.empty()) out += ';';
    out += KeyText(key, number) + part;
  }
  return out;
}

// ---------------------------------------------------------------------------
// The record and creation.

struct SuperButtonData {
  // Read through the mask 0x7FFF; 0 without SPB_MULTISTATE.
  uint16_t stateCount = 0;
  // The low 15 bits hold 0 for the plain state or the number of a numbered one; the top bit is
  // kIndeterminate.
  uint16_t state = 0;
  // 0 none, 1 icon, 2 metafile, 3 and 5 a whole bitmap, 4 and 6 a bitmap of cells, for which
  // firstColumn and row choose the cell.
  int16_t pictureKind = 0;
  int16_t firstColumn = 0;
  int16_t row = 0;
  // Owned by the record; null when there is no picture or it could not be loaded.
  std::unique_ptr<CPicture> picture;
  // QM_SCHEMECOLOR marks a colour that was not set; ColorOf then asks the scheme each time.
  COLORREF faceColor = QM_SCHEMECOLOR, shadowColor = QM_SCHEMECOLOR,
           highlightColor = QM_SCHEMECOLOR, frameColor = QM_SCHEMECOLOR, textColor = QM_SCHEMECOLOR;
};

namespace {

// A bit apart from the state number. Fire masks it away, so firing from 0x8000 leads to state 1 if
// there is one.
constexpr uint16_t kIndeterminate = 0x8000;

// Joins the bytes low first, which also reads fields that are not aligned for an int16_t pointer.
int16_t I16(const uint8_t* p) {
  return int16_t(uint16_t(p[0] | (p[1] << 8)));
}

bool IsCellKind(int16_t kind) {
  return kind == 4 || kind == 6;
}

// The state number of the messages: 1 up, 2 pressed, 3 disabled, 4
// indeterminate, 4 + n numbered state n.
bool KeyOfNumber(int number, uint16_t stateCount, char* key, int* n) {
  // 1 to 4 are accepted whatever the state count. With three numbered states 5 to 7 give S1 to S3
  // and 8 is refused. On refusal key and n are not written, so the caller must test the result
  // first.
  static const char kKeys[] = {'U', 'P', 'D', 'I'};
  if (number >= 1 && number <= 4) {
    *key = kKeys[number - 1];
    *n = 0;
    return true;
  }
  if (number > 4 && number <= 4 + (stateCount & 0x7FFF)) {
    *key = 'S';
    *n = number - 4;
    return true;
  }
  return false;
}

std::string TextOf(HWND hwnd) {
  int n = GetWindowTextLength(hwnd);
  // One byte more than the length, since GetWindowText writes a closing NUL. The string is then
  // cut to what was really copied, because the announced length may be too large.
  std::string s(size_t(std::max(n, 0)) + 1, '\0');
  int got = n > 0 ? GetWindowText(hwnd, s.data(), n + 1) : 0;
  s.resize(size_t(std::max(got, 0)));
  return s;
}

}  // namespace

CSuperPushButtonClass& SuperPushButtonClass() {
  static CSuperPushButtonClass s_class;
  return s_class;
}

// The base class's extra bytes come first, so their size is the offset of this class's pointer
// slot. The call is qualified because this class's own GetWindowExtra reads m_superWords, which is
// not set yet.
CSuperPushButtonClass::CSuperPushButtonClass()
    : m_superWords(int16_t(CButtonControlClass::GetWindowExtra())) {}

int CSuperPushButtonClass::GetWindowExtra() {
  return m_superWords + kPointerBytes;
}

// Null until OnCreate has stored the record, again after OnDestroy, and throughout if the
// allocation failed.
SuperButtonData* CSuperPushButtonClass::Data() const {
  return reinterpret_cast<SuperButtonData*>(GetWindowPtr(Window(), m_superWords));
}

LRESULT CSuperPushButtonClass::OnCreate(LPARAM create) {
  LRESULT result = CButtonControlClass::OnCreate(create);
  HWND hwnd = Window();
  SetWindowPtr(hwnd, m_superWords, 0);
  std::unique_ptr<SuperButtonData> d(new (std::nothrow) SuperButtonData);
  // Without memory the window is still created, with an empty slot.
  if (!d) return result;
  const bool multi = Style() & SPB_MULTISTATE;
  d->stateCount = multi ? 1 : 0;
  const auto* cs = reinterpret_cast<const CREATESTRUCT*>(create);
  const auto* p = cs ? static_cast<const uint8_t*>(cs->lpCreateParams) : nullptr;
  // Without creation data a multistate button keeps one numbered state, and no picture is loaded.
  if (p) {
    if (multi) d->stateCount = uint16_t(I16(p));
    d->pictureKind = I16(p + 2);
    const int16_t id = I16(p + 4);
    HINSTANCE instance = cs->hInstance;
    LPCSTR name = MAKEINTRESOURCE(id);
    // Copied bytewise, because the pointer at byte 6 is not aligned. For kind 6 the cell size,
    // row, column and a further word take bytes 6 to 13, which puts its pointer at 14.
    if (d->pictureKind == 5) std::memcpy(&name, p + 6, sizeof name);
    if (d->pictureKind == 6) std::memcpy(&name, p + 14, sizeof name);
    switch (d->pictureKind) {
      case 1:
        d->picture.reset(new (std::nothrow) CIconPicture);
        break;
      case 2:
        d->picture.reset(new (std::nothrow) CMetafilePicture);
        break;
      case 3:
      case 5:
        d->picture.reset(new (std::nothrow) CBitmapPicture);
        break;
      case 4:
      case 6:
        d->picture.reset(new (std::nothrow) CBitmapPicture(I16(p + 6), I16(p + 8)));
        d->row = p[10];
        d->firstColumn = p[11];
        break;
      default:
        d->pictureKind = 0;
        break;
    }
    // A picture that fails to load is dropped, so drawing and measuring go by the labels alone.
    if (d->picture && !d->picture->Load(instance, name)) d->picture.reset();
  }
  // Ownership passes to the window slot here; OnDestroy takes it back.
  SetWindowPtr(hwnd, m_superWords, reinterpret_cast<LONG_PTR>(d.release()));
  return result;
}

LRESULT CSuperPushButtonClass::OnDestroy() {
  if (SuperButtonData* d = Data()) {
    // The slot is emptied before the record is freed, so that Data() gives null from here on
    // instead of a dangling pointer.
    SetWindowPtr(Window(), m_superWords, 0);
    std::unique_ptr<SuperButtonData> owned(d);
  }
  return CButtonControlClass::OnDestroy();
}

// ---------------------------------------------------------------------------
// The messages.

LRESULT CSuperPushButtonClass::OnUserMessage() {
  SuperButtonData* d = Data();
  const WPARAM w = WParam();
  const LPARAM l = LParam();
  HWND hwnd = Window();
  switch (Message()) {
    case WM_USER + 0:
      return d ? LRESULT(d->state) : 0;
    case WM_USER + 1:
      if (!d) return 0;
      d->state = uint16_t(w);
      if (IsWindowEnabled(hwnd)) {
        InvalidateRect(hwnd, nullptr, FALSE);
        // The others are sent this same message with 0, which fails the mask test, so switching
        // them off starts no further walks. The indeterminate bit alone does not count as being
        // on.
        if ((Style() & SPB_GROUP) && (d->state & 0x7FFF)) TurnGroupOff();
      }
      return 0;
    case WM_USER + 4: {
      // Only the default-button bit is the dialog's to change: the others
      // say how the button lays itself out and behaves.
      DWORD old = Style();
      DWORD now = (old & ~DWORD(SPB_DEFAULT)) | (w & SPB_DEFAULT);
      SetWindowLong(hwnd, GWL_STYLE, LONG(now));
      // A non-zero lParam asks for a repaint even when the bit stays as it was.
      if (l || now != old) InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    }
    case SPBM_GETLABELLENGTH:
    case SPBM_GETLABEL:
    case SPBM_SETLABEL:
    case SPBM_GETPICTURE:
    case SPBM_SETPICTURE:
      return d ? StateMessage(Message(), w, l) : 0;
    case SPBM_SETCOLUMN:
    case SPBM_SETROW:
    case SPBM_SETCELL:
      if (!d) return 0;
      if (Message() == SPBM_SETCOLUMN && !(IsCellKind(d->pictureKind) && d->picture)) return 0;
      // SPBM_SETCELL passes both this line and its own below, taking the column from w and the row
      // from l; the other two messages bring their single value in w.
      if (Message() != SPBM_SETROW) d->firstColumn = int16_t(w);
      if (Message() == SPBM_SETROW) d->row = int16_t(w);
      if (Message() == SPBM_SETCELL) d->row = int16_t(l);
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case SPBM_LASTFIRING: {
      uint16_t s = State();
      switch (w) {
        // 1 and 2 read the same bit, so exactly one of them answers 1.
        case 1:
          return (s & BTN_RIGHT) ? 0 : 1;
        case 2:
          return (s & BTN_RIGHT) ? 1 : 0;
        case 16:
          return (s & BTN_SHIFT) ? 1 : 0;
        case 17:
          return (s & BTN_CONTROL) ? 1 : 0;
        default:
          return 0;
      }
    }
    default:
      return CButtonControlClass::OnUserMessage();
  }
}

LRESULT CSuperPushButtonClass::StateMessage(UINT message, WPARAM number, LPARAM value) {
  SuperButtonData* d = Data();
  char key;
  int n;
  if (!KeyOfNumber(int(number), d->stateCount, &key, &n)) return 0;
  const std::string text = TextOf(Window());
  std::vector<StateEntry> entries = ParseStateText(text);
  // Looks for the entry itself, without the fallbacks of LookupEntry: the label of an unlisted
  // state is reported as empty even where the button draws the U entry for it.
  const StateEntry* e = nullptr;
  for (const StateEntry& x : entries)
    if (x.key == key && (key != 'S' || x.number == n)) e = &x;
  switch (message) {
    case SPBM_GETLABELLENGTH:
      return e ? LRESULT(std::min<size_t>(e->label.size(), kMaxLabel)) : 0;
    case SPBM_GETLABEL: {
      auto* buffer = reinterpret_cast<char*>(value);
      if (!buffer) return 0;
      // The same cap as for SPBM_GETLABELLENGTH, so a buffer of that length plus one for the NUL
      // is enough, and 256 bytes hold any answer.
      size_t length = e ? std::min<size_t>(e->label.size(), kMaxLabel) : 0;
      if (length) std::memcpy(buffer, e->label.data(), length);
      buffer[length] = 0;
      return LRESULT(length);
    }
    case SPBM_SETLABEL: {
      const char* label = reinterpret_cast<const char*>(value);
      // A label holding a separator would split the entry list.
      if (label && (std::strchr(label, ';') || std::strchr(label, '#'))) return 0;
      // The window text is where labels and picture numbers are kept, so the edited text is
      // written back whole and the next Draw parses it again. A null label removes the label.
      SetWindowText(Window(), EditStateText(text, key, n, label, true, -1).c_str());
      InvalidateRect(Window(), nullptr, FALSE);
      return 1;
    }
    case SPBM_GETPICTURE:
      return e ? LRESULT(e->picture) : -1;
    case SPBM_SETPICTURE: {
      // Every negative number becomes -1, which EditStateText takes as removal.
      int picture = int16_t(value) < 0 ? -1 : int16_t(value);
      SetWindowText(Window(), EditStateText(text, key, n, nullptr, false, picture).c_str());
      InvalidateRect(Window(), nullptr, FALSE);
      return 1;
    }
    default:
      return 0;
  }
}

LRESULT CSuperPushButtonClass::OnGetDlgCode() {
  DWORD style = Style();
  if (style & SPB_DEFAULT) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
  // Reports neither of the push button codes, so the dialog manager does not treat the button as a
  // candidate for the default state.
  if (style & SPB_MULTISTATE) return DLGC_BUTTON;
  return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
}

COLORREF CSuperPushButtonClass::ColorOf(int type) {
  SuperButtonData* d = Data();
  COLORREF override = QM_SCHEMECOLOR;
  int k = 0;
  switch (type) {
    case 2:
      override = d ? d->textColor : override;
      k = 8;
      break;
    case 3:
      override = d ? d->faceColor : override;
      k = 6;
      break;
    case 4:
      override = d ? d->shadowColor : override;
      k = 7;
      break;
    case 5:
      override = d ? d->highlightColor : override;
      k = 5;
      break;
    case 6:
      override = d ? d->frameColor : override;
      k = 14;
      break;
    default:
      return 0;
  }
  return override != QM_SCHEMECOLOR ? override : SchemeColor(k);
}

LRESULT CSuperPushButtonClass::GetColor(WPARAM code) {
  // ColorOf answers 0 for a type it does not know, which would read as black, so such codes are
  // turned away here.
  if (code < 2 || code > 6) return QCM_NOCOLOR;
  return LRESULT(ColorOf(int(code)));
}

LRESULT CSuperPushButtonClass::SetColor(WPARAM code, LPARAM color) {
  SuperButtonData* d = Data();
  if (!d) return 0;
  // Storing QM_SCHEMECOLOR through the slot hands that colour back to the scheme.
  COLORREF* slot = nullptr;
  switch (code) {
    case 2:
      slot = &d->textColor;
      break;
    case 3:
      slot = &d->faceColor;
      break;
    case 4:
      slot = &d->shadowColor;
      break;
    case 5:
      slot = &d->highlightColor;
      break;
    case 6:
      slot = &d->frameColor;
      break;
    default:
      return 0;
  }
  *slot = COLORREF(color);
  InvalidateRect(Window(), nullptr, FALSE);
  return 0;
}

// One style bit decides both this and the padding: a button without padding takes no focus.
BOOL CSuperPushButtonClass::TakesFocus() {
  return (Style() & SPB_NOPADDING) ? 0 : 1;
}

BOOL CSuperPushButtonClass::FiresOnPress() {
  return (Style() & SPB_FIREONPRESS) ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Firing and groups.

void CSuperPushButtonClass::Fire() {
  SuperButtonData* d = Data();
  const DWORD style = Style();
  if (!d || !(style & SPB_MULTISTATE)) return;
  const uint16_t count = d->stateCount & 0x7FFF;
  // Steps from 0 up to the count and round again: with three states 0, 1, 2, 3, 0. The mask drops
  // the indeterminate bit.
  uint16_t next = uint16_t(((d->state & 0x7FFF) + 1) % (count + 1));
  // In a group the step back to 0 becomes 1, so firing a button that is on does not switch it off.
  // Without numbered states the modulus is 1 and next has to stay 0, hence the test of count.
  if ((style & SPB_GROUP) && next == 0 && count != 0) next = 1;
  d->state = next;
  InvalidateRect(Window(), nullptr, FALSE);
  if ((style & SPB_GROUP) && next != 0) TurnGroupOff();
}

void CSuperPushButtonClass::TurnGroupOff() {
  HWND self = Window();
  HWND dialog = GetParent(self);
  if (!dialog) return;
  char name[64];
  // The walk ends where it began; the bound keeps a group that never leads
  // back from holding the button.
  HWND h = GetNextDlgGroupItem(dialog, self, FALSE);
  for (int i = 0; h && h != self && i < 4096; ++i) {
    // WM_USER messages mean something else to other classes, so only group buttons of this class
    // are told. The unqualified GetClassName is the member; the comparison ignores case, as window
    // class names do.
    if (::GetClassName(h, name, sizeof name) > 0 && lstrcmpi(name, GetClassName()) == 0 &&
        (GetWindowLong(h, GWL_STYLE) & SPB_GROUP))
      SendMessage(h, WM_USER + 1, 0, 0);
    h = GetNextDlgGroupItem(dialog, h, FALSE);
  }
}

// ---------------------------------------------------------------------------
// Drawing and the minimum size.

void CSuperPushButtonClass::Draw(HDC dc, const RECT& client) {
  SuperButtonData* d = Data();
  const DWORD style = Style();
  const bool enabled = !(style & WS_DISABLED);
  const uint16_t buttonState = State();
  const uint16_t state = d ? d->state : 0;
  const bool multi = style & SPB_MULTISTATE;
  const bool pressed = buttonState & BTN_PRESSED;
  const bool checked =
      enabled && !pressed && multi && !(style & SPB_NOCHECKLOOK) && (state & 0x7FFF) > 0;

  // 1. The entry of the state.
  char key = 'U';
  int number = -1;
  // The first match wins, so a disabled button shows D even while it is indeterminate or in a
  // numbered state.
  if (!enabled)
    key = 'D';
  else if (pressed)
    key = 'P';
  else if (state & kIndeterminate)
    key = 'I';
  else if (multi && (state & 0x7FFF))
    key = 'S';
  if (multi) number = state & 0x7FFF;
  const std::vector<StateEntry> entries = ParseStateText(TextOf(Window()));
  const StateEntry* e = LookupEntry(entries, key, number);

  // 2. The face.
  uint16_t flags = 0;
  if (style & SPB_THIN) flags |= CELL_THIN;
  if (!(style & SPB_SQUARE)) flags |= CELL_CORNERS;
  // Tests three bits at once: a default button that also has SPB_MULTISTATE or SPB_NOCHECKLOOK
  // gets no double frame.
  if ((style & 0x07) == SPB_DEFAULT && enabled) flags |= CELL_DOUBLEFRAME;
  int16_t mode = !enabled  ? CELL_RAISED
                 : pressed ? CELL_PRESSED
                 : checked ? CELL_CHECKED
                           : CELL_RAISED;
  SorterCell cell = InitSorterCellColors(client, flags, mode);
  // The grey of the indeterminate state wins over a face colour given to SetColor.
  cell.face = (state & kIndeterminate) ? RGB(0xD0, 0xD0, 0xD0) : ColorOf(3);
  cell.shadow = ColorOf(4);
  cell.light = ColorOf(5);
  cell.frame = ColorOf(6);
  cell.background = SchemeColor(12);
  DrawSorterCell(dc, cell);
  const RECT inner = GetSorterCellInnerRect(cell);

  // 3. Owner-drawn: the parent draws the inside.
  if (style & SPB_OWNERDRAW) {
    // Saving and restoring the DC undoes the clipping and whatever the parent selects into it.
    // itemState is one of three plain numbers, not a set of ODS_ flags, and the parent's drawing
    // replaces picture, label and focus.
    int saved = SaveDC(dc);
    IntersectClipRect(dc, inner.left, inner.top, inner.right, inner.bottom);
    DRAWITEMSTRUCT di{};
    di.CtlType = ODT_BUTTON;
    di.CtlID = UINT(GetWindowWord(Window(), GWW_ID));
    di.itemState = pressed ? 2 : checked ? 3 : 1;
    di.hwndItem = Window();
    di.hDC = dc;
    di.rcItem = inner;
    SendMessage(GetParent(Window()), WM_DRAWITEM, di.CtlID, reinterpret_cast<LPARAM>(&di));
    RestoreDC(dc, saved);
    return;
  }

  // 4. The block of picture and label.
  HFONT font = Font();
  HGDIOBJ oldFont = font ? SelectObject(dc, font) : HGDIOBJ(0);
  const int bx = GetSystemMetrics(SM_CXBORDER), by = GetSystemMetrics(SM_CYBORDER);
  SIZE label{0, 0}, picture{0, 0};
  const bool hasLabel = e && e->hasLabel && !e->label.empty();
  const bool hasPicture = e && e->picture >= 0 && d && d->picture && d->picture->Loaded();
  if (hasLabel) GetTextExtentPoint(dc, e->label.c_str(), int(e->label.size()), &label);
  if (hasPicture) {
    if (IsCellKind(d->pictureKind)) {
      // The cast holds because OnCreate makes a CBitmapPicture for both cell kinds. With first
      // column 4, an entry "#1" selects column 5 of the row.
      auto* bitmap = static_cast<CBitmapPicture*>(d->picture.get());
      bitmap->SelectCell(e->picture + d->firstColumn, d->row);
    }
    picture = d->picture->DrawnSize();
  }
  const int arrangement = (style & SPB_ARRANGEMENT) >> 12;
  const bool vertical = arrangement <= 1;
  int cw, ch;
  if (hasLabel && hasPicture) {
    // With a label of 40 by 13, a picture of 16 by 16 and borders of 1, the content is 40 by 31
    // stacked and 58 by 16 side by side. GetMinSize repeats these sums, so a change here belongs
    // there too.
    cw = vertical ? std::max(label.cx, picture.cx) : label.cx + picture.cx + 2 * bx;
    ch = vertical ? label.cy + picture.cy + 2 * by : std::max(label.cy, picture.cy);
  } else {
    cw = hasLabel ? label.cx : picture.cx;
    ch = hasLabel ? label.cy : picture.cy;
  }
  const bool padded = !(style & SPB_NOPADDING);
  const int blockW = cw + (padded ? 4 * bx : 0), blockH = ch + (padded ? 2 * by : 0);

  // 5. Placing the block.
  const int placement = (style & SPB_PLACEMENT) >> 8;
  // Negative when the block is larger than the inside; a centred block then sticks out on both
  // sides.
  const int freeX = inner.right - inner.left - blockW, freeY = inner.bottom - inner.top - blockH;
  int col = 1, line = 1;  // 0 start, 1 centre, 2 end
  if (placement >= 1 && placement <= 8) {
    static const int kCol[9] = {1, 0, 1, 2, 0, 2, 0, 1, 2};
    static const int kLine[9] = {1, 0, 0, 0, 1, 1, 2, 2, 2};
    col = kCol[placement], line = kLine[placement];
  }
  RECT block;
  block.left = int16_t(inner.left + (col == 0 ? 0 : col == 1 ? freeX / 2 : freeX));
  block.top = int16_t(inner.top + (line == 0 ? 0 : line == 1 ? freeY / 2 : freeY));
  block.right = int16_t(block.left + blockW);
  block.bottom = int16_t(block.top + blockH);
  const int ox = block.left + (padded ? 2 * bx : 0), oy = block.top + (padded ? bx : 0);
  RECT labelRect{}, pictureRect{};
  auto at = [](int x, int y, SIZE s) {
    return RECT{int16_t(x), int16_t(y), int16_t(x + s.cx), int16_t(y + s.cy)};
  };
  // Arrangement 0 puts the picture above the label, 1 below it, 2 to its right and 3 to its left;
  // across that direction the smaller of the two is centred.
  if (hasLabel && hasPicture) {
    switch (arrangement) {
      case 0:
        pictureRect = at(ox + (cw - picture.cx) / 2, oy, picture);
        labelRect = at(ox + (cw - label.cx) / 2, oy + picture.cy + 2 * by, label);
        break;
      case 1:
        labelRect = at(ox + (cw - label.cx) / 2, oy, label);
        pictureRect = at(ox + (cw - picture.cx) / 2, oy + label.cy + 2 * by, picture);
        break;
      case 2:
        labelRect = at(ox, oy + (ch - label.cy) / 2, label);
        pictureRect = at(ox + label.cx + 2 * bx, oy + (ch - picture.cy) / 2, picture);
        break;
      default:
        pictureRect = at(ox, oy + (ch - picture.cy) / 2, picture);
        labelRect = at(ox + picture.cx + 2 * bx, oy + (ch - label.cy) / 2, label);
        break;
    }
  } else if (hasLabel) {
    labelRect = at(ox, oy, label);
  } else if (hasPicture) {
    pictureRect = at(ox, oy, picture);
  }

  // 6. The picture.
  if (hasPicture) d->picture->Draw(dc, pictureRect, 0, 0, 0);

  // 7. The focus.
  if ((buttonState & BTN_FOCUS) && (hasLabel || hasPicture)) {
    if (style & SPB_FOCUSRECT) {
      COLORREF oldBack = SetBkColor(dc, cell.face);
      COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
      DrawFocusRect(dc, &block);
      SetTextColor(dc, oldText);
      SetBkColor(dc, oldBack);
    } else {
      graphics::BevelRecord bevel;
      bevel.steps = 1;
      bevel.left = block.left, bevel.top = block.top;
      bevel.right = block.right, bevel.bottom = block.bottom;
      bevel.leftTop = checked ? cell.frame : cell.shadow;
      bevel.rightBottom = checked ? cell.face : cell.light;
      bevel.dc = dc;
      graphics::DrawBevel(bevel);
    }
  }

  // 8. The label.
  if (hasLabel) {
    int oldMode = SetBkMode(dc, TRANSPARENT);
    COLORREF oldText = SetTextColor(dc, enabled ? ColorOf(2) : SchemeColor(1));
    // DT_NOPREFIX draws '&' as it stands, which matches the width GetTextExtentPoint measured for
    // the rectangle.
    DrawText(dc, e->label.c_str(), int(e->label.size()), &labelRect,
             DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    SetTextColor(dc, oldText);
    SetBkMode(dc, oldMode);
  }
  if (font) SelectObject(dc, oldFont);
}

// Measures the content of every state and keeps the largest width and height separately, so the
// button need not change size when its state does.
LRESULT CSuperPushButtonClass::GetMinSize() {
  SuperButtonData* d = Data();
  const DWORD style = Style();
  HWND hwnd = Window();
  HDC dc = GetDC(hwnd);
  HFONT font = Font();
  HGDIOBJ oldFont = font ? SelectObject(dc, font) : HGDIOBJ(0);
  const std::vector<StateEntry> entries = ParseStateText(TextOf(hwnd));
  const int bx = GetSystemMetrics(SM_CXBORDER), by = GetSystemMetrics(SM_CYBORDER);
  const bool vertical = ((style & SPB_ARRANGEMENT) >> 12) <= 1;
  const bool padded = !(style & SPB_NOPADDING);
  int width = 0, height = 0;
  auto measure = [&](char key, int number) {
    const StateEntry* e = LookupEntry(entries, key, number);
    SIZE label{0, 0}, picture{0, 0};
    bool hasLabel = e && e->hasLabel && !e->label.empty();
    bool hasPicture = e && e->picture >= 0 && d && d->picture && d->picture->Loaded();
    if (hasLabel) GetTextExtentPoint(dc, e->label.c_str(), int(e->label.size()), &label);
    if (hasPicture) picture = d->picture->DrawnSize();
    int cw, ch;
    if (hasLabel && hasPicture) {
      cw = vertical ? std::max(label.cx, picture.cx) : label.cx + picture.cx + 2 * bx;
      ch = vertical ? label.cy + picture.cy + 2 * by : std::max(label.cy, picture.cy);
    } else {
      cw = hasLabel ? label.cx : picture.cx;
      ch = hasLabel ? label.cy : picture.cy;
    }
    if (padded) cw += 4 * bx, ch += 2 * by;
    width = std::max(width, cw);
    height = std::max(height, ch);
  };
  for (char key : {'U', 'P', 'D', 'I'}) measure(key, -1);
  const int count = d ? (d->stateCount & 0x7FFF) : 0;
  for (int n = 1; n <= count; ++n) measure('S', n);
  if (font) SelectObject(dc, oldFont);
  ReleaseDC(hwnd, dc);

  uint16_t flags = 0;
  if (style & SPB_THIN) flags |= CELL_THIN;
  if (!(style & SPB_SQUARE)) flags |= CELL_CORNERS;
  // Unlike Draw, this leaves out whether the button is enabled, so the size stays the same when it
  // is disabled.
  if ((style & 0x07) == SPB_DEFAULT) flags |= CELL_DOUBLEFRAME;
  // Any rectangle would serve to learn the frame's thickness: if the inside came back as 3 to 97,
  // 6 would be added.
  RECT r{0, 0, 100, 100};
  RECT inner = GetSorterCellInnerRect(InitSorterCellColors(r, flags, CELL_RAISED));
  width += (inner.left - r.left) + (r.right - inner.right);
  height += (inner.top - r.top) + (r.bottom - inner.bottom);
  return LRESULT(DWORD(MAKELONG(width, height)));
}

}  // namespace quilmar
