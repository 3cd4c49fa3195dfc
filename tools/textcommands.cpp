/*
 * Runs the commands that act on whole text symbols: join, split, repel, flow into shapes, fit to a
 * path, and label lines with their length. The query codes only report whether a command is
 * available or checked. Join and Split hold the selected texts by shared references, build new
 * symbols, delete the selected ones and select the new, with undo records before and after.
 * CCommandScope wraps these two and the line labels in one undo group. The command objects live in
 * run state, and the program's command table points at them from InstallTextCommands until
 * RemoveTextCommands.
 */
#include "tools/textcommands.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "app/busycursor.h"
#include "app/commandmaps.h"
#include "app/documentwindow.h"
#include "app/drawview.h"
#include "app/editcommands.h"
#include "app/editoperations.h"
#include "app/mainframe.h"
#include "app/upcalls.h"
#include "document/groupsymbol.h"
#include "document/page.h"
#include "document/propertylist.h"
#include "document/rectshape.h"
#include "document/repelrecord.h"
#include "document/symbollinks.h"
#include "document/textsymbol.h"
#include "document/undocollapse.h"
#include "document/undohistory.h"
#include "document/viewrecord.h"
#include "document/walksteps.h"
#include "foundation/alloc.h"
#include "foundation/statecontext.h"
#include "foundation/waitcursor.h"
#include "framework/selectionsummary.h"
#include "framework/tool.h"
#include "framework/toolcontexts.h"
#include "text/blockcommands.h"
#include "text/blockops.h"
#include "text/editselection.h"
#include "text/framelink.h"
#include "text/frametext.h"
#include "text/linelengthlabel.h"
#include "text/pathdraw.h"
#include "text/repeltext.h"
#include "text/textblock.h"
#include "text/textchain.h"
#include "text/texteditor.h"
#include "text/textrecord.h"
#include "text/typingqueue.h"
#include "textengine/layoutobject.h"
#include "textengine/paragraph.h"
#include "textengine/textlayout.h"
#include "textengine/textstyle.h"
#include "tools/programtools.h"
#include "tools/runstate.h"
#include "tools/spellingcheck.h"
#include "tools/textpathtool.h"
#include "tools/textsession.h"

namespace tools {

using document::CSelection;
using document::CSymbol;
using document::SymbolList;
using foundation::SharedRef;
using geometry::BoundsL;

namespace {

// The undo texts of Repel Text and Flow Text.
constexpr uint16_t kUndoRepelText = 24620;
constexpr uint16_t kUndoFlowText = 24630;
// Split Text lays frame text out with this vertical alignment (from the top).
constexpr int16_t kSplitAlignment = text::VALIGN_TOP;
// Join Text's justification of text it grows the container of.
constexpr int16_t kJoinedJustification = textengine::ALIGN_LEFT;

bool IsText(const CSymbol* symbol) {
  return document::GetSymbolType(symbol) == document::SYMTYPE_TEXT;
}

// A text session exists and no edit runs in it.
bool NoEditRuns() {
  const TextEditSession* session = CurrentTextEditSession();
  // Without a session object the answer is false too, so Join and Split are unavailable until one
  // exists.
  return session && !session->editor && !session->active;
}

// The selected symbols, each held: in the order of the selection's walk (front to back), or
// in drawing order (lowest layer first, back to front).
std::vector<SharedRef<CSymbol>> GatherSelected(CSelection& selection, bool drawingOrder = false) {
  std::vector<SharedRef<CSymbol>> out;
  auto gather = [&](CSelection&, const CSymbol* symbol) -> int16_t {
    SharedRef<CSymbol> held;
    held.Share(symbol);
    out.push_back(std::move(held));
    return 1;
  };
  if (drawingOrder)
    document::ForEachSelected(gather, selection);
  else
    document::EnumSelection(gather, selection);
  return out;
}

// Every selected symbol that is not a text leaves the selection.
void DeselectAllButTexts(CSelection& selection) {
  // The symbols are collected first and deselected afterwards, so that the walk over the nodes is
  // finished before any of them is taken out.
  std::vector<std::pair<SymbolList*, const CSymbol*>> others;
  for (auto& [layer, entry] : selection.layerMap) {
    if (!entry) continue;
    for (document::SymbolNode* n = entry->symbols.GetHeadPosition(); n; n = SymbolList::Next(n))
      if (!IsText(n->data.Get())) others.emplace_back(&entry->symbols, n->data.Get());
  }
  for (auto& [list, symbol] : others) {
    for (auto& [layer, entry] : selection.layerMap)
      if (entry && &entry->symbols == list) selection.Deselect(*entry->layerList, symbol);
  }
  selection.Commit();
}

int32_t LineCountOf(text::CTextBlock& block) {
  // A block that cannot be laid out counts as one line, which makes CanSplitText refuse it.
  if (!block.EnsureLayout()) return 1;
  return textengine::GetTextLineCount(block.Layout(), text::BlockFrame(block),
                                      text::IsPathText(&block.Record()));
}

// The marks and the tool's feedback put away, and one undo group, around a command.
class CCommandScope {
 public:
  // Suspends first the marks, then the tool's feedback, and opens the undo group last. The tool is
  // remembered here, so the same one is resumed even if another becomes current meanwhile.
  CCommandScope(document::CViewRecord& view, uint16_t nameId) : m_view(view) {
    m_marks = view.SuspendSelectionMarks();
    m_tool = framework::GetCurrentTool();
    if (m_tool) m_tool->SuspendFeedback(0);
    m_history = document::GetActiveHistory();
    // Without an active history the command still runs, only with no group and no batch. m_token
    // is set only inside this branch, and the destructor makes the same test before it hands the
    // token back.
    if (m_history) {
      m_token = foundation::EditStateContext().BeginBatch();
      m_history->BeginUndoGroup();
      document::SetNextGroupNameId(nameId);
    }
  }
  // Also runs on an early return, so a command that gives up halfway still closes its group. The
  // group is closed and the undo state updated before the batch ends. Feedback and marks come back
  // next, and only then are the tool or the selection's listeners told, when the document is in
  // its final state.
  ~CCommandScope() {
    if (m_history) {
      m_history->EndUndoGroup();
      m_history->UpdateUndoState();
      foundation::EditStateContext().EndBatch(m_token, nullptr);
    }
    if (m_tool) m_tool->ResumeFeedback(0);
    m_view.ResumeSelectionMarks(m_marks);
    if (m_tool)
      m_tool->UpdateEditState();
    else
      foundation::SelectionStateContext().NotifyChange(nullptr);
  }
  // A copy would end the same undo group and batch a second time.
  CCommandScope(const CCommandScope&) = delete;
  CCommandScope& operator=(const CCommandScope&) = delete;

 private:
  document::CViewRecord& m_view;
  CSelection* m_marks = nullptr;
  framework::CToolBase* m_tool = nullptr;
  document::CUndoManager* m_history = nullptr;
  foundation::CStateContext::BatchToken m_token = nullptr;
};

// The new symbols go to the head of the view's layer and become the selection.
void InsertAtHeadAndSelect(document::CViewRecord& view,
                           const std::vector<SharedRef<CSymbol>>& made) {
  document::CLayer* layer = view.CurrentLayer();
  if (!layer) return;
  SymbolList& list = layer->Symbols();
  std::vector<const CSymbol*> placed;
  BoundsL area = geometry::kEmptyBounds;
  // Inserted back to front at the head, so that the list keeps their order.
  for (auto it = made.rbegin(); it != made.rend(); ++it) {
    // Each symbol is put in front of the one before it: for made = A, B, C the inserts run C, B,
    // A, and the list then begins A, B, C. Empty references and failed inserts are left out of the
    // selection as well.
    if (!*it || !list.InsertSharedAfter(nullptr, it->Get())) continue;
    placed.push_back(it->Get());
    geometry::UnionBounds(area, (*it)->GetBounds(), area);
  }
  // Replaces the old selection, so a command must delete the symbols it had selected before it
  // calls this function.
  app::SelectExactly(view, list, placed);
  view.InvalidateChangedArea(area, 0);
}

// One new text symbol per line of the text, the last line first in out.
void SplitTextSymbol(const CSymbol& symbol, std::vector<SharedRef<CSymbol>>& out) {
  text::CTextBlock* block = MutableBlockOf(&symbol);
  // Text on a path yields no pieces, nor does a block that has no layout.
  if (!block || !block->EnsureLayout() || text::IsPathText(&block->Record())) return;
  std::vector<text::TextLinePiece> lines;
  if (!text::GetFrameLinePieces(*block, lines)) return;
  // The justification is read from the head of the chain and not from this block, so every piece
  // of a linked text gets that of its chain.
  const int16_t justification = text::GetTextJustification(text::ChainHeadOf(*block).Record());
  const bool frameText = text::IsFrameText(&block->Record());
  for (const text::TextLinePiece& line : lines) {
    // The busy cursor turns three steps a line.
    for (int step = 0; step < 3; ++step) app::StepBusyCursor();
    // The line's characters, each with its run, make the piece's text.
    SharedRef<text::CTextBlock> piece =
        text::BuildTextBlockForCommand(*block, 0, &line.range, true);
    auto* made = piece ? foundation::TryNewShared<document::CTextSymbol>() : nullptr;
    // held takes the new symbol over at once, so it is released if the loop moves on. It is also
    // empty when the piece itself could not be built, and the line is then skipped.
    SharedRef<CSymbol> held(made);
    if (!held) continue;
    text::CTextBlock* own = piece.Mutable();
    text::ApplyTextJustification(own->Layout(), justification, own->Record());
    const BoundsL& bounds = line.bounds;
    if (frameText) {
      // The anchor is the point the line is aligned to, so it has to match the justification for
      // the piece to stay where the line was. For a line from x = 100 to 200 it lies at 100 for
      // left, 200 for right and 150 for centred text; an empty rectangle uses its left edge.
      geometry::PointL anchor{bounds.left, bounds.top};
      if (justification == textengine::ALIGN_RIGHT) {
        anchor.x = bounds.right;
      } else if (justification == textengine::ALIGN_CENTRE) {
        anchor.x = geometry::IsRectEmptyL(bounds) ? bounds.left
                                                  : bounds.left + (bounds.right - bounds.left) / 2;
      }
      own->Record().anchor = anchor;
      text::LayoutTextBlock(justification, kSplitAlignment, *own);
    } else {
      BoundsL rect = bounds;
      // Makes the container twice as high as the line: top 100 and bottom 130 give a bottom of
      // 160. The sum is formed in 64 bits and clamped, because doubling a large coordinate would
      // overflow 32 bits.
      rect.bottom = geometry::ClampToLong(2 * int64_t(rect.bottom) - rect.top);
      SharedRef<document::CShape> shape(foundation::TryNewShared<document::CRectShape>(rect, 0));
      if (shape) text::SetTextBlockFlowShape(shape.Get(), nullptr, *own);
    }
    text::AttachTextBlock(own, *made);
    made->SetTransform(symbol.GetTransform());
    made->MarkModified();
    out.insert(out.begin(), std::move(held));
  }
}

// The selection summary's bits of the selection, as the tool publishes them.
uint16_t SummaryBits(CSelection& selection) {
  return framework::SelectionSummaryBits(framework::SummariseSelection(&selection));
}

}  // namespace

// --- Join -------------------------------------------------------------------------------

bool CanJoinTexts(CSelection& selection) {
  if (!document::GetActiveView() || !NoEditRuns()) return false;
  // Texts already linked into a chain are not joined.
  if (SummaryBits(selection) & framework::SELSUMMARY_LINKED_TEXT) return false;
  int32_t texts = 0;
  bool others = false;
  // Returning 0 stops the walk at the first symbol that is no text. The count may then be
  // incomplete, but others already decides the answer.
  document::ForEachSelected(
      [&](CSelection&, const CSymbol* symbol) -> int16_t {
        if (IsText(symbol))
          ++texts;
        else
          others = true;
        return others ? 0 : 1;
      },
      selection);
  return !others && texts >= 2;
}

// The frontmost text gives the copy that the others are appended to, in the order of the
// selection's walk. The selected originals are deleted only when the joined text is finished.
int16_t JoinSelectedTexts(app::CDrawView& view) {
  CSelection& selection = view.selection;
  std::vector<SharedRef<CSymbol>> gathered;
  for (SharedRef<CSymbol>& s : GatherSelected(selection))
    if (IsText(s.Get())) gathered.push_back(std::move(s));
  // From here on the selection holds texts only, so the undo record and the deletion below do not
  // touch other symbols.
  DeselectAllButTexts(selection);
  if (gathered.size() < 2) return 0;
  {
    CCommandScope scope(view, UNDO_JOIN_TEXT);
    RecordSelectionUndo(selection, UNDO_JOIN_TEXT);
    SharedRef<CSymbol> joined(gathered.front()->Copy());
    text::CTextBlock* target = MutableBlockOf(joined.Get());
    if (!joined || !target || !target->EnsureLayout()) return 0;
    for (size_t i = 1; i < gathered.size(); ++i) {
      if (text::CTextBlock* block = MutableBlockOf(gathered[i].Get()))
        text::AppendTextOfBlock(*block, *target);
    }
    text::CTextBlock& head = text::ChainHeadOf(*target);
    if (!text::IsPathText(&head.Record())) {
      text::TextRecord& record = head.Record();
      // Only text in a container that has become too small is grown, and its justification is
      // changed to left first. Text that still fits keeps its container and its justification.
      if (!text::IsFrameText(&record) && !IsTextEmpty(head) && record.frameLink &&
          text::FrameTextOverflows(head.Layout(), *record.frameLink)) {
        text::ApplyTextJustification(head.Layout(), kJoinedJustification, record);
        BoundsL rect = geometry::kEmptyBounds;
        text::GetFrameRect(&rect, *record.frameLink);
        text::GrowFlowRectToFitText(rect, head);
      }
      text::RemoveEmptyLines(head);
    }
    CSymbol* own = joined.Mutable();
    own->MarkModified();
    document::MarkSymbolChanged(*own);
    // The deletion works on the selection, which still holds the originals. It has to come before
    // InsertAtHeadAndSelect, which would otherwise have selected the joined text for deletion.
    DeleteSelectedSymbols(view);
    InsertAtHeadAndSelect(view, {joined});
    // This second record is made when the joined text is the selection, while the one at the start
    // was made of the originals. Both fall into the scope's group and so form one step.
    app::RecordUndoBySymbolCopy(selection, UNDO_JOIN_TEXT);
  }
  return 1;
}

int16_t CJoinTextCommand::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                      framework::CEventRouter* sender) {
  // Query and execution pass through the same test below, so a command that is shown as
  // unavailable also does nothing when it is sent. Other codes go to the base class.
  if (code != framework::EVT_EXECUTE && code != framework::EVT_QUERY)
    return CEventTarget::HandleEvent(id, code, control, sender);
  auto* view = dynamic_cast<app::CDrawView*>(document::GetActiveView());
  if (!view || !CanJoinTexts(view->selection)) return 0;
  if (code == framework::EVT_QUERY) return 1;
  return JoinSelectedTexts(*view);
}

// --- Split ------------------------------------------------------------------------------

bool CanSplitText(CSelection& selection) {
  if (!document::GetActiveView() || !NoEditRuns()) return false;
  if (document::CountSelected(selection) != 1) return false;
  text::CTextBlock* block = MutableBlockOf(document::GetFirst(selection));
  // One line leaves nothing to divide, so at least two are needed.
  return block && LineCountOf(*block) > 1;
}

// Copes with several selected texts, although CanSplitText lets the command through for a single
// one only. All pieces are collected before the originals are deleted, because they are built from
// the originals' blocks.
int16_t SplitSelectedTexts(app::CDrawView& view) {
  CSelection& selection = view.selection;
  std::vector<SharedRef<CSymbol>> gathered;
  for (SharedRef<CSymbol>& s : GatherSelected(selection))
    if (IsText(s.Get())) gathered.push_back(std::move(s));
  DeselectAllButTexts(selection);
  if (gathered.empty()) return 0;
  foundation::CWaitCursorScope wait;
  CCommandScope scope(view, UNDO_SPLIT_TEXT);
  RecordSelectionUndo(selection, UNDO_SPLIT_TEXT);
  std::vector<SharedRef<CSymbol>> made;
  for (const SharedRef<CSymbol>& symbol : gathered) SplitTextSymbol(*symbol, made);
  DeleteSelectedSymbols(view);
  InsertAtHeadAndSelect(view, made);
  app::RecordUndoBySymbolCopy(selection, UNDO_SPLIT_TEXT);
  return made.empty() ? 0 : 1;
}

int16_t CSplitTextCommand::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                       framework::CEventRouter* sender) {
  if (code != framework::EVT_EXECUTE && code != framework::EVT_QUERY)
    return CEventTarget::HandleEvent(id, code, control, sender);
  auto* view = dynamic_cast<app::CDrawView*>(document::GetActiveView());
  if (!view || !CanSplitText(view->selection)) return 0;
  if (code == framework::EVT_QUERY) return 1;
  // The tool is changed before the split, so that CCommandScope suspends and resumes the default
  // tool and not the one that was active before.
  view->RestoreDefaultTool();
  return SplitSelectedTexts(*view);
}

// --- Repel ------------------------------------------------------------------------------

int16_t SelectionRepelState(CSelection& selection) {
  // The summary sees which selected shapes repel text and which do not.
  const uint16_t bits = SummaryBits(selection) &
                        (framework::SELSUMMARY_HAS_WATCH | framework::SELSUMMARY_LACKS_WATCH);
  // Exactly one of the two bits has to be set. If both are set the shapes disagree, and if neither
  // is set nothing selected can repel; both cases end as REPEL_MIXED, which the callers treat as
  // unavailable.
  if (bits == framework::SELSUMMARY_HAS_WATCH) return REPEL_ALL;
  if (bits == framework::SELSUMMARY_LACKS_WATCH) return REPEL_NONE;
  return REPEL_MIXED;
}

int16_t RepelSelectedSymbols(document::CViewRecord& view) {
  CSelection& selection = view.selection;
  // Refused before the batch begins and before anything is recorded, so this return has nothing to
  // close.
  if (SelectionRepelState(selection) == REPEL_MIXED) return 0;
  foundation::CStateContext::BatchToken token = document::ActiveViewContext().BeginBatch();
  // The states are recorded before the loop changes them, since Undo needs the old value of the
  // property.
  app::RecordUndoBySymbolState(selection, kUndoRepelText);
  document::EnumSelection(
      [](CSelection& s, const CSymbol*) -> int16_t {
        CSymbol* own = document::ReplaceCurrentSymbol(s);
        if (!own) return 1;
        // The preset 0 stands for a symbol without the property, which is then set to 1. Because
        // mixed selections are refused, turning each value round gives all symbols the same new
        // state.
        int16_t value = 0;
        own->Props().GetProperty(document::PROP_LAYOUT_WATCH, value);
        own->Props().SetProperty(document::PROP_LAYOUT_WATCH, value ? 0 : 1);
        return 1;
      },
      selection);
  // Every selected shape now repels where it did not and the other way round.
  framework::CSelectionContext& summary = framework::SelectionContext();
  const uint16_t watch = framework::SELSUMMARY_HAS_WATCH | framework::SELSUMMARY_LACKS_WATCH;
  // The published summary is adjusted by exchanging the two bits instead of being worked out
  // again: HAS_WATCH alone becomes LACKS_WATCH alone. With both or neither set the exchange
  // changes nothing, and no notice is sent.
  const uint16_t was = summary.stateBits & watch;
  const uint16_t now =
      uint16_t((was & framework::SELSUMMARY_HAS_WATCH ? framework::SELSUMMARY_LACKS_WATCH : 0) |
               (was & framework::SELSUMMARY_LACKS_WATCH ? framework::SELSUMMARY_HAS_WATCH : 0));
  if (now != was) {
    summary.stateBits = uint16_t((summary.stateBits & ~watch) | now);
    summary.NotifyChange(nullptr);
  }
  document::ActiveViewContext().NotifyChange(nullptr);
  document::ActiveViewContext().EndBatch(token, nullptr);
  return 1;
}

// --- Flow -------------------------------------------------------------------------------

bool CanFlowText(CSelection& selection) {
  document::CViewRecord* view = document::GetActiveView();
  if (!view || !view->Page()) return false;
  return (SummaryBits(selection) & framework::SELSUMMARY_FLOWABLE) != 0;
}

// Links the selected texts, and new empty texts made from the selected shapes, into one chain. It
// first fixes which chain is the target, then turns each entry of work into the one text that
// stands for it, and links these at the end. Returns 1 only if a chain exists afterwards.
int16_t FlowTextIntoShapes(document::CViewRecord& view) {
  CSelection& selection = view.selection;
  document::CLayer* layer = view.CurrentLayer();
  document::CPage* page = view.Page();
  if (!layer || !page) return 0;
  // The page's record of repelled text: the new texts flow around what repels as well.
  auto* drawView = dynamic_cast<app::CDrawView*>(&view);
  // A view that is no draw view, or has no document, skips this preparation and goes on with the
  // flow.
  if (app::CWindowDocument* owner = drawView ? drawView->Document() : nullptr) {
    document::RepelRecordMap& map = owner->RepelRecords();
    document::RepelRecord* record = document::FindRepelRecord(map, page);
    if (!record && (record = document::NewRepelRecord(map, page))) {
      document::FillRepelRecord(*page, *record);
      // A new record with nothing repelling and nothing flowing is dropped again, and the command
      // then ends with 0 before it has touched any symbol. A record that existed before is used as
      // it is, without being filled again.
      if (record->repelling.empty() && record->flowing.empty()) {
        document::DropRepelRecord(page, map);
        record = nullptr;
      } else {
        BoundsL repaint = geometry::kEmptyBounds;
        text::UpdateRepelRecord(*record, repaint);
        app::InvalidatePageViews(page, repaint, *owner);
      }
    }
    if (!record) return 0;
  }
  std::vector<SharedRef<CSymbol>> work = GatherSelected(selection, true);
  // The first text gives the new texts their attributes; the first chained text's chain is
  // the one the others join.
  text::CTextBlock* model = nullptr;
  const text::TextChainCell* targetChain = nullptr;
  for (const SharedRef<CSymbol>& s : work) {
    text::CTextBlock* block = MutableBlockOf(s.Get());
    if (!block) continue;
    // model stays with the first text found, while the loop goes on looking for a chain. With an
    // unlinked text A followed by a linked text B, the attributes come from A and the chain from
    // B.
    if (!model) model = &text::ChainHeadOf(*block);
    if (block->ChainCell()) {
      targetChain = block->ChainCell();
      break;
    }
  }
  if (!model) return 0;
  selection.Commit();
  // The texts' present states, so that Undo takes the links back.
  document::EnumSelection(
      [](CSelection& s, const CSymbol* symbol) -> int16_t {
        return IsText(symbol) ? document::RecordCurrentSymbol(s, symbol) : 1;
      },
      selection);
  const text::TextRecord& attrs = model->Record();
  std::vector<SharedRef<CSymbol>> added;
  std::vector<const text::TextChainCell*> met;
  // k is unsigned, so the test is made before the decrement: three entries are visited as 2, 1, 0.
  // An entry that is cleared here takes no part in the linking below.
  for (size_t k = work.size(); k-- > 0;) {
    const CSymbol* symbol = work[k].Get();
    const uint16_t type = document::GetSymbolType(symbol);
    // The shape itself stays in its layer. Its entry in work is replaced by a new text that starts
    // empty, takes the model's attributes and uses the shape as its container. A group that has no
    // such shape, or a failed allocation, clears the entry.
    if (type == document::SYMTYPE_GROUP) {
      const document::CShape* shape = document::GetShapeOfShapeSymbol(symbol);
      SharedRef<text::CTextBlock> block;
      if (shape) {
        block.Set(foundation::TryNewShared<text::CTextBlock>(
            "", attrs.font.get(), attrs.attribute1.get(), attrs.attribute3.get(), nullptr,
            attrs.paragraph.get(), attrs.style.get(), shape));
      }
      SharedRef<CSymbol> text(block ? foundation::TryNewShared<document::CTextSymbol>() : nullptr);
      if (!block || !text) {
        work[k] = {};
        continue;
      }
      auto* textSymbol = static_cast<document::CTextSymbol*>(text.Mutable());
      text::AttachTextBlock(block.Mutable(), *textSymbol);
      textSymbol->SetTransform(symbol->GetTransform());
      textSymbol->MarkModified();
      added.push_back(text);
      work[k] = text;
    } else if (type == document::SYMTYPE_TEXT) {
      text::CTextBlock* block = MutableBlockOf(symbol);
      const text::TextChainCell* cell = block ? block->ChainCell() : nullptr;
      // A text without a chain keeps its entry and is linked by itself later.
      if (!cell) continue;
      // Each chain may be linked only once. Members of the target chain are cleared because the
      // target is looked up separately, and the second selected text of any other chain is cleared
      // because the first already stands for it.
      bool seen = cell == targetChain;
      for (const text::TextChainCell* m : met) seen = seen || m == cell;
      if (seen) {
        work[k] = {};
        continue;
      }
      met.push_back(cell);
      // Another chain is represented by its head.
      text::CTextBlock* head = text::ChainHead(nullptr, cell);
      // Linking goes by the head, so a selected text from the middle of a chain is exchanged for
      // the symbol that owns the chain's first block.
      if (head && head != block && head->Owner()) work[k].Share(head->Owner());
    } else {
      work[k] = {};
    }
  }
  // The new texts go to the head of the layer.
  SymbolList& list = layer->Symbols();
  // Going backwards through added and inserting at the head keeps its order, with its first text
  // at the front of the list.
  for (auto it = added.rbegin(); it != added.rend(); ++it)
    list.InsertSharedAfter(nullptr, it->Get());
  text::CTextBlock* target = targetChain ? text::ChainHead(nullptr, targetChain) : nullptr;
  BoundsL area = geometry::kEmptyBounds;
  for (const SharedRef<CSymbol>& s : work) {
    text::CTextBlock* block = MutableBlockOf(s.Get());
    if (!block) continue;
    // If no chain was selected, the first entry left in drawing order becomes the target, even
    // when it is a new text made from a shape. The entries after it are linked to it one by one.
    if (!target) {
      target = block;
    } else if (block != target) {
      text::LinkTextBlocks(*block, *target);
    }
    document::MarkSymbolChanged(*const_cast<CSymbol*>(s.Get()));
    geometry::UnionBounds(area, s->GetBounds(), area);
  }
  int16_t result = 0;
  // A single unlinked text with no usable shape becomes the target but has nothing linked to it.
  // It has no chain cell, so the result stays 0.
  if (target && target->ChainCell()) {
    result = 1;
    // Undo takes the new texts out; the links go with the states recorded above.
    std::vector<const CSymbol*> news;
    for (const SharedRef<CSymbol>& a : added) news.push_back(a.Get());
    // The new texts are selected just for the undo record, which is taken from the selection. The
    // selection is cleared again below and filled with the whole chain.
    app::SelectExactly(view, list, news);
    app::RecordUndoBySymbolCopy(selection, kUndoFlowText);
    // The chain's texts become the selection.
    selection.Clear();
    uint32_t position = 0;
    for (text::CTextBlock* b = text::ChainHead(&position, target->ChainCell()); b;
         b = text::ChainNext(position, target->ChainCell())) {
      document::CPage* page = view.Page();
      // The linked texts may lie on different layers, so each one is searched for through the
      // page. The limit of 0xFFFF keeps the index within the 16 bits that SelectNode is given.
      for (uint32_t i = 0; page && b->Owner() && i < page->LayerCount() && i <= 0xFFFF; ++i) {
        SymbolList& symbols = page->LayerAt(i)->Symbols();
        if (document::SymbolNode* node = symbols.Find(b->Owner())) {
          selection.SelectNode(uint16_t(i), symbols, node);
          break;
        }
      }
    }
    selection.Commit();
  } else {
    // Nothing was linked: the new texts leave again.
    for (const SharedRef<CSymbol>& a : added) list.RemoveAt(list.Find(a.Get()));
  }
  if (!geometry::IsRectEmptyL(area)) view.InvalidateChangedArea(area, 0);
  return result;
}

// --- The edit commands' handler ---------------------------------------------------------

int16_t HandleTextEditCommand(framework::CToolBase*, document::CViewRecord& view, uint16_t id,
                              uint16_t code) {
  CSelection& selection = view.selection;
  if (id == CMD_REPEL_TEXT) {
    // Without a page the state counts as mixed, which makes the command unchecked and unavailable
    // in the tests that follow. Any code other than the two queries carries the command out.
    const int16_t state = view.Page() ? SelectionRepelState(selection) : int16_t(REPEL_MIXED);
    if (code == framework::EVT_QUERY_CHECKED) return state == REPEL_ALL ? 1 : 0;
    if (state == REPEL_MIXED) return 0;
    if (code == framework::EVT_QUERY) return 1;
    return RepelSelectedSymbols(view);
  }
  if (id == CMD_FLOW_TEXT) {
    if (code == framework::EVT_QUERY_CHECKED) return 0;
    if (!CanFlowText(selection)) return 0;
    if (code == framework::EVT_QUERY) return 1;
    return FlowTextIntoShapes(view);
  }
  return 0;
}

// --- Text To Path -----------------------------------------------------------------------

int16_t CTextToPathCommand::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                        framework::CEventRouter* sender) {
  CTextPathTool* tool = ProgramTextPathTool();
  // Answered before the selection is examined, so the check mark depends only on whether the tool
  // is in use.
  if (code == framework::EVT_QUERY_CHECKED) return tool && tool->IsCurrent() ? 1 : 0;
  if (code != framework::EVT_EXECUTE && code != framework::EVT_QUERY)
    return CEventTarget::HandleEvent(id, code, control, sender);
  document::CViewRecord* view = document::GetActiveView();
  framework::CToolView* toolView = framework::GetActiveToolView();
  if (!view || !toolView || !tool || !tool->IsAvailable()) return 0;
  CSelection& selection = view->selection;
  const uint32_t count = document::CountSelected(selection);
  const CSymbol* first = document::GetFirst(selection);
  const document::CTextBlock* firstBlock = document::GetSymbolTextBlock(first);
  // Two kinds of selection are accepted: one text that already follows a path, or exactly two
  // symbols that CanFitTextToPath agrees to, such as a text and a curve.
  const bool pathText = count == 1 && firstBlock && firstBlock->IsPathText();
  if (!pathText && count != 2) return 0;
  if (!CanFitTextToPath()) return 0;
  if (code == framework::EVT_QUERY) return 1;
  // Starting again would store the path tool as its own predecessor, so a tool that is already
  // current is left as it is.
  if (tool->IsCurrent()) return 1;
  // SendMessage returns only after the command has been handled, so the ribbon command is finished
  // before the tool is set up.
  if (app::CMainFrame* frame = app::GetMainFrame())
    SendMessage(frame->m_hWnd, WM_COMMAND, CMD_TEXT_PATH_RIBBON, 0);
  // The path to show: the selected symbol that is no text, else the text's own.
  const CSymbol* path = nullptr;
  document::ForEachSelected(
      [&](CSelection&, const CSymbol* symbol) -> int16_t {
        if (!IsText(symbol)) path = symbol;
        return path ? 0 : 1;
      },
      selection);
  // With one path text no other symbol is found, so the text itself is passed, and the second
  // argument tells the tool that it is not a separate path.
  tool->SetPath(path ? path : first, path != nullptr);
  // The selected tool has to be stored before SetTool replaces it.
  tool->SetStoredTool(toolView->SelectedTool());
  toolView->SetTool(tool, 1);
  // The text is laid along the path as the tool starts.
  return tool->AttachFit();
}

// --- Dimensioning Text ------------------------------------------------------------------

namespace {

bool HasSelectedLine(CSelection& selection) {
  geometry::PointL a, b;
  // The callback returns 0 at the first straight line, and the walk then gives back that symbol.
  // The end points are needed only for the call and are dropped.
  return document::ForEachSelected(
             [&](CSelection&, const CSymbol* symbol) -> int16_t {
               return text::StraightLineEnds(symbol, a, b) ? 0 : 1;
             },
             selection) != nullptr;
}

}  // namespace

namespace {

// The labels of the selection, each once: the selected labels and those of the selected lines.
std::vector<const CSymbol*> SelectedLabels(CSelection& selection) {
  std::vector<const CSymbol*> labels;
  document::EnumSelection(
      [&](CSelection&, const CSymbol* symbol) -> int16_t {
        const CSymbol* label = document::IsLinkedLabel(symbol, true) ? symbol
                               : document::IsLinkedLine(symbol, true)
                                   ? document::LinkPartner(symbol)
                                   : nullptr;
        // A line selected together with its own label leads to the same label twice, and the
        // search keeps the second one out. A line without a partner gives null and is passed over.
        if (label && std::find(labels.begin(), labels.end(), label) == labels.end())
          labels.push_back(label);
        return 1;
      },
      selection);
  return labels;
}

// Takes the labels out, each with its undo record; 1 when one went.
int16_t RemoveLabels(const std::vector<const CSymbol*>& labels, document::CViewRecord& view) {
  int16_t removed = 0;
  for (const CSymbol* label : labels) {
    // The reference keeps the label alive until the call has returned, even if the layer held the
    // last other one.
    SharedRef<CSymbol> keep;
    keep.Share(label);
    if (text::RemoveLineLengthLabel(label, text::kUndoDimensioningText, &view)) removed = 1;
  }
  return removed;
}

}  // namespace

int16_t LabelSelectedLines(document::CViewRecord& view) {
  CSelection& selection = view.selection;
  // Tested before the scope is opened, so a selection without lines leaves no undo group behind.
  // RemoveSelectedLabels does the same with its list of labels.
  if (!HasSelectedLine(selection)) return 0;
  CCommandScope scope(view, text::kUndoDimensioningText);
  // The lines are tied to their labels as they stand (a tied symbol is never cloned).
  std::vector<std::pair<SymbolList*, CSymbol*>> lines;
  document::EnumSelection(
      [&](CSelection& s, const CSymbol* symbol) -> int16_t {
        geometry::PointL a, b;
        if (text::StraightLineEnds(symbol, a, b))
          lines.emplace_back(document::GetSelectionLayer(s), const_cast<CSymbol*>(symbol));
        return 1;
      },
      selection);
  // A line labelled before gets its new label in place of the old one.
  RemoveLabels(SelectedLabels(selection), view);
  int16_t made = 0;
  for (auto& [list, line] : lines) {
    // The end points were not kept with the lines, so they are worked out again. A line without a
    // symbol list gets no label.
    geometry::PointL start, end;
    if (list && text::StraightLineEnds(line, start, end) &&
        text::CreateLineLengthLabel(line, start, end, list, line, text::kUndoDimensioningText,
                                    &view))
      made = 1;
  }
  return made;
}

int16_t RemoveSelectedLabels(document::CViewRecord& view) {
  const std::vector<const CSymbol*> labels = SelectedLabels(view.selection);
  if (labels.empty()) return 0;
  CCommandScope scope(view, text::kUndoDimensioningText);
  return RemoveLabels(labels, view);
}

int16_t CLineLengthCommand::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                        framework::CEventRouter* sender) {
  if (id != CMD_DIMENSIONING_TEXT && id != CMD_HIDE_LINE_LENGTH)
    return CEventTarget::HandleEvent(id, code, control, sender);
  const bool shown = text::LineLengthShown();
  // The two commands are opposite ends of one setting, so exactly one is checked. When lengths are
  // shown, CMD_DIMENSIONING_TEXT compares true with true and gives 1, while CMD_HIDE_LINE_LENGTH
  // compares false with true and gives 0.
  if (code == framework::EVT_QUERY_CHECKED) return (id == CMD_DIMENSIONING_TEXT) == shown ? 1 : 0;
  if (code != framework::EVT_EXECUTE && code != framework::EVT_QUERY)
    return CEventTarget::HandleEvent(id, code, control, sender);
  document::CViewRecord* view = document::GetActiveView();
  if (!view) return 0;
  if (code == framework::EVT_QUERY) return 1;
  if (id == CMD_HIDE_LINE_LENGTH) {
    text::SetLineLengthShown(false);
    RemoveSelectedLabels(*view);
    // The setting itself has been switched, so the command counts as done even if the selection
    // had no label to remove. The other branch answers 1 for the same reason when no line is
    // selected.
    return 1;
  }
  text::SetLineLengthShown(true);
  LabelSelectedLines(*view);
  return 1;
}

// --- Installation -----------------------------------------------------------------------

namespace {

struct TextCommands {
  CJoinTextCommand join;
  CSplitTextCommand split;
  CTextToPathCommand textToPath;
  CLineLengthCommand lineLength;
};
// What this file keeps for the run, in the program's state.
struct TextCommandsKept : framework::CStatePart {
  // Held through a pointer so that the objects keep their addresses, which the command table
  // refers to.
  std::unique_ptr<TextCommands> commands;
};

TextCommandsKept& Kept() {
  return RunState<TextCommandsKept>(RunPart::kTextCommands);
}

std::unique_ptr<TextCommands>& Commands() {
  return Kept().commands;
}

}  // namespace

void InstallTextCommands() {
  std::unique_ptr<TextCommands>& commands = Commands();
  // A repeated call binds the same objects again instead of replacing objects that the table still
  // points at.
  if (!commands) commands = std::make_unique<TextCommands>();
  app::BindCommandTarget(app::CommandTarget::kJoinTextCommand, &commands->join);
  app::BindCommandTarget(app::CommandTarget::kSplitTextCommand, &commands->split);
  app::BindCommandTarget(app::CommandTarget::kTextToPathCommand, &commands->textToPath);
  app::BindCommandTarget(app::CommandTarget::kSpellingDialog, &SpellingCommand());
  app::BindCommandTarget(app::CommandTarget::kLineLengthPanelCommand, &commands->lineLength);
}

void AddTextCommandCalls(app::AppUpcalls& appCalls) {
  // Repel and Flow have no command object here; their ids reach HandleTextEditCommand through this
  // function pointer.
  appCalls.textEditCommand = &HandleTextEditCommand;
}

void RemoveTextCommands() {
  std::unique_ptr<TextCommands>& commands = Commands();
  if (!commands) return;
  auto unbind = [](app::CommandTarget which, framework::CEventTarget* target) {
    // An entry is cleared only while it still names the object from here, so a target that was
    // bound later stays in place.
    if (app::BoundCommandTarget(which) == target) app::BindCommandTarget(which, nullptr);
  };
  unbind(app::CommandTarget::kJoinTextCommand, &commands->join);
  unbind(app::CommandTarget::kSplitTextCommand, &commands->split);
  unbind(app::CommandTarget::kTextToPathCommand, &commands->textToPath);
  unbind(app::CommandTarget::kSpellingDialog, &SpellingCommand());
  unbind(app::CommandTarget::kLineLengthPanelCommand, &commands->lineLength);
  // The objects are destroyed last, when the table no longer points at them. The spelling command
  // is not among them and is only unbound.
  commands.reset();
}

}  // namespace tools
