// QUILMAR.DLL: its export table and library entry. The library starts by
// registering its classes; a class that cannot be registered fails the load.
#include "quilmar.h"

#include "dialoglib/library.h"
#include "dialoglib/ruler.h"
#include "dialoglib/wndprocs.h"
#include "platform/module.h"

namespace {

// The instance handle is the one argument used; the two words and the command line are accepted to
// match the entry signature and then dropped.
int16_t LibMain(HINSTANCE instance, WORD, WORD, LPSTR) {
  // The result goes straight back to the loader, where zero means by Windows convention that the
  // library refuses to load, so a new start-up step has to report its failure through this value.
  return quilmar::InitControlLibrary(instance);
}

// Unloading runs the same WEP that ordinal 30 exports, so code placed in WEP serves both the
// module's exit and a direct call.
int16_t ExitProcedure(int16_t exitCode) {
  return WEP(exitCode);
}

// _WEP's name is not one C++ may declare.
extern "C" int16_t QmResetHandles(int16_t exitCode) {
  // The function behind ordinal 34, exported as _WEP. It is not a second name for WEP at ordinal
  // 30: it goes to ResetLibraryHandles instead, so the two entries cannot be merged.
  return quilmar::ResetLibraryHandles(exitCode);
}

using platform::AsExport;

// By ordinal, as the library documents them; 40 and 41 belong to the run time.
const platform::ExportEntry kExports[] = {
    {1, "GETVERSIONSTRING", AsExport(&GETVERSIONSTRING)},
    {2, "QMCHECKVERSION", AsExport(&QMCHECKVERSION)},
    {3, "ACCESSATTRIBUTESCHEME", AsExport(&ACCESSATTRIBUTESCHEME)},
    {4, "CHANGEATTRIBUTE", AsExport(&CHANGEATTRIBUTE)},
    {5, "DELETEATTRIBUTESCHEME", AsExport(&DELETEATTRIBUTESCHEME)},
    {6, "REGISTERATTRIBUTESCHEME", AsExport(&REGISTERATTRIBUTESCHEME)},
    {7, "RELEASEATTRIBUTESCHEME", AsExport(&RELEASEATTRIBUTESCHEME)},
    {8, "QMCREATEDIALOG", AsExport(&QMCREATEDIALOG)},
    {9, "QMDIALOGBOX", AsExport(&QMDIALOGBOX)},
    {10, "QMENDDIALOG", AsExport(&QMENDDIALOG)},
    {11, "QMINDEXEDCLASS", AsExport(&QMINDEXEDCLASS)},
    {12, "QMINDEXEDSIZE", AsExport(&QMINDEXEDSIZE)},
    {13, "QMFONTREFSIZEX", AsExport(&QMFONTREFSIZEX)},
    {14, "QMFONTREFSIZEY", AsExport(&QMFONTREFSIZEY)},
    {15, "QMONDESTROYDIALOG", AsExport(&QMONDESTROYDIALOG)},
    {16, "QMONSIZEDIALOG", AsExport(&QMONSIZEDIALOG)},
    {17, "QMREGISTERCLASSINDEX", AsExport(&QMREGISTERCLASSINDEX)},
    {18, "QMREMOVECLASSINDICES", AsExport(&QMREMOVECLASSINDICES)},
    {19, "QMRESIZEDIALOG", AsExport(&QMRESIZEDIALOG)},
    {20, "QMMENUDIALOG", AsExport(&QMMENUDIALOG)},
    {21, "QMISDIALOGMESSAGE", AsExport(&QMISDIALOGMESSAGE)},
    {22, "QMCREATESUBDIALOG", AsExport(&QMCREATESUBDIALOG)},
    {23, "QMDESTROYSUBDIALOG", AsExport(&QMDESTROYSUBDIALOG)},
    {24, "QMSETCONTROLPOS", AsExport(&QMSETCONTROLPOS)},
    {25, "QMSETCONTROLSIZE", AsExport(&QMSETCONTROLSIZE)},
    {26, "QMGETHELPHINT", AsExport(&QMGETHELPHINT)},
    {27, "QMSETHELPHINT", AsExport(&QMSETHELPHINT)},
    {28, "QMONMOVEDIALOG", AsExport(&QMONMOVEDIALOG)},
    {29, "COMBOBOXWNDPROC", AsExport(&COMBOBOXWNDPROC)},
    {30, "WEP", AsExport(&WEP)},
    {31, "QMVERSIONSTR", AsExport(&GETVERSIONSTRING)},
    {32, "PICTUREWNDPROC", AsExport(&PICTUREWNDPROC)},
    {33, "RADIOBTNWNDPROC", AsExport(&RADIOBTNWNDPROC)},
    {34, "_WEP", AsExport(&QmResetHandles)},
    {35, "PATHWNDPROC", AsExport(&PATHWNDPROC)},
    {36, "STATUSWNDPROC", AsExport(&STATUSWNDPROC)},
    {37, "TEXTWNDPROC", AsExport(&TEXTWNDPROC)},
    {38, "PUSHBUTTONWNDPROC", AsExport(&PUSHBUTTONWNDPROC)},
    {39, "RULER_ENUM_FONTS", AsExport(&RULER_ENUM_FONTS)},
    {42, "CHECKBOXWNDPROC", AsExport(&CHECKBOXWNDPROC)},
    {43, "WNDCLASSPROC", AsExport(&WNDCLASSPROC)},
    {44, "BACKGROUNDWNDPROC", AsExport(&BACKGROUNDWNDPROC)},
    {45, "FRAMEWNDPROC", AsExport(&FRAMEWNDPROC)},
    {46, "SPINEDITSUBCLASSPROC", AsExport(&SPINEDITSUBCLASSPROC)},
    {47, "DIALOG_WND_PROC", AsExport(&DIALOG_WND_PROC)},
    {48, "PICTUREBTNWNDPROC", AsExport(&PICTUREBTNWNDPROC)},
    {49, "POPBTNWNDPROC", AsExport(&POPBTNWNDPROC)},
    {50, "CTL_SUBCLASS", AsExport(&CTL_SUBCLASS)},
    {51, "RULERWNDPROC", AsExport(&RULERWNDPROC)},
};

}  // namespace

// The table and the two procedures are in an unnamed namespace, so this line is what makes them
// reachable from outside. Programs that import by number depend on the ordinals: a renumbered
// entry would bind them to another function. One function may have two entries, as
// GETVERSIONSTRING has at 1 and 31.
INKSTRA_MODULE_PROCS(kExports, LibMain, ExitProcedure)
