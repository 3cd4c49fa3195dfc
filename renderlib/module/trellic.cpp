// TRELLIC.FLT: the library's export table and its entry. Loading the library runs
// InitRenderLibrary; its entry then starts the application object, and a failed start
// (no display context) fails the load. Freeing it runs the exit procedure (ExitInstance),
// then ShutdownRenderLibrary.
#include "renderlib/include/trellic.h"

#include "platform/module.h"
#include "renderlib/renderlibapp.h"
#include "textengine/textlayout.h"

namespace {

// Whether the image goes because it is unloaded: after its exit procedure (the last
// FreeLibrary) or after an entry that failed the load.
bool g_unloading = false;

// The library's static start-up and, on its exit list (run when the image is unloaded, after
// the exit procedure), its shut-down. A process that ends with the library still loaded (its
// client returned without FreeLibrary) runs the exit list too, but among the destructors of
// every other static, the engine's and the platform's included, in an order nobody chose: the
// library then leaves its drawings and contexts to the end of the process, which touches
// nothing that may be gone.
struct LibraryStartup {
  LibraryStartup() { renderlib::InitRenderLibrary(); }
  ~LibraryStartup() {
    if (g_unloading) renderlib::ShutdownRenderLibrary();
  }
} g_startup;

int16_t LibMain(HINSTANCE instance, WORD, WORD, LPSTR) {
  const int16_t started = renderlib::StartRenderLibraryInstance(instance);
  if (!started) g_unloading = true;
  return started;
}

int16_t ExitProcedure(int16_t) {
  g_unloading = true;
  if (CWinApp* app = renderlib::LibraryState().app.get()) app->ExitInstance();
  return 1;
}

extern "C" int16_t TrellicWep(int16_t) {
  return 1;
}

using platform::AsExport;

// By ordinal, as the library documents them.
const platform::ExportEntry kExports[] = {
    {1, "WEP", AsExport(&TrellicWep)},
    {2, "LOADDRAWING", AsExport(&LOADDRAWING)},
    {3, "SAVEDRAWING", AsExport(&SAVEDRAWING)},
    {4, "FREEDRAWING", AsExport(&FREEDRAWING)},
    {5, "DRAWPAGE", AsExport(&DRAWPAGE)},
    {6, "READANDCONVERT3DSCENE", AsExport(&READANDCONVERT3DSCENE)},
    {7, "SETPROPERTY", AsExport(&SETPROPERTY)},
    {8, "GETFILTERVERSION", AsExport(&GETFILTERVERSION)},
    {9, "GETPROPERTY", AsExport(&GETPROPERTY)},
    {10, "ISTHISMYFILE", AsExport(&ISTHISMYFILE)},
    {11, "GETFILTERPREF", AsExport(&GETFILTERPREF)},
    {12, "OUTPUTGR", AsExport(&OUTPUTGR)},
    {13, "GETONXRENDERVERSION", AsExport(&GETONXRENDERVERSION)},
    {14, "STRTOINT", AsExport(&STRTOINT)},
    {16, "GETNUMBEROFPAGES", AsExport(&GETNUMBEROFPAGES)},
    {17, "CHECKTEXTTIMER", AsExport(&textengine::CheckTextTimer)},
    {19, "MOVESYMBOLTOBOTTOM", AsExport(&MOVESYMBOLTOBOTTOM)},
    {20, "ROTATESYMBOL", AsExport(&ROTATESYMBOL)},
    {21, "ENUMSYMBOLS", AsExport(&ENUMSYMBOLS)},
    {22, "SETSYMBOLID", AsExport(&SETSYMBOLID)},
    {23, "GETSYMBOLID", AsExport(&GETSYMBOLID)},
    {24, "SHOWLAYER", AsExport(&SHOWLAYER)},
    {25, "GETPAGECOLOR", AsExport(&GETPAGECOLOR)},
    {26, "SHOWALLSYMBOLS", AsExport(&SHOWALLSYMBOLS)},
    {27, "ISSYMBOLVISIBLE", AsExport(&ISSYMBOLVISIBLE)},
    {28, "SETSOLIDSYMBOLFILL", AsExport(&SETSOLIDSYMBOLFILL)},
    {29, "GETSOLIDSYMBOLFILL", AsExport(&GETSOLIDSYMBOLFILL)},
    {30, "GETGRADIENTSYMBOLFILL", AsExport(&GETGRADIENTSYMBOLFILL)},
    {31, "SETGRADIENTSYMBOLFILL", AsExport(&SETGRADIENTSYMBOLFILL)},
    {32, "ISVALIDSYMBOL", AsExport(&ISVALIDSYMBOL)},
    {33, "SETPAGECOLOR", AsExport(&SETPAGECOLOR)},
    {34, "SHOWSYMBOL", AsExport(&SHOWSYMBOL)},
    {35, "GETSYMBOLNAME", AsExport(&GETSYMBOLNAME)},
    {36, "SHEARSYMBOL", AsExport(&SHEARSYMBOL)},
    {37, "SETINVISIBLESYMBOLFILL", AsExport(&SETINVISIBLESYMBOLFILL)},
    {38, "GETNUMBEROFLAYERS", AsExport(&GETNUMBEROFLAYERS)},
    {42, "GETSYMBOLUNION", AsExport(&GETSYMBOLUNION)},
    {43, "GETSYMBOLFILLTYPE", AsExport(&GETSYMBOLFILLTYPE)},
    {44, "SETTRANSFORM", AsExport(&SETTRANSFORM)},
    {48, "SETCURRENTLAYER", AsExport(&SETCURRENTLAYER)},
    {50, "GETCURRENTLAYER", AsExport(&GETCURRENTLAYER)},
    {51, "GETLAYERNAME", AsExport(&GETLAYERNAME)},
    {52, "MOVESYMBOL", AsExport(&MOVESYMBOL)},
    {53, "STEPSYMBOLDOWN", AsExport(&STEPSYMBOLDOWN)},
    {54, "SCALESYMBOL", AsExport(&SCALESYMBOL)},
    {55, "SETSYMBOLLINECOLOR", AsExport(&SETSYMBOLLINECOLOR)},
    {56, "GETSYMBOLLINECOLOR", AsExport(&GETSYMBOLLINECOLOR)},
    {57, "GETCURRENTPAGE", AsExport(&GETCURRENTPAGE)},
    {58, "SETCURRENTPAGE", AsExport(&SETCURRENTPAGE)},
    {59, "GETTRANSFORM", AsExport(&GETTRANSFORM)},
    {60, "GETPAGENAME", AsExport(&GETPAGENAME)},
    {61, "MOVESYMBOLTOTOP", AsExport(&MOVESYMBOLTOTOP)},
    {63, "SYMBOLFROMID", AsExport(&SYMBOLFROMID)},
    {64, "GETSYMBOLRECT", AsExport(&GETSYMBOLRECT)},
    {65, "SHOWCURRENTLAYER", AsExport(&SHOWCURRENTLAYER)},
    {66, "STEPSYMBOLUP", AsExport(&STEPSYMBOLUP)},
    {68, "SHOWALLLAYERS", AsExport(&SHOWALLLAYERS)},
    {70, "SYMBOLFROMPOINT", AsExport(&SYMBOLFROMPOINT)},
};

}  // namespace

INKSTRA_MODULE_PROCS(kExports, LibMain, ExitProcedure)
