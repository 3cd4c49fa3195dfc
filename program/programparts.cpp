#include "program/programparts.h"

#include "platform/classlib/winapp.h"
#include "program/programcalls.h"
#include "tools/programtools.h"
#include "ui/catalog/catalogmanager.h"
#include "ui/ole/olecommand.h"
#include "ui/printing/printwindows.h"
#include "ui/showmedia/slideshowcommands.h"
#include "ui/spelling/spellingdialogs.h"

namespace program {
namespace {

// The tools' buttons are bound before the application builds the maps that reach them.
constexpr app::ModuleInitialiser kParts[] = {
    {51, "program tools",
     [](app::CExitTable& exits) {
       tools::InstallProgramTools();
       exits.Register(&tools::RemoveProgramTools);
     }},
    // The print status, the separation command and the file progress windows.
    {52, "printing windows",
     [](app::CExitTable& exits) {
       printing::InstallPrintingWindows(AfxGetInstanceHandle());
       exits.Register(&printing::RemovePrintingWindows);
     }},
    // The object commands of the Edit menu.
    {53, "object commands",
     [](app::CExitTable& exits) {
       ole::InstallOleCommands();
       exits.Register(&ole::RemoveOleCommands);
     }},
    // The Spelling dialog takes the spelling command over from the check without a dialog.
    {54, "spelling dialogs",
     [](app::CExitTable& exits) {
       spelling::InstallSpellingDialogs();
       exits.Register(&spelling::RemoveSpellingDialogs);
     }},
    // The slide sorter, the Page Manager ribbon's slide commands and Create Standalone.
    {55, "slide show commands",
     [](app::CExitTable& exits) {
       showmedia::InstallSlideShowCommands();
       exits.Register(&showmedia::RemoveSlideShowCommands);
     }},
    // File > ClipArt: the catalog manager and its window.
    {56, "catalog manager",
     [](app::CExitTable& exits) {
       catalog::InstallCatalogManager();
       exits.Register(&catalog::RemoveCatalogManager);
     }},
    // Every table of calls up, once every module is built; the first to go at the end.
    {250, "program calls up", &StartProgramCalls},
};

}  // namespace

std::span<const app::ModuleInitialiser> ProgramParts() {
  return kParts;
}

}  // namespace program
