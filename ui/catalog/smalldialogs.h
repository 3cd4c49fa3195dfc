// Two small dialogs of the catalog window: More Subjects (template 25609), every subject of
// the catalog to choose from, and ClipArt Preview (template 25602), the selected item drawn
// large through its media file.
#pragma once

#include <cstdint>
#include <memory>

#include "catalog/mediapreview.h"
#include "dialogs/qmdialog.h"
#include "framework/eventmap.h"

namespace catalog {

class CCatalogWindow;

enum : uint16_t {
  MORESUBJ_TEMPLATE = 25609,
  MORESUBJ_LIST = 28673,
  PREVIEW_TEMPLATE = 25602,
  PREVIEW_PICTURE = 26625,
};

class CMoreSubjectsDialog : public dialogs::CQmModalDialog {
 public:
  explicit CMoreSubjectsDialog(CCatalogWindow& window);
  // Runs the dialog; the end code.
  int16_t Run();
  int16_t OnInitDialog(HWND focus) override;

 private:
  struct Commands : framework::CEventTarget {
    explicit Commands(CMoreSubjectsDialog& d) : dialog(d) {}
    int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventRouter* sender) override;
    CMoreSubjectsDialog& dialog;
  };
  void Choose();
  CCatalogWindow& m_window;
  Commands m_commands{*this};
  framework::EventMapEntry m_map[2];
};

class CPreviewDialog : public dialogs::CQmModalDialog {
 public:
  explicit CPreviewDialog(CCatalogWindow& window);
  // Runs the dialog over the window's selection; the end code.
  int16_t Run();
  int16_t OnInitDialog(HWND focus) override;

 private:
  struct Commands : framework::CEventTarget {
    explicit Commands(CPreviewDialog& d) : dialog(d) {}
    int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventRouter* sender) override;
    CPreviewDialog& dialog;
  };
  CCatalogWindow& m_window;
  Commands m_commands{*this};
  framework::EventMapEntry m_map[2];
  MediaPreview m_preview;
};

}  // namespace catalog
