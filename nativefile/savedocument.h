// Saving and opening the documents of drawing windows: Save and Save As with their backup
// file, compression setting, 4.0 or 4.1 format question and read-only rules; opening a named
// file with its already-open check and the replacement of an untouched untitled window;
// Revert; the progress shown while a file is read or written; the recent-file list.
//
// A save never writes over the file in place: the drawing goes into a new file beside it,
// which is flushed to the disk and read back whole before it takes the file's name. So a
// failure at any step leaves the previous version where it was.
//
// The windows, dialogs and OLE documents are the application's; they are reached through a
// CDocumentHost that the application installs. Its defaults do nothing that loses data.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/drawdocument.h"
#include "nativefile/drawingfile.h"
#include "win/wintypes.h"

namespace nativefile {

// The messages of saving and opening.
enum : uint16_t {
  MSG_FILE_EXISTS_OVERWRITE = 28694,  // "File %s already exists.  Overwrite?"
  MSG_UNABLE_TO_READ = 28695,         // "Unable to read from file %s."
  MSG_UNABLE_TO_WRITE = 28696,        // "Unable to write to file %s."
  MSG_ALREADY_OPEN = 28697,           // "The file %s is already opened.  Open as untitled?"
  MSG_REVERT = 28711,                 // "Revert to last saved version of %s?"
  MSG_READ_ONLY = 28712,              // "This file is read-only."
};

// What the format question of a drawing read from a 4.0 file answers.
enum : int16_t {
  SAVEFORMAT_CANCEL = 0,
  SAVEFORMAT_KEEP_40 = 1,
  SAVEFORMAT_41 = 10,  // the button with id 10
};

// Property 112 of a drawing: the description entered in the Save As dialog.
inline constexpr uint16_t PROP_DESCRIPTION = 112;

class CDocumentHost {
 public:
  virtual ~CDocumentHost() = default;

  // The open document windows' documents, in the order of the window list.
  virtual std::vector<document::CDrawDocument*> Documents() { return {}; }
  // The document of the active document window; null when there is none.
  virtual document::CDrawDocument* ActiveDocument() { return document::GetActiveDocument(); }
  // Opens a document window on a drawing that was read; the window's document, or null when
  // the window could not be made (the drawing is then freed).
  virtual document::CDrawDocument* OpenDocumentWindow(std::unique_ptr<document::CDrawing>) {
    return nullptr;
  }
  virtual void ActivateWindow(document::CDrawDocument&) {}
  // Closes the document's window (the document is destroyed with it).
  virtual void CloseWindow(document::CDrawDocument&) {}
  // The name the window's title shows, and setting it.
  virtual std::string WindowName(const document::CDrawDocument& doc) {
    return doc.Drawing() ? doc.Drawing()->FileName() : std::string();
  }
  virtual void SetWindowName(document::CDrawDocument&, const std::string&) {}

  // Before a save: the view's current tool gives way to the default tool, which ends an edit
  // in progress.
  virtual void EndToolEdit(document::CDrawDocument&) {}
  // The Save As dialog for the document, which calls SaveDocumentAs on OK; its result
  // (0 when cancelled, the default).
  virtual int16_t RunSaveAsDialog(document::CDrawDocument&) { return 0; }
  // How a drawing read from a 4.0 file is saved: one of SAVEFORMAT_. The default keeps the
  // format the file has.
  virtual int16_t AskSaveFormat(document::CDrawDocument&) { return SAVEFORMAT_KEEP_40; }
  // Whether the profile asks for a backup copy before saving (section 104, key 1012).
  virtual int16_t MakesBackups();

  // Brings the document's parts up to date before a save: the first thumbnail part is
  // redrawn, and the item list takes the document's settings items that changed.
  virtual void UpdateThumbnails(document::CDrawDocument& doc);
  virtual void UpdateItemList(document::CDrawDocument&) {}

  // OLE. A drawing embedded in another program updates its container instead of saving;
  // true when the document is such a drawing (whatever the update gave, in updated).
  virtual bool UpdateContainer(document::CDrawDocument&, int16_t& updated) {
    updated = 0;
    return false;
  }
  // After a save or an open under the name: the client items are told the document's name,
  // and the server document is told it or created and registered under it.
  virtual void DocumentNamed(document::CDrawDocument&, const std::string&) {}

  // The progress window: a read (PROGRESS_OPENING) or a write (PROGRESS_SAVING) of the named
  // file begins; shown with the file name at a per cent; hidden at its end.
  virtual void BeginProgress(int16_t, const std::string&) {}
  virtual void ShowProgress(const std::string&, int16_t) {}
  virtual void HideProgress() {}
  // The recent-file list was changed and is to be saved.
  virtual void SaveRecentFiles(const std::vector<std::string>&) {}
};

// Why a safe write did not happen: the step that failed, and for the drawing's write and its
// read back what the stream met.
struct SaveFailure {
  enum Step : uint8_t {
    STEP_NONE,
    STEP_NEW_FILE,   // no new file could be made beside the target
    STEP_WRITE,      // the data could not be written into it
    STEP_FLUSH,      // it could not be flushed to the disk
    STEP_READ_BACK,  // it does not read back as written
    STEP_BACKUP,     // the old file could not become the backup
    STEP_REPLACE,    // the new file could not take the old one's place
  };
  Step step = STEP_NONE;
  DrawingFileFailure file;
};
// The second line of a failed save's message: what could not be saved and why.
std::string SaveFailureText(const SaveFailure& failure, const std::string& fileName);
// "Unable to write to file %s." and that second line.
void ShowSaveFailure(const std::string& fileName, const SaveFailure& failure);

// The host in force (a default one until the application installs its own); installing
// null puts the default back.
CDocumentHost& GetDocumentHost();
void SetDocumentHost(CDocumentHost* host);

// The Save command on a document.
int16_t SaveDocument(document::CDrawDocument& doc);
// Saves under a new name, with a description (may be null) and a format version (0x0100 or
// 0x0200).
int16_t SaveDocumentAs(document::CDrawDocument& doc, const std::string& fileName,
                       const char* description, uint16_t version);
// Opens a named file in a document window; with reopen the already-open check is skipped.
int16_t OpenDocumentFile(const std::string& fileName, int16_t reopen);
// Revert: asks, then reads the document's file again into a new window that replaces it.
int16_t RevertDocument(document::CDrawDocument& doc);
// The open document whose drawing has the file name, in any case; null when there is none.
document::CDrawDocument* FindOpenDocument(const std::string& fileName);

// The backup name of a file: the name without its extension and ".bak".
std::string BackupFileName(const std::string& fileName);
// When backups are on and the file exists, moves it to its backup name (an older backup is
// deleted first); 0 when that failed.
int16_t MakeBackupFile(const std::string& fileName);
// Writes the drawing to its file as a save does (the backup, when asked, included): into a
// new file beside it, flushed and read back, which then takes the file's name. 1 on success;
// on failure the file holds what it held, no new file is left, and failure (when given)
// tells why.
int16_t WriteDrawingFileSafely(const document::CDrawing& drawing, uint32_t methodAndFlags,
                               int16_t makeBackup, SaveFailure* failure = nullptr);
// Any file written the same way: write fills the new file beside the target (created empty),
// check (when given) reads it back once it is on the disk; the backup as above. 1 on success;
// on failure the target holds what it held, no new file is left, and failure (when given)
// has the step that failed (write and check may fill in what they met).
int16_t WriteFileSafely(const std::string& target,
                        const std::function<bool(const std::string& scratch)>& write,
                        const std::function<bool(const std::string& scratch)>& check,
                        int16_t makeBackup, SaveFailure* failure = nullptr);
// The bytes as the whole of the file, written so.
int16_t WriteBytesFileSafely(const std::string& target, const void* data, uint32_t size,
                             int16_t makeBackup);

// CompressOnFileSave in [OnxQA] of the program's settings (default 1), and the block method
// and flags a save writes with: LZW blocks when it is on, stored blocks when it is off.
int16_t ReadCompressOnFileSave();
uint32_t SaveMethodAndFlags();

// The recent-file list: at most nine names, lower case, the last used first.
constexpr size_t kRecentFiles = 9;
// The longest name an entry keeps.
constexpr size_t kRecentFileNameMax = 120;
std::vector<std::string>& RecentFileList();
// Puts the name (lowered) at the head of the list, removing an equal entry and dropping the
// last beyond nine, and tells the host that the list changed.
int16_t AddRecentFile(const std::string& fileName, std::vector<std::string>& list);
// Takes the name (in any case) out of the list; true when it was there. The host is told.
bool RemoveRecentFile(const std::string& fileName, std::vector<std::string>& list);
// [Recall] Recall1 to Recall9 of the program's settings into the list, lower case, up to
// the first empty one.
void LoadRecallList(std::vector<std::string>& list);
// The list into Recall1 to Recall9 (empty values past its end); the list is empty after.
void SaveRecallList(std::vector<std::string>& list);

// What a progress report is of.
enum : int16_t { PROGRESS_OPENING = 0, PROGRESS_SAVING = 1 };

// The progress of a read: a byte counter on the stream's progress handler, shown in per
// cent of the file's size every 10240 bytes.
void BeginOpenProgress(const std::string& fileName);
void EndOpenProgress();
// The reader's progress handler: bytes more were read. Every 10240 bytes the host shows the
// bytes read in per cent of the file's size (64-bit products, at most 100), or, when the
// size could not be read, the bytes read modulo 100, so that the gauge keeps moving.
void ReadProgress(uint32_t bytes);
// The progress of a write: the symbols written of all the page lists' symbols.
void BeginSaveProgress(const document::CDrawing& drawing);
void EndSaveProgress();
// The writer's progress handler: one more symbol was written; the host shows the symbols
// written in per cent of those counted (at most 100), 0 without a count.
void WriteProgress();

// Set by the reader when it converted 3D scene symbols into pictures: the document that was
// opened then becomes untitled, so that its file is not overwritten.
bool ScenesConvertedOnRead();
void SetScenesConvertedOnRead(bool converted);

// Whether the file can be read but not written (a save then goes to Save As).
bool IsReadOnlyFile(const std::string& fileName);

}  // namespace nativefile
