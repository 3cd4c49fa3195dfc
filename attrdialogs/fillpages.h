// The pages of the Fill dialog, one per kind of interior fill: Solid (2), Gradient (5), Hatch
// (3), Image (4) and Symbol (0). Each page edits two slots, a fill of its kind for each of the
// dialog's modes (the fill slot in Fill mode, the line-fill slot in Line Fill mode); the pages
// with a named list match their slot against it and show a custom item when nothing matches.
// Slots are replaced, never shared: every copy into a slot is a clone and the current
// attribute contexts receive clones.
#pragma once

#include <cstdint>
#include <memory>

#include "attrdialogs/namedfills.h"
#include "chrome/dialogpreviews.h"
#include "graphics/colorrecord.h"
#include "graphics/interiorfill.h"
#include "imaging/colorpalette.h"
#include "win/windows.h"

namespace attrdialogs {

class CFillEditor;

// The panes of the pages and of Invisible.
enum : uint16_t {
  FILLPANE_SOLID = 1100,
  FILLPANE_GRADIENT = 1111,
  FILLPANE_HATCH = 1112,
  FILLPANE_IMAGE = 1113,
  FILLPANE_SYMBOL = 1114,
  FILLPANE_INVISIBLE = 1115,
};
// The pages' controls.
enum : uint16_t {
  SOLID_FILL_SWATCH = 135,
  SOLID_LINE_SWATCH = 136,
  SOLID_CORNER_FIRST = 256,  // 256 to 259: top left, top right, bottom left, bottom right
  SOLID_BLEND_GRID = 260,
  GRADIENT_LIST = 150,
  GRADIENT_EDIT = 162,
  GRADIENT_REMOVE = 163,
  GRADIENT_TABS = 160,
  GRADIENT_PREVIEW = 161,
  HATCH_LIST = 151,
  HATCH_WEIGHT = 142,
  HATCH_SPACING = 143,
  HATCH_TRANSPARENT = 144,
  HATCH_FORE = 140,
  HATCH_BACK = 141,
  IMAGE_LIST = 153,
  IMAGE_PASTE = 181,
  IMAGE_REMOVE = 180,
  IMAGE_SCALE = 182,
  IMAGE_FORE = 183,
  IMAGE_BACK = 184,
  SYMBOL_LIST = 152,
  SYMBOL_EDIT = 172,
  SYMBOL_REMOVE = 173,
  SYMBOL_PASTE = 174,
  SYMBOL_COPY = 175,
  SYMBOL_TRANSPARENT = 176,
  SYMBOL_FORE = 170,
  SYMBOL_BACK = 171,
};
// The picture-list and spinner notifications the pages read.
enum : uint16_t {
  PICTLIST_SELECTED = 1,
  PICTLIST_DOUBLE_CLICK = 5,
  SPINNER_CHANGED = 768,
};
// How long a picture item may take to draw before it is left partly drawn (ms).
inline constexpr uint32_t kFillItemDrawLimit = 3000;

// The engine's default colours of two-colour fills: black on white.
graphics::ColorSpec DefaultForeColor();
graphics::ColorSpec DefaultBackColor();
// A clone of the fill as an interior fill; null for null or without memory.
std::unique_ptr<graphics::CInteriorFill> CloneFill(const graphics::CInteriorFill* fill);
// Paints the fill into the item's rectangle inset by 2 pixels, without an outline, on a
// render context of 25400 units per inch whose drawing stops after the limit.
void DrawFillListItem(const DRAWITEMSTRUCT& item, const graphics::CInteriorFill* fill,
                      uint32_t limitMs = kFillItemDrawLimit);

class CFillPage {
 public:
  CFillPage(uint16_t kind, uint16_t pane, int16_t listType, uint16_t listControl);
  virtual ~CFillPage();
  CFillPage(const CFillPage&) = delete;
  CFillPage& operator=(const CFillPage&) = delete;

  uint16_t Kind() const { return m_kind; }
  uint16_t Pane() const { return m_pane; }
  bool IsShown() const { return m_shown; }
  // The dialog's Close: the next showing initialises the page again.
  void MarkNotShown() { m_shown = false; }

  // Shows the page: the first time it fills its list and gives both slots the default
  // fill (reload is then forced); with reload the slots take the current fill and line
  // (or, in the picker, the result fill) of the page's kind; then Refresh. Gives 1.
  int16_t ShowPage(CFillEditor& dialog, bool reload);
  // The controls from the slot of the current mode.
  virtual void RefreshPage();
  // Applies the slot of the current mode (the picker ends with OK instead).
  void ApplyPage();
  // A paint of the current fill (lineContext false) or the current line, into its slot.
  virtual void UpdateFromContext(const graphics::CInteriorFill& fill, bool lineContext);
  // A palette click: the colour, the two flags of the palette's value (bit 0 the other
  // colour) and the notification (2 click, 5 release).
  virtual void SetPaletteColor(const graphics::ColorSpec& color, uint16_t flags,
                               uint16_t notification);
  // The colour being edited; the default foreground colour before the page was shown.
  virtual graphics::ColorSpec GetEditedColor() const;
  // A colour chosen in the Color Picker.
  virtual void SetEditedColor(const graphics::ColorSpec& color);
  // The page's control events; 1 when the page took the event.
  virtual int16_t Dispatch(uint16_t id, uint16_t code);
  // The owner-drawn items of the page's controls; 1 when drawn.
  virtual int16_t DrawItem(uint16_t id, const DRAWITEMSTRUCT& item);

  // The slots (null before the first showing).
  const graphics::CInteriorFill* Slot(bool lineFill) const {
    return lineFill ? m_lineSlot.get() : m_fillSlot.get();
  }
  const graphics::CInteriorFill* CurrentSlot() const;
  // The named list of the page, null for the Solid page.
  CNamedFillList* List() const;
  // The index the page's list matched at the last refresh (the custom item is the list's
  // count); -1 before.
  int32_t MatchedIndex() const { return m_matched; }

 protected:
  // The fill both slots start from.
  virtual std::unique_ptr<graphics::CInteriorFill> DefaultFill() const = 0;
  // Whether a list entry shows the slot's fill (colours and the like left out by the page).
  virtual bool Matches(const graphics::CInteriorFill& entry,
                       const graphics::CInteriorFill& slot) const;
  // A list entry chosen: the slot of the current mode takes it under the page's rule.
  virtual void TakeListEntry(const graphics::CInteriorFill& entry);
  // After the list selection and after a refresh: the buttons' states.
  virtual void UpdateButtons() {}
  // The first showing, after the list was filled and the slots set.
  virtual void OnFirstShow() {}
  // Right after the first showing has marked the page shown.
  virtual void OnSetUp() {}

  graphics::CInteriorFill* MutableCurrentSlot();
  void ReplaceSlot(bool lineFill, std::unique_ptr<graphics::CInteriorFill> fill);
  void ReplaceCurrentSlot(std::unique_ptr<graphics::CInteriorFill> fill);
  bool LineMode() const;
  bool IsCurrentPage() const;
  HWND Item(uint16_t id) const;
  // The picture list's selection, -1 for none.
  int32_t ListSelection() const;
  // Matches the current slot against the list and selects the item (the custom item when
  // nothing matched).
  void MatchAndSelect();
  // The list's selected item drawn again.
  void RedrawListItem() const;
  // Appends one picture item per list entry past the items the control has.
  void AppendListItems() const;
  // The Foreground swatch's value: whether the foreground is the active colour.
  bool ForegroundActive(uint16_t foreSwatch) const;
  void ShowSwatchColor(uint16_t id, const graphics::ColorSpec* color) const;
  void DescribeColor(const graphics::ColorSpec* color) const;
  // The list selection step for the selected item.
  void OnListSelection();
  // Removes the selected user entry and its picture item; the same index is selected again
  // when it is still an item, else the one before it. False when nothing was removed.
  bool RemoveSelectedEntry();
  // A new user entry carrying a copy of the fill: its picture item added before the custom
  // item and selected. False when it could not be added.
  bool AddListEntry(const graphics::CInteriorFill& fill);

  CFillEditor* m_dialog = nullptr;
  std::unique_ptr<graphics::CInteriorFill> m_lineSlot;
  std::unique_ptr<graphics::CInteriorFill> m_fillSlot;
  bool m_shown = false;
  // Set while the page sets its list's selection itself.
  bool m_selecting = false;
  int32_t m_matched = -1;

 private:
  uint16_t m_kind;
  uint16_t m_pane;
  int16_t m_listType;
  uint16_t m_listControl;
};

class CSolidPage : public CFillPage {
 public:
  CSolidPage();
  void RefreshPage() override;
  void UpdateFromContext(const graphics::CInteriorFill& fill, bool lineContext) override;
  void SetPaletteColor(const graphics::ColorSpec& color, uint16_t flags,
                       uint16_t notification) override;
  graphics::ColorSpec GetEditedColor() const override;
  void SetEditedColor(const graphics::ColorSpec& color) override;
  int16_t Dispatch(uint16_t id, uint16_t code) override;

  // The blend grid's colours: 10 rows of 10 between its four corner colours.
  static constexpr int kBlendRows = 10;
  static constexpr int kBlendColumns = 10;
  const imaging::PaletteRecord& BlendGrid() const { return m_grid; }
  void SetCorner(int corner, const graphics::ColorSpec& color);

 protected:
  std::unique_ptr<graphics::CInteriorFill> DefaultFill() const override;
  void OnFirstShow() override;

 private:
  void SetSlotColor(bool lineFill, const graphics::ColorSpec& color);
  void BuildGrid();
  graphics::ColorSpec m_corners[4];
  imaging::PaletteRecord m_grid;
};

class CGradientPage : public CFillPage {
 public:
  CGradientPage();
  void RefreshPage() override;
  void SetPaletteColor(const graphics::ColorSpec& color, uint16_t flags,
                       uint16_t notification) override;
  graphics::ColorSpec GetEditedColor() const override;
  void SetEditedColor(const graphics::ColorSpec& color) override;
  int16_t Dispatch(uint16_t id, uint16_t code) override;
  int16_t DrawItem(uint16_t id, const DRAWITEMSTRUCT& item) override;

  // The stops the tab list shows (the slot's), for tests.
  const graphics::GradientSpec* CurrentSpec() const;

 protected:
  std::unique_ptr<graphics::CInteriorFill> DefaultFill() const override;
  bool Matches(const graphics::CInteriorFill& entry,
               const graphics::CInteriorFill& slot) const override;
  void TakeListEntry(const graphics::CInteriorFill& entry) override;
  void UpdateButtons() override;

 private:
  graphics::GradientSpec* EditSpec();
  // The colour at a tab position: 0 the start, 100 the end, else the stop there (null).
  graphics::ColorSpec* ColorAt(graphics::GradientSpec& spec, int32_t position);
  int32_t SelectedTab() const;
  void OnTabsChanged(uint16_t code);
  void Edit();
  void Remove();
  void InvalidatePreview() const;
  bool m_refreshing = false;
};

// The Hatch, Image and Symbol pages' two colours: the active one is the foreground while
// the Foreground swatch is on.
class CTwoColorPage : public CFillPage {
 public:
  CTwoColorPage(uint16_t kind, uint16_t pane, int16_t listType, uint16_t listControl,
                uint16_t foreSwatch, uint16_t backSwatch);
  void SetPaletteColor(const graphics::ColorSpec& color, uint16_t flags,
                       uint16_t notification) override;
  graphics::ColorSpec GetEditedColor() const override;
  void SetEditedColor(const graphics::ColorSpec& color) override;
  int16_t Dispatch(uint16_t id, uint16_t code) override;

 protected:
  void OnFirstShow() override;
  // Sets a colour of the current slot; false when the fill takes none.
  virtual bool SetSlotColor(bool foreground, const graphics::ColorSpec& color);
  void ShowSlotColors() const;
  uint16_t m_foreSwatch;
  uint16_t m_backSwatch;
};

class CHatchPage : public CTwoColorPage {
 public:
  CHatchPage();
  void RefreshPage() override;
  int16_t Dispatch(uint16_t id, uint16_t code) override;

 protected:
  std::unique_ptr<graphics::CInteriorFill> DefaultFill() const override;
  bool Matches(const graphics::CInteriorFill& entry,
               const graphics::CInteriorFill& slot) const override;
  void TakeListEntry(const graphics::CInteriorFill& entry) override;

 private:
  void EnableSpinners() const;
};

class CImagePage;
// The Image page's Paste button (181) enabled exactly while the clipboard offers a DIB; a
// page not shown yet is left alone (its first showing sets the button).
void UpdateImageFillPasteButton(const CImagePage& page);

class CImagePage : public CTwoColorPage {
 public:
  CImagePage();
  void RefreshPage() override;
  int16_t Dispatch(uint16_t id, uint16_t code) override;
  // Paste: the clipboard's DIB as a new named image; 1 when one was added.
  int16_t Paste();
  friend void UpdateImageFillPasteButton(const CImagePage& page);

 protected:
  void OnSetUp() override;
  std::unique_ptr<graphics::CInteriorFill> DefaultFill() const override;
  bool Matches(const graphics::CInteriorFill& entry,
               const graphics::CInteriorFill& slot) const override;
  void TakeListEntry(const graphics::CInteriorFill& entry) override;
  void UpdateButtons() override;
  bool SetSlotColor(bool foreground, const graphics::ColorSpec& color) override;

 private:
  void ShowImageControls() const;
  void Remove();
};

class CSymbolPage : public CTwoColorPage {
 public:
  CSymbolPage();
  void RefreshPage() override;
  int16_t Dispatch(uint16_t id, uint16_t code) override;
  // Paste: the clipboard's objects grouped into a new gallery entry; 1 when one was added.
  int16_t Paste();
  void EnablePaste(bool on) const;

 protected:
  std::unique_ptr<graphics::CInteriorFill> DefaultFill() const override;
  bool Matches(const graphics::CInteriorFill& entry,
               const graphics::CInteriorFill& slot) const override;
  void TakeListEntry(const graphics::CInteriorFill& entry) override;
  void UpdateButtons() override;

 private:
  void Edit();
  void Remove();
  void Copy();
};

}  // namespace attrdialogs
