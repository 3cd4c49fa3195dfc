// Drawing files: a RIFF form "ONX " holding the version chunk "itpd", the drawing's
// property chunk "prop" and one LIST chunk per document part, in the order of the drawing's
// part list. Parts are made by the factories of their kinds in the task's registry; a part
// of a kind without one is kept raw and written back byte for byte.
//
// Reading stops at the first part-level error. A part that runs out of its chunk's data was
// cut short: that is an error (2,6), so that a damaged drawing never opens as a smaller
// one that a later save would write over the file.
#pragma once

#include <cstdint>
#include <string>

#include "document/drawing.h"
#include "foundation/taskregistry.h"
#include "stream/drawingstream.h"
#include "win/windows.h"

namespace nativefile {

// An entry of a part filter: what to do with the parts of a kind.
enum : uint16_t {
  PARTFILTER_SKIP = 0,                   // skip these, read the kinds no entry names
  PARTFILTER_ALL = 1,                    // read every part of the kind
  PARTFILTER_FIRST = 2,                  // read the first part of the kind
  PARTFILTER_FIRST_DONE = 3,             // (mode 2 once its part was read)
  PARTFILTER_FIRST_WITH_CHUNK = 4,       // the first whose list begins with the chunk
  PARTFILTER_FIRST_WITH_CHUNK_DONE = 5,  // (mode 4 once its part was read)
};
struct PartFilterEntry {
  uint16_t kind = 0;
  uint16_t mode = 0;
  uint32_t chunk = 0;
};

// The registry keys of the part factories (document::PartFactory) and of the older-format
// reader.
constexpr uint32_t PartFactoryKey(uint16_t kind) {
  return foundation::MakeHandlerKey(1, kind);
}
constexpr uint32_t SecondPartFactoryKey(uint16_t kind) {
  return foundation::MakeHandlerKey(2, kind);
}
inline constexpr uint32_t kOlderFormatReaderKey = foundation::MakeHandlerKey(3, 15);
// (drawing, file name, 0) -> 1 when the drawing was read.
using OlderFormatReader = int16_t (*)(document::CDrawing& drawing, const char* fileName,
                                      int16_t reserved);

// What a failed read or write of a drawing met: the stream's error code (0 when a writer
// failed without one: what it was to write has no stored form), where in the drawing it
// stopped, and in what: the file itself (its creation, its close), the drawing's properties,
// or a part (its list type, and whether it is the master page's list).
struct DrawingFileFailure {
  enum Where : uint8_t { FILE_ITSELF, PROPERTIES, PART };
  Where where = FILE_ITSELF;
  uint32_t error = 0;
  stream::StreamFailurePlace place;
  uint32_t partType = 0;
  bool masterPage = false;
};

// Reads the file named by the drawing (or, for a memory block, the block, which stays its
// owner's) into the drawing: its property list and its parts, appended to its part list. A
// filter (modes are put back when reading ends) chooses the parts. A failed read tells what
// it met through failure, when given.
[[nodiscard]] int16_t ReadDrawingFile(PartFilterEntry* filter, uint16_t filterCount,
                                      uint32_t* readerParameterPointer, uint32_t readerParameter,
                                      document::CDrawing& drawing, HGLOBAL block = 0,
                                      DrawingFileFailure* failure = nullptr);
// Writes the drawing to the file it names. methodAndFlags: the block method in the high
// word, the stream's flags in the low word; with the memory flag the new block is handed
// out through blockOut. A failed write leaves no file.
[[nodiscard]] int16_t WriteDrawingFile(const document::CDrawing& drawing, uint32_t readerParameter,
                                       uint32_t* readerParameterPointer, uint32_t methodAndFlags,
                                       HGLOBAL* blockOut = nullptr);
// The same into the named file instead of the one the drawing names; a failed write tells
// what it met through failure, when given.
[[nodiscard]] int16_t WriteDrawingFileAs(const document::CDrawing& drawing,
                                         const std::string& fileName, uint32_t methodAndFlags,
                                         DrawingFileFailure* failure = nullptr);
// Adds one part at the end of the drawing's existing file.
[[nodiscard]] int16_t AppendPartToDrawingFile(const document::CDocumentPart& part,
                                              uint32_t methodAndFlags, uint32_t readerParameter,
                                              uint32_t* readerParameterPointer,
                                              const document::CDrawing& drawing);
// Saves one part into the file: appended when the file has no list of the part's type yet,
// in place of that list (every list of the type) when it has, or a new file holding only
// this part.
[[nodiscard]] int16_t SavePartToFile(const document::CDocumentPart& part,
                                     const std::string& fileName);

// The list type a part is written under: its chunk id, or its kind's.
uint32_t ListTypeOfPart(const document::CDocumentPart& part);

// The handlers every task starts with: the factories of the page list (1,10), palette (1,2),
// thumbnail (1,20), multimedia table (1,28) and item list (1,30) parts.
void RegisterDefaultFileHandlers();

}  // namespace nativefile
