// Linked text: the blocks of a text that flows from shape to shape form a chain. Every block
// of a chain points to one chain cell, which holds the chain's list of blocks in text order;
// the first is the head. The blocks share the head's layout, each with its own frame in its
// engine context, and the head's record holds the text's runs and formats: every operation on
// the text of a chained block goes to the head.
//
// Only text flowing in a shape (not frame text, not path text) is linked. A chain begins with
// the first link of a block that has none, and ends when one block is left or its list is
// empty.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/sharedobject.h"
#include "geometry/bounds.h"
#include "graphics/fontrecord.h"
#include "graphics/interiorfill.h"
#include "text/textrecord.h"

namespace document {
class CTextSymbol;
}

namespace text {

class CTextBlock;

// The blocks of a chain in text order. The list holds plain pointers: it adds no references.
struct TextChain {
  std::vector<CTextBlock*> blocks;
};

// What every block of one chain points to. The cell is the chain's identity in a drawing
// stream (the stream numbers it when the chain's first block is written); it is owned by the
// chain's blocks, never held by reference, and cannot be copied.
struct TextChainCell : foundation::CSharedObject {
  [[nodiscard]] CSharedObject* Clone() const override { return nullptr; }
  TextChain* chain = nullptr;
};

// A new empty list in the cell; false when memory runs out.
bool NewTextChain(TextChainCell& cell);
// The number of blocks (0 for no cell or no list).
uint32_t ChainCount(const TextChainCell* cell);
// The head (null for an empty list) with the position of the next entry.
CTextBlock* ChainHead(uint32_t* position, const TextChainCell* cell);
// The block at the position (null past the end), advancing it.
CTextBlock* ChainNext(uint32_t& position, const TextChainCell* cell);
CTextBlock* ChainLast(const TextChainCell* cell);
bool ChainContains(const TextChainCell* cell, const CTextBlock* block);
// Appends a block; false when the list cannot grow.
bool AddToChain(CTextBlock* block, TextChainCell& cell);
// Every listed block leaves the chain (its chain member cleared); the list is deleted and
// the cell cleared. The cell itself is the caller's.
void DissolveTextChain(TextChainCell& cell);

// The head of the block's chain, or the block itself when it is not chained.
CTextBlock& ChainHeadOf(CTextBlock& block);
const CTextBlock& ChainHeadOf(const CTextBlock& block);

// The head's values, and changes applied to the head's record.
const graphics::CLineFill* GetChainAttrObject(const CTextBlock& block);
const graphics::CInteriorFill* GetChainBackground(const CTextBlock& block);
// A copy of the background becomes the head's (null: none); false when memory runs out.
bool SetChainBackground(const graphics::CInteriorFill* background, CTextBlock& block);

// Appends the source block, with every block of its chain, to the end of the target's chain.
// Refused (0) for frame text or path text on either side and for a block linked to itself;
// else the result of the last insertion (1).
int16_t LinkTextBlocks(CTextBlock& source, CTextBlock& target);
// Takes the block out of its chain: it gets a layout of its own with an empty frame, and a
// chain of two is dissolved, the other block keeping the text. 0 for frame text, path text or
// a block that is not chained, else DetachFromChain's result.
int16_t UnlinkTextBlock(CTextBlock& block);
// The common part of unlinking and of a chained block's destruction, for chains of two or
// more blocks: the frame leaves the engine's chain (the text it showed goes on in the others),
// the block leaves the list and gets a layout of its own. 1, or 0 on an engine failure (the
// block then stays in the list).
int16_t DetachFromChain(CTextBlock& block, TextChainCell& cell);
// The first block of a chain of two or more whose frame contains the point (edges included);
// null when none does or the chain is shorter.
CTextBlock* FindChainBlockAt(geometry::PointL point, const TextChainCell* cell);
// The frame of the last block of the block's chain whose frame contains the point; the
// block's own frame when it is not chained or no frame contains it.
const FrameDescriptor* FindChainFrameAt(geometry::PointL point, const CTextBlock& block);
// Copies every block of the chain, gives copy k to the k-th owner and links the copies into a
// new chain; the new chain's cell (null when nothing was copied). A copy that cannot be made is
// left out.
TextChainCell* CopyTextChain(const std::vector<document::CTextSymbol*>& owners,
                             const TextChainCell* cell);

}  // namespace text
