/*
 * Shows modal messages and the about box. A message is first offered to the unattended answerer;
 * if that gives no answer, a dialog object is built on the stack and run through RunCentredDialog.
 * Its button target receives the events and ends it with the button's id, which becomes the
 * caller's result. The run state points at the innermost running message and is saved and restored
 * around each run. The about box is driven by a timer: ticks blink one item and scroll the credits
 * until End stops the timer and frees the resource.
 */
#include "app/messagedialog.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "app/mainframe.h"
#include "app/runstate.h"
#include "chrome/help.h"
#include "chrome/hintmanager.h"
#include "dialogs/upcalls.h"
#include "dialogs/windowbinding.h"
#include "foundation/format.h"
#include "foundation/settings.h"
#include "foundation/upcalls.h"
#include "framework/mainwindow.h"
#include "platform/unattended.h"
#include "quilmar.h"
#include "win/gdi.h"
#include "win/kernel.h"
#include "win/user.h"

namespace app {

namespace {

using framework::EVT_EXECUTE;
using framework::EVT_QUERY;

// What this file keeps for the run, in the program's state.
struct MessageDialogKept : framework::CStatePart {
  // Not owned: Run sets it and puts the previous value back when the dialog ends.
  CMessageDialog* current = nullptr;
};

MessageDialogKept& Kept() {
  return RunState<MessageDialogKept>(RunPart::kMessageDialog);
}

// A null text becomes an empty one, since a std::string can't be built from null. The window
// argument is ignored; RunCentredDialog takes the active window as parent.
int16_t MessageBoxUpcall(const char* text, int16_t helpContext, uint16_t style, HWND) {
  return ShowMessageDialog(text ? text : "", uint16_t(helpContext), style, std::string());
}

int16_t QmMessageBoxUpcall(const char* text, const char* caption, uint16_t style,
                           uint16_t templateId) {
  return ShowQmMessageBox(text ? text : "", caption ? caption : "", style, templateId);
}

// Falls back when the string is missing or empty; a text longer than 255 characters is cut to fit
// the buffer.
std::string LoadText(uint16_t id, const char* fallback) {
  char text[256] = "";
  if (LoadString(foundation::GetMessageModule(), id, text, sizeof text) <= 0) return fallback;
  return text;
}

// The about box's items and its timer.
enum : uint16_t {
  // At 50 ms a tick, 12 blink ticks make the item change about every 600 ms.
  ABOUT_COMPANY = 104,
  ABOUT_CREDITS = 105,
  ABOUT_BLINK = 113,
  ABOUT_USER = 116,
  ABOUT_TIMER = 1,
  ABOUT_TICK_MS = 50,
  ABOUT_STILL_MS = 4000,
  ABOUT_BLINK_TICKS = 12,
  ABOUT_WHOLE_TICKS = 20,
  ABOUT_CREDITS_ID = 101,
};

}  // namespace

// --- The rules of the message dialog ------------------------------------------------------

std::array<int, 7> MessageButtonShows(uint16_t style) {
  // Entry id - 1 belongs to button id. For MB_YESNO | MB_DEFBUTTON2, Yes and No are shown, then
  // the second row of positions is tried: Cancel and Retry stay hidden, so No alone becomes
  // SW_SHOW. With MB_YESNOCANCEL the same row marks both Cancel and No.
  std::array<int, 7> shows{};
  shows.fill(SW_HIDE);
  const uint16_t buttons = style & MB_TYPEMASK;
  auto show = [&](uint16_t id) { shows[size_t(id - 1)] = SW_SHOWNA; };
  if (buttons == MB_OK || buttons == MB_OKCANCEL) show(MSGITEM_OK);
  if (buttons == MB_OKCANCEL || buttons == MB_YESNOCANCEL || buttons == MB_RETRYCANCEL)
    show(MSGITEM_CANCEL);
  if (buttons == MB_YESNOCANCEL || buttons == MB_YESNO) {
    show(MSGITEM_YES);
    show(MSGITEM_NO);
  }
  if (buttons == MB_ABORTRETRYIGNORE) {
    show(MSGITEM_ABORT);
    show(MSGITEM_IGNORE);
  }
  if (buttons == MB_ABORTRETRYIGNORE || buttons == MB_RETRYCANCEL) show(MSGITEM_RETRY);
  // The default position: first OK, Yes, Abort; second Cancel, No, Retry; third Ignore.
  static const uint16_t kPositions[3][3] = {{MSGITEM_OK, MSGITEM_YES, MSGITEM_ABORT},
                                            {MSGITEM_CANCEL, MSGITEM_NO, MSGITEM_RETRY},
                                            {MSGITEM_IGNORE, 0, 0}};
  const uint16_t def = style & MB_DEFMASK;
  const int position = def == MB_DEFBUTTON2 ? 1 : def == MB_DEFBUTTON3 ? 2 : 0;
  for (uint16_t id : kPositions[position])
    if (id && shows[size_t(id - 1)] != SW_HIDE) shows[size_t(id - 1)] = SW_SHOW;
  return shows;
}

uint16_t MessageIconId(uint16_t style) {
  switch (style & MB_ICONMASK) {
    case MB_ICONSTOP:
      return 0x4003;
    case MB_ICONQUESTION:
      return 0x4004;
    case MB_ICONEXCLAMATION:
      return 0x4005;
    case MB_ICONINFORMATION:
      return 0x4006;
    default:
      return 0;
  }
}

int16_t MessageWrapWidth() {
  // A full-screen width of 1920 gives 640.
  return int16_t(GetSystemMetrics(SM_CXFULLSCREEN) / 3);
}

// --- The message dialog -----------------------------------------------------------------

CMessageDialog::CMessageDialog(const std::string& text, const std::string& caption, uint16_t style,
                               uint16_t templateId)
    : dialogs::CQmModalDialog(templateId, m_map, 0, 0),
      m_text(text),
      m_caption(caption),
      m_style(style) {
  // Ids 1 to 8 fill m_map[0] to m_map[7], and the end mark follows at m_map[8]. A new item id
  // needs room in the array's fixed size.
  for (uint16_t id = MSGITEM_OK; id <= MSGITEM_HELP; ++id)
    framework::InitEventMapEntry(id, &m_buttons, 0, &m_map[id - 1]);
  framework::InitEventMapEnd(&m_map[MSGITEM_HELP]);
}

CMessageDialog::~CMessageDialog() {
  // Clears the pointer just when it is this dialog's, so that destroying one message doesn't
  // forget another that is still running.
  if (Kept().current == this) Kept().current = nullptr;
}

CMessageDialog* CurrentMessageDialog() {
  // Set during the whole of Run, so it is also answered while the dialog waits for a button; with
  // nested messages it is the innermost.
  return Kept().current;
}

int16_t CMessageDialog::OnInitDialog(HWND) {
  // A message at start-up is never hidden behind the herald.
  if (CStartupSequence* startup = GetStartupSequence()) startup->CloseSplash();
  // Without a caption the title of the template stays.
  if (!m_caption.empty()) SetWindowText(m_hWnd, m_caption.c_str());
  const std::array<int, 7> shows = MessageButtonShows(m_style);
  HWND focus = 0;
  for (uint16_t id = MSGITEM_OK; id <= MSGITEM_NO; ++id) {
    HWND button = GetDlgItem(m_hWnd, id);
    // A template may leave out buttons, and those are skipped.
    if (!button) continue;
    ShowWindow(button, shows[size_t(id - 1)]);
    // The last button marked SW_SHOW wins: where Cancel (2) and No (7) are both marked, No gets
    // the focus.
    if (shows[size_t(id - 1)] == SW_SHOW) focus = button;
  }
  if (HWND help = GetDlgItem(m_hWnd, MSGITEM_HELP))
    ShowWindow(help, ShowsHelp() ? SW_SHOWNA : SW_HIDE);
  if (HWND icon = GetDlgItem(m_hWnd, MSGITEM_ICON)) {
    if (const uint16_t id = MessageIconId(m_style)) {
      // The array lives on the stack, which is enough because SendMessage returns after the
      // message has been handled.
      const uint16_t data[3] = {id, 1, 1};
      SendMessage(icon, WM_USER + 521, 0x512, LPARAM(data));
    }
    // The low four bits hold the button set, so a low byte of 16 or more means that icon bits are
    // set: 0x31 shows the icon, 0x01 hides it.
    ShowWindow(icon, (m_style & 0xFF) >= 16 ? SW_SHOW : SW_HIDE);
  }
  if (HWND text = GetDlgItem(m_hWnd, MSGITEM_TEXT); text && !m_text.empty()) {
    SetWindowText(text, m_text.c_str());
    // The wrap width goes in as the low word; the answer carries the width in its low word and the
    // height in its high word.
    const LRESULT size = SendMessage(text, QCM_GETMINSIZE, 0, MAKELONG(MessageWrapWidth(), 0));
    QMSETCONTROLSIZE(m_hWnd, MSGITEM_TEXT, 0x11, int16_t(LOWORD(size)), int16_t(HIWORD(size)));
  }
  RECT screen{0, 0, int16_t(GetSystemMetrics(SM_CXSCREEN)), int16_t(GetSystemMetrics(SM_CYSCREEN))};
  // Must follow the sizing of the text, because the dialog is fitted to its items.
  QMRESIZEDIALOG(m_hWnd, &screen);
  // As with WM_INITDIALOG, 0 says that the focus was set here, and 1 leaves it to the system.
  if (focus) {
    SetFocus(focus);
    return 0;
  }
  return 1;
}

int16_t CMessageDialog::Run() {
  // Messages can nest: OnHelp of a help message may run a second one about a missing file. Putting
  // the outer pointer back makes the first dialog current again.
  CMessageDialog* outer = Kept().current;
  Kept().current = this;
  const int16_t result = RunCentredDialog(*this);
  Kept().current = outer;
  return result;
}

int16_t CMessageDialog::CButtonTarget::HandleEvent(uint16_t id, uint16_t code, CWnd*,
                                                   framework::CEventRouter*) {
  // A query is answered 1 for whatever id is asked, without acting; the ids are checked on
  // execution.
  if (code == EVT_QUERY) return 1;
  if (code != EVT_EXECUTE) return 0;
  if (id == MSGITEM_HELP) {
    m_dialog.OnHelp();
    return 1;
  }
  if (id < MSGITEM_OK || id > MSGITEM_NO) return 0;
  m_dialog.OnButton(id);
  return 1;
}

void CMessageDialog::OnButton(uint16_t id) {
  // The ids 1 to 7 equal the system's IDOK to IDNO, so callers can compare the result with those.
  EndDialog(int16_t(id));
}

// The empty caption keeps the template's title. The flag remembers whether a help file was named,
// and so which help is tested for and opened.
CHelpMessageDialog::CHelpMessageDialog(const std::string& text, uint16_t helpContext,
                                       uint16_t style, const std::string& helpFile,
                                       uint16_t templateId)
    : CMessageDialog(text, std::string(), style, templateId),
      m_helpContext(helpContext),
      m_helpFile(helpFile),
      m_ownHelpFile(!helpFile.empty()) {}

bool CHelpMessageDialog::ShowsHelp() {
  if (m_helpContext == 0) return false;
  bool shows;
  if (m_ownHelpFile) {
    // OF_EXIST opens the file just to test for it and closes it again, so no handle is left to
    // close.
    OFSTRUCT of{};
    shows = OpenFile(m_helpFile.c_str(), &of, OF_EXIST) != HFILE_ERROR;
  } else {
    shows = chrome::GetHintManager() != nullptr;
  }
  // Besides answering, this sets the help hint on the window, which needs m_hWnd; OnInitDialog
  // calls it when the window exists.
  if (shows && m_hWnd) QMSETHELPHINT(m_hWnd, 0, m_helpContext, 0);
  return shows;
}

void CHelpMessageDialog::OnButton(uint16_t id) {
  // Forgets the named file before the dialog ends; a help request after this would take the
  // program's own help.
  m_ownHelpFile = false;
  m_helpFile.clear();
  CMessageDialog::OnButton(id);
}

void CHelpMessageDialog::OnHelp() {
  if (!m_ownHelpFile) {
    if (chrome::CHintManager* manager = chrome::GetHintManager())
      chrome::ShowHelp(m_helpContext, *manager);
    return;
  }
  OFSTRUCT of{};
  // Tested again although ShowsHelp did so, since the file may have gone while the message was
  // open.
  if (OpenFile(m_helpFile.c_str(), &of, OF_EXIST) == HFILE_ERROR) {
    // A named help file that is missing is told in a second message.
    CMessageDialog missing(m_helpFile + " not found.", std::string(), MB_OK | MB_ICONEXCLAMATION);
    (void)missing.Run();
    return;
  }
  WinHelp(framework::GetMainWindow(), m_helpFile.c_str(), HELP_CONTEXT, m_helpContext);
}

int16_t RunCentredDialog(dialogs::CQmModalDialog& dialog) {
  HWND active = GetActiveWindow();
  RECT screen{0, 0, int16_t(GetSystemMetrics(SM_CXSCREEN)), int16_t(GetSystemMetrics(SM_CYSCREEN))};
  // The screen's corners are turned into client coordinates of the active window, which is passed
  // as the parent. With its client origin at (100, 50) on an 800 by 600 screen, the rectangle
  // becomes (-100, -50, 700, 550). Without an active window it stays in screen coordinates.
  if (active) {
    POINT a{screen.left, screen.top}, b{screen.right, screen.bottom};
    ScreenToClient(active, &a);
    ScreenToClient(active, &b);
    screen = RECT{int16_t(a.x), int16_t(a.y), int16_t(b.x), int16_t(b.y)};
  }
  return dialog.DoModal(dialog.GetTemplateId(), active ? CWnd::FromHandle(active) : nullptr,
                        &screen);
}

int16_t ShowQmMessageBox(const std::string& text, const std::string& caption, uint16_t style,
                         uint16_t templateId) {
  // Asked before a dialog is built, so an unattended run gets its answer without a window.
  if (int answer = 0; platform::AnswerUnattended(text.c_str(), caption.c_str(), style, &answer))
    return int16_t(answer);
  // Template 0 stands for the standard message template.
  CMessageDialog dialog(text, caption, style, templateId ? templateId : kMessageTemplate);
  return dialog.Run();
}

int16_t ShowMessageDialog(const std::string& text, uint16_t helpContext, uint16_t style,
                          const std::string& helpFile) {
  return ShowMessageDialogWithTemplate(kMessageTemplate, text, helpContext, style, helpFile);
}

int16_t ShowMessageDialogWithTemplate(uint16_t templateId, const std::string& text,
                                      uint16_t helpContext, uint16_t style,
                                      const std::string& helpFile) {
  // The dialog gets no caption of its own, so the unattended answerer is given string 120 as the
  // title.
  if (int answer = 0;
      platform::AnswerUnattended(text.c_str(), LoadText(120, "Inkstra").c_str(), style, &answer))
    return int16_t(answer);
  CHelpMessageDialog dialog(text, helpContext, style, helpFile, templateId);
  return dialog.Run();
}

void AddMessageDialogCalls(foundation::Upcalls& calls, dialogs::DialogUpcalls& dialogCalls) {
  // This route carries a help context and no caption; the other carries a caption and a template
  // and has no Help button.
  calls.messageBox = &MessageBoxUpcall;
  dialogCalls.showQmMessageBox = &QmMessageBoxUpcall;
}

// --- The about box ----------------------------------------------------------------------

CAboutDialog::CAboutDialog() : dialogs::CQmModalDialog(kAboutTemplate, m_map, 0, 0) {
  // OK and Cancel take entries 0 and 1, the six information buttons 2 to 7 and the end mark 8,
  // which fills m_map exactly. Its size follows kAboutInfoButtons, so the two grow together.
  framework::InitEventMapEntry(IDOK, &m_end, 0, &m_map[0]);
  framework::InitEventMapEntry(IDCANCEL, &m_end, 0, &m_map[1]);
  for (size_t i = 0; i < kAboutInfoButtons.size(); ++i)
    framework::InitEventMapEntry(kAboutInfoButtons[i], &m_info, 0, &m_map[2 + i]);
  framework::InitEventMapEnd(&m_map[2 + kAboutInfoButtons.size()]);
}

CAboutDialog::~CAboutDialog() {
  // Covers a box that goes away without its other ways of ending; a repeated End does nothing.
  End();
}

int16_t CAboutDialog::OnInitDialog(HWND focus) {
  char user[128] = "", company[128] = "";
  foundation::ReadSettingsString(foundation::ProductSettings(), "Inkstra", "User",
                                 LoadText(160, "(unknown)").c_str(), user, sizeof user);
  foundation::ReadSettingsString(foundation::ProductSettings(), "Inkstra", "Company",
                                 LoadText(161, "(unknown)").c_str(), company, sizeof company);
  SetDlgItemText(m_hWnd, ABOUT_USER, user);
  SetDlgItemText(m_hWnd, ABOUT_COMPANY, company);
  m_timer = SetTimer(m_hWnd, ABOUT_TIMER, ABOUT_TICK_MS, nullptr);
  m_blink = 0;
  // The credits are the program's own resource.
  HINSTANCE module = AfxGetInstanceHandle();
  if (HRSRC found = FindResource(module, MAKEINTRESOURCE(ABOUT_CREDITS_ID), "textdata")) {
    m_creditsHandle = LoadResource(module, found);
    const char* bytes =
        m_creditsHandle ? static_cast<const char*>(LockResource(m_creditsHandle)) : nullptr;
    const DWORD size = SizeofResource(module, found);
    // Copies up to the first zero byte or the resource's end, so a resource without a terminator
    // isn't read past its size.
    if (bytes) m_credits.assign(bytes, std::find(bytes, bytes + size, '\0'));
  }
  m_scroll = 0;
  // A negative count makes the first tick draw the credits whole.
  m_sinceWhole = -1;
  m_opened = GetTickCount();
  return dialogs::CQmModalDialog::OnInitDialog(focus);
}

void CAboutDialog::End() {
  // The timer and the handle are zeroed once released, because a button, the loss of activation,
  // WM_DESTROY and the destructor may each call this for the same box.
  if (m_timer && m_hWnd) KillTimer(m_hWnd, ABOUT_TIMER);
  m_timer = 0;
  if (m_creditsHandle) {
    UnlockResource(m_creditsHandle);
    FreeResource(m_creditsHandle);
    m_creditsHandle = 0;
  }
}

void CAboutDialog::DrawCredits(HDC dc, const RECT& area, const RECT* only) const {
  const RECT drawn = only ? *only : area;
  // Eight points as a negative height, which asks for character height without internal leading:
  // at 96 dots per inch, -768 / 72 gives -10.
  HFONT font = CreateFont(-8 * GetDeviceCaps(dc, LOGPIXELSY) / 72, 0, 0, 0, FW_BOLD, 0, 0, 0,
                          ANSI_CHARSET, 0, 0, 0, 0, "Helv");
  HGDIOBJ oldFont = SelectObject(dc, font ? HGDIOBJ(font) : GetStockObject(ANSI_VAR_FONT));
  FillRect(dc, &drawn, HBRUSH(GetStockObject(WHITE_BRUSH)));
  SetBkMode(dc, TRANSPARENT);
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  const int lineHeight = std::max<int>(1, tm.tmHeight);
  std::vector<std::string> lines;
  std::istringstream in(m_credits);
  for (std::string line; std::getline(in, line);) {
    // getline splits at the line feed, so the carriage return of a CR LF pair is still there.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  const int height = area.bottom - area.top;
  const int total = int(lines.size()) * lineHeight;
  // The text comes up from below the item and starts again after its last line.
  const int cycle = std::max(1, total + height);
  // With 30 lines of 13 pixels in an item 100 high the cycle is 490, so a scroll of 500 draws at
  // the same place as a scroll of 10. The minimum of 1 keeps the remainder from dividing by zero.
  int y = area.top - (m_scroll % cycle);
  // Limits the text to the strip that was just filled white; otherwise a line crossing a one-row
  // strip would be drawn again over rows already on the screen.
  HRGN clip = CreateRectRgn(drawn.left, drawn.top, drawn.right, drawn.bottom);
  SelectClipRgn(dc, clip);
  for (const std::string& raw : lines) {
    if (y + lineHeight <= drawn.top || y >= drawn.bottom) {
      // A skipped line still takes up its height, so the lines below keep their places.
      y += lineHeight;
      continue;
    }
    // A leading '~' marks a centred line and isn't drawn. In an item 200 wide, a text 80 wide
    // starts 60 from the left.
    const bool centred = !raw.empty() && raw[0] == '~';
    const std::string line = centred ? raw.substr(1) : raw;
    SIZE size{};
    GetTextExtentPoint(dc, line.c_str(), int(line.size()), &size);
    const int x = centred ? area.left + (area.right - area.left - size.cx) / 2 : area.left + 2;
    TextOut(dc, x, y, line.c_str(), int(line.size()));
    y += lineHeight;
  }
  SelectClipRgn(dc, 0);
  DeleteObject(clip);
  // The old font goes back first, since a font mustn't be deleted while selected. The stock font
  // used as a fallback isn't deleted.
  SelectObject(dc, oldFont);
  if (font) DeleteObject(font);
}

void CAboutDialog::Tick(uint32_t now) {
  ++m_blink;
  if (HWND blink = GetDlgItem(m_hWnd, ABOUT_BLINK); blink && m_blink % ABOUT_BLINK_TICKS == 0)
    ShowWindow(blink, IsWindowVisible(blink) ? SW_HIDE : SW_SHOW);
  // The unsigned difference stays right when the tick count wraps: opened at 0xFFFFFF00 and now
  // 0x100 gives 512 ms.
  const bool scrolls = now - m_opened > ABOUT_STILL_MS;
  if (scrolls) ++m_scroll;
  // The credits are drawn whole now and then (and so come back when something covered
  // them); in between a scroll moves them up a pixel and draws only the row it uncovers.
  const bool whole = m_sinceWhole < 0 || m_sinceWhole >= ABOUT_WHOLE_TICKS;
  // A whole drawing sets 0 and the next 20 ticks count up to 20, so the credits are drawn whole on
  // every 21st tick, about once a second, unless a repaint asks for it sooner.
  m_sinceWhole = whole ? 0 : int16_t(m_sinceWhole + 1);
  if (HWND credits = GetDlgItem(m_hWnd, ABOUT_CREDITS); credits && (whole || scrolls)) {
    RECT r;
    GetClientRect(credits, &r);
    if (HDC dc = GetDC(credits)) {
      if (whole) {
        DrawCredits(dc, r);
      } else {
        // The one-pixel shift must match the step of m_scroll, or the uncovered row would not join
        // the text above it.
        ScrollDC(dc, 0, -1, &r, &r, 0, nullptr);
        const RECT uncovered{r.left, int16_t(r.bottom - 1), r.right, r.bottom};
        DrawCredits(dc, r, &uncovered);
      }
      ReleaseDC(credits, dc);
    }
  }
  // Ticks that waited meanwhile are dropped, so that they never pile up.
  MSG waiting;
  while (PeekMessage(&waiting, m_hWnd, WM_TIMER, WM_TIMER, PM_REMOVE)) {
  }
}

LRESULT CAboutDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && wParam == ABOUT_TIMER) {
    Tick(GetTickCount());
    return 0;
  }
  // The credits item is painting itself blank: the next tick draws the credits whole.
  if (message == WM_CTLCOLOR && HWND(LOWORD(lParam)) == GetDlgItem(m_hWnd, ABOUT_CREDITS))
    m_sinceWhole = -1;
  // The window still exists here, so End can stop its timer.
  if (message == WM_DESTROY) End();
  // The base handles the message first, then the box closes. m_hold keeps it open for an
  // information page, and m_ended keeps a box that is already ending from being closed again.
  if (message == WM_ACTIVATE && LOWORD(wParam) == WA_INACTIVE && !m_hold && !m_ended) {
    const LRESULT answer = dialogs::CQmModalDialog::WindowProc(message, wParam, lParam);
    End();
    Close(1);
    return answer;
  }
  return dialogs::CQmModalDialog::WindowProc(message, wParam, lParam);
}

int16_t CAboutDialog::CEndTarget::HandleEvent(uint16_t id, uint16_t code, CWnd*,
                                              framework::CEventRouter*) {
  if (code == EVT_QUERY) return 1;
  if (code != EVT_EXECUTE) return 0;
  m_dialog.End();
  // OK ends the box with 1, Cancel with 0.
  m_dialog.EndDialog(id == IDOK ? 1 : 0);
  return 1;
}

int16_t CAboutDialog::CInfoTarget::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                               framework::CEventRouter* sender) {
  if (code == EVT_QUERY) return 1;
  if (code != EVT_EXECUTE) return 0;
  // The page takes the activation from the box, which would otherwise close.
  const int16_t held = m_dialog.Hold();
  m_dialog.SetHold(1);
  const int16_t result = m_dialog.m_page.HandleEvent(id, code, control, sender);
  m_dialog.SetHold(held);
  return result;
}

int16_t CAboutCommand::HandleEvent(uint16_t, uint16_t code, CWnd*, framework::CEventRouter*) {
  if (code == EVT_QUERY) return 1;
  if (code != EVT_EXECUTE) return 0;
  CAboutDialog about;
  // Cancel's result 0 still counts as success; a negative result, when no dialog could be made,
  // answers 0.
  return RunCentredDialog(about) >= 0 ? 1 : 0;
}

}  // namespace app
