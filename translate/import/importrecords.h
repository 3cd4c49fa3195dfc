// The record reader of a vector import: the callback a translator module calls with each
// block of translator records, the handlers of the four record classes, and the builders
// that turn primitives into symbols placed in the innermost open group or, at the top
// level, in the state's collected list.
//
// The blocks are foreign bytes: every record is framed against the block before its
// handler runs, every field read stops at the record's end (a record shorter than its
// fields is refused), handles are checked against the sizes their counts need, strings
// are cut to their fields, and the stacks, nesting and includes are bounded.
#pragma once

#include <cstdint>

#include "document/page.h"
#include "translate/import/importstate.h"
#include "win/windows.h"

namespace document {
class CShape;
class CSymbol;
}  // namespace document

namespace translate {

// The layer that receives an import's symbols: a layer of its own class, made empty.
class CSymbolCollector : public document::CLayer {
 public:
  CSymbolCollector() = default;
  ~CSymbolCollector() override;
};

// The callback: reads every record of the block into the state. 1 when all were accepted;
// 0 when one was refused ("CLASS %i CODE %i" in the state's textBuffer, the symbols made
// so far kept) or the state or block could not be locked.
int16_t ReadImportRecords(uint16_t stateHandle, uint16_t block);

// The class handlers: 1 to go on, 0 to refuse the record. They read the record through
// state.reader.
int16_t ReadGeneralRecord(ImportState& state, int16_t code);
int16_t ReadAttributeRecord(ImportState& state, int16_t code);
int16_t ReadPrimitiveRecord(ImportState& state, int16_t code);
int16_t ReadCommentRecord(ImportState& state, int16_t code, uint32_t length);

// The modes of AddImportedShape.
enum : int16_t {
  ADDMODE_COMPOUND_END = 0,  // the shape of a compound that ends
  ADDMODE_SHAPE = 1,         // a new shape
  ADDMODE_SYMBOL = 2,        // a finished symbol
  ADDMODE_GROUP_END = 3,     // the container of a group that ends
};
// Builds a shape symbol on the shape (modes 0 and 1) or takes the symbol (2 and 3), pops
// the group entry (0 and 3), places the symbol and gives it the current attributes. The
// symbol placed, or null when memory ran out (the element is then left out).
document::CSymbol* AddImportedShape(ImportState& state, document::CShape* shape,
                                    document::CSymbol* symbol, int16_t mode);
// The line and interior fill of the current attributes, for shapes; text only when
// textTakesPaint is 1; pictures never.
void ApplyImportAttributes(const ImportState& state, document::CSymbol& symbol);
// With a pending element transform: turns the current symbol about its reference point.
void RotateImportedSymbol(ImportState& state);
// Ends the innermost group: its container (kind 2) or compound shape is placed.
void EndImportGroup(ImportState& state);

// Whether an included file's name may be read: relative, without a drive, "..", or a file
// already open, within the depth limit. The name resolved beside the imported file.
bool ResolveIncludeName(const ImportState& state, const char* name, std::string& resolved);

}  // namespace translate
