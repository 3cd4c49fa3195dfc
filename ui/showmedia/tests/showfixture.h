// What the show window tests share: slides of plain colours from a counting slide loader, a
// 640 x 480 screen, and a run of the show whose steps a timer plays one by one, each a tenth of
// a second after the last, while the show's own loop runs.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/format.h"
#include "foundation/settings.h"
#include "platform/classlib/wnd.h"
#include "platform/display.h"
#include "platform/platform.h"
#include "platform/surface.h"
#include "platform/testkit/testkit.h"
#include "showmedia/proppak.h"
#include "showmedia/slidepictures.h"
#include "ui/showmedia/controlpanel.h"
#include "ui/showmedia/showview.h"
#include "win/gdi.h"
#include "win/user.h"

namespace showmedia_test {

using namespace showmedia;

struct SlideSpec {
  uint32_t colour = 0xFF0000;  // 0xRRGGBB over the whole screen
  uint16_t effectWord = kDefaultEffectWord;
  int16_t advance = -1;
  bool noBitmap = false;
};

inline uint32_t ScreenPixel(int x, int y) {
  RECT r{int16_t(x), int16_t(y), int16_t(x + 1), int16_t(y + 1)};
  platform::RgbImage image = testkit::ScreenArea(r);
  return image.pixels.empty() ? 0xFFFFFFFFu : image.pixels[0] & 0xFFFFFF;
}

// Steps come this far apart: enough for the idle polls that build the next slide ahead (the
// virtual clock moves while a loop polls).
inline constexpr UINT kStepMillis = 1500;

class ShowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RECT screen;
    GetWindowRect(GetDesktopWindow(), &screen);
    m_screenBefore = screen;
    ASSERT_TRUE(platform::SetScreenSizeForTests(640, 480));
    platform::ClearMessageBoxScript();
    foundation::SetMessageModule(AfxGetInstanceHandle());
    m_beeps = platform::MessageBeepCount();
    m_boxes = platform::MessageBoxCount();
  }
  void TearDown() override {
    testkit::PumpMessages();
    platform::SetScreenSizeForTests(m_screenBefore.right, m_screenBefore.bottom);
  }

  // Slides of the specs; entries start a page each unless pages says otherwise (the index of
  // each slide's page start).
  void Slides(std::vector<SlideSpec> specs, std::vector<uint16_t> pages = {}) {
    m_specs = std::move(specs);
    m_pages = std::move(pages);
    m_loads.assign(m_specs.size(), 0);
    m_loadTimes.clear();
  }

  std::unique_ptr<CShowView> MakeView() {
    auto view =
        std::make_unique<CShowView>([this](int16_t index) { return Load(index); }, m_report);
    for (size_t i = 0; i < m_specs.size(); ++i) {
      auto entry = std::make_unique<CSlideInfo>();
      entry->name = "Slide " + std::to_string(i + 1);
      entry->slideNumber = m_pages.empty() ? uint16_t(i) : m_pages[i];
      view->AddSlideEntry(std::move(entry));
    }
    return view;
  }

  std::unique_ptr<CScriptRecList> Load(int16_t index) {
    if (index < 0 || size_t(index) >= m_specs.size()) return nullptr;
    ++m_loads[size_t(index)];
    if (m_loadTimes.size() <= size_t(index)) m_loadTimes.resize(size_t(index) + 1);
    m_loadTimes[size_t(index)] = GetTickCount();
    const SlideSpec& spec = m_specs[size_t(index)];
    auto list = std::make_unique<CScriptRecList>();
    auto rec = std::make_unique<CSlideRec>();
    rec->x = rec->y = 0;
    rec->width = 640;
    rec->height = 480;
    const bool pageStart = m_pages.empty() || m_pages[size_t(index)] == uint16_t(index);
    rec->wholeSlide = pageStart ? 1 : 0;
    if (!spec.noBitmap) {
      HDC screen = GetDC(0);
      rec->bitmap = CreateCompatibleBitmap(screen, 640, 480);
      HDC memory = CreateCompatibleDC(screen);
      HGDIOBJ was = SelectObject(memory, rec->bitmap);
      const uint32_t c = spec.colour;
      HBRUSH brush = CreateSolidBrush(RGB(c >> 16, (c >> 8) & 0xFF, c & 0xFF));
      RECT all{0, 0, 640, 480};
      FillRect(memory, &all, brush);
      DeleteObject(brush);
      SelectObject(memory, was);
      DeleteDC(memory);
      ReleaseDC(0, screen);
    }
    list->Add(std::move(rec));
    auto props = std::make_unique<CTransitionProps>();
    props->SetAdvance(spec.advance);
    props->SetEffect(int16_t(spec.effectWord & 0xFF));
    props->SetDirectionBits(uint16_t(spec.effectWord & 0x1F00));
    props->SetSpeedBits(uint16_t(spec.effectWord & 0xE000));
    list->Add(std::move(props));
    if (m_extras) m_extras(index, *list);
    return list;
  }

  // Runs the show; the steps run in turn while it runs, and after the last one the show is
  // closed as WM_CLOSE would.
  int16_t Run(CShowView& view, const CVelaroPrefs& prefs,
              std::vector<std::function<void(CShowView&)>> steps, int16_t start = 0) {
    // The start of a show looks at the queue once with nothing there, which moves the virtual
    // clock on to the first step: that one only lets the show begin.
    m_steps = std::move(steps);
    m_steps.insert(m_steps.begin(), [](CShowView&) {});
    m_next = 0;
    m_view = &view;
    s_running = this;
    UINT timer = SetTimer(0, 0, kStepMillis, &StepProc);
    int16_t ran = RunShow(start, prefs, nullptr, "show", false, nullptr, view);
    KillTimer(0, timer);
    s_running = nullptr;
    return ran;
  }

  static void CALLBACK StepProc(HWND, UINT, UINT, DWORD) {
    ShowTest* t = s_running;
    if (!t || !t->m_view) return;
    if (t->m_next < t->m_steps.size()) {
      size_t i = t->m_next++;
      t->m_steps[i](*t->m_view);
    } else if (t->m_next == t->m_steps.size()) {
      ++t->m_next;
      if (HWND h = t->m_view->GetSafeHwnd()) PostMessage(h, WM_CLOSE, 0, 0);
    } else if (++t->m_next > t->m_steps.size() + 50) {
      PostQuitMessage(0);  // a show that did not end
      ADD_FAILURE() << "the show did not end";
    }
  }

  static CVelaroPrefs Prefs() {
    CVelaroPrefs prefs;
    prefs.showPointer = 1;
    return prefs;
  }

  uint32_t Beeps() const { return platform::MessageBeepCount() - m_beeps; }
  int Boxes() const { return platform::MessageBoxCount() - m_boxes; }

  // What a slide carries beside its picture and transition (hyperlinks, media).
  std::function<void(int16_t, CScriptRecList&)> m_extras;
  bool m_report = false;
  std::vector<SlideSpec> m_specs;
  std::vector<uint16_t> m_pages;
  std::vector<int> m_loads;
  std::vector<DWORD> m_loadTimes;  // when each slide was last loaded
  std::vector<std::function<void(CShowView&)>> m_steps;
  size_t m_next = 0;
  CShowView* m_view = nullptr;
  RECT m_screenBefore{};
  uint32_t m_beeps = 0;
  int m_boxes = 0;
  static inline ShowTest* s_running = nullptr;
};

// Three slides of red, green and blue.
inline std::vector<SlideSpec> ThreeSlides() {
  return {{0xFF0000}, {0x00FF00}, {0x0000FF}};
}

}  // namespace showmedia_test
