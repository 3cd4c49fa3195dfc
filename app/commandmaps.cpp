#include "app/commandmaps.h"

#include <array>
#include <map>
#include <span>

#include "app/runstate.h"

namespace app {

namespace {

using framework::CEventTarget;
using framework::EventMapEntry;
using T = CommandTarget;

enum class RowKind : uint8_t { kExact, kGroup, kNested };

struct Row {
  RowKind kind;
  uint16_t id;  // the group's number for a group entry (the ids id * 256 to id * 256 + 255)
  CommandTarget target;
  SharedMap nested = SharedMap::kCount;
};

constexpr Row Exact(uint16_t id, CommandTarget target) {
  return {RowKind::kExact, id, target};
}
constexpr Row Group(uint16_t id, CommandTarget target) {
  return {RowKind::kGroup, id, target};
}
constexpr Row Nested(SharedMap map) {
  return {RowKind::kNested, 0, T::kNone, map};
}
constexpr Row Tool(uint16_t buttonId) {
  return {RowKind::kExact, buttonId, T::kToolCommand};
}

// Ids 246-254 are the ribbon selector buttons of the main window, 19 and 20 its
// two pane containers, 22-29 its flyout buttons; groups 16 and 17 are the view
// and zoom buttons and the Display menu. Every id that no entry claims (the edit
// commands among them) goes to the current tool.
constexpr Row kFrameRows[] = {
    Exact(19, T::kPane19),
    Exact(20, T::kPane20),
    Exact(248, T::kBitmapRibbon),
    Exact(254, T::kEditRibbon),
    Exact(252, T::kDrawRibbon),
    Exact(246, T::kDimensionRibbon),
    Exact(251, T::kTextRibbon),
    Exact(250, T::kStyleRibbon),
    Exact(247, T::kPageManagerRibbon),
    Group(16, T::kViewMenuButton),
    Group(17, T::kDisplayMenu),
    Nested(SharedMap::kApp),
    Nested(SharedMap::kArrange),
    Nested(SharedMap::kTool),
    Nested(SharedMap::kSpare),
    Nested(SharedMap::kDocument),
    Exact(24, T::kAlignFlyout),
    Exact(22, T::kFileFlyout),
    Exact(23, T::kPrintFlyout),
    Exact(26, T::kPreferencesFlyout),
    Exact(25, T::kTransformFlyout),
    Exact(27, T::kHintsFlyout),
    Exact(28, T::kStatusFlyout),
    Exact(29, T::kGradientFlyout),
};

constexpr Row kAppRows[] = {
    Exact(285, T::kCloseAllCommand),  // "C&lose All"
    Exact(278, T::kCloseCommand),
    Exact(277, T::kNewCommand),
    Exact(276, T::kOpenFileDialog),
    Exact(279, T::kSaveCommand),
    Exact(280, T::kSaveAsFileDialog),
    Exact(317, T::kExitCommand),
    Exact(340, T::kQuickTransformCommand),  // Flip Horizontal
    Exact(341, T::kQuickTransformCommand),  // Flip Vertical
    Exact(354, T::kQuickTransformCommand),  // Rotate
    Exact(358, T::kQuickTransformCommand),
    Exact(282, T::kPageSetupCommand),
    Exact(318, T::kPreferencesDialog),
    Exact(347, T::kPreferencesDialog),  // "&General..." to "&Profile..."
    Exact(348, T::kPreferencesDialog),
    Exact(349, T::kPreferencesDialog),
    Exact(350, T::kPreferencesDialog),
    Exact(351, T::kPreferencesDialog),
    Exact(352, T::kPreferencesDialog),
    Exact(353, T::kPreferencesDialog),
    Exact(323, T::kCustomUnitsCommand),
    Exact(296, T::kPrintDocumentCommand),
    Exact(301, T::kPrintMultipleCommand),
    Exact(299, T::kTargetPrinterCommand),
    Exact(286, T::kRevertCommand),
    Exact(307, T::kBlendDialogCommand),
    Exact(3073, T::kBlendNowCommand),
    Exact(309, T::kListSymbolsCommand),
    Exact(310, T::kPropertiesCommand),
    Exact(311, T::kReplaceCommand),
    Exact(3075, T::kDirectReplaceCommand),
    Exact(312, T::kSelectCommand),
    Exact(315, T::kTransformDialogCommand),  // "&Repeat Last..."
    Exact(342, T::kTransformDialogCommand),  // "&Move..." to "S&kew..."
    Exact(343, T::kTransformDialogCommand),
    Exact(344, T::kTransformDialogCommand),
    Exact(345, T::kTransformDialogCommand),
    Exact(346, T::kTransformDialogCommand),
    Exact(328, T::kTextAttributesCommand),
    Exact(329, T::kSpellingDialog),
    Exact(336, T::kClipArtCatalog),
    Exact(339, T::kSeparationCommand),
    Exact(338, T::kExportCommand),
    Exact(337, T::kImportCommand),
    Exact(320, T::kAboutCommand),
    Exact(41, T::kColorPickerDialog),
    Exact(44, T::kPaletteManagerDialog),
    Exact(3077, T::kDefaultInteriorFillList),
    Exact(3078, T::kDefaultLineFillList),
    Group(38, T::kLineFillList),      // 9728-9983
    Group(39, T::kInteriorFillList),  // 9984-10239
    Group(35, T::kLineEndsList),      // 8960-9215
    Group(36, T::kLineStyleList),     // 9216-9471
    Group(37, T::kLineWeightList),    // 9472-9727
    Exact(322, T::kImageEditorCommand),
    Group(10, T::kRecentFileList),  // 2560 + n: the recently used files
    Group(18, T::kZoomCommand),     // 4608-4863: the view commands sent again
    Exact(330, T::kEditTextDialog),
};

constexpr Row kArrangeRows[] = {
    Tool(5120),  // the Horizontal, Vertical, Aligned and Reshape dimension tools
    Tool(5121),
    Tool(5122),
    Tool(5123),
    Exact(361, T::kDimensionsDialogCommand),
    Exact(321, T::kCoordinatesCommand),
    Exact(306, T::kAlignDialog),  // the dialog button
    Exact(355, T::kAlignDialog),  // "To &Symbol...", "To &Page...", "To P&ath..."
    Exact(356, T::kAlignDialog),
    Exact(357, T::kAlignDialog),
    Exact(362, T::kReducePointsCommand),
};

// The tools' button ids; 1301 ("3-Point Circle") stands before 1300.
constexpr Row kToolRows[] = {
    Tool(316),  // the select tool
    Tool(1545),
    Tool(1555),
    Tool(1557),
    Tool(1554),
    Tool(1024),  // the five families of the Draw ribbon
    Tool(1025),
    Tool(1026),
    Tool(1027),
    Tool(1028),
    Tool(1280),
    Tool(1281),
    Tool(1282),
    Tool(1283),
    Tool(1284),
    Exact(1029, T::kLineLengthPanel),
    Exact(3080, T::kLineLengthPanel),  // the same button on a second ribbon
    Exact(1030, T::kLineLengthOptionsDialog),
    Group(19, T::kLineLengthPanelCommand),  // "&Hide line length", "&Show line length"
    Tool(1285),
    Tool(1286),
    Tool(1287),
    Tool(1288),
    Tool(1289),
    Tool(1290),
    Tool(1291),
    Tool(1292),
    Tool(1293),
    Tool(1294),
    Tool(1295),
    Tool(1296),
    Tool(1297),
    Tool(1298),
    Tool(1299),
    Tool(1301),
    Tool(1300),
    Tool(1302),
    Tool(5888),  // the bitmap ribbon's tools
    Tool(5889),
    Tool(5890),
    Tool(10),  // the text tool
    Tool(12),  // the path and shape text tools
    Tool(13),
};

constexpr Row kDocumentRows[] = {
    Exact(287, T::kOleCommand),  // "&Links...", "&Insert Object...", "&Cancel Link...", "&Object"
    Exact(288, T::kOleCommand),
    Exact(289, T::kOleCommand),
    Exact(290, T::kOleCommand),
    Group(9, T::kOleCommand),  // the verbs of the selected object
    Exact(327, T::kSplitTextCommand),
    Exact(326, T::kJoinTextCommand),
    Exact(363, T::kTextToPathCommand),
    Exact(297, T::kPrintCommand),  // "&Current Page", "&View", "&Selection"
    Exact(302, T::kPrintCommand),
    Exact(300, T::kPrintCommand),
    Exact(313, T::kStyleCommand),  // "&Apply Style", "&Copy Style", "&Set Default Style"
    Exact(314, T::kStyleCommand),
    Exact(364, T::kStyleCommand),
    Exact(365, T::kAddToPaletteCommand),
    Exact(366, T::kAddToPaletteCommand),
    Exact(367, T::kAddToPaletteCommand),
    Exact(368, T::kAddToPaletteCommand),
    Exact(308, T::kPasteInsideCommand),
    Exact(378, T::kSlideShowCommand),          // "Create Stan&dalone..."
    Exact(379, T::kSlideShowCommand),          // "Copy to Dis&kette..."
    Group(8, T::kHelpCommand),                 // the Help menu
    Group(11, T::kTextAttributeGroupCommand),  // the text ribbon's style buttons
    Group(13, T::kTextAttributeGroupCommand),  // the font recall menu
    Group(33, T::kTextAttributeGroupCommand),  // horizontal text alignment
    Group(34, T::kTextAttributeGroupCommand),  // vertical text alignment
};

// A map's storage: the leading entry, one entry per row, the end entry.
template <size_t N>
using Storage = std::array<EventMapEntry, N + 2>;

struct MapSpec {
  std::span<const Row> rows;
  EventMapEntry* storage;
  CommandTarget defaultTarget;
  // Set once the map is laid down; before that its storage is all zeros, which
  // reads as an empty map without a default.
  bool* filled;
};

struct Publication {
  uint16_t count = 0;
  const EventMapEntry* map = nullptr;
};

// What this file keeps for the run, in the program's state.
struct CommandMapsKept : framework::CStatePart {
  Storage<std::size(kFrameRows)> frameMap{};
  Storage<std::size(kAppRows)> appMap{};
  Storage<std::size(kArrangeRows)> arrangeMap{};
  Storage<std::size(kToolRows)> toolMap{};
  Storage<0> spareMap{};
  Storage<std::size(kDocumentRows)> documentMap{};
  bool filled[size_t(SharedMap::kCount) + 1] = {};
  const MapSpec sharedMaps[size_t(SharedMap::kCount)] = {
      {kAppRows, appMap.data(), T::kNone, &filled[0]},
      {kArrangeRows, arrangeMap.data(), T::kNone, &filled[1]},
      {kToolRows, toolMap.data(), T::kNone, &filled[2]},
      {{}, spareMap.data(), T::kNone, &filled[3]},
      {kDocumentRows, documentMap.data(), T::kNone, &filled[4]},
  };
  const MapSpec frameMapSpec{kFrameRows, frameMap.data(), T::kCurrentToolForwarder, &filled[5]};
  std::array<CEventTarget*, size_t(T::kCount)> bound{};
  std::map<uint16_t, CEventTarget*> boundTools;
  std::array<Publication, size_t(SharedMap::kCount)> published{};
};

CommandMapsKept& Kept() {
  return RunState<CommandMapsKept>(RunPart::kCommandMaps);
}

std::map<uint16_t, CEventTarget*>& BoundTools() {
  return Kept().boundTools;
}

CEventTarget* TargetOf(const Row& row) {
  if (row.target == T::kToolCommand) return BoundToolCommand(row.id);
  return Kept().bound[size_t(row.target)];
}

void Fill(const MapSpec& spec) {
  EventMapEntry* first = spec.storage + 1;
  framework::InitEventMapEnd(spec.storage);
  for (size_t i = 0; i < spec.rows.size(); ++i) {
    const Row& row = spec.rows[i];
    if (row.kind == RowKind::kNested)
      framework::InitNestedEventMapEntry(PublishedCommandMap(row.nested), first, first + i);
    else
      framework::InitEventMapEntry(row.id, TargetOf(row), row.kind == RowKind::kGroup, first + i);
  }
  framework::InitEventMapEnd(first + spec.rows.size())->target =
      Kept().bound[size_t(spec.defaultTarget)];
  *spec.filled = true;
}

// Writes the bound target into the entries of a map's rows that match.
template <class Match>
void Rebind(const MapSpec& spec, Match match, CEventTarget* target) {
  if (!*spec.filled) return;
  EventMapEntry* first = spec.storage + 1;
  for (size_t i = 0; i < spec.rows.size(); ++i)
    if (spec.rows[i].kind != RowKind::kNested && match(spec.rows[i])) first[i].target = target;
}

template <class Match>
void RebindAll(Match match, CEventTarget* target) {
  for (const MapSpec& spec : Kept().sharedMaps) Rebind(spec, match, target);
  Rebind(Kept().frameMapSpec, match, target);
}

}  // namespace

CommandMapRegistrar::CommandMapRegistrar(SharedMap map) {
  Publication& p = Kept().published[size_t(map)];
  if (p.count++ == 0) p.map = Kept().sharedMaps[size_t(map)].storage + 1;
}

const EventMapEntry* PublishedCommandMap(SharedMap map) {
  return map < SharedMap::kCount ? Kept().published[size_t(map)].map : nullptr;
}

uint16_t CommandMapRegistrarCount(SharedMap map) {
  return Kept().published[size_t(map)].count;
}

const EventMapEntry* FrameEventMap() {
  return Kept().frameMap.data() + 1;
}
const EventMapEntry* AppCommandMap() {
  return Kept().appMap.data() + 1;
}
const EventMapEntry* ArrangeCommandMap() {
  return Kept().arrangeMap.data() + 1;
}
const EventMapEntry* ToolCommandMap() {
  return Kept().toolMap.data() + 1;
}
const EventMapEntry* SpareCommandMap() {
  return Kept().spareMap.data() + 1;
}
const EventMapEntry* DocumentCommandMap() {
  return Kept().documentMap.data() + 1;
}

size_t CommandMapSize(SharedMap map) {
  return Kept().sharedMaps[size_t(map)].rows.size();
}

size_t FrameEventMapSize() {
  return Kept().frameMapSpec.rows.size();
}

void FillCommandMap(SharedMap map) {
  Fill(Kept().sharedMaps[size_t(map)]);
}

void BuildFrameEventMap() {
  Fill(Kept().frameMapSpec);
}

void ResetCommandMaps() {
  auto empty = [](const MapSpec& spec) {
    for (size_t i = 0; i < spec.rows.size() + 2; ++i) framework::InitEventMapEnd(spec.storage + i);
    *spec.filled = false;
  };
  for (const MapSpec& spec : Kept().sharedMaps) empty(spec);
  empty(Kept().frameMapSpec);
  Kept().bound.fill(nullptr);
  BoundTools().clear();
  Kept().published.fill(Publication{});
}

void BindCommandTarget(CommandTarget which, CEventTarget* target) {
  if (which == T::kNone || which >= T::kCount || which == T::kToolCommand) return;
  Kept().bound[size_t(which)] = target;
  RebindAll([which](const Row& row) { return row.target == which; }, target);
  // The frame's default: its end entry.
  if (which == Kept().frameMapSpec.defaultTarget && *Kept().frameMapSpec.filled)
    Kept().frameMap[Kept().frameMapSpec.rows.size() + 1].target = target;
}

void BindToolCommand(uint16_t buttonId, CEventTarget* command) {
  if (command)
    BoundTools()[buttonId] = command;
  else
    BoundTools().erase(buttonId);
  RebindAll(
      [buttonId](const Row& row) { return row.target == T::kToolCommand && row.id == buttonId; },
      command);
}

CEventTarget* BoundCommandTarget(CommandTarget which) {
  return which < T::kCount ? Kept().bound[size_t(which)] : nullptr;
}

CEventTarget* BoundToolCommand(uint16_t buttonId) {
  auto it = BoundTools().find(buttonId);
  return it == BoundTools().end() ? nullptr : it->second;
}

size_t ToolCommandCount() {
  size_t n = 0;
  for (const MapSpec& spec : Kept().sharedMaps)
    for (const Row& row : spec.rows) n += row.target == T::kToolCommand;
  return n;
}

uint16_t ToolCommandId(size_t index) {
  for (const MapSpec& spec : Kept().sharedMaps)
    for (const Row& row : spec.rows)
      if (row.target == T::kToolCommand && index-- == 0) return row.id;
  return 0;
}

}  // namespace app
