// Copy to Diskette: the dialog that picks the standalone program and the target drive, and the
// command that packs the program with its media and splits it onto disks under the progress
// dialog.
#pragma once

#include <cstdint>
#include <string>

#include "ui/showmedia/standalonedialog.h"
#include "win/windows.h"

namespace showmedia {

inline constexpr uint16_t kCopyDisketteTemplate = 251;
enum : uint16_t { DISKETTE_TARGET_DRIVE = 22 };

class CCopyDisketteDialog : public CShowFileDialog {
 public:
  CCopyDisketteDialog();
  int16_t OnInitDialog(HWND focus) override;
  // Where the pieces go: the target drive, in the dialog's directory when that lies on it,
  // else its root ("A:\").
  const std::string& TargetPath() const { return m_target; }

 protected:
  int16_t FillTypeList() override;
  void BeforeEnd() override;

 private:
  std::string m_target;
};

// The whole command; 1 when the show was copied, 0 when it was cancelled or failed.
int16_t CopyShowToDiskettes(HWND owner);

}  // namespace showmedia
