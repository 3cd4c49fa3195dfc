// The Import (template 132) and Export (template 121) dialogs of the File menu over the
// file dialogs' base. Their type lists are the translators' formats ("EXT - description");
// Import reads the chosen file with the chosen translator and puts its symbols into the
// active drawing as one undoable step; Export writes the page of the active view.
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/filedialogbase.h"
#include "dialogs/filelist.h"
#include "foundation/sharedobject.h"
#include "translate/bitmaptranslator.h"
#include "translate/upcalls.h"
#include "win/windows.h"

namespace document {
class CSymbol;
}

namespace translate {
struct CTranslationSettings;
}

namespace app {

// The translation settings of the run, with the translator list.
translate::CTranslationSettings& AppTranslationSettings();

// The status window of a translation over the owner (the translators' call up): the modeless
// "DB_IMPORTSTATUS" or "DB_EXPORTSTATUS" in the owner's client area, whose Cancel stops the
// translation.
HWND CreateTranslationStatusWindow(HWND owner, int16_t import);
// The "DB_TRANINIT" window, centred over the main window, while the translator list is built:
// show 1 opens it, 0 closes it.
void ShowTranslatorsWindow(int16_t show);
HWND TranslatorsWindow();
// Serves both for the translators, with the text import and the translations' message box
// over the translation's window, in the table the program's start installs.
void AddTranslationCalls(translate::TranslateUpcalls& calls);

// The message hook of the translator library, which the Import and Export dialogs install:
// the program's message box over the translation's window.
void InstallTranslationMessageHook();

// The translator list of the run, built when it is not yet, with the message hook of the
// translations installed.
translate::CTranslationSettings& BuiltTranslationSettings();

// The bitmap symbol of the first image among the files a pasted "FileName" block names,
// read as File > Import reads it; null when none came. The outcome and the file tell why.
foundation::SharedRef<document::CSymbol> ImportPastedImageFile(
    HGLOBAL block, translate::PastedFileOutcome& outcome, std::string& file);

// The translator's description of a type entry: the text after its first " - ".
std::string TranslatorOfTypeEntry(const std::string& entry);

class CTranslatorFileDialog;

// Import's Find File (177): each chosen file read with the Import dialog's chosen type into
// the active drawing, one undoable step each, until one fails.
class CFindImportFilesDialog : public dialogs::CFileListDialog {
 public:
  explicit CFindImportFilesDialog(CTranslatorFileDialog& import)
      : CFileListDialog(dialogs::kFindImportTemplate, true), m_import(import) {}

 protected:
  int16_t ApplyChosenFiles(HWND owner) override;

 private:
  CTranslatorFileDialog& m_import;
};

class CTranslatorFileDialog : public dialogs::CFileDialogBase {
 public:
  // "&Setup...": the chosen type's translator's own settings; enabled for the types that
  // have them. The Options button beside it drops the file menu.
  static constexpr uint16_t kSetupId = 30;
  // Export's "Export the selected symbols only": enabled while the active view has a
  // selection; checked, the export writes the selected symbols alone.
  static constexpr uint16_t kSelectionOnlyId = 31;
  // export 1: the Export dialog.
  CTranslatorFileDialog(uint16_t templateId, int16_t exporting);

  // Import: a drawing window is open; Export: the active view's page holds a symbol.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  int16_t OnDialogEnded(int16_t result) override;
  int16_t DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventTarget* target) override;
  // Reads the file with the translator of the type entry into the active drawing as one
  // undoable step: 1 when something was imported.
  static int16_t ImportFile(const std::string& typeEntry, const std::string& path);
  // The type list's selected entry; empty when none.
  std::string SelectedTypeEntry() const;

 protected:
  int16_t FillTypeList() override;
  void BeforeEnd() override;

 private:
  friend int16_t InitImportFileDialog(CTranslatorFileDialog& dialog);
  friend int16_t InitExportFileDialog(CTranslatorFileDialog& dialog);
  // The steps both dialogs' initialisation share.
  int16_t InitTypes();
  // The index in the translator list of the chosen type's translator; -1 for none.
  int16_t ChosenTranslator() const;
  void EnableOptions();
  // Export: the name in the field takes the selected type's extension in place of its own,
  // lower case, the directory typed before it kept.
  void NameFollowsType();

  int16_t m_exporting;
  std::string m_type;
  bool m_selectionOnly = false;
};

// The initialisation of the Import and of the Export dialog: the settings name, the
// translator list (with the alternates of [Translation] EnableAltTrans and the text
// translators), the message hooks, and the type list in the translator list's order (the
// box is not sorted: the module formats come first, and the first is the type a first Import
// or Export starts with).
int16_t InitImportFileDialog(CTranslatorFileDialog& dialog);
int16_t InitExportFileDialog(CTranslatorFileDialog& dialog);

class CImportFileDialog : public CTranslatorFileDialog {
 public:
  static constexpr uint16_t kTemplateId = 132;
  CImportFileDialog() : CTranslatorFileDialog(kTemplateId, 0) { SetFindDialog(&m_find); }

 private:
  CFindImportFilesDialog m_find{*this};
};

// Export's Find File (176) picks one file; the export is written into it with the chosen
// type, through the same checks (and the question of a file that exists) as a typed name.
class CExportFileDialog : public CTranslatorFileDialog {
 public:
  static constexpr uint16_t kTemplateId = 121;
  CExportFileDialog() : CTranslatorFileDialog(kTemplateId, 1) { SetFindDialog(&m_find); }

 protected:
  bool TakeFoundFile(const std::string& path) override {
    AcceptFoundFile(path);
    return true;
  }

 private:
  dialogs::CFileListDialog m_find{dialogs::kFindExportTemplate, false};
};

}  // namespace app
