// The Titles dialog of the symbol list (template 151): the list's main title, its value and
// quantity column headings and the column separator. A title left empty shows its default the
// next time the dialog opens; OK keeps what the edits hold, Cancel what was kept before. While
// it is open its help topic is current.
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/qmdialog.h"
#include "framework/eventmap.h"

namespace dialogs {

enum : uint16_t {
  TITLES_MAIN = 17,
  TITLES_QUANTITY = 18,
  TITLES_SEPARATOR = 19,
  TITLES_VALUE = 20,
};
inline constexpr uint16_t kTitlesTemplate = 151;
inline constexpr uint16_t kTitlesHelpTopic = 17652;

// The titles in the order of their edits 17 to 20.
enum TitleIndex : uint8_t { TITLE_MAIN, TITLE_QUANTITY, TITLE_SEPARATOR, TITLE_VALUE };

class CTitlesDialog : public CQmModalDialog {
 public:
  CTitlesDialog();

  int16_t OnInitDialog(HWND focus) override;
  int16_t DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventTarget* target) override;
  void Close(int16_t result) override;
  int16_t OnDialogEnded(int16_t result) override;

  const std::string& Title(TitleIndex which) const { return m_titles[which]; }
  void SetTitle(TitleIndex which, std::string text) { m_titles[which] = std::move(text); }

 private:
  // The four edits' texts into the titles.
  void ReadTitleEdits();

  std::string m_titles[4];
  framework::CEventTarget m_member;
  framework::EventMapEntry m_map[9];
  uint16_t m_savedTopic = 0;
};

}  // namespace dialogs
