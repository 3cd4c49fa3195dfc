// The program's modules in their order, each with the objects it builds: the data of the
// program object (app/program.h), which runs them. A module's number is its place among all
// the program's modules; the modules of the program's other parts join the list at their
// numbers.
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
#include "app/runstate.h"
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

// What this file keeps for the run, in the program's state.
struct ProgramModulesKept : framework::CStatePart {
  // Module 59: the commands of the dialogs' Help, OK and Cancel buttons, which
  // the dialog framework hands to the dialogs' maps.
  CGlobal<dialogs::CHelpButtonCommand> helpButtonCommand;
  CGlobal<dialogs::CEndDialogCommand> endDialogCommand;
  // Module 93: the eight flyouts of the main window.
  CGlobal<CFlyoutDialog> flyouts[std::size(kFlyouts)];
  // Module 96: the Display menu, which follows the guide settings.
  CGlobal<CDisplayMenu> displayMenu;
  // Module 117: the file commands.
  CGlobal<COpenFileDialog> openFileDialog;
  CGlobal<CSaveAsFileDialog> saveAsFileDialog;
  CGlobal<CExitCommand> exitCommand;
  CGlobal<CSaveCommand> saveCommand;
  CGlobal<CImportFileDialog> importFileDialog;
  CGlobal<CExportFileDialog> exportFileDialog;
  CGlobal<CPreferencesDialog> preferencesDialog;
  CGlobal<dialogs::CNewKeyDialog> newKeyDialog;
  // The Recall popup's entries (2560 + n).
  CGlobal<dialogs::CRecallCommand> recallCommand;
  // Module 60: the clipboard object, which the start-up joins to the viewer chain.
  CGlobal<ole::CClipboard> clipboard;
  // Module 193: the Dimension Options command (361), whose Dimensions dialog it makes on its first
  // run.
  CGlobal<CDimensionOptionsCommand> dimensionOptions;
  // With the Line Length Options dialog (1030).
  CGlobal<CLineLengthOptionsDialog> lineLengthOptions;
  // Module 185: the status bar's panel, behind whichever layout the Display menu shows.
  CGlobal<attrdialogs::CStatusBarPanel> statusBarPanel;
  // Module 119: the List Symbols dialog of the Symbol menu's "L&ist..." (command 309).
  CGlobal<dialogs::CListSymbolsDialog> listSymbols;
  // What it lists, and its Copy, Print and Save As.
  CGlobal<attrdialogs::CSymbolListDialogHost> symbolListHost;
  // Module 131: the edit command objects of Blend Now (3073), the Transform dialog (315, 342 to
  // 346), the Blend dialog (307), the Reduce Points dialog (362), the Replace dialog (311) and the
  // Coordinates dialog (321).
  CGlobal<CBlendNowCommand> blendNowCommand;
  CGlobal<CTransformDialogCommand> transformDialogCommand;
  // The Blend dialog (307).
  CGlobal<CBlendDialogCommand> blendDialogCommand;
  // The Reduce Points dialog (362).
  CGlobal<CReducePointsDialog> reducePointsDialog;
  // The Replace dialog (311).
  CGlobal<CReplaceDialogCommand> replaceDialogCommand;
  // The Align Symbols dialog (306, 355, 356, 357).
  CGlobal<CAlignDialogCommand> alignDialogCommand;
  // The Coordinates dialog (321).
  CGlobal<CCoordinatesDialogCommand> coordinatesDialogCommand;
  // Module 130: the Available Units dialog, the unit picker of the unit displays' "&More
  // units...".
  CGlobal<dialogs::CAvailableUnitsDialog> availableUnits;
  // And the Custom Units dialog that its "Define &Custom Units..." runs.
  CGlobal<dialogs::CCustomUnitsDialog> customUnits;
  // Module 118: the document windows' commands (New, Close, Close All, the view commands and
  // the View button's ids sent on to them, About) and the host through which saving and
  // opening reach the windows.
  CGlobal<CNewCommand> newCommand;
  CGlobal<CCloseCommand> closeCommand;
  CGlobal<CCloseCommand> closeAllCommand;
  CGlobal<CZoomCommand> zoomCommand;
  CGlobal<CViewMenuButton> viewButton;
  CGlobal<CAboutCommand> aboutCommand;
  CGlobal<CAppDocumentHost> documentHost;
  CGlobal<CQuickTransformCommand> quickTransform;
  // Module 120: the Style menu's commands (Apply Style, Copy Style, Set Default Style, Add to
  // Palette) and the Symbol menu's Select and Properties dialogs.
  CGlobal<CStyleCommand> styleCommand;
  CGlobal<CAddToPaletteCommand> addToPaletteCommand;
  CGlobal<CSelectDialog> selectDialog;
  CGlobal<CPropertiesDialog> propertiesDialog;
  // Module 121: the application. Its registrars publish the five shared maps
  // before the frame's map takes them in; the maps themselves are filled by the
  // modules after it.
  CGlobal<CommandMapRegistrar> registrars[size_t(SharedMap::kCount)];
  CGlobal<CCurrentToolForwarder> currentToolForwarder;
  CGlobal<CInkstraApp> application;
  CGlobal<CStartupSteps> startupSteps;
  CGlobal<CMainFrame> mainFrame;
  CGlobal<CMainMenu> mainMenu;
  // Module 188: help and hints. The manager is set up over the main window by the
  // start-up (InitProgramHints); its end lets go of the hook and the help calls too.
  CGlobal<chrome::CHintManager> hintManager;
  CGlobal<chrome::CHelpCommands> helpCommands;
  CGlobal<CHintLineWindow> hintLineWindow;
  CGlobal<CHintBarPane> hintBarPane;
  CGlobal<CHintLineCommands> hintLineCommands;
  CGlobal<ProgramRibbons> ribbons;
  // Module 129: the floating palette of Display > Show Floating Palette.
  CGlobal<CFloatingPalette> floatingPalette;
};

ProgramModulesKept& Kept() {
  return RunState<ProgramModulesKept>(RunPart::kProgramModules);
}

void DestroyDialogCommands() {
  dialogs::SetDialogCommands(nullptr, nullptr);
  Kept().endDialogCommand.Destroy();
  Kept().helpButtonCommand.Destroy();
}

void ConstructDialogCommands(CExitTable& exits) {
  dialogs::SetDialogCommands(&Kept().helpButtonCommand.Construct(),
                             &Kept().endDialogCommand.Construct());
  exits.Register(&DestroyDialogCommands);
}

void DestroyFlyouts() {
  for (size_t i = std::size(kFlyouts); i-- > 0;) {
    BindCommandTarget(kFlyouts[i].target, nullptr);
    Kept().flyouts[i].Destroy();
  }
}

void ConstructFlyouts(CExitTable& exits) {
  for (size_t i = 0; i < std::size(kFlyouts); ++i)
    BindCommandTarget(kFlyouts[i].target, &Kept().flyouts[i].Construct(kFlyouts[i].templateId));
  exits.Register(&DestroyFlyouts);
}

void DestroyDisplayMenu() {
  framework::GuideSettings().RemoveListener(Kept().displayMenu.Get());
  BindCommandTarget(CommandTarget::kDisplayMenu, nullptr);
  Kept().displayMenu.Destroy();
}

void ConstructDisplayMenu(CExitTable& exits) {
  CDisplayMenu& menu = Kept().displayMenu.Construct();
  framework::GuideSettings().AddListener(&menu);
  BindCommandTarget(CommandTarget::kDisplayMenu, &menu);
  exits.Register(&DestroyDisplayMenu);
}

void DestroyFileCommands() {
  BindCommandTarget(CommandTarget::kRecentFileList, nullptr);
  Kept().recallCommand.Destroy();
  BindCommandTarget(CommandTarget::kPreferencesDialog, nullptr);
  Kept().preferencesDialog.Destroy();
  Kept().newKeyDialog.Destroy();
  BindCommandTarget(CommandTarget::kExitCommand, nullptr);
  Kept().exitCommand.Destroy();
  BindCommandTarget(CommandTarget::kSaveCommand, nullptr);
  Kept().saveCommand.Destroy();
  BindCommandTarget(CommandTarget::kOpenFileDialog, nullptr);
  Kept().openFileDialog.Destroy();
  BindCommandTarget(CommandTarget::kSaveAsFileDialog, nullptr);
  Kept().saveAsFileDialog.Destroy();
  BindCommandTarget(CommandTarget::kImportCommand, nullptr);
  Kept().importFileDialog.Destroy();
  BindCommandTarget(CommandTarget::kExportCommand, nullptr);
  Kept().exportFileDialog.Destroy();
}

void ConstructFileCommands(CExitTable& exits) {
  BindCommandTarget(CommandTarget::kOpenFileDialog, &Kept().openFileDialog.Construct());
  BindCommandTarget(CommandTarget::kSaveAsFileDialog, &Kept().saveAsFileDialog.Construct());
  BindCommandTarget(CommandTarget::kExitCommand, &Kept().exitCommand.Construct());
  BindCommandTarget(CommandTarget::kSaveCommand, &Kept().saveCommand.Construct());
  BindCommandTarget(CommandTarget::kImportCommand, &Kept().importFileDialog.Construct());
  BindCommandTarget(CommandTarget::kExportCommand, &Kept().exportFileDialog.Construct());
  Kept().newKeyDialog.Construct();
  BindCommandTarget(CommandTarget::kPreferencesDialog, &Kept().preferencesDialog.Construct());
  BindCommandTarget(CommandTarget::kRecentFileList, &Kept().recallCommand.Construct());
  exits.Register(&DestroyFileCommands);
}

void DestroyClipboard() {
  ole::DestroyPasteFormatTable(Kept().clipboard.Get());
  Kept().clipboard.Destroy();
}

void ConstructClipboard(CExitTable& exits) {
  Kept().clipboard.Construct();
  exits.Register(&DestroyClipboard);
}

void DestroyDimensionOptions() {
  BindCommandTarget(CommandTarget::kDimensionsDialogCommand, nullptr);
  BindCommandTarget(CommandTarget::kLineLengthOptionsDialog, nullptr);
  Kept().lineLengthOptions.Destroy();
  Kept().dimensionOptions.Destroy();
}

void ConstructDimensionOptions(CExitTable& exits) {
  BindCommandTarget(CommandTarget::kDimensionsDialogCommand, &Kept().dimensionOptions.Construct());
  BindCommandTarget(CommandTarget::kLineLengthOptionsDialog, &Kept().lineLengthOptions.Construct());
  exits.Register(&DestroyDimensionOptions);
}

void DestroyStatusBarPanel() {
  if (StatusBar().Panel() == Kept().statusBarPanel.Get()) StatusBar().SetPanel(nullptr);
  if (attrdialogs::CStatusBarPanel* panel = Kept().statusBarPanel.Get())
    if (panel->m_hWnd && IsWindow(panel->m_hWnd)) DestroyWindow(panel->m_hWnd);
  Kept().statusBarPanel.Destroy();
}

void ConstructStatusBarPanel(CExitTable& exits) {
  attrdialogs::CStatusBarPanel& panel = Kept().statusBarPanel.Construct();
  // "Page Sorter" while the active drawing shows its pages.
  panel.Info().pageSorterShown = [] {
    CMDIChildFrame* window = ActiveDocumentWindow();
    HWND pane = window && window->m_hWnd ? GetDlgItem(window->m_hWnd, DOCITEM_SORTER_PANE) : 0;
    return pane && IsWindowVisible(pane);
  };
  StatusBar().SetPanel(&panel);
  exits.Register(&DestroyStatusBarPanel);
}

void DestroyListSymbols() {
  BindCommandTarget(CommandTarget::kListSymbolsCommand, nullptr);
  if (Kept().listSymbols.Get() && Kept().symbolListHost.Get())
    Kept().symbolListHost.Get()->Detach(*Kept().listSymbols.Get());
  Kept().listSymbols.Destroy();
  Kept().symbolListHost.Destroy();
}

void DestroyEditCommandObjects() {
  BindCommandTarget(CommandTarget::kBlendNowCommand, nullptr);
  BindCommandTarget(CommandTarget::kTransformDialogCommand, nullptr);
  BindCommandTarget(CommandTarget::kBlendDialogCommand, nullptr);
  BindCommandTarget(CommandTarget::kReducePointsCommand, nullptr);
  Kept().reducePointsDialog.Destroy();
  BindCommandTarget(CommandTarget::kAlignDialog, nullptr);
  Kept().alignDialogCommand.Destroy();
  BindCommandTarget(CommandTarget::kReplaceCommand, nullptr);
  Kept().replaceDialogCommand.Destroy();
  BindCommandTarget(CommandTarget::kCoordinatesCommand, nullptr);
  Kept().coordinatesDialogCommand.Destroy();
  Kept().blendDialogCommand.Destroy();
  Kept().transformDialogCommand.Destroy();
  ReleaseBlendPair(GetBlendPair());
  Kept().blendNowCommand.Destroy();
}

void ConstructEditCommandObjects(CExitTable& exits) {
  BindCommandTarget(CommandTarget::kBlendNowCommand, &Kept().blendNowCommand.Construct());
  BindCommandTarget(CommandTarget::kTransformDialogCommand,
                    &Kept().transformDialogCommand.Construct());
  BindCommandTarget(CommandTarget::kBlendDialogCommand, &Kept().blendDialogCommand.Construct());
  BindCommandTarget(CommandTarget::kReducePointsCommand, &Kept().reducePointsDialog.Construct());
  BindCommandTarget(CommandTarget::kAlignDialog, &Kept().alignDialogCommand.Construct());
  BindCommandTarget(CommandTarget::kReplaceCommand, &Kept().replaceDialogCommand.Construct());
  BindCommandTarget(CommandTarget::kCoordinatesCommand,
                    &Kept().coordinatesDialogCommand.Construct());
  exits.Register(&DestroyEditCommandObjects);
}

void DestroyAvailableUnits() {
  dialogs::CCustomUnitsCommand::SetRunner(nullptr);
  Kept().customUnits.Destroy();
  Kept().availableUnits.Destroy();
}

void ConstructAvailableUnits(CExitTable& exits) {
  (void)Kept().availableUnits.Construct();
  (void)Kept().customUnits.Construct();
  dialogs::CCustomUnitsCommand::SetRunner(&dialogs::RunCustomUnitsDialog);
  exits.Register(&DestroyAvailableUnits);
}

void ConstructListSymbols(CExitTable& exits) {
  dialogs::CListSymbolsDialog& dialog = Kept().listSymbols.Construct();
  Kept().symbolListHost.Construct().Attach(dialog);
  BindCommandTarget(CommandTarget::kListSymbolsCommand, &dialog);
  exits.Register(&DestroyListSymbols);
}

void DestroyDocumentCommands() {
  graphics::ReleaseEngineUser();
  nativefile::SetDocumentHost(nullptr);
  Kept().documentHost.Destroy();
  const CommandTarget targets[] = {
      CommandTarget::kAboutCommand,         CommandTarget::kViewMenuButton,
      CommandTarget::kZoomCommand,          CommandTarget::kCloseAllCommand,
      CommandTarget::kCloseCommand,         CommandTarget::kNewCommand,
      CommandTarget::kQuickTransformCommand};
  for (CommandTarget t : targets) BindCommandTarget(t, nullptr);
  Kept().quickTransform.Destroy();
  Kept().aboutCommand.Destroy();
  Kept().viewButton.Destroy();
  Kept().zoomCommand.Destroy();
  Kept().closeAllCommand.Destroy();
  Kept().closeCommand.Destroy();
  Kept().newCommand.Destroy();
  graphics::SetMarkModule(0);
}

void ConstructDocumentCommands(CExitTable& exits) {
  // The views draw through the engine.
  graphics::AddEngineUser();
  // The handles and points the views mark are glyphs of the program's own bitmaps.
  graphics::SetMarkModule(AfxGetInstanceHandle());
  BindCommandTarget(CommandTarget::kNewCommand, &Kept().newCommand.Construct());
  BindCommandTarget(CommandTarget::kCloseCommand, &Kept().closeCommand.Construct(false));
  BindCommandTarget(CommandTarget::kCloseAllCommand, &Kept().closeAllCommand.Construct(true));
  BindCommandTarget(CommandTarget::kZoomCommand, &Kept().zoomCommand.Construct());
  BindCommandTarget(CommandTarget::kViewMenuButton, &Kept().viewButton.Construct());
  BindCommandTarget(CommandTarget::kAboutCommand, &Kept().aboutCommand.Construct());
  // F7, Shift+F7, F8 and Shift+F8 flip and rotate the selection of the active view.
  BindCommandTarget(CommandTarget::kQuickTransformCommand, &Kept().quickTransform.Construct());
  nativefile::SetDocumentHost(&Kept().documentHost.Construct());
  exits.Register(&DestroyDocumentCommands);
}

void DestroyStyleCommand() {
  BindCommandTarget(CommandTarget::kPropertiesCommand, nullptr);
  Kept().propertiesDialog.Destroy();
  BindCommandTarget(CommandTarget::kDirectReplaceCommand, nullptr);
  BindCommandTarget(CommandTarget::kReplaceCommand, nullptr);
  BindCommandTarget(CommandTarget::kSelectCommand, nullptr);
  Kept().selectDialog.Destroy();
  BindCommandTarget(CommandTarget::kAddToPaletteCommand, nullptr);
  Kept().addToPaletteCommand.Destroy();
  BindCommandTarget(CommandTarget::kStyleCommand, nullptr);
  Kept().styleCommand.Destroy();
}

void ConstructStyleCommand(CExitTable& exits) {
  BindCommandTarget(CommandTarget::kStyleCommand, &Kept().styleCommand.Construct());
  BindCommandTarget(CommandTarget::kAddToPaletteCommand, &Kept().addToPaletteCommand.Construct());
  BindCommandTarget(CommandTarget::kSelectCommand, &Kept().selectDialog.Construct());
  BindCommandTarget(CommandTarget::kPropertiesCommand, &Kept().propertiesDialog.Construct());
  // The Replace dialog's Apply runs the replace with the options the command keeps.
  BindCommandTarget(CommandTarget::kDirectReplaceCommand, &ReplaceCommand());
  exits.Register(&DestroyStyleCommand);
}

void DestroyApplication() {
  Kept().mainMenu.Destroy();
  BindCommandTarget(CommandTarget::kPane20, nullptr);
  BindCommandTarget(CommandTarget::kPane19, nullptr);
  Kept().mainFrame.Destroy();
  Kept().startupSteps.Destroy();
  Kept().application.Destroy();
  BindCommandTarget(CommandTarget::kCurrentToolForwarder, nullptr);
  Kept().currentToolForwarder.Destroy();
}

void ConstructApplication(CExitTable& exits) {
  for (size_t i = 0; i < size_t(SharedMap::kCount); ++i)
    Kept().registrars[i].Construct(SharedMap(i));
  BuildFrameEventMap();
  BindCommandTarget(CommandTarget::kCurrentToolForwarder, &Kept().currentToolForwarder.Construct());
  Kept().application.Construct();
  CMainFrame& frame = Kept().mainFrame.Construct(&Kept().startupSteps.Construct(), FrameEventMap());
  // The tool pane stands for the current tool.
  BindCommandTarget(CommandTarget::kPane19, &CurrentToolControl());
  BindCommandTarget(CommandTarget::kPane20, &frame.Pane(1));
  Kept().mainMenu.Construct();
  exits.Register(&DestroyApplication);
}

void DestroyHelpAndHints() {
  if (CDisplayMenu* menu = Kept().displayMenu.Get())
    menu->SetHintLineCommands(nullptr);
  else
    BindCommandTarget(CommandTarget::kDisplayMenu, nullptr);
  BindCommandTarget(CommandTarget::kHelpCommand, nullptr);
  Kept().hintLineCommands.Destroy();
  if (chrome::CHintManager* manager = Kept().hintManager.Get()) EndProgramHints(*manager);
  Kept().hintBarPane.Destroy();
  Kept().hintLineWindow.Destroy();
  Kept().helpCommands.Destroy();
  Kept().hintManager.Destroy();
}

void ConstructHelpAndHints(CExitTable& exits) {
  Kept().hintManager.Construct();
  BindCommandTarget(CommandTarget::kHelpCommand, &Kept().helpCommands.Construct());
  CHintLineWindow& window = Kept().hintLineWindow.Construct();
  CHintBarPane& bar = Kept().hintBarPane.Construct();
  // The Display menu (module 96, made before this one) hands the Hint Line ids on to their
  // commands; without it, its group goes to them, and they answer only their own ids.
  CHintLineCommands& commands = Kept().hintLineCommands.Construct(window, bar);
  if (CDisplayMenu* menu = Kept().displayMenu.Get())
    menu->SetHintLineCommands(&commands);
  else
    BindCommandTarget(CommandTarget::kDisplayMenu, &commands);
  exits.Register(&DestroyHelpAndHints);
}

constexpr CommandTarget kRibbonTargets[6] = {
    CommandTarget::kEditRibbon,  CommandTarget::kDrawRibbon,   CommandTarget::kTextRibbon,
    CommandTarget::kStyleRibbon, CommandTarget::kBitmapRibbon, CommandTarget::kPageManagerRibbon};

void DestroyRibbons() {
  for (CommandTarget t : kRibbonTargets) BindCommandTarget(t, nullptr);
  BindCommandTarget(CommandTarget::kLineLengthPanel, nullptr);
  BindCommandTarget(CommandTarget::kTextAttributeGroupCommand, nullptr);
  BindCommandTarget(CommandTarget::kTextAttributesCommand, nullptr);
  DestroyTextAttrDialog();
  text::ReleaseDefaultTextStyle();
  Kept().ribbons.Destroy();
}

void ConstructRibbons(CExitTable& exits) {
  ProgramRibbons& ribbons = Kept().ribbons.Construct();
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

void DestroyFloatingPalette() {
  if (CDisplayMenu* menu = Kept().displayMenu.Get()) menu->SetFloatingPalette(nullptr);
  Kept().floatingPalette.Destroy();
}

void ConstructFloatingPalette(CExitTable& exits) {
  CFloatingPalette& palette = Kept().floatingPalette.Construct();
  if (CDisplayMenu* menu = Kept().displayMenu.Get()) menu->SetFloatingPalette(&palette);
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

}  // namespace

std::span<const ModuleInitialiser> ProgramModules() {
  return kModules;
}

CCurrentToolForwarder* GetCurrentToolForwarder() {
  return Kept().currentToolForwarder.Get();
}

COpenFileDialog* GetOpenFileDialog() {
  return Kept().openFileDialog.Get();
}

CSaveAsFileDialog* GetSaveAsFileDialog() {
  return Kept().saveAsFileDialog.Get();
}

chrome::CHintManager* GetProgramHintManager() {
  return Kept().hintManager.Get();
}

CHintLineWindow* GetHintLineWindow() {
  return Kept().hintLineWindow.Get();
}

CHintBarPane* GetHintBarPane() {
  return Kept().hintBarPane.Get();
}

CHintLineCommands* GetHintLineCommands() {
  return Kept().hintLineCommands.Get();
}

CSelectDialog* GetSelectDialog() {
  return Kept().selectDialog.Get();
}

CPropertiesDialog* GetPropertiesDialog() {
  return Kept().propertiesDialog.Get();
}

CFloatingPalette* GetFloatingPalette() {
  return Kept().floatingPalette.Get();
}

CRibbon* ProgramRibbon(uint16_t selectorId) {
  ProgramRibbons* ribbons = Kept().ribbons.Get();
  if (!ribbons) return nullptr;
  for (CRibbon& selector : ribbons->selectors)
    if (selector.Body()->SelectorId() == selectorId) return &selector;
  return nullptr;
}

CPageManagerRibbon* GetPageManagerRibbon() {
  ProgramRibbons* ribbons = Kept().ribbons.Get();
  return ribbons ? &ribbons->pageManager : nullptr;
}

CViewMenuButton* GetViewMenuButton() {
  return Kept().viewButton.Get();
}

CStyleCommand* GetStyleCommand() {
  return Kept().styleCommand.Get();
}

CNewCommand* GetNewCommand() {
  return Kept().newCommand.Get();
}

CFlyoutDialog* GetFlyoutDialog(uint16_t buttonId) {
  for (size_t i = 0; i < std::size(kFlyouts); ++i)
    if (kFlyouts[i].buttonId == buttonId) return Kept().flyouts[i].Get();
  return nullptr;
}

}  // namespace app
