// The Edit Text dialog (template 225, command 330): the one selected text symbol is edited in a
// window of its own. A copy of the symbol stands on a private page of the dialog's own view
// and is edited there with the plain text tool through a private edit session; OK puts the
// edited text into the symbol of the drawing as one undo step (Typing), Cancel leaves the
// symbol as it was.
#pragma once

#include <cstdint>
#include <memory>

#include "app/drawview.h"
#include "dialogs/qmdialog.h"
#include "foundation/sharedobject.h"
#include "framework/eventmap.h"
#include "tools/textsession.h"

namespace document {
class CPage;
class CSelection;
class CSymbol;
class CUndoManager;
}  // namespace document

namespace tools {

class CPlainTextTool;

inline constexpr uint16_t kEditTextTemplate = 225;
// The controls of template 225.
enum : uint16_t {
  EDITTEXT_VIEW = 10,
  EDITTEXT_HELP = 8,
};

class CEditTextDialog : public dialogs::CQmModalDialog {
 public:
  explicit CEditTextDialog(CPlainTextTool* tool);
  ~CEditTextDialog() override;

  // Command 330: EVT_QUERY 1 while the active view has exactly one text symbol selected and
  // no text is being edited; EVT_EXECUTE runs the dialog (its end code, 0 when it did not
  // run).
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  int16_t OnInitDialog(HWND focus) override;

  // The dialog's key handling for the keys the text tool passes on: Escape ends the dialog
  // with Cancel; Page Up and Page Down are kept as the last key.
  void OnTextKey(uint16_t key);
  uint16_t LastKey() const { return m_lastKey; }
  int16_t Accepted() const { return m_accepted; }
  app::CDrawView& View() { return m_view; }

 private:
  struct Commands : framework::CEventTarget {
    explicit Commands(CEditTextDialog& owner) : dialog(owner) {}
    int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventRouter* sender) override;
    CEditTextDialog& dialog;
  };
  int16_t Run();
  // Puts the edited text into the drawing's symbol (one step).
  void Commit();

  CPlainTextTool* m_tool;
  Commands m_commands{*this};
  framework::EventMapEntry m_map[4];
  app::CDrawView m_view;
  std::unique_ptr<document::CPage> m_page;
  foundation::SharedRef<document::CSymbol> m_copy;
  const document::CSymbol* m_source = nullptr;
  app::CDrawView* m_sourceView = nullptr;
  TextEditSession m_session;
  TextEditSession* m_savedSession = nullptr;
  document::CUndoManager* m_savedHistory = nullptr;
  document::CSelection* m_marks = nullptr;
  int16_t m_accepted = 0;
  uint16_t m_lastKey = 0;
};

// The dialog while it runs (null otherwise).
CEditTextDialog* ActiveEditTextDialog();

}  // namespace tools
