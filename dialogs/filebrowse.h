// Copy, Delete and Rename of the file dialogs' options menu: small modal dialogs that act on
// every file matching a name or pattern, and the steps they share (the matching loop and the
// target names built from a pattern such as "*.bak").
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "dialogs/qmdialog.h"
#include "framework/eventmap.h"
#include "win/windows.h"

namespace dialogs {

enum : uint16_t {
  BROWSE_DIRECTORY = 12,  // the text after "Path: "
  BROWSE_SOURCE = 10,     // "&From" or "&Delete"
  BROWSE_TARGET = 11,     // "&To"
  BROWSE_HELP = 8,
};
inline constexpr uint16_t kCopyFileTemplate = 123;
inline constexpr uint16_t kDeleteFileTemplate = 124;
inline constexpr uint16_t kRenameFileTemplate = 127;

enum : uint16_t {
  MSG_COPY_FAILED = 28688,     // "Could not copy %[0]s to %[1]s."
  MSG_RENAME_FAILED = 28691,   // "Could not rename %[0]s to %[1]s."
  MSG_FILE_EXISTS = 28694,     // "File %s already exists.  Overwrite?"
  MSG_NO_MATCHING = 28710,     // "No matching files found for %s."
  MSG_READ_ONLY_FILE = 28712,  // "This file is read-only."
};

// An operation on one matching file (its full name) with the target as typed (absolute);
// answers whether to go on with the next file.
using FileOperation = std::function<int16_t(const std::string& source, const std::string& target)>;

// Applies operation to every ordinary file matching source (a directory stands for all its
// files). The matches are listed before the first operation runs, so files the operation
// makes are not taken up again. No match shows 28710 and answers 0; else the last
// operation's answer.
int16_t ForEachMatchingFile(const std::string& source, const FileOperation& operation,
                            const std::string& target, HWND owner);

// A target name part from a pattern: each "?" takes the source's character at its place,
// a "*" the rest of the source's part; other characters stay, and beyond the end of the
// source's part the wildcards are dropped. Lower case.
std::string FillWildcardPart(const std::string& source, const std::string& pattern);

// The full name a Copy or Rename of source writes: a bare drive or a directory stands for
// "*.*" in it; a pattern takes name and extension from the source's, each on its own. Empty
// when no single file name comes out (no name part, or a name that would leave the target's
// directory). The current drive and directory are as before afterwards.
std::string BuildTargetName(const std::string& source, const std::string& target, HWND owner = 0);

// One file each; the answers tell whether to go on. Copy never replaces a file without the
// user's Yes to 28694; Rename never replaces one at all.
int16_t CopyMatchingFile(const std::string& source, const std::string& target, HWND owner);
int16_t RenameMatchingFile(const std::string& source, const std::string& target, HWND owner);

class CFileBrowseDialog : public CQmModalDialog {
 public:
  explicit CFileBrowseDialog(uint16_t templateId);

  void SetDirectory(std::string directory) { m_directory = std::move(directory); }
  void SetSourceName(std::string name) { m_source = std::move(name); }
  const std::string& SourceName() const { return m_source; }
  const std::string& TargetName() const { return m_target; }

  int16_t OnInitDialog(HWND focus) override;
  int16_t DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventTarget* target) override;
  void Close(int16_t result) override { EndBrowse(result == IDOK ? 1 : 0); }
  // OK: the operation on every match of the source name; its answer.
  int16_t OnDialogEnded(int16_t result) override;

  // Runs the dialog over owner with the directory and source name and applies it: what
  // OnDialogEnded answered (0 after Cancel).
  int16_t Run(HWND owner, const std::string& directory, const std::string& source);

 protected:
  // The operation on one match; messages are owned by owner.
  virtual int16_t Apply(const std::string& source, const std::string& target, HWND owner) = 0;
  bool HasTargetField() const { return GetDlgItem(m_hWnd, BROWSE_TARGET) != 0; }

 private:
  class CMember : public framework::CEventTarget {
   public:
    int16_t HandleEvent(uint16_t, uint16_t, CWnd*, framework::CEventRouter*) override { return 1; }
  };
  // Reads both fields back, then ends with 1 (OK) or 0.
  void EndBrowse(int16_t ok);

  std::string m_directory;
  std::string m_source;
  std::string m_target;
  HWND m_owner = 0;
  CMember m_member;
  framework::EventMapEntry m_map[7];
};

class CCopyFileDialog : public CFileBrowseDialog {
 public:
  CCopyFileDialog() : CFileBrowseDialog(kCopyFileTemplate) {}

 protected:
  int16_t Apply(const std::string& source, const std::string& target, HWND owner) override {
    return CopyMatchingFile(source, target, owner);
  }
};

class CDeleteFileDialog : public CFileBrowseDialog {
 public:
  CDeleteFileDialog() : CFileBrowseDialog(kDeleteFileTemplate) {}

 protected:
  int16_t Apply(const std::string& source, const std::string& target, HWND owner) override;
};

class CRenameFileDialog : public CFileBrowseDialog {
 public:
  CRenameFileDialog() : CFileBrowseDialog(kRenameFileTemplate) {}

 protected:
  int16_t Apply(const std::string& source, const std::string& target, HWND owner) override {
    return RenameMatchingFile(source, target, owner);
  }
};

}  // namespace dialogs
