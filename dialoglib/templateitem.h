// The dialog library's templates (resource type 256): a sequence of records in
// tree order, each a little-endian 38-byte header, a NUL-terminated text and
// up to three optional parts (class name, menu, creation data) announced by
// the header's flags. This reader is the one place that decodes them; the
// resource compiler builds it too, so that a template it writes is checked by
// the same counting pass that dialog creation runs. It uses nothing but the
// C++ library, and what it needs of the template's module comes through
// TemplateModule.
#pragma once

#include <cstdint>
#include <vector>

namespace quilmar {

// Record kinds.
enum : int16_t {
  TIK_END = 0,
  TIK_DIALOG = 1,
  TIK_GROUP = 2,
  TIK_CONTROL = 3,
};

// Item flags (high byte of `flags`); the low byte holds the unit selectors of
// x, y, cx and cy, two bits each from the top.
enum : uint16_t {
  TIF_CLASSNAME = 0x8000,
  TIF_MENU = 0x4000,
  TIF_CREATEDATA = 0x2000,
  TIF_OWNWINDOW = 0x1000,
  TIF_KEEPSPACE = 0x0800,
  TIF_TOPMOST = 0x0400,
  TIF_SAMEWIDTH = 0x0200,
  TIF_SAMEHEIGHT = 0x0100,
};

// Font codes.
enum : int16_t {
  FONT_DIALOG = -6,
  FONT_ANSIVAR = -5,
  FONT_ANSIFIXED = -4,
  FONT_OEMFIXED = -3,
  FONT_SYSTEMFIXED = -2,
  FONT_SYSTEM = -1,
  FONT_INHERIT = 0,
};

inline constexpr uint32_t kTemplateHeaderSize = 38;
// The tag of a menu part that holds a 16-bit resource id; any other tag is
// followed by a menu name.
inline constexpr uint16_t kMenuIdTag = 5;
// The tag of creation data held inline (count and bytes); any other tag is
// followed by a resource type and name.
inline constexpr uint16_t kInlineDataTag = 6;
// The tags the resource compiler writes for the other forms.
inline constexpr uint16_t kMenuNameTag = 0;
inline constexpr uint16_t kResourceDataTag = 0;

// Built-in class words: -1 the dialog to -36 the vertical big ruler.
inline constexpr int16_t kFirstClassWord = -1;
inline constexpr int16_t kLastClassWord = -36;

// Unit selectors of the box words (x, y, cx, cy) and of the gap and margin words.
enum : uint8_t {
  BOXUNIT_NONE = 0,
  BOXUNIT_DIALOG = 1,
  BOXUNIT_METRIC = 2,
  BOXUNIT_PIXELS = 3,
  SPACEUNIT_PIXELS = 0,
  SPACEUNIT_DIALOG = 1,
  SPACEUNIT_METRIC = 2,
};
// Shifts of the selectors in the low byte of `flags` and in `spacingUnits`.
inline constexpr int kUnitShiftX = 6, kUnitShiftY = 4, kUnitShiftCx = 2, kUnitShiftCy = 0;
inline constexpr int kUnitShiftGapX = 6, kUnitShiftGapY = 4, kUnitShiftMarginX = 2,
                     kUnitShiftMarginY = 0;

// One record as read: the decoded header and where its parts lie in the
// template. Pointers point into the template's bytes, which must outlive it.
struct DialogTemplateItem {
  int16_t kind = TIK_END;
  int16_t classWord = 0;
  uint8_t hAlign = 0;
  uint8_t vAlign = 0;
  uint8_t arrangement = 0;
  uint8_t spacingUnits = 0;
  uint16_t flags = 0;
  int16_t gapX = 0, gapY = 0;
  int16_t marginX = 0, marginY = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  uint16_t helpValue = 0;
  uint16_t hintId = 0;
  int16_t fontCode = 0;
  uint32_t style = 0;  // with the class word's style bits when the item was resolved
  uint16_t id = 0;
  const char* text = "";  // NUL-terminated, inside the template (empty for an end marker)
  // Where the record starts (its kind word) and how many bytes it takes.
  const uint8_t* record = nullptr;
  uint32_t size = 0;

  uint8_t BoxUnit(int shift) const { return uint8_t((flags >> shift) & 3); }
  uint8_t SpaceUnit(int shift) const { return uint8_t((spacingUnits >> shift) & 3); }
};

// The optional parts of a record.
struct TemplateMenu {
  bool present = false;
  uint16_t id = 0;             // the menu's resource id when name is null
  const char* name = nullptr;  // NUL-terminated, inside the template
};

struct TemplateCreateData {
  bool present = false;
  bool isInline = false;
  const uint8_t* bytes = nullptr;  // inline: count bytes inside the template
  uint16_t count = 0;
  uint16_t resourceType = 0;  // resource form: the resource's type and name ids
  uint16_t resourceName = 0;
  uint16_t resource = 0;  // resource form, resolved: the module's HRSRC (0: not found)
};

struct TemplateItemParts {
  // The window class: the TIF_CLASSNAME string, or when the item was resolved,
  // the module's name for the class word; null for no window.
  const char* className = nullptr;
  TemplateMenu menu;
  TemplateCreateData data;
};

// What the reader asks of the template's module when it resolves items.
class TemplateModule {
 public:
  virtual ~TemplateModule() = default;
  // The class name of a class word (built-in or registered index), or null.
  virtual const char* ClassName(int16_t classWord) = 0;
  // The module's resource of integer type and name, or 0.
  virtual uint16_t FindResource(uint16_t type, uint16_t name) = 0;
};

// Unread bytes of a template: the reader advances `at` past each record and
// lowers `remaining` by its length.
struct TemplateCursor {
  const uint8_t* at = nullptr;
  uint32_t remaining = 0;
};

// The built-in class table: the registered name of class word -1 to -36
// ("QUILMAR:DIALOG" ... "QUILMAR:BIGRULERV", or a system class such as
// "edit"); null for 0, -37 and below, and for positive words (indices that a
// module registers).
[[nodiscard]] const char* BuiltinClassName(int16_t classWord);

// The style bits a built-in class word adds when the item names its class by
// that word (a vertical scroll bar, an edit with a scroll bar, an icon, black
// rectangles); 0 for the others.
[[nodiscard]] uint32_t ClassWordStyle(int16_t classWord);

// Reads one record at the cursor. With a module the class name of a class
// word is looked up, its style bits are added and resource-form creation data
// is found in the module; without one (the counting pass) nothing is resolved.
// False, with the cursor unchanged, when the record runs past the remaining
// bytes or a string has no NUL within them. An end marker reads as an item of
// kind TIK_END; kinds are not judged here.
[[nodiscard]] bool ReadTemplateItem(TemplateModule* module, TemplateCursor& cursor,
                                    DialogTemplateItem& item, TemplateItemParts& parts);

// A control reads its creation data in a fixed layout, while the data carries
// no length of its own; a control is handed a copy of at least this many
// bytes, zero-filled behind the template's bytes.
inline constexpr uint16_t kCreateDataCopySize = 64;
[[nodiscard]] std::vector<uint8_t> CreateDataCopy(const uint8_t* bytes, uint16_t count);

// Checks inline creation data against the layout that the control of a
// built-in class word reads. No problem when it fits, when the class reads
// none or when the word is not built-in; else why not and, for data that is
// too short, how many bytes the control reads.
struct CreateDataCheck {
  const char* problem = nullptr;
  uint16_t needed = 0;
};
[[nodiscard]] CreateDataCheck CheckCreateData(int16_t classWord, const uint8_t* bytes,
                                              uint16_t count);

// Why a template failed the counting pass, and where.
enum class TemplateFault : uint8_t {
  None,
  Truncated,       // a record runs past the end, or a string has no NUL
  BadKind,         // a kind other than 0 to 3
  SecondDialog,    // a dialog item after the first
  GroupFirst,      // a group before the dialog item
  TooFew,          // the first record closes the template: nothing to build
  TooManyRecords,  // more records than a 16-bit count holds
};

struct TemplateCheck {
  TemplateFault fault = TemplateFault::None;
  uint32_t record = 0;  // 0-based index of the record at fault
  uint32_t offset = 0;  // its offset in the template
};

[[nodiscard]] const char* DescribeTemplateFault(TemplateFault fault);

// Validates a whole template: the number of records up to the dialog's end
// marker (items and end markers) when it is valid, else 0; the number of
// items (kinds 1 to 3) goes to *items when given. Bytes after the dialog's
// end marker are not read. Control items before the dialog item are accepted
// and counted, so that templates written that way still build; only a group
// there is a fault.
[[nodiscard]] uint16_t CountTemplateItems(const uint8_t* bytes, uint32_t length, uint16_t* items,
                                          TemplateCheck* check = nullptr);

}  // namespace quilmar
