// The slide show's OLE items: objects that play when their slide is shown. An item keeps the
// rectangle it plays in, two values of the show's record, whether it is playing and the show
// window that hears when the object closes. The items belong to the show's own client
// document, which deletes those left when it closes.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/waitcursor.h"
#include "platform/classlib/oleclient.h"
#include "win/windows.h"

namespace showmedia {

class CShowOleItem;

// The message the show window gets when a playing object closes.
inline constexpr UINT kShowObjectClosedMessage = WM_USER + 100;

class CShowClientDoc : public COleClientDoc {
 public:
  CShowClientDoc() = default;
  ~CShowClientDoc() override { Close(); }
  // The items in order: a position of 0 starts; null at the end.
  CShowOleItem* GetNextItem(size_t& position, bool* marked) const;
  // Deletes every item, first to last, until none is left.
  void Close();
  const std::vector<CShowOleItem*>& Items() const { return m_items; }

 private:
  friend class CShowOleItem;
  std::vector<CShowOleItem*> m_items;
};

class CShowOleItem : public COleClientItem {
 public:
  explicit CShowOleItem(CShowClientDoc* document);
  CShowOleItem(CShowClientDoc* document, int32_t firstValue, int32_t secondValue);
  // A clone of the source's object named "ONXSP #" and the run's next clone number.
  CShowOleItem(const CShowOleItem& source);
  CShowOleItem& operator=(const CShowOleItem&) = delete;
  ~CShowOleItem() override;

  // A clone (new, owned by the caller); null when memory runs out.
  [[nodiscard]] virtual CShowOleItem* Clone() const;
  virtual int16_t FindVerb(const char* name, int16_t& index);
  // Plays the object with its "Play" verb in the rectangle of the show window: once while it
  // plays; not a static object; 0 without a verb containing PLAY (the item then stays
  // marked playing). 1 when it was activated.
  virtual int16_t Play(const RECT& rect, HWND showWindow);
  virtual void ShowWaitCursor(bool on);
  // The rectangle becomes the object's bounds, or (0, 0, 100, 100) for a blank object.
  virtual void UpdateRectangle();
  virtual bool IsMarked() const { return m_marked; }

  bool IsPlaying() const { return m_playing; }
  const RECT& Rectangle() const { return m_rect; }
  void SetRectangle(const RECT& rect) { m_rect = rect; }
  int32_t firstValue = 0, secondValue = 0;

 protected:
  // On "closed" the show window is told and the item stops playing.
  void OnChange(OLE_NOTIFICATION notification) override;
  void WaitForServer() override;

 private:
  CShowClientDoc* m_showDoc;
  bool m_playing = false;
  bool m_marked = true;
  HWND m_window = 0;
  RECT m_rect{};
  foundation::CWaitCursorCounter m_wait;
};

}  // namespace showmedia
