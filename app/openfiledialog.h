// The Open and Save As dialogs of the File menu (templates 115 and 116) over the file
// dialogs' base. Open opens the chosen file in a document window; Save As saves the
// active (or named) document window under the chosen name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "dialogs/filedialogbase.h"
#include "dialogs/filelist.h"

namespace document {
class CDrawDocument;
class CDrawing;
}  // namespace document

namespace app {

class CSaveAsFileDialog;

// What the file dialogs' panes show of a file: the drawing holding only its thumbnail part
// (null when the file is no drawing, its thumbnail cannot be read, or memory runs out) and
// its description (property 112; empty without).
struct FilePreview {
  std::unique_ptr<document::CDrawing> drawing;
  std::string description;
};
FilePreview ReadFilePreview(const std::string& path);

// The panes' shown flags of the profile (list 108, entry 5): 1116 for Open, 1117 for Save
// As; 1 when none is stored.
inline constexpr uint16_t kPaneFlagsList = 108;
inline constexpr uint16_t kPaneFlagsEntry = 5;
inline constexpr uint16_t kOpenPanesKey = 1116;
inline constexpr uint16_t kSaveAsPanesKey = 1117;
int16_t ReadPanesShown(uint16_t key);
void WritePanesShown(uint16_t key, int16_t shown);

// Open's Find File (125): each chosen file opened in turn until one fails.
class CFindOpenFilesDialog : public dialogs::CFileListDialog {
 public:
  CFindOpenFilesDialog() : CFileListDialog(dialogs::kFindOpenTemplate, true) {}

 protected:
  int16_t ApplyChosenFiles(HWND owner) override;
};

// Save As's Find File (126): one file, the Save As dialog's target saved under its name
// after the question of an existing file.
class CFindSaveAsDialog : public dialogs::CFileListDialog {
 public:
  explicit CFindSaveAsDialog(CSaveAsFileDialog& saveAs)
      : CFileListDialog(dialogs::kFindSaveAsTemplate, false), m_saveAs(saveAs) {}

 protected:
  int16_t ApplyChosenFiles(HWND owner) override;

 private:
  CSaveAsFileDialog& m_saveAs;
};

class COpenFileDialog : public dialogs::CFileDialogBase {
 public:
  static constexpr uint16_t kTemplateId = 115;
  // The panes and their controls.
  static constexpr uint16_t kPreviewPane = 25;
  static constexpr uint16_t kDescriptionPane = 26;
  static constexpr uint16_t kPanesButton = 27;
  static constexpr uint16_t kDateId = 28;
  static constexpr uint16_t kSizeId = 29;
  static constexpr uint16_t kPictureId = 30;
  static constexpr uint16_t kDescriptionId = 31;
  COpenFileDialog();
  ~COpenFileDialog() override;

  // The caption button, then the base's start; the panes shown (and filled) when they were
  // shown last time.
  int16_t OnInitDialog(HWND focus) override;
  // After the base: a new selection in the file list refreshes the shown panes; the caption
  // button shows or hides them; control 30 is drawn.
  int16_t DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventTarget* target) override;
  // Date, size, picture and description of the file.
  void UpdatePreview(const std::string& path);

  const std::string& ChosenPath() const { return m_path; }
  void SetChosenPath(std::string path) { m_path = std::move(path); }

  // OK (1) opens the chosen path in a document window (asking first when a
  // window shows it already) and answers whether it was opened; any other end
  // answers 0.
  int16_t OnDialogEnded(int16_t result) override;

 protected:
  int16_t FillTypeList() override;
  void BeforeEnd() override;

 private:
  void TogglePanes();

  CFindOpenFilesDialog m_find;
  int16_t m_shown = 0;
  std::unique_ptr<document::CDrawing> m_preview;
  std::string m_previewDescription;
};

class CSaveAsFileDialog : public dialogs::CFileDialogBase {
 public:
  static constexpr uint16_t kTemplateId = 116;
  static constexpr uint16_t kDescriptionPane = 25;
  static constexpr uint16_t kPanesButton = 26;
  static constexpr uint16_t kDescriptionId = 27;
  CSaveAsFileDialog();
  ~CSaveAsFileDialog() override;

  // The window a save of an untitled (or read-only) drawing asks a name for; cleared at
  // every end. Without it the dialog saves the active document.
  void SetNamedSaveDocument(document::CDrawDocument* doc) { m_named = doc; }
  // Enabled only while a document window is open.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  // As Open's, with the description pane, then the field filled from the document.
  int16_t OnInitDialog(HWND focus) override;
  // After the base: a new selection shows the selected file's description; the caption
  // button shows or hides the pane.
  int16_t DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventTarget* target) override;
  // The file's description into the field.
  void UpdateDescription(const std::string& path);
  // OK saves the target under the path with the description, in 4.1 (512) or, for the
  // second type entry, 4.0 (256).
  int16_t OnDialogEnded(int16_t result) override;
  // The document a save of this run writes: the named one, else the active one.
  document::CDrawDocument* SaveTarget() const { return m_target ? m_target : Target(); }

 protected:
  int16_t FillTypeList() override;
  bool IsFileOpenAsDrawing(const std::string& fullName) override;
  void BeforeEnd() override;
  // The target's file is let go while the checks open it, and held again after them.
  void BeginFileChecks() override;
  void EndFileChecks() override;

 private:
  document::CDrawDocument* Target() const;
  void TogglePane();

  CFindSaveAsDialog m_find{*this};
  int16_t m_shown = 0;
  std::unique_ptr<document::CDrawing> m_preview;
  document::CDrawDocument* m_named = nullptr;
  document::CDrawDocument* m_target = nullptr;
  std::string m_description;
  int16_t m_typeIndex = 0;
  bool m_reopen = false;
};

}  // namespace app
