/*
 * Changes the attributes of a composed text by giving it new runs in place of those it uses.
 * PassOverRuns selects the whole text, takes the engine's batch of entries, points the entries at
 * changed copies of their runs and has the engine apply the batch; the style, font, paragraph and
 * attribute functions supply the change. VisitSelectionRunAttributes works the same way with runs
 * built from what a visitor returns. Replaced runs stay behind in the record's list until
 * CheckSelectionEditable finds it too long and has it pruned. Both passes take over the layout's
 * current selection while they work.
 */
#include "text/runpasses.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "foundation/alloc.h"
#include "graphics/attribute.h"
#include "graphics/rendercontext.h"
#include "text/applytext.h"
#include "text/editrepaint.h"
#include "text/framelink.h"
#include "text/frametext.h"
#include "text/pathsettings.h"
#include "text/pathtext.h"
#include "text/textblock.h"
#include "text/textchain.h"
#include "textengine/changelist.h"
#include "textengine/coderuns.h"
#include "textengine/codewidth.h"
#include "textengine/enginecontext.h"
#include "textengine/engineresult.h"
#include "textengine/entrypoints.h"
#include "textengine/frameops.h"
#include "textengine/framerecords.h"
#include "textengine/layoutobject.h"
#include "textengine/selection.h"
#include "textengine/textedit.h"
#include "textengine/textlayout.h"
#include "textengine/textmeasure.h"
#include "textengine/textrun.h"

namespace text {

using textengine::CTextLayout;
using textengine::CTextRun;
using textengine::EditBatchEntry;
using textengine::EngineContext;
using textengine::ParagraphRecord;
using textengine::TextFrame;
using textengine::TextStyleRecord;

namespace {

template <class T>
std::unique_ptr<T> CloneOrNull(const T* object) {
  return object ? graphics::CloneOf(*object) : nullptr;
}

EngineContext* ContextOf(CTextLayout* layout) {
  return layout ? layout->Context() : nullptr;
}

// Null when the text is not in the engine: a plain text, or one without a frame link. The passes
// take that as nothing to do, not as a failure.
TextFrame* FrameOf(CTextLayout* layout, const TextRecord& record) {
  if (!layout || record.plain || !record.frameLink) return nullptr;
  return LinkFrame(layout, *record.frameLink);
}

bool Composed(CTextLayout* layout, const TextRecord& record) {
  return record.runs && FrameOf(layout, record) != nullptr;
}

// The frames the engine changed, repainted in the window the text is edited in (nothing
// without one).
void Repaint(CTextLayout* layout, const textengine::FrameChange* changes) {
  auto* block = const_cast<CTextBlock*>(AsTextBlock(layout->m_owner));
  RepaintChangedFrames(layout, layout->m_editWindow, changes, block, 0);
}

// Every run a paragraph or line of the context's text refers to.
std::unordered_set<const CTextRun*> RunsInUse(const EngineContext& context) {
  std::unordered_set<const CTextRun*> used;
  std::unordered_set<const textengine::ContentNode*> texts;
  for (const TextFrame* f = context.frames; f; f = f->nextInContext) {
    // Lines refer to runs on their own, apart from the paragraphs' entries, so both are collected;
    // PruneRunList would remove a run missed here while the text still points to it.
    for (const textengine::TextLine* l = f->firstLine; l; l = textengine::NextLine(l))
      if (l->lineStyle) used.insert(l->lineStyle);
    if (!f->content) continue;
    // Linked frames can show parts of one text. Going back to the first paragraph gives them a
    // common key, so that text is walked once however many frames hold it.
    const textengine::ContentNode* first = f->content;
    while (textengine::PreviousParagraph(first)) first = textengine::PreviousParagraph(first);
    if (!texts.insert(first).second) continue;
    for (const textengine::ContentNode* p = first; p; p = textengine::NextParagraph(p)) {
      for (int32_t i = 0; p->runs && i < p->runCount; ++i)
        if (p->runs[i].style) used.insert(p->runs[i].style);
    }
  }
  return used;
}

// The run pass: the whole text selected, checked, every listed run replaced by the copy that
// change made of it (one copy per run), and the runs handed back to the engine. change gets
// the copy and returns false when a part of its change failed. *changedAny tells whether any
// run was replaced.
template <class Change>
bool PassOverRuns(CTextLayout* layout, TextRecord& record, Change change,
                  bool* changedAny = nullptr) {
  if (changedAny) *changedAny = false;
  TextFrame* frame = FrameOf(layout, record);
  EngineContext* context = ContextOf(layout);
  if (!frame || !context || !record.runs) return true;
  textengine::CTextMeasureScope scope(layout);
  textengine::TextSelection* selection = nullptr;
  if (textengine::QueryTextPosition(context, frame, 0, 0, textengine::HIT_WHOLE_TEXT, &selection) !=
      textengine::ENGINE_OK)
    return false;
  // A frame without text has nothing to change.
  if (!selection) return true;
  // CheckSelectionEditable reads the selection from the layout, so it is set before the call. That
  // call may also prune the run list, which has to happen before copies are made: a copy the
  // engine has not taken yet would count as unused.
  layout->m_selection = selection;
  bool ok = true;
  if (CheckSelectionEditable(layout, record)) {
    // The entries are the engine's own batch: they are edited in place, and ApplyEditBatch, given
    // only the context, finds them there.
    EditBatchEntry* entries = nullptr;
    int32_t count = 0;
    int16_t r = textengine::GetSelectedParagraphs(context, selection, &entries, &count);
    bool replaced = false;
    // Without memory for the map of copies the runs changed so far are handed back.
    if (r == textengine::ENGINE_OK) try {
        std::unordered_map<const CTextRun*, CTextRun*> copies;
        for (int32_t i = 0; i < count; ++i) {
          CTextRun* run = entries[i].style;
          if (!run) continue;
          // With entries A, B, A the change runs twice, on A' and B', and the entries become A',
          // B', A'. A failed copy leaves null in the map, so the next entry of that run tries
          // again.
          CTextRun*& copy = copies[run];
          if (!copy) {
            // A run that cannot be copied keeps its attributes.
            copy = textengine::NewTextRunCopy(*run, *record.runs);
            if (!copy) continue;
            if (!change(*copy)) ok = false;
          }
          entries[i].style = copy;
          replaced = true;
        }
      } catch (const std::bad_alloc&) {
        ok = false;
      }
    if (r == textengine::ENGINE_OK && replaced) {
      textengine::FrameChange* changes = nullptr;
      r = textengine::ApplyEditBatch(context, &changes);
      if (r == textengine::ENGINE_OK) Repaint(layout, changes);
    }
    if (r != textengine::ENGINE_OK) ok = false;
    if (changedAny) *changedAny = replaced;
  }
  // The selection was this pass's own. One that was set before the call is not put back.
  layout->m_selection = nullptr;
  return ok;
}

// The run's drop cap from the style: its own copy of the style's drop cap font, or none.
// False when a copy was asked for and could not be made.
bool SetRunDropCap(const TextStyleRecord& style, CTextRun& run) {
  if (!run.m_style) return !style.dropCapFont;
  // The flag follows the font the style really holds afterwards, not the one asked for, so a run
  // never claims a drop cap whose font is missing.
  textengine::SetStyleFont(style.dropCapFont.get(), *run.m_style);
  run.m_dropCap = run.m_style->dropCapFont ? 1 : 0;
  return !style.dropCapFont || run.m_style->dropCapFont;
}

// The run pass of an attribute reference: every run takes its own copy of the object.
template <class T>
void PassReference(CTextLayout* layout, TextRecord& record, const T* object,
                   std::unique_ptr<T> CTextRun::*member) {
  (void)PassOverRuns(layout, record, [&](CTextRun& run) {
    // The member owns its object, hence a clone for each run. A null object clears the member and
    // counts as success.
    run.*member = CloneOrNull(object);
    return !object || run.*member;
  });
}

template <class T>
int16_t SetReference(CTextLayout* layout, const T* object, TextRecord& record,
                     std::unique_ptr<T> TextRecord::*recordMember,
                     std::unique_ptr<T> CTextRun::*runMember) {
  // object may be the very one the record holds: the runs are served first, and the record's new
  // clone exists before the assignment frees the old object.
  const bool composed = Composed(layout, record);
  if (composed) PassReference(layout, record, object, runMember);
  record.*recordMember = CloneOrNull(object);
  if (composed) {
    if (IsFrameText(&record)) GrowFrameToFitText(layout, record);
  }
  return 1;
}

// The stored text is taken in before the head is looked up. Callers then work on the head's layout
// and record, whichever block of the chain they were given.
CTextBlock& HeadWithText(CTextBlock& block) {
  block.TakeStoredText();
  return ChainHeadOf(block);
}

}  // namespace

// Only the selection's end is tested, since the start does not lie beyond it. Without runs, a
// selection or a position that converts, the answer is true. The call can also change the record:
// a list longer than kPruneRunCount is pruned whatever the answer.
bool CheckSelectionEditable(CTextLayout* layout, TextRecord& record) {
  bool editable = true;
  EngineContext* context = ContextOf(layout);
  if (record.runs && record.runs->Count() > 0 && layout && layout->m_selection && context) {
    uint8_t start[textengine::kExternalPositionSize];
    uint8_t end[textengine::kExternalPositionSize];
    if (textengine::SelectionToExternal(context, *layout->m_selection, start, end) ==
        textengine::ENGINE_OK)
      editable = textengine::DecodeExternalPosition(end).paragraphNumber <= kLastEditableParagraph;
  }
  if (record.runs && record.runs->Count() > kPruneRunCount) PruneRunList(layout, record);
  return editable;
}

void PruneRunList(CTextLayout* layout, TextRecord& record) {
  EngineContext* context = ContextOf(layout);
  if (!context || !record.runs || !FrameOf(layout, record)) return;
  // Without memory to tell the runs in use, none is taken as unused.
  std::unordered_set<const CTextRun*> used;
  if (!foundation::TryAllocate([&] { used = RunsInUse(*context); })) return;
  // The unused runs are gathered first and removed afterwards, so the list does not change while
  // it is walked by index. If memory runs out while gathering, nothing has been removed yet.
  std::vector<const CTextRun*> unused;
  CTextRun* lastUsed = nullptr;
  for (size_t i = 0; i < record.runs->Count(); ++i) {
    CTextRun* run = record.runs->At(i);
    if (used.count(run))
      lastUsed = run;
    else if (!foundation::TryAllocate([&] { unused.push_back(run); }))
      return;
  }
  // The run the engine measures with must stay a live one.
  const bool currentGoes = context->currentRun && std::find(unused.begin(), unused.end(),
                                                            context->currentRun) != unused.end();
  // Cleared before the run goes, so that the context does not point to a removed run; the last run
  // still in use is selected afterwards.
  if (currentGoes) context->currentRun = nullptr;
  for (const CTextRun* run : unused) (void)record.runs->Remove(run);
  if (lastUsed) {
    textengine::CTextMeasureScope scope(layout);
    (void)textengine::SelectRunForMeasuring(context, lastUsed);
  }
}

bool ApplyStyleToSelectionRuns(CTextLayout* layout, const TextStyleRecord& style,
                               const uint16_t* mask, TextRecord& record) {
  // A null mask stands for all bits. It is also tested by itself below, because first and second
  // have no bit and are copied only when the whole style is given.
  const uint16_t m = mask ? *mask : 0xFFFF;
  // The natural space of the text: what a word spacing of 0 stands for.
  int32_t naturalSpace = 0;
  if ((m & textengine::STYLEMASK_WORD_SPACING) && style.wordSpacing == 0 && record.font) {
    geometry::PointL space{0, 0};
    textengine::MeasureCharAdvance(&space, ' ', record.font.get(), nullptr);
    naturalSpace = space.x;
  }
  // While the runs change the layout's context is in its measuring state, put back after.
  graphics::CRenderContext* context = layout ? layout->RenderContext() : nullptr;
  const uint16_t flags = context ? context->GetFlags() : 0;
  if (context) (void)context->SetFlags(uint16_t(flags | graphics::RCFLAG_TEXT_MEASURING));
  const bool done = PassOverRuns(layout, record, [&](CTextRun& run) {
    if (!run.m_style) return true;
    TextStyleRecord& s = *run.m_style;
    if (!mask) {
      s.first = style.first;
      s.second = style.second;
    }
    if (m & textengine::STYLEMASK_FLAGS) s.flags = style.flags;
    if (m & textengine::STYLEMASK_VALUE16) s.value16 = style.value16;
    if (m & textengine::STYLEMASK_TRACKING) s.tracking = style.tracking;
    if (m & textengine::STYLEMASK_WORD_SPACING) {
      if (style.wordSpacing != 0) {
        run.m_spaceWidth = style.wordSpacing;
        s.wordSpacing = style.wordSpacing;
      } else {
        run.m_spaceWidth = naturalSpace;
      }
    }
    return (m & textengine::STYLEMASK_DROP_CAP) ? SetRunDropCap(style, run) : true;
  });
  // The saved flags are put back whole, so a measuring bit that was set before the call stays set.
  if (context) (void)context->SetFlags(flags);
  return done;
}

bool ApplyFontToSelectionRuns(CTextLayout* layout, const graphics::FontRecord& font,
                              const uint16_t* mask, TextRecord& record) {
  const uint16_t m = mask ? *mask : 0xFFFF;
  const bool done = PassOverRuns(layout, record, [&](CTextRun& run) {
    if (!run.m_font) return true;
    ChangeFontByMask(font, m, *run.m_font);
    // The metrics kept in the run belong to its old size and are set anew, which takes the font,
    // paragraph and style together.
    if ((m & textengine::FONTMASK_SIZE) && run.m_paragraph && run.m_style)
      textengine::SetRunMetrics(*run.m_font, *run.m_paragraph, *run.m_style, run);
    // A drop cap is set in the run's face.
    if ((m & textengine::FONTMASK_FACE) && run.m_style && run.m_style->dropCapFont) {
      // Only the face is taken over, so the drop cap keeps its own size. The change is made on a
      // local copy because SetStyleFont replaces the font it is read from.
      graphics::FontRecord dropCap = *run.m_style->dropCapFont;
      ChangeFontByMask(font, textengine::FONTMASK_FACE, dropCap);
      textengine::SetStyleFont(&dropCap, *run.m_style);
      run.m_dropCap = run.m_style->dropCapFont ? 1 : 0;
      return run.m_dropCap != 0;
    }
    return true;
  });
  // Text along a path is placed again in its new sizes, from the start point it had.
  if (layout && IsPathText(&record)) {
    (void)ResetPathTextFrame(layout, 0, record);
    if (record.pathText) (void)SetTextPathStart(record.pathStart, *record.pathText);
  }
  return done;
}

bool ApplyParagraphToSelectionRuns(CTextLayout* layout, const ParagraphRecord& given,
                                   const uint16_t* mask, TextRecord& record) {
  const uint16_t m = mask ? *mask : 0xFFFF;
  const bool frameText = IsFrameText(&record);
  const int16_t a = given.alignment;
  // Frame text takes only these alignments. Given another, such as 3, its runs keep the alignment
  // they have while the other fields are still applied.
  const bool alignmentFits = !frameText || a == 0 || a == 1 || a == 2 || a == 4 || a == 5;
  // Set when a run of a frame text had another alignment than the one given; changed tells whether
  // a run was replaced at all. Both are needed before the text is placed again, and a replaced run
  // also means that the frame link read there exists.
  bool realign = false;
  bool changed = false;
  const bool ok = PassOverRuns(
      layout, record,
      [&](CTextRun& run) {
        if (!run.m_paragraph) return true;
        ParagraphRecord& p = *run.m_paragraph;
        const int16_t was = p.alignment;
        if (!mask) {
          // Copies the whole record, including fields that have no mask bit. The bit tests below
          // still run with a null mask, so the limits on margins and leading and the meaning of a
          // zero space before hold for a full assignment too.
          textengine::AssignParagraphRecord(p, given);
          // The alignment is taken below, when the text can take it.
          p.alignment = was;
        }
        if ((m & textengine::PARAMASK_ALIGNMENT) && alignmentFits) {
          if (was != a && frameText) realign = true;
          p.alignment = a;
        }
        if (m & textengine::PARAMASK_RIGHT_MARGIN)
          p.rightMargin = std::min(given.rightMargin, kMaxParagraphMargin);
        if (m & textengine::PARAMASK_LEFT_MARGIN)
          p.leftMargin = std::min(given.leftMargin, kMaxParagraphMargin);
        if (m & textengine::PARAMASK_EXTRA) {
          p.extraValue = given.extraValue;
          // The value is kept both in the paragraph and in the run, and the two must change
          // together; the attached code and margin below are paired in the same way.
          run.m_extraValue = given.extraValue;
        }
        if (m & textengine::PARAMASK_SPACE_AFTER) p.spaceAfter = given.spaceAfter;
        if (m & textengine::PARAMASK_FIRST_INDENT) p.firstIndent = given.firstIndent;
        if (m & textengine::PARAMASK_PARAGRAPH_WORD) p.paragraphWord = given.paragraphWord;
        if (m & textengine::PARAMASK_LEADING) {
          // A negative leading becomes 0. It is stored before the metrics are set, because
          // SetRunMetrics is handed this paragraph.
          p.leading = std::max(given.leading, 0);
          if (run.m_font && run.m_style)
            textengine::SetRunMetrics(*run.m_font, p, *run.m_style, run);
        }
        // A space before of 0 stands for the run's line height: with a line height of 4224, 0
        // gives 4224 while 1000 stays 1000.
        if (m & textengine::PARAMASK_SPACE_BEFORE)
          p.spaceBefore = given.spaceBefore != 0 ? given.spaceBefore : run.m_lineHeight;
        // A null tab list counts as no tabs, whatever tabCount says. The run's own tab stops are
        // then built from the paragraph, so the order matters.
        if (m & textengine::PARAMASK_TABS) {
          (void)textengine::SetParagraphTabs(given.tabs.get(), given.tabs ? given.tabCount : 0, p);
          textengine::BuildRunTabStops(p, run);
        }
        if (m & textengine::PARAMASK_ATTACHED) {
          // The run stands for the paragraph's attached symbol, or for none.
          p.attachedSymbol.Release();
          if (given.attachedSymbol) {
            p.attachedSymbol.Set(static_cast<document::CSymbol*>(given.attachedSymbol->Clone()));
            if (!p.attachedSymbol) return false;
          }
          const bool attached = bool(p.attachedSymbol);
          p.attachedCode = attached ? given.attachedCode : textengine::kDefaultAttachedCode;
          p.attachedA = attached ? given.attachedA : 0;
          p.attachedB = attached ? 15 : 0;
          run.m_attachedCode = attached ? given.attachedCode : 0;
          run.m_margin = p.attachedA;
          if (textengine::SetRunAttachedSymbol(run, p) == 0) return false;
        }
        return true;
      },
      &changed);
  // Frame text stands around its anchor by its alignment: placed again.
  if (realign && changed)
    ComposeTextInFrame(layout, record.anchor, a, GetFrameAlignment(*record.frameLink), 0, 0,
                       record);
  return ok;
}

// The four setters differ only in the pair they name, a slot of the record and the run member that
// mirrors it: 1 is the interior fill, 2 the background, 3 the line fill and 4 the line style.
int16_t SetTextAttributeRef1(CTextLayout* layout, const graphics::CInteriorFill* object,
                             TextRecord& record) {
  return SetReference(layout, object, record, &TextRecord::attribute1, &CTextRun::m_interiorFill);
}

int16_t SetTextAttributeRef2(CTextLayout* layout, const graphics::CInteriorFill* object,
                             TextRecord& record) {
  return SetReference(layout, object, record, &TextRecord::attribute2, &CTextRun::m_background);
}

int16_t SetTextAttributeRef3(CTextLayout* layout, const graphics::CLineFill* object,
                             TextRecord& record) {
  return SetReference(layout, object, record, &TextRecord::attribute3, &CTextRun::m_lineFill);
}

int16_t SetTextAttributeRef4(CTextLayout* layout, const graphics::CLineStyle* object,
                             TextRecord& record) {
  return SetReference(layout, object, record, &TextRecord::attribute4, &CTextRun::m_lineStyle);
}

// Changes the record alone; runs the text already has keep their background.
int16_t SetRecordAttributeRef2(const graphics::CInteriorFill* object, TextRecord& record) {
  record.attribute2 = CloneOrNull(object);
  return 1;
}

int16_t SetChainAttributeRef1(const graphics::CInteriorFill* object, CTextBlock& block) {
  CTextBlock& head = HeadWithText(block);
  return SetTextAttributeRef1(head.Layout(), object, head.Record());
}

int16_t SetChainAttributeRef2(const graphics::CInteriorFill* object, CTextBlock& block) {
  CTextBlock& head = HeadWithText(block);
  return SetTextAttributeRef2(head.Layout(), object, head.Record());
}

int16_t SetChainAttributeRef3(const graphics::CLineFill* object, CTextBlock& block) {
  CTextBlock& head = HeadWithText(block);
  return SetTextAttributeRef3(head.Layout(), object, head.Record());
}

int16_t SetChainAttributeRef4(const graphics::CLineStyle* object, CTextBlock& block) {
  CTextBlock& head = HeadWithText(block);
  return SetTextAttributeRef4(head.Layout(), object, head.Record());
}

bool NotifyTextAttributes(CTextLayout* layout, TextRecord& record) {
  if (!layout || !layout->m_feedback) return false;
  textengine::LayoutFeedback what;
  const textengine::TextSelection* selection = layout->m_selection;
  const textengine::ContentNode* content = selection ? selection->start.content : nullptr;
  const CTextRun* run = nullptr;
  if (content && content->runs) {
    // An entry that starts at kRunEndStart is an end mark and not a run. In that case, or without
    // a selection, the record's own attributes are reported.
    const textengine::CodeRun* entry =
        textengine::FindCodeRun(content->runs, selection->start.index + 1);
    if (entry && entry->start != textengine::kRunEndStart) run = entry->style;
  }
  if (run) {
    what.font = run->m_font.get();
    what.paragraph = run->m_paragraph.get();
    what.style = run->m_style.get();
    what.run = run;
  } else {
    what.font = record.font.get();
    what.paragraph = record.paragraph.get();
    what.style = record.style.get();
  }
  layout->m_feedback(layout, textengine::FEEDBACK_CHANGED_ATTRIBUTES, what);
  return true;
}

uint16_t VisitTextAttributes(const TextAttributeVisitor& visitor, CTextBlock& block) {
  if (!visitor) return VISIT_UNCHANGED;
  block.TakeStoredText();
  if (CTextLayout* layout = block.Layout()) {
    // Repaint finds the block through the layout's owner, so it is set before the runs are
    // visited.
    layout->m_owner = &block;
    return VisitSelectionRunAttributes(layout, visitor, block.Record());
  }
  TextRecord& r = block.Record();
  VisitedAttributes slots;
  // The slots are clones and reach the text only through the setters below, when the visitor
  // returns their flags. Font, paragraph and style are the record's own objects, so what the
  // visitor does to them takes effect at once.
  slots.paint = CloneOrNull(r.attribute1.get());
  slots.background = CloneOrNull(r.attribute2.get());
  slots.outline = CloneOrNull(r.attribute3.get());
  slots.outlineStyle = CloneOrNull(r.attribute4.get());
  const uint16_t flags = visitor(r.font.get(), r.paragraph.get(), r.style.get(), VISIT_LAST, slots);
  if (flags & VISIT_PAINT) SetChainAttributeRef1(slots.paint.get(), block);
  if (flags & VISIT_BACKGROUND) SetChainAttributeRef2(slots.background.get(), block);
  if (flags & VISIT_OUTLINE) SetChainAttributeRef3(slots.outline.get(), block);
  if (flags & VISIT_OUTLINE_STYLE) SetChainAttributeRef4(slots.outlineStyle.get(), block);
  return flags;
}

// Visits the whole text, not just the part selected by the user. The visitor is called per entry
// and not per run, and the result is what its last call returned, or VISIT_UNCHANGED when there
// was no call.
uint16_t VisitSelectionRunAttributes(CTextLayout* layout, const TextAttributeVisitor& visitor,
                                     TextRecord& record) {
  TextFrame* frame = FrameOf(layout, record);
  EngineContext* context = ContextOf(layout);
  if (!frame || !context || !record.runs || !visitor) return VISIT_UNCHANGED;
  textengine::CTextMeasureScope scope(layout);
  textengine::SavedSelection saved;
  const bool recorded =
      layout->m_selection && textengine::SaveTextSelection(layout, frame, saved) != 0;
  textengine::TextSelection* selection = nullptr;
  uint16_t last = VISIT_UNCHANGED;
  if (textengine::QueryTextPosition(context, frame, 0, 0, textengine::HIT_WHOLE_TEXT, &selection) ==
          textengine::ENGINE_OK &&
      selection) {
    layout->m_selection = selection;
    EditBatchEntry* entries = nullptr;
    int32_t count = 0;
    if (CheckSelectionEditable(layout, record) &&
        textengine::GetSelectedParagraphs(context, selection, &entries, &count) ==
            textengine::ENGINE_OK) {
      // The last entry that has a run is found beforehand, so that the visitor can be told
      // VISIT_LAST there. For the entries A, none, B, none it is 2, and the loop ends with it.
      int32_t lastIndex = -1;
      for (int32_t i = 0; i < count; ++i)
        if (entries[i].style) lastIndex = i;
      const geometry::BoundsL rect = record.frameLink->descriptor
                                         ? record.frameLink->descriptor->rect
                                         : geometry::BoundsL{0, 0, 0, 0};
      bool replaced = false;
      for (int32_t i = 0; i <= lastIndex; ++i) {
        CTextRun* run = entries[i].style;
        if (!run || !run->m_font) continue;
        // The visitor works on copies. A copy is used only where the returned flags name it; the
        // other parts of the new run come from the old one.
        graphics::FontRecord font = *run->m_font;
        ParagraphRecord paragraph;
        if (run->m_paragraph) textengine::AssignParagraphRecord(paragraph, *run->m_paragraph);
        TextStyleRecord style;
        if (run->m_style) textengine::CopyTextStyle(*run->m_style, style);
        VisitedAttributes slots;
        slots.paint = CloneOrNull(run->m_interiorFill.get());
        slots.background = CloneOrNull(record.attribute2.get());
        slots.outline = CloneOrNull(run->m_lineFill.get());
        slots.outlineStyle = CloneOrNull(run->m_lineStyle.get());
        last = visitor(&font, &paragraph, &style, i == lastIndex ? VISIT_LAST : VISIT_MORE, slots);
        // VISIT_UNCHANGED outweighs the other flags: with it set, no new run is made.
        if (!(last & VISIT_UNCHANGED)) {
          textengine::TextRunDescription d;
          d.font = (last & VISIT_FONT) ? &font : run->m_font.get();
          d.paragraph = (last & VISIT_PARAGRAPH) ? &paragraph : run->m_paragraph.get();
          d.style = (last & VISIT_STYLE) ? &style : run->m_style.get();
          d.interiorFill = (last & VISIT_PAINT) ? slots.paint.get() : run->m_interiorFill.get();
          d.lineFill = (last & VISIT_OUTLINE) ? slots.outline.get() : run->m_lineFill.get();
          d.lineStyle =
              (last & VISIT_OUTLINE_STYLE) ? slots.outlineStyle.get() : run->m_lineStyle.get();
          d.lineEnds = run->m_lineEnds.get();
          d.background = run->m_background.get();
          // With entries A, B, A a change at the first puts A' in the first and the third. The
          // visitor then meets A' at the third, with the first change already in it. If no run
          // could be made, the entries keep the old one.
          if (CTextRun* made = record.runs->Add(textengine::NewTextRun(d, &rect))) {
            // The later entries of the same run take the new one too.
            for (int32_t j = i; j < count; ++j)
              if (entries[j].style == run) entries[j].style = made;
            replaced = true;
          }
        }
        textengine::FreeParagraphRecord(paragraph);
      }
      if (replaced) {
        textengine::FrameChange* changes = nullptr;
        if (textengine::ApplyEditBatch(context, &changes) == textengine::ENGINE_OK)
          Repaint(layout, changes);
      }
    }
  }
  // By now the layout may hold this pass's whole-text selection. An earlier one is restored only
  // if it was recorded; otherwise none is left set.
  if (recorded)
    textengine::RestoreTextSelection(layout, saved);
  else
    layout->m_selection = nullptr;
  return last;
}

}  // namespace text
