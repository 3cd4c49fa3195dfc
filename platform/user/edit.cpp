// The "edit" class: single-line and multi-line text with a selection, the
// clipboard commands, undo of the last change, and the EM_ messages and EN_
// notifications (code in HIWORD(lParam) of WM_COMMAND). The text is the
// window text; lines of a multi-line edit end with CR LF.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gdi/textextent.h"
#include "platform/user/controls.h"
#include "platform/user/ctlutil.h"
#include "platform/user/internal.h"
#include "platform/user/nonclient.h"
#include "win/font.h"
#include "win/gdi.h"
#include "win/kernel.h"

namespace platform::user {
namespace {

// Runs a text control as one window procedure, EditProc, over state that Data attaches to the
// window. Typing, pasting and deleting go through ReplaceSel, which applies the case styles and
// the length limit, saves the undo state and ends in Changed for redraw, caret and notifications;
// undo and WM_SETTEXT set the text themselves and then call Changed too. LinesOf splits the text
// into the lines that painting, caret placement, mouse hits and the line messages share, so they
// agree on where a line breaks. Widths come from CharWidths, which needs a DC with the control's
// font already selected.
constexpr int kMargin = 1;

// The lines of an edit as shown: CR LF ends a line, and a multi-line edit
// without ES_AUTOHSCROLL also wraps at the client width, after the last
// space that fits (inside a word too long for a line). A line's end is
// where its CR LF or the next wrapped line starts.
struct Lines {
  // Parallel lists with one entry per line, as offsets into the window text. LinesOf stores at
  // least one line even for empty text, so callers may use the result of Of as an index without a
  // check.
  std::vector<uint16_t> starts, ends;
  size_t size() const { return starts.size(); }
  int Of(uint16_t index) const {
    // The last line that starts at or before the index.
    auto after = std::upper_bound(starts.begin(), starts.end(), index);
    return after == starts.begin() ? 0 : int(after - starts.begin() - 1);
  }
};

// The lines as last laid out and what they were laid out for: every message that asks
// for lines would otherwise measure the whole text again, one character at a time.
struct LineCache {
  // Set once a multi-line layout is stored; LinesOf clears it when it uses lines for a single-line
  // edit.
  bool valid = false;
  std::string text;
  HFONT font = 0;
  // The client width less both margins, or 0 for an edit that does not wrap.
  int room = 0;
  uint32_t style = 0;
  char password = 0;
  Lines lines;
};

// selStart is the fixed end of the selection and selEnd the moving one, so selStart may be the
// larger; use SelLow and SelHigh wherever order matters. Equal values mean a bare caret.
struct EditData : ControlData {
  uint16_t selStart = 0, selEnd = 0;  // selEnd is where the caret is
  bool modified = false;
  uint16_t limit = 30000;
  char password = 0;
  bool readOnly = false;
  bool focus = false;
  bool tracking = false;
  // How far the text is shifted left. PlaceCaret adjusts it to keep the caret visible, and Paint
  // and IndexFromPoint subtract it from the margin.
  int scrollX = 0;    // pixels, single-line
  int firstLine = 0;  // multi-line
  // The whole text before the last change, not a difference, with the selection of that moment.
  std::string undoText;
  uint16_t undoStart = 0, undoEnd = 0;
  bool canUndo = false;
  bool fmtLines = false;  // EM_FMTLINES: the text read back marks wrapped breaks
  LineCache cache;
};

// Creates the state on first use, and reads the password and read-only styles only then;
// afterwards EM_SETPASSWORDCHAR and EM_SETREADONLY change the fields. The window owns the object,
// so the pointer must not be used once the window is destroyed.
EditData* Data(Window* w) {
  if (!w->control) {
    auto d = std::make_unique<EditData>();
    d->password = (w->style & ES_PASSWORD) ? '*' : 0;
    d->readOnly = (w->style & ES_READONLY) != 0;
    w->control = std::move(d);
  }
  return static_cast<EditData*>(w->control.get());
}

bool Multi(const Window* w) {
  return (w->style & ES_MULTILINE) != 0;
}

std::string Shown(const EditData* d, const std::string& s);
int TextWidth(HDC dc, const std::string& s);
HDC MeasureDC(Window* w);

// The widths of single characters as shown, each measured once: a line is as wide as its
// characters one by one.
class CharWidths {
 public:
  // Keeps both pointers without owning them: the DC must stay valid, with its font unchanged, for
  // as long as the object is used. An entry of -1 is not measured yet, which keeps a true width of
  // 0 distinct.
  CharWidths(HDC dc, const EditData* d) : m_dc(dc), m_d(d) {
    std::fill(std::begin(m_widths), std::end(m_widths), -1);
  }
  int operator()(char c) {
    int& width = m_widths[uint8_t(c)];
    if (width < 0) width = Measure(c);
    return width;
  }
  // The width of n characters from p.
  int Sum(const char* p, size_t n) {
    int width = 0;
    for (const char* end = p + n; p < end; ++p) {
      const int w = m_widths[uint8_t(*p)];
      width += w >= 0 ? w : (*this)(*p);
    }
    return width;
  }
  // The first of the n characters from p, the first starting at x0, whose middle lies right
  // of x; n when none does.
  size_t Nearest(const char* p, size_t n, int x0, int x) {
    // With x0 = 1 and characters 8 wide, the first middle is at 5 and the second at 13: x = 4
    // gives 0 and x = 6 gives 1. A click on the right half of a character thus lands after it.
    int cx = x0;
    for (size_t i = 0; i < n; ++i) {
      const int w = m_widths[uint8_t(p[i])];
      const int next = cx + (w >= 0 ? w : (*this)(p[i]));
      if (x < (cx + next) / 2) return i;
      cx = next;
    }
    return n;
  }

 private:
  // Measures the character as Shown gives it, so in a password edit the width is that of the
  // password character.
  int Measure(char c) const { return TextWidth(m_dc, Shown(m_d, std::string(1, c))); }

  HDC m_dc;
  const EditData* m_d;
  int m_widths[256];
};

// The width of the characters from..to of the text as shown, added up one by one.
int WidthOf(HDC dc, const EditData* d, const std::string& t, size_t from, size_t to) {
  CharWidths widthOf(dc, d);
  to = std::min(to, t.size());
  return from < to ? widthOf.Sum(t.data() + from, to - from) : 0;
}

// The lines as they are now; the reference holds until the next call.
const Lines& LinesOf(Window* w) {
  const std::string& t = w->text;
  EditData* d = Data(w);
  LineCache& cache = d->cache;
  if (!Multi(w)) {
    // The single-line result overwrites cache.lines, so a stored multi-line layout no longer
    // matches its key.
    cache.valid = false;
    cache.lines.starts.assign(1, 0);
    cache.lines.ends.assign(1, uint16_t(t.size()));
    return cache.lines;
  }
  Lines out;
  int room = 0;
  const bool wraps = !(w->style & ES_AUTOHSCROLL);
  if (wraps) {
    RECT rc;
    GetClientRect(w->handle, &rc);
    room = rc.right - 2 * kMargin;
  }
  const HFONT font = ControlFont(w);
  // Comparing the whole text and every other input of the layout means that no caller has to
  // announce a change: new text, font, width, style or password character is noticed here on the
  // next call.
  if (cache.valid && cache.room == room && cache.font == font && cache.style == w->style &&
      cache.password == d->password && cache.text == t) {
    return cache.lines;
  }
  // Without a DC the wrapping loop below is skipped and lines end at CR LF only.
  HDC dc = wraps && room > 0 ? MeasureDC(w) : 0;
  CharWidths widthOf(dc, d);
  size_t s = 0;
  // Each round handles one stretch from s up to its CR LF or the end of the text, and the inner
  // loop cuts that stretch into wrapped lines.
  for (;;) {
    size_t e = t.find("\r\n", s);
    if (e == std::string::npos) e = t.size();
    size_t pos = s;
    while (dc) {
      int width = 0;
      size_t next = e, after = pos;  // after: just past the last space seen
      for (size_t i = pos; i < e; ++i) {
        char c = t[i];
        if (c == ' ') {
          // A space adds to the width but is not tested against the room, so it stays on its line
          // and the next line begins with the character after it.
          after = i + 1;
          width += widthOf(' ');
          continue;  // spaces may hang past the edge
        }
        width += widthOf(c);
        if (width > room) {
          // With characters 10 wide and room 50, "aaa bbb ccc" overflows at index 5, and the line
          // breaks at 4, just after the space. "abcdefgh" has no space and breaks at 5, before the
          // character that did not fit. The pos + 1 puts at least one character on a line even
          // when it is wider than the room; otherwise the loop would never advance.
          next = after > pos ? after : std::max(i, pos + 1);
          break;
        }
      }
      // The rest of the stretch fits; it is stored below as its last line, which also covers an
      // empty stretch.
      if (next >= e) break;
      out.starts.push_back(uint16_t(pos));
      out.ends.push_back(uint16_t(next));
      pos = next;
    }
    out.starts.push_back(uint16_t(pos));
    out.ends.push_back(uint16_t(e));
    // The test follows the store, so text ending in CR LF goes round once more and gets an empty
    // last line for the caret to stand on.
    if (e >= t.size()) break;
    s = e + 2;
  }
  if (dc) ReleaseDC(w->handle, dc);
  cache.valid = true;
  cache.text = t;
  cache.font = font;
  cache.room = room;
  cache.style = w->style;
  cache.password = d->password;
  cache.lines = std::move(out);
  return cache.lines;
}

std::string Shown(const EditData* d, const std::string& s) {
  // Gives back the same number of characters, so offsets into the shown string and the stored text
  // match.
  return d->password ? std::string(s.size(), d->password) : s;
}

int LineHeight(HDC dc) {
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  // The fallback keeps the height above zero, since IndexFromPoint divides by it.
  return tm.tmHeight > 0 ? tm.tmHeight : 16;
}

// In 32 bits: a line wider than 32,767 pixels is measured as it is.
int TextWidth(HDC dc, const std::string& s) {
  if (s.empty()) return 0;
  int32_t cx = 0;
  return platform::gdi::TextWidth32(dc, s.c_str(), int(s.size()), cx) ? cx : 0;
}

// The font has to be selected here because widths and heights are read from the DC. The result may
// be null; otherwise the caller releases it with ReleaseDC.
HDC MeasureDC(Window* w) {
  HDC dc = GetDC(w->handle);
  if (dc) SelectObject(dc, ControlFont(w));
  return dc;
}

// Besides moving the caret, this scrolls the edit so that the caret can be seen. It does nothing
// without the focus, when the edit has no caret.
void PlaceCaret(Window* w) {
  EditData* d = Data(w);
  if (!d->focus) return;
  HDC dc = MeasureDC(w);
  if (!dc) return;
  const std::string& t = w->text;
  int h = LineHeight(dc);
  int x, y;
  if (Multi(w)) {
    const Lines& lines = LinesOf(w);
    int line = lines.Of(d->selEnd);
    uint16_t start = lines.starts[size_t(line)];
    // The caret's line stays in view.
    RECT rc;
    GetClientRect(w->handle, &rc);
    // Counts whole rows only, and at least one, so that the scrolling below also works in a very
    // low window.
    int rows = std::max(1, (rc.bottom - 2 * kMargin) / std::max(1, h));
    if (line < d->firstLine) {
      d->firstLine = line;
      Redraw(w);
    } else if (line >= d->firstLine + rows) {
      d->firstLine = line - rows + 1;
      Redraw(w);
    }
    x = kMargin + WidthOf(dc, d, t, start, d->selEnd);
    y = kMargin + (line - d->firstLine) * h;
  } else {
    RECT rc;
    GetClientRect(w->handle, &rc);
    int cx = WidthOf(dc, d, t, 0, d->selEnd);
    int room = rc.right - 2 * kMargin;
    // Scrolls a third of the room further than needed, so that typing on does not scroll at each
    // character. With room 90 and the caret at 120, scrollX becomes 60 and the caret stands 60
    // into the room; moving it back to 50 then sets scrollX to 20.
    if (cx - d->scrollX > room) d->scrollX = cx - room + room / 3;
    if (cx < d->scrollX) d->scrollX = std::max(0, cx - room / 3);
    x = kMargin + cx - d->scrollX;
    y = kMargin;
  }
  ReleaseDC(w->handle, dc);
  SetCaretPos(x, y);
}

// Call this after the text and the selection are both set, since PlaceCaret measures them. The
// parent is told last and so finds the edit in its new state.
void Changed(Window* w) {
  HWND hwnd = w->handle;
  Data(w)->modified = true;
  Redraw(w);
  PlaceCaret(w);
  Notify(w, EN_UPDATE);
  // The parent may destroy the edit while it handles EN_UPDATE, so the handle is looked up again
  // before w is used.
  if (Win(hwnd)) Notify(w, EN_CHANGE);
}

// Must run before the text changes. There is one level of undo: each call overwrites the last.
void SaveUndo(Window* w) {
  EditData* d = Data(w);
  d->undoText = w->text;
  d->undoStart = d->selStart;
  d->undoEnd = d->selEnd;
  d->canUndo = true;
}

uint16_t SelLow(const EditData* d) {
  return std::min(d->selStart, d->selEnd);
}
uint16_t SelHigh(const EditData* d) {
  return std::max(d->selStart, d->selEnd);
}

// Replaces the selection with text; false when nothing could be inserted.
bool ReplaceSel(Window* w, std::string text, bool undoable) {
  EditData* d = Data(w);
  // A single-line edit takes only what comes before the first line break. The cut comes before the
  // length check, so dropped text does not count towards the limit.
  if (!Multi(w)) {
    size_t cut = text.find_first_of("\r\n");
    if (cut != std::string::npos) text.resize(cut);
  }
  if (w->style & ES_UPPERCASE)
    for (char& c : text) c = char(AnsiUpperChar(uint8_t(c)));
  if (w->style & ES_LOWERCASE)
    for (char& c : text) c = char(AnsiLowerChar(uint8_t(c)));
  uint16_t lo = SelLow(d), hi = SelHigh(d);
  size_t after = w->text.size() - (hi - lo) + text.size();
  if (after > d->limit) {
    // The room is what the limit leaves once the selection is gone. With limit 10, 8 characters of
    // which 2 are selected, and 6 to insert, the room is 10 - 6 = 4, so 4 characters go in.
    size_t room =
        d->limit > w->text.size() - (hi - lo) ? d->limit - (w->text.size() - (hi - lo)) : 0;
    text.resize(std::min(text.size(), room));
    Notify(w, EN_MAXTEXT);
    // With a selection the work goes on even when nothing fits, so deleting still works in text
    // that is already over the limit.
    if (text.empty() && lo == hi) return false;
  }
  if (undoable) SaveUndo(w);
  w->text.replace(lo, hi - lo, text);
  d->selStart = d->selEnd = uint16_t(lo + text.size());
  Changed(w);
  return true;
}

void SetSel(Window* w, int start, int end) {
  EditData* d = Data(w);
  int n = int(w->text.size());
  // A start of -1 drops the selection and leaves the caret in place; an end of -1 means the end of
  // the text, so 0 and -1 select everything. Other negative values become 0 and values past the
  // end become the text length.
  if (start == -1) {
    d->selStart = d->selEnd;
  } else {
    if (end == -1 || end > n) end = n;
    if (start > n) start = n;
    d->selStart = uint16_t(std::max(0, start));
    d->selEnd = uint16_t(std::max(0, end));
  }
  Redraw(w);
  PlaceCaret(w);
}

void CopySel(Window* w) {
  EditData* d = Data(w);
  // Password text never reaches the clipboard from here. The callers that cut check the password
  // as well, or they would delete text that was not copied.
  if (d->password || SelLow(d) == SelHigh(d)) return;
  std::string s = w->text.substr(SelLow(d), SelHigh(d) - SelLow(d));
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, DWORD(s.size() + 1));
  if (!h) return;
  memcpy(GlobalLock(h), s.c_str(), s.size() + 1);
  GlobalUnlock(h);
  if (!OpenClipboard(w->handle)) {
    // The clipboard takes over the block only through SetClipboardData, so until then it has to be
    // freed here.
    GlobalFree(h);
    return;
  }
  EmptyClipboard();
  SetClipboardData(CF_TEXT, h);
  CloseClipboard();
}

void Paste(Window* w) {
  if (Data(w)->readOnly || !OpenClipboard(w->handle)) return;
  HANDLE h = GetClipboardData(CF_TEXT);
  std::string s;
  if (const char* p = static_cast<const char*>(h ? GlobalLock(h) : nullptr)) {
    DWORD n = GlobalSize(h);
    // Stops at the NUL or at the end of the block, whichever comes first: the block may be larger
    // than its text, or have no NUL.
    for (DWORD i = 0; i < n && p[i]; ++i) s.push_back(p[i]);
    GlobalUnlock(h);
  }
  // The text is copied out and the clipboard closed first, so it is not held open while ReplaceSel
  // notifies the parent. The handle stays the clipboard's and is not freed.
  CloseClipboard();
  if (!s.empty()) ReplaceSel(w, s, true);
}

int IndexFromPoint(Window* w, int x, int y) {
  EditData* d = Data(w);
  HDC dc = MeasureDC(w);
  if (!dc) return 0;
  const std::string& t = w->text;
  uint16_t start = 0, end = uint16_t(t.size());
  int originX = kMargin - (Multi(w) ? 0 : d->scrollX);
  if (Multi(w)) {
    const Lines& lines = LinesOf(w);
    int line = d->firstLine + std::max(0, (y - kMargin)) / LineHeight(dc);
    line = std::clamp<int>(line, 0, int(lines.size()) - 1);
    start = lines.starts[size_t(line)];
    end = lines.ends[size_t(line)];
  }
  // The first position whose character's middle lies right of x, the widths added up one
  // character at a time: measuring every prefix afresh took the square of the line's length.
  CharWidths widthOf(dc, d);
  const int best = start + int(widthOf.Nearest(t.data() + start, size_t(end - start), originX, x));
  ReleaseDC(w->handle, dc);
  return best;
}

bool IsWordChar(char c) {
  return IsCharAlphaNumeric(c) || c == '_';
}

void Paint(Window* w, HDC dc) {
  EditData* d = Data(w);
  RECT rc;
  GetClientRect(w->handle, &rc);
  HBRUSH b = CtlColor(w, dc, CTLCOLOR_EDIT);
  // The whole client area is filled here, which is why WM_ERASEBKGND can report the background as
  // done.
  FillWithBrush(dc, rc, b);
  SelectObject(dc, ControlFont(w));
  SetBkMode(dc, TRANSPARENT);
  if (!IsEnabledWin(w)) SetTextColor(dc, SysColor(COLOR_GRAYTEXT));
  int h = LineHeight(dc);
  const std::string& t = w->text;
  const Lines& lines = LinesOf(w);
  const std::vector<uint16_t>& starts = lines.starts;
  uint16_t lo = SelLow(d), hi = SelHigh(d);
  // The selection is hidden while another window has the focus, unless the style asks to keep it;
  // this is why both focus messages redraw.
  bool showSel = d->focus || (w->style & ES_NOHIDESEL);
  for (size_t i = size_t(Multi(w) ? d->firstLine : 0); i < starts.size(); ++i) {
    int y = kMargin + int(i - size_t(Multi(w) ? d->firstLine : 0)) * h;
    if (y > rc.bottom) break;
    uint16_t s = starts[i];
    uint16_t e = lines.ends[i];
    std::string line = Shown(d, t.substr(s, e - s));
    int x0 = kMargin - (Multi(w) ? 0 : d->scrollX);
    // Only the characters that reach into the client area are drawn, from the last one that
    // starts left of it: text scrolled far to the left would otherwise be drawn from a position
    // beyond 16 bits, and a long line laid out whole on every paint.
    CharWidths widthOf(dc, d);
    // One entry more than there are characters, so that the end of the line has a position too.
    // With widths of 8 and scrollX 100, character 12 starts at -99 + 96 = -3 and character 13 at
    // 5, so drawing begins at 12 and its visible part is not lost.
    std::vector<int> at(line.size() + 1, x0);  // where each character starts
    for (size_t k = 0; k < line.size(); ++k) at[k + 1] = at[k] + widthOf(t[s + k]);
    size_t from = 0;
    while (from + 1 < line.size() && at[from + 1] <= 0) ++from;
    size_t to = from;
    while (to < line.size() && at[to] < rc.right) ++to;
    TextOut(dc, at[from], y, line.c_str() + from, int(to - from));
    if (showSel && lo < hi && hi > s && lo < e + (Multi(w) ? 2 : 0)) {
      uint16_t a = std::max(lo, s), z = std::min(hi, e);
      if (a < z) {
        // The edges are limited to just outside the client area before they are narrowed to 16
        // bits, where a far position would wrap round to a wrong one.
        const auto onScreen = [&](int v) { return int16_t(std::clamp(v, -1, rc.right + 1)); };
        int xa = at[a - s];
        int xz = at[z - s];
        RECT sel{onScreen(xa), int16_t(y), onScreen(xz), int16_t(y + h)};
        InvertRect(dc, &sel);
      }
    }
  }
}

}  // namespace

LRESULT CALLBACK EditProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Window* w = Win(hwnd);
  if (!w) return 0;
  EditData* d = Data(w);
  bool multi = Multi(w);
  switch (msg) {
    case WM_NCCREATE: {
      // DefProc goes first because the cut works on the window text as DefProc leaves it.
      LRESULT r = DefProc(w, msg, wp, lp);
      // A single-line edit holds one line only.
      if (!multi) {
        size_t cut = w->text.find_first_of("\r\n");
        if (cut != std::string::npos) w->text.resize(cut);
      }
      return r;
    }
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      auto* m = reinterpret_cast<MSG*>(lp);
      // Enter is claimed only for this key message and style; otherwise a dialog uses it for its
      // default button. The query may come without a message, so m is tested.
      if (multi && (w->style & ES_WANTRETURN) && m && m->message == WM_KEYDOWN &&
          m->wParam == VK_RETURN)
        code |= DLGC_WANTALLKEYS;
      return code;
    }
    case WM_SETTEXT: {
      std::string s = lp ? reinterpret_cast<const char*>(lp) : "";
      if (!multi) {
        size_t cut = s.find_first_of("\r\n");
        if (cut != std::string::npos) s.resize(cut);
      }
      if (s.size() > d->limit) s.resize(d->limit);
      w->text = s;
      d->selStart = d->selEnd = 0;
      d->scrollX = 0;
      d->firstLine = 0;
      d->canUndo = false;
      Changed(w);
      // Changed marks the text as modified, but text set by the program does not count as an edit,
      // so the flag is cleared afterwards. The parent may have destroyed the edit during the
      // notifications, and d with it.
      if (Win(hwnd)) d->modified = false;
      return TRUE;
    }
    case WM_CHAR: {
      uint8_t c = uint8_t(wp);
      if (d->readOnly) {
        MessageBeep(0);
        return 0;
      }
      switch (c) {
        case 8:
          // Without a selection, the character before the caret is selected first, or both halves
          // of a CR LF so that neither is left alone. ReplaceSel then deletes it, and an undo
          // brings it back selected.
          if (SelLow(d) == SelHigh(d)) {
            if (d->selEnd == 0) return 0;
            uint16_t back = 1;
            if (multi && d->selEnd >= 2 && w->text.compare(d->selEnd - 2, 2, "\r\n") == 0) back = 2;
            d->selStart = uint16_t(d->selEnd - back);
          }
          ReplaceSel(w, "", true);
          return 0;
        case 3:
          CopySel(w);
          return 0;
        case 22:
          Paste(w);
          return 0;
        case 24:
          CopySel(w);
          if (!d->password) ReplaceSel(w, "", true);
          return 0;
        case 26:
          SendMessage(hwnd, EM_UNDO, 0, 0);
          return 0;
        case '\r':
        case '\n':
          if (multi) ReplaceSel(w, "\r\n", true);
          return 0;
        case '\t':
          if (multi) ReplaceSel(w, "\t", true);
          return 0;
        default:
          if (c < 0x20) return 0;
          ReplaceSel(w, std::string(1, char(c)), true);
          return 0;
      }
    }
    case WM_KEYDOWN: {
      bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
      const std::string& t = w->text;
      int caret = d->selEnd;
      int to = caret;
      switch (wp) {
        case VK_LEFT:
          // Without Shift, an arrow key collapses a selection to the end it points at rather than
          // moving on from the caret.
          if (!shift && SelLow(d) != SelHigh(d)) {
            to = SelLow(d);
          } else if (ctrl) {
            while (to > 0 && !IsWordChar(t[size_t(to - 1)])) --to;
            while (to > 0 && IsWordChar(t[size_t(to - 1)])) --to;
          } else if (to > 0) {
            to -= (multi && to >= 2 && t.compare(size_t(to - 2), 2, "\r\n") == 0) ? 2 : 1;
          }
          break;
        case VK_RIGHT:
          if (!shift && SelLow(d) != SelHigh(d)) {
            to = SelHigh(d);
          } else if (ctrl) {
            while (to < int(t.size()) && IsWordChar(t[size_t(to)])) ++to;
            while (to < int(t.size()) && !IsWordChar(t[size_t(to)])) ++to;
          } else if (to < int(t.size())) {
            to += (multi && t.compare(size_t(to), 2, "\r\n") == 0) ? 2 : 1;
          }
          break;
        case VK_HOME:
          if (multi && !ctrl) {
            const Lines& lines = LinesOf(w);
            to = lines.starts[size_t(lines.Of(uint16_t(caret)))];
          } else {
            to = 0;
          }
          break;
        case VK_END:
          if (multi && !ctrl) {
            const Lines& lines = LinesOf(w);
            to = lines.ends[size_t(lines.Of(uint16_t(caret)))];
          } else {
            to = int(t.size());
          }
          break;
        case VK_UP:
        case VK_DOWN: {
          if (!multi) return 0;
          const Lines& lines = LinesOf(w);
          int line = lines.Of(uint16_t(caret));
          // The column counts characters, not pixels, and is taken anew from the caret at each
          // key, so passing through a short line loses the longer column.
          int col = caret - lines.starts[size_t(line)];
          int target = line + (wp == VK_UP ? -1 : 1);
          if (target < 0 || target >= int(lines.size())) return 0;
          to = std::min<int>(lines.starts[size_t(target)] + col, lines.ends[size_t(target)]);
          break;
        }
        case VK_DELETE:
          if (d->readOnly) return 0;
          if (shift) {
            CopySel(w);
            if (!d->password) ReplaceSel(w, "", true);
            return 0;
          }
          // As with backspace, the character or CR LF after the caret is selected and then removed
          // as a selection.
          if (SelLow(d) == SelHigh(d)) {
            if (caret >= int(t.size())) return 0;
            d->selStart = uint16_t(caret);
            d->selEnd =
                uint16_t(caret + ((multi && t.compare(size_t(caret), 2, "\r\n") == 0) ? 2 : 1));
          }
          ReplaceSel(w, "", true);
          return 0;
        case VK_INSERT:
          if (ctrl)
            CopySel(w);
          else if (shift)
            Paste(w);
          return 0;
        default:
          return 0;
      }
      // Only the caret end moves; with Shift the other end stays where it is, and the selection
      // grows or shrinks between them.
      d->selEnd = uint16_t(to);
      if (!shift) d->selStart = d->selEnd;
      Redraw(w);
      PlaceCaret(w);
      return 0;
    }
    case WM_LBUTTONDOWN: {
      if (!d->focus) SetFocus(hwnd);
      // SetFocus runs focus handlers in this and other windows, and one of them may destroy the
      // edit.
      if (!Win(hwnd)) return 0;
      int at = IndexFromPoint(w, int16_t(LOWORD(lp)), int16_t(HIWORD(lp)));
      d->selEnd = uint16_t(at);
      if (!(wp & MK_SHIFT)) d->selStart = d->selEnd;
      d->tracking = true;
      // The capture keeps mouse messages coming while the drag is outside the window. Coordinates
      // there can be negative, hence the signed 16-bit casts.
      SetCapture(hwnd);
      Redraw(w);
      PlaceCaret(w);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (d->tracking) {
        d->selEnd = uint16_t(IndexFromPoint(w, int16_t(LOWORD(lp)), int16_t(HIWORD(lp))));
        Redraw(w);
        PlaceCaret(w);
      }
      return 0;
    case WM_LBUTTONUP:
      if (d->tracking) {
        d->tracking = false;
        ReleaseCapture();
      }
      return 0;
    case WM_LBUTTONDBLCLK: {
      const std::string& t = w->text;
      int at = IndexFromPoint(w, int16_t(LOWORD(lp)), int16_t(HIWORD(lp)));
      // Grows both ways over word characters; a double click with none on either side leaves an
      // empty selection at that point.
      int a = at, z = at;
      while (a > 0 && IsWordChar(t[size_t(a - 1)])) --a;
      while (z < int(t.size()) && IsWordChar(t[size_t(z)])) ++z;
      SetSel(w, a, z);
      return 0;
    }
    case WM_SETFOCUS: {
      // Must be set before PlaceCaret, which returns at once without the focus. The caret must
      // also exist before it can be placed and shown.
      d->focus = true;
      HDC dc = MeasureDC(w);
      int h = dc ? LineHeight(dc) : 16;
      if (dc) ReleaseDC(hwnd, dc);
      CreateCaret(hwnd, 0, 1, h);
      PlaceCaret(w);
      ShowCaret(hwnd);
      Redraw(w);
      Notify(w, EN_SETFOCUS);
      return 0;
    }
    case WM_KILLFOCUS:
      d->focus = false;
      DestroyCaret();
      Redraw(w);
      Notify(w, EN_KILLFOCUS);
      return 0;
    case WM_CUT:
      CopySel(w);
      if (!d->readOnly && !d->password) ReplaceSel(w, "", true);
      return 0;
    case WM_COPY:
      CopySel(w);
      return 0;
    case WM_PASTE:
      Paste(w);
      return 0;
    case WM_CLEAR:
      if (!d->readOnly) ReplaceSel(w, "", true);
      return 0;
    case WM_UNDO:
    case EM_UNDO: {
      if (!d->canUndo) return FALSE;
      // Copied out first, because SaveUndo overwrites these fields with the present state. That
      // swap makes a second undo restore what the first one took back.
      std::string t = d->undoText;
      uint16_t s = d->undoStart, e = d->undoEnd;
      SaveUndo(w);
      w->text = t;
      d->selStart = s;
      d->selEnd = e;
      Changed(w);
      return TRUE;
    }
    case EM_CANUNDO:
      return d->canUndo;
    case EM_EMPTYUNDOBUFFER:
      d->canUndo = false;
      return 0;
    case EM_GETSEL:
      return MAKELRESULT(SelLow(d), SelHigh(d));
    case EM_SETSEL:
      // The signed casts turn a word of 0xFFFF into the -1 that SetSel treats specially.
      SetSel(w, int16_t(LOWORD(lp)), int16_t(HIWORD(lp)));
      return 0;
    case EM_REPLACESEL:
      ReplaceSel(w, lp ? reinterpret_cast<const char*>(lp) : "", true);
      return 0;
    case EM_GETMODIFY:
      return d->modified;
    case EM_SETMODIFY:
      d->modified = wp != 0;
      return 0;
    case EM_LIMITTEXT:
      // Zero asks for the largest limit, and 0xFFFE keeps positions within 16 bits. Text already
      // longer is not cut.
      d->limit = wp ? uint16_t(wp) : 0xFFFE;
      return 0;
    case EM_SETREADONLY:
      d->readOnly = wp != 0;
      if (wp)
        w->style |= ES_READONLY;
      else
        w->style &= ~DWORD(ES_READONLY);
      return TRUE;
    case EM_FMTLINES:
      d->fmtLines = multi && wp != 0;
      return LRESULT(d->fmtLines);
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
      if (!d->fmtLines) return DefProc(w, msg, wp, lp);
      // Each wrapped break reads as CR CR LF; the stored text is unchanged.
      const Lines& lines = LinesOf(w);
      std::string out;
      for (size_t i = 0; i < lines.size(); ++i) {
        size_t end = i + 1 < lines.size() ? lines.starts[i + 1] : w->text.size();
        out.append(w->text, lines.starts[i], end - lines.starts[i]);
        // A wrapped line ends exactly where the next starts, while a CR LF leaves a gap of two,
        // and that tells the breaks apart. "aaa bbb ccc" wrapped after each space reads back as 11
        // + 2 * 3 = 17 characters.
        if (i + 1 < lines.size() && lines.ends[i] == lines.starts[i + 1]) out += "\r\r\n";
      }
      if (msg == WM_GETTEXTLENGTH) return LRESULT(std::min<size_t>(out.size(), 0xFFFF));
      char* buf = reinterpret_cast<char*>(lp);
      if (!buf || wp == 0) return 0;
      // wp is the buffer size including the NUL, so at most wp - 1 characters are copied.
      size_t n = std::min(out.size(), size_t(wp - 1));
      memcpy(buf, out.data(), n);
      buf[n] = 0;
      return LRESULT(n);
    }
    case EM_SETPASSWORDCHAR:
      d->password = char(wp);
      Redraw(w);
      return 0;
    case EM_GETLINECOUNT:
      return multi ? LRESULT(LinesOf(w).size()) : 1;
    case EM_LINEINDEX: {
      const Lines& lines = LinesOf(w);
      int line = int16_t(wp) == -1 ? lines.Of(d->selEnd) : int(wp);
      return line < int(lines.size()) ? LRESULT(lines.starts[size_t(line)]) : -1;
    }
    case EM_LINEFROMCHAR: {
      int index = int16_t(wp) == -1 ? d->selEnd : int(wp);
      // An index past the text is limited to its length and so gives the last line.
      return LinesOf(w).Of(uint16_t(std::min<int>(index, int(w->text.size()))));
    }
    case EM_LINELENGTH: {
      if (!multi) return LRESULT(w->text.size());
      int index = int16_t(wp) == -1 ? d->selEnd : int(wp);
      const Lines& lines = LinesOf(w);
      size_t line = size_t(lines.Of(uint16_t(index)));
      return lines.ends[line] - lines.starts[line];
    }
    case EM_GETLINE: {
      char* buf = reinterpret_cast<char*>(lp);
      if (!buf) return 0;
      uint16_t size;
      // The buffer's first two bytes hold its size and must be read before the line overwrites
      // them. No NUL is added; the caller relies on the returned count.
      memcpy(&size, buf, 2);
      const Lines& lines = LinesOf(w);
      if (wp >= lines.size()) return 0;
      uint16_t start = lines.starts[wp], end = lines.ends[wp];
      size_t n = std::min<size_t>(size, end - start);
      memcpy(buf, w->text.data() + start, n);
      return LRESULT(n);
    }
    case EM_GETFIRSTVISIBLELINE:
      return d->firstLine;
    case EM_LINESCROLL:
      if (multi) {
        d->firstLine =
            std::clamp<int>(d->firstLine + int16_t(LOWORD(lp)), 0, int(LinesOf(w).size()) - 1);
        Redraw(w);
        PlaceCaret(w);
      }
      return TRUE;
    case EM_SETTABSTOPS:
      return TRUE;
    case EM_GETRECT:
    case EM_SETRECT:
    case EM_SETRECTNP:
      if (msg == EM_GETRECT && lp) GetClientRect(hwnd, reinterpret_cast<RECT*>(lp));
      return 0;
    case WM_SETFONT:
      // The font is stored before PlaceCaret measures with it. The line cache needs no reset,
      // since LinesOf compares the font.
      w->font = HFONT(wp);
      if (LOWORD(lp)) Redraw(w);
      PlaceCaret(w);
      return 0;
    case WM_ENABLE:
      Redraw(w);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (dc) Paint(w, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    default:
      return DefProc(w, msg, wp, lp);
  }
}

}  // namespace platform::user
