#include <memory>

#include "app/commandmaps.h"
#include "app/rightclick.h"
#include "framework/tool.h"
#include "nativefile/profiledocument.h"
#include "tools/programtools.h"
#include "tools/reshaperibbon.h"
#include "tools/reshapetools.h"
#include "tools/runstate.h"
#include "tools/shapereshape.h"

namespace tools {

namespace {

struct ReshapeTools {
  // The family's mouse menu: the reshape ribbon's commands. First, so that it outlives the
  // tools whose going takes them out of the views.
  app::CRightClickTarget menu{kReshapeMenuTemplate};
  CReshapeTool point{1};
  CReshapeTool curve{0};
  CTextPathReshapeTool textPath;
  CPointEditTool add{CMD_ADD_POINT};
  CPointEditTool remove{CMD_REMOVE_POINT};
  CPointEditTool slice{CMD_SLICE};
  CEllipseReshapeTool ellipse;
  CRectangleReshapeTool rectangle;
  CToolChooser pointChooser;
  CToolChooser curveChooser;
  CReshapeRibbon ribbon;
};

// What this file keeps for the run, in the program's state.
struct ProgramReshapeKept : framework::CStatePart {
  std::unique_ptr<ReshapeTools> family;
};

ProgramReshapeKept& Kept() {
  return RunState<ProgramReshapeKept>(RunPart::kProgramReshape);
}

std::unique_ptr<ReshapeTools>& Family() {
  return Kept().family;
}

}  // namespace

void InstallReshapeTools() {
  std::unique_ptr<ReshapeTools>& family = Family();
  if (family) return;
  family = std::make_unique<ReshapeTools>();
  ReshapeTools& t = *family;
  // A simple ellipse is reshaped by its arc, a rectangle by its rounding, anything else by
  // its points.
  t.pointChooser.AddCandidate(40, &t.ellipse);
  t.pointChooser.AddCandidate(42, &t.rectangle);
  t.pointChooser.AddCandidate(43, &t.point);
  t.curveChooser.AddCandidate(43, &t.curve);
  t.curveChooser.AddCandidate(43, &t.textPath);
  // The family switches among itself without detaching from the view.
  for (framework::CToolBase* tool :
       {static_cast<framework::CToolBase*>(&t.curve),
        static_cast<framework::CToolBase*>(&t.textPath), static_cast<framework::CToolBase*>(&t.add),
        static_cast<framework::CToolBase*>(&t.remove),
        static_cast<framework::CToolBase*>(&t.slice)}) {
    framework::ShareViewHolder(&t.point, tool);
  }
  SetPointEditTools(&t.add, &t.remove, &t.slice);
  // The right button offers the ribbon's commands in every tool of the family.
  for (framework::CToolBase* tool :
       {static_cast<framework::CToolBase*>(&t.point), static_cast<framework::CToolBase*>(&t.curve),
        static_cast<framework::CToolBase*>(&t.textPath), static_cast<framework::CToolBase*>(&t.add),
        static_cast<framework::CToolBase*>(&t.remove), static_cast<framework::CToolBase*>(&t.slice),
        static_cast<framework::CToolBase*>(&t.ellipse),
        static_cast<framework::CToolBase*>(&t.rectangle)}) {
    if (!tool->SecondaryTarget()) tool->SetSecondaryTarget(&t.menu);
  }
  GetReshapeState().curveReshapeTool = &t.curve;
  SetReshapeRibbon(&t.ribbon);
  int16_t wireframe = 0;
  if (nativefile::GetProfileEntryValue(104, 1053, &wireframe, nativefile::GetProfileDocument())) {
    GetReshapeState().wireframe = wireframe ? 1 : 0;
  }
  app::BindToolCommand(CMD_POINT_RESHAPE, &t.pointChooser);
  app::BindToolCommand(CMD_CURVE_RESHAPE, &t.curveChooser);
}

void RemoveReshapeTools() {
  std::unique_ptr<ReshapeTools>& family = Family();
  if (!family) return;
  ReshapeTools& t = *family;
  if (app::BoundToolCommand(CMD_POINT_RESHAPE) == &t.pointChooser) {
    app::BindToolCommand(CMD_POINT_RESHAPE, nullptr);
  }
  if (app::BoundToolCommand(CMD_CURVE_RESHAPE) == &t.curveChooser) {
    app::BindToolCommand(CMD_CURVE_RESHAPE, nullptr);
  }
  t.ribbon.CloseRibbon();
  SetReshapeRibbon(nullptr);
  SetPointEditTools(nullptr, nullptr, nullptr);
  if (GetReshapeState().curveReshapeTool == &t.curve) GetReshapeState().curveReshapeTool = nullptr;
  if (GetReshapeState().currentReshapeTool == &t.point ||
      GetReshapeState().currentReshapeTool == &t.curve) {
    GetReshapeState().currentReshapeTool = nullptr;
  }
  family.reset();
}

CToolChooser* PointReshapeChooser() {
  return Family() ? &Family()->pointChooser : nullptr;
}

}  // namespace tools
