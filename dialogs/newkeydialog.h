// The New Key dialog (template 102) that the settings browser runs to ask for the name of a
// new key: OK keeps the name typed (cut to the longest key), Cancel keeps none.
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/qmdialog.h"
#include "framework/eventmap.h"

namespace dialogs {

enum : uint16_t { NEWKEY_NAME = 110 };
inline constexpr uint16_t kNewKeyTemplate = 102;
// The longest key name the settings take.
inline constexpr int kMaxKeyName = 80;

// The key a New Key text names: with "=" anywhere but first, the part before the first "="
// ("Width=10" names "Width"); else the text unchanged ("=x" names "=x").
std::string ReadNewKeyName(const std::string& text);

// OK stays disabled while the key edit is empty.
class CNewKeyDialog : public CQmModalDialog {
 public:
  CNewKeyDialog();
  ~CNewKeyDialog() override;

  int16_t OnInitDialog(HWND focus) override;
  int16_t DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventTarget* target) override;

  // The name confirmed with OK at the last run; empty after Cancel.
  const std::string& KeyName() const { return m_name; }

 private:
  std::string m_name;
  framework::CEventTarget m_field;
  framework::CEventTarget m_ok;
  framework::EventMapEntry m_map[6];
};

// The program's dialog, null while there is none.
CNewKeyDialog* GetNewKeyDialog();

}  // namespace dialogs
