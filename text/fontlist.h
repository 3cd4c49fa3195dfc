// The faces text may use, the faces used last, and the names of faces as the vector export
// devices write them.
//
// The font list holds every face in the order of the sorted font list control of the text
// ribbon (names compared as lstrcmpi compares them, the order every sorted list box keeps):
// the character context refers to a face by its index here. It is filled by the font
// enumeration at start-up and grows when a drawing brings a face it does not hold; the font
// list state is told of every insertion.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/statecontext.h"
#include "graphics/colorrecord.h"
#include "graphics/fontlist.h"
#include "graphics/fontrecord.h"
#include "win/windows.h"

namespace graphics {
class CRenderContext;
}

namespace text {

// One face: its record (the character set the metrics give), its metrics, and whether a
// drawing brought it (1) rather than the enumeration (0).
struct FontListEntry {
  graphics::FontRecord face{};
  graphics::FontMetrics metrics{};
  int16_t added = 0;
};

// The program's font list.
std::vector<std::unique_ptr<FontListEntry>>& FontList();
// Empties the list (at exit, and between tests).
void DestroyFontList();

// The entry at the index; null for a negative index or one past the end.
const FontListEntry* GetFontListEntry(int32_t index);
// The codes of a face's font-kind flags (graphics/fontlist.h): TrueType 1, the outline
// manager's 2, a device face 4, a vector face 3, else 0 (family); 2, 1, 3, 0 and 0 (display).
// An added face displays 4.
int16_t FamilyCodeOf(uint8_t flags);
int16_t DisplayCodeOf(const FontListEntry& entry);
// The text of the face's item in a font list control: the name, a comma and the display code.
std::string FontItemText(const FontListEntry& entry);

// The index of the first face of the name (compared exactly) and the family (0: any); failing
// that the last face of the name in another family; failing that -1, or, with add and a
// record, the index at which the face was added (-1 when it could not be).
int32_t FindFontIndex(const char* name, int16_t family, bool add = false,
                      const graphics::FontRecord* font = nullptr);
// The font enumeration's callback: the face joins the list at its sorted place, with the
// metrics' character set. 1, so that the enumeration goes on (also when memory runs out).
int AddEnumeratedFont(const graphics::FontDescription* face, const graphics::FontMetrics* metrics,
                      int16_t fontType, LPARAM data);
// A face of a drawing, measured in the task's context: its index, or -1 when it could not
// be added.
int32_t AddFontToList(const graphics::FontRecord& font);
// Enumerates the faces of the context into the list; the screen's at start-up ("Enumerating
// Fonts...").
void EnumerateFontList(graphics::CRenderContext& context);
void EnumerateProgramFonts();
// The list made again from the faces of the context (the target printer's when it changed),
// keeping the faces drawings added; nothing without a context.
void RefillFontList(graphics::CRenderContext* context);

// Fills a font list control (a list or combo box) from the list, keeping the face selected
// (the first when none was); the item count.
int32_t FillFontListControl(HWND control);
// While no text is selected: the stored font takes the face's name, character set and family,
// then the character context the face (reset flag).
int16_t SetStoredFace(int16_t index, const foundation::CStateListener* sender = nullptr);

// The faces and sizes used last, oldest first, each once, for the font recall menu (items
// kFontRecallFirstId + position).
inline constexpr uint16_t kFontRecallFirstId = 3328;
inline constexpr size_t kFontRecallCount = 8;
struct FontRecallEntry {
  int16_t face = 0;
  std::string name;
  int16_t family = 0;
  int32_t size = 0;
};
// Whether two recall entries stand for one font: the same entry, or the same face name (byte
// for byte) at the same size.
bool CompareRecallEntry(const FontRecallEntry& a, const FontRecallEntry& b);
class CFontRecallList : public foundation::CStateListener {
 public:
  const std::vector<FontRecallEntry>& Entries() const { return m_entries; }
  // The menu the list rebuilds after every addition (0: none), and the window of the font
  // recall button, enabled while the list is not empty (0: none).
  void SetMenu(HMENU menu) { m_menu = menu; }
  void SetButton(HWND button) { m_button = button; }
  // Adds the entry (an equal one moves to the tail; the oldest goes when the list is full)
  // and rebuilds the menu.
  void Add(FontRecallEntry entry);
  void Clear();
  // Follows (on) or leaves the program's units and the font list state, and on joining takes
  // both changes once. Whoever joins it leaves it again before the program's end.
  void Listen(bool on);
  // The units changed: the menu is made again (it shows the sizes in them). The font list
  // changed: every entry finds its face again by name and family, and an entry whose face is
  // gone leaves the list; then the menu is made again.
  void OnChange(foundation::CStateContext* context) override;

 private:
  bool m_listening = false;
  void RebuildMenu() const;
  std::vector<FontRecallEntry> m_entries;
  HMENU m_menu = 0;
  HWND m_button = 0;
};
CFontRecallList& FontRecallList();
void AddRecentFont(int16_t face, int32_t size, CFontRecallList& list);
void AddRecentFontByName(const char* name, int32_t size, int16_t family, CFontRecallList& list);
void ApplyTextFontRecord(const graphics::FontRecord& font, CFontRecallList& list);
// Applies entry n to the character context (face and size); false for no such entry.
bool RecallFont(const CFontRecallList& list, size_t n,
                const foundation::CStateListener* sender = nullptr);
// The text of a recall menu item: the face, a blank, the tab that right-aligns the rest (8)
// and the size as a length in the current units with one decimal.
std::string FontRecallItemText(const FontRecallEntry& entry);

// What a vector export device keeps of the faces and colours it wrote: at most 255 distinct
// names (compared exactly) and the solid colours with their use counts.
inline constexpr size_t kMaxExportFontNames = 255;
struct ExportColor {
  uint32_t count = 0;
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
};
struct ExportFontTable {
  std::vector<std::string> names;
  std::vector<ExportColor> colors;
};
// The text attributes a device reports: its face, weight, italic flag and family class
// (1 roman, 2 swiss, 3 modern, 4 script, 5 decorative).
struct ExportTextAttributes {
  std::string face;
  int16_t weight = 400;
  bool italic = false;
  int16_t familyClass = 0;
  // The device's current line and fill paint, recorded in its colour table when solid.
  const graphics::ColorSpec* lineColor = nullptr;
  const graphics::ColorSpec* fillColor = nullptr;
};
// "CLASS:[face] WEIGHT ITALIC", added to the table with the device's colours; the name.
std::string BuildExportFontName(const ExportTextAttributes& attributes, ExportFontTable& table);
// False for a name held already or one past the 255th.
bool AddExportFontName(const std::string& name, ExportFontTable& table);
void FreeExportFontNames(ExportFontTable& table);
// A solid colour counted in the table (other paints are not recorded).
void AddExportColor(const graphics::ColorSpec* color, ExportFontTable& table);
// The palette of the colours: slot 0 white, then the colours (the 255 most used when there
// are 256 or more), each slot red, green and blue in 16-bit words 0, 2 and 4 of 12 bytes.
// The table's colours are freed.
struct ExportPaletteSlot {
  uint16_t words[6] = {};
};
std::vector<ExportPaletteSlot> BuildExportPalette(ExportFontTable& table);

}  // namespace text
