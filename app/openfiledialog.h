// The Open and Save As dialogs of the File menu (templates 115 and 116) over the file
// dialogs' base. Open opens the chosen file in a document window; Save As saves the
// active (or named) document window under the chosen name.
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/filedialogbase.h"
#include "dialogs/filelist.h"

namespace document {
class CDrawDocument;
}

namespace app {

class CSaveAsFileDialog;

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
  COpenFileDialog();

  const std::string& ChosenPath() const { return m_path; }
  void SetChosenPath(std::string path) { m_path = std::move(path); }

  // OK (1) opens the chosen path in a document window (asking first when a
  // window shows it already) and answers whether it was opened; any other end
  // answers 0.
  int16_t OnDialogEnded(int16_t result) override;

 protected:
  int16_t FillTypeList() override;

 private:
  CFindOpenFilesDialog m_find;
};

class CSaveAsFileDialog : public dialogs::CFileDialogBase {
 public:
  static constexpr uint16_t kTemplateId = 116;
  static constexpr uint16_t kDescriptionId = 27;
  CSaveAsFileDialog();

  // The window a save of an untitled (or read-only) drawing asks a name for; cleared at
  // every end. Without it the dialog saves the active document.
  void SetNamedSaveDocument(document::CDrawDocument* doc) { m_named = doc; }
  // Enabled only while a document window is open.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  int16_t OnInitDialog(HWND focus) override;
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

  CFindSaveAsDialog m_find{*this};
  document::CDrawDocument* m_named = nullptr;
  document::CDrawDocument* m_target = nullptr;
  std::string m_description;
  int16_t m_typeIndex = 0;
  bool m_reopen = false;
};

}  // namespace app
