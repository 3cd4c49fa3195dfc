/*
 * Asks for a source name, and for a target where the dialog has that field, then runs one
 * operation on the files that the source matches. Run stores the starting texts, and EndBrowse
 * copies the fields into m_source and m_target before the dialog ends. Once the modal loop is
 * over, OnDialogEnded passes both to ForEachMatchingFile, which calls Apply for the matches until
 * one call answers 0. Copying and renaming get their new name from BuildTargetName, which fills
 * the target's wildcards from the source name.
 */
#include "dialogs/filebrowse.h"

#include <cctype>
#include <vector>

#include "dialogs/dialogcommands.h"
#include "dialogs/filedelete.h"
#include "dialogs/filedialogbase.h"
#include "dialogs/filepaths.h"
#include "foundation/filelib.h"
#include "foundation/format.h"
#include "nativefile/savedocument.h"

namespace dialogs {

namespace {

// Limits both edit fields and sizes the buffer that EndBrowse reads them into, so the two have to
// change together.
constexpr uint16_t kFieldMax = 80;
constexpr uint32_t kDirectoryAttribute = 0x10;
constexpr uint32_t kSkippedAttribute = 0x80;

std::string Lower(std::string text) {
  // The cast keeps characters above 127 from reaching tolower as negative values, for which its
  // behaviour is undefined.
  for (char& c : text) c = char(std::tolower(uint8_t(c)));
  return text;
}

bool HasWildcards(const std::string& text) {
  return text.find_first_of("*?") != std::string::npos;
}

// A name found on the disk or built from one that is one file of its directory: no
// separator, no drive and not a directory of its own.
bool IsPlainFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find_first_of("\\/:") == std::string::npos;
}

// The last dot divides the name and belongs to neither part: "a.b.txt" gives "a.b" and "txt". A
// name without a dot gets an empty extension.
void SplitNameExtension(const std::string& file, std::string& name, std::string& extension) {
  const size_t dot = file.rfind('.');
  name = dot == std::string::npos ? file : file.substr(0, dot);
  extension = dot == std::string::npos ? std::string() : file.substr(dot + 1);
}

// The current drive and directory of the scope are made current again at its end.
class CKeepCurrentDirectory {
 public:
  CKeepCurrentDirectory()
      : m_drive(foundation::GetCurrentDrive()), m_directory(CurrentDirectoryText()) {}
  ~CKeepCurrentDirectory() {
    foundation::SelectDrive(m_drive);
    if (!m_directory.empty()) foundation::SetCurrentDirectoryPath(m_directory.c_str());
  }

 private:
  int16_t m_drive;
  std::string m_directory;
};

}  // namespace

// Works by position: '?' takes the source character at the same index, or nothing past its end,
// and '*' takes the rest of the source from its index and ends the pattern. "report" with "?x*"
// gives 'r', 'x' and then "port", so "rxport".
std::string FillWildcardPart(const std::string& source, const std::string& pattern) {
  const std::string from = Lower(source);
  const std::string with = Lower(pattern);
  std::string out;
  for (size_t i = 0; i < with.size(); ++i) {
    const char c = with[i];
    if (c == '*') {
      if (i < from.size()) out += from.substr(i);
      break;
    }
    if (c == '?') {
      if (i < from.size()) out += from[i];
      continue;
    }
    out += c;
  }
  return out;
}

std::string BuildTargetName(const std::string& source, const std::string& target, HWND owner) {
  std::string built;
  {
    // The inner block bounds this guard, so a drive or directory selected while the name is
    // resolved is put back before the rest of the work.
    CKeepCurrentDirectory keep;
    std::string typed = target;
    if (NormalizePath(typed, owner) == PATH_OK)
      built = AppendPathName(Lower(CurrentDirectoryText()), typed.empty() ? "*.*" : typed);
    else
      built = MakeAbsolutePath(target);
  }
  const std::string directory = GetPathDirectory(built);
  std::string file = GetPathFileName(built);
  if (HasWildcards(file)) {
    std::string sourceName, sourceExtension, name, extension;
    SplitNameExtension(GetPathFileName(source), sourceName, sourceExtension);
    SplitNameExtension(file, name, extension);
    // Name and extension are matched separately. For "plan.txt", the pattern "*.bak" gives
    // "plan.bak", while "*" alone gives "plan", because its extension pattern is empty.
    name = FillWildcardPart(sourceName, name);
    extension = FillWildcardPart(sourceExtension, extension);
    file = extension.empty() ? name : name + "." + extension;
    if (name.empty()) return std::string();
  }
  // Whatever the pattern took from the source stays a name in the target's directory.
  if (!IsPlainFileName(file) || HasWildcards(file)) return std::string();
  return AppendPathName(directory, file);
}

int16_t ForEachMatchingFile(const std::string& source, const FileOperation& operation,
                            const std::string& target, HWND owner) {
  // The target is made absolute once, before any operation runs, so it does not depend on a later
  // change of the current directory. An empty target stays empty.
  const std::string absoluteTarget = target.empty() ? target : MakeAbsolutePath(target);
  std::string pattern = source;
  if (!pattern.empty() && !HasWildcards(pattern) && foundation::DirectoryExists(pattern.c_str()))
    pattern = AppendPathName(pattern, "*.*");
  const std::string directory = GetPathDirectory(pattern);
  // The search is finished and its handle freed before the first operation, so files that a copy
  // or rename creates cannot turn up as further matches.
  std::vector<std::string> matches;
  foundation::FindFileInfo info{};
  HGLOBAL found =
      pattern.empty() ? FIND_HANDLE_NONE : foundation::FindFirstFileInfo(pattern.c_str(), &info);
  if (found != FIND_HANDLE_NONE) {
    do {
      // In this loop continue goes to the FindNextFileInfo test, so a skipped entry still moves
      // the search on.
      if (info.attributes & (kDirectoryAttribute | kSkippedAttribute)) continue;
      if (!IsPlainFileName(info.name)) continue;
      matches.push_back(MakeAbsolutePath(AppendPathName(directory, info.name)));
    } while (foundation::FindNextFileInfo(found, &info));
    foundation::FreeFindHandle(found);
  }
  if (matches.empty()) {
    foundation::ShowFormattedMessage(MSG_NO_MATCHING, MB_OK | MB_ICONEXCLAMATION, owner,
                                     source.c_str());
    return 0;
  }
  int16_t result = 0;
  for (const std::string& match : matches) {
    // The answer steers the batch: 0 stops it, anything else goes on to the next file. The caller
    // gets the answer of the last call made.
    result = operation(match, absoluteTarget);
    if (!result) break;
  }
  return result;
}

// Answers 0 only to end the batch, which happens when no target name can be built or the user
// cancels. A failure that concerns this one file is reported and answered with 1, so a nonzero
// result does not mean that the file was copied.
int16_t CopyMatchingFile(const std::string& source, const std::string& target, HWND owner) {
  const std::string built = BuildTargetName(source, target, owner);
  if (built.empty()) {
    foundation::ShowFormattedMessage(MSG_COPY_FAILED, MB_OK | MB_ICONEXCLAMATION, owner,
                                     source.c_str(), target.c_str());
    return 0;
  }
  if (!IsValidDeleteName(built)) {
    foundation::ShowFormattedMessage(MSG_INVALID_FILENAME, MB_OK | MB_ICONEXCLAMATION, owner,
                                     built.c_str());
    return 1;
  }
  bool copied = false;
  // A file is not copied onto itself, whatever the case of the two names; copied stays false and
  // the failure message follows.
  if (Lower(source) != Lower(built)) {
    if (foundation::FileExists(built.c_str()) == 1) {
      const int16_t answer =
          foundation::ShowFormattedMessage(MSG_FILE_EXISTS, MB_YESNOCANCEL, owner, built.c_str());
      if (answer == IDCANCEL) return 0;
      // No keeps the file the user chose to keep: nothing to report.
      if (answer != IDYES) return 1;
      copied = foundation::CopyFileByName(source.c_str(), built.c_str(), FALSE) != 0;
    } else {
      // Fails rather than replaces a file that appeared since the question was not asked.
      copied = foundation::CopyFileByName(source.c_str(), built.c_str(), TRUE) != 0;
    }
  }
  if (!copied)
    foundation::ShowFormattedMessage(MSG_COPY_FAILED, MB_OK | MB_ICONEXCLAMATION, owner,
                                     source.c_str(), built.c_str());
  return 1;
}

int16_t RenameMatchingFile(const std::string& source, const std::string& target, HWND owner) {
  const std::string built = BuildTargetName(source, target, owner);
  if (built.empty()) {
    foundation::ShowFormattedMessage(MSG_RENAME_FAILED, MB_OK | MB_ICONEXCLAMATION, owner,
                                     source.c_str(), target.c_str());
    return 0;
  }
  if (!IsValidDeleteName(built)) {
    foundation::ShowFormattedMessage(MSG_INVALID_FILENAME, MB_OK | MB_ICONEXCLAMATION, owner,
                                     built.c_str());
    return 1;
  }
  // A read-only source is reported and left alone, and the batch goes on with the next file.
  if (nativefile::IsReadOnlyFile(source)) {
    foundation::ShowFormattedMessage(MSG_READ_ONLY_FILE, MB_OK | MB_ICONEXCLAMATION, owner);
    return 1;
  }
  // The file library never renames onto an existing file.
  if (Lower(source) == Lower(built) || !foundation::RenameFile(source.c_str(), built.c_str()))
    foundation::ShowFormattedMessage(MSG_RENAME_FAILED, MB_OK | MB_ICONEXCLAMATION, owner,
                                     source.c_str(), built.c_str());
  return 1;
}

// The target is not used, and the answer of DeleteFileConfirmed decides whether the next match is
// tried.
int16_t CDeleteFileDialog::Apply(const std::string& source, const std::string&, HWND owner) {
  return DeleteFileConfirmed(source, owner);
}

CFileBrowseDialog::CFileBrowseDialog(uint16_t templateId)
    : CQmModalDialog(templateId, &m_map[1], 0, 0) {
  framework::InitEventMapEntry(0, nullptr, 0, &m_map[0]);
  framework::InitEventMapEntry(BROWSE_SOURCE, &m_member, 0, &m_map[1]);
  framework::InitEventMapEntry(BROWSE_TARGET, &m_member, 0, &m_map[2]);
  framework::InitEventMapEntry(IDOK, &m_member, 0, &m_map[3]);
  framework::InitEventMapEntry(IDCANCEL, &m_member, 0, &m_map[4]);
  framework::InitEventMapEntry(BROWSE_HELP, GetHelpButtonCommand(), 0, &m_map[5]);
  framework::InitEventMapEnd(&m_map[6]);
}

int16_t CFileBrowseDialog::OnInitDialog(HWND focus) {
  // The help command may still have been null when the constructor filled this entry, so it is
  // fetched again for each run.
  framework::InitEventMapEntry(BROWSE_HELP, GetHelpButtonCommand(), 0, &m_map[5]);
  m_ended = 0;
  const int16_t answer = CQmModalDialog::OnInitDialog(focus);
  SetDlgItemText(m_hWnd, BROWSE_DIRECTORY, m_directory.c_str());
  SendDlgItemMessage(m_hWnd, BROWSE_SOURCE, EM_LIMITTEXT, kFieldMax, 0);
  SendDlgItemMessage(m_hWnd, BROWSE_TARGET, EM_LIMITTEXT, kFieldMax, 0);
  // EM_LIMITTEXT restricts only what the user types, so text set by the program has to be cut
  // here.
  SetDlgItemText(m_hWnd, BROWSE_SOURCE, m_source.substr(0, kFieldMax).c_str());
  const uint16_t first = HasTargetField() ? BROWSE_TARGET : BROWSE_SOURCE;
  SendDlgItemMessage(m_hWnd, first, EM_SETSEL, 0, -1);
  SetFocus(GetDlgItem(m_hWnd, first));
  (void)answer;
  // The focus has been placed above, so the base's answer is dropped for 0, which by the
  // WM_INITDIALOG convention keeps Windows from setting the focus itself.
  return 0;
}

int16_t CFileBrowseDialog::DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                                         framework::CEventTarget* target) {
  // OK and Cancel are taken before the map sees them, so that EndBrowse can read the fields. Other
  // events of the two ids, such as queries, still go to the base.
  if ((id == IDOK || id == IDCANCEL) && code == framework::EVT_EXECUTE) {
    EndBrowse(id == IDOK ? 1 : 0);
    return 1;
  }
  return CQmModalDialog::DispatchEvent(id, code, control, target);
}

void CFileBrowseDialog::EndBrowse(int16_t ok) {
  char text[kFieldMax + 1] = {};
  GetDlgItemText(m_hWnd, BROWSE_SOURCE, text, sizeof text);
  m_source = text;
  // Clearing the buffer gives a dialog without a target field an empty target instead of a copy of
  // the source text.
  text[0] = 0;
  if (HasTargetField()) GetDlgItemText(m_hWnd, BROWSE_TARGET, text, sizeof text);
  m_target = text;
  EndDialog(ok ? IDOK : IDCANCEL);
}

int16_t CFileBrowseDialog::OnDialogEnded(int16_t result) {
  // Cancel and an empty source both end here with 0 and no message.
  if (result != IDOK || m_source.empty()) return 0;
  return ForEachMatchingFile(
      m_source, [this](const std::string& s, const std::string& t) { return Apply(s, t, m_owner); },
      m_target, m_owner);
}

int16_t CFileBrowseDialog::Run(HWND owner, const std::string& directory,
                               const std::string& source) {
  m_directory = directory;
  m_source = source;
  m_target.clear();
  const int16_t end = DoModal(0, owner ? CWnd::FromHandle(owner) : nullptr, nullptr);
  if (end < 0) return 0;
  // OnDialogEnded takes the owner of its messages from this field, so it is set before that call.
  m_owner = owner;
  return OnDialogEnded(end);
}

}  // namespace dialogs
