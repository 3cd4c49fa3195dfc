// The event maps of the main window: the frame's map and the five shared maps
// nested in it, which decide which global object carries each command out.
// Their layout (ids, groups, order, nesting) is constant; their targets are
// the global objects, which bind themselves to the entries that name them when
// they are built and unbind when they go. A lookup finds whatever is bound at
// the time it runs, so the order in which objects and maps are built does not
// matter.
//
// The shared maps are published through CommandMapRegistrar: the first
// registrar of a map stores the address of the map's first real entry, and
// the frame's map takes those addresses into its nested entries when it is
// built, whether or not the shared maps are filled yet.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/eventmap.h"

namespace app {

// The objects the maps send commands to.
enum class CommandTarget : uint16_t {
  kNone,
  // The frame's own entries.
  kPane19,  // the frame's owner-draw wrapper of pane container 19
  kPane20,
  kBitmapRibbon,
  kEditRibbon,
  kDrawRibbon,
  kDimensionRibbon,
  kTextRibbon,
  kStyleRibbon,
  kPageManagerRibbon,
  kViewMenuButton,
  kDisplayMenu,
  kAlignFlyout,
  kFileFlyout,
  kPrintFlyout,
  kPreferencesFlyout,
  kTransformFlyout,
  kHintsFlyout,
  kStatusFlyout,
  kGradientFlyout,
  kCurrentToolForwarder,
  // The application's commands.
  kCloseAllCommand,
  kCloseCommand,
  kNewCommand,
  kOpenFileDialog,
  kSaveCommand,
  kSaveAsFileDialog,
  kExitCommand,
  kQuickTransformCommand,
  kPageSetupCommand,
  kPreferencesDialog,
  kCustomUnitsCommand,
  kPrintDocumentCommand,
  kPrintMultipleCommand,
  kTargetPrinterCommand,
  kRevertCommand,
  kBlendDialogCommand,
  kBlendNowCommand,
  kListSymbolsCommand,
  kPropertiesCommand,
  kReplaceCommand,
  kDirectReplaceCommand,
  kSelectCommand,
  kTransformDialogCommand,
  kTextAttributesCommand,
  kSpellingDialog,
  kClipArtCatalog,
  kSeparationCommand,
  kExportCommand,
  kImportCommand,
  kAboutCommand,
  kColorPickerDialog,
  kPaletteManagerDialog,
  kDefaultInteriorFillList,
  kDefaultLineFillList,
  kLineFillList,
  kInteriorFillList,
  kLineEndsList,
  kLineStyleList,
  kLineWeightList,
  kImageEditorCommand,
  kRecentFileList,
  kZoomCommand,
  kEditTextDialog,
  // Arranging.
  kDimensionsDialogCommand,
  kCoordinatesCommand,
  kAlignDialog,
  kReducePointsCommand,
  // Tools: the tool commands are bound by their button id (BindToolCommand).
  kToolCommand,
  kLineLengthPanel,
  kLineLengthOptionsDialog,
  kLineLengthPanelCommand,
  // The document's commands.
  kOleCommand,
  kSplitTextCommand,
  kJoinTextCommand,
  kTextToPathCommand,
  kPrintCommand,
  kStyleCommand,
  kAddToPaletteCommand,
  kPasteInsideCommand,
  kHelpCommand,
  kTextAttributeGroupCommand,
  kSlideShowCommand,
  kCount
};

// The shared maps, in the order the frame's map nests them.
enum class SharedMap : uint8_t { kApp, kArrange, kTool, kSpare, kDocument, kCount };

// Publishes a shared map: a module that refers to one owns a registrar of it.
class CommandMapRegistrar {
 public:
  explicit CommandMapRegistrar(SharedMap map);
};

// The address a registrar published (null before the first), and how many
// registrars of the map were built.
const framework::EventMapEntry* PublishedCommandMap(SharedMap map);
uint16_t CommandMapRegistrarCount(SharedMap map);

// The first real entry of each map; each map's storage exists from the start.
const framework::EventMapEntry* FrameEventMap();
const framework::EventMapEntry* AppCommandMap();
const framework::EventMapEntry* ArrangeCommandMap();
const framework::EventMapEntry* ToolCommandMap();
const framework::EventMapEntry* SpareCommandMap();
const framework::EventMapEntry* DocumentCommandMap();
// The number of entries of a map between its leading and its end entry.
size_t CommandMapSize(SharedMap map);
size_t FrameEventMapSize();

// Lays a shared map's entries down with the targets bound so far.
void FillCommandMap(SharedMap map);
// Lays the frame's map down: its own entries, the shared maps published so
// far as its nested entries, and the current-tool forwarder as its default.
void BuildFrameEventMap();

// Empties every map, forgets every binding and publication: the state before
// the program's first module ran, which the end of the global objects brings
// back so that they can be built again.
void ResetCommandMaps();

// Binds an object to every entry that names it (null unbinds).
void BindCommandTarget(CommandTarget which, framework::CEventTarget* target);
// Binds the tool command of a tool's button id to its entries.
void BindToolCommand(uint16_t buttonId, framework::CEventTarget* command);
framework::CEventTarget* BoundCommandTarget(CommandTarget which);
framework::CEventTarget* BoundToolCommand(uint16_t buttonId);
// The button ids the maps bind tool commands to, in map order.
size_t ToolCommandCount();
uint16_t ToolCommandId(size_t index);

}  // namespace app
