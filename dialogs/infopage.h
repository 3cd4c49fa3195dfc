// A page of the program's information: a dialog that shows the picture and the text of one
// page id, the "textdata" resource of the same id.
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/qmdialog.h"
#include "framework/eventmap.h"
#include "win/wintypes.h"

namespace dialogs {

inline constexpr uint16_t kInfoPageTemplate = 101;

// The items of the information page.
enum : uint16_t {
  INFOITEM_PICTURE = 200,
  INFOITEM_TEXT = 201,
};

// The picture of the page's id and its text (up to its first zero byte, within its size);
// without one the text stays "-blank-". The page is the id of the command that opens it.
class CInfoPageDialog : public CQmModalDialog {
 public:
  CInfoPageDialog();
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  int16_t OnInitDialog(HWND focus) override;
  uint16_t PageId() const { return m_page; }

 private:
  class CEnd : public framework::CEventTarget {
   public:
    explicit CEnd(CInfoPageDialog& dialog) : m_dialog(dialog) {}
    int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventRouter* sender) override;

   private:
    CInfoPageDialog& m_dialog;
  };
  uint16_t m_page = 0;
  CEnd m_end{*this};
  framework::EventMapEntry m_map[3];
};

// The text of a "textdata" resource of the module: up to its first zero byte, within its
// size; empty without one.
std::string LoadTextData(HINSTANCE module, uint16_t id);

}  // namespace dialogs
