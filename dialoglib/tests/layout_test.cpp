// The layout engine: stacking, gaps, surplus and alignment on tables built
// by hand, and dialogs of the loaded library laid out from templates.
#include "dialoglib/layout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dialoglib/tests/dialog_fixture.h"
#include "platform/module.h"

namespace {

using namespace quilmar;
using namespace quilmartest;

// A container at slot 0 with windowless children of a fixed size.
struct HandTable {
  LayoutTable table;

  explicit HandTable(int children, uint16_t containerFlags) {
    table.items = std::make_unique<LayoutItem[]>(size_t(children + 1));
    table.itemCount = uint16_t(children + 1);
    for (int i = 0; i <= children; ++i) {
      table.items[i].table = &table;
      table.slots.push_back(&table.items[i]);
    }
    table.slots.push_back(nullptr);
    Group().flags = uint16_t(LIF_CONTAINER | LIF_OWNWINDOW | containerFlags);
    ComputeTableEnds(table);
  }

  LayoutItem& Group() { return table.items[0]; }
  LayoutItem& Child(int i) { return table.items[i + 1]; }

  void FixedChild(int i, int16_t cx, int16_t cy, int16_t gapX = 0, int16_t gapY = 0) {
    LayoutItem& c = Child(i);
    c.flags = LIF_FIXEDCX | LIF_FIXEDCY;
    c.fixedCx = cx;
    c.fixedCy = cy;
    c.gapX = gapX;
    c.gapY = gapY;
    ComputeNaturalSize(c);
  }

  void Layout(bool sized) {
    LayoutGroup(&table, 0, sized);
    if (!sized) ComputeGroupRect(&table, 0);
  }
};

TEST(LayoutEngine, NeighbouringGapsCollapseToTheLargerOrOverlapByTheSmaller) {
  struct Case {
    std::vector<int16_t> gaps;
    std::vector<int16_t> tops;
  };
  // Each child is 20 high: gaps 4, 10, 2 give spaces of 10 and 10; 4 and -2
  // give 2; -1 and -3 overlap by 1.
  for (const Case& c : std::vector<Case>{{{4, 10, 2}, {0, 30, 60}},
                                         {{4, -2}, {0, 22}},
                                         {{-1, -3}, {0, 19}},
                                         {{-2, 6}, {0, 24}}}) {
    HandTable t(int(c.gaps.size()), LIF_COLUMN);
    for (size_t i = 0; i < c.gaps.size(); ++i) t.FixedChild(int(i), 20, 20, 0, c.gaps[i]);
    t.Layout(false);
    for (size_t i = 0; i < c.tops.size(); ++i)
      EXPECT_EQ(t.Child(int(i)).y, c.tops[i]) << "gaps case " << c.gaps[0] << ", child " << i;
  }
}

TEST(LayoutEngine, ARowOfButtonsWithGapMinusOnePacksThemOnePixelApart) {
  HandTable t(8, LIF_ROW);
  for (int i = 0; i < 8; ++i) t.FixedChild(i, 32, 26, -1, -1);
  t.Layout(false);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(t.Child(i).x, 31 * i);
    EXPECT_EQ(t.Child(i).y, 0);
  }
  EXPECT_EQ(t.Group().cx, 249);
  EXPECT_EQ(t.Group().cy, 26);
}

TEST(LayoutEngine, SurplusGoesIntoTheGapsOrToTheStretchableChildren) {
  // Three 20-pixel children in a column sized 30 pixels taller than they
  // need: the gaps take 15 each.
  HandTable gaps(3, LIF_COLUMN);
  for (int i = 0; i < 3; ++i) gaps.FixedChild(i, 20, 20);
  gaps.Group().cx = 20;
  gaps.Group().cy = 90;
  gaps.Layout(true);
  EXPECT_EQ(gaps.Child(0).y, 0);
  EXPECT_EQ(gaps.Child(1).y, 20 + 15);
  EXPECT_EQ(gaps.Child(2).y, 40 + 30);

  // With the first and the last stretchable and 31 pixels more, they grow by
  // 16 and 15, and what follows a grown child moves down by its growth.
  HandTable stretch(3, LIF_COLUMN);
  for (int i = 0; i < 3; ++i) stretch.FixedChild(i, 20, 20);
  stretch.Child(0).vAlign = ALIGN_FILL;
  stretch.Child(2).vAlign = ALIGN_FILL;
  stretch.Group().cx = 20;
  stretch.Group().cy = 91;
  stretch.Layout(true);
  EXPECT_EQ(stretch.Child(0).cy, 36);
  EXPECT_EQ(stretch.Child(1).y, 36);
  EXPECT_EQ(stretch.Child(1).cy, 20);
  EXPECT_EQ(stretch.Child(2).y, 56);
  EXPECT_EQ(stretch.Child(2).cy, 35);

  // A single child takes no gap surplus: there is no gap to give it to.
  HandTable one(1, LIF_COLUMN);
  one.FixedChild(0, 20, 20);
  one.Group().cx = 20;
  one.Group().cy = 50;
  one.Layout(true);
  EXPECT_EQ(one.Child(0).y, 0);
}

TEST(LayoutEngine, AlignmentAnchorsFixedPointsAndShapeChoosesTheArrangement) {
  // A fixed x of 100 names the centre with hAlign 1: a 40-wide item spans 80..120.
  LayoutItem centred;
  centred.flags = LIF_FIXEDX | LIF_FIXEDCX | LIF_FIXEDCY;
  centred.ownFixed = OWNFIXED_X;
  centred.fixedX = 100;
  centred.fixedCx = 40;
  centred.fixedCy = 10;
  centred.hAlign = ALIGN_CENTER;
  ComputeNaturalSize(centred);
  EXPECT_EQ(centred.x, 80);
  centred.hAlign = ALIGN_END;
  ComputeNaturalSize(centred);
  EXPECT_EQ(centred.x, 60);

  // Arrangement 2: wide children stack in a column, tall ones stand in a row.
  HandTable wide(2, LIF_ROW | LIF_COLUMN);
  wide.FixedChild(0, 60, 10);
  wide.FixedChild(1, 60, 10);
  wide.Layout(false);
  EXPECT_EQ(wide.Child(1).x, 0);
  EXPECT_EQ(wide.Child(1).y, 10);
  HandTable tall(2, LIF_ROW | LIF_COLUMN);
  tall.FixedChild(0, 10, 60);
  tall.FixedChild(1, 10, 60);
  tall.Layout(false);
  EXPECT_EQ(tall.Child(1).x, 10);
  EXPECT_EQ(tall.Child(1).y, 0);

  // A child with a fixed x stays there in a row, and the row is held fixed in x.
  HandTable row(2, LIF_ROW);
  row.FixedChild(0, 20, 10);
  row.FixedChild(1, 20, 10);
  row.Child(1).flags |= LIF_FIXEDX;
  row.Child(1).ownFixed = OWNFIXED_X;
  row.Child(1).fixedX = 70;
  ComputeNaturalSize(row.Child(1));
  row.Layout(false);
  EXPECT_EQ(row.Child(1).x, 70);
  EXPECT_TRUE(row.Group().flags & LIF_FIXEDX);

  // Centred and end alignment across the axis of a column.
  HandTable across(2, LIF_COLUMN);
  across.FixedChild(0, 60, 10);
  across.FixedChild(1, 20, 10);
  across.Child(1).hAlign = ALIGN_CENTER;
  across.Layout(false);
  EXPECT_EQ(across.Child(1).x, 20);
  across.Child(1).hAlign = ALIGN_END;
  across.Layout(false);
  EXPECT_EQ(across.Child(1).x, 40);
}

TEST(LayoutEngine, SizesAtTheSixteenBitLimitsClampInsteadOfWrapping) {
  HandTable t(3, LIF_COLUMN);
  for (int i = 0; i < 3; ++i) t.FixedChild(i, 32767, 32767, 32767, 32767);
  t.Group().marginX = 32767;
  t.Layout(false);
  for (int i = 0; i < 3; ++i) EXPECT_GE(t.Child(i).y, 0) << i;
  EXPECT_EQ(t.Child(2).y, 32767);
  EXPECT_EQ(t.Group().cx, 32767);
  // Sized with no room at all: nothing to share, nothing divided.
  HandTable none(0, LIF_COLUMN);
  none.Group().cy = -5;
  none.Layout(true);
  EXPECT_EQ(none.Group().cy, -5);
}

// ---------------------------------------------------------------------------
// Dialogs laid out from templates.

using LayoutDialogs = DialogTest;

TEST_F(LayoutDialogs, TheToolboxRowStandsButtonBesideButton) {
  HWND owner = Top();
  HWND row = Create(owner, 14);
  ASSERT_TRUE(row);
  const int ids[] = {537, 542, 538, 544, 540, 541, 539, 543};
  for (int i = 0; i < 8; ++i) {
    HWND b = GetDlgItem(row, ids[i]);
    ASSERT_TRUE(b) << ids[i];
    RECT r = Placed(b);
    EXPECT_EQ(r.left, 31 * i) << ids[i];
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right - r.left, 32);
    EXPECT_EQ(r.bottom - r.top, 26);
  }
  RECT d = Placed(row);
  EXPECT_EQ(d.left, 0);
  EXPECT_EQ(d.top, 0);
  EXPECT_EQ(d.right - d.left, 249);
  EXPECT_EQ(d.bottom - d.top, 26);
  // The layout is the library's: a layout export knows the dialog.
  RECT at{10, 20, 300, 100};
  EXPECT_EQ(QM(QMRESIZEDIALOG)(row, &at), 1);
  d = Placed(row);
  EXPECT_EQ(d.left, 10);
  EXPECT_EQ(d.top, 20);
  EXPECT_EQ(d.right - d.left, 249);
}

TEST_F(LayoutDialogs, HiddenControlsGiveUpTheirPlaceUnlessTheyKeepIt) {
  HWND owner = Top();
  HWND dlg = Create(owner, 30);
  ASSERT_TRUE(dlg);
  HWND first = GetDlgItem(dlg, 301), second = GetDlgItem(dlg, 302);
  HWND kept = GetDlgItem(dlg, 303), after = GetDlgItem(dlg, 304), behind = GetDlgItem(dlg, 305);
  EXPECT_EQ(Placed(first).top, 0);
  EXPECT_EQ(Placed(second).top, 20);
  // The second group has margins 3 and 5.
  EXPECT_EQ(Placed(kept).top, 40 + 5);
  EXPECT_EQ(Placed(kept).left, 3);
  EXPECT_EQ(Placed(after).top, 40 + 5 + 20);
  // A WS_CLIPSIBLINGS item lies behind its siblings at every layout, even
  // where it does not move.
  EXPECT_EQ(GetWindow(first, GW_HWNDLAST), behind);
  SetWindowPos(behind, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ASSERT_NE(GetWindow(first, GW_HWNDLAST), behind);
  RECT area{0, 0, 0, 0};
  ASSERT_EQ(QM(QMRESIZEDIALOG)(dlg, &area), 1);
  EXPECT_EQ(Placed(behind).top, 40 + 50);
  EXPECT_EQ(GetWindow(first, GW_HWNDLAST), behind);

  ShowWindow(first, SW_HIDE);
  ShowWindow(kept, SW_HIDE);
  ASSERT_EQ(QM(QMRESIZEDIALOG)(dlg, &area), 1);
  // The next visible child takes the group's first place.
  EXPECT_EQ(Placed(second).top, 0);
  EXPECT_EQ(Placed(second).left, 0);
  // The kept place stays empty; the group below starts right after the first.
  EXPECT_EQ(Placed(kept).top, 20 + 5);
  EXPECT_EQ(Placed(after).top, 20 + 5 + 20);
  EXPECT_EQ(GetWindow(first, GW_HWNDLAST), behind);
  EXPECT_EQ(Placed(behind).top, 20 + 50);

  // Shown again, it takes its place back.
  ShowWindow(first, SW_SHOWNA);
  ASSERT_EQ(QM(QMRESIZEDIALOG)(dlg, &area), 1);
  EXPECT_EQ(Placed(second).top, 20);
}

TEST_F(LayoutDialogs, ControlSizesAndOrderChangeAtTheNextLayout) {
  HWND owner = Top();
  HWND dlg = Create(owner, 30);
  ASSERT_TRUE(dlg);
  auto setSize = QM(QMSETCONTROLSIZE);
  // Fixed sizes change and stay fixed; a size the template leaves natural
  // does not change by setting.
  EXPECT_EQ(setSize(dlg, 301, 0x11, 55, 30), 1);
  EXPECT_EQ(setSize(dlg, 301, 0x11, 55, 30), 0);
  EXPECT_EQ(setSize(dlg, 310, 0x11, 10, 10), 0);
  EXPECT_EQ(setSize(dlg, 999, 0x11, 10, 10), 0);
  RECT area{0, 0, 0, 0};
  ASSERT_EQ(QM(QMRESIZEDIALOG)(dlg, &area), 1);
  RECT r = Placed(GetDlgItem(dlg, 301));
  EXPECT_EQ(r.right - r.left, 55);
  EXPECT_EQ(r.bottom - r.top, 30);
  EXPECT_EQ(Placed(GetDlgItem(dlg, 302)).top, 30);

  // Reordering within a group: 302 before 301.
  auto setPos = QM(QMSETCONTROLPOS);
  EXPECT_EQ(setPos(dlg, 302, 3, 301), 1);
  EXPECT_EQ(setPos(dlg, 302, 3, 301), 0);
  EXPECT_EQ(setPos(dlg, 302, 3, 304), 0);  // another group
  EXPECT_EQ(setPos(dlg, 302, 1, 301), 0);  // modes 1 and 2 never reorder
  EXPECT_EQ(setPos(dlg, 310, 4, 305), 0);  // a group moves not
  ASSERT_EQ(QM(QMRESIZEDIALOG)(dlg, &area), 1);
  EXPECT_EQ(Placed(GetDlgItem(dlg, 302)).top, 0);
  EXPECT_EQ(Placed(GetDlgItem(dlg, 301)).top, 20);
  EXPECT_EQ(GetWindow(GetDlgItem(dlg, 302), GW_HWNDNEXT), GetDlgItem(dlg, 301));
  EXPECT_EQ(setPos(dlg, 302, 4, 301), 1);
  ASSERT_EQ(QM(QMRESIZEDIALOG)(dlg, &area), 1);
  EXPECT_EQ(Placed(GetDlgItem(dlg, 301)).top, 0);
}

// The layout of a root whose class keeps none goes as soon as it is built,
// but its windows keep the dialog font they were given: the font goes with
// the last table or window that uses it.
TEST_F(LayoutDialogs, TheDialogFontLivesAsLongAsAWindowOfARootWithoutLayoutHoldsIt) {
  ASSERT_EQ(QM(QMREGISTERCLASSINDEX)(Self(), 20, kClass, QMCLASSKIND_NOLAYOUT, nullptr), 1);
  auto alive = [](HFONT font) {
    LOGFONT lf{};
    return GetObject(font, sizeof lf, &lf) > 0 && std::string(lf.lfFaceName) == "Helv";
  };
  HWND owner = Top();
  HWND first = Create(owner, 120);
  ASSERT_TRUE(first);
  EXPECT_EQ(quilmar::LayoutTableCount(), 0);
  HFONT font = HFONT(SendMessage(GetDlgItem(first, 1201), WM_GETFONT, 0, 0));
  ASSERT_TRUE(font);
  EXPECT_TRUE(alive(font));
  HWND second = Create(owner, 120);
  ASSERT_TRUE(second);
  EXPECT_EQ(HFONT(SendMessage(GetDlgItem(second, 1202), WM_GETFONT, 0, 0)), font);
  DestroyWindow(first);
  EXPECT_TRUE(alive(font));  // the second dialog still shows it
  // A dialog whose table stays holds it through its table.
  HWND kept = Create(owner, 60);
  ASSERT_TRUE(kept);
  DestroyWindow(second);
  EXPECT_TRUE(alive(font));
  DestroyWindow(kept);
  EXPECT_FALSE(alive(font));
  QM(QMREMOVECLASSINDICES)(Self());
}

TEST_F(LayoutDialogs, UnitsFollowTheReferenceCharacterAndTheSizeMetrics) {
  HWND owner = Top();
  HDC dc = GetDC(owner);
  DWORD x = GetTextExtent(dc, "X", 1);
  ReleaseDC(owner, dc);
  EXPECT_EQ(QM(QMFONTREFSIZEX)(owner, 4), LOWORD(x));
  EXPECT_EQ(QM(QMFONTREFSIZEY)(owner, 8), HIWORD(x));
  EXPECT_EQ(QM(QMFONTREFSIZEX)(owner, -4), -int(LOWORD(x)));
  EXPECT_EQ(QM(QMFONTREFSIZEX)(0, 4), 0);
  EXPECT_EQ(QM(QMFONTREFSIZEX)(owner, 32767), 32767);  // clamped, not wrapped
  auto indexed = QM(QMINDEXEDSIZE);
  EXPECT_EQ(indexed(0, -11), GetSystemMetrics(SM_CXICON));
  EXPECT_EQ(indexed(0, 0), GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(indexed(0, -33), GetSystemMetrics(SM_CYFRAME));
  for (int16_t unknown : {-19, -22, -27, -36, 1, -32768, 32767}) EXPECT_EQ(indexed(0, unknown), 0);
}

TEST_F(LayoutDialogs, DialogsResizeTheirLayoutWithTheirWindow) {
  HWND owner = Top();
  HWND dlg = Create(owner, 40);  // a pop-up; not shown by itself
  ASSERT_TRUE(dlg);
  HWND ok = GetDlgItem(dlg, 1), cancel = GetDlgItem(dlg, 2);
  EXPECT_EQ(Placed(ok).left, 6);
  EXPECT_EQ(Placed(cancel).left, 6 + 60 + 4);
  RECT client;
  GetClientRect(dlg, &client);
  EXPECT_EQ(client.right, 6 + 60 + 4 + 60 + 6);
  EXPECT_EQ(client.bottom, 6 + 24 + 6);
  // A wider window spreads the row's surplus into its gap.
  RECT w;
  GetWindowRect(dlg, &w);
  SetWindowPos(dlg, 0, 0, 0, w.right - w.left + 20, w.bottom - w.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(Placed(ok).left, 6);
  EXPECT_EQ(Placed(cancel).left, 6 + 60 + 4 + 20);
  // The same size again changes nothing.
  GetClientRect(dlg, &client);
  EXPECT_EQ(QM(QMONSIZEDIALOG)(dlg, client.right, client.bottom), 0);
}

// The moves and sizes a control hears of.
int g_moves = 0;
WNDPROC g_controlProc = nullptr;
LRESULT CALLBACK CountingControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_WINDOWPOSCHANGED) ++g_moves;
  return CallWindowProc(g_controlProc, window, message, wParam, lParam);
}

TEST_F(LayoutDialogs, AMaximisedDialogLaidOutAgainFitsItsItemsToItsWindowAtOnce) {
  HWND dlg = Create(Top(), 40);
  ASSERT_TRUE(dlg);
  ShowWindow(dlg, SW_SHOWMAXIMIZED);
  ASSERT_TRUE(IsZoomed(dlg));
  HWND ok = GetDlgItem(dlg, 1), cancel = GetDlgItem(dlg, 2);
  RECT client, window;
  GetClientRect(dlg, &client);
  GetWindowRect(dlg, &window);
  const RECT okAt = Placed(ok), cancelAt = Placed(cancel);
  // The sizing spread the surplus of the whole width into the row's gap.
  ASSERT_EQ(cancelAt.right, client.right - 6);
  g_controlProc = WNDPROC(SetWindowPtr(cancel, GWL_WNDPROC, LONG_PTR(&CountingControlProc)));
  g_moves = 0;
  RECT area = Placed(dlg);
  ASSERT_EQ(QM(QMRESIZEDIALOG)(dlg, &area), 1);
  // Nothing went to its natural place on the way: the controls stay where they were.
  EXPECT_EQ(g_moves, 0);
  for (const auto& [control, at] : {std::pair{ok, okAt}, std::pair{cancel, cancelAt}}) {
    const RECT now = Placed(control);
    EXPECT_EQ(now.left, at.left);
    EXPECT_EQ(now.top, at.top);
    EXPECT_EQ(now.right, at.right);
    EXPECT_EQ(now.bottom, at.bottom);
  }
  RECT still;
  GetWindowRect(dlg, &still);
  EXPECT_TRUE(IsZoomed(dlg));
  EXPECT_EQ(still.right - still.left, window.right - window.left);
  EXPECT_EQ(still.bottom - still.top, window.bottom - window.top);
  // The layout has the window's size: the sizing that follows finds nothing to do.
  EXPECT_EQ(QM(QMONSIZEDIALOG)(dlg, int16_t(client.right), int16_t(client.bottom)), 0);
  // A control sized anew takes its size in the maximised window, the others their places
  // beside it.
  ASSERT_EQ(QM(QMSETCONTROLSIZE)(dlg, 1, 0x01, 100, 0), 1);
  ASSERT_EQ(QM(QMRESIZEDIALOG)(dlg, &area), 1);
  EXPECT_EQ(Placed(ok).right - Placed(ok).left, 100);
  EXPECT_EQ(Placed(cancel).right, client.right - 6);
  EXPECT_EQ(g_moves, 0);
  SetWindowPtr(cancel, GWL_WNDPROC, LONG_PTR(g_controlProc));
  // Restored, the window takes its natural size again at a layout.
  ShowWindow(dlg, SW_RESTORE);
  area = Placed(dlg);
  ASSERT_EQ(QM(QMRESIZEDIALOG)(dlg, &area), 1);
  GetClientRect(dlg, &client);
  EXPECT_EQ(client.right, 6 + 100 + 4 + 60 + 6);
  EXPECT_EQ(Placed(cancel).left, 6 + 100 + 4);
}

}  // namespace

// ---------------------------------------------------------------------------
// Templates from outside: written byte by byte into a module of the test.

namespace {

struct Record {
  int16_t kind = TIK_CONTROL;
  int16_t classWord = 0;
  uint8_t hAlign = 0, vAlign = 0, arrangement = 0, spacingUnits = 0;
  uint16_t flags = 0;
  int16_t gapX = 0, gapY = 0, marginX = 0, marginY = 0, x = 0, y = 0, cx = 0, cy = 0;
  int16_t fontCode = 0;
  uint32_t style = 0;
  uint16_t id = 0;
  const char* className = nullptr;
};

struct TemplateBytes {
  std::string b;
  void Word(uint16_t v) {
    b.push_back(char(v));
    b.push_back(char(v >> 8));
  }
  TemplateBytes& Add(const Record& r) {
    Word(uint16_t(r.kind));
    Word(uint16_t(r.classWord));
    b.push_back(char(r.hAlign));
    b.push_back(char(r.vAlign));
    b.push_back(char(r.arrangement));
    b.push_back(char(r.spacingUnits));
    Word(uint16_t(r.flags | (r.className ? TIF_CLASSNAME : 0)));
    for (int16_t v : {r.gapX, r.gapY, r.marginX, r.marginY, r.x, r.y, r.cx, r.cy})
      Word(uint16_t(v));
    Word(0);  // help
    Word(0);  // hint
    Word(uint16_t(r.fontCode));
    Word(uint16_t(r.style));
    Word(uint16_t(r.style >> 16));
    Word(r.id);
    b.push_back(0);  // text
    if (r.className) b.append(r.className, std::strlen(r.className) + 1);
    return *this;
  }
  TemplateBytes& End() {
    Word(0);
    return *this;
  }
};

// A child panel that owns its children.
Record Panel() {
  Record r;
  r.kind = TIK_DIALOG;
  r.classWord = -27;
  r.flags = TIF_OWNWINDOW;
  r.style = 0x50000000;
  return r;
}

class OutsideTemplates : public DialogTest {
 protected:
  void TearDown() override {
    if (m_module) platform::UnregisterModule(m_module);
    DialogTest::TearDown();
  }

  HWND Make(const TemplateBytes& t, HWND parent) {
    if (m_module) platform::UnregisterModule(m_module);
    m_bytes = t.b;
    m_entry = platform::ResourceEntry{256,
                                      nullptr,
                                      1,
                                      nullptr,
                                      0,
                                      reinterpret_cast<const uint8_t*>(m_bytes.data()),
                                      uint32_t(m_bytes.size())};
    m_info =
        platform::ModuleInfo{platform::kModuleInfoVersion, "OUTSIDETPL", &m_entry, 1, nullptr, 0};
    m_module = platform::RegisterModule(&m_info);
    if (m_beforeCreate) m_beforeCreate(m_module);
    RECT area{0, 0, 0, 0};
    return QM(QMCREATEDIALOG)(m_module, parent, MAKEINTRESOURCE(1), &area, nullptr, 0);
  }

  static int Children(HWND parent) {
    int n = 0;
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) ++n;
    return n;
  }

  std::string m_bytes;
  // Run on the template's module before the dialog is built.
  std::function<void(HMODULE)> m_beforeCreate;
  platform::ResourceEntry m_entry{};
  platform::ModuleInfo m_info{};
  HMODULE m_module = 0;
};

TEST_F(OutsideTemplates, EndlessNestingIsRefusedWithNothingLeftBehind) {
  HWND owner = Top();
  for (int depth : {40, 100, 5000}) {
    TemplateBytes t;
    t.Add(Panel());
    Record group;
    group.kind = TIK_GROUP;
    for (int i = 0; i < depth; ++i) t.Add(group);
    Record spacer;
    spacer.flags = 0x0F;
    spacer.cx = spacer.cy = 10;
    spacer.id = 9;
    t.Add(spacer);
    for (int i = 0; i < depth; ++i) t.End();
    t.End();
    HWND dlg = Make(t, owner);
    if (depth <= 40) {
      ASSERT_TRUE(dlg) << depth;
      RECT r = Placed(dlg);
      EXPECT_EQ(r.right - r.left, 10);
      DestroyWindow(dlg);
    } else {
      EXPECT_EQ(dlg, 0) << depth;
    }
    EXPECT_EQ(Children(owner), 0) << depth;
  }
}

TEST_F(OutsideTemplates, SizesGapsAndMarginsAtTheLimitsLayOutClamped) {
  HWND owner = Top();
  TemplateBytes t;
  Record root = Panel();
  root.marginX = 32767;
  root.marginY = -32768;
  t.Add(root);
  Record big;
  big.className = "static";
  big.style = 0x50000000;
  big.flags = 0xFF;  // a fixed box, in pixels
  big.x = -32768;
  big.y = 32767;
  big.cx = big.cy = 32767;
  big.gapX = big.gapY = 32767;
  big.hAlign = ALIGN_END;
  big.vAlign = ALIGN_CENTER;
  big.id = 1;
  t.Add(big);
  Record wide = big;
  wide.flags = 0;
  wide.gapX = wide.gapY = -32768;
  wide.hAlign = wide.vAlign = ALIGN_FILL;
  wide.id = 2;
  t.Add(wide);
  // Unknown size metrics and dialog units measure as nothing.
  Record odd;
  odd.className = "static";
  odd.style = 0x50000000;
  odd.flags = 0x0A | 0x50;  // cx and cy by metric, x and y in dialog units
  odd.cx = -19;
  odd.cy = 7;
  odd.x = 32767;
  odd.y = -32768;
  odd.spacingUnits = 0xFF;
  odd.gapX = odd.gapY = odd.marginX = odd.marginY = -32768;
  odd.id = 3;
  t.Add(odd);
  t.End();
  HWND dlg = Make(t, owner);
  ASSERT_TRUE(dlg);
  RECT r = Placed(GetDlgItem(dlg, 3));
  EXPECT_EQ(r.right - r.left, 0);
  EXPECT_EQ(r.bottom - r.top, 0);
  for (int id : {1, 2, 3}) {
    RECT c = Placed(GetDlgItem(dlg, id));
    EXPECT_LE(c.right - c.left, 32767) << id;
    EXPECT_GE(c.right - c.left, 0) << id;
  }
  RECT area{0, 0, 32767, 32767};
  EXPECT_EQ(QM(QMRESIZEDIALOG)(dlg, &area), 1);
  EXPECT_EQ(QM(QMONSIZEDIALOG)(dlg, 32767, -32768), 1);
}

TEST_F(OutsideTemplates, ControlItemsBeforeTheDialogItemAreNotBuiltAsTheDialog) {
  HWND owner = Top();
  TemplateBytes t;
  Record leading;
  leading.className = "button";
  leading.style = 0x50000000;
  leading.id = 77;
  t.Add(leading);
  t.Add(Panel());
  Record inside = leading;
  inside.id = 78;
  inside.flags = 0x0F;
  inside.cx = 30;
  inside.cy = 12;
  t.Add(inside);
  t.End();
  HWND dlg = Make(t, owner);
  ASSERT_TRUE(dlg);
  char name[40] = "";
  GetClassName(dlg, name, sizeof name);
  EXPECT_STREQ(name, "QUILMAR:PANELDLG");
  EXPECT_TRUE(GetDlgItem(dlg, 78));
  EXPECT_FALSE(GetDlgItem(dlg, 77));
  EXPECT_FALSE(GetDlgItem(owner, 77));
  EXPECT_EQ(Children(owner), 1);
}

}  // namespace

namespace {

// Creation data that would hand a control a pointer (a super push button's
// bitmap by name) is refused, by class word, by name and through a class
// index alike; the button is made without a picture.
TEST_F(OutsideTemplates, CreationDataWithAPointerIsRefused) {
  HWND owner = Top();
  for (const char* name : {static_cast<const char*>(nullptr), "quilmar:superpushbtn"}) {
    TemplateBytes t;
    t.Add(Panel());
    Record button;
    button.classWord = -31;
    button.className = name;
    button.flags = 0x0F | TIF_CREATEDATA;
    button.cx = 30, button.cy = 20;
    button.style = 0x50000000;
    button.id = 7;
    t.Add(button);
    t.Word(kInlineDataTag);
    t.Word(14);
    for (uint16_t w : {0, 5, 1, 0x4141, 0x4141, 0x4141, 0x4141}) t.Word(w);
    t.End();
    HWND dlg = Make(t, owner);
    ASSERT_TRUE(dlg);
    HWND b = GetDlgItem(dlg, 7);
    ASSERT_TRUE(b);
    SetWindowText(b, "U#0");
    UpdateWindow(b);
    DestroyWindow(dlg);
  }
}

}  // namespace

namespace {

// An item whose window cannot be made as a window of the dialog fails the
// whole dialog, with nothing left behind: a class that does not exist, and a
// group or control without WS_CHILD (which would be a window of its own on
// the screen, its items laid out where it is not).
// A program class whose create callback makes no window for an item: that
// item is left out, taking no room, and the dialog is built without it.
HWND CALLBACK CreateAllButTheSecond(LPCSTR, LPCSTR text, DWORD style, int x, int y, int cx, int cy,
                                    HWND parent, HMENU menuOrId, LPVOID param) {
  if (uintptr_t(menuOrId) == 52) return 0;
  return CreateWindow("static", text, style, x, y, cx, cy, parent, menuOrId, 0, param);
}

TEST_F(OutsideTemplates, AnItemWhoseCreateCallbackMakesNoWindowIsLeftOut) {
  m_beforeCreate = [this](HMODULE module) {
    ASSERT_EQ(QM(QMREGISTERCLASSINDEX)(module, 21, "static", 0, &CreateAllButTheSecond), 1);
  };
  TemplateBytes t;
  t.Add(Panel());
  Record label;
  label.classWord = 21;
  label.style = 0x50000000;
  label.flags = 0x0F;
  label.cx = 40;
  label.cy = 12;
  for (uint16_t id : {51, 52, 53}) {
    label.id = id;
    t.Add(label);
  }
  t.End();
  HWND dlg = Make(t, Top());
  ASSERT_TRUE(dlg);
  EXPECT_FALSE(GetDlgItem(dlg, 52));
  HWND first = GetDlgItem(dlg, 51), third = GetDlgItem(dlg, 53);
  ASSERT_TRUE(first && third);
  EXPECT_EQ(Placed(third).top - Placed(first).top, 12);
  EXPECT_EQ(Children(dlg), 2);
  DestroyWindow(dlg);
  QM(QMREMOVECLASSINDICES)(m_module);
}

TEST_F(OutsideTemplates, AnItemWhoseWindowCannotBeMadeFailsTheDialog) {
  struct Case {
    const char* what;
    int16_t classWord;  // of the group, 0 for no group
    uint16_t groupFlags;
    uint32_t groupStyle;
    const char* labelClass;
    uint32_t labelStyle;
    bool made;
  } cases[] = {
      {"a frame and its labels", -2, TIF_OWNWINDOW, 0x50000000, "static", 0x50000000, true},
      {"labels in a frame of no window of its own", -2, 0, 0x50000000, "static", 0x50000000, true},
      {"a frame without WS_CHILD", -2, TIF_OWNWINDOW, 0x10000000, "static", 0x50000000, false},
      {"a frame without WS_CHILD nor its own window", -2, 0, 0x10000000, "static", 0x50000000,
       false},
      {"a panel without any style", -27, TIF_OWNWINDOW, 0, "static", 0x50000000, false},
      {"a label without WS_CHILD", 0, 0, 0, "static", 0x10000000, false},
      {"a label that is a pop-up", 0, 0, 0, "static", 0x90000000, false},
      {"a label of no class", 0, 0, 0, "nosuchclass", 0x50000000, false},
  };
  HWND owner = Top();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TemplateBytes t;
    t.Add(Panel());
    if (c.classWord) {
      Record group;
      group.kind = TIK_GROUP;
      group.classWord = c.classWord;
      group.flags = c.groupFlags;
      group.style = c.groupStyle;
      group.id = 50;
      t.Add(group);
    }
    Record label;
    label.className = c.labelClass;
    label.style = c.labelStyle;
    label.flags = 0x0F;  // a fixed size in pixels
    label.cx = 40;
    label.cy = 12;
    for (uint16_t id : {51, 52}) {
      label.id = id;
      t.Add(label);
    }
    if (c.classWord) t.End();
    t.End();
    HWND dlg = Make(t, owner);
    EXPECT_EQ(dlg != 0, c.made);
    if (!c.made) {
      // Nothing of it stays: neither inside the owner nor on the screen.
      EXPECT_EQ(Children(owner), 0);
      EXPECT_EQ(GetTopWindow(0), owner);
      EXPECT_EQ(GetWindow(owner, GW_HWNDNEXT), HWND(0));
      continue;
    }
    // Made, the labels lie in the dialog one below the other.
    HWND frame = GetDlgItem(dlg, 50);
    ASSERT_TRUE(frame);
    HWND parent = (c.groupFlags & TIF_OWNWINDOW) ? frame : dlg;
    HWND first = GetDlgItem(parent, 51), second = GetDlgItem(parent, 52);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(Placed(second).top - Placed(first).top, 12);
    EXPECT_EQ(Placed(first).right - Placed(first).left, 40);
    DestroyWindow(dlg);
  }
}

}  // namespace
