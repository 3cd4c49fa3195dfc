// The panel background: a solid colour, a gradient of bands, a hatch, an
// 8 x 8 pattern, or whatever the parent draws.
#include <algorithm>
#include <cstdlib>

#include "dialoglib/classic.h"
#include "dialoglib/frame.h"
#include "dialoglib/windowwords.h"
#include "dialoglib/wndprocs.h"

namespace quilmar {

namespace {

// One pattern to a line, one byte to a row of eight pixels. The first also serves for an index out
// of range.
constexpr uint8_t kPatterns[8][8] = {
    {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA},
    {0xBB, 0xEE, 0xBB, 0xEE, 0xBB, 0xEE, 0xBB, 0xEE},
    {0xAA, 0xFF, 0xAA, 0xFF, 0xAA, 0xFF, 0xAA, 0xFF},
    {0xBB, 0xFF, 0xEE, 0xFF, 0xBB, 0xFF, 0xEE, 0xFF},
    {0xBF, 0xFF, 0xFB, 0xFF, 0xBF, 0xFF, 0xFB, 0xFF},
    {0x38, 0x74, 0xEE, 0x47, 0x87, 0xC5, 0xCE, 0x5C},
    {0x00, 0xDF, 0xDF, 0xDF, 0x00, 0xFB, 0xFB, 0xFB},
    {0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F},
};

// The result may be QM_SCHEMECOLOR, a marker rather than a colour; it has to be replaced or
// resolved before drawing.
COLORREF Color(HWND hwnd, int word) {
  return COLORREF(GetWindowLong(hwnd, word));
}

// A COLORREF keeps red in its low byte, then green, then blue, so the shifts are 0, 8 and 16.
int Channel(COLORREF c, int shift) {
  return int((c >> shift) & 0xFF);
}

// Bands of colour from a to b along the length; nothing when the two are
// equal or the length is empty.
void Gradient(HDC dc, const RECT& client, bool vertical, COLORREF a, COLORREF b) {
  const int length = vertical ? client.bottom - client.top : client.right - client.left;
  if (length <= 0) return;
  int diffs[3];
  int n = 0;
  for (int i = 0; i < 3; ++i) {
    diffs[i] = Channel(b, 8 * i) - Channel(a, 8 * i);
    n = std::max(n, std::abs(diffs[i]));
  }
  if (n == 0) return;
  // There are no more bands than the widest channel difference has steps, nor more than there are
  // pixels. For a length of 250 and a difference of 100, n is 100, the rounded band size (50 +
  // 250) / 100 = 3, and n is then recounted as 253 / 3 = 84.
  n = std::min(n, length);
  const int size = std::max(1, (n / 2 + length) / n);
  n = (length + size) / size;
  for (int k = 1; k <= n; ++k) {
    int c[3];
    // k starts at 1, so the first band is already one step away from a, and b itself belongs to k
    // = n.
    for (int i = 0; i < 3; ++i) c[i] = Channel(a, 8 * i) + diffs[i] * k / n;
    RECT band = client;
    const int from = (k - 1) * size;
    if (vertical) {
      band.top = int16_t(client.top + from);
      // The last band is cut at the client edge: in the example it starts at 249 and is one pixel
      // deep.
      band.bottom = int16_t(std::min<int>(client.bottom, band.top + size));
    } else {
      band.left = int16_t(client.left + from);
      band.right = int16_t(std::min<int>(client.right, band.left + size));
    }
    // Rounding up can give one band too many. With length 300 and difference 100, band 101 would
    // start at 300 and is empty.
    if (band.right <= band.left || band.bottom <= band.top) break;
    FillSolid(dc, band, RGB(c[0], c[1], c[2]));
  }
}

void Paint(HWND hwnd, HDC dc) {
  if (!IsWindowVisible(hwnd)) return;
  SchemeAccess scheme(int16_t(GetWindowWord(hwnd, kBackgroundScheme)));
  // Without its scheme the panel draws nothing, not even a plain ground.
  if (!scheme) return;
  RECT client;
  GetClientRect(hwnd, &client);
  const COLORREF a = Color(hwnd, kBackgroundColorA), b = Color(hwnd, kBackgroundColorB);
  const int index = int16_t(GetWindowWord(hwnd, kBackgroundPattern));
  switch (GetWindowLong(hwnd, GWL_STYLE) & 0x07) {
    case BKS_HGRADIENT:
    case BKS_VGRADIENT:
      Gradient(dc, client, (GetWindowLong(hwnd, GWL_STYLE) & 0x07) == BKS_VGRADIENT,
               a == QM_SCHEMECOLOR ? RGB(255, 255, 255) : a,
               b == QM_SCHEMECOLOR ? RGB(0, 0, 0) : b);
      break;
    case BKS_HATCH: {
      HBRUSH hatch = CreateHatchBrush(index, scheme.Resolve(a, 1));
      if (!hatch) break;
      // In opaque mode the gaps between the hatch lines are filled with the background colour; a
      // transparent mode would leave them unpainted.
      SetBkMode(dc, OPAQUE);
      SetBkColor(dc, scheme.Resolve(b, 13));
      FillRect(dc, &client, hatch);
      DeleteObject(hatch);
      break;
    }
    case BKS_PATTERN: {
      const uint8_t* rows = BackgroundPattern(index);
      // CreateBitmap wants each row padded to 16 bits, so the eight row bytes go to the even
      // places 0 to 14 and the odd ones stay zero.
      uint8_t bits[16] = {};
      for (int i = 0; i < 8; ++i) bits[2 * i] = rows[i];
      HBITMAP bitmap = CreateBitmap(8, 8, 1, 1, bits);
      HBRUSH pattern = bitmap ? CreatePatternBrush(bitmap) : HBRUSH(0);
      if (pattern) {
        // A monochrome brush paints its clear bits in the text colour and
        // its set bits in the background colour.
        SetTextColor(dc, scheme.Resolve(a, 1));
        SetBkColor(dc, scheme.Resolve(b, 13));
        FillRect(dc, &client, pattern);
        DeleteObject(pattern);
      }
      if (bitmap) DeleteObject(bitmap);
      break;
    }
    case BKS_OWNERDRAW: {
      DRAWITEMSTRUCT di{};
      di.CtlType = 0;
      di.CtlID = GetWindowWord(hwnd, GWW_ID);
      di.hwndItem = hwnd;
      di.hDC = dc;
      di.rcItem = client;
      di.itemData = scheme.Color(13);
      // SendMessage returns only after the parent has drawn, so the structure on the stack and the
      // DC stay valid for it. Without a parent nothing is drawn.
      if (HWND parent = GetParent(hwnd)) SendMessage(parent, WM_DRAWITEM, 0, LPARAM(&di));
      break;
    }
    default:
      FillSolid(dc, client, scheme.Resolve(a, 13));
      break;
  }
}

int WordOfCode(WPARAM code) {
  // Codes other than 15 and 16 give -1, which the colour messages answer with QCM_NOCOLOR.
  return code == 15 ? kBackgroundColorA : code == 16 ? kBackgroundColorB : -1;
}

}  // namespace

const uint8_t* BackgroundPattern(int index) {
  // The index comes from a window word that anyone may set, so it is checked here; the result is
  // never null and has eight rows.
  return kPatterns[index >= 0 && index < 8 ? index : 0];
}

LRESULT BackgroundProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE: {
      // The defaults are stored first, so a window created without parameters has scheme colours
      // and pattern 0.
      SetWindowWord(hwnd, kBackgroundScheme, 0);
      SetWindowLong(hwnd, kBackgroundColorA, LONG(QM_SCHEMECOLOR));
      SetWindowLong(hwnd, kBackgroundColorB, LONG(QM_SCHEMECOLOR));
      SetWindowWord(hwnd, kBackgroundPattern, 0);
      const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lp);
      if (const auto* data = cs ? static_cast<const uint8_t*>(cs->lpCreateParams) : nullptr) {
        // The parameter block needs at least ten bytes: the pattern in two, then the colours at
        // offsets 2 and 6, low byte first. Reading single bytes avoids unaligned access, and the
        // unsigned cast keeps the shift by 24 out of the sign bit of an int.
        auto dword = [&](int at) {
          return LONG(data[at] | data[at + 1] << 8 | data[at + 2] << 16 |
                      uint32_t(data[at + 3]) << 24);
        };
        SetWindowWord(hwnd, kBackgroundPattern, WORD(data[0] | data[1] << 8));
        SetWindowLong(hwnd, kBackgroundColorA, dword(2));
        SetWindowLong(hwnd, kBackgroundColorB, dword(6));
      }
      return 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (dc) Paint(hwnd, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      // Claims the erasing as done; the ground is drawn in WM_PAINT alone, which avoids a flash
      // between the two.
      return 1;
    case WM_NCHITTEST:
      // Lets mouse input pass to the windows beneath it in the same thread, so the panel doesn't
      // catch clicks meant for them.
      return HTTRANSPARENT;
    case QCM_GETMINSIZE:
      return 0;
    case QCM_GETSCHEME:
      // The scheme travels in the high word; the low word is zero.
      return MAKELONG(0, GetWindowWord(hwnd, kBackgroundScheme));
    case QCM_SETSCHEME:
      SetWindowWord(hwnd, kBackgroundScheme, wp);
      if (lp) Redraw(hwnd);
      return 0;
    case QCM_GETCOLOR: {
      int word = WordOfCode(wp);
      if (word < 0) return QCM_NOCOLOR;
      SchemeAccess scheme(int16_t(GetWindowWord(hwnd, kBackgroundScheme)));
      if (!scheme) return QCM_NOCOLOR;
      // Passes Resolve the same second arguments, 1 and 13, as the hatch and pattern drawing do.
      return LRESULT(scheme.Resolve(Color(hwnd, word), wp == 15 ? 1 : 13));
    }
    case QCM_SETCOLOR: {
      int word = WordOfCode(wp);
      if (word < 0) return QCM_NOCOLOR;
      // The value is stored unresolved, so sending QM_SCHEMECOLOR returns the panel to the
      // scheme's colour.
      SetWindowLong(hwnd, word, LONG(lp));
      Redraw(hwnd);
      return 0;
    }
    case QCM_SETSTYLE: {
      bool changed = ReplaceStyleWord(hwnd, WORD(wp));
      // A changed style is redrawn even when the caller asked for no redraw.
      if (lp || changed) Redraw(hwnd);
      return 0;
    }
    default:
      return DefWindowProc(hwnd, msg, wp, lp);
  }
}

}  // namespace quilmar

WINAPI_BEGIN

LRESULT CALLBACK BACKGROUNDWNDPROC(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // CALLBACK gives this function the calling convention Windows expects of a window procedure; it
  // only forwards.
  return quilmar::BackgroundProc(hwnd, msg, wp, lp);
}

WINAPI_END
