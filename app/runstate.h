// What app keeps for a run of the program: one part per file that holds objects for the run,
// made on its first use and ended with the program object (framework/programstate.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/programstate.h"

namespace app {

// The parts, one per file; the comment says what it keeps.
enum class RunPart : uint16_t {
  kAlignDialog,  // aligndialog.cpp: the Align Symbols dialog
  kApplication,  // application.cpp: the application, the herald, the translation settings, the file
                 // print job
  kAppCalls,     // programcalls.cpp: the tables of calls up app's objects alone found
  kApplicationHandlers,  // applicationhandlers.cpp: the multi-page question's dialog, the task
                         // handlers
  kArrangeCommands,      // arrangecommands.cpp: the quick transform's refusers, the rotate tool and
                         // pivot
  kAttributeChange,      // attributechange.cpp: the suspension count of attribute changes
  kAttributeMenus,     // attributemenus.cpp: the Style ribbon's attribute menus, their loading task
  kBlendCommand,       // blendcommand.cpp: the blend settings and pair
  kBlendDialog,        // blenddialog.cpp: the Blend dialog
  kBusyCursor,         // busycursor.cpp: the busy cursor's frames and animation
  kCommandMaps,        // commandmaps.cpp: the main window's event maps and what they bind
  kCoordinatesDialog,  // coordinatesdialog.cpp: the Coordinates dialog
  kCursorTable,        // cursortable.cpp: the cursor table
  kDimensionsDialog,   // dimensionsdialog.cpp: the Dimensions dialog
  kDisplayMenu,     // displaymenu.cpp: the window cursor, the status bar, the application settings
  kDocumentWindow,  // documentwindow.cpp: the last title, the resource warning, the links on open,
                    // file progress
  kDrawView,  // drawview.cpp: the views by render context, the neutral tool, the ruler hooks, view
              // calls
  kEditCommands,     // editcommands.cpp: the edit commands' handlers, flags, tool, clipboard and
                     // Replace
  kEditOperations,   // editoperations.cpp: the open group's measure follower
  kFillDialogs,      // filldialogs.cpp: the Fill dialogs and the palette dialog commands
  kFloatingPalette,  // floatingpalette.cpp: the floating palette's hint
  kFocusFrame,       // focusframe.cpp: the focus frame's pens
  kFullScreen,       // viewtransform.cpp: the Full Screen view and its tool
  kHandleTransform,  // handletransform.cpp: the handle drag
  kHitTest,          // hittest.cpp: the bounds-only pick switch
  kImportExportDialogs,  // importexportdialogs.cpp: the translators window
  kLineDialogs,          // linedialogs.cpp: the Line dialog
  kMainFrame,  // mainframe.cpp: the start-up sequence, the main frame, the print jobs' question
  kMainMenu,   // mainmenu.cpp: the main menu, the control refresh, the document presence context
  kMessageDialog,      // messagedialog.cpp: the current message dialog
  kOleServer,          // oleserver.cpp: the OLE server's state and host
  kPageLayerDialogs,   // pagelayerdialogs.cpp: the Layers and Pages dialogs and the page and layer
                       // host
  kPreferencesDialog,  // preferencesdialog.cpp: the Preferences dialog
  kProgram,            // program.cpp: the program object
  kProgramCalls,       // program/programcalls.cpp: the tables of calls up the program's start found
  kProgramModules,     // programmodules.cpp: the objects of the program's modules
  kReplaceDialog,      // replacedialog.cpp: the Replace dialog
  kRibbonArea,         // ribbonarea.cpp: the ribbon area's occupant
  kRightClick,         // rightclick.cpp: the right click's target
  kSlideSorterRibbon,  // slidesorterribbon.cpp: the slide sorter ribbon
  kTextAttrCommand,    // textattrcommand.cpp: the text attribute command and the dialog's page
  kTextAttrDialog,     // textattrdialog.cpp: the Text Attributes dialog and its command
  kTextRibbon,         // textribbon.cpp: the text ribbon and its targets
  kToolButtons,        // toolbuttons.cpp: the current tool's control
  kTransformApply,     // transformapply.cpp: the ribbon's pivot
  kTransformDialog,    // transformdialog.cpp: the Transform dialog, its chain, preview tool and
                       // copies
  kUpcalls,            // upcalls.cpp: the application's calls up
  kVariantFlyout,      // variantflyout.cpp: the shared flyout map
  kViewTransform,      // viewtransform.cpp: the zoom text, the zoom tool, Full Screen
  kCount
};

// A part of app's state: T is the one type the part stands for.
template <class T>
T& RunState(RunPart part) {
  return framework::LibraryState(framework::StateLibrary::kApp, size_t(RunPart::kCount))
      .Part<T>(size_t(part));
}

}  // namespace app
