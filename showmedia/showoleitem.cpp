// The slide show's OLE items.
#include "showmedia/showoleitem.h"

#include <algorithm>
#include <cstdio>

#include "foundation/alloc.h"
#include "foundation/format.h"
#include "foundation/waitcursor.h"
#include "win/user.h"

namespace showmedia {

namespace {

// The show's error "OLE launch failed", at its module and place in the show.
constexpr uint16_t kOleLaunchFailed = 5529;

// Ties OLE items to their document's list and runs the play cycle. Constructing an item adds it to
// the list and destroying it takes it out, so the list holds the living items that have a
// document. Play sets the playing flag and activates the object; the closed notification, arriving
// in OnChange, clears the flag and tells the show window. Clones draw their names from one counter
// shared by the whole program.
uint16_t g_cloneCounter = 0;

}  // namespace

CShowOleItem* CShowClientDoc::GetNextItem(size_t& position, bool* marked) const {
  if (position >= m_items.size()) return nullptr;
  CShowOleItem* item = m_items[position++];
  if (marked) *marked = item->IsMarked();
  return item;
}

// Each delete runs the item's destructor, which erases it from m_items, so the loop ends although
// nothing is removed here.
void CShowClientDoc::Close() {
  while (!m_items.empty()) delete m_items.front();
}

CShowOleItem::CShowOleItem(CShowClientDoc* document)
    : COleClientItem(document), m_showDoc(document) {
  if (m_showDoc) m_showDoc->m_items.push_back(this);
}

CShowOleItem::CShowOleItem(CShowClientDoc* document, int32_t first, int32_t second)
    : CShowOleItem(document) {
  firstValue = first;
  secondValue = second;
}

CShowOleItem::CShowOleItem(const CShowOleItem& source)
    : CShowOleItem(source.m_showDoc, source.firstValue, source.secondValue) {
  // The delegated constructor leaves the item marked; a clone starts unmarked.
  m_marked = false;
  m_rect = source.m_rect;
  char name[32];
  std::snprintf(name, sizeof name, "ONXSP #%04d", unsigned(g_cloneCounter++));
  CreateCloneFrom(const_cast<CShowOleItem*>(&source), name);
}

CShowOleItem::~CShowOleItem() {
  if (m_showDoc) {
    auto& items = m_showDoc->m_items;
    items.erase(std::remove(items.begin(), items.end(), this), items.end());
  }
}

// The caller owns the result, but the copy constructor has also listed it in the source's
// document, if any, whose Close deletes it if it is still there.
CShowOleItem* CShowOleItem::Clone() const {
  return foundation::TryNew<CShowOleItem>(*this).release();
}

int16_t CShowOleItem::FindVerb(const char* name, int16_t& index) {
  return FindClassVerb(name, index) ? 1 : 0;
}

int16_t CShowOleItem::Play(const RECT& rect, HWND showWindow) {
  if (m_playing) return 0;
  m_playing = true;
  m_window = showWindow;
  try {
    if (!m_lpObject || GetType() == UINT(OT_STATIC)) return 0;
  } catch (const COleException&) {
    return 0;
  }
  int16_t verb = 0;
  if (!FindVerb("Play", verb)) return 0;
  try {
    SetBounds(&rect);
    if (HDC dc = GetDC(showWindow)) {
      Draw(dc, &rect);
      ReleaseDC(showWindow, dc);
    }
    // On success the playing flag stays set until OnChange hears OLE_CLOSED, which blocks a second
    // Play meanwhile.
    Activate(UINT(verb), TRUE, TRUE, showWindow, &rect);
    return 1;
  } catch (const COleException& e) {
    ReportError(e.m_status);
  } catch (const std::exception&) {
    foundation::ShowMessageFmt(kOleLaunchFailed, nullptr, 0, MB_OK | MB_ICONEXCLAMATION,
                               showWindow);
  }
  m_playing = false;
  return 0;
}

void CShowOleItem::ShowWaitCursor(bool on) {
  m_wait.Show(on);
}

void CShowOleItem::UpdateRectangle() {
  RECT bounds{};
  bool has = false;
  try {
    has = m_lpObject && GetBounds(&bounds);
  } catch (const COleException&) {
    has = false;
  }
  m_rect = has ? bounds : RECT{0, 0, 100, 100};
}

void CShowOleItem::OnChange(OLE_NOTIFICATION notification) {
  if (notification != OLE_CLOSED) return;
  // Posted, not sent, so the notification doesn't wait for the window to handle it.
  if (m_window) PostMessage(m_window, kShowObjectClosedMessage, 0, 0);
  m_playing = false;
}

void CShowOleItem::WaitForServer() {
  ShowWaitCursor(true);
  COleClientItem::WaitForServer();
  ShowWaitCursor(false);
}

}  // namespace showmedia
