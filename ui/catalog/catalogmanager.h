// The clip-art catalog manager: the one object behind File > ClipArt (command 336). It keeps
// the catalog's settings (ONX.INI, [Sorlane]), the two packages of the catalog's state and of
// the selected item, opens and closes the catalog window, and takes a chosen item into the
// active drawing: pasted at once (AutoPaste), placed with a click of the place-object tool, or
// dragged out of the window and dropped.
//
// The item is handed over as a comma list of seven fields whose last one is a token naming the
// symbol the manager prepared; the manager keeps the symbol and only compares the token, so
// no number read from a list ever becomes an address.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "catalog/catalogsettings.h"
#include "catalog/upcalls.h"
#include "dialogs/commandpanel.h"
#include "document/symbol.h"
#include "foundation/sharedobject.h"
#include "foundation/statecontext.h"
#include "framework/eventtarget.h"
#include "framework/tool.h"
#include "win/windows.h"

namespace catalog {

class CCatalogWindow;

inline constexpr uint16_t kClipArtCommand = 336;
inline constexpr uint16_t kCatalogWindowTemplate = 1011;
// The mask, media and file type the ClipArt command opens the window with.
inline constexpr uint16_t kClipArtControlMask = 0x1001;

// The catalog's state: location, the dialogs' control mask, the filter of file types, the
// media type, the Search dialog's subject and the item list handed over.
struct CCatalogStateProps {
  int16_t words[3] = {0, 0, -1};
  int16_t location = 0;
  uint16_t controlMask = 0;
  int16_t fileTypeFilter = 0;
  int16_t mediaType = 0;
  int16_t reserved = 0;
  std::string searchSubject;
  std::string itemList;
};

// The item selected in the catalog window.
struct CCatalogSelectionProps {
  int16_t words[3] = {0, 0, -1};
  std::string path;
  std::string name;
  std::string text;
  int16_t itemIndex = -1;
  int16_t fileType = 0;
  int16_t mediaType = 0;
};

class CMMObjectBase {
 public:
  explicit CMMObjectBase(void* ownerData);
  virtual ~CMMObjectBase();
  CMMObjectBase(const CMMObjectBase&) = delete;
  CMMObjectBase& operator=(const CMMObjectBase&) = delete;

  // The program that uses the catalog; empty here.
  virtual void GetClientName(std::string& name) { name.clear(); }
  // 1 only ends the placing; 0 drops the prepared symbol where its feedback stands.
  virtual void EndDrag(int16_t flag) { (void)flag; }
  // Moves the prepared symbol's feedback to the screen point.
  virtual void DragTo(const POINT* point) { (void)point; }

  // The manager made last.
  static CMMObjectBase* Current();

  int16_t opened = 0;
  int16_t autoPaste = 0;
  int16_t spare[2] = {0, 0};
  CCatalogStateProps state;
  CCatalogSelectionProps selection;
  foundation::CStateContext notifier;
  void* ownerData = nullptr;
  int16_t dragging = 0;
  CCatalogWindow* window = nullptr;
};

class CMediaCatalogManager : public CMMObjectBase {
 public:
  CMediaCatalogManager();
  ~CMediaCatalogManager() override;

  void GetClientName(std::string& name) override;
  void EndDrag(int16_t flag) override;
  void DragTo(const POINT* point) override;

  // Command 336: EVT_EXECUTE opens the window or closes it when it is shown; EVT_QUERY 1 with
  // an active drawing window whose pane 5 is hidden; EVT_QUERY_CHECKED 1 while it is shown.
  int16_t ToggleCatalogWindow(uint16_t id, uint16_t code);
  // Makes the window object on first use and shows the window; whether it was shown.
  int16_t OpenCatalogWindow(uint16_t controlMask, int16_t mediaType, int16_t fileType);
  // The listener of the selection notifier: takes the prepared symbol named by the item list
  // into the drawing (see the header's note).
  void PlaceCatalogItem();

  framework::CEventTarget& CommandPart() { return m_command; }
  CatalogSettingsFile& Settings();
  bool HasSettings() const { return m_settings != nullptr; }

  // The symbol made of the item chosen last, and the token the item list names it by.
  void SetPreparedSymbol(foundation::SharedRef<document::CSymbol> symbol);
  const document::CSymbol* PreparedSymbol() const { return m_prepared.Get(); }
  uint32_t PreparedToken() const { return m_prepared ? m_token : 0; }
  int16_t Placing() const { return m_placing; }
  // Puts a copy of the prepared symbol into the active drawing centred on the document point
  // (selected, one undo step); whether it went in.
  bool InsertPreparedAt(const geometry::PointL* centre);
  // The same sized into the frame (document units): scaled by the frame's width and height
  // over the symbol's, its top left corner at the frame's.
  bool InsertPreparedIn(const geometry::BoundsL& frame);
  // The place-object tool, made on first use.
  framework::CToolBase* PlaceTool();
  // The drop tool, whose frame follows the pointer until a click drops the item; made on
  // first use.
  framework::CToolBase* DropTool();
  // While set, an item taken into the drawing goes to the drop tool instead of the
  // place-object tool (the item was inserted from the keyboard).
  void SetDropPlacing(bool on) { m_dropPlacing = on; }

 private:
  struct Command : framework::CEventTarget {
    explicit Command(CMediaCatalogManager& m) : manager(m) {}
    int16_t HandleEvent(uint16_t id, uint16_t code, CWnd*, framework::CEventRouter*) override {
      return manager.ToggleCatalogWindow(id, code);
    }
    CMediaCatalogManager& manager;
  };
  struct Listener : foundation::CStateListener {
    explicit Listener(CMediaCatalogManager& m) : manager(m) {}
    void OnChange(foundation::CStateContext*) override { manager.PlaceCatalogItem(); }
    CMediaCatalogManager& manager;
  };

  Command m_command{*this};
  Listener m_listener{*this};
  std::unique_ptr<framework::CToolBase> m_placeTool;
  std::unique_ptr<framework::CToolBase> m_dropTool;
  bool m_dropPlacing = false;
  bool m_feedbackShown = false;
  geometry::PointL m_feedbackCentre = {0, 0};
  RECT m_feedbackRect = {0, 0, 0, 0};
  HWND m_feedbackWindow = 0;
  dialogs::CPaneButtonHandler m_paneButton{kClipArtCommand};
  foundation::SharedRef<document::CSymbol> m_prepared;
  uint32_t m_token = 0;
  int16_t m_placing = 0;
  std::unique_ptr<CatalogSettingsFile> m_settings;
  std::unique_ptr<CCatalogWindow> m_window;

  void DrawFeedback();
};

// The item list: "1", the command, the path, the symbol name, the media type's name, the file
// type's extension and the token ("%lu", or "(null)" without one), upper-cased; fields with
// nothing to say stay "INV". Nothing for file type -1.
void BuildItemPropertyList(CCatalogStateProps& state, const char* command, const std::string& path,
                           const std::string& symbolName, int16_t fileType, uint32_t token);
// Raises the manager's notifier with hint word 1 (unless it is 1 already); the hint word is 0
// afterwards.
void NotifyCatalogSelection(CMMObjectBase& manager);

// The program's manager, made by InstallCatalogManager and bound to command 336.
CMediaCatalogManager* GetCatalogManager();
void InstallCatalogManager();
// Serves the catalog's message box (the program's, under the catalog's caption) in the table
// the program's start installs.
void AddCatalogManagerCalls(CatalogUpcalls& calls);
void RemoveCatalogManager();

}  // namespace catalog
