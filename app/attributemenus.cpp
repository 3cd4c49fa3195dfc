/*
 * Runs the five drop-down menus that set the current line ends, line style, line weight, line fill
 * and interior fill. A command reaches the forwarder, which picks the menu by the high byte of the
 * id; the menu makes sure it is loaded, changes a state context and, without a target context of
 * its own, passes the choice on to the selection. Items come from sample symbols in the profile,
 * or from built-in defaults, and go back through Store. Loading runs in a background task or on
 * first use, and the menus have to be constructed before it can do anything.
 */
#include "app/attributemenus.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "app/attributechange.h"
#include "app/filldialogs.h"
#include "app/globalobjects.h"
#include "app/linedialogs.h"
#include "app/runstate.h"
#include "attrdialogs/linedialog.h"
#include "chrome/linepickers.h"
#include "document/groupsymbol.h"
#include "document/presetfills.h"
#include "document/rectshape.h"
#include "document/viewrecord.h"
#include "foundation/statecontext.h"
#include "graphics/currentattributes.h"
#include "graphics/lineends.h"
#include "graphics/linefill.h"
#include "graphics/offscreencontext.h"
#include "graphics/stockattributes.h"
#include "printing/backgroundtask.h"
#include "win/user.h"

namespace app {

using framework::EVT_EXECUTE;
using framework::EVT_QUERY;
using nativefile::PROFILE_SECTION_SAMPLES;

namespace {

// The counts are both the sample ids that Load asks the profile for, starting at 1, and the number
// of defaults it adds when one is missing.
constexpr uint16_t kLineEndsCount = 9;
constexpr uint16_t kLineStyleCount = 7;
constexpr uint16_t kLineWeightCount = 9;
// The fill kinds of the five lists and the first sample id of each.
constexpr uint16_t kListKinds[FILLLIST_COUNT] = {
    graphics::FILLKIND_SOLID, graphics::FILLKIND_GRADIENT, graphics::FILLKIND_PATTERN,
    graphics::FILLKIND_IMAGE, 0};
// The steps of 5 leave five ids to a list, so kFillListCapacity cannot go above 5 without one list
// reading and overwriting the samples of the next. Item 3 (from 0) of the pattern list has id 11 +
// 3 = 14.
constexpr uint16_t kListFirstSample[FILLLIST_COUNT] = {1, 6, 11, 16, 21};

// A sample symbol of the profile: a small box carrying the value in its attributes.
foundation::SharedRef<document::CSymbol> NewSampleSymbol() {
  // Comes back empty when memory runs out, so callers test it before they use Mutable(). The box
  // is 2540 units wide and high, a tenth of an inch at 25400 units per inch.
  foundation::SharedRef<document::CSymbol> ref;
  auto* shape = new (std::nothrow) document::CRectShape({0, 0, 2540, 2540});
  if (!shape) return ref;
  auto* symbol = new (std::nothrow) document::CGroupSymbol(shape);
  if (!symbol) return ref;
  ref.Share(symbol);
  return ref;
}

void StoreSample(nativefile::CProfileDocument& profile, uint16_t entry, uint16_t sampleId,
                 const foundation::SharedRef<document::CSymbol>& symbol) {
  if (symbol)
    (void)nativefile::LookupProfileEntry(PROFILE_SECTION_SAMPLES, entry, sampleId, symbol, profile);
}

const document::CSymbol* Sample(nativefile::CProfileDocument& profile, uint16_t entry,
                                uint16_t sampleId) {
  return nativefile::GetProfileSample(PROFILE_SECTION_SAMPLES, entry, sampleId, profile);
}

const graphics::CLineFill* CurrentLine() {
  return graphics::HeldLine(foundation::CurrentLineContext());
}

// Packs the two codes and the flag as CWideLineFill::flags holds them: code A in bits 3 to 5, code
// B in bits 0 to 2. Code A 2 and code B 1 without the flag give (2 << 3) | 1 = 17, which
// CLineWeightMenu::Load splits again into 1 and 2.
uint8_t StyleByte(int16_t codeA, int16_t codeB, int16_t flag) {
  return uint8_t(((codeA & 7) << 3) | (codeB & 7) |
                 (flag ? graphics::WIDEFLAG_SCALE_WITH_OBJECT : 0));
}

// The pen fields of a pen preview: the picker keeps the cap (code B) as its styleA and the
// join (code A) as its styleB.
const chrome::PenPreview& Pen(const chrome::PickerList& list, uint16_t k) {
  return static_cast<const chrome::PenPreview&>(list.Entry(k));
}

// The target of the five command groups, which hands each to its menu.
struct CAttributeMenuForwarder : framework::CEventTarget {
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
};

// What this file keeps for the run, in the program's state.
struct AttributeMenusKept : framework::CStatePart {
  // These pointers are set only between ConstructAttributeMenus and DestroyAttributeMenus, and the
  // other functions take null to mean that there is no menu. The menus themselves live in the
  // CGlobal members below.
  CLineEndsMenu* lineEnds = nullptr;
  CLineStyleMenu* lineStyle = nullptr;
  CLineWeightMenu* lineWeight = nullptr;
  // Index 0 is the line fill menu, index 1 the interior fill menu.
  CFillMenu* fills[2] = {nullptr, nullptr};
  CGlobal<CLineEndsMenu> lineEndsObject;
  CGlobal<CLineStyleMenu> lineStyleObject;
  CGlobal<CLineWeightMenu> lineWeightObject;
  CGlobal<CFillMenu> lineFillObject;
  CGlobal<CFillMenu> interiorFillObject;
  // The task that loads the menus after start-up.
  printing::BackgroundTaskHandle loadTask;
  CAttributeMenuForwarder forwarder;
};

AttributeMenusKept& Kept() {
  return RunState<AttributeMenusKept>(RunPart::kAttributeMenus);
}
constexpr uint32_t kLoadTaskStack = 7168;

// Menus already loaded are passed over, so this can run again after a task that stopped halfway
// without adding their items twice. With yield set, control goes back to the program after each
// menu, which makes one menu the smallest unit of background loading.
void LoadInOrder(nativefile::CProfileDocument& profile, bool yield) {
  CAttributeMenu* order[] = {Kept().fills[1], Kept().lineWeight, Kept().lineStyle, Kept().lineEnds,
                             Kept().fills[0]};
  for (CAttributeMenu* menu : order) {
    if (menu && !menu->Loaded()) menu->Load(profile);
    // A cancelled task ends here; what it did not load is loaded on first use.
    if (yield && !printing::YieldBackgroundTask()) return;
  }
}

void LoadTaskEntry(uintptr_t) {
  LoadInOrder(nativefile::GetProfileDocument(), true);
}

// Runs the loading task until the menu is loaded or the task is gone.
void WaitForLoad(const CAttributeMenu& menu) {
  // Ends without the menu loaded when the task is gone or cannot be resumed; HandleEvent then
  // loads the menu itself.
  while (!menu.Loaded() && Kept().loadTask.task)
    if (!printing::ResumeBackgroundTask(&Kept().loadTask)) break;
}

}  // namespace

// Kind 0 belongs to the last list, so it gives 4 and not -1. A caller has to test for -1 before
// using the result as an index.
int16_t FillListOfKind(uint16_t kind) {
  for (int16_t i = 0; i < int16_t(FILLLIST_COUNT); ++i)
    if (kListKinds[i] == kind) return i;
  return -1;
}

// --- The common part ---------------------------------------------------------------------

CAttributeMenu::CAttributeMenu(uint16_t menuId, uint16_t group)
    : dialogs::CPopupMenuButton(menuId, dialogs::POPUP_BELOW), m_group(group) {}

int16_t CAttributeMenu::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                    framework::CEventRouter* sender) {
  // Done for queries as well as for commands, since both may be the first use of the menu. A task
  // under way is driven on first, so that the direct load below is left for a menu the task did
  // not reach.
  WaitForLoad(*this);
  if (!m_loaded) Load(nativefile::GetProfileDocument());
  // The low byte is the item within the menu, the high byte the group that the forwarder has
  // already used. Item 0 is the button itself and falls through to the popup button's own
  // handling.
  const uint16_t n = uint16_t(id & 0xFF);
  if (code == EVT_QUERY) return document::GetActiveView() ? 1 : 0;
  if (code == EVT_EXECUTE && n != 0) {
    // The context is changed first, because ApplyAttributeChangeToSelection takes the new value
    // from it. With m_target set the choice stays in that context and the selection is left alone.
    const int16_t done = Execute(n);
    // A value chosen (not a dialog opened) reaches the selection as one style change.
    if (done && !OpensDialog(n) && !m_target)
      (void)ApplyAttributeChangeToSelection(&ChangedContext());
    return done;
  }
  return dialogs::CPopupMenuButton::HandleEvent(id, code, control, sender);
}

// The fill menus have a run of dialog items, one for each fill list, while the others have a
// single one. For these HandleEvent leaves the selection alone, as opening a dialog has not chosen
// a value yet.
bool CAttributeMenu::OpensDialog(uint16_t n) const {
  if (m_group == ATTRGROUP_LINE_FILL || m_group == ATTRGROUP_INTERIOR_FILL)
    return n >= FILLITEM_CUSTOM && n < uint16_t(FILLITEM_CUSTOM) + uint16_t(FILLLIST_COUNT);
  return n == ATTRITEM_DIALOG;
}

foundation::CStateContext& CAttributeMenu::ChangedContext() const {
  if (m_target) return *m_target;
  if (m_group == ATTRGROUP_LINE_ENDS) return foundation::CurrentLineEndsHolder();
  if (m_group == ATTRGROUP_INTERIOR_FILL) return foundation::CurrentFillContext();
  // Line style, line weight and line fill share this context, since all three change parts of the
  // one current line.
  return foundation::CurrentLineContext();
}

CPickerMenu::~CPickerMenu() {
  // The lists are the program's; a menu that goes takes its items along.
  m_list.Clear();
}

void CPickerMenu::PreparePopup(HMENU popup) {
  // The items afresh between the fixed ones, the oldest first.
  for (uint16_t k = 0; k < m_inserted; ++k)
    DeleteMenu(popup, CommandId(uint16_t(ATTRITEM_FIRST + k)), MF_BYCOMMAND);
  // Reset before the insertions, so that it counts only the items now in the popup; the next call
  // deletes that many ids from ATTRITEM_FIRST on.
  m_inserted = 0;
  // Going backwards and inserting at position 2 each time leaves the entries in list order. With
  // three entries, 2, 1 and 0 go in one after the other and end as 0, 1, 2 at positions 3 - 1 = 2,
  // 3 and 4, behind the two fixed places.
  for (uint16_t k = m_list.Count(); k-- > 0;) {
    const HBITMAP bitmap = m_list.Entry(k).Bitmap();
    const UINT flags = MF_BYPOSITION | (bitmap ? MF_BITMAP : MF_STRING);
    if (InsertMenu(popup, 2, flags, CommandId(uint16_t(ATTRITEM_FIRST + k)),
                   bitmap ? reinterpret_cast<LPCSTR>(uintptr_t(bitmap)) : "?"))
      ++m_inserted;
  }
  m_list.changed = 0;
  CheckMenuItem(popup, 0, MF_BYPOSITION | (FixedChecked() ? MF_CHECKED : MF_UNCHECKED));
  // Entry k is found by position here, which relies on the insertion order above: entry 0 sits at
  // position 2.
  for (uint16_t k = 0; k < m_list.Count(); ++k)
    CheckMenuItem(popup, UINT(2 + k), MF_BYPOSITION | (ItemChecked(k) ? MF_CHECKED : MF_UNCHECKED));
}

// --- Line ends ---------------------------------------------------------------------------

CLineEndsMenu::CLineEndsMenu()
    : CPickerMenu(ATTRMENU_LINE_ENDS, ATTRGROUP_LINE_ENDS, chrome::LineEndsPickerList()) {}

void CLineEndsMenu::Load(nativefile::CProfileDocument& profile) {
  m_loaded = true;
  bool missing = false;
  // The first sample without line ends stops the reading. The ones read before it stay in the
  // list, and the defaults are added after them.
  for (uint16_t id = 1; id <= kLineEndsCount; ++id) {
    const document::CSymbol* sample = Sample(profile, SAMPLES_LINE_ENDS, id);
    const graphics::CLineEnds* ends = sample ? sample->GetAttr2() : nullptr;
    if (!ends) {
      missing = true;
      break;
    }
    chrome::AddStylePreviewBitmap(*ends, m_list);
  }
  if (missing)
    for (uint16_t s = 1; s <= kLineEndsCount; ++s)
      chrome::AddStylePreviewBitmap(graphics::CShapeLineEnds(s, s), m_list);
}

void CLineEndsMenu::Store(nativefile::CProfileDocument& profile) {
  // Entry k gets sample id k + 1, so Load, which counts ids from 1, meets the entries in the same
  // order. An entry that has no line ends, or no memory for its symbol, is left out and its id is
  // not written.
  for (uint16_t k = 0; k < m_list.Count(); ++k) {
    const auto& entry = static_cast<const chrome::LineEndsPreview&>(m_list.Entry(k));
    foundation::SharedRef<document::CSymbol> symbol = NewSampleSymbol();
    if (!symbol || !entry.lineEnds) continue;
    symbol.Mutable()->SetAttr2(entry.lineEnds.get(), uint32_t(0x0404) << 16);
    StoreSample(profile, SAMPLES_LINE_ENDS, uint16_t(k + 1), symbol);
  }
  // The list is emptied but m_loaded stays set, so the menu does not fill itself from the profile
  // again after a Store.
  m_list.Clear();
}

int16_t CLineEndsMenu::Execute(uint16_t n) {
  if (n == ATTRITEM_DIALOG) return OpenLineDialogOn(attrdialogs::LINEPAGE_ENDS);
  foundation::CStateContext& context = ChangedContext();
  // No line ends are expressed as shape style 0 at both ends; the default items use styles 1 to 9,
  // so none of them equals this one.
  if (n == ATTRITEM_FIXED) {
    const graphics::CShapeLineEnds none(0, 0);
    context.SetObjectClone<graphics::CLineEnds>(&none, nullptr);
    return 1;
  }
  if (n >= ATTRITEM_FIRST && n < ATTRITEM_FIRST + m_list.Count()) {
    const auto& entry =
        static_cast<const chrome::LineEndsPreview&>(m_list.Entry(uint16_t(n - ATTRITEM_FIRST)));
    if (entry.lineEnds) context.SetObjectClone<graphics::CLineEnds>(entry.lineEnds.get(), nullptr);
    return 1;
  }
  return 0;
}

bool CLineEndsMenu::FixedChecked() const {
  const graphics::CLineEnds* current = ChangedContext().GetObjectAs<graphics::CLineEnds>();
  // The program's "no line ends" object counts as no style at either end.
  return current && (current->Kind() == graphics::LINEENDS_NONE ||
                     current->Equals(graphics::CShapeLineEnds(0, 0)));
}

// Compared by value and not by list position, so the tick also follows line ends that were set
// elsewhere, and no item is ticked when the current ones are not in the list.
bool CLineEndsMenu::ItemChecked(uint16_t k) const {
  const graphics::CLineEnds* current = ChangedContext().GetObjectAs<graphics::CLineEnds>();
  const auto& entry = static_cast<const chrome::LineEndsPreview&>(m_list.Entry(k));
  return current && entry.lineEnds && current->Equals(*entry.lineEnds);
}

// --- Line styles -------------------------------------------------------------------------

CLineStyleMenu::CLineStyleMenu()
    : CPickerMenu(ATTRMENU_LINE_STYLE, ATTRGROUP_LINE_STYLE, chrome::LineStylePickerList()) {}

void CLineStyleMenu::AddLineStyleItem(int16_t style) {
  (void)chrome::AddLineStylePreview(style, m_list);
}

void CLineStyleMenu::Load(nativefile::CProfileDocument& profile) {
  m_loaded = true;
  bool missing = false;
  for (uint16_t id = 1; id <= kLineStyleCount; ++id) {
    const document::CSymbol* sample = Sample(profile, SAMPLES_LINE_STYLES, id);
    const graphics::CLineFill* line = sample ? sample->GetAttr1() : nullptr;
    // The kind is tested before the cast below, because only a solid line has a dash style to
    // read. A sample of another kind counts as missing and brings in the defaults, styles 0 to 6.
    if (!line || line->Kind() != graphics::LINEFILL_SOLID) {
      missing = true;
      break;
    }
    AddLineStyleItem(static_cast<const graphics::CSolidLineFill*>(line)->DashStyle());
  }
  if (missing)
    for (int16_t s = 0; s < int16_t(kLineStyleCount); ++s) AddLineStyleItem(s);
}

void CLineStyleMenu::Store(nativefile::CProfileDocument& profile) {
  for (uint16_t k = 0; k < m_list.Count(); ++k) {
    foundation::SharedRef<document::CSymbol> symbol = NewSampleSymbol();
    if (!symbol) continue;
    // Only the dash style matters in this sample: Load reads nothing else from it, so the colour
    // is left at its default.
    const graphics::CSolidLineFill line(
        graphics::ColorSpec{}, static_cast<const chrome::LineStylePreview&>(m_list.Entry(k)).style);
    symbol.Mutable()->SetAttr1(&line, uint32_t(0x0303) << 16);
    StoreSample(profile, SAMPLES_LINE_STYLES, uint16_t(k + 1), symbol);
  }
  m_list.Clear();
}

int16_t CLineStyleMenu::Execute(uint16_t n) {
  if (n == ATTRITEM_DIALOG) return OpenLineDialogOn(attrdialogs::LINEPAGE_STYLE);
  foundation::CStateContext& context = foundation::CurrentLineContext();
  // The fixed item makes the line invisible by way of the stock invisible line; it is not a dash
  // style and has no entry in the list.
  if (n == ATTRITEM_FIXED) {
    graphics::ModifyObject(graphics::StockInvisibleLine(), nullptr, 1, 1, 1, 1, context);
    return 1;
  }
  if (n >= ATTRITEM_FIRST && n < ATTRITEM_FIRST + m_list.Count()) {
    graphics::SetCurrentLineStyle(
        static_cast<const chrome::LineStylePreview&>(m_list.Entry(uint16_t(n - ATTRITEM_FIRST)))
            .style,
        context);
    (void)context.FlushHints(nullptr);
    return 1;
  }
  return 0;
}

bool CLineStyleMenu::FixedChecked() const {
  return graphics::GetCurrentLineKind() == graphics::LINEFILL_NONE;
}

// An invisible line ticks the fixed item alone, so the kind is tested before the style is
// compared.
bool CLineStyleMenu::ItemChecked(uint16_t k) const {
  return graphics::GetCurrentLineKind() != graphics::LINEFILL_NONE &&
         graphics::GetCurrentLineStyle() ==
             static_cast<const chrome::LineStylePreview&>(m_list.Entry(k)).style;
}

// --- Line weights ------------------------------------------------------------------------

CLineWeightMenu::CLineWeightMenu()
    : CPickerMenu(ATTRMENU_LINE_WEIGHT, ATTRGROUP_LINE_WEIGHT, chrome::PenPickerList()) {}

void CLineWeightMenu::Load(nativefile::CProfileDocument& profile) {
  m_loaded = true;
  bool missing = false;
  for (uint16_t id = 1; id <= kLineWeightCount; ++id) {
    const document::CSymbol* sample = Sample(profile, SAMPLES_LINE_WEIGHTS, id);
    const graphics::CLineFill* line = sample ? sample->GetAttr1() : nullptr;
    // A missing sample or one that is not a wide line ends the reading and brings in the defaults.
    // A wide line with an unusable weight is only skipped, so it leaves the list one item shorter
    // and no default takes its place.
    if (!line || line->Kind() != graphics::LINEFILL_WIDE) {
      missing = true;
      break;
    }
    const auto& wide = static_cast<const graphics::CWideLineFill&>(*line);
    // A weight of 0 or near 2^31 from the profile is no weight: it is left out.
    if (wide.widthX <= 0 || wide.widthY <= 0 || wide.widthX > 0x3FFFFFFF ||
        wide.widthY > 0x3FFFFFFF)
      continue;
    (void)chrome::AddTextPreviewBitmap(wide.widthX, wide.widthY, wide.nibAngle,
                                       int16_t(wide.flags & 7), int16_t((wide.flags >> 3) & 7),
                                       int16_t((wide.flags >> 6) & 1), m_list);
  }
  if (missing)
    for (int w = 1; w <= int(kLineWeightCount); ++w) {
      // Whole points turned into units of 1/25400 inch: 1 point is 352.8 and rounds to 353, 9
      // points are exactly 3175. Width and height are equal, so the default pens have no slant to
      // their weight.
      const auto units = int32_t(std::lround(w * 25400.0 / 72.0));
      (void)chrome::AddTextPreviewBitmap(units, units, 0, 1, 2, 0, m_list);
    }
}

void CLineWeightMenu::Store(nativefile::CProfileDocument& profile) {
  for (uint16_t k = 0; k < m_list.Count(); ++k) {
    foundation::SharedRef<document::CSymbol> symbol = NewSampleSymbol();
    if (!symbol) continue;
    const chrome::PenPreview& pen = Pen(m_list, k);
    graphics::CWideLineFill line;
    line.widthX = pen.width;
    line.widthY = pen.height;
    line.nibAngle = pen.angle;
    // The picker's styleB is code A and its styleA is code B, hence the crossed arguments; the
    // same crossing is needed in Execute and ItemChecked.
    line.flags = StyleByte(pen.styleB, pen.styleA, pen.scale);
    symbol.Mutable()->SetAttr1(&line, uint32_t(0x0303) << 16);
    StoreSample(profile, SAMPLES_LINE_WEIGHTS, uint16_t(k + 1), symbol);
  }
  m_list.Clear();
}

int16_t CLineWeightMenu::Execute(uint16_t n) {
  if (n == ATTRITEM_DIALOG) return OpenLineDialogOn(attrdialogs::LINEPAGE_WEIGHT);
  foundation::CStateContext& context = foundation::CurrentLineContext();
  // The fixed item is the line without a weight of its own: the current line is converted to a
  // solid one, which FixedChecked then recognises by its kind.
  if (n == ATTRITEM_FIXED) {
    graphics::ConvertCurrentLine(graphics::LINEFILL_SOLID, context);
    (void)context.FlushHints(nullptr);
    return 1;
  }
  if (n >= ATTRITEM_FIRST && n < ATTRITEM_FIRST + m_list.Count()) {
    const chrome::PenPreview& pen = Pen(m_list, uint16_t(n - ATTRITEM_FIRST));
    // Width, height, angle and the style codes are fields of a wide line, so another kind of line
    // is converted before they are set. The hints are flushed once, after the last of the setters.
    if (graphics::GetCurrentLineKind(context) != graphics::LINEFILL_WIDE)
      graphics::ConvertCurrentLine(graphics::LINEFILL_WIDE, context);
    graphics::SetCurrentLineWidth(pen.width, context);
    graphics::SetCurrentLineHeight(pen.height, context);
    graphics::SetCurrentLinePenAngle(pen.angle, context);
    graphics::SetCurrentLineStyleCodeA(pen.styleB, context);
    graphics::SetCurrentLineStyleCodeB(pen.styleA, context);
    graphics::SetCurrentLineFlag(pen.scale, context);
    (void)context.FlushHints(nullptr);
    return 1;
  }
  return 0;
}

bool CLineWeightMenu::FixedChecked() const {
  return graphics::GetCurrentLineKind() == graphics::LINEFILL_SOLID;
}

// Every field of the pen has to match, including the packed style byte; a line that differs only
// in its scale flag ticks nothing. Lines that are not wide are turned away before the cast.
bool CLineWeightMenu::ItemChecked(uint16_t k) const {
  const graphics::CLineFill* line = CurrentLine();
  if (!line || line->Kind() != graphics::LINEFILL_WIDE) return false;
  const auto& wide = static_cast<const graphics::CWideLineFill&>(*line);
  const chrome::PenPreview& pen = Pen(m_list, k);
  return wide.widthX == pen.width && wide.widthY == pen.height && wide.nibAngle == pen.angle &&
         wide.flags == StyleByte(pen.styleB, pen.styleA, pen.scale);
}

// --- Fills -------------------------------------------------------------------------------

FillMenuItem::~FillMenuItem() {
  // The item owns its preview bitmap, so the bitmap goes with the item when a list drops it or is
  // cleared.
  if (preview) DeleteObject(preview);
}

void DrawFillSample(graphics::CRenderContext& ctx, const graphics::CInteriorFill& fill,
                    int16_t width, int16_t height) {
  // The sample's bounds end at width - 1 and height - 1, so a size of 1 would leave them without
  // any extent.
  if (width <= 1 || height <= 1) return;
  (void)ctx.SetUnitsPerInch(25400, false);
  ctx.SetGradientBandSize(1);
  (void)fill.DrawSample(ctx, {0, 0, width - 1, height - 1}, graphics::StockBlackLine());
}

CFillMenu::CFillMenu(uint16_t kind)
    : CAttributeMenu(kind ? ATTRMENU_INTERIOR_FILL : ATTRMENU_LINE_FILL,
                     kind ? ATTRGROUP_INTERIOR_FILL : ATTRGROUP_LINE_FILL),
      m_kind(kind) {
  const chrome::PickerItemSize size = chrome::MeasurePickerItem();
  // An integer division, so the width moves in steps of 5: a picker item 83 wide gives w = 10 and
  // a preview 50 wide. The height is twice the larger of the picker item and the menu check mark,
  // for instance 2 * 16 = 32.
  const int16_t w = int16_t(size.width / 8);
  const int16_t check = int16_t(HIWORD(GetMenuCheckMarkDimensions()));
  m_itemWidth = int16_t(5 * w);
  m_itemHeight = int16_t(2 * std::max<int16_t>(size.height, check));
}

// Returns 1 only when the list has changed. An invisible fill, a kind without a list, an equal
// fill already present and lack of memory all give 0 and leave the list as it was.
int16_t CFillMenu::AddFillMenuItem(const graphics::CInteriorFill& fill) {
  const int16_t list = FillListOfKind(fill.Kind());
  if (fill.Kind() == graphics::FILLKIND_NONE || list < 0) return 0;
  auto& items = m_lists[list];
  for (const auto& item : items)
    if (item->fill && item->fill->Equals(fill)) return 0;
  auto item = std::unique_ptr<FillMenuItem>(new (std::nothrow) FillMenuItem);
  if (!item) return 0;
  // The item keeps its own copy, because callers pass fills that they release straight afterwards
  // or that belong to a sample symbol.
  std::unique_ptr<graphics::CAttribute> copy = fill.Clone();
  if (!copy) return 0;
  item->fill.reset(static_cast<graphics::CInteriorFill*>(copy.release()));
  // The preview: the fill's sample on white, as a bitmap of the screen's kind.
  if (HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr)) {
    graphics::CRenderContext reference;
    graphics::COffscreenContext offscreen;
    if (reference.InitFromDC(screen) &&
        offscreen.InitOffscreen(reference, m_itemWidth, m_itemHeight)) {
      PatBlt(offscreen.GetDC(), 0, 0, m_itemWidth, m_itemHeight, WHITENESS);
      DrawFillSample(offscreen, *item->fill, m_itemWidth, m_itemHeight);
      // From here the bitmap belongs to the item, and it is taken before the offscreen context is
      // destroyed. If any step of the drawing setup fails the preview stays null, and the item
      // still works but is drawn without a picture.
      item->preview = offscreen.ResizeOffscreen(false);
    }
    offscreen.DestroyOffscreen();
    reference.InitWithoutDevice();
    DeleteDC(screen);
  }
  // A full list loses its oldest item to make room at the end. The popup may still hold that
  // item's address as its item data, which is why m_built is cleared below and PreparePopup has to
  // run before the menu is shown again.
  if (items.size() >= kFillListCapacity) items.erase(items.begin());
  items.push_back(std::move(item));
  m_changed = uint8_t(m_changed | (1u << list));
  m_built = false;
  return 1;
}

void CFillMenu::Load(nativefile::CProfileDocument& profile) {
  m_loaded = true;
  const uint16_t entry = m_kind ? SAMPLES_INTERIOR_FILLS : SAMPLES_LINE_FILLS;
  for (uint16_t list = 0; list < FILLLIST_COUNT; ++list) {
    bool missing = false;
    for (uint16_t k = 0; k < kFillListCapacity; ++k) {
      const document::CSymbol* sample =
          Sample(profile, entry, uint16_t(kListFirstSample[list] + k));
      const graphics::CInteriorFill* fill = sample ? sample->GetAttr3() : nullptr;
      if (!fill) {
        missing = true;
        break;
      }
      (void)AddFillMenuItem(*fill);
    }
    // Defaults are added behind any samples already read, and AddFillMenuItem drops equal ones and
    // pushes out the oldest when the list is full. The changed bit is cleared after defaults too,
    // so they are not written to the profile until a later addition changes the list.
    if (missing) {
      for (int16_t k = 0; k < int16_t(kFillListCapacity); ++k) {
        std::unique_ptr<graphics::CInteriorFill> fill;
        switch (list) {
          case FILLLIST_SOLID: {
            const graphics::CInteriorFill* stock[] = {
                graphics::StockSolidFill(), graphics::StockDarkGreyFill(),
                graphics::StockGreyFill(), graphics::StockLightGreyFill(),
                graphics::StockWhiteFill()};
            if (stock[k]) (void)AddFillMenuItem(*stock[k]);
            // Goes on with the next k of the for loop and past the common addition below, since
            // the stock fills are not owned here and must not end up in the unique_ptr.
            continue;
          }
          case FILLLIST_GRADIENT:
            fill = document::NewPresetFill(k, document::PRESETFAMILY_GRADIENT);
            break;
          case FILLLIST_HATCH:
            fill = document::NewPresetFill(k, document::PRESETFAMILY_HATCH);
            break;
          case FILLLIST_IMAGE:
            fill = document::NewPresetFill(k, document::PRESETFAMILY_IMAGE);
            break;
          default:
            fill = document::CreateDefaultSymbolFill(k);
            break;
        }
        if (fill) (void)AddFillMenuItem(*fill);
      }
    }
    // What was just read is what the profile holds.
    m_changed = uint8_t(m_changed & ~(1u << list));
  }
}

void CFillMenu::Store(nativefile::CProfileDocument& profile) {
  const uint16_t entry = m_kind ? SAMPLES_INTERIOR_FILLS : SAMPLES_LINE_FILLS;
  for (uint16_t list = 0; list < FILLLIST_COUNT; ++list) {
    // Only lists that changed since loading are written, and then as a whole, because one new item
    // can shift the places of the others.
    if (m_changed & (1u << list)) {
      for (size_t k = 0; k < m_lists[list].size(); ++k) {
        foundation::SharedRef<document::CSymbol> symbol = NewSampleSymbol();
        if (!symbol || !m_lists[list][k]->fill) continue;
        symbol.Mutable()->SetAttr3(m_lists[list][k]->fill.get(), uint32_t(0x3030) << 16);
        StoreSample(profile, entry, uint16_t(kListFirstSample[list] + k), symbol);
      }
    }
    m_lists[list].clear();
  }
  m_changed = 0;
  // The items are gone but the popup still carries their addresses, so it has to be rebuilt before
  // its next use.
  m_built = false;
}

void CFillMenu::PreparePopup(HMENU popup) {
  // Rebuilding is needed only after the lists have changed; otherwise the item data in the popup
  // still points at living items.
  if (m_built) return;
  for (uint16_t list = 0; list < FILLLIST_COUNT; ++list) {
    HMENU sub = ::GetSubMenu(popup, 1 + list);
    if (!sub) continue;
    // The whole id range of the list is deleted, whether or not an item is there, as the list may
    // have been longer at the last build. Ids are 10 + 10 * list + k, so list 2 starts at 30.
    for (uint16_t k = 0; k < kFillListCapacity; ++k)
      DeleteMenu(sub, CommandId(uint16_t(10 + 10 * list + k)), MF_BYCOMMAND);
    for (size_t k = 0; k < m_lists[list].size(); ++k)
      AppendMenu(sub, MF_OWNERDRAW, CommandId(uint16_t(10 + 10 * list + k)),
                 reinterpret_cast<LPCSTR>(m_lists[list][k].get()));
  }
  m_built = true;
}

void CFillMenu::MeasureItem(LPMEASUREITEMSTRUCT item) {
  if (!item) return;
  item->itemWidth = UINT(m_itemWidth);
  // The extra 6 leaves 3 above and 3 below the preview, as DrawItem centres it vertically.
  item->itemHeight = UINT(m_itemHeight + 6);
}

void CFillMenu::DrawItem(LPDRAWITEMSTRUCT item) {
  if (!item || !item->hDC) return;
  const RECT r = item->rcItem;
  // The background is painted before the preview is looked at, so an item without one still shows
  // whether it is selected. The preview is copied over it and leaves the highlight visible around
  // its edges.
  HBRUSH brush = CreateSolidBrush(
      GetSysColor((item->itemState & ODS_SELECTED) ? COLOR_HIGHLIGHT : COLOR_MENU));
  FillRect(item->hDC, &r, brush);
  DeleteObject(brush);
  const auto* fillItem = reinterpret_cast<const FillMenuItem*>(item->itemData);
  if (!fillItem || !fillItem->preview) return;
  HDC memory = CreateCompatibleDC(item->hDC);
  if (!memory) return;
  HGDIOBJ old = SelectObject(memory, fillItem->preview);
  const int left = r.left + LOWORD(GetMenuCheckMarkDimensions());
  const int top = r.top + ((r.bottom - r.top) - m_itemHeight) / 2;
  BitBlt(item->hDC, left, top, m_itemWidth, m_itemHeight, memory, 0, 0, SRCCOPY);
  // The preview is taken out of the memory context again, because a bitmap still selected into a
  // context cannot be deleted by its owner later.
  SelectObject(memory, old);
  DeleteDC(memory);
}

int16_t CFillMenu::Execute(uint16_t n) {
  if (n == FILLITEM_INVISIBLE) {
    // An interior fill is replaced by the stock invisible fill, while for the line it is the line
    // itself that becomes invisible.
    if (m_kind) {
      foundation::CurrentFillContext().SetObjectClone<graphics::CInteriorFill>(
          graphics::StockInvisibleFill(), nullptr);
    } else {
      graphics::ModifyObject(graphics::StockInvisibleLine(), nullptr, 1, 1, 1, 1);
    }
    return 1;
  }
  if (n >= FILLITEM_CUSTOM && n < uint16_t(FILLITEM_CUSTOM) + uint16_t(FILLLIST_COUNT))
    return OpenFillDialogOn(m_kind != 0, kListKinds[n - FILLITEM_CUSTOM]);
  if (n < 10) return 0;
  // The reverse of the ids given out in PreparePopup: item 32 is list (32 - 10) / 10 = 2 and place
  // 22 % 10 = 2. The bounds test below is needed because a list may hold fewer items than its
  // range of ids.
  const uint16_t list = uint16_t((n - 10) / 10);
  const uint16_t k = uint16_t((n - 10) % 10);
  if (list >= FILLLIST_COUNT || k >= m_lists[list].size()) return 0;
  const graphics::CInteriorFill* fill = m_lists[list][k]->fill.get();
  if (!fill) return 0;
  if (m_kind) {
    foundation::CurrentFillContext().SetObjectClone<graphics::CInteriorFill>(fill, nullptr);
  } else {
    graphics::ApplyFillToLine(fill);
    (void)foundation::CurrentLineContext().FlushHints(nullptr);
  }
  return 1;
}

// --- The program's menus -----------------------------------------------------------------

CLineEndsMenu* GetLineEndsMenu() {
  return Kept().lineEnds;
}
CLineStyleMenu* GetLineStyleMenu() {
  return Kept().lineStyle;
}
CLineWeightMenu* GetLineWeightMenu() {
  return Kept().lineWeight;
}
CFillMenu* GetFillMenu(uint16_t kind) {
  // Any kind other than 0 means the interior fill menu. Like its neighbours this gives null before
  // construction and after destruction.
  return Kept().fills[kind ? 1 : 0];
}

int16_t CAttributeMenuForwarder::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                             framework::CEventRouter* sender) {
  // The order has to follow the group numbers, since the index is the distance of the id's high
  // byte from ATTRGROUP_LINE_ENDS. The difference is kept as an int so that a lower group comes
  // out negative and is refused.
  CAttributeMenu* menus[] = {Kept().lineEnds, Kept().lineStyle, Kept().lineWeight, Kept().fills[0],
                             Kept().fills[1]};
  const int group = id / 256 - ATTRGROUP_LINE_ENDS;
  if (group < 0 || group >= 5 || !menus[group]) return 0;
  return menus[group]->HandleEvent(id, code, control, sender);
}

framework::CEventTarget* AttributeMenuTarget() {
  return &Kept().forwarder;
}

void ConstructAttributeMenus() {
  Kept().lineEnds = &Kept().lineEndsObject.Construct();
  Kept().lineStyle = &Kept().lineStyleObject.Construct();
  Kept().lineWeight = &Kept().lineWeightObject.Construct();
  Kept().fills[0] = &Kept().lineFillObject.Construct(uint16_t(0));
  Kept().fills[1] = &Kept().interiorFillObject.Construct(uint16_t(1));
}

void DestroyAttributeMenus() {
  // The loading task works on the menus, so it is cancelled before any of them goes. The pointers
  // are cleared next, so that the forwarder and the getters find no menu while the objects are
  // destroyed in the reverse of their construction order.
  if (Kept().loadTask.task) printing::CancelBackgroundTask(&Kept().loadTask);
  Kept().fills[1] = Kept().fills[0] = nullptr;
  Kept().lineWeight = nullptr;
  Kept().lineStyle = nullptr;
  Kept().lineEnds = nullptr;
  Kept().interiorFillObject.Destroy();
  Kept().lineFillObject.Destroy();
  Kept().lineWeightObject.Destroy();
  Kept().lineStyleObject.Destroy();
  Kept().lineEndsObject.Destroy();
}

void LoadAttributeMenus(nativefile::CProfileDocument& profile) {
  LoadInOrder(profile, false);
}

void StartAttributeMenuLoading() {
  // A second call while a task exists does nothing. When no task can be created the menus are
  // loaded here at once, and the call returns only when that is done.
  if (Kept().loadTask.task) return;
  if (!printing::CreateBackgroundTask(0, &LoadTaskEntry, 0, &Kept().loadTask, kLoadTaskStack))
    LoadAttributeMenus();
}

void StoreAttributeMenus(nativefile::CProfileDocument& profile) {
  // A load still under way runs to its end first.
  if (Kept().loadTask.task) printing::CancelBackgroundTask(&Kept().loadTask);
  CAttributeMenu* order[] = {Kept().lineEnds, Kept().lineStyle, Kept().lineWeight, Kept().fills[0],
                             Kept().fills[1]};
  // Menus that were never loaded are passed over, so the samples they have in the profile stay as
  // they are.
  for (CAttributeMenu* menu : order)
    if (menu && menu->Loaded()) menu->Store(profile);
}

}  // namespace app
