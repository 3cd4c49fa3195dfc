/*
 * Keeps a show's slide entries in order, tells where each page begins, and tracks the current and
 * previous slide indexes. The view owns its entries and hands out plain pointers to them. The view
 * constructed last can be reached through a file-level pointer.
 */
#include "showmedia/ui/showview.h"

#include <algorithm>
#include <utility>

namespace showmedia {

namespace {
CShowView* g_showView = nullptr;
}

struct CShowView::Impl {};

CShowView::CShowView(SlideLoader loader, bool reportMissingFiles)
    : m_loader(std::move(loader)), m_reportMissing(reportMissingFiles) {
  g_showView = this;
}

CShowView::~CShowView() {
  m_closing = true;
  // An older view that goes away must not clear the pointer of a newer one.
  if (g_showView == this) g_showView = nullptr;
}

CShowView* CShowView::Current() { return g_showView; }

void CShowView::AddSlideEntry(std::unique_ptr<CSlideInfo> entry) {
  m_slides.push_back(std::move(entry));
}

CSlideInfo* CShowView::SlideEntry(int16_t index) const {
  if (index < 0 || index >= SlideCount()) return nullptr;
  return m_slides[size_t(index)].get();
}

int16_t CShowView::BuildGroupStart(int16_t index) const {
  CSlideInfo* entry = SlideEntry(index);
  if (!entry) return 0;
  // The stored number is held within 0 and the entry's own index: at index 4, a 2 gives 2 and a 7
  // gives 4.
  int16_t start = int16_t(entry->slideNumber);
  return start < 0 ? 0 : std::min(start, index);
}

bool CShowView::StartsPage(int16_t index) const {
  CSlideInfo* entry = SlideEntry(index);
  return entry && entry->slideNumber == uint16_t(index);
}

bool CShowView::SetCurrentSlide(int16_t index) {
  int16_t count = SlideCount();
  if (count <= 0) return false;
  // Out-of-range requests go to the nearest end: with 6 slides, 9 becomes 5. If that is already
  // current, m_previous is left alone.
  index = std::clamp<int16_t>(index, 0, int16_t(count - 1));
  if (index == m_current) return false;
  m_previous = m_current;
  m_current = index;
  return true;
}

void CShowView::NextSlide() {}
void CShowView::PreviousSlide() {}
void CShowView::FirstSlide() {}
void CShowView::LastSlide() {}
void CShowView::GoToSlide(int16_t) {}
void CShowView::ShowCurrentSlide(int16_t, bool, bool, const RECT*) {}
void CShowView::TogglePause() { m_paused = !m_paused; }
void CShowView::PrebuildNextSlide() {}

LRESULT CShowView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return CWnd::WindowProc(message, wParam, lParam);
}

int16_t RunShow(int16_t, const CVelaroPrefs&, CEffectArray*, const char*, bool, const RECT*,
                CShowView&) {
  return 0;
}

}  // namespace showmedia
