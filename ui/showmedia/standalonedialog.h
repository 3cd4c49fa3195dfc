// The Create Standalone dialog (the program file to write, with Setup, Preferences and
// Estimate) and the Standalone Setup dialog (the target screen and whether the media files
// go with the program).
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/filedialogbase.h"
#include "dialogs/qmdialog.h"
#include "framework/eventmap.h"
#include "showmedia/showprefs.h"
#include "showmedia/standalone.h"

namespace showmedia {

inline constexpr uint16_t kCreateStandaloneTemplate = 243;
inline constexpr uint16_t kStandaloneSetupTemplate = 245;
enum : uint16_t {
  STANDALONE_SETUP = 100,
  STANDALONE_PREFERENCES = 101,
  STANDALONE_ESTIMATE = 102,
  STANDALONE_ESTIMATE_TEXT = 105,
  SETUP_COLOURS = 10,
  SETUP_MEDIA = 11,
  SETUP_SCREEN = 12,
};

class CStandaloneSetupDialog : public dialogs::CQmModalDialog {
 public:
  CStandaloneSetupDialog(ShowScreenFormat& screen, int16_t& media);
  int16_t OnInitDialog(HWND focus) override;
  int16_t DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventTarget* target) override;

 private:
  ShowScreenFormat& m_screen;
  int16_t& m_media;
  framework::CEventTarget m_member;
  framework::EventMapEntry m_map[2];
};

// The show's file dialogs: each keeps its own settings section and offers one file type,
// string 952 "*.exe".
class CShowFileDialog : public dialogs::CFileDialogBase {
 public:
  using CFileDialogBase::CFileDialogBase;
  // Create Standalone: section "VelaroCompileFileDialog".
  friend int16_t SetUpCompileFileDialog(CShowFileDialog& dialog);
  // Copy to Diskette: section "VelaroInstallerFileDialog".
  friend int16_t SetUpInstallerFileDialog(CShowFileDialog& dialog);

 private:
  int16_t SetUp(const char* section);
};
int16_t SetUpCompileFileDialog(CShowFileDialog& dialog);
int16_t SetUpInstallerFileDialog(CShowFileDialog& dialog);

class CCreateStandaloneDialog : public CShowFileDialog {
 public:
  CCreateStandaloneDialog(CShowDocument& show, CVelaroPrefs& prefs, int16_t longForm);

  ShowScreenFormat& Screen() { return m_screen; }
  int16_t Media() const { return m_media; }
  const std::string& EstimateText() const { return m_estimate; }

 protected:
  int16_t FillTypeList() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  CShowDocument& m_show;
  CVelaroPrefs& m_prefs;
  int16_t m_longForm;
  int16_t m_media = 0;
  ShowScreenFormat m_screen;
  std::string m_estimate;
};

// The screen the show is built for: the display's size and colours.
ShowScreenFormat CurrentScreenFormat();

}  // namespace showmedia
