// The program's font list rebuilt from a context's faces, and the icon combo items split and
// drawn.
#include "chrome/fontlistrebuild.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chrome/controlbitmaps.h"
#include "graphics/engine.h"
#include "graphics/rendercontext.h"
#include "platform/testkit/testkit.h"
#include "text/fontlist.h"
#include "text/textattrs.h"
#include "win/windows.h"

namespace chrome {
namespace {

// Counts announcements, so that a test can tell one for a whole rebuild from one for each face.
class CCountingListener : public foundation::CStateListener {
 public:
  void OnChange(foundation::CStateContext*) override { ++told; }
  int told = 0;
};

class FontListRebuild : public ::testing::Test {
 protected:
  // The font list belongs to the whole program, so each test empties it before and after its run.
  // The context is set up from the screen DC after an engine user is added, and TearDown undoes
  // this in the reverse order.
  void SetUp() override {
    graphics::AddEngineUser();
    m_screen = GetDC(0);
    ASSERT_TRUE(m_ctx.InitFromDC(m_screen));
    text::DestroyFontList();
  }
  void TearDown() override {
    text::DestroyFontList();
    m_ctx.CloseDC();
    ReleaseDC(0, m_screen);
    graphics::ReleaseEngineUser();
  }
  // Copies the names, so that they can be compared after a later rebuild has replaced the entries
  // they came from.
  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& entry : text::FontList()) names.emplace_back(entry->face.faceName);
    return names;
  }
  HDC m_screen = 0;
  graphics::CRenderContext m_ctx;
};

// The rebuild fills the program's one font list, which the text layer keeps in its sorted
// order.
TEST_F(FontListRebuild, RebuildingTwiceGivesTheSameEntriesInTheOrderOfTheirNames) {
  CCountingListener listener;
  text::FontListState().AddListener(&listener);
  FontListOwner owner;
  owner.context = &m_ctx;
  const uint16_t first = RebuildFontList(owner);
  // The order check below compares neighbours, so with fewer than two faces it would pass without
  // testing anything.
  ASSERT_GT(first, 1);
  EXPECT_EQ(first, text::FontList().size());
  EXPECT_EQ(listener.told, 1) << "one announcement for the whole rebuild";
  const std::vector<std::string> names = Names();
  // The order is that of the shown item texts with case ignored, not of the raw face names. Equal
  // neighbours are allowed.
  for (size_t i = 1; i < names.size(); ++i)
    EXPECT_LE(lstrcmpi(text::FontItemText(*text::FontList()[i - 1]).c_str(),
                       text::FontItemText(*text::FontList()[i]).c_str()),
              0)
        << names[i];
  // A second rebuild replaces the entries. If it appended, the count would double.
  EXPECT_EQ(RebuildFontList(owner), first);
  EXPECT_EQ(Names(), names);
  // The active view's context stands in for the owner's; a given control shows the list.
  HWND combo = CreateWindow("COMBOBOX", "", WS_POPUP | CBS_SORT, 0, 0, 100, 100, 0, 0, 0, nullptr);
  // Only the view's context is set here, so a full count shows that the rebuild falls back on it.
  FontListOwner viewOnly;
  viewOnly.activeViewContext = &m_ctx;
  viewOnly.comboBox = combo;
  EXPECT_EQ(RebuildFontList(viewOnly), first);
  EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), first);
  DestroyWindow(combo);
  // The listener lives on this test's stack while the list's state lives on, so it has to be taken
  // off before the test returns.
  text::FontListState().RemoveListener(&listener);
}

// Without a device or a view nothing is enumerated: the faces listed stay.
TEST_F(FontListRebuild, WithoutADeviceOrAViewTheListStaysAsItIs) {
  FontListOwner owner;
  owner.context = &m_ctx;
  // The list is filled first, so that a list left alone can be told from one that was emptied.
  const uint16_t count = RebuildFontList(owner);
  ASSERT_GT(count, 0);
  std::vector<uint16_t> steps;
  // The callback captures nothing, so it reaches the local vector through a static pointer, which
  // is set anew on each run.
  static std::vector<uint16_t>* s_steps = nullptr;
  s_steps = &steps;
  FontListOwner none;
  none.showStep = [](uint16_t id) { s_steps->push_back(id); };
  // The answer is the count of the faces still listed, not 0 for the faces found.
  EXPECT_EQ(RebuildFontList(none), count);
  EXPECT_EQ(text::FontList().size(), count);
  // Both steps are reported, in this order, even when nothing is enumerated.
  EXPECT_EQ(steps, (std::vector<uint16_t>{32780, 32770}));
}

// The part before the first comma is shown and the rest is read as a number: "a,b,2" shows "a",
// and "b,2" reads as 0. Without a comma the whole text counts as the number, so "3" gives icon 3
// and "Arial" gives 0, both with nothing shown.
TEST(IconComboText, TheTextSplitsAtItsFirstComma) {
  const struct {
    const char* text;
    const char* shown;
    int16_t icon;
  } cases[] = {
      {"Arial,2", "Arial", 2}, {"Courier,5", "Courier", 5}, {"Symbol,", "Symbol", 0}, {"3", "", 3},
      {"Arial", "", 0},        {"a,b,2", "a", 0},           {"Times, 4", "Times", 4},
  };
  for (const auto& c : cases) {
    // No case expects these start values, so a result that is left unwritten fails.
    std::string shown = "left over";
    int16_t icon = -1;
    SplitIconComboText(c.text, shown, icon);
    EXPECT_EQ(shown, c.shown) << c.text;
    EXPECT_EQ(icon, c.icon) << c.text;
  }
}

// An icon that notes where it was drawn.
class CNotedIcon : public CControlBitmap {
 public:
  CNotedIcon() : CControlBitmap(16, 13, 0, 0, 0) {}
  BOOL LoadFromFile(LPCSTR) override { return FALSE; }
  BOOL LoadFromResource(HINSTANCE, LPCSTR) override { return FALSE; }
  void FreeBitmap() override {}
  void Draw(HDC, const RECT& rect, uint16_t flags, int16_t f1, int16_t f2) override {
    drawnAt.push_back(rect.left);
    lastFlags = flags;
    // Packs both factors into one number: 1 and 1 give 11.
    factors = f1 * 10 + f2;
  }
  std::vector<int> drawnAt;
  uint16_t lastFlags = 0;
  int factors = 0;

 protected:
  void Blit(HDC) override {}
};

TEST(IconComboItems, TheIconSitsFourPixelsInAndTheTextTwentyFour) {
  // The combo box only holds the strings; the test calls the drawing itself. Without CBS_SORT the
  // items keep the order they are added in, so index 0 is "Arial,2".
  HWND combo = CreateWindow("COMBOBOX", "", WS_POPUP | WS_VISIBLE | CBS_DROPDOWNLIST, 10, 10, 160,
                            100, 0, 0, 0, nullptr);
  SendMessage(combo, CB_ADDSTRING, 0, LPARAM("Arial,2"));
  SendMessage(combo, CB_ADDSTRING, 0, LPARAM("Courier,5"));
  CNotedIcon icons[4];
  CControlBitmap* const table[4] = {&icons[0], &icons[1], &icons[2], &icons[3]};
  HDC screen = GetDC(0);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP target = CreateCompatibleBitmap(screen, 160, 16);
  ReleaseDC(0, screen);
  HGDIOBJ old = SelectObject(dc, target);
  // Each draw starts from white, so any other colour found afterwards is ink of that item.
  const auto draw = [&](UINT index) {
    PatBlt(dc, 0, 0, 160, 16, WHITENESS);
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_COMBOBOX;
    item.itemID = index;
    item.hwndItem = combo;
    item.hDC = dc;
    item.rcItem = RECT{0, 0, 160, 16};
    DrawIconComboItem(item, table);
  };
  // Counts the pixels that are not white in columns x0 to x1 - 1, over all 16 rows.
  const auto inkFrom = [&](int x0, int x1) {
    int n = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = x0; x < x1; ++x) n += GetPixel(dc, x, y) != RGB(255, 255, 255);
    return n;
  };
  draw(0);
  // Icon numbers count from 1: the 2 of "Arial,2" picks table[1].
  EXPECT_EQ(icons[1].drawnAt, (std::vector<int>{4}));
  EXPECT_EQ(icons[1].lastFlags, BMP_ONE_TO_ONE);
  EXPECT_EQ(icons[1].factors, 11);
  EXPECT_GT(inkFrom(24, 160), 10) << "the face name";
  // The noted icon paints nothing, so ink in these columns could only be text starting too far
  // left.
  EXPECT_EQ(inkFrom(0, 24), 0);
  draw(1);
  // Number 5 would be table[4], past the last of the four entries. The item's text is drawn all
  // the same.
  for (const CNotedIcon& icon : icons) EXPECT_LE(icon.drawnAt.size(), 1u) << "5 has no icon";
  EXPECT_GT(inkFrom(24, 160), 10);
  // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
  SelectObject(dc, old);
  DeleteObject(target);
  DeleteDC(dc);
  DestroyWindow(combo);
}

}  // namespace
}  // namespace chrome
