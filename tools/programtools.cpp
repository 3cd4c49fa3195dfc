#include "tools/programtools.h"

#include <array>
#include <memory>
#include <vector>

#include "app/aligndialog.h"
#include "app/arrangecommands.h"
#include "app/blenddialog.h"
#include "app/commandmaps.h"
#include "app/commandobjects.h"
#include "app/drawview.h"
#include "app/editcommands.h"
#include "app/editoperations.h"
#include "app/olesite.h"
#include "app/ribbons.h"
#include "app/rightclick.h"
#include "app/textribbon.h"
#include "app/toolbuttons.h"
#include "app/transformdialog.h"
#include "dialogs/toolgroups.h"
#include "framework/tool.h"
#include "ole/upcalls.h"
#include "tools/alignpointtool.h"
#include "tools/alignselecttool.h"
#include "tools/bitmaptools.h"
#include "tools/blendpoints.h"
#include "tools/choicecommand.h"
#include "tools/choosepositiondialog.h"
#include "tools/contexttools.h"
#include "tools/dimensionribbon.h"
#include "tools/dimensiontool.h"
#include "tools/edittextdialog.h"
#include "tools/feedbackobjects.h"
#include "tools/pasteinside.h"
#include "tools/pathtools.h"
#include "tools/polygontool.h"
#include "tools/reshaperibbon.h"
#include "tools/reshapetools.h"
#include "tools/ribbontool.h"
#include "tools/rulerdrag.h"
#include "tools/runstate.h"
#include "tools/selecttool.h"
#include "tools/shapereshape.h"
#include "tools/shapetools.h"
#include "tools/textcommands.h"
#include "tools/textpathfit.h"
#include "tools/textpathtool.h"
#include "tools/texttools.h"
#include "tools/toolcursors.h"
#include "tools/transformpreviewtool.h"
#include "tools/warpribbon.h"
#include "tools/warptool.h"
#include "tools/zoomtool.h"

namespace tools {

namespace {

void PlaceDialogPoint(AlignmentDialogData& data, geometry::PointL point);

// The Align Symbols dialog's path, alignment point and placements, as the alignment tools
// show them.
void TakeAlignDialogData(app::CAlignSymbolsDialog& dialog) {
  AlignmentDialogData& data = AlignmentDialog();
  data.window = dialog.m_hWnd;
  data.open = true;
  data.path = dialog.PathSymbol();
  data.point = dialog.PathRecord().at;
  data.pieces.clear();
  for (const geometry::BoundsL& placed : dialog.PathPlacements())
    data.pieces.push_back({geometry::kIdentityMatrix, placed});
  data.placePoint = &PlaceDialogPoint;
}

// A point dragged by the alignment point tool: the dialog takes the nearest point of its
// path, and the symbols' places follow.
void PlaceDialogPoint(AlignmentDialogData& data, geometry::PointL point) {
  app::CAlignSymbolsDialog* dialog = app::GetAlignSymbolsDialog();
  if (!dialog || !dialog->MoveAlignmentPoint(point)) return;
  const bool choosing = data.choosePointActive;
  TakeAlignDialogData(*dialog);
  data.choosePointActive = choosing;
}

// The Edit ribbon's tool buttons bring the current tool's panel: Warp its warp and cusp
// panel, the reshape tools their point-editing panel (which takes the ribbon area).
void ShowEditToolPanel(uint16_t toolButton) {
  framework::CToolBase* tool = framework::GetCurrentTool();
  if (toolButton == 1545) {
    if (dynamic_cast<CWarpTool*>(tool)) ShowWarpRibbon(true);
  } else if (dynamic_cast<CReshapeToolBase*>(tool)) {
    ShowReshapeRibbon(true);
  }
}

// The Edit Bitmap command as the main window's map binds it when it is executed.
class CBoundEditBitmapCommand : public framework::CEventTarget {
 public:
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override {
    framework::CEventTarget* command =
        app::BoundCommandTarget(app::CommandTarget::kImageEditorCommand);
    return command ? command->HandleEvent(id, code, control, sender) : 0;
  }
};

// The context group's entry of embedded and linked objects: enabled with one selected symbol
// that shows an object; chosen, the view goes back to its default tool and the object's first
// verb runs.
class COleObjectEntry : public CContextEntryTool {
 public:
  int16_t IsAvailable() const override {
    app::CDrawView* view = app::GetActiveDrawView();
    return view && SingleSelectedSymbol() && app::FirstSelectedOleItem(*view) ? 1 : 0;
  }
  void Choose(HWND window) override {
    framework::ActivateToolInView(this, window);
    if (framework::CToolView* view = View()) view->RestoreDefaultTool();
    if (app::CDrawView* view = app::GetActiveDrawView()) (void)app::RunSelectedObjectVerb(*view, 0);
  }
};

struct ProgramTools {
  // The mouse menus of the Draw ribbon's variant tools, their family's variants (templates
  // 206 to 210, the Simple Line to the Ellipse family), of the Edit ribbon's tools (211), of
  // the dimension tools (219) and of the text tools (222); first, so that they outlive the tools
  // whose going takes them out of the views.
  app::CRightClickTarget familyMenus[5] = {app::CRightClickTarget{206}, app::CRightClickTarget{207},
                                           app::CRightClickTarget{208}, app::CRightClickTarget{209},
                                           app::CRightClickTarget{210}};
  app::CRightClickTarget editToolsMenu{211};
  app::CRightClickTarget dimensionMenu{219};
  // The text tools' mouse menu: the text styles.
  app::CRightClickTarget textStylesMenu{222};
  CBoxShapeTool diagonalRectangle{CBoxShapeTool::kRectangle};
  CSingleSideRectangleTool singleSideRectangle;
  CThreePointTool heightWidthRectangle{CThreePointTool::kHeightWidthRectangle};
  CBoxShapeTool diameterCircle{CBoxShapeTool::kDiameterCircle};
  CBoxShapeTool diagonalEllipse{CBoxShapeTool::kEllipse};
  CThreePointTool heightWidthEllipse{CThreePointTool::kHeightWidthEllipse};
  CThreePointTool threePointCircle{CThreePointTool::kCircle};
  CQuarterArcTool quarterArc;
  CPieTool pie;
  // The line, curve and polygon tools.
  CLineTool line;
  CAdjustedLineTool parallelLine{CAdjustedLineTool::kParallel};
  CAdjustedLineTool perpendicularLine{CAdjustedLineTool::kPerpendicular};
  CParabolaTool parabola;
  CJointedLineTool jointedLine{false};
  CSplineTool curvedLine{CSplineTool::kCurvedLine};
  CSplineTool bSpline{CSplineTool::kBSpline};
  CBezierTool bezier;
  CFreehandTool freehand;
  CJointedLineTool irregularPolygon{true};
  CPolygonTool polygon;
  CDimensionTool dimension;
  CDimensionReshapeTool dimensionReshape;
  // The Edit ribbon's pair.
  CRotateSkewTool rotateSkew{&warp};
  CWarpTool warp{&rotateSkew};
  // The context group of the view's double click, and the group of the reshape tools it
  // holds.
  CContextToolGroup contextGroup;
  CContextToolGroup reshapeGroup;
  CRotateSwitchTool warpSwitch{&contextGroup, &warp, &rotateSkew};
  CEditWarpTool editWarp{&warp};
  CGroupEditTool groupEdit;
  CRotateSwitchTool reshapeSwitch{&contextGroup, &reshapeGroup, &rotateSkew};
  CBoundEditBitmapCommand editBitmapCommand;
  CEditBitmapTool editBitmap{&editBitmapCommand, 322};
  COleObjectEntry oleEntry;
  CWarpRibbon warpRibbon;
  CDimensionRibbon dimensionRibbon;
  // The tools the dialogs start: the Blend dialog's start points, the alignment dialog's
  // Choose Point, the text along a curve.
  CBlendPointTool blendPoints;
  CAlignPointTool alignPoint;
  CAlignSelectTool alignSelect;
  app::CRightClickTarget textPathMenu{kTextPathMenuTemplate};
  CTextPathTool textPath{&textPathMenu};
  // The text tools and the Text button's entry tool.
  CPlainTextTool plainText;
  CPathTextTool pathText;
  CShapeTextTool shapeText;
  CTextEntryTool textEntry{&plainText};
  CEditTextDialog editText{&plainText};
  CChoosePositionDialog choosePosition;
  CEditTextTool editTextEntry{&plainText};
  // The Transform dialog's preview mode.
  CTransformPreviewTool transformPreview;
  // The buttons' commands, in the order they are bound.
  std::vector<std::pair<uint16_t, std::unique_ptr<framework::CEventTarget>>> commands;
};

// What this file keeps for the run, in the program's state.
struct ProgramToolsKept : framework::CStatePart {
  std::unique_ptr<ProgramTools> tools;
  // The two ends the Blend dialog's Choose Origins picks in the view.
  BlendEnd blendFirst, blendSecond;
};

ProgramToolsKept& Kept() {
  return RunState<ProgramToolsKept>(RunPart::kProgramTools);
}

std::unique_ptr<ProgramTools>& Tools() {
  return Kept().tools;
}

// The buttons of the ribbons' tool groups that these tools stand for.
using GroupMember = std::pair<uint16_t, framework::CToolBase*>;
std::array<GroupMember, 27> GroupMembers(ProgramTools& t) {
  return {{{5123, &t.dimensionReshape},
           {5120, &t.dimension},
           {5121, &t.dimension},
           {5122, &t.dimension},
           {1280, &t.line},
           {1281, &t.parallelLine},
           {1282, &t.perpendicularLine},
           {1284, &t.parabola},
           {1285, &t.jointedLine},
           {1286, &t.curvedLine},
           {1287, &t.bSpline},
           {1288, &t.bezier},
           {1289, &t.freehand},
           {1290, &t.irregularPolygon},
           {1294, &t.polygon},
           {1295, &t.polygon},
           {1296, &t.polygon},
           {1283, &t.quarterArc},
           {1291, &t.diagonalRectangle},
           {1292, &t.singleSideRectangle},
           {1293, &t.heightWidthRectangle},
           {1297, &t.diameterCircle},
           {1298, &t.diagonalEllipse},
           {1299, &t.heightWidthEllipse},
           {1300, &t.threePointCircle},
           {1301, &t.threePointCircle},
           {1302, &t.pie}}};
}

// Writes the tools into the entries of their commands in every tool group (or, with set
// clear, takes them out of the entries that still hold them).
void SetGroupTools(const std::array<GroupMember, 27>& members, bool set) {
  for (int16_t group = 1; group <= dialogs::kToolGroupCount; ++group) {
    dialogs::ToolGroupEntry* table = dialogs::ToolGroupTable(group);
    for (int16_t i = 0; table && table[i].command; ++i) {
      for (const auto& [command, tool] : members) {
        if (table[i].command != command) continue;
        if (set) {
          table[i].tool = tool;
        } else if (table[i].tool == tool) {
          table[i].tool = nullptr;
        }
      }
    }
  }
}

// The nine tools that take no flip or rotate shortcut: Point and Curve Reshape, the text
// tools, text along a curve, the points of the Blend and Align dialogs and the Transform
// dialog's preview.
std::array<const framework::CToolBase*, 9> QuickTransformRefusers(const ProgramTools& t) {
  return {PointReshapeChooser() ? PointReshapeChooser()->CandidateByKey(43) : nullptr,
          GetReshapeState().curveReshapeTool,
          &t.plainText,
          &t.pathText,
          &t.shapeText,
          &t.textPath,
          &t.blendPoints,
          &t.alignPoint,
          &t.transformPreview};
}

// The members of the context group in the order they are asked, and the reshape tools of
// the Point Reshape button in its group; the views' double click chooses through it.
void InstallContextGroup(ProgramTools& t) {
  std::vector<ContextToolMember> reshape;
  if (CToolChooser* chooser = PointReshapeChooser()) {
    int16_t number = 1;
    for (const auto& candidate : chooser->Candidates())
      reshape.push_back({number++, candidate.second});
  }
  t.reshapeGroup.SetMembers(std::move(reshape));
  t.contextGroup.SetMembers({{1, &t.warpSwitch},
                             {2, &t.editWarp},
                             {4, &t.reshapeSwitch},
                             {5, &t.reshapeGroup},
                             {6, &t.groupEdit},
                             {8, &t.editBitmap},
                             {9, &t.editTextEntry},
                             {10, &t.oleEntry}});
  app::SetDoubleClickTool(&t.contextGroup, [](framework::CToolBase* tool, HWND window) {
    static_cast<CContextToolGroup*>(tool)->Choose(window);
  });
}

}  // namespace

CContextToolGroup* ProgramContextGroup() {
  return Tools() ? &Tools()->contextGroup : nullptr;
}

CWarpTool* ProgramWarpTool() {
  return Tools() ? &Tools()->warp : nullptr;
}

CBlendPointTool* ProgramBlendPointTool() {
  return Tools() ? &Tools()->blendPoints : nullptr;
}

CAlignPointTool* ProgramAlignPointTool() {
  return Tools() ? &Tools()->alignPoint : nullptr;
}

CAlignSelectTool* ProgramAlignSelectTool() {
  return Tools() ? &Tools()->alignSelect : nullptr;
}

CTextPathTool* ProgramTextPathTool() {
  return Tools() ? &Tools()->textPath : nullptr;
}

CPlainTextTool* ProgramPlainTextTool() {
  return Tools() ? &Tools()->plainText : nullptr;
}

CTextEntryTool* ProgramTextEntryTool() {
  return Tools() ? &Tools()->textEntry : nullptr;
}

void InstallProgramTools() {
  std::unique_ptr<ProgramTools>& tools = Tools();
  if (tools) return;
  tools = std::make_unique<ProgramTools>();
  // The program-wide objects of the feedback and cursor modules come first and go last.
  ConstructFeedbackObjects();
  ConstructCursorModuleObjects();
  InstallSelectTool();
  auto bind = [&](uint16_t button, std::unique_ptr<framework::CEventTarget> command) {
    app::BindToolCommand(button, command.get());
    tools->commands.emplace_back(button, std::move(command));
  };
  auto tool = [&](uint16_t button, framework::CToolBase& t) {
    bind(button, std::make_unique<app::CToolCommand>(&t));
  };
  // The buttons whose second press ends their tool: those the current-tool control holds.
  auto toggle = [&](uint16_t button, int index, framework::CToolBase& t) {
    app::CToolButton& member = app::CurrentToolControl().Button(index);
    member.BindTool(&t);
    app::BindToolCommand(button, &member);
  };
  // The Edit ribbon's Pick button: the select tool, back at the page.
  bind(316, std::make_unique<app::CToolCommand>(ProgramSelectTool(), true));
  tool(1283, tools->quarterArc);
  tool(1291, tools->diagonalRectangle);
  tool(1292, tools->singleSideRectangle);
  tool(1293, tools->heightWidthRectangle);
  tool(1297, tools->diameterCircle);
  tool(1298, tools->diagonalEllipse);
  tool(1299, tools->heightWidthEllipse);
  for (const bool arc : {true, false}) {
    CThreePointTool* circle = &tools->threePointCircle;
    bind(arc ? 1300 : 1301, std::make_unique<CToolChoiceCommand>(
                                circle, [circle, arc] { circle->SetArcOption(arc); },
                                [circle, arc] { return circle->ArcOption() == arc; }));
  }
  tool(1302, tools->pie);
  tool(1280, tools->line);
  tool(1281, tools->parallelLine);
  tool(1282, tools->perpendicularLine);
  tool(1284, tools->parabola);
  tool(1285, tools->jointedLine);
  tool(1286, tools->curvedLine);
  tool(1287, tools->bSpline);
  tool(1288, tools->bezier);
  tool(1289, tools->freehand);
  tool(1290, tools->irregularPolygon);
  for (uint16_t choice : {POLYGON_TO_CORNER, POLYGON_TO_SIDE, POLYGON_SINGLE_SIDE}) {
    CPolygonTool* polygon = &tools->polygon;
    bind(choice, std::make_unique<CToolChoiceCommand>(
                     polygon, [polygon, choice] { polygon->SetChoice(choice); },
                     [polygon, choice] { return polygon->Choice() == choice; }));
  }
  tool(5123, tools->dimensionReshape);
  // The toolbox's Line, Curve, Box and Oval buttons: the first variant of each family.
  tool(1024, tools->line);
  tool(1025, tools->jointedLine);
  tool(1026, tools->diagonalRectangle);
  tool(1027, tools->diagonalEllipse);
  // The toolbox's Text button and the Type ribbon's Path Text and Shape Text buttons.
  toggle(10, app::CCurrentToolControl::kTextButton, tools->textEntry);
  tool(12, tools->pathText);
  tool(13, tools->shapeText);
  toggle(1545, app::CCurrentToolControl::kWarpButton, tools->warp);
  SetWarpRibbon(&tools->warpRibbon);
  // The Horizontal, Vertical and Aligned dimension buttons.
  for (uint16_t kind : {uint16_t{1}, uint16_t{2}, uint16_t{3}}) {
    CDimensionTool* dimension = &tools->dimension;
    bind(
        static_cast<uint16_t>(5119 + kind),
        std::make_unique<CToolChoiceCommand>(
            dimension, [dimension, kind] { dimension->SetOptionValue(kind); },
            [dimension, kind] { return DimensionKindOfOption(dimension->OptionValue()) == kind; }));
  }
  // Without one selected shape to refer to, the two adjusted lines give way to the Line.
  tools->parallelLine.SetFallbackTool(&tools->line);
  tools->perpendicularLine.SetFallbackTool(&tools->line);
  // The ribbons' tool groups learn which tool each of these buttons stands for.
  SetGroupTools(GroupMembers(*tools), true);
  // A variant tool's right button offers its family's variants.
  for (const auto& [command, variant] : GroupMembers(*tools)) {
    const int family = command < 1280    ? -1
                       : command <= 1284 ? 0
                       : command <= 1290 ? 1
                       : command <= 1293 ? 2
                       : command <= 1296 ? 3
                       : command <= 1302 ? 4
                                         : -1;
    if (family >= 0 && !variant->SecondaryTarget())
      variant->SetSecondaryTarget(&tools->familyMenus[family]);
    if (command >= 5120 && command <= 5123) variant->SetSecondaryTarget(&tools->dimensionMenu);
  }
  for (framework::CToolBase* editTool : {static_cast<framework::CToolBase*>(ProgramSelectTool()),
                                         static_cast<framework::CToolBase*>(&tools->rotateSkew),
                                         static_cast<framework::CToolBase*>(&tools->warp)})
    if (editTool && !editTool->SecondaryTarget())
      editTool->SetSecondaryTarget(&tools->editToolsMenu);
  // The text tools' right button offers the text styles.
  for (framework::CToolBase* textTool : {static_cast<framework::CToolBase*>(&tools->plainText),
                                         static_cast<framework::CToolBase*>(&tools->pathText),
                                         static_cast<framework::CToolBase*>(&tools->shapeText),
                                         static_cast<framework::CToolBase*>(&tools->textEntry)})
    if (!textTool->SecondaryTarget()) textTool->SetSecondaryTarget(&tools->textStylesMenu);
  InstallReshapeTools();
  InstallBitmapTools();
  InstallRulerDrags();
  InstallZoomTool();
  toggle(1554, app::CCurrentToolControl::kRotateButton, tools->rotateSkew);
  // The Edit ribbon's tools: the pair, Point and Curve Reshape, and the view's start tool.
  RibbonToolEntry(&table)[kEditRibbonToolCount] = EditRibbonTools();
  table[0].tool = &tools->rotateSkew;
  // F8 and Shift+F8 turn the selection about the tool's pivot while it is current.
  app::SetRotateTool(&tools->rotateSkew);
  // A Control-click on the selection turns to Rotate/Skew, with Shift to Warp.
  SetViewPartnerTools(&tools->rotateSkew, &tools->warp);
  table[1].tool = &tools->warp;
  table[2].tool = PointReshapeChooser() ? PointReshapeChooser()->CandidateByKey(43) : nullptr;
  table[3].tool = GetReshapeState().curveReshapeTool;
  table[4].tool = ProgramSelectTool() ? static_cast<framework::CToolBase*>(ProgramSelectTool())
                                      : app::EditCommandTool();
  for (const framework::CToolBase* tool : QuickTransformRefusers(*tools)) {
    app::RefuseQuickTransforms(tool, true);
  }
  app::BindCommandTarget(app::CommandTarget::kDimensionRibbon, &tools->dimensionRibbon);
  app::BindCommandTarget(app::CommandTarget::kEditTextDialog, &tools->editText);
  // The text ribbon's Path Fit button and panel.
  SetChoosePositionDialog(&tools->choosePosition);
  InstallContextGroup(*tools);
  InstallTextCommands();
  InstallPasteInside();
  app::SetTransformPreviewTool(&tools->transformPreview);
}

namespace {

// The Blend dialog's Choose Origins: the start points of the two ends picked in the view.
bool StartBlendOrigins() {
  framework::CToolView* view = framework::GetActiveToolView();
  CBlendPointTool* tool = ProgramBlendPointTool();
  if (!view || !tool) return false;
  BlendEnd& first = Kept().blendFirst;
  BlendEnd& second = Kept().blendSecond;
  document::CSymbol* a = const_cast<document::CSymbol*>(document::GetFirst(view->selection));
  document::CSymbol* b =
      const_cast<document::CSymbol*>(app::GetTopSelectedSymbol(view->selection, nullptr));
  if (!a || !b || a == b || !LoadBlendEnd(0, a, first) || !LoadBlendEnd(0, b, second)) return false;
  BlendDialogEnds() = {&first, &second};
  return StartBlendPointTool(view, *tool) != 0;
}

void EndBlendOrigins() {
  if (CBlendPointTool* tool = ProgramBlendPointTool()) StopBlendPointTool(*tool);
  if (BlendEnds& ends = BlendDialogEnds(); ends.first) {
    ResetBlendEnd(*ends.first);
    ResetBlendEnd(*ends.second);
  }
  BlendDialogEnds() = {};
}

bool ChosenBlendStarts(int32_t& first, int32_t& second) {
  const BlendEnds& ends = BlendDialogEnds();
  if (!ends.first || !ends.second) return false;
  first = BlendStartPoint(*ends.first);
  second = BlendStartPoint(*ends.second);
  return true;
}

// The Align Symbols dialog's Choose Position: the alignment point dragged along the path.
bool StartAlignPosition(const document::CSymbol* path, geometry::PointL point) {
  framework::CToolView* view = framework::GetActiveToolView();
  CAlignPointTool* tool = ProgramAlignPointTool();
  app::CAlignSymbolsDialog* dialog = app::GetAlignSymbolsDialog();
  if (!view || !tool || !dialog) return false;
  AlignmentDialogData& data = AlignmentDialog();
  data = AlignmentDialogData{};
  TakeAlignDialogData(*dialog);
  data.choosePointActive = true;
  data.path = path;
  data.point = point;
  view->SetTool(tool, 0);
  return framework::GetCurrentTool() == tool;
}

void EndAlignPosition() {
  AlignmentDialogData& data = AlignmentDialog();
  data.open = false;
  data.path = nullptr;
  framework::CToolView* view = framework::GetActiveToolView();
  if (view && framework::GetCurrentTool() == ProgramAlignPointTool()) view->RestoreDefaultTool();
}

bool ChosenAlignPosition(geometry::PointL& out) {
  out = AlignmentDialog().point;
  return AlignmentDialog().path != nullptr;
}

// The path mode's select tool, which shows the alignment.
void SwitchAlignPathTool(bool on) {
  CAlignSelectTool* tool = ProgramAlignSelectTool();
  framework::CToolView* view = framework::GetActiveToolView();
  if (!tool) return;
  if (on) {
    app::CAlignSymbolsDialog* dialog = app::GetAlignSymbolsDialog();
    if (!view || !dialog) return;
    TakeAlignDialogData(*dialog);
    if (framework::GetCurrentTool() != tool) view->SetTool(tool, 0);
    return;
  }
  if (view && framework::GetCurrentTool() == tool) view->RestoreDefaultTool();
  AlignmentDialog() = AlignmentDialogData{};
}

void ShowAlignFeedback(bool show) {
  CAlignSelectTool* tool = ProgramAlignSelectTool();
  if (!tool || !tool->IsCurrent()) return;
  if (!show) {
    tool->HideAlignmentFeedback();
    return;
  }
  if (app::CAlignSymbolsDialog* dialog = app::GetAlignSymbolsDialog()) TakeAlignDialogData(*dialog);
  tool->RedrawAlignmentFeedback();
}

// The Rotate/Skew tool's rotation centre, while it shows one.
bool RotatePivot(geometry::PointL& out) {
  const CFeedback& marker = RotationCentreMarker();
  if (marker.shown) out = marker.point;
  return marker.shown != 0;
}

// The text ribbon's Path Fit panel, answered by the text-path tool while it is current.
int16_t TextPathPanelEvent(uint16_t id, uint16_t code, int16_t offset) {
  CTextPathTool* tool = ProgramTextPathTool();
  if (!tool) return 0;
  if (code == framework::EVT_QUERY) return IsTextPathToolCurrent() ? 1 : 0;
  if (code == framework::EVT_QUERY_CHECKED) return PathFitPanelPressed(id, *tool);
  // The offset spinner: its steps fit once they pause, a value committed at once.
  constexpr uint16_t kSpinCommitted = 0x300, kSpinStepped = 0x301;
  if (id == app::TEXTRIBBON_FIT_OFFSET && (code == kSpinCommitted || code == kSpinStepped))
    return OnPathFitPanelEvent(id, offset, *tool, code == kSpinStepped);
  return code == 0 ? OnPathFitPanelEvent(id, offset, *tool) : 0;
}

}  // namespace

void AddProgramToolCalls(app::AppUpcalls& appCalls, framework::FrameworkUpcalls& frameworkCalls,
                         ole::OleUpcalls& oleCalls) {
  AddRulerDragCalls(appCalls, frameworkCalls);
  AddTextCommandCalls(appCalls);
  // The Edit ribbon's Warp and reshape buttons bring their tool's panel.
  appCalls.editRibbonToolPanel = &ShowEditToolPanel;
  appCalls.startBlendOrigins = &StartBlendOrigins;
  appCalls.endBlendOrigins = &EndBlendOrigins;
  appCalls.chosenBlendStarts = &ChosenBlendStarts;
  appCalls.startAlignPosition = &StartAlignPosition;
  appCalls.endAlignPosition = &EndAlignPosition;
  appCalls.chosenAlignPosition = &ChosenAlignPosition;
  appCalls.alignPathTool = &SwitchAlignPathTool;
  appCalls.alignFeedback = &ShowAlignFeedback;
  // F8's pivot, and the text ribbon's Path Fit panel.
  appCalls.rotatePivot = &RotatePivot;
  appCalls.textPathPanel = &TextPathPanelEvent;
  appCalls.textPathFitCurrent = &IsTextPathToolCurrent;
  // Imported text goes in at the caret of the text being edited.
  oleCalls.insertIntoEditedText = &InsertTextIntoEditedText;
}

void RemoveProgramTools() {
  std::unique_ptr<ProgramTools>& tools = Tools();
  if (!tools) return;
  if (app::DoubleClickTool() == &tools->contextGroup) app::SetDoubleClickTool(nullptr, nullptr);
  RemoveTextCommands();
  RemovePasteInside();
  if (app::TransformPreviewTool() == &tools->transformPreview) {
    if (app::CTransformDialog* dialog = app::GetTransformDialog()) dialog->LeavePreviewMode();
    app::SetTransformPreviewTool(nullptr);
  }
  for (const framework::CToolBase* tool : QuickTransformRefusers(*tools)) {
    app::RefuseQuickTransforms(tool, false);
  }
  for (RibbonToolEntry& entry : EditRibbonTools()) entry.tool = nullptr;
  app::SetRotateTool(nullptr);
  SetViewPartnerTools(nullptr, nullptr);
  RemoveSelectTool();
  RemoveReshapeTools();
  RemoveBitmapTools();
  RemoveRulerDrags();
  RemoveZoomTool();
  tools->warpRibbon.CloseRibbon();
  if (GetWarpRibbon() == &tools->warpRibbon) SetWarpRibbon(nullptr);
  for (const auto& [button, command] : tools->commands) {
    if (app::BoundToolCommand(button) == command.get()) app::BindToolCommand(button, nullptr);
  }
  for (const uint16_t button : {uint16_t{10}, uint16_t{1545}, uint16_t{1554}}) {
    auto* member = dynamic_cast<app::CToolButton*>(app::BoundToolCommand(button));
    if (!member) continue;
    member->BindTool(nullptr);
    app::BindToolCommand(button, nullptr);
  }
  SetGroupTools(GroupMembers(*tools), false);
  if (app::BoundCommandTarget(app::CommandTarget::kDimensionRibbon) == &tools->dimensionRibbon)
    app::BindCommandTarget(app::CommandTarget::kDimensionRibbon, nullptr);
  if (app::BoundCommandTarget(app::CommandTarget::kEditTextDialog) == &tools->editText)
    app::BindCommandTarget(app::CommandTarget::kEditTextDialog, nullptr);
  if (GetChoosePositionDialog() == &tools->choosePosition) SetChoosePositionDialog(nullptr);
  tools.reset();
  DestroyTextMarkerCursors();
  // The cursors the tools loaded go with them.
  DestroyToolCursors();
  DestroyCursorModuleObjects();
  DestroyFeedbackObjects();
}

}  // namespace tools
