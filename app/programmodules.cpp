// The program's modules in their order, each with the global objects it builds.
// A module's number is its place among all the program's modules; the modules
// of the program's other parts join the list at their numbers.
#include <iterator>

#include "app/aligndialog.h"
#include "app/application.h"
#include "app/arrangecommands.h"
#include "app/attributemenus.h"
#include "app/blendcommand.h"
#include "app/blenddialog.h"
#include "app/commandmaps.h"
#include "app/commandobjects.h"
#include "app/coordinatesdialog.h"
#include "app/dimensionsdialog.h"
#include "app/displaymenu.h"
#include "app/documentwindow.h"
#include "app/editcommands.h"
#include "app/filldialogs.h"
#include "app/floatingpalette.h"
#include "app/flyoutdialog.h"
#include "app/globalobjects.h"
#include "app/hintwindows.h"
#include "app/importexportdialogs.h"
#include "app/linedialogs.h"
#include "app/linelengthoptions.h"
#include "app/mainframe.h"
#include "app/mainmenu.h"
#include "app/messagedialog.h"
#include "app/openfiledialog.h"
#include "app/pagelayerdialogs.h"
#include "app/preferencesdialog.h"
#include "app/propertiesdialog.h"
#include "app/reducepointsdialog.h"
#include "app/replacedialog.h"
#include "app/ribbons.h"
#include "app/selectdialog.h"
#include "app/stylecommand.h"
#include "app/textattrcommand.h"
#include "app/textattrdialog.h"
#include "app/textribbon.h"
#include "app/toolbuttons.h"
#include "app/transformdialog.h"
#include "app/viewmenubutton.h"
#include "app/viewtransform.h"
#include "attrdialogs/statusbar.h"
#include "attrdialogs/symbollistdialog.h"
#include "chrome/help.h"
#include "chrome/hintmanager.h"
#include "dialogs/availableunits.h"
#include "dialogs/customunitsdialog.h"
#include "dialogs/dialogcommands.h"
#include "dialogs/listsymbols.h"
#include "dialogs/newkeydialog.h"
#include "dialogs/recallmenu.h"
#include "dialogs/toolboxpage.h"
#include "document/pickersamples.h"
#include "document/presetfills.h"
#include "framework/guidesettings.h"
#include "graphics/engine.h"
#include "graphics/gradientpresets.h"
#include "graphics/marklist.h"
#include "ole/clipboard.h"
#include "text/textattrs.h"

namespace app {

namespace {

// Module 59: the commands of the dialogs' Help, OK and Cancel buttons, which
// the dialog framework hands to the dialogs' maps.
CGlobal<dialogs::CHelpButtonCommand> g_helpButtonCommand;
CGlobal<dialogs::CEndDialogCommand> g_endDialogCommand;

void DestroyDialogCommands() {
  dialogs::SetDialogCommands(nullptr, nullptr);
  g_endDialogCommand.Destroy();
  g_helpButtonCommand.Destroy();
}

void ConstructDialogCommands(CExitTable& exits) {
  dialogs::SetDialogCommands(&g_helpButtonCommand.Construct(), &g_endDialogCommand.Construct());
  exits.Register(&DestroyDialogCommands);
}

// Module 93: the eight flyouts of the main window.
CGlobal<CFlyoutDialog> g_flyouts[std::size(kFlyouts)];

void DestroyFlyouts() {
  for (size_t i = std::size(kFlyouts); i-- > 0;) {
    BindCommandTarget(kFlyouts[i].target, nullptr);
    g_flyouts[i].Destroy();
  }
}

void ConstructFlyouts(CExitTable& exits) {
  for (size_t i = 0; i < std::size(kFlyouts); ++i)
    BindCommandTarget(kFlyouts[i].target, &g_flyouts[i].Construct(kFlyouts[i].templateId));
  exits.Register(&DestroyFlyouts);
}

// Module 96: the Display menu, which follows the guide settings.
CGlobal<CDisplayMenu> g_displayMenu;

void DestroyDisplayMenu() {
  framework::GuideSettings().RemoveListener(g_displayMenu.Get());
  BindCommandTarget(CommandTarget::kDisplayMenu, nullptr);
  g_displayMenu.Destroy();
}

void ConstructDisplayMenu(CExitTable& exits) {
  CDisplayMenu& menu = g_displayMenu.Construct();
  framework::GuideSettings().AddListener(&menu);
  BindCommandTarget(CommandTarget::kDisplayMenu, &menu);
  exits.Register(&DestroyDisplayMenu);
}

// Module 117: the file commands.
CGlobal<COpenFileDialog> g_openFileDialog;
CGlobal<CSaveAsFileDialog> g_saveAsFileDialog;
CGlobal<CExitCommand> g_exitCommand;
CGlobal<CSaveCommand> g_saveCommand;
CGlobal<CImportFileDialog> g_importFileDialog;
CGlobal<CExportFileDialog> g_exportFileDialog;
CGlobal<CPreferencesDialog> g_preferencesDialog;
CGlobal<dialogs::CNewKeyDialog> g_newKeyDialog;

// The Recall popup's entries (2560 + n).
CGlobal<dialogs::CRecallCommand> g_recallCommand;

void DestroyFileCommands() {
  BindCommandTarget(CommandTarget::kRecentFileList, nullptr);
  g_recallCommand.Destroy();
  BindCommandTarget(CommandTarget::kPreferencesDialog, nullptr);
  g_preferencesDialog.Destroy();
  g_newKeyDialog.Destroy();
  BindCommandTarget(CommandTarget::kExitCommand, nullptr);
  g_exitCommand.Destroy();
  BindCommandTarget(CommandTarget::kSaveCommand, nullptr);
  g_saveCommand.Destroy();
  BindCommandTarget(CommandTarget::kOpenFileDialog, nullptr);
  g_openFileDialog.Destroy();
  BindCommandTarget(CommandTarget::kSaveAsFileDialog, nullptr);
  g_saveAsFileDialog.Destroy();
  BindCommandTarget(CommandTarget::kImportCommand, nullptr);
  g_importFileDialog.Destroy();
  BindCommandTarget(CommandTarget::kExportCommand, nullptr);
  g_exportFileDialog.Destroy();
}

void ConstructFileCommands(CExitTable& exits) {
  BindCommandTarget(CommandTarget::kOpenFileDialog, &g_openFileDialog.Construct());
  BindCommandTarget(CommandTarget::kSaveAsFileDialog, &g_saveAsFileDialog.Construct());
  BindCommandTarget(CommandTarget::kExitCommand, &g_exitCommand.Construct());
  BindCommandTarget(CommandTarget::kSaveCommand, &g_saveCommand.Construct());
  BindCommandTarget(CommandTarget::kImportCommand, &g_importFileDialog.Construct());
  BindCommandTarget(CommandTarget::kExportCommand, &g_exportFileDialog.Construct());
  g_newKeyDialog.Construct();
  BindCommandTarget(CommandTarget::kPreferencesDialog, &g_preferencesDialog.Construct());
  BindCommandTarget(CommandTarget::kRecentFileList, &g_recallCommand.Construct());
  exits.Register(&DestroyFileCommands);
}

// Module 60: the clipboard object, which the start-up joins to the viewer chain.
CGlobal<ole::CClipboard> g_clipboard;

void DestroyClipboard() {
  ole::DestroyPasteFormatTable(g_clipboard.Get());
  g_clipboard.Destroy();
}

void ConstructClipboard(CExitTable& exits) {
  g_clipboard.Construct();
  exits.Register(&DestroyClipboard);
}

// Module 193: the Dimension Options command (361), whose Dimensions dialog it makes on its first
// run.
CGlobal<CDimensionOptionsCommand> g_dimensionOptions;
// With the Line Length Options dialog (1030).
CGlobal<CLineLengthOptionsDialog> g_lineLengthOptions;

void DestroyDimensionOptions() {
  BindCommandTarget(CommandTarget::kDimensionsDialogCommand, nullptr);
  BindCommandTarget(CommandTarget::kLineLengthOptionsDialog, nullptr);
  g_lineLengthOptions.Destroy();
  g_dimensionOptions.Destroy();
}

void ConstructDimensionOptions(CExitTable& exits) {
  BindCommandTarget(CommandTarget::kDimensionsDialogCommand, &g_dimensionOptions.Construct());
  BindCommandTarget(CommandTarget::kLineLengthOptionsDialog, &g_lineLengthOptions.Construct());
  exits.Register(&DestroyDimensionOptions);
}

// Module 185: the status bar's panel, behind whichever layout the Display menu shows.
CGlobal<attrdialogs::CStatusBarPanel> g_statusBarPanel;

void DestroyStatusBarPanel() {
  if (StatusBar().Panel() == g_statusBarPanel.Get()) StatusBar().SetPanel(nullptr);
  if (attrdialogs::CStatusBarPanel* panel = g_statusBarPanel.Get())
    if (panel->m_hWnd && IsWindow(panel->m_hWnd)) DestroyWindow(panel->m_hWnd);
  g_statusBarPanel.Destroy();
}

void ConstructStatusBarPanel(CExitTable& exits) {
  attrdialogs::CStatusBarPanel& panel = g_statusBarPanel.Construct();
  // "Page Sorter" while the active drawing shows its pages.
  panel.Info().pageSorterShown = [] {
    CMDIChildFrame* window = ActiveDocumentWindow();
    HWND pane = window && window->m_hWnd ? GetDlgItem(window->m_hWnd, DOCITEM_SORTER_PANE) : 0;
    return pane && IsWindowVisible(pane);
  };
  StatusBar().SetPanel(&panel);
  exits.Register(&DestroyStatusBarPanel);
}

// Module 119: the List Symbols dialog of the Symbol menu's "L&ist..." (command 309).
CGlobal<dialogs::CListSymbolsDialog> g_listSymbols;
// What it lists, and its Copy, Print and Save As.
CGlobal<attrdialogs::CSymbolListDialogHost> g_symbolListHost;

void DestroyListSymbols() {
  BindCommandTarget(CommandTarget::kListSymbolsCommand, nullptr);
  if (g_listSymbols.Get() && g_symbolListHost.Get())
    g_symbolListHost.Get()->Detach(*g_listSymbols.Get());
  g_listSymbols.Destroy();
  g_symbolListHost.Destroy();
}

// Module 131: the edit command objects of Blend Now (3073), the Transform dialog (315, 342 to
// 346), the Blend dialog (307), the Reduce Points dialog (362), the Replace dialog (311) and the
// Coordinates dialog (321).
CGlobal<CBlendNowCommand> g_blendNowCommand;
CGlobal<CTransformDialogCommand> g_transformDialogCommand;
// The Blend dialog (307).
CGlobal<CBlendDialogCommand> g_blendDialogCommand;
// The Reduce Points dialog (362).
CGlobal<CReducePointsDialog> g_reducePointsDialog;
// The Replace dialog (311).
CGlobal<CReplaceDialogCommand> g_replaceDialogCommand;
// The Align Symbols dialog (306, 355, 356, 357).
CGlobal<CAlignDialogCommand> g_alignDialogCommand;
// The Coordinates dialog (321).
CGlobal<CCoordinatesDialogCommand> g_coordinatesDialogCommand;

void DestroyEditCommandObjects() {
  BindCommandTarget(CommandTarget::kBlendNowCommand, nullptr);
  BindCommandTarget(CommandTarget::kTransformDialogCommand, nullptr);
  BindCommandTarget(CommandTarget::kBlendDialogCommand, nullptr);
  BindCommandTarget(CommandTarget::kReducePointsCommand, nullptr);
  g_reducePointsDialog.Destroy();
  BindCommandTarget(CommandTarget::kAlignDialog, nullptr);
  g_alignDialogCommand.Destroy();
  BindCommandTarget(CommandTarget::kReplaceCommand, nullptr);
  g_replaceDialogCommand.Destroy();
  BindCommandTarget(CommandTarget::kCoordinatesCommand, nullptr);
  g_coordinatesDialogCommand.Destroy();
  g_blendDialogCommand.Destroy();
  g_transformDialogCommand.Destroy();
  ReleaseBlendPair(GetBlendPair());
  g_blendNowCommand.Destroy();
}

void ConstructEditCommandObjects(CExitTable& exits) {
  BindCommandTarget(CommandTarget::kBlendNowCommand, &g_blendNowCommand.Construct());
  BindCommandTarget(CommandTarget::kTransformDialogCommand, &g_transformDialogCommand.Construct());
  BindCommandTarget(CommandTarget::kBlendDialogCommand, &g_blendDialogCommand.Construct());
  BindCommandTarget(CommandTarget::kReducePointsCommand, &g_reducePointsDialog.Construct());
  BindCommandTarget(CommandTarget::kAlignDialog, &g_alignDialogCommand.Construct());
  BindCommandTarget(CommandTarget::kReplaceCommand, &g_replaceDialogCommand.Construct());
  BindCommandTarget(CommandTarget::kCoordinatesCommand, &g_coordinatesDialogCommand.Construct());
  exits.Register(&DestroyEditCommandObjects);
}

// Module 130: the Available Units dialog, the unit picker of the unit displays' "&More
// units...".
CGlobal<dialogs::CAvailableUnitsDialog> g_availableUnits;
// And the Custom Units dialog that its "Define &Custom Units..." runs.
CGlobal<dialogs::CCustomUnitsDialog> g_customUnits;

void DestroyAvailableUnits() {
  dialogs::CCustomUnitsCommand::SetRunner(nullptr);
  g_customUnits.Destroy();
  g_availableUnits.Destroy();
}

void ConstructAvailableUnits(CExitTable& exits) {
  (void)g_availableUnits.Construct();
  (void)g_customUnits.Construct();
  dialogs::CCustomUnitsCommand::SetRunner(&dialogs::RunCustomUnitsDialog);
  exits.Register(&DestroyAvailableUnits);
}

void ConstructListSymbols(CExitTable& exits) {
  dialogs::CListSymbolsDialog& dialog = g_listSymbols.Construct();
  g_symbolListHost.Construct().Attach(dialog);
  BindCommandTarget(CommandTarget::kListSymbolsCommand, &dialog);
  exits.Register(&DestroyListSymbols);
}

// Module 118: the document windows' commands (New, Close, Close All, the view commands and
// the View button's ids sent on to them, About) and the host through which saving and
// opening reach the windows.
CGlobal<CNewCommand> g_newCommand;
CGlobal<CCloseCommand> g_closeCommand;
CGlobal<CCloseCommand> g_closeAllCommand;
CGlobal<CZoomCommand> g_zoomCommand;
CGlobal<CViewMenuButton> g_viewButton;
CGlobal<CAboutCommand> g_aboutCommand;
CGlobal<CAppDocumentHost> g_documentHost;
CGlobal<CQuickTransformCommand> g_quickTransform;

void DestroyDocumentCommands() {
  graphics::ReleaseEngineUser();
  nativefile::SetDocumentHost(nullptr);
  g_documentHost.Destroy();
  const CommandTarget targets[] = {
      CommandTarget::kAboutCommand,         CommandTarget::kViewMenuButton,
      CommandTarget::kZoomCommand,          CommandTarget::kCloseAllCommand,
      CommandTarget::kCloseCommand,         CommandTarget::kNewCommand,
      CommandTarget::kQuickTransformCommand};
  for (CommandTarget t : targets) BindCommandTarget(t, nullptr);
  g_quickTransform.Destroy();
  g_aboutCommand.Destroy();
  g_viewButton.Destroy();
  g_zoomCommand.Destroy();
  g_closeAllCommand.Destroy();
  g_closeCommand.Destroy();
  g_newCommand.Destroy();
  graphics::SetMarkModule(0);
}

void ConstructDocumentCommands(CExitTable& exits) {
  // The views draw through the engine.
  graphics::AddEngineUser();
  // The handles and points the views mark are glyphs of the program's own bitmaps.
  graphics::SetMarkModule(AfxGetInstanceHandle());
  BindCommandTarget(CommandTarget::kNewCommand, &g_newCommand.Construct());
  BindCommandTarget(CommandTarget::kCloseCommand, &g_closeCommand.Construct(false));
  BindCommandTarget(CommandTarget::kCloseAllCommand, &g_closeAllCommand.Construct(true));
  BindCommandTarget(CommandTarget::kZoomCommand, &g_zoomCommand.Construct());
  BindCommandTarget(CommandTarget::kViewMenuButton, &g_viewButton.Construct());
  BindCommandTarget(CommandTarget::kAboutCommand, &g_aboutCommand.Construct());
  // F7, Shift+F7, F8 and Shift+F8 flip and rotate the selection of the active view.
  BindCommandTarget(CommandTarget::kQuickTransformCommand, &g_quickTransform.Construct());
  nativefile::SetDocumentHost(&g_documentHost.Construct());
  exits.Register(&DestroyDocumentCommands);
}

// Module 120: the Style menu's commands (Apply Style, Copy Style, Set Default Style, Add to
// Palette) and the Symbol menu's Select and Properties dialogs.
CGlobal<CStyleCommand> g_styleCommand;
CGlobal<CAddToPaletteCommand> g_addToPaletteCommand;
CGlobal<CSelectDialog> g_selectDialog;
CGlobal<CPropertiesDialog> g_propertiesDialog;

void DestroyStyleCommand() {
  BindCommandTarget(CommandTarget::kPropertiesCommand, nullptr);
  g_propertiesDialog.Destroy();
  BindCommandTarget(CommandTarget::kDirectReplaceCommand, nullptr);
  BindCommandTarget(CommandTarget::kReplaceCommand, nullptr);
  BindCommandTarget(CommandTarget::kSelectCommand, nullptr);
  g_selectDialog.Destroy();
  BindCommandTarget(CommandTarget::kAddToPaletteCommand, nullptr);
  g_addToPaletteCommand.Destroy();
  BindCommandTarget(CommandTarget::kStyleCommand, nullptr);
  g_styleCommand.Destroy();
}

void ConstructStyleCommand(CExitTable& exits) {
  BindCommandTarget(CommandTarget::kStyleCommand, &g_styleCommand.Construct());
  BindCommandTarget(CommandTarget::kAddToPaletteCommand, &g_addToPaletteCommand.Construct());
  BindCommandTarget(CommandTarget::kSelectCommand, &g_selectDialog.Construct());
  BindCommandTarget(CommandTarget::kPropertiesCommand, &g_propertiesDialog.Construct());
  // The Replace dialog's Apply runs the replace with the options the command keeps.
  BindCommandTarget(CommandTarget::kDirectReplaceCommand, &ReplaceCommand());
  exits.Register(&DestroyStyleCommand);
}

// Module 121: the application. Its registrars publish the five shared maps
// before the frame's map takes them in; the maps themselves are filled by the
// modules after it.
CGlobal<CommandMapRegistrar> g_registrars[size_t(SharedMap::kCount)];
CGlobal<CCurrentToolForwarder> g_currentToolForwarder;
CGlobal<CInkstraApp> g_application;
CGlobal<CStartupSteps> g_startupSteps;
CGlobal<CMainFrame> g_mainFrame;
CGlobal<CMainMenu> g_mainMenu;

void DestroyApplication() {
  g_mainMenu.Destroy();
  BindCommandTarget(CommandTarget::kPane20, nullptr);
  BindCommandTarget(CommandTarget::kPane19, nullptr);
  g_mainFrame.Destroy();
  g_startupSteps.Destroy();
  g_application.Destroy();
  BindCommandTarget(CommandTarget::kCurrentToolForwarder, nullptr);
  g_currentToolForwarder.Destroy();
}

void ConstructApplication(CExitTable& exits) {
  for (size_t i = 0; i < size_t(SharedMap::kCount); ++i) g_registrars[i].Construct(SharedMap(i));
  BuildFrameEventMap();
  BindCommandTarget(CommandTarget::kCurrentToolForwarder, &g_currentToolForwarder.Construct());
  g_application.Construct();
  CMainFrame& frame = g_mainFrame.Construct(&g_startupSteps.Construct(), FrameEventMap());
  // The tool pane stands for the current tool.
  BindCommandTarget(CommandTarget::kPane19, &CurrentToolControl());
  BindCommandTarget(CommandTarget::kPane20, &frame.Pane(1));
  g_mainMenu.Construct();
  exits.Register(&DestroyApplication);
}

// Module 188: help and hints. The manager is set up over the main window by the
// start-up (InitProgramHints); its end lets go of the hook and the help calls too.
CGlobal<chrome::CHintManager> g_hintManager;
CGlobal<chrome::CHelpCommands> g_helpCommands;
CGlobal<CHintLineWindow> g_hintLineWindow;
CGlobal<CHintBarPane> g_hintBarPane;
CGlobal<CHintLineCommands> g_hintLineCommands;

void DestroyHelpAndHints() {
  if (CDisplayMenu* menu = g_displayMenu.Get())
    menu->SetHintLineCommands(nullptr);
  else
    BindCommandTarget(CommandTarget::kDisplayMenu, nullptr);
  BindCommandTarget(CommandTarget::kHelpCommand, nullptr);
  g_hintLineCommands.Destroy();
  if (chrome::CHintManager* manager = g_hintManager.Get()) EndProgramHints(*manager);
  g_hintBarPane.Destroy();
  g_hintLineWindow.Destroy();
  g_helpCommands.Destroy();
  g_hintManager.Destroy();
}

void ConstructHelpAndHints(CExitTable& exits) {
  g_hintManager.Construct();
  BindCommandTarget(CommandTarget::kHelpCommand, &g_helpCommands.Construct());
  CHintLineWindow& window = g_hintLineWindow.Construct();
  CHintBarPane& bar = g_hintBarPane.Construct();
  // The Display menu (module 96, made before this one) hands the Hint Line ids on to their
  // commands; without it, its group goes to them, and they answer only their own ids.
  CHintLineCommands& commands = g_hintLineCommands.Construct(window, bar);
  if (CDisplayMenu* menu = g_displayMenu.Get())
    menu->SetHintLineCommands(&commands);
  else
    BindCommandTarget(CommandTarget::kDisplayMenu, &commands);
  exits.Register(&DestroyHelpAndHints);
}

// Module 128: the ribbons and their selectors.
struct ProgramRibbons {
  CEditRibbon edit;
  CDrawRibbon draw;
  CTextRibbon text;
  CStyleRibbon style;
  CBitmapRibbon bitmap;
  CPageManagerRibbon pageManager;
  CRibbon selectors[6] = {CRibbon(&edit),  CRibbon(&draw),   CRibbon(&text),
                          CRibbon(&style), CRibbon(&bitmap), CRibbon(&pageManager)};
};
constexpr CommandTarget kRibbonTargets[6] = {
    CommandTarget::kEditRibbon,  CommandTarget::kDrawRibbon,   CommandTarget::kTextRibbon,
    CommandTarget::kStyleRibbon, CommandTarget::kBitmapRibbon, CommandTarget::kPageManagerRibbon};
CGlobal<ProgramRibbons> g_ribbons;

void DestroyRibbons() {
  for (CommandTarget t : kRibbonTargets) BindCommandTarget(t, nullptr);
  BindCommandTarget(CommandTarget::kLineLengthPanel, nullptr);
  BindCommandTarget(CommandTarget::kTextAttributeGroupCommand, nullptr);
  BindCommandTarget(CommandTarget::kTextAttributesCommand, nullptr);
  DestroyTextAttrDialog();
  text::ReleaseDefaultTextStyle();
  g_ribbons.Destroy();
}

void ConstructRibbons(CExitTable& exits) {
  ProgramRibbons& ribbons = g_ribbons.Construct();
  for (size_t i = 0; i < std::size(kRibbonTargets); ++i)
    BindCommandTarget(kRibbonTargets[i], &ribbons.selectors[i]);
  // The Line Length button as the Toolbox holds it (3080) drops the same menu.
  BindCommandTarget(CommandTarget::kLineLengthPanel, &ribbons.draw.LineLength());
  // The text attribute commands of the text ribbon, its recall menu and the keys.
  BindCommandTarget(CommandTarget::kTextAttributeGroupCommand, &TextAttrCommand());
  BindCommandTarget(CommandTarget::kTextAttributesCommand, &OpenTextAttrDialogCommand());
  exits.Register(&DestroyRibbons);
}

// Module 134: the Layers and Pages dialogs and the host of the page and layer operations.
void DestroyPageLayers() {
  DestroyPageLayerDialogs();
}

void ConstructPageLayers(CExitTable& exits) {
  ConstructPageLayerDialogs();
  exits.Register(&DestroyPageLayers);
}

// Module 135: the Style ribbon's attribute menus (line ends, styles, weights, line fills and
// interior fills), the targets of command groups 35 to 39.
constexpr CommandTarget kAttributeMenuTargets[5] = {
    CommandTarget::kLineEndsList, CommandTarget::kLineStyleList, CommandTarget::kLineWeightList,
    CommandTarget::kLineFillList, CommandTarget::kInteriorFillList};

void DestroyAttributeMenuModule() {
  for (CommandTarget t : kAttributeMenuTargets) BindCommandTarget(t, nullptr);
  DestroyAttributeMenus();
}

void ConstructAttributeMenuModule(CExitTable& exits) {
  ConstructAttributeMenus();
  framework::CEventTarget* menus[5] = {GetLineEndsMenu(), GetLineStyleMenu(), GetLineWeightMenu(),
                                       GetFillMenu(0), GetFillMenu(1)};
  for (size_t i = 0; i < 5; ++i) BindCommandTarget(kAttributeMenuTargets[i], menus[i]);
  exits.Register(&DestroyAttributeMenuModule);
}

// Module 129: the floating palette of Display > Show Floating Palette.
CGlobal<CFloatingPalette> g_floatingPalette;

void DestroyFloatingPalette() {
  if (CDisplayMenu* menu = g_displayMenu.Get()) menu->SetFloatingPalette(nullptr);
  g_floatingPalette.Destroy();
}

void ConstructFloatingPalette(CExitTable& exits) {
  CFloatingPalette& palette = g_floatingPalette.Construct();
  if (CDisplayMenu* menu = g_displayMenu.Get()) menu->SetFloatingPalette(&palette);
  exits.Register(&DestroyFloatingPalette);
}

// Module 124: the preset fills' tables: the built-in gradients with the pickers' samples, and
// the default tile symbols of the symbol-fill presets, kept for the whole run.
void DestroyPresetFills() {
  document::ReleaseDefaultTileSymbols(document::DefaultTileSymbols());
  document::ReleaseGradientPresets();
}

void ConstructPresetFills(CExitTable& exits) {
  graphics::InitGradientPresets();
  document::InitPickerSampleSet();
  document::BuildDefaultTileSymbols(document::DefaultTileSymbols());
  exits.Register(&DestroyPresetFills);
}

// Modules 122 to 127: the shared maps. Their storage is static and stays.
void FillSpareMap(CExitTable&) {
  FillCommandMap(SharedMap::kSpare);
}
void FillToolMap(CExitTable&) {
  FillCommandMap(SharedMap::kTool);
}
void FillArrangeMap(CExitTable&) {
  FillCommandMap(SharedMap::kArrange);
}
void FillAppMap(CExitTable&) {
  FillCommandMap(SharedMap::kApp);
}
void FillDocumentMap(CExitTable&) {
  FillCommandMap(SharedMap::kDocument);
}

constexpr ModuleInitialiser kModules[] = {
    {59, "help and end-dialog commands", &ConstructDialogCommands},
    {60, "clipboard", &ConstructClipboard},
    {93, "flyout dialogs", &ConstructFlyouts},
    {96, "display menu", &ConstructDisplayMenu},
    {117, "file commands", &ConstructFileCommands},
    {118, "document window commands", &ConstructDocumentCommands},
    {119, "list symbols dialog", &ConstructListSymbols},
    {120, "style command", &ConstructStyleCommand},
    {121, "application", &ConstructApplication},
    {122, "spare command map", &FillSpareMap},
    {123, "tool command map", &FillToolMap},
    {124, "preset fills", &ConstructPresetFills},
    {125, "arrange command map", &FillArrangeMap},
    {126, "application command map", &FillAppMap},
    {127, "document command map", &FillDocumentMap},
    {128, "ribbons", &ConstructRibbons},
    {129, "floating palette", &ConstructFloatingPalette},
    {130, "available units dialog", &ConstructAvailableUnits},
    {131, "edit command objects", &ConstructEditCommandObjects},
    {132, "fill dialogs", &ConstructFillDialogs},
    {133, "line dialog", &ConstructLineDialog},
    {134, "page and layer dialogs", &ConstructPageLayers},
    {135, "attribute menus", &ConstructAttributeMenuModule},
    {185, "status bar", &ConstructStatusBarPanel},
    {188, "help and hints", &ConstructHelpAndHints},
    {193, "dimension options command", &ConstructDimensionOptions},
};

CExitTable g_exits;

}  // namespace

std::span<const ModuleInitialiser> ProgramModules() {
  return kModules;
}

void ConstructGlobalObjects() {
  RunModuleInitialisers(ProgramModules(), g_exits);
}

void DestroyGlobalObjects() {
  g_exits.RunInReverse();
  ResetCommandMaps();
}

CCurrentToolForwarder* GetCurrentToolForwarder() {
  return g_currentToolForwarder.Get();
}

COpenFileDialog* GetOpenFileDialog() {
  return g_openFileDialog.Get();
}

CSaveAsFileDialog* GetSaveAsFileDialog() {
  return g_saveAsFileDialog.Get();
}

chrome::CHintManager* GetProgramHintManager() {
  return g_hintManager.Get();
}

CHintLineWindow* GetHintLineWindow() {
  return g_hintLineWindow.Get();
}

CHintBarPane* GetHintBarPane() {
  return g_hintBarPane.Get();
}

CSelectDialog* GetSelectDialog() {
  return g_selectDialog.Get();
}

CPropertiesDialog* GetPropertiesDialog() {
  return g_propertiesDialog.Get();
}

CFloatingPalette* GetFloatingPalette() {
  return g_floatingPalette.Get();
}

CRibbon* ProgramRibbon(uint16_t selectorId) {
  ProgramRibbons* ribbons = g_ribbons.Get();
  if (!ribbons) return nullptr;
  for (CRibbon& selector : ribbons->selectors)
    if (selector.Body()->SelectorId() == selectorId) return &selector;
  return nullptr;
}

CPageManagerRibbon* GetPageManagerRibbon() {
  ProgramRibbons* ribbons = g_ribbons.Get();
  return ribbons ? &ribbons->pageManager : nullptr;
}

CViewMenuButton* GetViewMenuButton() {
  return g_viewButton.Get();
}

CStyleCommand* GetStyleCommand() {
  return g_styleCommand.Get();
}

CNewCommand* GetNewCommand() {
  return g_newCommand.Get();
}

CFlyoutDialog* GetFlyoutDialog(uint16_t buttonId) {
  for (size_t i = 0; i < std::size(kFlyouts); ++i)
    if (kFlyouts[i].buttonId == buttonId) return g_flyouts[i].Get();
  return nullptr;
}

}  // namespace app
