// What tools keeps for a run of the program: one part per file that holds objects for the run,
// made on its first use and ended with the program object (framework/programstate.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/programstate.h"

namespace tools {

// The parts, one per file; the comment says what it keeps.
enum class RunPart : uint16_t {
  kAlignPointTool,        // alignpointtool.cpp: the alignment dialog's data
  kBitmapTools,           // bitmaptools.cpp: the bitmap tools
  kBlendPoints,           // blendpoints.cpp: the Blend dialog's ends
  kChoosePositionDialog,  // choosepositiondialog.cpp: the Choose Position dialog
  kCreationStep,          // creationstep.cpp: the creation steps' session
  kCreationTool,          // creationtool.cpp: the creation tools' flags and drag geometry
  kDimensionTool,         // dimensiontool.cpp: the dimension options
  kFeedback,              // feedback.cpp: the global feedback mark and the feedback pens
  kFeedbackObjects,       // feedbackobjects.cpp: the feedback and cursor module objects
  kFeedbackPens,          // feedback.cpp: the feedback fills and lines
  kPasteInside,           // pasteinside.cpp: Paste Inside's tool, command and offsets
  kProgramReshape,        // programreshape.cpp: the program's reshape family
  kProgramTools,          // programtools.cpp: the program's tools and the Blend dialog's ends
  kReshapeRibbon,         // reshaperibbon.cpp: the reshape ribbon
  kReshapeTools,          // reshapetools.cpp: the reshape state, point tools and ribbon state
  kRibbonTool,            // ribbontool.cpp: the Edit ribbon's tool table
  kRotationCentre,        // rotationcentre.cpp: the rotation centre's marker
  kRulerDrag,             // rulerdrag.cpp: the ruler drag tool
  kSelectTool,            // selecttool.cpp: the select options and the program's select tool
  kShapeEdit,             // shapeedit.cpp: the active shape edit record and its counts
  kSpellingCheck,         // spellingcheck.cpp: the spelling dialog's state and command
  kTextClipboard,         // textclipboard.cpp: the held fragment and the clipboard's text formats
  kTextCommands,          // textcommands.cpp: the text commands
  kTextDragFeedback,      // textdragfeedback.cpp: the text drag's points
  kTextPathFit,           // textpathfit.cpp: the published flags
  kTextPathTool,          // textpathtool.cpp: the waiting and refitting text path tools
  kTextSession,           // textsession.cpp: the current text edit session and its pending records
  kTextTools,             // texttools.cpp: the active text tool and the marker cursors
  kTool,                  // tool.cpp: the partner tools and the further tool contexts
  kToolCursors,           // toolcursors.cpp: the tools' cursor tables
  kUpcalls,               // upcalls.cpp: the tools' calls up
  kWarpRibbon,            // warpribbon.cpp: the warp ribbon and its state
  kWarpTool,              // warptool.cpp: the warp mode context
  kZoomTool,              // zoomtool.cpp: the zoom tool
  kEditTextDialog,        // edittextdialog.cpp: the active Edit Text dialog
  kCount
};

// A part of tools's state: T is the one type the part stands for.
template <class T>
T& RunState(RunPart part) {
  return framework::LibraryState(framework::StateLibrary::kTools, size_t(RunPart::kCount))
      .Part<T>(size_t(part));
}

}  // namespace tools
