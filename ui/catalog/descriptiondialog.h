// The ClipArt Description dialog (template 25606): the keywords and extended description of
// the item selected in the catalog window (updating mode), or of each file being added to the
// current subject and then of each of its named symbols in turn (adding mode).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "catalog/catalogitem.h"
#include "dialogs/qmdialog.h"
#include "framework/eventmap.h"

namespace catalog {

class CCatalogWindow;

enum : uint16_t {
  DESCDLG_TEMPLATE = 25606,
  DESCDLG_SUBJECTS = 27649,
  DESCDLG_SUBJECT_LABEL = 27650,
  DESCDLG_KEYWORDS = 27651,
  DESCDLG_DESCRIPTION = 27652,
  DESCDLG_PREVIEW = 27653,
  DESCDLG_UPDATE = 27654,
  DESCDLG_ADD = 27655,
  DESCDLG_CANCEL = 27656,
  DESCDLG_SUBJECT_FRAME = 27657,
};
// What the edits take (the subject's string table keeps texts of up to 255 characters).
inline constexpr int16_t kKeywordsLimit = 80;
inline constexpr int16_t kDescriptionLimit = 255;

class CDescriptionDialog : public dialogs::CQmModalDialog {
 public:
  explicit CDescriptionDialog(CCatalogWindow& window);
  ~CDescriptionDialog() override;

  // One file to add, or a named symbol of the file before it.
  struct Pending {
    std::string text;  // the path, or the symbol's name
    int16_t fileType = 0;
    bool symbol = false;
  };

  // Updating mode for the window's selected item; runs the dialog. The end code.
  int16_t SetUpDescriptionForItem();
  // Adding mode over the files: each file, then each named symbol of a drawing. Runs the
  // dialog; the end code.
  int16_t DescribeNewFiles(const std::vector<std::string>& paths);

  int16_t OnInitDialog(HWND focus) override;
  bool InitDescriptionDialog();
  void RefreshDescriptionDialog();
  bool ApplyDescription();
  bool AddPendingItem(const std::string& keywords, const std::string& description);
  void CloseAddingDialog(int16_t result);
  void PaintDescriptionPreview(const DRAWITEMSTRUCT& draw);

  bool Adding() const { return m_adding; }
  const std::vector<Pending>& PendingList() const { return m_pending; }
  CatalogItem* Item() const { return m_item.get(); }

 private:
  struct Commands : framework::CEventTarget {
    explicit Commands(CDescriptionDialog& d) : dialog(d) {}
    int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventRouter* sender) override;
    CDescriptionDialog& dialog;
  };
  std::string EditText(uint16_t id, int16_t limit) const;
  void MakeItemFor(const Pending& record);
  int16_t Run();

  CCatalogWindow& m_window;
  Commands m_commands{*this};
  framework::EventMapEntry m_map[2];
  bool m_adding = true;
  std::unique_ptr<CatalogItem> m_item;
  std::vector<Pending> m_pending;
  int16_t m_fileIndex = -1;
};

}  // namespace catalog
