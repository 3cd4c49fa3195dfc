// The Style ribbon's attribute menus in the started program: their defaults without samples
// in the profile, how they take new values, what they write back at shut-down and what
// choosing an item does to the current attributes.
#include "app/attributemenus.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/ribbons.h"
#include "app/tests/menuidle.h"
#include "app/tests/programstart.h"
#include "buildpaths/testpaths.h"
#include "chrome/linepickers.h"
#include "document/presetfills.h"
#include "document/symbolfill.h"
#include "foundation/format.h"
#include "foundation/statecontext.h"
#include "graphics/currentattributes.h"
#include "graphics/interiorfill.h"
#include "graphics/lineends.h"
#include "graphics/linefill.h"
#include "nativefile/profiledocument.h"

namespace app {
namespace {

using test::CMenuIdleHook;
using test::g_onMenuIdle;

// The popup menu window that opened last (the rightmost: a submenu opens to the right).
RECT LastPopupMenu() {
  // Starts empty, which lets the first menu found replace it. With no menu open the empty
  // rectangle is returned.
  RECT area{0, 0, 0, 0};
  char name[16];
  for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
    // "#32768" is the window class Windows gives its popup menus. A longer class name is cut to
    // fit the buffer and so cannot match.
    if (!IsWindowVisible(w) || !GetClassName(w, name, sizeof name) || std::string(name) != "#32768")
      continue;
    RECT r;
    GetWindowRect(w, &r);
    if (area.right <= area.left || r.left > area.left) area = r;
  }
  return area;
}

// Counts notifications and ignores which context sent them, so a test registers a separate
// instance for each context it watches.
struct CountingListener : foundation::CStateListener {
  void OnChange(foundation::CStateContext*) override { ++told; }
  int told = 0;
};

class AttributeMenusTest : public StartedProgramTest {
 protected:
  // The program's resources are the messages' module, as the program's main makes them (the
  // image fills' bitmaps are there); the menus load after the start.
  // The current attributes start as the engine's defaults and are left empty again, as a
  // new session has them, whatever an earlier test chose.
  void SetUp() override {
    // Kept so that TearDown can put the earlier message module back after the program has ended.
    m_module = foundation::GetMessageModule();
    foundation::SetMessageModule(AfxGetInstanceHandle());
    ClearCurrentAttributes();
    StartedProgramTest::SetUp();
    // Comes after the start and fills the contexts emptied above, so the tests begin from the same
    // defaults in whatever order they run.
    graphics::InitCurrentAttributes();
    SettleForTests();
  }
  void TearDown() override {
    StartedProgramTest::TearDown();
    ClearCurrentAttributes();
    foundation::SetMessageModule(m_module);
    // Drops the temporary CWnd objects MFC made for window handles during the test, so none stays
    // mapped to a handle whose window is gone.
    CWnd::DeleteTempMap();
  }
  static void ClearCurrentAttributes() {
    for (foundation::CStateContext* c :
         {&foundation::CurrentLineContext(), &foundation::CurrentFillContext(),
          &foundation::CurrentLineEndsHolder()}) {
      c->ClearObject();
      c->ClearHints();
    }
  }
  HINSTANCE m_module = 0;
  // Gives the dash styles in list order, so one comparison checks content, order and count. The
  // cast relies on the style menu's list holding line style previews.
  static std::vector<int16_t> Styles() {
    std::vector<int16_t> out;
    chrome::PickerList& list = GetLineStyleMenu()->List();
    for (uint16_t k = 0; k < list.Count(); ++k)
      out.push_back(static_cast<const chrome::LineStylePreview&>(list.Entry(k)).style);
    return out;
  }
};

TEST_F(AttributeMenusTest, WithoutSamplesEveryMenuHasItsDefaults) {
  ASSERT_NE(GetLineEndsMenu(), nullptr);
  EXPECT_TRUE(GetLineEndsMenu()->Loaded());
  chrome::PickerList& ends = GetLineEndsMenu()->List();
  ASSERT_EQ(ends.Count(), 9u);
  for (uint16_t k = 0; k < 9; ++k) {
    const auto* e = static_cast<const graphics::CShapeLineEnds*>(
        static_cast<const chrome::LineEndsPreview&>(ends.Entry(k)).lineEnds.get());
    ASSERT_NE(e, nullptr);
    // Entry and shape differ by one: entry 0 has shape 1 at both ends and entry 8 has shape 9.
    EXPECT_EQ(e->start.shape, k + 1);
    EXPECT_EQ(e->end.shape, k + 1);
  }
  EXPECT_EQ(Styles(), (std::vector<int16_t>{0, 1, 2, 3, 4, 5, 6}));
  chrome::PickerList& pens = GetLineWeightMenu()->List();
  // The weights rise by 352 or 353 from entry to entry. Width and height are equal and the angle
  // is 0, so the default pens differ in size alone.
  const int32_t weights[] = {353, 706, 1058, 1411, 1764, 2117, 2469, 2822, 3175};
  ASSERT_EQ(pens.Count(), 9u);
  for (uint16_t k = 0; k < 9; ++k) {
    const auto& pen = static_cast<const chrome::PenPreview&>(pens.Entry(k));
    EXPECT_EQ(pen.width, weights[k]);
    EXPECT_EQ(pen.height, weights[k]);
    EXPECT_EQ(pen.angle, 0);
    EXPECT_NE(pen.Bitmap(), 0);
  }
  for (uint16_t kind : {0, 1})
    for (uint16_t list = 0; list < FILLLIST_COUNT; ++list) {
      // The trace number joins both loop counters: 12 means kind 1, list 2.
      SCOPED_TRACE(kind * 10 + list);
      ASSERT_EQ(GetFillMenu(kind)->List(list).size(), kFillListCapacity);
      EXPECT_NE(GetFillMenu(kind)->List(list)[0]->preview, 0);
    }
  // The symbol lists start with the first five default symbol fills.
  for (uint16_t kind : {0, 1})
    for (int16_t k = 0; k < int16_t(kFillListCapacity); ++k) {
      SCOPED_TRACE(kind * 10 + k);
      // The dynamic cast gives null for another type of fill, which the assertion below reports.
      // The list entry and the default fill share the index k, so the order is checked too.
      const auto* listed = dynamic_cast<const document::CSymbolFill*>(
          GetFillMenu(kind)->List(FILLLIST_SYMBOL)[size_t(k)]->fill.get());
      const auto made = document::CreateDefaultSymbolFill(k);
      ASSERT_NE(listed, nullptr);
      ASSERT_NE(made, nullptr);
      EXPECT_TRUE(listed->tile == static_cast<const document::CSymbolFill&>(*made).tile);
      EXPECT_NE(listed->Symbol(), nullptr);
    }
  // Loading the defaults does not count as a change. Shut-down depends on this, since it leaves
  // unchanged fill lists out of the profile.
  EXPECT_EQ(GetFillMenu(1)->ChangedBits(), 0);
}

TEST_F(AttributeMenusTest, NewValuesJoinTheListsByTheirRules) {
  CLineStyleMenu& styles = *GetLineStyleMenu();
  styles.AddLineStyleItem(3);  // already there: nothing changes
  EXPECT_EQ(Styles(), (std::vector<int16_t>{0, 1, 2, 3, 4, 5, 6}));
  styles.AddLineStyleItem(9);  // the eighth keeps the first and drops the second
  EXPECT_EQ(Styles(), (std::vector<int16_t>{0, 2, 3, 4, 5, 6, 9}));

  CFillMenu& fills = *GetFillMenu(1);
  const graphics::CInteriorFill* oldest = fills.List(FILLLIST_SOLID)[0]->fill.get();
  // A copy is needed because adding red pushes entry 0 out of the full list. The pointer to the
  // old entry must not be used after that, while the copy still serves the comparison below.
  const graphics::CSolidFill again(*static_cast<const graphics::CSolidFill*>(oldest));
  // A fill equal to a listed one is refused with 0, and so is an invisible fill, which has no list
  // to join.
  EXPECT_EQ(fills.AddFillMenuItem(again), 0);
  EXPECT_EQ(fills.AddFillMenuItem(graphics::CInvisibleFill()), 0);
  const graphics::CSolidFill red(graphics::MakeRgbColor(255, 0, 0));
  EXPECT_EQ(fills.AddFillMenuItem(red), 1);
  ASSERT_EQ(fills.List(FILLLIST_SOLID).size(), kFillListCapacity);
  EXPECT_TRUE(fills.List(FILLLIST_SOLID).back()->fill->Equals(red));
  // Unlike the line styles, which keep their first entry, a full fill list gives up its first and
  // puts the new fill last.
  EXPECT_FALSE(fills.List(FILLLIST_SOLID)[0]->fill->Equals(again));
  // Each list has the bit of its own index. The two refused fills set none, so the solid list's
  // bit stands alone.
  EXPECT_EQ(fills.ChangedBits(), 1 << FILLLIST_SOLID);
}

TEST_F(AttributeMenusTest, ShutDownWritesTheSamplesAndAnUnchangedFillListStaysOut) {
  nativefile::CProfileDocument& profile = nativefile::GetProfileDocument();
  const graphics::CSolidFill red(graphics::MakeRgbColor(255, 0, 0));
  ASSERT_EQ(GetFillMenu(1)->AddFillMenuItem(red), 1);
  StoreAttributeMenus(profile);
  using nativefile::GetProfileSample;
  // Sample ids count from 1, so the five solids take 1 to 5, with red as the fifth. One changed
  // fill causes its whole list to be written.
  for (uint16_t id = 1; id <= 5; ++id) EXPECT_NE(GetProfileSample(101, 5, id, profile), nullptr);
  EXPECT_EQ(GetProfileSample(101, 5, 6, profile), nullptr);  // the gradients were not changed
  EXPECT_EQ(GetProfileSample(101, 4, 1, profile), nullptr);  // nor any line fill
  // The other menus are written although nothing in them changed: the seven line styles here, and
  // below the ninth sample of both nine-entry menus.
  for (uint16_t id = 1; id <= 7; ++id) EXPECT_NE(GetProfileSample(101, 2, id, profile), nullptr);
  EXPECT_NE(GetProfileSample(101, 3, 9, profile), nullptr);
  EXPECT_NE(GetProfileSample(101, 1, 9, profile), nullptr);
  // Storing also empties the menu, so it has to be loaded again before its entries are used.
  EXPECT_EQ(GetLineStyleMenu()->List().Count(), 0u);

  // Loaded again, the samples come back: the red fill last among the solids.
  GetFillMenu(1)->Load(profile);
  ASSERT_EQ(GetFillMenu(1)->List(FILLLIST_SOLID).size(), 5u);
  // Red was stored under id 5 and returns at index 4, so the order survives the round trip.
  EXPECT_TRUE(GetFillMenu(1)->List(FILLLIST_SOLID)[4]->fill->Equals(red));
  GetLineWeightMenu()->Load(profile);
  ASSERT_EQ(GetLineWeightMenu()->List().Count(), 9u);
  EXPECT_EQ(static_cast<const chrome::PenPreview&>(GetLineWeightMenu()->List().Entry(8)).width,
            3175);
}

TEST_F(AttributeMenusTest, ChoosingAnItemSetsTheCurrentAttributeAndTellsItsListenersOnce) {
  // One listener for each context, so a choice that also disturbed another attribute would show in
  // that one's count.
  CountingListener line, fill, ends;
  foundation::CurrentLineContext().AddListener(&line);
  foundation::CurrentFillContext().AddListener(&fill);
  foundation::CurrentLineEndsHolder().AddListener(&ends);
  CLineStyleMenu& styles = *GetLineStyleMenu();
  // The item offset is the list index. Entry 4 of the default list is dash style 4, and a result
  // of 1 means the command was handled.
  EXPECT_EQ(styles.HandleEvent(styles.CommandId(ATTRITEM_FIRST + 4), framework::EVT_EXECUTE,
                               nullptr, nullptr),
            1);
  EXPECT_EQ(graphics::GetCurrentLineStyle(), 4);
  EXPECT_EQ(line.told, 1);
  CLineWeightMenu& weights = *GetLineWeightMenu();
  EXPECT_EQ(weights.HandleEvent(weights.CommandId(ATTRITEM_FIRST + 2), framework::EVT_EXECUTE,
                                nullptr, nullptr),
            1);
  // Entry 2 is the third default weight, 1058. The kind is asserted first because the cast to the
  // wide line below depends on it.
  ASSERT_EQ(graphics::GetCurrentLineKind(), graphics::LINEFILL_WIDE);
  EXPECT_EQ(graphics::HeldLine(foundation::CurrentLineContext())->Kind(), graphics::LINEFILL_WIDE);
  EXPECT_EQ(static_cast<const graphics::CWideLineFill*>(
                graphics::HeldLine(foundation::CurrentLineContext()))
                ->widthX,
            1058);
  EXPECT_EQ(line.told, 2);
  CFillMenu& fills = *GetFillMenu(1);
  // A fill item's number is 10, plus 10 for each list before it, plus the entry's index. The 1
  // here is therefore the second gradient.
  EXPECT_EQ(fills.HandleEvent(fills.CommandId(10 + 10 * FILLLIST_GRADIENT + 1),
                              framework::EVT_EXECUTE, nullptr, nullptr),
            1);
  ASSERT_NE(graphics::HeldFill(foundation::CurrentFillContext()), nullptr);
  EXPECT_TRUE(graphics::HeldFill(foundation::CurrentFillContext())
                  ->Equals(*fills.List(FILLLIST_GRADIENT)[1]->fill));
  EXPECT_EQ(fill.told, 1);
  CLineEndsMenu& endsMenu = *GetLineEndsMenu();
  // This is the menu's fixed item rather than a list entry, and it too must tell the listeners
  // once.
  EXPECT_EQ(endsMenu.HandleEvent(endsMenu.CommandId(ATTRITEM_FIXED), framework::EVT_EXECUTE,
                                 nullptr, nullptr),
            1);
  EXPECT_EQ(ends.told, 1);
  // An item past the list is nothing.
  EXPECT_EQ(fills.HandleEvent(fills.CommandId(10 + 10 * FILLLIST_IMAGE + 7), framework::EVT_EXECUTE,
                              nullptr, nullptr),
            0);
  // The listeners are locals, so they must be unregistered before the test returns, or the
  // contexts would go on calling objects that no longer exist.
  foundation::CurrentLineContext().RemoveListener(&line);
  foundation::CurrentFillContext().RemoveListener(&fill);
  foundation::CurrentLineEndsHolder().RemoveListener(&ends);
}

TEST_F(AttributeMenusTest, ItemIdsStartAtTheGroupTimes256Plus10) {
  CLineStyleMenu& styles = *GetLineStyleMenu();
  ASSERT_TRUE(styles.LoadMenu(ATTRMENU_LINE_STYLE));
  HMENU popup = styles.GetSubMenu(0);
  styles.PreparePopup(popup);
  // Four items belong to the menu itself and seven are the listed styles, which take positions 2
  // to 8.
  ASSERT_EQ(GetMenuItemCount(popup), 4 + 7);
  EXPECT_EQ(GetMenuItemID(popup, 0), 36u * 256 + 5);
  // 36 * 256 is 9216, so the styles have ids 9226 to 9232, and the last item of the popup has
  // 9236.
  for (int k = 0; k < 7; ++k) EXPECT_EQ(GetMenuItemID(popup, 2 + k), UINT(36 * 256 + 10 + k));
  EXPECT_EQ(GetMenuItemID(popup, 10), 36u * 256 + 20);
  // Again: the items are not doubled.
  styles.PreparePopup(popup);
  EXPECT_EQ(GetMenuItemCount(popup), 4 + 7);
}

TEST_F(AttributeMenusTest, EachMenuDropsFromItsStyleRibbonButtonAndItsChoiceIsApplied) {
  SendMessage(frame, WM_COMMAND, kNewCommandId, 0);
  SettleForTests();
  testkit::ClickClient(GetDlgItem(GetDlgItem(frame, 19), RIBBON_STYLE), 10, 10);
  PumpThroughTheApplicationForTests();
  CRibbonBody& ribbon = *ProgramRibbon(RIBBON_STYLE)->Body();
  ASSERT_TRUE(ribbon.IsShown());
  // Held in an optional so that the hook can be ended by hand, before the listeners are removed.
  std::optional<CMenuIdleHook> hook(std::in_place, ribbon.m_hWnd);
  CountingListener line, fill;
  foundation::CurrentLineContext().AddListener(&line);
  foundation::CurrentFillContext().AddListener(&fill);
  // One row for each button. The fill buttons have ids of their own, while the other three use
  // their group number times 256.
  struct Case {
    uint16_t button;
    bool submenu;  // a fill menu: its Solid list is opened for the picture
    const char* reference;
  } cases[] = {
      {ATTRGROUP_LINE_ENDS * 256, false, "lineends.png"},
      {ATTRGROUP_LINE_STYLE * 256, false, "linestyle.png"},
      {ATTRGROUP_LINE_WEIGHT * 256, false, "lineweight.png"},
      {kStyleLineFillButton, true, "linefill.png"},
      {kStyleInteriorFillButton, true, "interiorfill.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reference);
    HWND button = GetDlgItem(ribbon.m_hWnd, c.button);
    ASSERT_TRUE(button);
    ASSERT_TRUE(IsWindowEnabled(button));
    bool shot = false;
    // Runs while the menu is open. Escape closes one level, so a fill menu with its submenu open
    // needs it twice; otherwise the menu would go on waiting and hold up the test.
    auto look = [&] {
      EXPECT_EQ(testkit::CompareWithReference(
                    testkit::ScreenArea(LastPopupMenu()),
                    std::string(INKSTRA_TEST_DATA + "/attrmenus/") + c.reference),
                "");
      shot = true;
      testkit::KeyPress(VK_ESCAPE);
      if (c.submenu) testkit::KeyPress(VK_ESCAPE);
    };
    if (c.submenu) {
      // Works in two stages: the first idle call sends the keys that open the Solid list, then
      // hands over to the picture step, which runs at a later idle when the submenu is on screen.
      g_onMenuIdle = [&] {
        testkit::KeyPress(VK_DOWN);
        testkit::KeyPress(VK_DOWN);
        testkit::KeyPress(VK_RIGHT);
        g_onMenuIdle = look;
      };
    } else {
      g_onMenuIdle = look;
    }
    testkit::ClickClient(button, 10, 10);
    PumpThroughTheApplicationForTests();
    // If no menu had opened, the picture step would not have run and its comparison could not have
    // failed. The flag catches that case.
    EXPECT_TRUE(shot);
  }
  // A choice through the menu: the Style menu's third item, dash style 2, tells once.
  const int before = line.told;
  // Four presses end on position 4, dash style 2, because the first lands on position 0 and the
  // keys pass over position 1.
  g_onMenuIdle = [] {
    testkit::KeyPress(VK_DOWN);
    testkit::KeyPress(VK_DOWN);
    testkit::KeyPress(VK_DOWN);
    testkit::KeyPress(VK_DOWN);
    testkit::KeyPress(VK_RETURN);
  };
  testkit::ClickClient(GetDlgItem(ribbon.m_hWnd, ATTRGROUP_LINE_STYLE * 256), 10, 10);
  PumpThroughTheApplicationForTests();
  EXPECT_EQ(line.told, before + 1);
  EXPECT_EQ(graphics::GetCurrentLineStyle(), 2);
  // The interior fill menu's first solid.
  g_onMenuIdle = [] {
    // The first three keys open the Solid list as they did for the picture, and the last two move
    // into it and choose.
    testkit::KeyPress(VK_DOWN);
    testkit::KeyPress(VK_DOWN);
    testkit::KeyPress(VK_RIGHT);
    testkit::KeyPress(VK_DOWN);
    testkit::KeyPress(VK_RETURN);
  };
  testkit::ClickClient(GetDlgItem(ribbon.m_hWnd, kStyleInteriorFillButton), 10, 10);
  PumpThroughTheApplicationForTests();
  // This count has run since before the pictures, so 1 also shows that opening the menus and
  // leaving them with Escape set no fill.
  EXPECT_EQ(fill.told, 1);
  ASSERT_NE(graphics::HeldFill(foundation::CurrentFillContext()), nullptr);
  EXPECT_TRUE(graphics::HeldFill(foundation::CurrentFillContext())
                  ->Equals(*GetFillMenu(1)->List(FILLLIST_SOLID)[0]->fill));
  hook.reset();
  foundation::CurrentLineContext().RemoveListener(&line);
  foundation::CurrentFillContext().RemoveListener(&fill);
}

}  // namespace
}  // namespace app
