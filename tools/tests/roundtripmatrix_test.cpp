// Every symbol a tool or command of the editor makes, made in the running program, saved in
// each file version and block method and opened again: one row per kind (the tool with its
// options, or the command), each checked in every choice of the save.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "app/drawview.h"
#include "app/editcommands.h"
#include "app/linelengthoptions.h"
#include "app/pagelayerdialogs.h"
#include "app/textattrcommand.h"
#include "app/textattrdialog.h"
#include "buildpaths/testpaths.h"
#include "dialogs/filedialogbase.h"
#include "document/selection.h"
#include "document/snappoints.h"
#include "framework/statusline.h"
#include "framework/toolcontexts.h"
#include "platform/testkit/testkit.h"
#include "text/textattrs.h"
#include "textengine/paragraph.h"
#include "tools/dimensiontool.h"
#include "tools/tests/roundtripprogram.h"
#include "tools/textpathfit.h"
#include "tools/warptool.h"

namespace tools {
namespace {

class RoundTripMatrix;
struct Row {
  const char* name;
  void (*make)(RoundTripMatrix&);
  uint16_t allowances = 0;
  // A drawing of the older format opened with File > Open instead of one made.
  const char* older = nullptr;
};

class RoundTripMatrix : public testing::RoundTripProgram,
                        public ::testing::WithParamInterface<Row> {
 public:
  // The drawing tools as the program's rows reach them.
  using RoundTripProgram::ActiveWindow;
  using RoundTripProgram::Chord;
  using RoundTripProgram::ClickButton;
  using RoundTripProgram::ClickControl;
  using RoundTripProgram::ClickIn;
  using RoundTripProgram::Command;
  using RoundTripProgram::Drag;
  using RoundTripProgram::DragFromRuler;
  using RoundTripProgram::DragIn;
  using RoundTripProgram::Import;
  using RoundTripProgram::Key;
  using RoundTripProgram::Leave;
  using RoundTripProgram::MoveTo;
  using RoundTripProgram::OpenAgain;
  using RoundTripProgram::Press;
  using RoundTripProgram::Release;
  using RoundTripProgram::Segments;
  using RoundTripProgram::Settle;
  using RoundTripProgram::StartTyping;
  using RoundTripProgram::ThreePoints;
  using RoundTripProgram::Type;
  using RoundTripProgram::ViewWindow;
  using RoundTripProgram::Wait;
};

// --- The shape tools -------------------------------------------------------------------------

const Row kShapeRows[] = {
    {"DiagonalRectangle",
     [](RoundTripMatrix& m) {
       m.Drag(1291, {60, 60}, {220, 160});
     }},
    {"RoundedRectangle",
     [](RoundTripMatrix& m) {
       m.Command(1291);
       framework::CShapeOptionsContext& options = framework::ShapeOptionsContext();
       options.cornerOptions = 1;
       options.cornerRadius = 20;
       options.NotifyChange(nullptr);
       m.DragIn({60, 60}, {220, 160});
     }},
    {"SingleSideRectangle",
     [](RoundTripMatrix& m) {
       m.Drag(1292, {60, 100}, {200, 100});
     }},
    {"HeightWidthParallelogram",
     [](RoundTripMatrix& m) {
       m.ThreePoints(1293, {60, 80}, {180, 80}, {210, 150});
     }},
    {"DiagonalEllipse",
     [](RoundTripMatrix& m) {
       m.Drag(1298, {60, 60}, {240, 160});
     }},
    {"DiameterCircle",
     [](RoundTripMatrix& m) {
       m.Drag(1297, {60, 120}, {200, 120});
     }},
    {"HeightWidthEllipse",
     [](RoundTripMatrix& m) {
       m.ThreePoints(1299, {60, 100}, {200, 100}, {150, 170});
     }},
    {"ThreePointCircle",
     [](RoundTripMatrix& m) {
       m.ThreePoints(1301, {60, 120}, {120, 60}, {180, 120});
     }},
    {"ThreePointArc",
     [](RoundTripMatrix& m) {
       m.ThreePoints(1300, {60, 120}, {120, 60}, {180, 120});
     }},
    {"QuarterArc",
     [](RoundTripMatrix& m) {
       m.Drag(1283, {60, 60}, {180, 140});
     }},
    {"Pie",
     [](RoundTripMatrix& m) {
       m.Drag(1298, {60, 40}, {260, 200});
       m.Command(1302);
       m.Press({230, 120});
       m.MoveTo({230, 60});
       m.MoveTo({160, 50});
       m.Release({160, 50});
     }},
};

// --- The line, curve and polygon tools -------------------------------------------------------

const Row kPathRows[] = {
    {"Line",
     [](RoundTripMatrix& m) {
       m.Drag(1280, {60, 60}, {220, 140});
     }},
    {"ParallelLine",
     [](RoundTripMatrix& m) {
       m.Drag(1280, {40, 150}, {200, 150});
       m.Drag(1281, {90, 70}, {110, 60});
     }},
    {"PerpendicularLine",
     [](RoundTripMatrix& m) {
       m.Drag(1280, {100, 20}, {100, 200});
       m.Drag(1282, {140, 90}, {160, 80});
     }},
    {"Parabola",
     [](RoundTripMatrix& m) {
       m.Drag(1284, {40, 160}, {200, 160});
       m.MoveTo({150, 60});
       m.MoveTo({120, 50});
       m.ClickIn({120, 50});
     }},
    {"JointedLine",
     [](RoundTripMatrix& m) {
       m.Segments(1285, {{40, 40}, {200, 40}, {120, 180}});
     }},
    {"CurvedLine",
     [](RoundTripMatrix& m) {
       m.Segments(1286, {{40, 40}, {120, 60}, {200, 40}, {200, 160}});
     }},
    {"BSpline",
     [](RoundTripMatrix& m) {
       m.Segments(1287, {{40, 40}, {120, 60}, {200, 40}, {200, 160}});
     }},
    {"Bezier",
     [](RoundTripMatrix& m) {
       m.Segments(1288, {{40, 200}, {120, 200}, {160, 160}});
     }},
    {"Freehand",
     [](RoundTripMatrix& m) {
       m.Command(1289);
       m.Press({60, 120});
       for (int i = 0; i <= 18; ++i) {
         const double a = i * 3.14159265 / 18;
         m.MoveTo(testing::Pt(int(120 - 60 * std::cos(a)), int(120 - 60 * std::sin(a))));
       }
       m.Release({180, 120});
     }},
    {"IrregularPolygon",
     [](RoundTripMatrix& m) {
       m.Segments(1290, {{40, 40}, {200, 40}, {200, 180}, {60, 160}}, true);
     }},
    {"PolygonToCorner",
     [](RoundTripMatrix& m) {
       m.Drag(1294, {160, 120}, {220, 120});
     }},
    {"PolygonToSide",
     [](RoundTripMatrix& m) {
       m.Drag(1295, {160, 120}, {220, 120});
     }},
    {"PolygonSingleSide",
     [](RoundTripMatrix& m) {
       m.Drag(1296, {100, 100}, {160, 100});
     }},
};

// --- Texts -----------------------------------------------------------------------------------

const Row kTextRows[] = {
    {"FreeText",
     [](RoundTripMatrix& m) {
       m.StartTyping(60, 60);
       m.Type("Abc\rSecond line");
     },
     testing::TEXT_LAID_OUT_AGAIN},
    // Runs of their own: a bold word, then bold and underlined letters typed after it.
    {"StyledRuns",
     [](RoundTripMatrix& m) {
       m.StartTyping(60, 60);
       m.Type("Bold");
       testkit::Chord({VK_SHIFT}, VK_HOME);
       m.Wait();
       m.Chord('B');
       m.Key(VK_END);
       m.Type(" and");
       for (int i = 0; i < 3; ++i) testkit::Chord({VK_SHIFT}, VK_LEFT);
       m.Wait();
       m.Chord('U');
     },
     testing::TEXT_LAID_OUT_AGAIN},
    // A typed text, picked, right aligned on the Text Attributes dialog's Margins page, Apply.
    {"ParagraphAttributes",
     [](RoundTripMatrix& m) {
       m.StartTyping(200, 60);
       m.Type("Aligned\rSecond line");
       m.Leave();
       m.Command(316);
       ASSERT_TRUE(app::TextSelectionCase());
       m.Command(uint16_t(app::TEXTCMD_FONTS_PAGE + int(app::TEXTPAGE_MARGINS)));
       app::CTextAttrDialog* dialog = app::GetTextAttrDialog();
       ASSERT_NE(dialog, nullptr);
       const int16_t right = text::AlignmentToCode(textengine::ALIGN_RIGHT);
       HWND button = dialog->Item(uint16_t(app::TEXTDLG_HALIGN_FIRST + right));
       ASSERT_EQ(SendMessage(button, BM_GETCHECK, 0, 0), 0);
       m.ClickControl(button);
       m.ClickControl(dialog->Item(app::TEXTDLG_APPLY));
       ASSERT_EQ(text::ParagraphAttrContext().alignment, right);
       const text::CTextBlock* block = text::AsTextBlock(document::GetSymbolTextBlock(
           document::GetFirst(framework::GetActiveToolView()->selection)));
       ASSERT_NE(block, nullptr);
       ASSERT_EQ(text::GetChainParagraph(*block)->alignment, textengine::ALIGN_RIGHT);
       m.ClickControl(dialog->Item(app::TEXTDLG_CLOSE));
     },
     testing::TEXT_LAID_OUT_AGAIN},
    // Shape Text on a drawn rectangle types into it.
    {"ShapeText",
     [](RoundTripMatrix& m) {
       m.Drag(1291, {60, 60}, {240, 180});
       m.Command(13);
       m.Type("Inside the box");
     },
     testing::TEXT_LAID_OUT_AGAIN},
    // A typed text and a drawn curve, both selected, then Text To Path.
    {"PathText",
     [](RoundTripMatrix& m) {
       m.StartTyping(60, 60);
       m.Type("along");
       m.Leave();
       m.Segments(1286, {{40, 160}, {120, 100}, {220, 160}});
       m.Command(app::EDIT_SELECT_ALL);
       m.Command(CMD_TEXT_TO_PATH_FIT);
     },
     testing::TEXT_LAID_OUT_AGAIN},
};

// --- Dimensions and what commands make of drawn symbols --------------------------------------

const Row kCommandRows[] = {
    // The Horizontal dimension: a drag along what it measures, a click where its text goes.
    // (its button on the Dimension ribbon that the toolbox's DIMS shows)
    {"HorizontalDimension",
     [](RoundTripMatrix& m) {
       m.Command(246);
       m.ClickButton("Horiz");
       ASSERT_EQ(framework::GetStatusLine().ModeId(), MODE_DIMENSION);
       m.DragIn({60, 140}, {220, 140});
       m.MoveTo({150, 90});
       m.MoveTo({140, 80});
       m.ClickIn({140, 80});
     },
     testing::CHANGES_IN_40},
    {"AlignedDimension",
     [](RoundTripMatrix& m) {
       m.Command(5122);
       m.DragIn({60, 160}, {200, 80});
       m.MoveTo({150, 70});
       m.MoveTo({140, 60});
       m.ClickIn({140, 60});
     },
     testing::CHANGES_IN_40},
    {"Group",
     [](RoundTripMatrix& m) {
       m.Drag(1291, {40, 40}, {140, 120});
       m.Drag(1298, {120, 100}, {240, 200});
       m.Command(app::EDIT_SELECT_ALL);
       m.Command(519);
     }},
    {"ConvertedToCurves",
     [](RoundTripMatrix& m) {
       m.Drag(1298, {60, 60}, {240, 160});
       m.Command(536);
     }},
    {"Blended",
     [](RoundTripMatrix& m) {
       m.Drag(1291, {40, 40}, {100, 100});
       m.Drag(1298, {180, 120}, {260, 200});
       m.Command(app::EDIT_SELECT_ALL);
       m.Command(3073);  // Blend Now
     }},
    {"Locked",
     [](RoundTripMatrix& m) {
       m.Drag(1291, {60, 60}, {220, 160});
       m.Command(533);
     }},
    {"ConnectedClosed",
     [](RoundTripMatrix& m) {
       m.Drag(1280, {40, 40}, {200, 60});
       m.Drag(1280, {200, 160}, {60, 180});
       m.Command(app::EDIT_SELECT_ALL);
       m.Command(521);
     }},
    // A layer added in the Layers dialog, then drawn on.
    {"SecondLayer",
     [](RoundTripMatrix& m) {
       m.Drag(1291, {40, 40}, {140, 120});
       m.Command(app::kLayersCommand);
       ASSERT_NE(app::GetLayersDialog(), nullptr);
       m.ClickControl(GetDlgItem(app::GetLayersDialog()->m_hWnd, app::LAYERDLG_ADD));
       SendMessage(app::GetLayersDialog()->m_hWnd, WM_COMMAND, IDCANCEL, 0);
       m.Settle();
       m.Drag(1298, {120, 100}, {240, 200});
     }},
    // A page added in the Pages dialog, then drawn on.
    {"SecondPage",
     [](RoundTripMatrix& m) {
       m.Drag(1291, {40, 40}, {140, 120});
       m.Command(app::kPagesCommand);
       ASSERT_NE(app::GetPagesDialog(), nullptr);
       m.ClickControl(GetDlgItem(app::GetPagesDialog()->m_hWnd, app::PAGEDLG_ADD));
       SendMessage(app::GetPagesDialog()->m_hWnd, WM_COMMAND, IDCANCEL, 0);
       m.Settle();
       m.Drag(1298, {120, 100}, {240, 200});
     }},
    // Guides dragged from both rulers.
    {"Guides",
     [](RoundTripMatrix& m) {
       m.Drag(1291, {60, 60}, {220, 160});
       m.DragFromRuler(true, {120, 90});
       m.DragFromRuler(false, {200, 60});
       ASSERT_EQ(m.ActiveWindow()->Document()->GuideMarks().Count(), 2);
     }},
    // Add Snaps (the Edit ribbon button's command) on a drawn rectangle adds the corners of its
    // bounds to the drawing's snap points.
    {"AddedSnapPoints",
     [](RoundTripMatrix& m) {
       m.Drag(1291, {60, 60}, {220, 160});
       document::CSnapState& snap = document::GetSnapState();
       // The bounds' corners alone, whatever the preferences chose.
       int16_t* options[] = {&snap.snapVertices,      &snap.snapEndPoints, &snap.snapMidPoints,
                             &snap.snapControlPoints, &snap.snapBounds,    &snap.snapCenter,
                             &snap.snapPivot};
       int16_t kept[7];
       for (int i = 0; i < 7; ++i) {
         kept[i] = *options[i];
         *options[i] = options[i] == &snap.snapBounds ? 1 : 0;
       }
       m.Command(app::EDIT_ADD_SNAP_POINTS);
       for (int i = 0; i < 7; ++i) *options[i] = kept[i];
       ASSERT_EQ(m.ActiveWindow()->Document()->SnapPointMarks().Count(), 4);
     }},
    // Ctrl+PgDn below the first page shows the master page, drawn on there.
    {"MasterPage",
     [](RoundTripMatrix& m) {
       m.Drag(1291, {40, 40}, {140, 120});
       SetFocus(m.ViewWindow());
       testkit::Chord({VK_CONTROL}, VK_NEXT);
       app::PumpThroughTheApplicationForTests();
       m.Settle();
       ASSERT_EQ(m.ActiveWindow()->PageIndex(), -1);
       m.Drag(1298, {120, 100}, {240, 200});
     }},
    // Show line length from the Draw ribbon's Line Length on a drawn line.
    {"LineLength",
     [](RoundTripMatrix& m) {
       m.Drag(1280, {60, 60}, {220, 140});
       m.Command(app::kLabelLineCommand);
       ASSERT_EQ(framework::GetActiveToolView()->CurrentLayer()->Symbols().GetCount(), 2u);
     },
     testing::TEXT_LAID_OUT_AGAIN},
    // The Warp tool on a drawn rectangle: its lattice's top left corner, where the view shows it
    // with the warp ribbon up, dragged out.
    {"Warped",
     [](RoundTripMatrix& m) {
       m.Drag(1291, {60, 60}, {220, 160});
       m.Command(1545);
       ASSERT_NE(dynamic_cast<CWarpTool*>(framework::GetCurrentTool()), nullptr);
       m.MoveTo({100, 80});
       m.MoveTo({81, 59});
       m.Press({81, 59});
       m.MoveTo({90, 50});
       m.MoveTo({100, 30});
       m.Release({100, 30});
       ASSERT_TRUE(geometry::TransformHasExtras(
           document::GetFirst(framework::GetActiveToolView()->selection)->GetTransform()));
     }},
    // A bitmap file read in with File > Import as a Windows bitmap.
    {"ImportedBitmap",
     [](RoundTripMatrix& m) {
       std::string output;
       std::filesystem::create_directories(testkit::HostPath("c:\\") + "/IN");
       ASSERT_EQ(testkit::RunTool(
                     {"convert", "-size", "64x32", "gradient:red-blue", "-units", "PixelsPerInch",
                      "-density", "96", "BMP3:" + testkit::HostPath("c:\\in\\pic.bmp")},
                     output),
                 0)
           << output;
       m.Import("c:\\in\\pic.bmp", "BMP - Windows Bitmap");
       const document::SymbolNode* n =
           framework::GetActiveToolView()->CurrentLayer()->Symbols().GetHeadPosition();
       ASSERT_TRUE(n && n->data) << (testing::g_told.empty() ? "" : testing::g_told.back());
       ASSERT_EQ(n->data->Type(), document::SYMTYPE_BITMAP);
     }},
    // F8 with Rotate/Skew current turns the selection.
    {"Rotated",
     [](RoundTripMatrix& m) {
       m.Drag(1291, {80, 80}, {220, 160});
       m.Command(1554);
       m.Key(VK_F8);
     }},
};

// --- Drawings of the older format, opened -----------------------------------------------------

#define OLDER(name) \
  { #name, nullptr, 0, #name }
#define OLDER_TEXT(name) \
  { #name, nullptr, testing::TEXT_LAID_OUT_AGAIN, #name }
#define OLDER_DIMENSION(name) \
  { #name, nullptr, testing::CHANGES_IN_40, #name }
const Row kOlderRows[] = {
    OLDER(arc0),           OLDER(arc14),
    OLDER(bezier23),       OLDER(bezier24),
    OLDER(chord13),        OLDER(compound17),
    OLDER(compound20),     OLDER(curve16),
    OLDER(curve19),        OLDER_DIMENSION(dimension6),
    OLDER(ellipse3),       OLDER(group2),
    OLDER(line6),          OLDER_TEXT(pathtext29),
    OLDER(pie9),           OLDER(polygon1),
    OLDER(polyline8),      OLDER(raster22),
    OLDER(rect10),         OLDER(roundrect11),
    OLDER_TEXT(runtext25), OLDER_TEXT(text5),
    OLDER(threepoint15),   OLDER(threepoint18),
    OLDER(tiles27),        OLDER(tiles28),
};
#undef OLDER
#undef OLDER_TEXT
#undef OLDER_DIMENSION

TEST_P(RoundTripMatrix, SavesInEveryChoiceAndOpensAsItWasMade) {
  const Row& row = GetParam();
  if (row.older) {
    // The fixture copied to the program's disk and opened there: it takes the place of the
    // untouched untitled window.
    // (under a name of eight letters at most, as the file system takes them)
    const std::string name = "c:\\older\\drawing.drw";
    std::filesystem::create_directories(testkit::HostPath("c:\\") + "/OLDER");
    std::filesystem::copy_file(
        std::string(INKSTRA_TEST_DATA) + "/nativefile/older/" + row.older + ".drw",
        testkit::HostPath(name));
    ASSERT_NE(OpenAgain(name), nullptr) << (testing::g_told.empty() ? "" : testing::g_told.back());
    testing::g_told.clear();
    ASSERT_EQ(app::DocumentWindowList().size(), 1u);
  } else {
    row.make(*this);
  }
  ExpectEveryChoiceRoundTrips(row.name, row.allowances);
}

std::string RowName(const ::testing::TestParamInfo<Row>& info) {
  return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(ShapeTools, RoundTripMatrix, ::testing::ValuesIn(kShapeRows), RowName);
INSTANTIATE_TEST_SUITE_P(PathTools, RoundTripMatrix, ::testing::ValuesIn(kPathRows), RowName);
INSTANTIATE_TEST_SUITE_P(Texts, RoundTripMatrix, ::testing::ValuesIn(kTextRows), RowName);
INSTANTIATE_TEST_SUITE_P(Commands, RoundTripMatrix, ::testing::ValuesIn(kCommandRows), RowName);
INSTANTIATE_TEST_SUITE_P(Older, RoundTripMatrix, ::testing::ValuesIn(kOlderRows), RowName);

}  // namespace
}  // namespace tools
