// The program's message dialog, which takes the place of the system message box so that
// messages look like every other dialog (template 50: the buttons the style asks for, its
// icon, a text wrapped at a third of the screen and a Help button), and the about box with
// its blinking item, its credits, which stand still for four seconds and then scroll, and its
// six buttons that open the pages of the program's information.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "dialogs/infopage.h"
#include "dialogs/qmdialog.h"
#include "dialogs/upcalls.h"
#include "foundation/upcalls.h"
#include "framework/eventmap.h"

namespace app {

inline constexpr uint16_t kMessageTemplate = 50;
inline constexpr uint16_t kAboutTemplate = 100;

// The items of the message templates.
enum : uint16_t {
  MSGITEM_OK = 1,
  MSGITEM_CANCEL = 2,
  MSGITEM_ABORT = 3,
  MSGITEM_RETRY = 4,
  MSGITEM_IGNORE = 5,
  MSGITEM_YES = 6,
  MSGITEM_NO = 7,
  MSGITEM_HELP = 8,
  MSGITEM_TEXT = 10,
  MSGITEM_ICON = 12,
};

// How each of the buttons 1 to 7 is shown for a style: SW_HIDE, SW_SHOW for the button in
// the default position, SW_SHOWNA for the others. Index 0 is button 1 (OK).
std::array<int, 7> MessageButtonShows(uint16_t style);
// The icon resource of the style's icon bits; 0 for none.
uint16_t MessageIconId(uint16_t style);
// The width a message text wraps at: a third of the full-screen width.
int16_t MessageWrapWidth();

class CMessageDialog : public dialogs::CQmModalDialog {
 public:
  CMessageDialog(const std::string& text, const std::string& caption, uint16_t style,
                 uint16_t templateId = kMessageTemplate);
  ~CMessageDialog() override;

  // The window exists: caption, buttons, icon, text and the size fitted to it.
  int16_t OnInitDialog(HWND focus) override;
  // Runs the dialog centred on the screen over the active window; the button that ended it.
  int16_t Run();

  const std::string& Text() const { return m_text; }
  uint16_t Style() const { return m_style; }

 protected:
  // The button targets: 1 to 7 end the dialog with their id, Help asks for help.
  class CButtonTarget : public framework::CEventTarget {
   public:
    explicit CButtonTarget(CMessageDialog& dialog) : m_dialog(dialog) {}
    int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventRouter* sender) override;

   private:
    CMessageDialog& m_dialog;
  };
  virtual void OnButton(uint16_t id);
  virtual void OnHelp() {}
  virtual bool ShowsHelp() { return false; }

  std::string m_text;
  std::string m_caption;
  uint16_t m_style;
  CButtonTarget m_buttons{*this};
  framework::EventMapEntry m_map[10];
};

// The message dialog with a Help button: shown when the help context is not 0 and its help
// (its own file when one is named, else the program's) can be shown.
class CHelpMessageDialog : public CMessageDialog {
 public:
  CHelpMessageDialog(const std::string& text, uint16_t helpContext, uint16_t style,
                     const std::string& helpFile, uint16_t templateId = kMessageTemplate);

  uint16_t HelpContext() const { return m_helpContext; }

 protected:
  void OnButton(uint16_t id) override;
  void OnHelp() override;
  bool ShowsHelp() override;

 private:
  uint16_t m_helpContext;
  std::string m_helpFile;
  bool m_ownHelpFile;
};

// The message dialog being built, null when none is.
CMessageDialog* CurrentMessageDialog();

// The program's ways of showing a message; the button that ended it (-1 when no dialog could
// be made).
int16_t ShowQmMessageBox(const std::string& text, const std::string& caption, uint16_t style,
                         uint16_t templateId);
int16_t ShowMessageDialog(const std::string& text, uint16_t helpContext, uint16_t style,
                          const std::string& helpFile);
int16_t ShowMessageDialogWithTemplate(uint16_t templateId, const std::string& text,
                                      uint16_t helpContext, uint16_t style,
                                      const std::string& helpFile);
// Runs a modal dialog over the active window within the whole screen; its result.
int16_t RunCentredDialog(dialogs::CQmModalDialog& dialog);
// Serves the program's message box with the message dialog (foundation's and the dialog
// framework's calls up), in the tables the program's start installs.
void AddMessageDialogCalls(foundation::Upcalls& calls, dialogs::DialogUpcalls& dialogCalls);

// The about box's information buttons: each opens the information page of its own id (the
// "textdata" resource of that id).
inline constexpr std::array<uint16_t, 6> kAboutInfoButtons = {100, 106, 120, 109, 111, 115};

// The about box: the user and company of the product's settings, the blinking item 113, the
// credits ("textdata" 101) in item 105, still for 4000 ms, then one pixel up a tick, and the
// information buttons.
class CAboutDialog : public dialogs::CQmModalDialog {
 public:
  CAboutDialog();
  ~CAboutDialog() override;

  int16_t OnInitDialog(HWND focus) override;
  // One tick of its 50 ms timer at the time now (GetTickCount's).
  void Tick(uint32_t now);
  int16_t ScrollPosition() const { return m_scroll; }
  int16_t BlinkCounter() const { return m_blink; }
  const std::string& Credits() const { return m_credits; }
  // Draws the credits into the item's DC at the scroll position.
  // With only given, just the lines that cross it are drawn, clipped to it.
  void DrawCredits(HDC dc, const RECT& area, const RECT* only = nullptr) const;
  // While held, the box stays open when another window or program takes the activation;
  // otherwise losing it closes the box with result 1.
  int16_t Hold() const { return m_hold; }
  void SetHold(int16_t hold) { m_hold = hold; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  class CEndTarget : public framework::CEventTarget {
   public:
    explicit CEndTarget(CAboutDialog& dialog) : m_dialog(dialog) {}
    int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventRouter* sender) override;

   private:
    CAboutDialog& m_dialog;
  };
  // The information buttons: the page of the button's id, with the box held open while the
  // page has the activation.
  class CInfoTarget : public framework::CEventTarget {
   public:
    explicit CInfoTarget(CAboutDialog& dialog) : m_dialog(dialog) {}
    int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventRouter* sender) override;

   private:
    CAboutDialog& m_dialog;
  };
  void End();

  CEndTarget m_end{*this};
  CInfoTarget m_info{*this};
  dialogs::CInfoPageDialog m_page;
  framework::EventMapEntry m_map[3 + kAboutInfoButtons.size()];
  UINT m_timer = 0;
  HGLOBAL m_creditsHandle = 0;
  std::string m_credits;
  int16_t m_scroll = 0;
  int16_t m_blink = 0;
  // The ticks since the credits were last drawn whole.
  int16_t m_sinceWhole = -1;
  uint32_t m_opened = 0;
  int16_t m_hold = 0;
};

// The Help menu's About command (320).
class CAboutCommand : public framework::CEventTarget {
 public:
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
};

}  // namespace app
