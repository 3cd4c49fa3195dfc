// The import state of the older drawing format, which the metafile conversion reuses: the
// drawing and page list being filled, the record store of the element records, the font
// table, the layer records, the page values and grid, the tiling of symbols over pages, and
// the tables of fill patterns and entries that records 28 and 30 fill.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "document/drawing.h"
#include "document/page.h"
#include "document/recordstore.h"
#include "document/symbolfill.h"
#include "document/tiling.h"
#include "foundation/taskregistry.h"
#include "win/gdi.h"
#include "win/windows.h"

namespace nativefile {

inline constexpr int16_t kOldUnitsPerInch = 480;
inline constexpr double kInternalUnitsPerInch = 25400.0;
inline constexpr int16_t kOldMaxLayer = 63;
inline constexpr int16_t kOldFirstTextProperty = 750;
inline constexpr int16_t kOldLastTextProperty = 999;
// (4, 17): asks whether a drawing over several pages is split up into pages (0) or put on one
// enlarged page (1).
using TilingModeQuery = int16_t (*)();
inline constexpr uint32_t kTilingModeKey = foundation::MakeHandlerKey(4, 17);

// For the time of one read, a drawing over several pages goes on one enlarged page without
// asking; the question before is put back after.
class CScopedOnePageAnswer {
 public:
  CScopedOnePageAnswer()
      : m_previous(foundation::LookupTaskHandlerAs<TilingModeQuery>(kTilingModeKey)) {
    foundation::RegisterHandlerAs<TilingModeQuery>(kTilingModeKey, &AnswerOnePage);
  }
  ~CScopedOnePageAnswer() {
    foundation::RegisterHandlerAs<TilingModeQuery>(kTilingModeKey, m_previous);
  }
  CScopedOnePageAnswer(const CScopedOnePageAnswer&) = delete;
  CScopedOnePageAnswer& operator=(const CScopedOnePageAnswer&) = delete;

 private:
  static int16_t AnswerOnePage() { return 1; }
  TilingModeQuery m_previous;
};

// One layer's values as records 9, 10, 17, 23 and 29 leave them.
struct OldLayerRecord {
  int16_t value29 = 0;
  int16_t value17 = 1;
  int32_t value10 = 0;
  std::string name;
  uint32_t color = 0;
};

struct COldFormatImport {
  document::CDrawing* drawing = nullptr;
  document::CPageListPart* pageList = nullptr;
  int16_t result = 0;
  int16_t stringCount = 0;
  int16_t currentLayer = 0;
  HDC infoDC = 0;  // an information context on the display
  int32_t pageColor = -1;
  int32_t secondColor = -1;
  // Record 27: printable width and height, left and top margins, right and bottom margins.
  int16_t pageValues[6] = {};
  document::TilingState tiling;
  int16_t unitsPerInch = kOldUnitsPerInch;
  int16_t metric = 0;
  int16_t grid[3] = {16, 16, 1};
  int16_t value16 = 0;
  int16_t nextTextProperty = kOldFirstTextProperty;
  double scale = kInternalUnitsPerInch / kOldUnitsPerInch;
  std::array<std::array<uint8_t, 5>, 64> entries30 = {};
  std::array<std::array<uint8_t, 8>, 64> patterns = {};
  std::vector<LOGFONT> fonts;
  std::array<std::optional<OldLayerRecord>, kOldMaxLayer + 1> layers;
  // The record store of the element records (made with the import state).
  HLOCAL store = 0;
  int16_t elementVersion = 5;
  int16_t fileVersion = 2;
  // The page offset in item units and whether bounds are recomputed.
  int16_t pageOffset[2] = {0, 0};
  int16_t keepBounds = 1;
  // Room added between the lines of every text, in drawing units.
  int32_t textSpacing = 0;
  // The elements are a metafile picture's, in the units of its content box, which the
  // picture's placement puts onto its frame: their pens scale with it, and their texts carry
  // the font's character width (41) and the spacing array (the data block) of the records.
  bool metafilePicture = false;
  // Texts keep their own blocks instead of becoming the text layer's symbols: the symbols are
  // only drawn, then freed.
  bool keepTextBlocks = false;
  // The symbol fill a compound of kind 27 or 28 leaves for the symbol builder; gone after
  // every element.
  std::unique_ptr<document::CSymbolFill> symbolFill;

  COldFormatImport() = default;
  COldFormatImport(const COldFormatImport&) = delete;
  COldFormatImport& operator=(const COldFormatImport&) = delete;
  ~COldFormatImport();
};

// Prepares the state for an import into drawing (null for a conversion that only builds
// symbols): the information context, the record store, the mode and page handlers of the
// task's registry (without a mode handler (4, 17) every symbol goes on the first page, which
// is enlarged). False when the context or the store cannot be made.
[[nodiscard]] bool InitOldFormatImport(COldFormatImport& state, document::CDrawing* drawing);
// Deletes the information context, destroys the record store, frees the tables.
void FreeOldFormatImport(COldFormatImport& state);

// The index of the font whose face name equals face, or -1.
int16_t FindOldFormatFont(const COldFormatImport& state, const char* face);
// Appends a font; its index, or -1 when memory runs out.
int16_t AddOldFormatFont(COldFormatImport& state, const LOGFONT& font);

// The scale factor from the units per inch and the metric flag; a units value of 0 or less
// keeps the previous factor.
void RecomputeOldScale(COldFormatImport& state);

// The layer that receives symbols on the page of index: pages are appended up to it (the
// first page when there is none), and in it layers up to the current layer index (at most
// 63), each made current. Null when a page or layer cannot be made.
document::CLayer* SelectItemPageLayer(COldFormatImport& state, int32_t pageIndex);

}  // namespace nativefile
