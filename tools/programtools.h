// The program's box, three-point, quarter-arc and pie tools, one object each for the run, and
// the commands of their Draw ribbon buttons: Quarter Arc 1283, Diagonal, Single Side and
// Height/Width Rectangle 1291 to 1293, Diameter Circle 1297, Diagonal and Height/Width Ellipse
// 1298 and 1299, 3-Point Arc 1300 and 3-Point Circle 1301 (one tool, its option set by the
// button), Pie 1302; the dimension ribbon of button 246; and the tools the dialogs start.
#pragma once

#include <cstdint>

#include "app/upcalls.h"
#include "framework/eventtarget.h"
#include "framework/upcalls.h"
#include "ole/upcalls.h"

namespace tools {

class CBlendPointTool;
class CAlignPointTool;
class CTextPathTool;
class CAlignSelectTool;
class CPlainTextTool;
class CTextEntryTool;
class CContextToolGroup;
class CWarpTool;

// Builds the tools and binds their buttons' commands in the main window's maps; the second
// call does nothing. RemoveProgramTools unbinds and destroys them.
void InstallProgramTools();
// Serves the tools' calls up (the ruler and guide drags, text put in at the caret of the text
// being edited) in the tables the program's start installs.
void AddProgramToolCalls(app::AppUpcalls& appCalls, framework::FrameworkUpcalls& frameworkCalls,
                         ole::OleUpcalls& oleCalls);
void RemoveProgramTools();

class CToolChooser;
// The reshape family of the program: Point and Curve Reshape behind the choosers of 1555 and
// 1557, the point tools, sharing one view holder, and the reshape ribbon. InstallProgramTools
// builds them; the chooser of 1555 takes further candidates (the shape reshape tools).
void InstallReshapeTools();
void RemoveReshapeTools();
CToolChooser* PointReshapeChooser();
// The program's tools that its dialogs start (null before InstallProgramTools).
CBlendPointTool* ProgramBlendPointTool();
CAlignPointTool* ProgramAlignPointTool();
CAlignSelectTool* ProgramAlignSelectTool();
CTextPathTool* ProgramTextPathTool();
// The plain text tool and the entry tool of the Text button.
CPlainTextTool* ProgramPlainTextTool();
CTextEntryTool* ProgramTextEntryTool();
// The context group the views' double click chooses through.
CContextToolGroup* ProgramContextGroup();
CWarpTool* ProgramWarpTool();

}  // namespace tools
