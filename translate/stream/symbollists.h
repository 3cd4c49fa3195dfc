// The operations on symbol lists that the imports and the drawing translators share:
// walking, releasing and moving list items, emptying the layers of a page into a list,
// finding layers by name and children in pictures, closing a figure region into a
// compound shape, fitting curves over a compound shape, and the picture of a dimension.
#pragma once

#include <cstdint>

#include "document/page.h"
#include "document/sharedlist.h"
#include "document/symbol.h"
#include "geometry/bounds.h"

namespace document {
class CCompoundShape;
class CDimensionSymbol;
class CMetafileSymbol;
}  // namespace document

namespace translate {

using SymbolList = document::SharedList<document::CSymbol>;

// Calls the callback with each item's slot, front to back, while it answers non-zero; the
// position at which it answered 0, or null.
using ListItemCallback = int16_t (*)(foundation::SharedRef<document::CSymbol>& slot,
                                     void* argument);
SymbolList::Position ForEachListItem(ListItemCallback callback, void* argument, SymbolList& list);
// The search callback that finds a held object: 0 (stop, found) when the slot holds the
// symbol the argument points at (an empty slot holds null), else 1.
int16_t MatchHeldValue(foundation::SharedRef<document::CSymbol>& slot, void* argument);
// The position of the first item that holds the symbol (null finds the first empty slot);
// null when the list does not hold it.
SymbolList::Position FindHeldItem(const document::CSymbol* symbol, SymbolList& list);
// Releases the node's reference and removes the node.
void ReleaseListItemAt(SymbolList::Position position, SymbolList& list);
// Releases every item, front to back, and empties the list.
void ReleaseListItems(SymbolList& list);
// Moves every item of the source to the end of the destination, in order, each keeping its
// count; the destination, or null when either list is missing.
SymbolList* MoveAllListItems(SymbolList* destination, SymbolList* source);
document::CLayer* MoveListToLayer(document::CLayer* layer, SymbolList* source);
// The head item into the slot (the slot's old object released) and off the list; 0 for an
// empty list.
int16_t TakeFirstListItem(foundation::SharedRef<document::CSymbol>& slot, SymbolList& list);
// Every layer's symbols, in layer order, into the list (a new one when none is given; the
// caller owns it); the layers are left empty. Null when a new list cannot be made.
SymbolList* MoveAllLayerSymbols(document::CPage& page, SymbolList* list);
// Releases the head of the first layer's list; nothing for a page without layers or symbols.
void RemoveFirstLayerSymbol(document::CPage& page);
// The first layer whose name equals the text, with A-Z folded to lower case and nothing else.
document::CLayer* FindLayerByName(document::CPage& page, const char* name);
// The object's position in the symbol's child list (a picture's children or a compound's
// members); null when it has none or the object is not there.
SymbolList::Position FindChildPosition(const document::CSymbol* object,
                                       const document::CSymbol* symbol);
// The OR of the symbols' restriction words; 0 for an empty list.
uint32_t CollectChildFlags(const SymbolList& list);
// Makes the node's reference private (a shared object replaced by its clone); the object.
document::CSymbol* GetNodeSymbolUnique(SymbolList::Position node);
// (0, 0, width, height) of the page setup.
geometry::BoundsL& PageSizeRect(geometry::BoundsL& rect, const document::PageSetup& setup);
// 1 when a child is text or a picture holding text at any depth.
int16_t MetafileContainsText(const document::CMetafileSymbol& picture);
// Empties the list into the compound shape: with the flag 0 the items join its members, with
// 1 they become one closed compound of their own whose shape symbol joins them.
void FlushFigureRegion(document::CCompoundShape& compound, SymbolList& list, int16_t regionFlag);
// Fits Bezier curves to every path shape of the compound, nested compounds too; 0 when a fit
// failed (the shapes after it are left as they were).
int16_t FitCurvesInCompound(int32_t tolerance, document::CCompoundShape& compound);
// A new picture of the dimension's lines and label; null when memory runs out.
[[nodiscard]] document::CMetafileSymbol* BuildDimensionPicture(
    const document::CDimensionSymbol& dimension);

}  // namespace translate
