// The attribute menus of the Style ribbon: line ends (menu 11), line styles (12), line
// weights (13), line fills (14) and interior fills (16). Each offers the user's recent and
// favourite values as pictures; the values come from the profile's section 101 at start-up
// (entries 1 to 5), the user's choices add to them, and at shut-down they go back into the
// profile as sample symbols. The line ends, styles and weights are the line pickers' lists
// (chrome/linepickers.h) shown as bitmap items; the fills are five lists per menu (solid,
// gradient, hatch, image, symbol) of owner-drawn items.
//
// Command ids are group x 256 + n: n 0 the ribbon button; line ends, styles and weights 5 the
// fixed first item ("No ends", "Invisible", "Hairline"), 10 onwards the items, 20 the
// dialog; fills 1 "Invisible", 2 to 6 "Custom..." of each list, 10 + 10 x list + k the items.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "dialogs/popupmenubutton.h"
#include "foundation/statecontext.h"
#include "graphics/interiorfill.h"
#include "nativefile/profiledocument.h"
#include "win/gdi.h"

namespace chrome {
class PickerList;
}

namespace app {

enum : uint16_t {
  ATTRMENU_LINE_ENDS = 11,
  ATTRMENU_LINE_STYLE = 12,
  ATTRMENU_LINE_WEIGHT = 13,
  ATTRMENU_LINE_FILL = 14,
  ATTRMENU_INTERIOR_FILL = 16,
};
// The command groups of the five buttons.
enum : uint16_t {
  ATTRGROUP_LINE_ENDS = 35,
  ATTRGROUP_LINE_STYLE = 36,
  ATTRGROUP_LINE_WEIGHT = 37,
  ATTRGROUP_LINE_FILL = 38,
  ATTRGROUP_INTERIOR_FILL = 39,
};
enum : uint16_t { ATTRITEM_FIXED = 5, ATTRITEM_FIRST = 10, ATTRITEM_DIALOG = 20 };
enum : uint16_t { FILLITEM_INVISIBLE = 1, FILLITEM_CUSTOM = 2 };
// The profile's entries of section 101.
enum : uint16_t {
  SAMPLES_LINE_ENDS = 1,
  SAMPLES_LINE_STYLES = 2,
  SAMPLES_LINE_WEIGHTS = 3,
  SAMPLES_LINE_FILLS = 4,
  SAMPLES_INTERIOR_FILLS = 5,
};
// The fill lists and their fill kinds (solid 2, gradient 5, hatch 3, image 4, symbol 0).
enum : uint16_t {
  FILLLIST_SOLID,
  FILLLIST_GRADIENT,
  FILLLIST_HATCH,
  FILLLIST_IMAGE,
  FILLLIST_SYMBOL,
  FILLLIST_COUNT
};
inline constexpr uint16_t kFillListCapacity = 5;
// The list of a fill kind; -1 for a kind no list takes (invisible among them).
int16_t FillListOfKind(uint16_t kind);

// What the five menus share: the group, the load mark, the enabled query.
class CAttributeMenu : public dialogs::CPopupMenuButton {
 public:
  CAttributeMenu(uint16_t menuId, uint16_t group);

  // Every event first waits for the load. n 0 of EVT_EXECUTE drops the popup, other ids
  // run their item (a value chosen is given to the selected symbols too, as one undo step);
  // EVT_QUERY answers whether a view is active.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;

  // Reads the profile's samples, the defaults behind them where a sample is missing.
  virtual void Load(nativefile::CProfileDocument& profile) = 0;
  // Writes the items back as samples.
  virtual void Store(nativefile::CProfileDocument& profile) = 0;
  uint16_t Group() const { return m_group; }
  bool Loaded() const { return m_loaded; }
  // The command id of n.
  uint16_t CommandId(uint16_t n) const { return uint16_t(m_group * 256 + n); }
  // The holder the menu's values go to and are checked against instead of the current
  // attribute (null: the current attribute). While one is set, a value chosen is not given
  // to the selected symbols.
  void SetTarget(foundation::CStateContext* target) { m_target = target; }
  foundation::CStateContext* Target() const { return m_target; }

 protected:
  // Carries out item n; 1 when it was one.
  virtual int16_t Execute(uint16_t n) = 0;
  // Whether item n opens a dialog rather than choosing a value.
  bool OpensDialog(uint16_t n) const;
  // The current attribute the menu's values go into.
  foundation::CStateContext& ChangedContext() const;

  uint16_t m_group;
  bool m_loaded = false;
  foundation::CStateContext* m_target = nullptr;
};

// Line ends, styles and weights: the items of a line picker list as bitmap items of the
// first submenu, between its fixed first item and its dialog item.
class CPickerMenu : public CAttributeMenu {
 public:
  CPickerMenu(uint16_t menuId, uint16_t group, chrome::PickerList& list)
      : CAttributeMenu(menuId, group), m_list(list) {}
  ~CPickerMenu() override;
  void PreparePopup(HMENU popup) override;
  chrome::PickerList& List() { return m_list; }

 protected:
  // Whether the fixed item and item k show checked for the current attribute.
  virtual bool FixedChecked() const = 0;
  virtual bool ItemChecked(uint16_t k) const = 0;

  chrome::PickerList& m_list;
  uint16_t m_inserted = 0;
};

class CLineEndsMenu : public CPickerMenu {
 public:
  CLineEndsMenu();
  void Load(nativefile::CProfileDocument& profile) override;
  void Store(nativefile::CProfileDocument& profile) override;

 protected:
  int16_t Execute(uint16_t n) override;
  bool FixedChecked() const override;
  bool ItemChecked(uint16_t k) const override;
};

class CLineStyleMenu : public CPickerMenu {
 public:
  CLineStyleMenu();
  void Load(nativefile::CProfileDocument& profile) override;
  void Store(nativefile::CProfileDocument& profile) override;
  // Adds a dash style unless it is listed (the eighth keeps the first and drops the second).
  void AddLineStyleItem(int16_t style);

 protected:
  int16_t Execute(uint16_t n) override;
  bool FixedChecked() const override;
  bool ItemChecked(uint16_t k) const override;
};

class CLineWeightMenu : public CPickerMenu {
 public:
  CLineWeightMenu();
  void Load(nativefile::CProfileDocument& profile) override;
  void Store(nativefile::CProfileDocument& profile) override;

 protected:
  int16_t Execute(uint16_t n) override;
  bool FixedChecked() const override;
  bool ItemChecked(uint16_t k) const override;
};

// A fill of a fill menu with its colour preview.
struct FillMenuItem {
  FillMenuItem() = default;
  FillMenuItem(const FillMenuItem&) = delete;
  FillMenuItem& operator=(const FillMenuItem&) = delete;
  ~FillMenuItem();
  std::unique_ptr<graphics::CInteriorFill> fill;
  HBITMAP preview = 0;
};

// Kind 0 the line fill menu (applied to the current line), kind 1 the interior fill menu.
class CFillMenu : public CAttributeMenu {
 public:
  explicit CFillMenu(uint16_t kind);
  void Load(nativefile::CProfileDocument& profile) override;
  void Store(nativefile::CProfileDocument& profile) override;
  void PreparePopup(HMENU popup) override;
  void DrawItem(LPDRAWITEMSTRUCT item) override;
  void MeasureItem(LPMEASUREITEMSTRUCT item) override;

  // Adds a copy of the fill to the list of its kind unless an equal one is listed; an
  // invisible fill or one of no list's kind is ignored. 1 when it was added.
  int16_t AddFillMenuItem(const graphics::CInteriorFill& fill);
  const std::vector<std::unique_ptr<FillMenuItem>>& List(uint16_t list) const {
    return m_lists[list];
  }
  // Bits 0 to 4: the list changed since it was loaded or stored.
  uint8_t ChangedBits() const { return m_changed; }
  uint16_t Kind() const { return m_kind; }
  int16_t ItemWidth() const { return m_itemWidth; }
  int16_t ItemHeight() const { return m_itemHeight; }

 protected:
  int16_t Execute(uint16_t n) override;

 private:
  uint16_t m_kind;
  std::vector<std::unique_ptr<FillMenuItem>> m_lists[FILLLIST_COUNT];
  uint8_t m_changed = 0;
  bool m_built = false;
  int16_t m_itemWidth = 0;
  int16_t m_itemHeight = 0;
};

// Paints a fill's sample into a render context's rectangle (0, 0, width - 1, height - 1),
// outlined with a black hairline.
void DrawFillSample(graphics::CRenderContext& ctx, const graphics::CInteriorFill& fill,
                    int16_t width, int16_t height);

// The program's five menus (null while not built), and their building and destruction.
CLineEndsMenu* GetLineEndsMenu();
CLineStyleMenu* GetLineStyleMenu();
CLineWeightMenu* GetLineWeightMenu();
CFillMenu* GetFillMenu(uint16_t kind);
// The target of the five buttons: each event goes to the menu of its id's group.
framework::CEventTarget* AttributeMenuTarget();
void ConstructAttributeMenus();
void DestroyAttributeMenus();
// Loads the menus from the profile (interior fills, weights, styles, line ends, line fills).
void LoadAttributeMenus(nativefile::CProfileDocument& profile = nativefile::GetProfileDocument());
// At start-up, once the profile is loaded: the menus are loaded at once.
void StartAttributeMenuLoading();
// At shut-down, before the profile is saved: every menu stores its items.
void StoreAttributeMenus(nativefile::CProfileDocument& profile = nativefile::GetProfileDocument());

}  // namespace app
