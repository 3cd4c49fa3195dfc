/*
 * Joins text blocks into a chain whose members share one engine layout, so that a single text runs
 * through their frames in list order. The members reach that list through a shared cell, and its
 * first block is the head: the layout names it as owner, and the text's runs and the chain's
 * attributes are kept in its record. LinkTextBlocks moves a block's frame into the target's layout
 * behind the last member's frame; UnlinkTextBlock undoes this through DetachFromChain, which gives
 * the block an empty layout of its own. A cell goes once fewer than two blocks would be left in
 * it. CopyTextChain rebuilds a chain from copies by the same linking.
 */
#include "text/textchain.h"

#include <algorithm>
#include <memory>

#include "document/textsymbol.h"
#include "foundation/alloc.h"
#include "text/chainundo.h"
#include "text/framelink.h"
#include "text/styledtext.h"
#include "text/textblock.h"
#include "textengine/changelist.h"
#include "textengine/engineresult.h"
#include "textengine/entrypoints.h"
#include "textengine/fontcache.h"
#include "textengine/frameops.h"
#include "textengine/glyphrun.h"
#include "textengine/textframe.h"
#include "textengine/textlayout.h"
#include "textengine/textmeasure.h"

namespace text {

using geometry::BoundsL;
using geometry::PointL;
using textengine::CTextLayout;
using textengine::FrameChange;
using textengine::TextFrame;

namespace {

TextFrame* FrameOf(const CTextBlock& block) {
  const TextRecord& r = block.Record();
  return r.frameLink ? LinkFrame(block.Layout(), *r.frameLink) : nullptr;
}

// The edges count as inside: in a rectangle from 0 to 10, x = 10 is a hit, so a point on the
// border shared by two frames lies in both.
bool Contains(const BoundsL& rect, PointL p) {
  return p.x >= rect.left && p.x <= rect.right && p.y >= rect.top && p.y <= rect.bottom;
}

const FrameDescriptor* DescriptorOf(const CTextBlock& block) {
  const TextRecord& r = block.Record();
  return r.frameLink ? r.frameLink->descriptor.get() : nullptr;
}

// Joining moves an engine frame and records its new place in the descriptor, so a plain block or
// one without a descriptor cannot take part.
bool Linkable(const CTextBlock& block) {
  const TextRecord& r = block.Record();
  return !r.plain && !IsFrameText(&r) && !IsPathText(&r) && r.frameLink && r.frameLink->descriptor;
}

// The layout of a chain works for its head: the runs the engine makes go into its list.
void ServeHead(CTextBlock& head) {
  if (CTextLayout* layout = head.Layout()) {
    layout->m_owner = &head;
    layout->m_runList = head.Record().runs.get();
  }
}

// Moves the block's frame, with the text it holds, into the target's layout, which it shares
// from then on, and links the frame behind the insertion point's.
bool MoveIntoChain(CTextBlock& block, CTextBlock& after) {
  CTextLayout* source = block.Layout();
  CTextLayout* target = after.Layout();
  TextFrame* frame = FrameOf(block);
  TextFrame* behind = FrameOf(after);
  // The descriptor keeps its address while the frame changes, which is why it is what the engine
  // gets as the frame's tag; its frame pointer is updated after the link has succeeded.
  FrameDescriptor* descriptor = block.Record().frameLink->descriptor.get();
  if (!source || !target || !frame || !behind || !descriptor) return false;
  TextFrame* moved = nullptr;
  {
    textengine::CTextMeasureScope scope(target);
    const textengine::BandRegion* region =
        frame->mode == textengine::FRAME_REGION
            ? static_cast<const textengine::BandRegion*>(frame->region)
            : nullptr;
    if (!textengine::MoveFrameToLayout(source, frame, target, region,
                                       reinterpret_cast<uintptr_t>(descriptor), &moved) ||
        !moved)
      return false;
    FrameChange* changes = nullptr;
    if (textengine::LinkFrameChains(target->Context(), behind, moved, &changes) !=
        textengine::ENGINE_OK) {
      // The moved frame is already in the target layout but follows no other frame there, so it is
      // deleted rather than left as a stray.
      textengine::DeleteTextFrame(target->Context(), moved, &changes);
      return false;
    }
  }
  // The runs the moved text names stay listed by the head, whatever becomes of the block.
  AddRunsToBlock(ChainHeadOf(after), block.Record());
  descriptor->frame = moved;
  block.ShareLayout(after.SharedLayout());
  return true;
}

}  // namespace

bool NewTextChain(TextChainCell& cell) {
  cell.chain = foundation::TryNew<TextChain>().release();
  return cell.chain != nullptr;
}

uint32_t ChainCount(const TextChainCell* cell) {
  return cell && cell->chain ? uint32_t(cell->chain->blocks.size()) : 0;
}

// Starts a walk: position becomes 1, the index of the member after the head, even when the chain
// is empty.
CTextBlock* ChainHead(uint32_t* position, const TextChainCell* cell) {
  if (position) *position = 1;
  return ChainCount(cell) ? cell->chain->blocks.front() : nullptr;
}

// Continues from the position ChainHead set. With three blocks the calls return blocks[1] and
// blocks[2], leaving position at 3, and the next call returns null.
CTextBlock* ChainNext(uint32_t& position, const TextChainCell* cell) {
  if (position >= ChainCount(cell)) return nullptr;
  return cell->chain->blocks[position++];
}

CTextBlock* ChainLast(const TextChainCell* cell) {
  return ChainCount(cell) ? cell->chain->blocks.back() : nullptr;
}

bool ChainContains(const TextChainCell* cell, const CTextBlock* block) {
  if (!ChainCount(cell)) return false;
  const auto& blocks = cell->chain->blocks;
  return std::find(blocks.begin(), blocks.end(), block) != blocks.end();
}

bool AddToChain(CTextBlock* block, TextChainCell& cell) {
  if (!cell.chain || !block) return false;
  // Room is reserved first so that the push cannot fail; a false result leaves both the list and
  // the block's cell pointer as they were.
  if (!foundation::TryReserve(cell.chain->blocks, cell.chain->blocks.size() + 1)) return false;
  cell.chain->blocks.push_back(block);
  block->SetChainCell(&cell);
  return true;
}

// Frees the list but not the cell, which the caller deletes. A cell whose list could not be made
// is accepted too. The members keep whatever layout they hold.
void DissolveTextChain(TextChainCell& cell) {
  ForgetRecordedChain(&cell);
  if (cell.chain) {
    for (CTextBlock* block : cell.chain->blocks) block->SetChainCell(nullptr);
    delete cell.chain;
  }
  cell.chain = nullptr;
}

// A block outside a chain counts as its own head, so callers treat linked and single texts alike.
CTextBlock& ChainHeadOf(CTextBlock& block) {
  CTextBlock* head = ChainHead(nullptr, block.ChainCell());
  return head ? *head : block;
}

const CTextBlock& ChainHeadOf(const CTextBlock& block) {
  const CTextBlock* head = ChainHead(nullptr, block.ChainCell());
  return head ? *head : block;
}

const graphics::CLineFill* GetChainAttrObject(const CTextBlock& block) {
  return ChainHeadOf(block).Record().attribute3.get();
}

const graphics::CInteriorFill* GetChainBackground(const CTextBlock& block) {
  return ChainHeadOf(block).Record().attribute2.get();
}

bool SetChainBackground(const graphics::CInteriorFill* background, CTextBlock& block) {
  TextRecord& r = ChainHeadOf(block).Record();
  if (!background) {
    r.attribute2.reset();
    return true;
  }
  // The copy is made before the old background is released, so a failed copy keeps the old one,
  // and passing the background already in place works.
  std::unique_ptr<graphics::CInteriorFill> copy = graphics::CloneOf(*background);
  if (!copy) return false;
  r.attribute2 = std::move(copy);
  return true;
}

int16_t LinkTextBlocks(CTextBlock& source, CTextBlock& target) {
  // Records still kept as read are made into engine text first, because the tests below look at
  // the form and the frame link that result from it.
  target.TakeStoredText();
  source.TakeStoredText();
  if (&source == &target || !Linkable(source) || !Linkable(target)) return 0;
  if (target.ChainCell() && target.ChainCell() == source.ChainCell()) return 0;
  // A source without a font of its own takes the target's.
  TextRecord& s = source.Record();
  const TextRecord& t = ChainHeadOf(target).Record();
  if (!s.font && t.font) s.font = textengine::DuplicateFontRecord(*t.font);
  TextChainCell* cell = target.ChainCell();
  bool madeCell = false;
  if (!cell) {
    cell = foundation::TryNew<TextChainCell>().release();
    if (!cell || !NewTextChain(*cell) || !AddToChain(&target, *cell)) {
      if (cell) DissolveTextChain(*cell);
      delete cell;
      target.SetChainCell(nullptr);
      return 0;
    }
    madeCell = true;
  }
  // The source comes with its whole chain, in its order.
  std::vector<CTextBlock*> moving;
  if (TextChainCell* own = source.ChainCell()) {
    if (!foundation::TryAssign(moving, own->chain->blocks)) moving.clear();
  } else if (!foundation::TryAllocate([&] { moving.push_back(&source); })) {
    moving.clear();
  }
  int16_t result = 0;
  for (CTextBlock* block : moving) {
    // A block its chain keeps (one that no longer flows in a shape refuses to leave) stays
    // there: listed in two chains, it would be left behind in one when it goes.
    if (block->ChainCell() && !UnlinkTextBlock(*block)) continue;
    // Looked up anew in each pass: a block that has just joined is the last one, so the next goes
    // behind it. Linking A, B to X, Y gives X, Y, A, B.
    CTextBlock* after = ChainLast(cell);
    // The list gets its room before the frame moves, so that the AddToChain below cannot fail with
    // the frame already in the shared layout.
    if (!foundation::TryReserve(cell->chain->blocks, cell->chain->blocks.size() + 1) ||
        !MoveIntoChain(*block, *after)) {
      result = 0;
      continue;
    }
    AddToChain(block, *cell);
    result = 1;
  }
  // The target is alone in a cell made for this call when no block joined it, so it goes back to
  // being unchained.
  if (madeCell && ChainCount(cell) < 2) {
    DissolveTextChain(*cell);
    delete cell;
  } else {
    ServeHead(ChainHeadOf(target));
  }
  return result;
}

// Takes the block out of the shared layout and the list, but leaves the cell to the caller, even
// with one member left. A chain of fewer than two is left untouched and answers 1.
int16_t DetachFromChain(CTextBlock& block, TextChainCell& cell) {
  if (ChainCount(&cell) < 2) return 1;
  CTextLayout* layout = block.Layout();
  TextFrame* frame = FrameOf(block);
  int16_t result = 1;
  if (layout && frame) {
    textengine::CTextMeasureScope scope(layout);
    textengine::ContentNode* content = nullptr;
    int32_t codes = 0;
    textengine::SavedSelection saved;
    bool ok =
        textengine::GetFrameContent(layout->Context(), frame, &content) == textengine::ENGINE_OK &&
        textengine::CountChainCodes(content, &codes) == textengine::ENGINE_OK;
    if (ok) textengine::SaveTextSelection(layout, frame, saved);
    FrameChange* changes = nullptr;
    // Text in the chain has to be detached from the frame before the frame is deleted, so that it
    // stays with the remaining members; with no codes there is nothing to detach.
    if (ok && codes != 0)
      ok = textengine::DetachFrame(layout->Context(), frame, &changes) == textengine::ENGINE_OK;
    if (ok) {
      // The detached frame has no text of its own left: it goes with the shared context.
      textengine::DeleteTextFrame(layout->Context(), frame, &changes);
      block.Record().frameLink->descriptor->frame = nullptr;
    }
    textengine::RestoreTextSelection(layout, saved);
    if (!ok) return 0;
  }
  auto& blocks = cell.chain->blocks;
  // Asked before the erase, which changes the front. At least one member remains afterwards, since
  // the count was two or more on entry.
  const bool wasHead = blocks.front() == &block;
  blocks.erase(std::remove(blocks.begin(), blocks.end(), &block), blocks.end());
  CTextBlock& head = *blocks.front();
  // The runs the chain's text names stay listed by its head.
  AddRunsToBlock(head, block.Record());
  if (wasHead) {
    ServeHead(head);
    if (CTextLayout* shared = head.Layout()) shared->m_editedBlock = &head;
  }
  block.SetChainCell(nullptr);
  if (!block.TakeOwnLayout()) result = 0;
  return result;
}

int16_t UnlinkTextBlock(CTextBlock& block) {
  TextChainCell* cell = block.ChainCell();
  const TextRecord& r = block.Record();
  if (!cell || r.plain || IsFrameText(&r) || IsPathText(&r)) return 0;
  int16_t result = 1;
  if (ChainCount(cell) == 2) {
    // The partner is picked while both are still listed. A chain of one is not kept, so it is
    // released along with the cell.
    CTextBlock* other =
        cell->chain->blocks[0] == &block ? cell->chain->blocks[1] : cell->chain->blocks[0];
    result = DetachFromChain(block, *cell);
    if (result) {
      other->SetChainCell(nullptr);
      DissolveTextChain(*cell);
      delete cell;
    }
  } else {
    result = DetachFromChain(block, *cell);
  }
  if (result) block.SetChainCell(nullptr);
  return result;
}

// Where frames overlap, the first member in chain order is returned, whereas FindChainFrameAt
// returns the last.
CTextBlock* FindChainBlockAt(PointL point, const TextChainCell* cell) {
  if (ChainCount(cell) < 2) return nullptr;
  for (CTextBlock* block : cell->chain->blocks) {
    const FrameDescriptor* d = DescriptorOf(*block);
    if (d && Contains(d->rect, point)) return block;
  }
  return nullptr;
}

// Falls back to the block's own descriptor when no member's frame holds the point or the block is
// not linked.
const FrameDescriptor* FindChainFrameAt(PointL point, const CTextBlock& block) {
  const FrameDescriptor* found = DescriptorOf(block);
  const TextChainCell* cell = block.ChainCell();
  if (!ChainCount(cell)) return found;
  for (const CTextBlock* member : cell->chain->blocks) {
    const FrameDescriptor* d = DescriptorOf(*member);
    if (d && Contains(d->rect, point)) found = d;
  }
  return found;
}

// Owners are matched to members by position, and a member whose owner is null is skipped. The
// result is null when fewer than two copies were joined, as the cell comes into being with the
// first link.
TextChainCell* CopyTextChain(const std::vector<document::CTextSymbol*>& owners,
                             const TextChainCell* cell) {
  CTextBlock* first = nullptr;
  for (uint32_t k = 0; k < ChainCount(cell) && k < owners.size(); ++k) {
    const CTextBlock* source = cell->chain->blocks[k];
    CTextBlock* copy =
        foundation::TryNewShared<CTextBlock>(*source, owners[k], int16_t(1), int16_t(0));
    if (!copy || !owners[k]) {
      if (copy) delete copy;
      continue;
    }
    AttachTextBlock(copy, *owners[k]);
    if (!first) {
      first = copy;
      continue;
    }
    // A copy of a chained block holds the chain's whole text, which the first copy brings:
    // the others join it empty.
    copy->TakeStoredText();
    SetTextFromString(copy->Layout(), std::string(), copy->Record());
    LinkTextBlocks(*copy, *first);
  }
  return first ? first->ChainCell() : nullptr;
}

}  // namespace text
