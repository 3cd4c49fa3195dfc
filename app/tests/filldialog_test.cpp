// The Fill dialog in the started program: the fill and line-fill menus' Custom... items open
// it on their page and mode, Apply gives the selection the page's fill as one undo step, and
// the pages follow the current fill and line.
#include "attrdialogs/filldialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/attributemenus.h"
#include "app/documentwindow.h"
#include "app/drawview.h"
#include "app/editcommands.h"
#include "app/editoperations.h"
#include "app/tests/programstart.h"
#include "app/tests/refusingsymbol.h"
#include "attrdialogs/fillpages.h"
#include "attrdialogs/namedfills.h"
#include "buildpaths/testpaths.h"
#include "dialoglib/pictlist.h"
#include "dialoglib/tablist.h"
#include "document/groupsymbol.h"
#include "document/metafilesymbol.h"
#include "document/page.h"
#include "document/rectshape.h"
#include "document/symbolfill.h"
#include "document/undohistory.h"
#include "foundation/statecontext.h"
#include "framework/tool.h"
#include "framework/toolcontexts.h"
#include "graphics/attrmakers.h"
#include "graphics/gradientpresets.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "imaging/colorpalette.h"
#include "platform/testkit/testkit.h"

namespace app {
namespace {

using attrdialogs::CFillEditor;

// The group goes in the high byte and the list, offset by FILLITEM_CUSTOM, in the low byte. The
// low part has to stay below 256, or it would carry into the group: group 3 with an offset of 10
// gives 3 * 256 + 10 = 778.
constexpr uint16_t kCustomFill(uint16_t group, uint16_t list) {
  return uint16_t(group * 256 + FILLITEM_CUSTOM + list);
}

// Fixture for tests that drive the dialog through window messages. The palette set, the current
// fill and line, and the dialog itself are global, so SetUp puts known values in place and
// TearDown puts back or clears what the tests touch. Each test starts with one unselected group
// around a 1000 x 1000 rectangle.
class FillDialogTest : public NewDrawingTest {
 protected:
  void SetUp() override {
    NewDrawingTest::SetUp();
    // A failed ASSERT in the base SetUp only leaves that function, so the failure has to be tested
    // here before view and the page are used.
    if (HasFatalFailure()) return;
    imaging::CGlobalPalette& set = imaging::GetGlobalPalette();
    // The copy must be taken before the set is emptied. TearDown relies on m_saved being null when
    // SetUp stopped before this point.
    m_saved = std::make_unique<imaging::CColorPalette>(set);
    set.RemoveAllPalettes();
    auto palette = imaging::NewNamedPalette("Test");
    for (COLORREF c : {RGB(255, 0, 0), RGB(0, 128, 0), RGB(0, 0, 255), RGB(255, 255, 0)})
      ASSERT_TRUE(palette->AppendEntry({graphics::MakeRgbColorSpec(c), ""}));
    ASSERT_TRUE(set.AppendPalette(std::move(palette)));
    set.SetCurrentPalette(0);
    set.NotifyPaletteChange();
    symbol = new document::CGroupSymbol(new document::CRectShape({0, 0, 1000, 1000}));
    ASSERT_NE(view->Page()->LayerAt(0)->Symbols().InsertSharedInList(nullptr, symbol), nullptr);
  }
  // The dialog is closed while the program's windows are still there, so this comes before the
  // base TearDown. Clearing the two contexts keeps one test's fill and line from being the
  // starting values of the next.
  void TearDown() override {
    // Two states need no closing: no dialog object at all, and an object whose window is already
    // gone.
    if (attrdialogs::CFillDialog* dialog = attrdialogs::GetFillDialog())
      if (dialog->m_hWnd) dialog->Close(2);
    if (m_saved) (void)imaging::AssignColorPalette(*m_saved, imaging::GetGlobalPalette());
    foundation::CurrentFillContext().ClearObject();
    foundation::CurrentLineContext().ClearObject();
    NewDrawingTest::TearDown();
  }
  // WM_COMMAND with a zero lParam is how a menu choice arrives, so the frame treats the id as a
  // picked menu item. SendMessage returns after the handler has run; the settling afterwards lets
  // the remaining work finish before a test looks at the result.
  void Command(uint16_t id) {
    SendMessage(frame, WM_COMMAND, id, 0);
    SettleForTests();
  }
  void Select() {
    ToggleSymbolSelection(*view, 1, symbol, view->Page()->LayerAt(0));
    view->selection.Commit();
  }
  // Reads the symbol from the layer at each call, so a test sees what the page holds after an
  // Apply or an undo and does not depend on the pointer kept in symbol.
  const document::CSymbol* Drawn() const {
    return view->Page()->LayerAt(0)->Symbols().GetHeadPosition()->data.Get();
  }
  // Dereferences the global dialog unchecked, as do the helpers built on it, so a Command that
  // opens the dialog has to come first. The object is expected to outlive its window: the first
  // test still asks it for m_hWnd after Close.
  attrdialogs::CFillDialog& Dialog() { return *attrdialogs::GetFillDialog(); }
  CFillEditor& Editor() { return Dialog().Editor(); }
  HWND Window() { return Dialog().m_hWnd; }
  std::string Title() {
    char text[80] = "";
    GetWindowText(Window(), text, sizeof text);
    return text;
  }
  // Sends the click's notification straight to the dialog, with the control's handle in the low
  // word of lParam and the code in the high word. The button itself is bypassed, so its being
  // disabled does not stop the message; the greyed Apply test depends on this to reach the
  // dialog's own handling.
  void Press(uint16_t id) {
    SendMessage(Window(), WM_COMMAND, id, MAKELONG(Editor().Item(id), BN_CLICKED));
    SettleForTests();
  }
  // A notification of a control inside a pane, as the pane forwards it.
  void Notify(uint16_t id, uint16_t code) {
    SendMessage(Window(), WM_COMMAND, id, MAKELONG(Editor().Item(id), code));
    SettleForTests();
  }
  // Looks the item up by its command id, not by position, so the menu's layout does not matter.
  // The text includes the name of the step that would be undone.
  std::string UndoText() {
    char text[64] = {};
    GetMenuString(GetMenu(frame), EDIT_UNDO, text, sizeof text, MF_BYCOMMAND);
    return text;
  }

  std::unique_ptr<imaging::CColorPalette> m_saved;
  // Stays a plain pointer for selecting the group; the fixture never deletes it.
  document::CGroupSymbol* symbol = nullptr;
};

TEST_F(FillDialogTest, CustomGradientOpensTheGradientPageAndApplyFillsTheSelectionAsOneStep) {
  Select();
  Command(kCustomFill(ATTRGROUP_INTERIOR_FILL, FILLLIST_GRADIENT));
  ASSERT_TRUE(IsWindow(Window()));
  EXPECT_EQ(Title(), "Fill - Gradient");
  EXPECT_EQ(Editor().PageKind(), graphics::FILLKIND_GRADIENT);
  EXPECT_TRUE(IsWindowVisible(Editor().Item(attrdialogs::FILLDLG_APPLY)));
  EXPECT_FALSE(IsWindowVisible(Editor().Item(IDOK)));
  // Real screen pixels are compared, in the rectangle the window has at this moment, so another
  // window lying over the dialog would make the comparison fail.
  EXPECT_EQ(
      testkit::CompareWithReference(testkit::ScreenArea([&] {
                                      RECT r;
                                      GetWindowRect(Window(), &r);
                                      return r;
                                    }()),
                                    INKSTRA_TEST_DATA + "/attrdialogs/filldialog_gradient.png"),
      "");
  Press(attrdialogs::FILLDLG_APPLY);
  ASSERT_NE(Drawn()->GetAttr3(), nullptr);
  EXPECT_EQ(Drawn()->GetAttr3()->Kind(), graphics::FILLKIND_GRADIENT);
  // Apply is expected to change the current fill as well as the selected symbol, so both are
  // checked.
  const auto* current = foundation::CurrentFillContext().GetObjectAs<graphics::CInteriorFill>();
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->Kind(), graphics::FILLKIND_GRADIENT);
  EXPECT_EQ(UndoText(), "&Undo Style Change\tCtrl+Z");
  // A single undo has to bring back the unfilled state, which shows that Apply recorded its change
  // as one step.
  Command(EDIT_UNDO);
  EXPECT_EQ(Drawn()->GetAttr3(), nullptr);
  // The menu's item again turns the open dialog to the page; the line-fill menu's to Line Fill.
  Command(kCustomFill(ATTRGROUP_LINE_FILL, FILLLIST_GRADIENT));
  EXPECT_EQ(Title(), "Line Fill - Gradient");
  Press(attrdialogs::FILLDLG_CLOSE);
  EXPECT_FALSE(IsWindow(Window()));
}

// Apply is greyed while a selected symbol takes no fill (0x400 of what it refuses, a bitmap's
// 0x11F1C among them), and a greyed Apply gives nothing; a text's refusals (its transforms)
// leave it enabled.
TEST_F(FillDialogTest, ApplyIsGreyedWhileASelectedSymbolTakesNoFill) {
  Select();
  Command(kCustomFill(ATTRGROUP_INTERIOR_FILL, FILLLIST_GRADIENT));
  ASSERT_TRUE(IsWindow(Window()));
  const HWND apply = Editor().Item(attrdialogs::FILLDLG_APPLY);
  EXPECT_TRUE(IsWindowEnabled(apply));
  // Only bit 0x400 decides: 0x11F1C contains it, while 0x1C and 0x100 do not. The last case
  // expects Apply to be enabled again after two greyed ones, so it also requires that the symbols
  // from earlier rounds no longer count as selected.
  const struct {
    uint32_t refused;
    bool enabled;
  } cases[] = {{0x1C, true}, {0x400, false}, {0x11F1C, false}, {0x100, true}};
  for (const auto& c : cases) {
    auto* refusing =
        new CRefusingSymbol(new document::CRectShape({2000, 0, 3000, 1000}), c.refused);
    ASSERT_NE(view->Page()->LayerAt(0)->Symbols().InsertSharedInList(nullptr, refusing), nullptr);
    ToggleSymbolSelection(*view, 1, refusing, view->Page()->LayerAt(0));
    view->selection.Commit();
    ASSERT_NE(framework::GetCurrentTool(), nullptr);
    framework::GetCurrentTool()->UpdateEditState();
    SettleForTests();
    // IsWindowEnabled returns a BOOL whose true value may be any nonzero number, so it is reduced
    // to a bool before it is compared.
    EXPECT_EQ(IsWindowEnabled(apply) != 0, c.enabled) << std::hex << c.refused;
    // The history is counted before the press. Since Press reaches the dialog even when Apply is
    // greyed, the count must change in the enabled cases and stay the same in the others.
    const int16_t steps = document::GetActiveHistory()->Steps();
    Press(attrdialogs::FILLDLG_APPLY);
    EXPECT_EQ(document::GetActiveHistory()->Steps() != steps, c.enabled) << std::hex << c.refused;
  }
}

// What a modal dialog opened from the Fill dialog shows: its caption, read once its loop runs,
// which then ends it with Cancel.
std::string g_modalCaption;
// A timer procedure gets no user data, so the caption goes out through the global. The timer is
// killed first because it would otherwise fire again every 10 ms. The modal loop runs on this same
// thread, which is why GetActiveWindow finds the modal dialog.
void CALLBACK CancelModalProc(HWND, UINT, UINT id, DWORD) {
  KillTimer(0, id);
  HWND modal = GetActiveWindow();
  char text[80] = "";
  GetWindowText(modal, text, sizeof text);
  g_modalCaption = text;
  SendMessage(modal, WM_COMMAND, IDCANCEL, LPARAM(GetDlgItem(modal, IDCANCEL)));
}

TEST_F(FillDialogTest, TheColorPickerAndGradientEditOpenFromThePagesAndCancelChangesNothing) {
  Command(kCustomFill(ATTRGROUP_INTERIOR_FILL, FILLLIST_GRADIENT));
  ASSERT_TRUE(IsWindow(Window()));
  const uint16_t gradients = attrdialogs::NamedFillList(attrdialogs::NAMEDLIST_GRADIENTS).Count();
  for (uint16_t button :
       {uint16_t(attrdialogs::FILLDLG_COLOR_PICKER), uint16_t(attrdialogs::GRADIENT_EDIT)}) {
    g_modalCaption.clear();
    // The timer has to be set before the press, because Press does not return until the modal
    // dialog has ended. With no window given, the system chooses the timer's id and passes it to
    // the procedure.
    SetTimer(0, 0, 10, &CancelModalProc);
    Press(button);
    EXPECT_EQ(g_modalCaption,
              button == attrdialogs::GRADIENT_EDIT ? "Gradient - Edit" : "Color Picker - RGB");
    // A modal dialog disables its owner while it runs, so the Fill dialog must be usable again
    // afterwards.
    EXPECT_TRUE(IsWindowEnabled(Window()));
  }
  EXPECT_EQ(attrdialogs::NamedFillList(attrdialogs::NAMEDLIST_GRADIENTS).Count(), gradients);
  EXPECT_EQ(Drawn()->GetAttr3(), nullptr);
}

TEST_F(FillDialogTest, TheSolidPageFollowsTheLineAndPaintsAnInvisibleLineOnePointWide) {
  const graphics::CSolidLineFill red(graphics::MakeRgbColor(255, 0, 0), 0);
  // The context gets a clone, so the local object stays the test's own. It is set before the
  // dialog opens, and the page is expected to start from it.
  foundation::CurrentLineContext().SetObjectClone<graphics::CLineFill>(&red, nullptr);
  Command(kCustomFill(ATTRGROUP_LINE_FILL, FILLLIST_SOLID));
  ASSERT_TRUE(IsWindow(Window()));
  EXPECT_EQ(Title(), "Line Fill - Solid");
  attrdialogs::CFillPage* solid = Editor().Page(graphics::FILLKIND_SOLID);
  // Slot(true) is the line fill and Slot(false) the interior fill; the page keeps both whichever
  // mode is showing.
  ASSERT_TRUE(solid->Slot(true));
  EXPECT_EQ(solid->Slot(true)->GetForeColor()->value[0], 255);
  EXPECT_TRUE(IsWindowVisible(Editor().Item(attrdialogs::SOLID_LINE_SWATCH)));
  EXPECT_FALSE(IsWindowVisible(Editor().Item(attrdialogs::SOLID_FILL_SWATCH)));
  // In Fill mode a click with flag bit 0 changes only the line-fill slot.
  Press(attrdialogs::FILLDLG_FILL_MODE);
  EXPECT_EQ(Title(), "Fill - Solid");
  const graphics::ColorSpec fillBefore = *solid->Slot(false)->GetForeColor();
  // The value 1 has bit 0 set, so blue goes to the line: its value[2] becomes 255. The fill slot
  // must still equal the copy taken just before, and the title must show that the mode did not
  // change.
  solid->SetPaletteColor(graphics::MakeRgbColor(0, 0, 255), 1, 2);
  EXPECT_EQ(solid->Slot(true)->GetForeColor()->value[2], 255);
  EXPECT_NE(graphics::EqualColorSpecs(*solid->Slot(false)->GetForeColor(), fillBefore), 0);
  EXPECT_EQ(Title(), "Fill - Solid");
  // Line Fill Apply on an invisible line: a painted line of one point.
  const graphics::CInvisibleLineFill none;
  // The line is changed while the dialog is open and in Fill mode; the switch to Line Fill and
  // Apply then have to work from this invisible line.
  foundation::CurrentLineContext().SetObjectClone<graphics::CLineFill>(&none, nullptr);
  Press(attrdialogs::FILLDLG_LINE_MODE);
  Press(attrdialogs::FILLDLG_APPLY);
  const auto* line = foundation::CurrentLineContext().GetObjectAs<graphics::CLineFill>();
  ASSERT_NE(line, nullptr);
  // The kind is asserted before the static_cast below, which does no checking of its own. The
  // width of 352 is one point in the drawing's units.
  ASSERT_EQ(line->Kind(), graphics::LINEFILL_WIDE);
  const auto& wide = static_cast<const graphics::CWideLineFill&>(*line);
  EXPECT_EQ(wide.widthX, 352);
  ASSERT_NE(wide.Paint(), nullptr);
  EXPECT_EQ(wide.Paint()->Kind(), graphics::FILLKIND_SOLID);
}

TEST_F(FillDialogTest, GradientsMatchByShapeAndAChoiceKeepsTheColoursAndStops) {
  // A radial preset with another angle still matches it; colours and stops are the page's.
  std::unique_ptr<graphics::CGradientFill> radial;
  uint16_t radialIndex = 0;
  // Finds the first preset of kind 1. The loop ends once radial is set, and an index for which no
  // preset is made is passed over. The index is kept because the page must later report the same
  // one as its match.
  for (uint16_t i = 0; i < graphics::kGradientPresetCount && !radial; ++i) {
    std::unique_ptr<graphics::CGradientFill> preset = graphics::NewGradientPreset(i);
    if (preset && preset->Spec().kind == 1) {
      radial = std::move(preset);
      radialIndex = i;
    }
  }
  ASSERT_TRUE(radial);
  graphics::GradientSpec& spec = radial->EditSpec();
  // Angle, start colour and stops are all changed while the kind stays, so a match on radialIndex
  // can only come from the shape. The cast is needed because the sum is computed as int.
  spec.angle = uint16_t(spec.angle + 450);
  spec.start = graphics::MakeRgbColor(255, 0, 0);
  const graphics::GradientStop stop{graphics::MakeRgbColor(0, 255, 0), 30};
  ASSERT_TRUE(graphics::SetGradientStops(spec, &stop, 1));
  foundation::CurrentFillContext().SetObjectClone<graphics::CInteriorFill>(radial.get(), nullptr);
  Command(kCustomFill(ATTRGROUP_INTERIOR_FILL, FILLLIST_GRADIENT));
  attrdialogs::CFillPage* page = Editor().Page(graphics::FILLKIND_GRADIENT);
  EXPECT_EQ(page->MatchedIndex(), radialIndex);
  HWND list = Editor().Item(attrdialogs::GRADIENT_LIST);
  // These are the regular entries alone. The page found a match, so no custom item has been added
  // to the 18.
  EXPECT_EQ(SendMessage(list, quilmar::PLM_GETCOUNT, 0, 0), 18);
  // Choosing the first (linear) entry changes the shape only.
  SendMessage(list, quilmar::PLM_SETCURSEL, 0, 0);
  // The notification is sent by hand after the selection is set, so that the page handles it as a
  // user's choice.
  Notify(attrdialogs::GRADIENT_LIST, attrdialogs::PICTLIST_SELECTED);
  const auto* chosen = static_cast<const graphics::CGradientFill*>(page->Slot(false));
  EXPECT_EQ(chosen->Spec().kind, 0);
  EXPECT_EQ(chosen->Spec().start.value[0], 255);
  ASSERT_EQ(chosen->Spec().stopCount, 1);
  EXPECT_EQ(chosen->Spec().stops[0].position, 30);
  // Tab 30 moved to 55 with the arrows keeps its colour.
  HWND tabs = Editor().Item(attrdialogs::GRADIENT_TABS);
  // The tab is selected by its position, 30. Each of the 25 key presses moves it by one, giving 30
  // + 25 = 55, and the keys go to whichever control has the focus, so SetFocus must come first.
  SendMessage(tabs, quilmar::TLM_SETSEL, 30, 0);
  SetFocus(tabs);
  for (int i = 0; i < 25; ++i) testkit::KeyPress(VK_RIGHT);
  SettleForTests();
  // The slot is asked for again, since the edit may have put another object in place of the one
  // read earlier.
  chosen = static_cast<const graphics::CGradientFill*>(page->Slot(false));
  ASSERT_EQ(chosen->Spec().stopCount, 1);
  EXPECT_EQ(chosen->Spec().stops[0].position, 55);
  EXPECT_EQ(chosen->Spec().stops[0].color.value[1], 255);
  // A gradient no entry matches shows as the extra custom item, selected.
  graphics::GradientSpec odd = chosen->Spec();
  odd.kind = 0;
  odd.angle = 123;
  const graphics::CGradientFill custom(odd);
  // The dialog stays open here, so this tests that the page follows a change of the current fill.
  // The list grows from 18 to 19 items, and the custom one, being last, has the zero-based index
  // 18. It is not a stored gradient, and Remove is disabled for it.
  foundation::CurrentFillContext().SetObjectClone<graphics::CInteriorFill>(&custom, nullptr);
  SettleForTests();
  EXPECT_EQ(SendMessage(list, quilmar::PLM_GETCOUNT, 0, 0), 19);
  EXPECT_EQ(SendMessage(list, quilmar::PLM_GETCURSEL, 0, 0), 18);
  EXPECT_FALSE(IsWindowEnabled(Editor().Item(attrdialogs::GRADIENT_REMOVE)));
}

// A packed DIB of the size and depth on the clipboard, as another program puts it there.
void PutDib(HWND owner, int32_t width, int32_t height, uint16_t bits, size_t cut = 0) {
  // Depths up to 8 bits have a full colour table, 2 entries for 1 bit and 256 for 8. A 24-bit
  // image has none.
  const uint32_t colors = bits <= 8 ? (1u << bits) : 0;
  // Rows are padded to whole 32-bit units. For width 10 at 24 bits, (240 + 31) / 32 = 8 units, so
  // 32 bytes hold 30 bytes of pixels; for width 16 at 1 bit it is 4 bytes.
  const uint32_t stride = ((uint32_t(width) * bits + 31) / 32) * 4;
  // A nonzero cut shortens the block while the header still states the full height. The 8 x 8
  // one-bit case with a cut of 4 has 40 + 8 + 32 - 4 = 76 bytes, so its last row is missing.
  const size_t size = 40 + 4 * colors + stride * uint32_t(height) - cut;
  // The clipboard requires movable memory. Zero filling makes the pixels and colour table entries
  // black until the last entry is set below.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  auto* p = static_cast<uint8_t*>(GlobalLock(block));
  BITMAPINFOHEADER header{};
  header.biSize = 40;
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = bits;
  std::memcpy(p, &header, 40);
  // Makes the last table entry white and leaves its reserved fourth byte zero. With 1 bit that is
  // entry 1, at offset 44.
  if (colors) std::memset(p + 40 + 4 * (colors - 1), 0xFF, 3);
  GlobalUnlock(block);
  // A failure here leaves only this helper; the calling test goes on with whatever the clipboard
  // held.
  ASSERT_TRUE(OpenClipboard(owner));
  EmptyClipboard();
  // Once the clipboard has accepted the block the system owns it, so it is not freed here.
  SetClipboardData(CF_DIB, block);
  CloseClipboard();
}

TEST_F(FillDialogTest, TheImagePagesPasteButtonFollowsTheClipboardOnceShown) {
  // The image goes on the clipboard before the dialog exists, so the page cannot learn of it from
  // a later clipboard change and has to look for itself when first shown.
  PutDib(frame, 10, 10, 24);
  SettleForTests();
  Command(kCustomFill(ATTRGROUP_INTERIOR_FILL, FILLLIST_GRADIENT));
  attrdialogs::CFillPage* image = Editor().Page(graphics::FILLKIND_IMAGE);
  ASSERT_NE(image, nullptr);
  EXPECT_FALSE(image->IsShown());
  // Its first showing sets the button from the clipboard that was there before.
  Command(kCustomFill(ATTRGROUP_INTERIOR_FILL, FILLLIST_IMAGE));
  ASSERT_TRUE(image->IsShown());
  const HWND paste = Editor().Item(attrdialogs::IMAGE_PASTE);
  EXPECT_TRUE(IsWindowEnabled(paste));
  // The button starts enabled, so the first case needs a real change to pass, and the last turns
  // it on again after two disabled states.
  const struct {
    UINT format;  // 0: an empty clipboard
    bool enabled;
  } cases[] = {{0, false}, {CF_TEXT, false}, {CF_DIB, true}};
  for (const auto& c : cases) {
    if (c.format == CF_DIB) {
      PutDib(frame, 10, 10, 24);
    } else {
      ASSERT_TRUE(OpenClipboard(frame));
      EmptyClipboard();
      if (c.format) {
        // Four bytes hold the three letters and the terminating zero that CF_TEXT requires.
        HGLOBAL text = GlobalAlloc(GMEM_MOVEABLE, 4);
        std::memcpy(GlobalLock(text), "abc", 4);
        GlobalUnlock(text);
        SetClipboardData(c.format, text);
      }
      CloseClipboard();
    }
    SettleForTests();
    EXPECT_EQ(IsWindowEnabled(paste) != 0, c.enabled) << c.format;
  }
  // Paste takes the 10 x 10 DIB as the new current image.
  const uint16_t before = image->List()->Count();
  Press(attrdialogs::IMAGE_PASTE);
  ASSERT_EQ(image->List()->Count(), before + 1);
  const auto* fill = static_cast<const graphics::CImageFill*>(image->Slot(false));
  ASSERT_NE(fill, nullptr);
  EXPECT_NE(fill->Image().kind, graphics::IMAGEKIND_NONE);
}

TEST_F(FillDialogTest, PastedImagesAndSymbolsBecomeNewEntries) {
  Command(kCustomFill(ATTRGROUP_INTERIOR_FILL, FILLLIST_IMAGE));
  ASSERT_TRUE(IsWindow(Window()));
  attrdialogs::CFillPage* image = Editor().Page(graphics::FILLKIND_IMAGE);
  const uint16_t images = image->List()->Count();
  const struct {
    int32_t width;
    uint16_t bits;
    size_t cut;
    bool added;
    uint16_t kind;
  } cases[] = {{16, 1, 0, true, graphics::IMAGEKIND_DIB},
               {4, 24, 0, true, graphics::IMAGEKIND_FRAME},
               {8, 1, 4, false, 0}};  // rows cut short: no entry, nothing changed
  // A running total: each case adds to the same list, and the rejected one must leave it where the
  // two before it brought it.
  uint16_t expected = images;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bits);
    PutDib(frame, c.width, 8, c.bits, c.cut);
    Press(attrdialogs::IMAGE_PASTE);
    if (c.added) ++expected;
    ASSERT_EQ(image->List()->Count(), expected);
    if (!c.added) continue;
    const auto* fill = static_cast<const graphics::CImageFill*>(image->Slot(false));
    EXPECT_EQ(fill->Image().kind, c.kind);
    // The foreground colour control belongs to one-bit images only, so it shows for the first case
    // and is hidden for the second.
    EXPECT_EQ(IsWindowVisible(Editor().Item(attrdialogs::IMAGE_FORE)) != 0, c.bits == 1);
    EXPECT_TRUE(IsWindowEnabled(Editor().Item(attrdialogs::IMAGE_REMOVE)));
  }
  // Three symbols copied make one entry: a picture of the three, tiled by rows, rotated whole.
  for (int i = 1; i < 3; ++i)
    ASSERT_NE(view->Page()->LayerAt(0)->Symbols().InsertSharedInList(
                  nullptr, new document::CGroupSymbol(
                               new document::CRectShape({2000 * i, 0, 2000 * i + 500, 500}))),
              nullptr);
  // Selects the fixture's own group together with the two added above, at x 2000 and x 4000, which
  // gives the three children counted below.
  Command(EDIT_SELECT_ALL);
  Command(EDIT_COPY);
  Command(kCustomFill(ATTRGROUP_INTERIOR_FILL, FILLLIST_SYMBOL));
  attrdialogs::CFillPage* page = Editor().Page(graphics::FILLKIND_SYMBOL);
  const uint16_t symbols = page->List()->Count();
  Press(attrdialogs::SYMBOL_PASTE);
  ASSERT_EQ(page->List()->Count(), symbols + 1);
  // The new entry is expected at the end, so the count taken before the paste is its zero-based
  // index.
  const auto* fill = static_cast<const document::CSymbolFill*>(page->List()->Fill(symbols));
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(fill->tile.arrangement, document::SYMFILL_ROWS);
  EXPECT_EQ(fill->tile.rotationMode, 0);
  // The dynamic_cast gives null if the entry holds some other sort of symbol, such as just one of
  // the copied groups, and the assertion then stops the test before the children are counted.
  const auto* picture = dynamic_cast<const document::CMetafileSymbol*>(fill->Symbol());
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Children().GetCount(), 3u);
  EXPECT_TRUE(IsWindowEnabled(Editor().Item(attrdialogs::SYMBOL_REMOVE)));
}

}  // namespace
}  // namespace app
