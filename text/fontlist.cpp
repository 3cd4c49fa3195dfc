/*
 * Keeps the sorted list of usable faces, the short list of fonts used last, and the names and
 * colours gathered for an export. Faces enter through InsertEntry, whether enumerated or brought
 * by a drawing, and it notifies the font list state. An insertion shifts the indexes behind it, so
 * an index holds only until the list changes; recall entries therefore carry name and family, by
 * which their faces are found again. The export functions do not use the font list and work on the
 * table their caller passes.
 */
#include "text/fontlist.h"

#include <algorithm>
#include <cstring>

#include "foundation/alloc.h"
#include "foundation/measuresettings.h"
#include "foundation/unitformat.h"
#include "foundation/units.h"
#include "foundation/upcalls.h"
#include "graphics/engine.h"
#include "graphics/rendercontext.h"
#include "text/textattrs.h"
#include "textengine/fontcache.h"
#include "win/gdi.h"
#include "win/kernel.h"
#include "win/user.h"

namespace text {

using graphics::FontRecord;

namespace {

// The face name as a terminated string of at most 31 characters.
std::string FaceName(const FontRecord& font) {
  return std::string(font.faceName, strnlen(font.faceName, sizeof font.faceName - 1));
}

// Zeroing the field first and copying one byte less than it holds keeps the name terminated; a
// null name gives an empty one.
void CopyFaceName(const char* name, FontRecord& font) {
  std::memset(font.faceName, 0, sizeof font.faceName);
  if (name) std::strncpy(font.faceName, name, sizeof font.faceName - 1);
}

// The place a sorted list box gives a new item: behind every item not greater than it.
size_t SortedPosition(const std::string& item) {
  const auto& list = FontList();
  // The whole item text is compared, so the display code orders faces of one name: "Arial,2" comes
  // before "Arial,4".
  size_t at = 0;
  while (at < list.size() && lstrcmpi(FontItemText(*list[at]).c_str(), item.c_str()) <= 0) ++at;
  return at;
}

// Inserts the entry at its sorted place and tells the font list state; the index, or -1.
int32_t InsertEntry(std::unique_ptr<FontListEntry> entry) {
  auto& list = FontList();
  std::string item;
  // If this or the insertion below runs out of memory, the entry is destroyed and no change is
  // announced.
  if (!foundation::TryAllocate([&] { item = FontItemText(*entry); })) return -1;
  const size_t at = SortedPosition(item);
  if (!foundation::TryAllocate(
          [&] { list.insert(list.begin() + ptrdiff_t(at), std::move(entry)); }))
    return -1;
  FontListState().NotifyChange(nullptr);
  return int32_t(at);
}

}  // namespace

// Entries are held by pointer, so an entry's address survives insertions although its index may
// not.
std::vector<std::unique_ptr<FontListEntry>>& FontList() {
  static std::vector<std::unique_ptr<FontListEntry>> list;
  return list;
}

// Pointers obtained from GetFontListEntry are dead after this, and no change is announced.
void DestroyFontList() {
  FontList().clear();
}

const FontListEntry* GetFontListEntry(int32_t index) {
  const auto& list = FontList();
  return index >= 0 && size_t(index) < list.size() ? list[size_t(index)].get() : nullptr;
}

// The order of the tests decides when several bits are set: TrueType together with the device bit
// gives 1.
int16_t FamilyCodeOf(uint8_t flags) {
  if (flags & graphics::FONTMETRIC_TRUETYPE) return 1;
  if (flags & graphics::FONTMETRIC_ATM) return 2;
  if (flags & graphics::FONTMETRIC_DEVICE) return 4;
  if (flags & graphics::FONTMETRIC_VECTOR) return 3;
  return 0;
}

int16_t DisplayCodeOf(const FontListEntry& entry) {
  // Tested before the metrics, so an added TrueType face shows 4 and not 2.
  if (entry.added) return 4;
  const uint8_t flags = entry.metrics.flags;
  if (flags & graphics::FONTMETRIC_TRUETYPE) return 2;
  if (flags & graphics::FONTMETRIC_ATM) return 1;
  if (flags & graphics::FONTMETRIC_DEVICE) return 3;
  return 0;
}

std::string FontItemText(const FontListEntry& entry) {
  return FaceName(entry.face) + "," + std::to_string(DisplayCodeOf(entry));
}

int32_t FindFontIndex(const char* name, int16_t family, bool add, const FontRecord* font) {
  const auto& list = FontList();
  // Cut to the length a record can hold, so an overlong name still matches its stored form. The
  // sizeof does not evaluate font, which may be null.
  const std::string wanted =
      name ? std::string(name, strnlen(name, sizeof font->faceName - 1)) : std::string();
  int32_t byName = -1;
  for (size_t i = 0; i < list.size(); ++i) {
    if (FaceName(list[i]->face) != wanted) continue;
    if (family == 0 || family == list[i]->face.fontClass) return int32_t(i);
    // Later matches overwrite this one: with a face in family 1 followed by its namesake in family
    // 4, asking for family 3 gives the second.
    byName = int32_t(i);
  }
  // A face of the name in another family is preferred to an addition; add takes effect only when
  // the name is missing altogether.
  if (byName >= 0 || !add || !font) return byName;
  FontRecord face = *font;
  CopyFaceName(wanted.c_str(), face);
  face.fontClass = family;
  return AddFontToList(face);
}

int AddEnumeratedFont(const graphics::FontDescription* face, const graphics::FontMetrics* metrics,
                      int16_t, LPARAM) {
  if (!face || !metrics) return 1;
  std::unique_ptr<FontListEntry> entry = foundation::TryNew<FontListEntry>();
  if (!entry) return 1;
  entry->face = face->record;
  graphics::SanitizeFontRecord(entry->face);
  // Character set and family come from the metrics, not from the enumerated record; FindFontIndex
  // compares this family later.
  entry->face.charSet = metrics->charSet;
  entry->face.fontClass = FamilyCodeOf(metrics->flags);
  entry->metrics = *metrics;
  (void)InsertEntry(std::move(entry));
  return 1;
}

int32_t AddFontToList(const FontRecord& font) {
  std::unique_ptr<FontListEntry> entry = foundation::TryNew<FontListEntry>();
  if (!entry) return -1;
  entry->face = font;
  graphics::SanitizeFontRecord(entry->face);
  textengine::GetFontMetrics(&entry->metrics, &entry->face, nullptr);
  entry->face.charSet = entry->metrics.charSet;
  // Must be set before InsertEntry, because the sort text contains the display code, which is 4
  // for added faces.
  entry->added = 1;
  return InsertEntry(std::move(entry));
}

void EnumerateFontList(graphics::CRenderContext& context) {
  context.EnumFonts([](const graphics::FontDescription* face, const graphics::FontMetrics* metrics,
                       int16_t fontType,
                       LPARAM data) { return AddEnumeratedFont(face, metrics, fontType, data); },
                    0, nullptr);
}

void EnumerateProgramFonts() {
  // The list is made anew from the faces of the screen, which the engine lists while it runs.
  DestroyFontList();
  // Paired with ReleaseEngineUser below, which is reached even when no screen DC could be created.
  graphics::AddEngineUser();
  if (HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr)) {
    {
      // The inner block ends the context's life before DeleteDC removes the DC it was set up with.
      graphics::CRenderContext context;
      if (context.InitFromDC(screen)) EnumerateFontList(context);
      context.InitWithoutDevice();
    }
    DeleteDC(screen);
  }
  graphics::ReleaseEngineUser();
}

void RefillFontList(graphics::CRenderContext* context) {
  if (!context) return;
  auto& list = FontList();
  std::vector<std::unique_ptr<FontListEntry>> added;
  for (auto& entry : list) {
    if (entry->added && !foundation::TryAllocate([&] { added.push_back(std::move(entry)); }))
      return;
  }
  list.clear();
  EnumerateFontList(*context);
  // Added faces go in one by one after the enumeration, since their sorted places depend on the
  // new neighbours.
  for (auto& entry : added) (void)InsertEntry(std::move(entry));
  // Sent once more with the list complete; it also covers the case in which nothing was inserted.
  FontListState().NotifyChange(nullptr);
}

int32_t FillFontListControl(HWND control) {
  char className[16] = {};
  GetClassName(control, className, sizeof className);
  // A control of any other class is treated as a list box; the two kinds use different messages
  // for the same operations.
  const bool combo = lstrcmpi(className, "ComboBox") == 0;
  const UINT reset = combo ? CB_RESETCONTENT : LB_RESETCONTENT;
  const UINT add = combo ? CB_ADDSTRING : LB_ADDSTRING;
  const UINT count = combo ? CB_GETCOUNT : LB_GETCOUNT;
  const auto& list = FontList();
  if (list.empty()) {
    SendMessage(control, reset, 0, 0);
    return 0;
  }
  // The face part of the current item, up to and including its comma.
  std::string current;
  const LRESULT selected = SendMessage(control, combo ? CB_GETCURSEL : LB_GETCURSEL, 0, 0);
  if (selected >= 0) {
    const LRESULT length =
        SendMessage(control, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, WPARAM(selected), 0);
    if (length > 0) {
      std::string text(size_t(length) + 1, '\0');
      SendMessage(control, combo ? CB_GETLBTEXT : LB_GETTEXT, WPARAM(selected),
                  LPARAM(text.data()));
      text.resize(strnlen(text.c_str(), text.size()));
      const size_t comma = text.find(',');
      // The comma stays so that a prefix search for "Arial," cannot stop at "Arial Black,2". The
      // display code is dropped, as it may differ in the new list.
      current = comma == std::string::npos ? text : text.substr(0, comma + 1);
    }
  }
  SendMessage(control, reset, 0, 0);
  for (const auto& entry : list) {
    const std::string item = FontItemText(*entry);
    SendMessage(control, add, 0, LPARAM(item.c_str()));
  }
  if (current.empty()) {
    SendMessage(control, combo ? CB_SETCURSEL : LB_SETCURSEL, 0, 0);
  } else {
    // Starting at -1 searches from the first item. If the face is gone nothing is selected,
    // because the reset cleared the selection.
    SendMessage(control, combo ? CB_SELECTSTRING : LB_SELECTSTRING, WPARAM(-1),
                LPARAM(current.c_str()));
  }
  return int32_t(SendMessage(control, count, 0, 0));
}

int16_t SetStoredFace(int16_t index, const foundation::CStateListener* sender) {
  CCharAttrContext& c = CharAttrContext();
  // An index outside the list leaves the stored font as it is, but SetCharFace is still called
  // with that index.
  if (const FontListEntry* entry = GetFontListEntry(index)) {
    std::memcpy(c.stored.faceName, entry->face.faceName, sizeof c.stored.faceName);
    c.stored.charSet = entry->face.charSet;
    c.stored.fontClass = entry->face.fontClass;
  }
  return SetCharFace(index, sender, true);
}

// The recall list.

bool CompareRecallEntry(const FontRecallEntry& a, const FontRecallEntry& b) {
  return &a == &b || (a.name == b.name && a.size == b.size);
}

CFontRecallList& FontRecallList() {
  static CFontRecallList list;
  return list;
}

// The entry is taken by value, so erasing its equal in the list cannot destroy the argument. With
// 8 entries a new font pushes out the first, while a repeated one only moves to the end and the
// count stays 8.
void CFontRecallList::Add(FontRecallEntry entry) {
  const auto same = std::find_if(m_entries.begin(), m_entries.end(), [&](const FontRecallEntry& e) {
    return CompareRecallEntry(e, entry);
  });
  if (same != m_entries.end()) {
    m_entries.erase(same);
  } else if (m_entries.size() >= kFontRecallCount) {
    m_entries.erase(m_entries.begin());
  }
  if (!foundation::TryAllocate([&] { m_entries.push_back(std::move(entry)); })) return;
  RebuildMenu();
}

void CFontRecallList::Listen(bool on) {
  // A repeated call with the same state does nothing, so the list is not registered twice.
  if (on == m_listening) return;
  m_listening = on;
  foundation::CStateContext* contexts[] = {
      &foundation::CInheritedSettings::RootUnitsSettings().notifier, &FontListState()};
  for (foundation::CStateContext* context : contexts) {
    if (on) {
      context->AddListener(this);
      OnChange(context);
    } else {
      context->RemoveListener(this);
    }
  }
}

void CFontRecallList::OnChange(foundation::CStateContext* context) {
  if (context == &FontListState()) {
    std::erase_if(m_entries, [](FontRecallEntry& entry) {
      // Looked up without add, so this cannot insert a face and set off another notification. A
      // namesake in another family is enough to keep the entry.
      const int32_t index = FindFontIndex(entry.name.c_str(), entry.family);
      if (index < 0) return true;
      entry.face = int16_t(index);
      return false;
    });
  }
  RebuildMenu();
}

void CFontRecallList::Clear() {
  m_entries.clear();
  RebuildMenu();
}

void CFontRecallList::RebuildMenu() const {
  if (m_menu) {
    while (GetMenuItemCount(m_menu) > 0) DeleteMenu(m_menu, 0, MF_BYPOSITION);
    for (size_t i = 0; i < m_entries.size(); ++i) {
      const std::string item = FontRecallItemText(m_entries[i]);
      // Ids follow the position: the third entry gets 3330, and the id minus 3328 is the n that
      // RecallFont takes.
      AppendMenu(m_menu, MF_STRING, UINT(kFontRecallFirstId + i), item.c_str());
    }
  }
  if (m_button) EnableWindow(m_button, !m_entries.empty());
}

std::string FontRecallItemText(const FontRecallEntry& entry) {
  // The current units are the active drawing's; points without one.
  foundation::UnitDef unit;
  const foundation::CUnitCollection* units = foundation::GetUpcalls().activeDrawingUnits();
  if (units && units->DefaultUnit()) {
    foundation::CopyUnitDef(unit, *units->DefaultUnit());
  } else {
    foundation::LoadUnitDef(foundation::UNIT_POINTS, unit);
  }
  // Changes the local copy, so the drawing's own unit keeps its decimals.
  unit.decimals = 1;
  std::string size;
  foundation::FormatMeasurement(size, entry.size, false, unit);
  return entry.name + " \x08" + size;
}

void AddRecentFont(int16_t face, int32_t size, CFontRecallList& list) {
  const FontListEntry* font = GetFontListEntry(face);
  if (!font) return;
  FontRecallEntry entry;
  entry.face = face;
  entry.name = FaceName(font->face);
  entry.family = font->face.fontClass;
  entry.size = size;
  list.Add(std::move(entry));
}

// A face that is not in the list is ignored, not added. The entry records the family of the face
// found, which may differ from the one asked for.
void AddRecentFontByName(const char* name, int32_t size, int16_t family, CFontRecallList& list) {
  const int32_t index = FindFontIndex(name, family);
  if (index < 0) return;
  AddRecentFont(int16_t(index), size, list);
}

// Feeds only the recall list, with the record's height as the size; the character context is not
// touched.
void ApplyTextFontRecord(const FontRecord& font, CFontRecallList& list) {
  const std::string name = FaceName(font);
  AddRecentFontByName(name.c_str(), font.height, font.fontClass, list);
}

bool RecallFont(const CFontRecallList& list, size_t n, const foundation::CStateListener* sender) {
  if (n >= list.Entries().size()) return false;
  const FontRecallEntry& entry = list.Entries()[n];
  CCharAttrContext& c = CharAttrContext();
  auto token = c.BeginBatch();
  // Searched by name because the index in the entry may be out of date. A missing face falls back
  // to index 0, and the size is still set.
  int32_t index = FindFontIndex(entry.name.c_str(), entry.family);
  SetCharFace(int16_t(index < 0 ? 0 : index), sender, true);
  SetCharSize(entry.size, sender);
  c.EndBatch(token, sender);
  return true;
}

// Export names.

std::string BuildExportFontName(const ExportTextAttributes& attributes, ExportFontTable& table) {
  static const char* const kPrefixes[] = {"[",        "ROMAN:[",  "SWISS:[",
                                          "MODERN:[", "SCRIPT:[", "ORNAM:["};
  const int16_t kind = attributes.familyClass;
  // A class outside 1 to 5 gets the bare bracket. Face "Times" with class 1, weight 700 and italic
  // gives "ROMAN:[Times] BOLD ITALIC".
  std::string name = kPrefixes[kind >= 1 && kind <= 5 ? kind : 0];
  name += attributes.face.substr(0, 32);
  name += "]";
  const int16_t w = attributes.weight;
  // The thresholds run downwards, so a weight takes the name of the step at or below it: 750 is
  // BOLD. Weights from 400 to 499 and those under 100 add no word.
  if (w >= 900) {
    name += " ULTRA-BOLD";
  } else if (w >= 800) {
    name += " EXTRA-BOLD";
  } else if (w >= 700) {
    name += " BOLD";
  } else if (w >= 600) {
    name += " SEMI-BOLD";
  } else if (w >= 500) {
    name += " MEDIUM";
  } else if (w >= 400) {
  } else if (w >= 300) {
    name += " LIGHT";
  } else if (w >= 200) {
    name += " EXTRA-LIGHT";
  } else if (w >= 100) {
    name += " ULTRA-LIGHT";
  }
  if (attributes.italic) name += " ITALIC";
  (void)AddExportFontName(name, table);
  AddExportColor(attributes.lineColor, table);
  AddExportColor(attributes.fillColor, table);
  // Returned even when the table did not take it, be it a duplicate or past the limit.
  return name;
}

bool AddExportFontName(const std::string& name, ExportFontTable& table) {
  if (table.names.size() >= kMaxExportFontNames) return false;
  if (std::find(table.names.begin(), table.names.end(), name) != table.names.end()) return false;
  return foundation::TryAllocate([&] { table.names.push_back(name); });
}

// Drops the names only; the colours stay until BuildExportPalette consumes them.
void FreeExportFontNames(ExportFontTable& table) {
  table.names.clear();
  table.names.shrink_to_fit();
}

void AddExportColor(const graphics::ColorSpec* color, ExportFontTable& table) {
  if (!color) return;
  // Colours are compared after conversion, so different specifications with the same RGB value
  // share one entry and its count.
  const COLORREF rgb = graphics::ColorToCOLORREF(*color);
  const uint8_t r = GetRValue(rgb), g = GetGValue(rgb), b = GetBValue(rgb);
  for (ExportColor& known : table.colors) {
    if (known.red == r && known.green == g && known.blue == b) {
      ++known.count;
      return;
    }
  }
  (void)foundation::TryAllocate([&] { table.colors.push_back(ExportColor{1, r, g, b}); });
}

std::vector<ExportPaletteSlot> BuildExportPalette(ExportFontTable& table) {
  std::vector<ExportColor>& colors = table.colors;
  size_t slots = colors.size() + 1;
  // Slot 0 is reserved, so 255 colours still fit in 256 slots, unsorted in order of first use.
  // With 300, the sort keeps the 255 most used and drops 45; being stable, it leaves equal counts
  // in order of first use.
  if (colors.size() >= 256) {
    std::stable_sort(colors.begin(), colors.end(),
                     [](const ExportColor& a, const ExportColor& b) { return a.count > b.count; });
    slots = 256;
  }
  std::vector<ExportPaletteSlot> palette;
  if (!foundation::TryAllocate([&] { palette.resize(slots); })) return palette;
  // Words 1, 3 and 5 stay 0 from the initialisation. Without any colours, this white slot is the
  // whole palette.
  palette[0].words[0] = palette[0].words[2] = palette[0].words[4] = 255;
  for (size_t i = 1; i < slots; ++i) {
    palette[i].words[0] = colors[i - 1].red;
    palette[i].words[2] = colors[i - 1].green;
    palette[i].words[4] = colors[i - 1].blue;
  }
  // Reached only once the palette exists; when its allocation fails, the caller gets an empty
  // palette and the table keeps its colours.
  colors.clear();
  colors.shrink_to_fit();
  return palette;
}

}  // namespace text
