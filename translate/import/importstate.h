// The state of one vector import through a translator module: the attributes the
// attribute records set, the element transform, the matrix and group stacks, the font
// table the translator library picks fonts from, and the list that receives every
// finished top-level symbol. The import driver creates it (CreateImportState), hands its
// handle to the module with ReadImportRecords, and takes the collected symbols at the end.
// Coordinates go through the top matrix into a grid of 480 units per inch (signed 16-bit
// values) and from there into drawing units (25400/480 a grid unit).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/sharedlist.h"
#include "document/symbol.h"
#include "foundation/sharedobject.h"
#include "platform/outside/translator.h"
#include "translate/stream/recordreader.h"
#include "win/windows.h"

namespace document {
class CShape;
}

namespace translate {

// The values the attribute records set. The defaults come from the translator library's
// attribute record (kImportAttributeRecordBytes, ImportAttributesFromRecord).
struct ImportAttributes {
  uint32_t fillColor = 0;
  uint32_t lineColor = 0;
  uint32_t fillColor2 = 0;
  int16_t lineStyle = 0;
  int16_t lineCap = 0;
  int16_t lineJoin = 0;
  int16_t widthMode = 0;
  int16_t fillKind = 0;
  int16_t gradientKind = 0;
  int16_t patternIndex = 0;
  int16_t hatchStyle = 0;
  int16_t fontIndex = 0;
  int16_t realSize = 0;  // kRealSizeFloats: 4-byte reals; otherwise 8-byte
  int16_t textTakesPaint = 0;
  int16_t textFrameWidth = 0;   // grid units
  int16_t textFrameHeight = 0;  // grid units
  double lineWidth = 0;
  double penWidthX = 0;
  double penWidthY = 0;
  double miterValue = 0;
  double resolution = 0;     // source units per inch
  double gradientAngle = 0;  // degrees
  double frame[4] = {};      // left, top, right, bottom
  double extents[4] = {};    // x1, y1, x2, y2
  double currentPoint[2] = {};
  double gradientValue1 = 0;
  double gradientValue2 = 0;
  char creatorName[12] = {};
  int16_t paragraphWords[4] = {};  // the third is the line spacing (source units)
  // Values of records that no builder reads, kept as read.
  int16_t keptWords[12] = {};  // codes 2, 9, 10, 14, 15, 16, 21, 23 by kKeptWord…
  uint32_t backgroundColor = 0;
  double keptReals[4] = {};  // the two further reals of code 12, codes 18 and 19

  int16_t LineSpacing() const { return paragraphWords[2]; }
};
// The attributes from the library's record: the fields in order, little-endian (three
// colours, thirteen words, 22 doubles, the creator's name, four words).
ImportAttributes ImportAttributesFromRecord(const uint8_t* record);

// The element transform of the stream, as read.
struct ElementTransform {
  int16_t kind = kElementTransformKind;
  double angle = 0;  // degrees, times ySign as read
  double value1 = 0;
  double value2 = 0;
  double originX = 0;
  double originY = 0;
  double scaleX = 1;
  double scaleY = 1;
};
// Its 58 bytes, field by field, as the translator library composes them.
void WriteElementTransform(const ElementTransform& t, uint8_t out[kElementTransformBytes]);

// The library's matrix record.
using ImportMatrix = KmMatrix;

// The kinds of group entries.
enum : int16_t {
  GROUPKIND_SYMBOLS = 2,
  GROUPKIND_COMPOUND_CLOSED = 17,
  GROUPKIND_COMPOUND = 20,
};

struct GroupStackEntry {
  foundation::SharedRef<document::CSymbol> container;  // a picture, or null
  foundation::SharedRef<document::CShape> compound;    // a compound shape, or null
  int16_t kind = GROUPKIND_SYMBOLS;
  // A symbol definition's saved attributes.
  std::unique_ptr<ImportAttributes> saved;
  char name[32] = {};
  ElementTransform transform;
};

// One font of the reference device as the translator library picks from (46 bytes).
inline constexpr uint32_t kImportFontEntryBytes = 46;
struct ImportFontEntry {
  int16_t notDevice = 1;  // 0 or 1
  int16_t roman = 0;
  int16_t italic = 0;
  int16_t weightClass = 4;  // 4 below weight 550, else 6
  int16_t family = 0;
  char faceName[32] = {};
};
void WriteImportFontEntry(const ImportFontEntry& e, uint8_t out[kImportFontEntryBytes]);

// Limits that keep a foreign stream bounded.
inline constexpr size_t kMaxImportMatrices = 256;
inline constexpr size_t kMaxImportGroups = 128;
inline constexpr int kMaxIncludeDepth = 8;
inline constexpr uint32_t kImportTextBytes = 272;

class ImportState {
 public:
  ImportState();
  ~ImportState();
  ImportState(const ImportState&) = delete;
  ImportState& operator=(const ImportState&) = delete;

  // The global block that stands for the state in the exchange with the module.
  HGLOBAL handle = 0;
  uint16_t exchangeBlock = 0;
  uint16_t instance = 0;
  HDC refDC = 0;
  ImportAttributes attr;
  ImportAttributes defaults;  // what the library gave, for symbol definitions
  int16_t layersEnded = 0;
  int16_t unitsPerInch = 480;
  int16_t ySign = -1;
  int16_t orientation = 1;
  int16_t nesting = 0;
  double maxWidth = 16384.0;
  double maxHeight = 16384.0;
  ElementTransform elementTransform;
  char textBuffer[kImportTextBytes] = {};
  char elementName[32] = {};
  int16_t japaneseText = 0;
  int16_t transformPending = 0;
  std::vector<ImportMatrix> matrixStack;
  std::vector<GroupStackEntry> groupStack;
  ImportMatrix scaleMatrix{};
  char faceName[32] = {};
  std::vector<uint8_t> fontTable;  // fontCount entries of kImportFontEntryBytes
  int16_t fontCount = 0;
  // Every finished top-level symbol, in order.
  document::SharedList<document::CSymbol> collected;
  document::CSymbol* currentSymbol = nullptr;
  const document::CShape* currentShape = nullptr;

  // The record being read, while its handler runs.
  VectorFieldReader* reader = nullptr;
  // The file the import reads (includes are named relative to it) and the files being
  // read at present, outermost first.
  std::string sourceFile;
  std::vector<std::string> openFiles;
};

// A new state in a movable global block (the state's handle); 0 when memory runs out.
// The attributes come from the translator library's defaults (ordinal 86).
HGLOBAL NewImportState(uint16_t exchangeBlock, uint16_t instance, HDC refDC);
// The state of a handle; null for a block that is not one.
ImportState* LockImportState(HGLOBAL handle);
void UnlockImportState(HGLOBAL handle);
// Frees the state and its block.
void FreeImportState(HGLOBAL handle);

// The value truncated to 32 bits (saturated, NaN 0), then kept to 16.
int16_t ImportGridValue(double value);
// value + 0.5001 (positive) or - 0.5001 (negative), truncated to 32 bits, saturated.
int32_t RoundToLong(double value);
// A grid value in drawing units (25400/480 a unit, truncated).
int32_t GridToDrawing(int32_t grid);

// The picture mapping from the resolution and the extents; 0 when the matrix cannot be
// pushed.
int16_t SetUpImportMapping(ImportState& state);
int16_t PushImportMatrix(ImportState& state, const ImportMatrix& matrix);
// Copies the top entry; 0 when the stack is empty (out is then the identity).
int16_t PeekImportMatrix(const ImportState& state, ImportMatrix& out);
int16_t PopImportMatrix(ImportState& state);
// Pushes the top matrix composed with the element transform; 0 without a top matrix.
int16_t ApplyElementTransform(ImportState& state);
int16_t PushGroupEntry(ImportState& state, GroupStackEntry&& entry);
GroupStackEntry* PeekGroupEntry(ImportState& state);
void PopGroupEntry(ImportState& state);

// A length in source units in grid units, through the top matrix (useCurrent) or the
// scale matrix; the rotation of the matrix is taken out first. The X and Y forms keep it.
int16_t ScaleImportLength(const ImportState& state, double length, bool useCurrent);
int16_t ScaleImportLengthX(const ImportState& state, double length, bool useCurrent);
int16_t ScaleImportLengthY(const ImportState& state, double length, bool useCurrent);

// A point through the top matrix, as grid values.
struct GridPoint {
  int16_t x = 0;
  int16_t y = 0;
};
GridPoint ImportGridPoint(const ImportState& state, double x, double y);

}  // namespace translate
