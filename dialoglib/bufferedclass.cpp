/*
 * Gives controls flicker-free painting by drawing into a bitmap and copying it to the window. Both
 * classes paint through PaintFrom and differ in who owns the bitmap: buffered controls share the
 * one in Buffer(), redraw it on each paint and free it with the last window, while cached controls
 * keep a handle and a valid flag in their window's extra bytes and call Draw only when the flag is
 * clear.
 */
#include "dialoglib/bufferedclass.h"

#include "dialoglib/libraryreset.h"

namespace quilmar {

namespace {

// The library's one off-screen bitmap of the buffered controls.
struct SharedBuffer {
  HBITMAP bitmap = 0;
  int16_t width = 0, height = 0;
  int windows = 0;
};

SharedBuffer& Buffer() {
  static SharedBuffer b;
  return b;
}

void FreeBuffer() {
  SharedBuffer& b = Buffer();
  if (b.bitmap) DeleteObject(b.bitmap);
  // The window count is reset too, which is why OnDestroy checks that it is above zero before
  // counting down.
  b = SharedBuffer{};
}

void AddBufferReset() {
  // The static initializer runs once, so the reset is registered once however many windows are
  // created.
  static const bool s_added = (AddLibraryReset(&FreeBuffer), true);
  (void)s_added;
}

HBITMAP WindowBitmap(HWND hwnd, int cx, int cy) {
  HDC dc = GetDC(hwnd);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, cx, cy);
  ReleaseDC(hwnd, dc);
  return bitmap;
}

// Paints a window from a bitmap, after `draw` when it is given.
template <typename DrawFn>
void PaintFrom(HWND hwnd, HBITMAP bitmap, DrawFn draw) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  // Without a bitmap or while hidden nothing is drawn, but BeginPaint and EndPaint still run to
  // validate the window.
  if (bitmap && IsWindowVisible(hwnd)) {
    RECT client;
    GetClientRect(hwnd, &client);
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, bitmap);
    draw(memory, client);
    BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
  }
  EndPaint(hwnd, &ps);
}

constexpr int kValidWord = 0;
constexpr int kBitmapWord = 2;

}  // namespace

LRESULT CBufferedControlClass::OnCreate(LPARAM create) {
  AddBufferReset();
  ++Buffer().windows;
  return CControlClass::OnCreate(create);
}

LRESULT CBufferedControlClass::OnDestroy() {
  SharedBuffer& b = Buffer();
  if (b.windows > 0 && --b.windows == 0) FreeBuffer();
  return CControlClass::OnDestroy();
}

LRESULT CBufferedControlClass::OnEraseBkgnd(WPARAM) {
  return 1;
}

LRESULT CBufferedControlClass::OnSize(WPARAM, WORD cx, WORD cy) {
  SharedBuffer& b = Buffer();
  int16_t w = int16_t(cx), h = int16_t(cy);
  // The buffer only grows, each side on its own: 100x20 followed by 50x60 gives 100x60. Losing the
  // old content does no harm, as each paint draws anew.
  if (w > b.width || h > b.height) {
    if (w > b.width) b.width = w;
    if (h > b.height) b.height = h;
    if (b.bitmap) DeleteObject(b.bitmap);
    b.bitmap = WindowBitmap(Window(), b.width, b.height);
    InvalidateRect(Window(), nullptr, TRUE);
    UpdateWindow(Window());
  }
  return Default();
}

LRESULT CBufferedControlClass::OnPaint() {
  PaintFrom(Window(), Buffer().bitmap,
            [this](HDC memory, const RECT& client) { Draw(memory, client); });
  return 0;
}

HBITMAP CBufferedControlClass::SharedBitmap() {
  return Buffer().bitmap;
}

SIZE CBufferedControlClass::SharedBitmapSize() {
  return SIZE{Buffer().width, Buffer().height};
}

int CBufferedControlClass::BufferedWindows() {
  return Buffer().windows;
}

CCachedControlClass::CCachedControlClass()
    : m_cachedWords(int16_t(CControlClass::GetWindowExtra())) {}

int CCachedControlClass::GetWindowExtra() {
  // Two words: the valid flag at offset 0 and the bitmap at offset 2.
  return m_cachedWords + 4;
}

void CCachedControlClass::InvalidateCache() {
  SetWindowWord(Window(), m_cachedWords + kValidWord, 0);
}

HBITMAP CCachedControlClass::CachedBitmap() const {
  return HBITMAP(GetWindowWord(Window(), m_cachedWords + kBitmapWord));
}

LRESULT CCachedControlClass::OnCreate(LPARAM create) {
  SetWindowWord(Window(), m_cachedWords + kValidWord, 0);
  SetWindowWord(Window(), m_cachedWords + kBitmapWord, 0);
  return CControlClass::OnCreate(create);
}

LRESULT CCachedControlClass::OnDestroy() {
  if (HBITMAP b = CachedBitmap()) DeleteObject(b);
  // Zero means no bitmap, so it can't be deleted twice.
  SetWindowWord(Window(), m_cachedWords + kBitmapWord, 0);
  return CControlClass::OnDestroy();
}

LRESULT CCachedControlClass::OnEraseBkgnd(WPARAM) {
  return 1;
}

LRESULT CCachedControlClass::OnSize(WPARAM, WORD cx, WORD cy) {
  // A size without area keeps the old bitmap. A new one has undefined content, so the cache is
  // invalidated before UpdateWindow paints at once.
  if (int16_t(cx) > 0 && int16_t(cy) > 0) {
    if (HBITMAP old = CachedBitmap()) DeleteObject(old);
    SetWindowWord(Window(), m_cachedWords + kBitmapWord,
                  WORD(WindowBitmap(Window(), int16_t(cx), int16_t(cy))));
    InvalidateCache();
    InvalidateRect(Window(), nullptr, TRUE);
    UpdateWindow(Window());
  }
  return Default();
}

LRESULT CCachedControlClass::OnPaint() {
  PaintFrom(Window(), CachedBitmap(), [this](HDC memory, const RECT& client) {
    // Returning early skips only the drawing; PaintFrom still copies the bitmap.
    if (GetWindowWord(Window(), m_cachedWords + kValidWord)) return;
    Draw(memory, client);
    SetWindowWord(Window(), m_cachedWords + kValidWord, 1);
  });
  return 0;
}

LRESULT CCachedControlClass::SetScheme(WPARAM id) {
  // Invalidating first means a repaint during the base call would already use a fresh drawing.
  InvalidateCache();
  return CControlClass::SetScheme(id);
}

}  // namespace quilmar
