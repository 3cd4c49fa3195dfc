// The text editor tests' set-up: a plain headless window that hosts one editor as a view
// would (keys and characters to the editor with the Shift state, the blink timer to
// ToggleCaret, the mouse with capture, painting the text and then its selection), a window
// render context at 50 document units a pixel, and the repaints the editor asks for.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "foundation/upcalls.h"
#include "graphics/colorrecord.h"
#include "graphics/interiorfill.h"
#include "graphics/stockattributes.h"
#include "graphics/windowcontext.h"
#include "platform/testkit/testkit.h"
#include "text/editselection.h"
#include "text/tests/textfixture.h"
#include "text/textdraw.h"
#include "text/texteditor.h"
#include "text/typingqueue.h"
#include "textengine/layoutobject.h"
#include "textengine/textlayout.h"
#include "textengine/textposition.h"
#include "win/user.h"

namespace text::test {

class EditorTest : public TextBlockTest {
 protected:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 120;
  static constexpr int32_t kUnitsPerPixel = 50;

  void SetUp() override {
    TextBlockTest::SetUp();
    s_current = this;
    foundation::Upcalls calls = foundation::GetUpcalls();
    AddTypingTimerCall(calls);
    m_calls = std::make_unique<foundation::CScopedUpcalls>(calls);
    WNDCLASS wc{};
    wc.lpfnWndProc = &HostProc;
    wc.lpszClassName = "TextEditHost";
    RegisterClass(&wc);
    m_window = CreateWindow("TextEditHost", "", WS_POPUP | WS_VISIBLE, 10, 10, kWidth, kHeight, 0,
                            0, 0, nullptr);
    ASSERT_NE(m_window, 0);
    ASSERT_TRUE(m_context.InitForWindow(m_window));
    m_context.SetWorldToView(
        geometry::AffineMatrix{1.0 / kUnitsPerPixel, 0, 0, 1.0 / kUnitsPerPixel, 0, 0});
    m_context.SetViewToDevice(geometry::kIdentityMatrix);
    testkit::PumpMessages();
  }
  void TearDown() override {
    m_editor.reset();
    m_block = foundation::SharedRef<CTextBlock>();
    m_context.InitEmpty();
    DestroyWindow(m_window);
    UnregisterClass("TextEditHost", 0);
    testkit::PumpMessages();
    m_calls.reset();
    s_current = nullptr;
    TextBlockTest::TearDown();
  }

  // Edits the block in the window, the caret at the point or at the start.
  CTextEditor& Edit(foundation::SharedRef<CTextBlock> block,
                    const geometry::PointL* point = nullptr, HWND window = 0) {
    m_block = block;
    int16_t error = 1;
    m_editor = std::make_unique<CTextEditor>(window ? window : m_window, &m_context, Own(m_block),
                                             0, 0, &error, point);
    EXPECT_EQ(error, 0);
    if (textengine::CTextLayout* layout = m_editor->Layout()) layout->m_redraw = &Redraw;
    return *m_editor;
  }
  // The characters of the edited text.
  std::string Text() const { return TextOf(*m_block); }
  textengine::TextSelection Selection() const {
    const textengine::CTextLayout* layout = m_editor ? m_editor->Layout() : nullptr;
    return layout && layout->m_selection ? *layout->m_selection : textengine::TextSelection{};
  }
  // A key as the view hands it over.
  int16_t Key(uint16_t key, int16_t shift = 0, uint16_t repeat = 1) {
    return m_editor->HandleKey(EDIT_KEYDOWN, key, repeat, 0, shift);
  }
  int16_t Char(uint16_t character, uint16_t repeat = 1) {
    return m_editor->HandleKey(EDIT_CHAR, character, repeat, 0, 0);
  }
  void Type(const char* text) {
    for (const char* p = text; *p; ++p) Char(uint8_t(*p));
  }
  // Lets the virtual clock run and the window's messages be handled.
  static void Wait(uint32_t ms) {
    platform::ClockAdvance(ms);
    testkit::PumpMessages();
  }
  platform::RgbImage Pixels() const {
    return testkit::ScreenArea(RECT{10, 10, 10 + kWidth, 10 + kHeight});
  }

  static EditorTest* s_current;
  HWND m_window = 0;
  graphics::CWindowContext m_context;
  foundation::SharedRef<CTextBlock> m_block;
  std::unique_ptr<CTextEditor> m_editor;
  std::unique_ptr<foundation::CScopedUpcalls> m_calls;
  // The rectangles the editor asked to repaint, in document units.
  std::vector<geometry::BoundsL> m_repaints;
  std::vector<UINT> m_timers;

  // The repaint callback: records the rectangle and invalidates it in the window.
  static void Redraw(HWND window, const geometry::BoundsL& rect, int16_t,
                     const geometry::TransformRecord&, document::CTextBlock*) {
    if (!s_current) return;
    s_current->m_repaints.push_back(rect);
    const geometry::BoundsL device = s_current->m_context.Transform().WorldToDeviceRect(rect);
    auto clamp = [](int32_t v) { return int16_t(std::clamp(v, -30000, 30000)); };
    RECT r{clamp(device.left - 1), clamp(device.top - 1), clamp(device.right + 1),
           clamp(device.bottom + 1)};
    InvalidateRect(window, &r, TRUE);
  }

 private:
  static LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
    EditorTest* test = s_current;
    CTextEditor* editor = test && test->m_window == window ? test->m_editor.get() : nullptr;
    const int16_t shift = GetKeyState(VK_SHIFT) < 0 ? 1 : 0;
    auto at = [lp]() {
      return geometry::PointL{int16_t(LOWORD(lp)) * kUnitsPerPixel,
                              int16_t(HIWORD(lp)) * kUnitsPerPixel};
    };
    switch (message) {
      case WM_KEYDOWN:
        if (editor) editor->HandleKey(EDIT_KEYDOWN, uint16_t(wp), LOWORD(lp), 0, shift);
        return 0;
      case WM_CHAR:
        if (editor) editor->HandleKey(EDIT_CHAR, uint16_t(wp), LOWORD(lp), 0, shift);
        return 0;
      case WM_TIMER:
        if (test) test->m_timers.push_back(UINT(wp));
        if (editor && wp == TIMER_CARET_BLINK) ToggleCaret(*editor);
        return 0;
      case WM_LBUTTONDOWN:
        if (editor) editor->BeginMouseSelect(at());
        return 0;
      case WM_MOUSEMOVE:
        if (editor) editor->TrackMouseSelect(at());
        return 0;
      case WM_LBUTTONUP:
        if (editor) editor->EndMouseSelect(at());
        return 0;
      case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(window, &ps);
        EndPaint(window, &ps);
        if (test) test->Paint(editor);
        return 0;
      }
      default:
        return DefWindowProc(window, message, wp, lp);
    }
  }
  // The whole text drawn on white, then its selection inverted over it.
  void Paint(CTextEditor* editor) {
    textengine::CTextLayout* layout = editor ? editor->Layout() : nullptr;
    if (layout) textengine::HideTextSelection(layout);
    graphics::CSolidFill white(graphics::MakeRgbColor(255, 255, 255), 1);
    m_context.FillRectangle({0, 0, kWidth * kUnitsPerPixel, kHeight * kUnitsPerPixel}, &white);
    // What the symbols' attributes give a text that has none of its own: black characters.
    graphics::CSolidFill black(graphics::MakeRgbColor(0, 0, 0), 1);
    m_context.SetInteriorFill(&black, true);
    m_context.SetLineFill(graphics::StockAttributes().invisibleLine.get(), false);
    if (m_block) DrawTextBlockUnclipped(&m_context, *Own(m_block), 0, 0);
    if (layout) {
      layout->SetRenderContext(&m_context);
      textengine::ShowTextSelection(layout);
    }
  }
};

inline EditorTest* EditorTest::s_current = nullptr;

}  // namespace text::test
