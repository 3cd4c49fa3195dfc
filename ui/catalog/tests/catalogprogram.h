// The running program with the catalog manager installed and a small catalog made on drive C:
// (C:\\ART with its VIVIZA.INI): the fixture of the catalog window's and dialogs' tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/tests/modalsteps.h"
#include "catalog/catalogdata.h"
#include "catalog/catalogmessage.h"
#include "catalog/catalogsettings.h"
#include "catalog/tests/catalogdrawings.h"
#include "catalog/upcalls.h"
#include "dialoglib/pictlist.h"
#include "document/page.h"
#include "foundation/filelib.h"
#include "framework/tool.h"
#include "platform/testkit/testkit.h"
#include "tools/tests/runningprogram.h"
#include "ui/catalog/catalogmanager.h"
#include "ui/catalog/catalogwindow.h"

namespace catalog::uitest {

// Runs the program with the catalog manager installed, replaces the catalog's message boxes, and
// gives the tests helpers to build a catalog, open the window and send it commands. Message texts
// collect in Shown() and the reply comes from Answer(), two statics that SetUp resets for each
// test. A test normally calls MakeCatalog, writes further settings, calls Open and then drives the
// window by messages, each followed by Settle. A derived fixture adds the runner for modal
// dialogs.
inline std::vector<std::string>& Shown() {
  static std::vector<std::string> shown;
  return shown;
}

// What the catalog's message boxes answer.
inline int16_t& Answer() {
  // SetUp puts Cancel back each time, so a test that needs another reply sets it after SetUp and
  // before the command that asks.
  static int16_t answer = IDCANCEL;
  return answer;
}

class CatalogWindowProgram : public tools::testing::RunningProgram {
 protected:
  void SetUp() override {
    RunningProgram::SetUp();
    if (HasFatalFailure()) return;
    Shown().clear();
    Answer() = IDCANCEL;
    CatalogUpcalls calls;
    // A lambda without captures, so it reaches the test only through the two statics. The title,
    // kind and owner of the box are dropped.
    calls.messageBox = [](const char* text, const char*, uint16_t, HWND) -> int16_t {
      Shown().push_back(text);
      return Answer();
    };
    calls.beep = [] {};
    InstallCatalogManager();
    // The calls in force before are kept, and TearDown puts them back before it removes the
    // manager.
    m_calls = SetCatalogUpcalls(calls);
    manager = GetCatalogManager();
    ASSERT_TRUE(foundation::MakeDirectory("C:\\ART"));
  }
  void TearDown() override {
    SetCatalogUpcalls(m_calls);
    RemoveCatalogManager();
    RunningProgram::TearDown();
  }
  static void Sorlane(const char* key, const char* value) {
    foundation::WriteSettingsString(foundation::SharedSettings(), kManagerSection, key, value);
  }
  static std::string SorlaneValue(const char* key) {
    char buffer[256] = {};
    foundation::ReadSettingsString(foundation::SharedSettings(), kManagerSection, key, "<none>",
                                   buffer, sizeof buffer);
    return buffer;
  }
  // A catalog in C:\ART: one subject per entry, each with its files (path, type, symbols).
  struct File {
    std::string path;
    uint16_t type;
    // Only pointers are kept, so the names must outlive the call; string literals do.
    std::vector<const char*> symbols;
  };
  // The list must not be empty, as its first entry becomes the current subject. An ASSERT that
  // fails here leaves only this helper, and the calling test goes on.
  void MakeCatalog(const std::vector<std::pair<std::string, std::vector<File>>>& subjects) {
    Sorlane("Media", "C:\\ART");
    Sorlane("Current Subject", nullptr);
    CatalogData data;
    data.OpenCatalogFile(LOCATION_LOCAL, "C:\\ART\\VIVIZA.INI");
    for (const auto& [name, files] : subjects) {
      ASSERT_TRUE(data.AddSubject(name)) << name;
      for (const File& f : files) {
        const int16_t file = data.AddFileToSubject(f.path, "", f.type, data.view.index, "", "");
        ASSERT_GE(file, 0) << f.path;
        for (const char* symbol : f.symbols)
          ASSERT_GE(data.AddSymbolToFile(symbol, data.view.index, file, "", ""), 0);
      }
      data.CloseCurrentSubject();
    }
    Sorlane("Current Subject", subjects.front().first.c_str());
  }
  int16_t Clipart(uint16_t code) {
    return manager->CommandPart().HandleEvent(kClipArtCommand, code, nullptr, nullptr);
  }
  HWND Window() { return manager->window ? manager->window->GetSafeHwnd() : 0; }
  HWND Cells() { return GetDlgItem(Window(), CATWND_CELLS); }
  // The command is a toggle: sent while the window is open it closes it, so call this only when
  // the window is closed.
  void Open() {
    Command(kClipArtCommand);
    ASSERT_TRUE(Window());
    ASSERT_TRUE(IsWindowVisible(Window()));
  }
  void WindowCommand(uint16_t id) {
    SendMessage(Window(), WM_COMMAND, id, 0);
    Settle();
  }
  void Notify(uint16_t id, uint16_t code) {
    SendMessage(Window(), WM_COMMAND, id, MAKELONG(GetDlgItem(Window(), id), code));
    Settle();
  }
  std::vector<std::string> Labels() {
    std::vector<std::string> out;
    for (const auto& item : manager->window->Items()) out.push_back(ItemLabel(*item));
    return out;
  }
  std::vector<std::string> SubjectsMenuTexts() {
    // Subjects is the first popup inside the first menu of the bar.
    HMENU subjects = GetSubMenu(GetSubMenu(GetMenu(Window()), 0), 0);
    std::vector<std::string> out;
    for (int i = 0; i < GetMenuItemCount(subjects); ++i) {
      const UINT id = GetMenuItemID(subjects, i);
      // Keeps the eight ids of the recent subjects. Separators (0) and popups (-1, a huge UINT)
      // fall outside the range.
      if (id < CATCMD_RECENT_FIRST || id >= CATCMD_RECENT_FIRST + 8) continue;
      char text[80] = {};
      GetMenuString(subjects, id, text, sizeof text, MF_BYCOMMAND);
      out.push_back(std::to_string(id) + "=" + text);
    }
    return out;
  }
  static size_t SymbolCount() {
    framework::CToolView* view = framework::GetActiveToolView();
    return view && view->CurrentLayer() ? view->CurrentLayer()->Symbols().GetCount() : 0;
  }
  // The tail of the list is the symbol added last. Unlike SymbolCount this needs an active view
  // with a layer.
  static geometry::BoundsL LastSymbolBounds() {
    const auto& list = framework::GetActiveToolView()->CurrentLayer()->Symbols();
    const auto* last = list.GetTailPosition();
    return last && last->data ? last->data->GetBounds() : geometry::BoundsL{0, 0, 0, 0};
  }
  // The list is set by message, so the window must be told of the new selection separately.
  void SelectCell(int index) {
    SendMessage(Cells(), quilmar::PLM_SETCURSEL, WPARAM(index), 0);
    Notify(CATWND_CELLS, 1);
  }

  // Not owned: it points to nothing valid after RemoveCatalogManager.
  CMediaCatalogManager* manager = nullptr;

 private:
  CatalogUpcalls m_calls;
};

// The same with the program's modal dialogs run by steps (app::test::Steps()).
class CatalogDialogProgram : public CatalogWindowProgram {
 protected:
  void SetUp() override {
    CatalogWindowProgram::SetUp();
    if (HasFatalFailure()) return;
    // Built only once the frame exists, and reset in TearDown before the base takes the program
    // down.
    steps = std::make_unique<app::test::CModalSteps>(frame);
  }
  void TearDown() override {
    steps.reset();
    CatalogWindowProgram::TearDown();
  }
  std::unique_ptr<app::test::CModalSteps> steps;
};

}  // namespace catalog::uitest
