/*
 * Opens, saves, renames and reverts the drawings of document windows. A save goes from
 * SaveDocument or SaveDocumentAs through WriteDrawingFileSafely to WriteFileSafely, which
 * completes and reads back a scratch file before the target is touched. The handle a document
 * holds on its file has to be closed before such a write, because its sharing mode would block the
 * replacement, and is taken again afterwards. Windows, dialogs and the progress display are
 * reached through the current CDocumentHost. The progress records, the recent file list and the
 * converted-scenes flag are shared by the whole program, and each progress Begin needs its End to
 * put the earlier task handler back.
 */
#include "nativefile/savedocument.h"

#include <algorithm>
#include <functional>

#include "document/propertylist.h"
#include "document/symbolclasses.h"
#include "document/symbolstream.h"
#include "foundation/filelib.h"
#include "foundation/format.h"
#include "foundation/settings.h"
#include "foundation/taskregistry.h"
#include "foundation/upcalls.h"
#include "foundation/waitcursor.h"
#include "nativefile/drawingfile.h"
#include "nativefile/profiledocument.h"
#include "nativefile/scenelibrary.h"
#include "nativefile/streamerrors.h"
#include "nativefile/thumbnailpart.h"
#include "stream/drawingstream.h"
#include "win/windows.h"

namespace nativefile {
namespace {

using document::CDrawDocument;
using document::CDrawing;

// Built on the first call, so GetDocumentHost has an object to return even when no host was ever
// set.
CDocumentHost& DefaultHost() {
  static CDocumentHost host;
  return host;
}

// Handed out by reference so that SetDocumentHost can assign through it; null selects the default
// host.
CDocumentHost*& HostSlot() {
  static CDocumentHost* host = nullptr;
  return host;
}

// Cleared by OpenDocumentFile before it reads and looked at afterwards; ReadsBack keeps and
// restores it so that the check of a save leaves no trace here.
bool g_scenesConverted = false;

constexpr uint16_t kUntitledString = 52;

int16_t Ask(uint16_t messageId, const std::string& name, uint16_t style) {
  return foundation::ShowMessageFmt(messageId, foundation::FormatArg(name.c_str()), 0, style, 0);
}

void Tell(uint16_t messageId, const std::string& name) {
  (void)Ask(messageId, name, MB_OK | MB_ICONEXCLAMATION);
}

// Compares the spelling without regard to case. It does not resolve paths, so a short name and a
// long name of one file count as different.
bool SameName(const std::string& a, const std::string& b) {
  return lstrcmpi(a.c_str(), b.c_str()) == 0;
}

// The first of the untitled names, "Untitled1".
std::string FirstUntitledName() {
  char pattern[64] = "";
  // The built-in pattern stands in when the string resource cannot be loaded, so a first untitled
  // name exists in either case.
  if (LoadString(foundation::GetMessageModule(), kUntitledString, pattern, sizeof pattern) <= 0)
    lstrcpy(pattern, "Untitled%i");
  char name[80];
  wsprintf(name, pattern, 1);
  return name;
}

// The file a document holds open while it shows it, deny-write, so that no other program
// writes the file meanwhile.
void CloseHeldFile(CDrawDocument& doc) {
  // HFILE_ERROR marks a document that holds nothing, which makes a repeated call harmless. The
  // slot is reset after the close so that a handle is not closed twice.
  if (doc.HeldFile() == HFILE_ERROR) return;
  _lclose(doc.HeldFile());
  doc.SetHeldFile(HFILE_ERROR);
}

void HoldFile(CDrawDocument& doc) {
  // Letting go first keeps it to one handle for a document, also when the drawing's name has
  // changed since the last hold.
  CloseHeldFile(doc);
  const CDrawing* drawing = doc.Drawing();
  if (!drawing || drawing->FileName().empty()) return;
  OFSTRUCT of{};
  // A failed open returns HFILE_ERROR, which is the very value for holding nothing, so it is
  // stored without a test and the document simply goes on without a hold.
  doc.SetHeldFile(OpenFile(drawing->FileName().c_str(), &of, OF_READ | OF_SHARE_DENY_WRITE));
}

// A handler of the task registry replaced for a scope.
class CHandlerSwap {
 public:
  // The old handler is looked up in the initializer list, before the body registers the new one;
  // the other way round the swap would save its own handler.
  CHandlerSwap(uint32_t key, foundation::TaskHandler handler)
      : m_key(key), m_saved(foundation::LookupTaskHandler(key)) {
    foundation::RegisterHandler(key, handler);
  }
  // Runs on every way out of the scope. Copies are ruled out because a second destructor would
  // register the saved handler again at the wrong time.
  ~CHandlerSwap() { foundation::RegisterHandler(m_key, m_saved); }
  CHandlerSwap(const CHandlerSwap&) = delete;
  CHandlerSwap& operator=(const CHandlerSwap&) = delete;

 private:
  uint32_t m_key;
  foundation::TaskHandler m_saved;
};

// Whether the file reads back as a whole drawing (failure, when given, tells what it met). Its
// errors are the save's, reported as the save's failure: the reader's own messages and
// progress stay quiet.
bool ReadsBack(const std::string& fileName, DrawingFileFailure* failure) {
  // Both swaps last until the function returns, so they cover the whole read and the caller's
  // handlers are back before it goes on.
  const CHandlerSwap quietErrors(stream::kStreamErrorKey, nullptr);
  const CHandlerSwap noProgress(stream::kStreamProgressKey, nullptr);
  const bool converted = g_scenesConverted;
  // A scene kept in the file would be converted again: without its warning.
  const bool suppressed = SceneWarningSuppressed();
  SuppressSceneWarning(1);
  // A throwaway drawing: the path is passed as its name, and what was read is dropped on return,
  // since only success or failure matters.
  CDrawing check;
  check.SetFileName(fileName);
  const int16_t read = ReadDrawingFile(nullptr, 0, nullptr, 0, check, 0, failure);
  // Puts back the earlier setting instead of switching suppression off, so a caller that had
  // already suppressed the warning keeps it so.
  SuppressSceneWarning(suppressed);
  g_scenesConverted = converted;
  return read != 0;
}

// Moves the file to its backup name when backups are on and it exists; moved tells whether
// it did. 0 when the old backup could not be deleted or the file not moved.
int16_t MoveToBackup(const std::string& fileName, bool& moved) {
  moved = false;
  // With backups off, or with no file to back up, the result is 1 while moved stays false. Callers
  // that need to know whether the name is now free have to look at moved.
  if (!GetDocumentHost().MakesBackups()) return 1;
  const int16_t exists = foundation::FileExists(fileName.c_str());
  if (exists == 0) return 1;
  // A negative answer means that the existence of the file could not be settled; it counts as a
  // failure and not as a missing file.
  if (exists < 0) return 0;
  const std::string backup = BackupFileName(fileName);
  const int16_t backupExists = foundation::FileExists(backup.c_str());
  if (backupExists < 0) return 0;
  // The old backup has to go first, because a rename does not write over an existing file.
  if (backupExists == 1 && !foundation::DeleteFileByName(backup.c_str())) return 0;
  if (!foundation::RenameFile(fileName.c_str(), backup.c_str())) return 0;
  moved = true;
  return 1;
}

// Save progress: the symbols written against the total.
struct SaveProgress {
  std::string name;
  uint32_t total = 0;
  uint32_t written = 0;
  // The handler that was registered before the progress began; EndSaveProgress registers it again.
  foundation::TaskHandler saved = nullptr;
  bool active = false;
};
SaveProgress g_saveProgress;

// Open progress: the bytes read against the file's size.
struct OpenProgress {
  std::string name;
  // Zero stands for an unknown size, for which ReadProgress shows a running number instead of a
  // share.
  uint32_t fileSize = 0;
  uint32_t bytes = 0;
  // The value of bytes at the last display; the distance from it decides when the next one is due.
  uint32_t shownAt = 0;
  foundation::TaskHandler saved = nullptr;
  bool active = false;
};
OpenProgress g_openProgress;

// Steps 8 to 11 of a save under the drawing's name: progress, compression, the parts brought
// up to date, the safe write, and what success or failure does.
int16_t WriteDocument(CDrawDocument& doc) {
  // The caller has already closed the held file; an open handle of this program would keep the
  // target from being renamed or replaced.
  CDocumentHost& host = GetDocumentHost();
  CDrawing& drawing = *doc.Drawing();
  const std::string name = drawing.FileName();
  BeginSaveProgress(drawing);
  const uint32_t method = SaveMethodAndFlags();
  // Thumbnails and the item list are brought up to date before the write so that the file gets
  // their new state.
  host.UpdateThumbnails(doc);
  host.UpdateItemList(doc);
  SaveFailure failure;
  const int16_t wrote = WriteDrawingFileSafely(drawing, method, 1, &failure);
  if (wrote) {
    (void)AddRecentFile(name, RecentFileList());
    // The undo history is reset only once the file is in place; after a failure the user keeps
    // both the edits and the way back.
    doc.Undo().ResetUndoHistory(0);
    host.DocumentNamed(doc, name);
  } else {
    ShowSaveFailure(name, failure);
  }
  // Reached after success and failure alike, so the document holds whatever file now bears its
  // name.
  HoldFile(doc);
  EndSaveProgress();
  return wrote;
}

// The file read into a new drawing that carries its name; null when it did not read.
std::unique_ptr<CDrawing> ReadNamedFile(const std::string& fileName) {
  std::unique_ptr<CDrawing> drawing = document::NewEmptyDrawing();
  if (!drawing) return nullptr;
  drawing->SetFileName(fileName);
  ClearOlderFormatFlag();
  // Returning null here frees the partly read drawing with its unique_ptr, so no caller sees an
  // incomplete one.
  if (!ReadDrawingFile(nullptr, 0, nullptr, 0, *drawing)) return nullptr;
  return drawing;
}

CDrawDocument* OpenWindowOnFile(const std::string& fileName) {
  std::unique_ptr<CDrawing> drawing = ReadNamedFile(fileName);
  if (!drawing) {
    // A file that does not read opens no window, and the user is told which file it was.
    foundation::ShowMessageFmt(MSG_UNABLE_TO_READ, foundation::FormatArg(fileName.c_str()), 20007,
                               MB_OK | MB_ICONEXCLAMATION, 0);
    return nullptr;
  }
  // The drawing passes to the host here, so the name for HoldFile is taken from the document. The
  // host may return null, and then nothing is held.
  CDrawDocument* doc = GetDocumentHost().OpenDocumentWindow(std::move(drawing));
  if (doc) HoldFile(*doc);
  return doc;
}

// A document that must not write back to the file it was read from: no name, no held file,
// the default title.
void MakeUntitled(CDrawDocument& doc) {
  CloseHeldFile(doc);
  // The empty name is what makes a later SaveDocument go to the Save As dialog instead of writing
  // to the file that was read.
  if (doc.Drawing()) doc.Drawing()->SetFileName(std::string());
  GetDocumentHost().SetWindowName(doc, FirstUntitledName());
}

}  // namespace

CDocumentHost& GetDocumentHost() {
  return HostSlot() ? *HostSlot() : DefaultHost();
}

// Only the pointer is kept, so the host must live as long as it is set; null goes back to the
// default one.
void SetDocumentHost(CDocumentHost* host) {
  HostSlot() = host;
}

bool ScenesConvertedOnRead() {
  return g_scenesConverted;
}

void SetScenesConvertedOnRead(bool converted) {
  g_scenesConverted = converted;
}

int16_t ReadCompressOnFileSave() {
  return foundation::ReadSettingsInt(foundation::ProductSettings(), "OnxQA", "CompressOnFileSave",
                                     1);
}

uint32_t SaveMethodAndFlags() {
  const uint16_t method =
      ReadCompressOnFileSave() ? stream::BLOCKMETHOD_LZW11 : stream::BLOCKMETHOD_STORED;
  // The method sits in the upper 16 bits and the flags, here none, in the lower: a method numbered
  // 2 would give 0x00020000.
  return uint32_t{method} << 16;
}

std::string BackupFileName(const std::string& fileName) {
  const size_t slash = fileName.find_last_of("\\/:");
  const size_t dot = fileName.find_last_of('.');
  // A dot counts as the start of an extension only after the last separator. "C:\work\plan.drw"
  // becomes "C:\work\plan.bak", while "C:\a.b\plan" has its dot in the directory, keeps its full
  // length and becomes "C:\a.b\plan.bak".
  const size_t stem = (dot != std::string::npos && (slash == std::string::npos || dot > slash))
                          ? dot
                          : fileName.size();
  return fileName.substr(0, stem) + ".bak";
}

int16_t CDocumentHost::MakesBackups() {
  return ProfileMakesBackups();
}

void CDocumentHost::UpdateThumbnails(CDrawDocument& doc) {
  // A thumbnail that cannot be drawn leaves the part as it was; the drawing is saved anyway.
  if (doc.Drawing()) (void)nativefile::UpdateThumbnails(*doc.Drawing());
}

// Returns 1 also when there was nothing to move. After a real move no file is left under the
// original name, so the caller has to write a new one.
int16_t MakeBackupFile(const std::string& fileName) {
  bool moved = false;
  return MoveToBackup(fileName, moved);
}

bool IsReadOnlyFile(const std::string& fileName) {
  OFSTRUCT of{};
  HFILE reading = OpenFile(fileName.c_str(), &of, OF_READ | OF_SHARE_DENY_NONE);
  // A file that cannot even be opened for reading, such as one that does not exist yet, is not
  // called read-only; this lets a save to a new name pass.
  if (reading == HFILE_ERROR) return false;
  _lclose(reading);
  // Asking for write access also fails while another handle denies writing. A document's own held
  // file does that, which is why the save functions close it before they call this.
  HFILE writing = OpenFile(fileName.c_str(), &of, OF_READWRITE | OF_SHARE_DENY_NONE);
  if (writing == HFILE_ERROR) return true;
  _lclose(writing);
  return false;
}

// Returns 1 with an empty failure record, or 0 with the step that stopped it. Up to the backup
// step the target is untouched. The write callback must leave the scratch file closed, since it is
// reopened for exclusive use right after; an empty check skips the reading back.
int16_t WriteFileSafely(const std::string& target,
                        const std::function<bool(const std::string& scratch)>& write,
                        const std::function<bool(const std::string& scratch)>& check,
                        int16_t makeBackup, SaveFailure* failure) {
  // Gives met something to refer to when the caller wants no details, so the steps below need no
  // null tests.
  SaveFailure unused;
  SaveFailure& met = failure ? *failure : unused;
  // Set ahead of the early returns, so an empty name, an unclear existence test and a missing
  // scratch file are all reported as this step.
  met = SaveFailure{SaveFailure::STEP_NEW_FILE};
  if (target.empty()) return 0;
  const int16_t existed = foundation::FileExists(target.c_str());
  if (existed < 0) return 0;
  // Being in the target's own directory, the scratch file is on the same volume and can take its
  // place by a rename, without copying data.
  const std::string scratch = foundation::CreateFileBeside(target.c_str(), "~IKS");
  if (scratch.empty()) return 0;
  auto fail = [&scratch](SaveFailure::Step step, SaveFailure& at) {
    at.step = step;
    // Anything but a definite "does not exist" leads to the deletion, so an unclear answer does
    // not leave the scratch file behind.
    if (foundation::FileExists(scratch.c_str()) != 0) foundation::DeleteFileByName(scratch.c_str());
    return int16_t{0};
  };
  if (!write(scratch)) return fail(SaveFailure::STEP_WRITE, met);
  // On the disk before it can take the file's place, and whole.
  OFSTRUCT of{};
  const HFILE written = OpenFile(scratch.c_str(), &of, OF_READWRITE | OF_SHARE_EXCLUSIVE);
  if (written == HFILE_ERROR) return fail(SaveFailure::STEP_FLUSH, met);
  const BOOL committed = foundation::CommitFile(written);
  // Closed before either result is tested: a failed commit must not leave the handle open, or the
  // scratch file could not be deleted.
  const BOOL closed = foundation::CloseFile(written);
  if (!committed || !closed) return fail(SaveFailure::STEP_FLUSH, met);
  if (check && !check(scratch)) return fail(SaveFailure::STEP_READ_BACK, met);

  // Only now is the old file touched: it becomes the backup, or steps aside for the new one.
  bool moved = false;
  if (makeBackup && !MoveToBackup(target, moved)) return fail(SaveFailure::STEP_BACKUP, met);
  // The target's name is free here, either because there was no file or because it has become the
  // backup, so a plain rename is enough. An existing file that was not moved goes through
  // ReplaceFileByName below.
  if (existed == 0 || moved) {
    if (!foundation::RenameFile(scratch.c_str(), target.c_str())) {
      // The old file has already left its name, so it is moved back from the backup name before
      // the failure is reported.
      if (moved) foundation::RenameFile(BackupFileName(target).c_str(), target.c_str());
      return fail(SaveFailure::STEP_REPLACE, met);
    }
    met = SaveFailure{};
    return 1;
  }
  if (!foundation::ReplaceFileByName(scratch.c_str(), target.c_str()))
    return fail(SaveFailure::STEP_REPLACE, met);
  met = SaveFailure{};
  return 1;
}

// The same steps for a plain block of bytes, but without reading back and without telling the
// caller which step failed.
int16_t WriteBytesFileSafely(const std::string& target, const void* data, uint32_t size,
                             int16_t makeBackup) {
  auto write = [data, size](const std::string& scratch) {
    OFSTRUCT of{};
    const HFILE file = OpenFile(scratch.c_str(), &of, OF_READWRITE | OF_SHARE_EXCLUSIVE);
    if (file == HFILE_ERROR) return false;
    uint32_t done = 0;
    // A call that succeeds but writes fewer bytes than asked, as on a full disk, counts as a
    // failure too.
    const BOOL wrote = foundation::WriteFileLarge(file, data, size, &done) && done == size;
    // Closed whether or not the write succeeded, and a failing close also fails the save.
    const BOOL closed = foundation::CloseFile(file);
    return wrote && closed;
  };
  return WriteFileSafely(target, write, nullptr, makeBackup);
}

int16_t WriteDrawingFileSafely(const CDrawing& drawing, uint32_t methodAndFlags, int16_t makeBackup,
                               SaveFailure* failure) {
  // Filled by both callbacks. The check runs only after a successful write, so the record
  // describes the stage that was reached last.
  DrawingFileFailure met;
  auto write = [&](const std::string& scratch) {
    return WriteDrawingFileAs(drawing, scratch, methodAndFlags, &met) != 0;
  };
  auto check = [&](const std::string& scratch) { return ReadsBack(scratch, &met); };
  const int16_t wrote = WriteFileSafely(drawing.FileName(), write, check, makeBackup, failure);
  // Copied after the call, because WriteFileSafely assigns a fresh record to failure and would
  // wipe out a place stored earlier.
  if (failure) failure->file = met;
  return wrote;
}

namespace {

std::string Message(uint16_t id) {
  char text[256] = "";
  // A missing string gives an empty text, which the functions that build on it pass along without
  // an error.
  if (LoadString(foundation::GetMessageModule(), id, text, sizeof text) <= 0) return std::string();
  return text;
}

// The %[n] markers of a message select the arguments by position. Texts are passed as character
// pointers and numbers as addresses of int16_t, as WhatFailed does with &page.
template <class... Args>
std::string FormattedMessage(uint16_t id, const Args&... args) {
  const std::string format = Message(id);
  char text[256] = "";
  foundation::FormatText(text, sizeof text, format.c_str(), args...);
  return text;
}

// The messages of a failed save's second line.
enum : uint16_t {
  // These two frames take what failed as %[0]s, from WhatFailed, and why as %[1]s, from WhyFailed.
  MSG_NOT_WRITTEN = 28800,     // "%[0]s could not be written: %[1]s"
  MSG_NOT_READ_BACK = 28801,   // "%[0]s did not read back from the new file: %[1]s"
  MSG_ON_PAGE_LAYER = 28802,   // "%[0]s on page %[1]i, layer %[2]i"
  MSG_ON_PAGE = 28803,         // "%[0]s on page %[1]i"
  MSG_OF_MASTER_PAGE = 28804,  // "%[0]s of the master page"
  MSG_NO_NEW_FILE = 28805,
  MSG_NOT_FLUSHED = 28806,
  MSG_NO_BACKUP = 28807,  // "... its backup %[0]s."
  MSG_NOT_REPLACED = 28808,
  MSG_PAGE = 28809,  // "Page %[0]i"
  MSG_THE_FILE = 28810,
  MSG_THE_PROPERTIES = 28811,
  MSG_THE_PAGES = 28812,
  MSG_THE_MASTER_PAGE = 28813,
  MSG_THE_PALETTE = 28814,
  MSG_THE_THUMBNAILS = 28815,
  MSG_THE_MEDIA = 28816,
  MSG_THE_SETTINGS = 28817,
  MSG_THE_WORD_LIST = 28818,
  MSG_THE_PART = 28819,  // "The part %[0]s"
  MSG_A_SYMBOL = 28820,
  MSG_A_SHAPE = 28821,
  MSG_A_TEXT = 28822,
  MSG_A_GROUP = 28823,
  MSG_A_CLIPPED_GROUP = 28824,
  MSG_A_BITMAP = 28825,
  MSG_AN_OLE_OBJECT = 28826,
  MSG_A_DIMENSION = 28827,
  MSG_A_SCENE = 28828,
  // From here on come the reasons that WhyFailed chooses from, apart from the last entry, which is
  // a sentence frame.
  MSG_NO_STORED_FORM = 28830,
  MSG_DISK_REFUSED = 28831,
  MSG_NO_MEMORY = 28832,
  MSG_STOPPED = 28833,
  MSG_UNKNOWN_METHOD = 28834,
  MSG_UNKNOWN_ERROR = 28835,
  MSG_NOT_AS_WRITTEN = 28836,
  MSG_NO_DRAWING = 28837,
  MSG_FILE_NOT_READ_BACK = 28838,  // "The new file could not be read back: %[0]s"
};

uint16_t ObjectName(uint32_t classCode, int16_t type) {
  switch (classCode) {
    case document::CLASSCODE_GROUP_SYMBOL:
      return MSG_A_SHAPE;
    case document::CLASSCODE_TEXT_SYMBOL:
    case document::CLASSCODE_TEXT_SYMBOL_VARIANT:
      return MSG_A_TEXT;
    case document::CLASSCODE_METAFILE_SYMBOL:
      return MSG_A_GROUP;
    case document::CLASSCODE_CLIPPED_METAFILE_SYMBOL:
    case document::CLASSCODE_CLIPPED_GROUP_SYMBOL:
      return MSG_A_CLIPPED_GROUP;
    case document::CLASSCODE_BITMAP_SYMBOL:
      return MSG_A_BITMAP;
    case document::CLASSCODE_OLE_SYMBOL:
      return MSG_AN_OLE_OBJECT;
    case document::CLASSCODE_DIMENSION_1:
    case document::CLASSCODE_DIMENSION_2:
    case document::CLASSCODE_DIMENSION_3:
      return MSG_A_DIMENSION;
    case document::CLASSCODE_SCENE_PICTURE:
    case document::CLASSCODE_SCENE_PICTURE_2:
      return MSG_A_SCENE;
    default:
      // The symbol type is asked only when the class code has no name of its own; a text type is
      // then still called a text.
      return type == document::SYMTYPE_TEXT ? MSG_A_TEXT : MSG_A_SYMBOL;
  }
}

std::string PartName(const DrawingFileFailure& file) {
  switch (document::KindOfListType(file.partType)) {
    case document::PARTKIND_PAGELIST:
      return Message(file.masterPage ? MSG_THE_MASTER_PAGE : MSG_THE_PAGES);
    case document::PARTKIND_PALETTE:
      return Message(MSG_THE_PALETTE);
    case document::PARTKIND_THUMBNAILS:
      return Message(MSG_THE_THUMBNAILS);
    case document::PARTKIND_MULTIMEDIA:
      return Message(MSG_THE_MEDIA);
    case document::PARTKIND_ITEMLIST:
      return Message(MSG_THE_SETTINGS);
    case document::PARTKIND_SPELLING:
      return Message(MSG_THE_WORD_LIST);
    default: {
      // The fifth byte stays zero and ends the string.
      char tag[5] = {};
      for (int i = 0; i < 4; ++i) {
        // The type is read as four characters, lowest byte first: 0x64636261 gives "abcd". Bytes
        // outside printable ASCII become '?', so 0x00636261 gives "abc?".
        const char c = char(file.partType >> (8 * i));
        tag[i] = c >= ' ' && c < 127 ? c : '?';
      }
      return FormattedMessage(MSG_THE_PART, tag);
    }
  }
}

// What the writer or reader stopped in: the symbol and where it lies, the page, or the part.
std::string WhatFailed(const DrawingFileFailure& file) {
  if (file.where == DrawingFileFailure::FILE_ITSELF) return Message(MSG_THE_FILE);
  if (file.where == DrawingFileFailure::PROPERTIES) return Message(MSG_THE_PROPERTIES);
  const stream::StreamFailurePlace& at = file.place;
  // Page and layer mean something only inside a page list, and a negative page means that none was
  // reached; otherwise the part alone is named.
  const bool onPage =
      document::KindOfListType(file.partType) == document::PARTKIND_PAGELIST && at.page >= 0;
  if (!onPage) return PartName(file);
  // Indexes count from 0 and the message from 1, so page 0 is shown as 1. The limit keeps the
  // number within int16_t: index 40000 is shown as 32767.
  const int16_t page = int16_t(std::min(at.page + 1, 0x7FFF));
  const int16_t layer = int16_t(std::min(at.layer + 1, 0x7FFF));
  std::string what;
  if (at.objectClass) {
    const std::string object = Message(ObjectName(at.objectClass, at.objectType));
    // A negative layer index leaves the layer out of the message.
    what = at.layer >= 0 ? FormattedMessage(MSG_ON_PAGE_LAYER, object.c_str(), &page, &layer)
                         : FormattedMessage(MSG_ON_PAGE, object.c_str(), &page);
  } else {
    what = FormattedMessage(MSG_PAGE, &page);
  }
  return file.masterPage ? FormattedMessage(MSG_OF_MASTER_PAGE, what.c_str()) : what;
}

uint16_t WhyFailed(const DrawingFileFailure& file, bool reading) {
  // The upper 16 bits of the code are its severity. Below the error level the stream itself
  // reported no failure, so the reason is that there was nothing to store or no drawing to be
  // found.
  if ((file.error >> 16) < stream::STREAMSEV_ERROR)
    return reading ? MSG_NO_DRAWING : MSG_NO_STORED_FORM;
  switch (file.error) {
    case stream::STREAMERR_IO:
    case stream::STREAMERR_CLOSE:
      // The same stream error has two meanings: while writing, the disk refused the data; while
      // reading back, the contents are not as they were written.
      return reading ? MSG_NOT_AS_WRITTEN : MSG_DISK_REFUSED;
    case stream::STREAMERR_MEMORY:
      return MSG_NO_MEMORY;
    case stream::STREAMERR_ABORTED:
      return MSG_STOPPED;
    case stream::STREAMERR_UNKNOWN_METHOD:
      return MSG_UNKNOWN_METHOD;
    default:
      return MSG_UNKNOWN_ERROR;
  }
}

}  // namespace

std::string SaveFailureText(const SaveFailure& failure, const std::string& fileName) {
  switch (failure.step) {
    case SaveFailure::STEP_NONE:
      return std::string();
    case SaveFailure::STEP_NEW_FILE:
      return Message(MSG_NO_NEW_FILE);
    case SaveFailure::STEP_FLUSH:
      return Message(MSG_NOT_FLUSHED);
    case SaveFailure::STEP_BACKUP:
      // fileName must be the save's target, so that the name shown is the backup that MoveToBackup
      // tried to make.
      return FormattedMessage(MSG_NO_BACKUP, BackupFileName(fileName).c_str());
    case SaveFailure::STEP_REPLACE:
      return Message(MSG_NOT_REPLACED);
    case SaveFailure::STEP_WRITE:
    case SaveFailure::STEP_READ_BACK: {
      const bool reading = failure.step == SaveFailure::STEP_READ_BACK;
      const std::string why = Message(WhyFailed(failure.file, reading));
      // When the file as a whole did not read, naming a place in it would say nothing, so a
      // sentence with the reason alone is used.
      if (reading && failure.file.where == DrawingFileFailure::FILE_ITSELF)
        return FormattedMessage(MSG_FILE_NOT_READ_BACK, why.c_str());
      const std::string what = WhatFailed(failure.file);
      return FormattedMessage(reading ? MSG_NOT_READ_BACK : MSG_NOT_WRITTEN, what.c_str(),
                              why.c_str());
    }
  }
  return std::string();
}

void ShowSaveFailure(const std::string& fileName, const SaveFailure& failure) {
  std::string text = FormattedMessage(MSG_UNABLE_TO_WRITE, fileName.c_str());
  const std::string reason = SaveFailureText(failure, fileName);
  // The reason goes on a second line; without one the message ends after the file name.
  if (!reason.empty()) text += "\n" + reason;
  (void)foundation::GetUpcalls().messageBox(text.c_str(), 0, MB_OK | MB_ICONEXCLAMATION, 0);
}

// Kept from the newest name to the oldest, since AddRecentFile inserts at the front.
std::vector<std::string>& RecentFileList() {
  static std::vector<std::string> list;
  return list;
}

int16_t AddRecentFile(const std::string& fileName, std::vector<std::string>& list) {
  std::string lowered = fileName;
  // Names are stored in lower case so that the exact comparison below finds a repeated one: adding
  // "A.DRW" to {"b.drw", "a.drw"} gives {"a.drw", "b.drw"} and no second entry.
  if (!lowered.empty()) AnsiLower(lowered.data());
  if (!foundation::TryAllocate([&] {
        list.erase(std::remove(list.begin(), list.end(), lowered), list.end());
        list.insert(list.begin(), lowered);
        if (list.size() > kRecentFiles) list.resize(kRecentFiles);
      })) {
    return 0;
  }
  GetDocumentHost().SaveRecentFiles(list);
  return 1;
}

bool RemoveRecentFile(const std::string& fileName, std::vector<std::string>& list) {
  // Compared without regard to case, so the caller may pass the name as the user or the drawing
  // spells it. When it is not in the list nothing is saved.
  const auto found = std::find_if(list.begin(), list.end(), [&](const std::string& entry) {
    return lstrcmpi(entry.c_str(), fileName.c_str()) == 0;
  });
  if (found == list.end()) return false;
  list.erase(found);
  GetDocumentHost().SaveRecentFiles(list);
  return true;
}

void LoadRecallList(std::vector<std::string>& list) {
  list.clear();
  for (size_t n = 1; n <= kRecentFiles; ++n) {
    const std::string key = "Recall" + std::to_string(n);
    char value[kRecentFileNameMax + 1] = {};
    foundation::ReadSettingsString(foundation::ProductSettings(), "Recall", key.c_str(), "", value,
                                   int16_t(sizeof value));
    // The first empty value ends the list, so names after a gap in the numbering are not read.
    if (!value[0]) break;
    AnsiLower(value);
    list.push_back(value);
  }
}

void SaveRecallList(std::vector<std::string>& list) {
  for (size_t n = 1; n <= kRecentFiles; ++n) {
    const std::string key = "Recall" + std::to_string(n);
    // Every slot is written, those beyond the end of the list as empty: after a list of two names,
    // Recall3 and the later keys are blank and no older name comes back. Names are cut to the
    // length that LoadRecallList has room for.
    const std::string value = n <= list.size() ? list[n - 1].substr(0, kRecentFileNameMax) : "";
    foundation::WriteSettingsString(foundation::ProductSettings(), "Recall", key.c_str(),
                                    value.c_str());
  }
  // The caller's list is empty after this call and has to be loaded again before further use.
  list.clear();
}

void ReadProgress(uint32_t bytes) {
  OpenProgress& p = g_openProgress;
  p.bytes += bytes;
  // Holds the display back until 10240 more bytes have been read. With blocks of 4096 bytes the
  // third one, at 12288, is the first to be shown; of a file of 40960 bytes that is 30 percent.
  if (p.bytes - p.shownAt < 10240) return;
  p.shownAt = p.bytes;
  const int16_t percent =
      p.fileSize
          ? static_cast<int16_t>(std::min<uint64_t>(uint64_t{p.bytes} * 100 / p.fileSize, 100))
          : static_cast<int16_t>(p.bytes % 100);
  GetDocumentHost().ShowProgress(p.name, percent);
}

void WriteProgress() {
  SaveProgress& p = g_saveProgress;
  ++p.written;
  const int16_t percent =
      p.total ? static_cast<int16_t>(std::min<uint64_t>(uint64_t{p.written} * 100 / p.total, 100))
              : 0;
  GetDocumentHost().ShowProgress(p.name, percent);
}

void BeginOpenProgress(const std::string& fileName) {
  OpenProgress& p = g_openProgress;
  // An open still in progress is ended first. Otherwise the lookup below would save ReadProgress
  // as the earlier handler and the real one would be lost.
  if (p.active) EndOpenProgress();
  p = OpenProgress{};
  p.name = fileName;
  p.saved = foundation::LookupTaskHandler(stream::kStreamProgressKey);
  foundation::RegisterHandlerAs<stream::StreamProgressHandler>(stream::kStreamProgressKey,
                                                               &ReadProgress);
  OFSTRUCT of{};
  const HFILE file = OpenFile(fileName.c_str(), &of, OF_READ | OF_SHARE_DENY_NONE);
  if (file != HFILE_ERROR) {
    const uint32_t size = foundation::GetFileSize(file, nullptr);
    // GetFileSize reports a failure as 0xFFFFFFFF, which is turned into the 0 for an unknown size.
    p.fileSize = size == 0xFFFFFFFFu ? 0 : size;
    _lclose(file);
  }
  p.active = true;
  GetDocumentHost().BeginProgress(PROGRESS_OPENING, fileName);
  GetDocumentHost().ShowProgress(fileName, 0);
}

void EndOpenProgress() {
  OpenProgress& p = g_openProgress;
  // Makes a second End harmless; without this test it would register the null handler of an empty
  // record.
  if (!p.active) return;
  GetDocumentHost().ShowProgress(p.name, 100);
  GetDocumentHost().HideProgress();
  foundation::RegisterHandler(stream::kStreamProgressKey, p.saved);
  p = OpenProgress{};
}

void BeginSaveProgress(const CDrawing& drawing) {
  SaveProgress& p = g_saveProgress;
  if (p.active) EndSaveProgress();
  p = SaveProgress{};
  p.name = drawing.FileName();
  // Counts the symbols of the page lists before anything is written, since WriteProgress needs the
  // total from its first call.
  for (const auto& part : drawing.Parts()) {
    if (!part || part->Kind() != document::PARTKIND_PAGELIST) continue;
    for (const auto& page : static_cast<const document::CPageListPart&>(*part).Pages())
      if (page) p.total += document::CountPageSymbols(*page);
  }
  p.saved = foundation::LookupTaskHandler(document::kSymbolWrittenKey);
  foundation::RegisterHandlerAs<document::SymbolWrittenCallback>(document::kSymbolWrittenKey,
                                                                 &WriteProgress);
  p.active = true;
  GetDocumentHost().BeginProgress(PROGRESS_SAVING, p.name);
  GetDocumentHost().ShowProgress(p.name, 0);
}

void EndSaveProgress() {
  SaveProgress& p = g_saveProgress;
  if (!p.active) return;
  GetDocumentHost().ShowProgress(p.name, 100);
  GetDocumentHost().HideProgress();
  foundation::RegisterHandler(document::kSymbolWrittenKey, p.saved);
  p = SaveProgress{};
}

CDrawDocument* FindOpenDocument(const std::string& fileName) {
  for (CDrawDocument* doc : GetDocumentHost().Documents()) {
    // Documents without a file name are passed over, so an untitled window does not match even an
    // empty name.
    if (doc && doc->Drawing() && !doc->Drawing()->FileName().empty() &&
        SameName(doc->Drawing()->FileName(), fileName)) {
      return doc;
    }
  }
  return nullptr;
}

int16_t SaveDocument(CDrawDocument& doc) {
  CDocumentHost& host = GetDocumentHost();
  // The tool's edit is ended before the drawing is examined or written, so that the save does not
  // run in the middle of it.
  host.EndToolEdit(doc);
  const foundation::CWaitCursorScope wait;
  int16_t updated = 0;
  // A true result means that the container has dealt with the save; updated is then the whole
  // outcome and no file is written here.
  if (host.UpdateContainer(doc, updated)) return updated;
  CDrawing* drawing = doc.Drawing();
  if (!drawing) return 0;
  if (drawing->FileName().empty()) return host.RunSaveAsDialog(doc);

  const std::string shown = host.WindowName(doc);
  // A window name that differs from the drawing's file name is taken as the new target. The user
  // is asked first when a file of that name exists, and refusing leaves the drawing's name as it
  // was.
  if (!shown.empty() && !SameName(shown, drawing->FileName())) {
    if (foundation::FileExists(shown.c_str()) == 1 &&
        Ask(MSG_FILE_EXISTS_OVERWRITE, shown, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK) {
      return 0;
    }
    drawing->SetFileName(shown);
  }
  // Must come before the read-only test: the document's own deny-write handle would make the file
  // look read-only.
  CloseHeldFile(doc);
  if (IsReadOnlyFile(drawing->FileName()) || doc.MustSaveUnderNewName()) {
    Tell(MSG_READ_ONLY, drawing->FileName());
    const int16_t saved = host.RunSaveAsDialog(doc);
    // Only a dialog that saved nothing needs the old file held again from here.
    if (!saved) HoldFile(doc);
    return saved;
  }
  int16_t version = stream::FORMAT_VERSION_41;
  (void)drawing->Props().GetMappedPropertyValue(document::PROP_FORMAT_VERSION, version);
  // Only a 4.0 drawing brings up the question of format. Any answer other than cancel or 4.1 goes
  // on to the plain write at the end, with the property unchanged.
  if (static_cast<uint16_t>(version) == stream::FORMAT_VERSION_40) {
    const int16_t choice = host.AskSaveFormat(doc);
    if (choice == SAVEFORMAT_CANCEL) {
      HoldFile(doc);
      return 0;
    }
    if (choice == SAVEFORMAT_41) {
      if (!drawing->Props().SetProperty(document::PROP_FORMAT_VERSION, stream::FORMAT_VERSION_41)) {
        HoldFile(doc);
        return 0;
      }
      // A drawing that could not be saved stays a 4.0 drawing, as its file is.
      const int16_t saved = WriteDocument(doc);
      if (!saved) (void)drawing->Props().SetProperty(document::PROP_FORMAT_VERSION, version);
      return saved;
    }
  }
  return WriteDocument(doc);
}

// The name, description and format version are set in the drawing before the write, because the
// writer takes them from there. Their old values are kept so that a failed save can put them back.
int16_t SaveDocumentAs(CDrawDocument& doc, const std::string& fileName, const char* description,
                       uint16_t version) {
  CDocumentHost& host = GetDocumentHost();
  host.EndToolEdit(doc);
  const foundation::CWaitCursorScope wait;
  CDrawing* drawing = doc.Drawing();
  if (!drawing || fileName.empty()) return 0;
  const std::string oldName = drawing->FileName();
  int16_t oldVersion = stream::FORMAT_VERSION_41;
  // Whether the property existed is remembered apart from its value, so that a failure can remove
  // a property that this save added instead of leaving a default behind.
  const bool hadVersion =
      drawing->Props().GetMappedPropertyValue(document::PROP_FORMAT_VERSION, oldVersion) != 0;
  std::string oldDescription;
  const bool hadDescription =
      drawing->Props().GetPropertyText(PROP_DESCRIPTION, oldDescription) != 0;
  CloseHeldFile(doc);
  if (IsReadOnlyFile(fileName)) {
    Tell(MSG_READ_ONLY, fileName);
    const int16_t saved = host.RunSaveAsDialog(doc);
    if (!saved) HoldFile(doc);
    return saved;
  }
  drawing->SetFileName(fileName);
  // A null description leaves the stored one as it is. If the text cannot be set, nothing but the
  // name has changed, so restoring the name and the hold is enough.
  if (description && !drawing->Props().SetPropertyText(description, PROP_DESCRIPTION)) {
    drawing->SetFileName(oldName);
    HoldFile(doc);
    return 0;
  }
  // The second test matters for a drawing without the property: oldVersion was preset to 4.1, so a
  // save as 4.1 would look unchanged and the property would not be written.
  if (static_cast<uint16_t>(oldVersion) != version || !hadVersion)
    (void)drawing->Props().SetProperty(document::PROP_FORMAT_VERSION,
                                       static_cast<int16_t>(version));

  BeginSaveProgress(*drawing);
  const uint32_t method = SaveMethodAndFlags();
  host.UpdateThumbnails(doc);
  host.UpdateItemList(doc);
  SaveFailure failure;
  const int16_t wrote = WriteDrawingFileSafely(*drawing, method, 1, &failure);
  if (wrote) {
    (void)AddRecentFile(fileName, RecentFileList());
    // The document now has a file of its own, so SaveDocument may write to it directly from here
    // on.
    doc.SetMustSaveUnderNewName(0);
    host.SetWindowName(doc, fileName);
    doc.Undo().ResetUndoHistory(0);
    host.DocumentNamed(doc, fileName);
  } else {
    ShowSaveFailure(fileName, failure);
    // The drawing is still what its old file holds: its name, format and description.
    drawing->SetFileName(oldName);
    if (hadVersion)
      (void)drawing->Props().SetProperty(document::PROP_FORMAT_VERSION, oldVersion);
    else
      drawing->Props().RemoveKey(document::PROP_FORMAT_VERSION);
    if (hadDescription)
      (void)drawing->Props().SetPropertyText(oldDescription.c_str(), PROP_DESCRIPTION);
    else
      drawing->Props().RemoveKey(PROP_DESCRIPTION);
  }
  // Comes after the names are settled: it holds the new file after a success and the old one after
  // a failure.
  HoldFile(doc);
  EndSaveProgress();
  return wrote;
}

int16_t OpenDocumentFile(const std::string& fileName, int16_t reopen) {
  CDocumentHost& host = GetDocumentHost();
  BeginOpenProgress(fileName);
  int16_t result = 0;
  // With reopen set the search is left out, so RevertDocument can read a file that is still shown
  // in a window.
  CDrawDocument* open = reopen ? nullptr : FindOpenDocument(fileName);
  if (open) {
    // Yes opens a second, untitled copy, No brings the existing window to the front, and Cancel
    // leaves the result at 0.
    const int16_t answer = Ask(MSG_ALREADY_OPEN, fileName, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDYES) {
      // The window that shows the file lets go of it while the copy opens, so that the
      // copy does not take the file as read-only for being held.
      CloseHeldFile(*open);
      if (CDrawDocument* copy = OpenWindowOnFile(fileName)) {
        MakeUntitled(*copy);
        result = 1;
      }
      // The first window takes its hold back whether or not the copy opened. The copy has released
      // its own in MakeUntitled.
      HoldFile(*open);
    } else if (answer == IDNO) {
      host.ActivateWindow(*open);
      result = 1;
    }
    (void)AddRecentFile(fileName, RecentFileList());
    EndOpenProgress();
    return result;
  }

  // An untouched first untitled window gives way to the file.
  CDrawDocument* replaced = nullptr;
  // Decided before the file is opened, because the new window may become the active one.
  if (CDrawDocument* active = host.ActiveDocument()) {
    if (active->Drawing() && active->Drawing()->FileName().empty() && !active->Modified() &&
        host.WindowName(*active) == FirstUntitledName()) {
      replaced = active;
    }
  }
  g_scenesConverted = false;
  CDrawDocument* doc = OpenWindowOnFile(fileName);
  result = doc && AddRecentFile(fileName, RecentFileList());
  // The drawing in memory no longer matches its file once scenes were converted, so it loses its
  // name and a save cannot write over the original unasked.
  if (doc && g_scenesConverted) MakeUntitled(*doc);
  if (result) {
    // An empty name means that MakeUntitled has run, and the host is then not told of a file name.
    if (!doc->Drawing()->FileName().empty()) host.DocumentNamed(*doc, fileName);
    // The untitled window closes only after the file has opened, so a failure leaves the user a
    // window. The comparison covers a host that used that same window for the file.
    if (replaced && replaced != doc) host.CloseWindow(*replaced);
  }
  EndOpenProgress();
  return result;
}

int16_t RevertDocument(CDrawDocument& doc) {
  CDrawing* drawing = doc.Drawing();
  if (!drawing || drawing->FileName().empty()) return 0;
  const std::string name = drawing->FileName();
  if (Ask(MSG_REVERT, name, MB_YESNO | MB_ICONQUESTION) != IDYES) return 0;
  CloseHeldFile(doc);
  // The file is opened in a new window while the old one still exists, so a file that does not
  // read costs the user nothing.
  if (!OpenDocumentFile(name, 1)) {
    // The edits stay, and the window still asks before it closes.
    HoldFile(doc);
    return 0;
  }
  // Cleared before closing so that the window does not ask about edits the user has just agreed to
  // drop.
  doc.SetModified(0);
  GetDocumentHost().CloseWindow(doc);
  return 1;
}

}  // namespace nativefile
