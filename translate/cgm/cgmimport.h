// The import side of the graphics filters: a filter that decodes a foreign picture hands it
// over as a stream of CGM elements (class * 256 + id, the library's own codes among them)
// through CgmImportCallback. The callback keeps the picture's state (VDC mapping, attributes,
// bundles, colour tables, fonts, replies to the filter's inquiries) and turns the elements
// into symbols on one page: lines, rectangles, ellipses and arcs, paths, compound figures,
// pictures of segments, texts and bitmaps of cell arrays.
//
// Every element is foreign data: a count or length that does not fit the element's data
// skips the element with a line in the translation log; the symbols so far stay.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/page.h"
#include "document/shape.h"
#include "document/symbol.h"
#include "foundation/byteorder.h"
#include "foundation/sharedobject.h"
#include "graphics/fontrecord.h"
#include "nativefile/itemsymbols.h"
#include "platform/outside/translator.h"
#include "translate/stream/symbollists.h"
#include "win/windows.h"

namespace translate {

class CSymbolCollector;

// The element codes the import handles by name.
enum : uint16_t {
  CGMCODE_BEGIN_METAFILE = 1,
  CGMCODE_END_METAFILE = 2,
  CGMCODE_BEGIN_PICTURE = 3,
  CGMCODE_BEGIN_PICTURE_BODY = 4,
  CGMCODE_END_PICTURE = 5,
  CGMCODE_BEGIN_SEGMENT = 6,
  CGMCODE_END_SEGMENT = 7,
  CGMCODE_COLOUR_INDEX_PRECISION = 264,
  CGMCODE_MAXIMUM_COLOUR_INDEX = 265,
  CGMCODE_FONT_LIST = 269,
  CGMCODE_VDC_EXTENT = 518,
  CGMCODE_BACKGROUND_COLOUR = 519,
  CGMCODE_DEVICE_VIEWPORT = 520,
  CGMCODE_VIEWPORT_MODE = 524,     // library code 2/12: mode, metric factor
  CGMCODE_VIEWPORT_MAPPING = 525,  // library code 2/13: isotropy, alignments
  CGMCODE_AUXILIARY_COLOUR = 771,
  CGMCODE_BEGIN_FIGURE = 780,  // library code 3/12
  CGMCODE_END_FIGURE = 781,    // library code 3/13
  CGMCODE_NEW_REGION = 782,    // library code 3/14
  CGMCODE_POLYLINE = 1025,
  CGMCODE_DISJOINT_POLYLINE = 1026,
  CGMCODE_TEXT = 1028,
  CGMCODE_RESTRICTED_TEXT = 1029,
  CGMCODE_POLYGON = 1031,
  CGMCODE_CELL_ARRAY = 1033,
  CGMCODE_GDP = 1034,
  CGMCODE_RECTANGLE = 1035,
  CGMCODE_CIRCLE = 1036,
  CGMCODE_ARC_3POINT = 1037,
  CGMCODE_ARC_3POINT_CLOSE = 1038,
  CGMCODE_ARC_CENTRE = 1039,
  CGMCODE_ARC_CENTRE_CLOSE = 1040,
  CGMCODE_ELLIPSE = 1041,
  CGMCODE_ELLIPTICAL_ARC = 1042,
  CGMCODE_ELLIPTICAL_ARC_CLOSE = 1043,
  CGMCODE_ESCAPE = 1537,
  CGMCODE_EXTENT_INQUIRY = 2051,  // library code 8/3
  CGMCODE_PENDING_ITEMS = 3842,   // library code 15/2
  CGMCODE_LIBRARY_15_3 = 3843,
};

// The import phases.
enum : int16_t {
  CGMPHASE_CLOSED = -1,
  CGMPHASE_PREPARED = 1,
  CGMPHASE_METAFILE = 2,
  CGMPHASE_PICTURE = 4,
  CGMPHASE_BODY = 8,
  CGMPHASE_PICTURE_ENDED = 16,
  CGMPHASE_FIGURE = 32,
};

// The bundle markers: one per aspect of ASPECT SOURCE FLAGS (0..17).
enum : int16_t {
  CGMASPECT_LINE_FIRST = 0,
  CGMASPECT_MARKER_FIRST = 3,
  CGMASPECT_TEXT_FIRST = 6,
  CGMASPECT_FILL_FIRST = 11,
  CGMASPECT_FILL_COLOUR = 12,
  CGMASPECT_EDGE_FIRST = 15,
  CGMASPECT_COUNT = 18,
};

// One font of FONT LIST.
struct CgmFontEntry {
  int16_t fontClass = 0;
  int16_t weight = 5;
  int16_t width = 5;
  int16_t posture = 1;
  std::string face;
};
// The entry of a CGM font name: keywords of class, weight, width and posture cut out, the
// rest the face.
CgmFontEntry MapCgmFontName(const std::string& name);

// The line ends of lines or edges (escapes -17, -36, -41).
struct CgmLineEnd {
  int16_t style = 0;
  int16_t values[2] = {0, 0};
};

using CgmRgb = std::array<uint8_t, 3>;

struct CgmImportState {
  std::string importName;
  uint8_t extentReply[12] = {0, 0, 0, 0, 0xFF, 0x7F, 0xFF, 0x7F, 0xFF, 0x7F, 0xFF, 0x7F};
  int16_t hatchBounds[2] = {-33, 6};
  int16_t patternBounds[2] = {0, 42};
  int16_t phase = CGMPHASE_CLOSED;
  int16_t segment[5] = {};
  int16_t colourIndexPrecision = 16;
  int16_t maximumColourIndex = 255;
  std::array<CgmFontEntry, 32> fonts;
  int16_t fontCount = 0;
  int16_t vdcExtent[4] = {0, 0, 32767, 32767};
  double xScale = 0;
  double yScale = 0;
  int16_t viewportMode = 0;
  double metricScale = 1.0;
  int16_t isotropy = 1, horizontalAlignment = 1, verticalAlignment = 1;
  int16_t auxiliaryColour = 0;
  int16_t escape11[2] = {};
  // Lines, markers, texts, fills, edges.
  int16_t lineBundle = 1, lineType = 1, lineWidth = 0, lineColour = 1;
  int16_t markerBundle = 1, markerType = 3, markerSize = 0, markerColour = 1;
  int16_t textBundle = 1, fontIndex = 0, textPrecision = 0;
  double expansion = 1.0, spacing = 0.0;
  int16_t textColour = 1;
  double orientation[4] = {0, 1, 1, 0};  // up x, up y, base x, base y
  int16_t textPath = 0;
  uint8_t alignment[20] = {};
  double characterHeight = 0;
  int16_t underlineMode = 0, underlineColour = 1;
  int16_t textMode2 = 0;
  int16_t textMode3[4] = {};
  int16_t fillBundle = 1, interiorStyle = 1, hatchIndex = 1, patternIndex = 1, fillColour = 1;
  int16_t fillReference[2] = {};
  uint8_t patternSize[8] = {};
  int16_t edgeBundle = 1, edgeType = 1, edgeWidth = 0, edgeColour = 1, edgeVisibility = 0;
  int16_t bundleMarkers[CGMASPECT_COUNT] = {};
  CgmLineEnd lineEnds[2], edgeEnds[2];
  int16_t lineMode = 0, edgeMode = 0;
  int16_t escape10[3] = {};
  int16_t escape26[5] = {};
  int16_t backgroundIndex = 0;
  // The colour tables live in the blocks of the prepare step: as declared, in use, alternate.
  uint8_t* declared = nullptr;
  uint8_t* inUse = nullptr;
  uint8_t* alternate = nullptr;
  int16_t highestValid = -1;
  uint8_t library5_127[14] = {};
  // The reply buffer, its size, the bytes not yet read and the read offset.
  uint8_t* reply = nullptr;
  uint16_t replySize = 0;
  uint16_t replyPending = 0;
  uint16_t replyRead = 0;
  uint16_t replyWrite = 0;
  uint16_t secondSize = 0;
  std::string texts[4];
  int16_t value6 = 0;
  int32_t value46 = 0;
  int32_t pendingItems = 0;
  // The six blocks of the prepare step (reply, second, 512 bytes, three colour tables).
  HGLOBAL blocks[6] = {};
};

// One open segment (a picture being filled) or figure (a compound being filled).
struct CgmGroupEntry {
  foundation::SharedRef<document::CSymbol> picture;
  foundation::SharedRef<document::CShape> compound;
  int16_t kind = 0;  // 3 segment, 1 figure
  std::unique_ptr<SymbolList> region;
  std::string name;
};

struct CgmImportContext {
  CgmImportContext();
  ~CgmImportContext();
  CgmImportContext(const CgmImportContext&) = delete;
  CgmImportContext& operator=(const CgmImportContext&) = delete;

  std::unique_ptr<CgmImportState> state;
  std::unique_ptr<document::CPage> page;
  document::CLayer* layer = nullptr;  // the page's current layer
  int16_t layerValues[2] = {1, 1};
  std::vector<CgmGroupEntry> stack;
  std::string elementName;
  int16_t alternateAnnounced = 0;
  int16_t alternateLoaded = 0;
  // The filter runs in the program's process: a cell array may refer to its cells.
  bool producerInProcess = false;
  // The translation log's line for a skipped element; null logs nothing.
  void (*log)(const std::string& line) = nullptr;
  // How many elements were skipped as malformed.
  uint32_t skipped = 0;
};

// Makes the context with its defaults and makes it the one the callback reaches (null when
// memory runs out); destroying it clears that.
std::unique_ptr<CgmImportContext> CreateCgmImportContext();
// The page the context made (null when nothing arrived); the caller owns it.
std::unique_ptr<document::CPage> TakeCgmImportPage(CgmImportContext& context);

// The filter's record callback: operations CGMOP_*.
int16_t CgmImportCallback(int16_t operation, void* record, int32_t count);

// One element (4-byte header, then the data); 1 for escape 0, else 0. length bounds the
// record: the element's own data length is cut to what it holds.
int16_t ConvertCgmElement(uint8_t* element, uint32_t length, CgmImportContext& context);

// ---- the parts of the conversion, for the element table and the primitives

// A view of an element's data.
struct CgmData {
  const uint8_t* bytes = nullptr;
  uint32_t size = 0;
  bool Has(uint32_t at, uint32_t n) const { return at <= size && n <= size - at; }
  int16_t I16(uint32_t at) const { return Has(at, 2) ? int16_t(foundation::Le16(bytes + at)) : 0; }
  double Real(uint32_t at) const;
  int32_t I32(uint32_t at) const;
};

void ConvertCgmEscape(const CgmData& data, uint8_t* element, CgmImportContext& context);
void ConvertCgmPrimitive(uint16_t code, const CgmData& data, CgmImportContext& context);
void ConvertCgmGdp(const CgmData& data, CgmImportContext& context);
void ImportCgmCellArray(const CgmData& data, CgmImportContext& context);
void ImportCgmText(const CgmData& data, bool restricted, CgmImportContext& context);

// A VDC point in drawing units.
geometry::PointL MapCgmPoint(const CgmImportState& state, double x, double y);
// The attribute state the builders take.
nativefile::CgmAttributes CgmAttributesOf(const CgmImportState& state);
// The font of an imported text at the state's attributes; its height in drawing units.
graphics::FontRecord CgmTextFont(const CgmImportState& state);
// The [translation] ImCapHeightAdj setting (default 1.269).
double CgmCapHeightAdjust();
// Adds a shape (wrapped in a shape symbol) or a symbol where the stack says, with the
// element name and, for shapes, the attributes.
void AddCgmShape(document::CShape* shape, bool filled, CgmImportContext& context);
void AddCgmSymbol(document::CSymbol* symbol, CgmImportContext& context);
// A line of the log for a skipped element.
void SkipCgmElement(uint16_t code, const char* why, CgmImportContext& context);
// The index in use nearest the colour.
int16_t NearestCgmColour(const CgmImportState& state, const CgmRgb& rgb);

}  // namespace translate
