// What the parts of the editor above its tools put into a drawing, made in the whole running
// program, saved in each file version and block method and opened again: a bitmap and an object
// pasted from the clipboard, an object inserted with Insert Object, the scenes of a drawing
// opened beside the rendering library, and the slide settings of the Page Manager ribbon.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "app/editcommands.h"
#include "app/pagelayerdialogs.h"
#include "app/program.h"
#include "app/ribbons.h"
#include "app/slidesorterribbon.h"
#include "buildpaths/testpaths.h"
#include "document/metafilesymbol.h"
#include "document/olesymbol.h"
#include "nativefile/scenelibrary.h"
#include "ole/clientdoc.h"
#include "ole/drawoleitem.h"
#include "platform/testkit/soundobj.h"
#include "platform/testkit/testkit.h"
#include "program/programparts.h"
#include "showmedia/showslides.h"
#include "showmedia/transitionedit.h"
#include "tools/tests/roundtripprogram.h"
#include "ui/ole/insertobject.h"
#include "ui/ole/olecommand.h"
#include "ui/showmedia/slideshowcommands.h"
#include "ui/showmedia/slidesorter.h"

namespace program {
namespace {

class ProgramRoundTrip;
struct Row {
  const char* name;
  void (*make)(ProgramRoundTrip&);
  uint16_t allowances = 0;
};

class ProgramRoundTrip : public tools::testing::RoundTripProgram,
                         public ::testing::WithParamInterface<Row> {
 public:
  using RoundTripProgram::ActiveWindow;
  using RoundTripProgram::ClickControl;
  using RoundTripProgram::Command;
  using RoundTripProgram::Drag;
  using RoundTripProgram::frame;
  using RoundTripProgram::Key;
  using RoundTripProgram::OpenAgain;
  using RoundTripProgram::Settle;
  using RoundTripProgram::ViewWindow;

  // A 48 x 24 picture of 24 bits, red to blue from left to right and darker downwards, at 96
  // dots an inch, as another program copies it.
  static HGLOBAL GradientDib() {
    constexpr int kWidth = 48, kHeight = 24, kStride = (kWidth * 3 + 3) & ~3;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof(BITMAPINFOHEADER) + kStride * kHeight);
    auto* bytes = static_cast<uint8_t*>(GlobalLock(block));
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = kWidth;
    header.biHeight = kHeight;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    header.biXPelsPerMeter = header.biYPelsPerMeter = 3780;
    std::memcpy(bytes, &header, sizeof header);
    uint8_t* rows = bytes + sizeof header;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        uint8_t* p = rows + y * kStride + x * 3;
        p[0] = uint8_t(x * 255 / (kWidth - 1) * (y + 8) / (kHeight + 8));
        p[1] = uint8_t(y * 4);
        p[2] = uint8_t((255 - x * 255 / (kWidth - 1)) * (y + 8) / (kHeight + 8));
      }
    GlobalUnlock(block);
    return block;
  }
  void PutOnClipboard(UINT format, HANDLE data) {
    ASSERT_TRUE(OpenClipboard(frame));
    EmptyClipboard();
    SetClipboardData(format, data);
    CloseClipboard();
    Settle();
  }
  // Keys to the view, through the program's loop, so that its accelerators see them.
  void ChordInView(uint16_t key) {
    SetFocus(ViewWindow());
    testkit::Chord({VK_CONTROL}, key);
    app::PumpThroughTheApplicationForTests();
    Settle();
  }
  const document::SymbolList& Layer() const {
    return framework::GetActiveToolView()->CurrentLayer()->Symbols();
  }
  ole::CDrawClientDoc& ClientDoc() const { return ActiveWindow()->Document()->ClientDoc(); }
  // A drawing of the tests' data copied to the program's disk and opened with File > Open: it
  // takes the place of the untouched untitled window.
  void OpenFixture(const std::string& fixture, const std::string& name) {
    std::filesystem::create_directories(testkit::HostPath("c:\\") + "/FIX");
    std::filesystem::copy_file(std::string(INKSTRA_TEST_DATA) + "/" + fixture,
                               testkit::HostPath(name));
    ASSERT_NE(OpenAgain(name), nullptr)
        << (tools::testing::g_told.empty() ? "" : tools::testing::g_told.back());
    ASSERT_EQ(app::DocumentWindowList().size(), 1u);
  }
  // The Page Manager ribbon's button on the ribbon bar: the sorter of the window with it.
  showmedia::SlideSorter* ShowSorter() {
    testkit::ClickClient(GetDlgItem(GetDlgItem(frame, 19), app::RIBBON_PAGE_MANAGER), 5, 5);
    app::PumpThroughTheApplicationForTests();
    HWND window = ActiveWindow()->Sorter().m_hWnd;
    EXPECT_TRUE(IsWindowVisible(window));
    return showmedia::FindSlideSorter(window);
  }
  // A click on the left of a sorter cell, with the keys held.
  void ClickCell(showmedia::SlideSorter& sorter, int16_t cell, WPARAM keys = 0) {
    RECT r;
    ASSERT_TRUE(sorter.CellRect(cell, r));
    const LPARAM at = MAKELPARAM(r.left + 8, (r.top + r.bottom) / 2);
    HWND window = ActiveWindow()->Sorter().m_hWnd;
    SendMessage(window, WM_LBUTTONDOWN, keys | MK_LBUTTON, at);
    SendMessage(window, WM_LBUTTONUP, keys, at);
    Settle();
  }
  // The sorter ribbon's list of the id: the entry of the item data chosen.
  static void ChooseData(HWND ribbon, uint16_t id, LRESULT data) {
    HWND list = GetDlgItem(ribbon, id);
    const LRESULT count = SendMessage(list, CB_GETCOUNT, 0, 0);
    LRESULT index = -1;
    for (LRESULT i = 0; i < count; ++i)
      if (SendMessage(list, CB_GETITEMDATA, WPARAM(i), 0) == data) index = i;
    ASSERT_GE(index, 0) << data;
    ChooseIndex(ribbon, id, index);
  }
  static void ChooseIndex(HWND ribbon, uint16_t id, LRESULT index) {
    HWND list = GetDlgItem(ribbon, id);
    SendMessage(list, CB_SETCURSEL, WPARAM(index), 0);
    SendMessage(ribbon, WM_COMMAND, id, MAKELPARAM(list, CBN_SELENDOK));
    app::PumpThroughTheApplicationForTests();
  }
  static void Press(HWND ribbon, uint16_t id) {
    SendMessage(GetDlgItem(ribbon, id), BM_SETCHECK, 1, 0);
    SendMessage(ribbon, WM_COMMAND, id, MAKELPARAM(GetDlgItem(ribbon, id), BN_CLICKED));
    app::PumpThroughTheApplicationForTests();
  }

  std::unique_ptr<testkit::CSoundObjServer> server;

 protected:
  // The whole program's parts, as its main hands them to the program object.
  void BuildProgramObjects() override {
    (void)app::StartProgram(ProgramParts(), app::ProgramScope::kObjects);
  }
  void SetUp() override {
    RoundTripProgram::SetUp();
    // Registered in the fresh home's registration database.
    server = std::make_unique<testkit::CSoundObjServer>();
  }
  void TearDown() override {
    RoundTripProgram::TearDown();
    server.reset();
    nativefile::FreeRenderLibrary();
  }
};

const Row kRows[] = {
    // A picture another program copied, pasted with Ctrl+V.
    {"PastedBitmap",
     [](ProgramRoundTrip& m) {
       m.PutOnClipboard(CF_DIB, ProgramRoundTrip::GradientDib());
       m.ChordInView('V');
       ASSERT_EQ(m.Layer().GetCount(), 1u);
       ASSERT_EQ(m.Layer().GetHeadPosition()->data->Type(), document::SYMTYPE_BITMAP);
     }},
    // Another program's object on the clipboard, pasted with Edit > Paste: it is embedded.
    {"PastedObject",
     [](ProgramRoundTrip& m) {
       ASSERT_TRUE(m.server->CopyToClipboard(m.frame, "beep", 2540, 1270));
       m.Settle();
       m.Command(app::EDIT_PASTE);
       ASSERT_EQ(m.Layer().GetCount(), 1u);
       ASSERT_EQ(m.Layer().GetHeadPosition()->data->Type(), document::SYMTYPE_OLE);
       ASSERT_EQ(m.ClientDoc().LiveItems().size(), 1u);
       EXPECT_EQ(m.ClientDoc().LiveItems()[0]->GetType(), UINT(OT_EMBEDDED));
     }},
    // Edit > Insert Object with the Sound class, its picture drawn in the server.
    {"InsertedObject",
     [](ProgramRoundTrip& m) {
       tools::testing::g_onDialogIdle = [](HWND dialog) {
         HWND list = GetDlgItem(dialog, ole::INSERTDLG_LIST);
         for (LRESULT i = 0; i < SendMessage(list, LB_GETCOUNT, 0, 0); ++i) {
           char row[256] = {};
           SendMessage(list, LB_GETTEXT, WPARAM(i), LPARAM(row));
           if (std::string(row) == "Sound") SendMessage(list, LB_SETCURSEL, WPARAM(i), 0);
         }
         SendMessage(dialog, WM_COMMAND, IDOK, MAKELPARAM(GetDlgItem(dialog, IDOK), BN_CLICKED));
       };
       PostMessage(m.frame, WM_COMMAND, ole::CMD_OLE_INSERT_OBJECT, 0);
       app::PumpThroughTheApplicationForTests();
       tools::testing::g_onDialogIdle = nullptr;
       ASSERT_EQ(m.ClientDoc().LiveItems().size(), 1u);
       m.server->Edit(m.ClientDoc().LiveItems()[0]->m_lpObject, 3810, 1905);
       m.Settle();
       ASSERT_EQ(m.Layer().GetCount(), 1u);
       ASSERT_EQ(m.Layer().GetHeadPosition()->data->Type(), document::SYMTYPE_OLE);
     }},
    // No command of the editor makes a scene: a drawing that holds two opens beside the
    // rendering library with them as shaded pictures, after its warning.
    {"Scenes",
     [](ProgramRoundTrip& m) {
       m.OpenFixture("scene3d/twoscenes.ik4", "c:\\fix\\scenes.ik4");
       ASSERT_FALSE(tools::testing::g_told.empty());
       EXPECT_NE(tools::testing::g_told[0].find("3-D symbols in this file"), std::string::npos);
       tools::testing::g_told.clear();
       ASSERT_EQ(m.Layer().GetCount(), 2u);
       ASSERT_NE(
           dynamic_cast<const document::CScenePicture*>(m.Layer().GetHeadPosition()->data.Get()),
           nullptr);
     },
     tools::testing::SCENES_SAVED_AS_PICTURES},
    // Two pages as slides: the second's transition chosen on the sorter ribbon, its speed and a
    // timed advance of 7 seconds.
    {"SlideSettings",
     [](ProgramRoundTrip& m) {
       m.Drag(1291, {40, 40}, {140, 120});
       m.Command(app::kPagesCommand);
       ASSERT_NE(app::GetPagesDialog(), nullptr);
       m.ClickControl(GetDlgItem(app::GetPagesDialog()->m_hWnd, app::PAGEDLG_ADD));
       SendMessage(app::GetPagesDialog()->m_hWnd, WM_COMMAND, IDCANCEL, 0);
       m.Settle();
       m.Drag(1298, {120, 100}, {240, 200});
       showmedia::SlideSorter* sorter = m.ShowSorter();
       ASSERT_NE(sorter, nullptr);
       ASSERT_EQ(sorter->Cells().CountCells(), 2);
       HWND ribbon = app::GetSlideSorterRibbon()->m_hWnd;
       m.ClickCell(*sorter, 1);
       ProgramRoundTrip::ChooseData(ribbon, showmedia::SORTER_EFFECT, 9);
       ProgramRoundTrip::ChooseIndex(ribbon, showmedia::SORTER_SPEED, 4);
       SendMessage(GetDlgItem(ribbon, showmedia::SORTER_DURATION), WM_USER + 710, 7, 0);
       ProgramRoundTrip::Press(ribbon, showmedia::SORTER_TIMED);
       const showmedia::CShowSlide* slide = sorter->Show()->slides.PageSlide(1);
       ASSERT_NE(slide, nullptr);
       ASSERT_EQ(slide->transition.GetEffect(), 9);
       ASSERT_EQ(slide->transition.GetAdvance(), 7);
       // Back to the drawing's view.
       SendMessage(m.frame, WM_COMMAND, app::RIBBON_STYLE, 0);
       app::PumpThroughTheApplicationForTests();
     }},
};

TEST_P(ProgramRoundTrip, SavesInEveryChoiceAndOpensAsItWasMade) {
  const Row& row = GetParam();
  row.make(*this);
  if (HasFatalFailure()) return;
  ExpectEveryChoiceRoundTrips(row.name, row.allowances);
}

std::string RowName(const ::testing::TestParamInfo<Row>& info) {
  return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Parts, ProgramRoundTrip, ::testing::ValuesIn(kRows), RowName);

}  // namespace
}  // namespace program
