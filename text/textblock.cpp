#include "text/textblock.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "foundation/alloc.h"
#include "foundation/byteorder.h"
#include "foundation/bytestream.h"
#include "graphics/engine.h"
#include "graphics/rendercontext.h"
#include "stream/attributelist.h"
#include "stream/drawingstream.h"
#include "stream/recordfields.h"
#include "stream/tokens.h"
#include "text/applytext.h"
#include "text/framelink.h"
#include "text/frametext.h"
#include "text/pathsettings.h"
#include "text/runpasses.h"
#include "text/styledtext.h"
#include "text/textchain.h"
#include "text/textdata.h"
#include "text/textdraw.h"
#include "textengine/changelist.h"
#include "textengine/coderuns.h"
#include "textengine/enginepool.h"
#include "textengine/engineresult.h"
#include "textengine/entrypoints.h"
#include "textengine/fontcache.h"
#include "textengine/formatstream.h"
#include "textengine/frameops.h"
#include "textengine/framerecords.h"
#include "textengine/layoutobject.h"
#include "textengine/nodestream.h"
#include "textengine/runobject.h"
#include "textengine/textcode.h"
#include "textengine/textframe.h"
#include "textengine/textlayout.h"
#include "textengine/textmeasure.h"
#include "win/kernel.h"

namespace text {

using geometry::BoundsL;
using geometry::PointL;
using textengine::CodeRun;
using textengine::CTextLayout;
using textengine::CTextRun;
using textengine::EngineContext;
using textengine::FrameChange;
using textengine::TextFrame;

namespace {

// An insertion that would make the staging text this long or longer is refused: its
// capacity field is 16-bit and grows in steps of 256.
constexpr uint32_t kStagingRefusal = kStagingLimit - 256;
constexpr uint16_t kRunTableStep = 5;
// The typed entries one insertion of the engine takes when a plain text becomes composed.
constexpr uint16_t kTypingBatch = 200;
constexpr uint32_t kAnchorBytes = 8;

EngineContext* ContextOf(CTextLayout* layout) {
  return layout ? layout->Context() : nullptr;
}

TextFrame* FrameOf(const CTextBlock& block) {
  const TextRecord& r = block.Record();
  return r.frameLink ? LinkFrame(block.Layout(), *r.frameLink) : nullptr;
}

// The font every run needs: the record's, else the engine's default.
const graphics::FontRecord* RunFont(const TextRecord& record) {
  if (record.font) return record.font.get();
  return graphics::Engine().defaultFontRecord;
}

textengine::TextRunDescription RecordRunDescription(const TextRecord& record,
                                                    const graphics::CInteriorFill* attribute,
                                                    const graphics::CInteriorFill* background) {
  textengine::TextRunDescription d;
  d.font = RunFont(record);
  d.paragraph = record.paragraph.get();
  d.style = record.style.get();
  d.interiorFill = attribute;
  d.background = background ? background : record.attribute2.get();
  d.lineFill = record.attribute3.get();
  d.lineStyle = record.attribute4.get();
  return d;
}

// The run of the description listed in the record's run list; null when it cannot be made.
CTextRun* NewListedRun(TextRecord& record, const textengine::TextRunDescription& description) {
  if (!record.runs) record.runs = foundation::TryNew<textengine::CTextRunList>();
  if (!record.runs) return nullptr;
  const BoundsL* frame = record.frameLink && record.frameLink->descriptor
                             ? &record.frameLink->descriptor->rect
                             : nullptr;
  return record.runs->Add(textengine::NewTextRun(description, frame));
}

template <class T>
std::unique_ptr<T> CloneOrNull(const T* attribute) {
  return attribute ? graphics::CloneOf(*attribute) : nullptr;
}

// The characters of a plain text as typed input: a paragraph end splits the paragraph, a
// double-byte pair of a font of character set 128 is one entry.
std::vector<uint16_t> TypedCodes(const std::string& text, bool doubleByte) {
  std::vector<uint16_t> codes;
  codes.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t c = uint8_t(text[i]);
    if (doubleByte && IsDBCSLeadByte(c) && i + 1 < text.size()) {
      codes.push_back(uint16_t(c | (uint16_t(uint8_t(text[++i])) << 8)));
      continue;
    }
    codes.push_back(c == textengine::CODE_PARAGRAPH_END ? uint16_t(textengine::CODE_SPLIT)
                                                        : textengine::MapTextCodeType(c));
  }
  return codes;
}

// The point of a box that the alignments place at the anchor (PlaceTextFrame's inverse).
PointL AnchorOfBox(const BoundsL& box, int16_t justification, int16_t alignment) {
  const int64_t middleX = (int64_t(box.left) + box.right) / 2;
  const int64_t middleY = (int64_t(box.top) + box.bottom) / 2;
  PointL anchor{box.left, box.top};
  if (justification == textengine::ALIGN_CENTRE)
    anchor.x = int32_t(middleX);
  else if (justification == textengine::ALIGN_RIGHT_2 || justification == textengine::ALIGN_RIGHT)
    anchor.x = box.right;
  if (alignment == VALIGN_MIDDLE)
    anchor.y = int32_t(middleY);
  else if (alignment == VALIGN_BOTTOM)
    anchor.y = box.bottom;
  return anchor;
}

bool IsDefaultParagraph(const textengine::ParagraphRecord* paragraph) {
  if (!paragraph) return true;
  textengine::ParagraphRecord standard;
  textengine::InitParagraphRecord(standard);
  uint16_t differs = 0;
  return !textengine::DiffParagraphRecords(differs, paragraph, &standard) &&
         paragraph->tabCount == 0;
}

bool IsDefaultStyle(const textengine::TextStyleRecord* style) {
  if (!style) return true;
  textengine::TextStyleRecord standard;
  textengine::ZeroTextStyle(standard);
  return textengine::TextStylesEqual(*style, standard);
}

// Steps one to five of the composed form: the layout, the records it needs, the frame at the
// anchor and the plain string as typed input in a run of the block's format. The block keeps
// its alignments.
bool BuildComposedForm(CTextBlock& block) {
  TextRecord& r = block.Record();
  if (!r.plain) return true;
  textengine::CMeasureContext measure;
  graphics::CRenderContext* ctx = measure.Get();
  if (r.anchor.x == 0 && r.anchor.y == 0 && ctx) {
    // The anchor is the point of the text's box that its alignments place: the frame then
    // stands where the plain text stood.
    BoundsL bounds;
    block.CalcBounds(*ctx, bounds, 0, 0);
    if (!geometry::IsRectEmptyL(bounds))
      r.anchor = AnchorOfBox(bounds, r.justification, r.alignment);
  }
  if (!block.EnsureLayout()) return false;
  CTextLayout* layout = block.Layout();
  if (ctx && !layout->RenderContext()) layout->SetRenderContext(ctx);
  struct RenderReset {
    CTextLayout* layout;
    graphics::CRenderContext* ctx;
    ~RenderReset() {
      if (layout->RenderContext() == ctx) layout->SetRenderContext(nullptr);
    }
  } reset{layout, ctx};
  if (!r.paragraph) {
    r.paragraph = foundation::TryNew<textengine::ParagraphRecord>();
    if (r.paragraph) textengine::InitParagraphRecord(*r.paragraph);
  }
  if (!r.style) {
    r.style = foundation::TryNew<textengine::TextStyleRecord>();
    if (r.style) textengine::ZeroTextStyle(*r.style);
  }
  const int16_t justification = r.justification;
  const int16_t alignment = r.alignment;
  const std::string text = r.text;
  if (!r.runs) r.runs = foundation::TryNew<textengine::CTextRunList>();
  layout->m_owner = &block;
  layout->m_editedBlock = &block;
  layout->m_runList = r.runs.get();
  const bool framed = r.frameLink || CreateTextFrameAt(layout, r.anchor, r);
  r.justification = justification;
  r.alignment = alignment;
  r.plain = 0;
  TextFrame* frame = FrameOf(block);
  if (!framed || !frame) return false;
  CTextRun* run = NewListedRun(r, RecordRunDescription(r, r.attribute1.get(), nullptr));
  if (!run) return false;
  ClearTextBuffers(block);
  EngineContext* context = layout->Context();
  textengine::TextSelection* selection = nullptr;
  if (textengine::SelectInEmptyFrameFor(context, frame, run, &selection) != textengine::ENGINE_OK ||
      !selection)
    return text.empty();
  textengine::TextSelection caret = *selection;
  std::vector<uint16_t> codes;
  if (!foundation::TryAllocate(
          [&] { codes = TypedCodes(text, textengine::IsShiftJisFont(run) != 0); }))
    return false;
  std::vector<textengine::TextInputEntry> entries;
  for (size_t at = 0; at < codes.size(); at += kTypingBatch) {
    const size_t count = std::min<size_t>(kTypingBatch, codes.size() - at);
    if (!foundation::TryAllocate([&] { entries.assign(count, textengine::TextInputEntry{}); }))
      return false;
    for (size_t i = 0; i < count; ++i) {
      entries[i].inputCode = codes[at + i];
      entries[i].style = run;
    }
    FrameChange* changes = nullptr;
    if (textengine::ApplyTextInputAt(context, &caret, uint16_t(count), entries.data(), &changes) !=
        textengine::ENGINE_OK)
      return false;
  }
  layout->m_selection = nullptr;
  return true;
}

// What the stream reader kept becomes the engine text: a plain text's records at once.
void TakePlainRecords(const CStoredTextBlock& stored, TextRecord& r) {
  r.plain = 1;
  r.text = stored.text;
  r.anchor = PointL{int32_t(foundation::Le32(stored.anchor.data())),
                    int32_t(foundation::Le32(stored.anchor.data() + 4))};
  r.justification = stored.flowMode;
  r.alignment = stored.alignment;
  r.kind = stored.kind;
  r.attribute1 = CloneOrNull(stored.attributes.InteriorFill());
  r.attribute3 = CloneOrNull(stored.attributes.LineFill());
  r.attribute4 = CloneOrNull(stored.attributes.LineStyle());
  r.font = stored.attributes.Font() ? textengine::DuplicateFontRecord(*stored.attributes.Font())
                                    : nullptr;
  r.attribute2 = stored.hasBackground ? CloneOrNull(stored.background.InteriorFill()) : nullptr;
}

// The fields of the text record block as the stream kept them.
void TakeLayoutRecord(const textengine::TextLayoutRecord& layout, TextRecord& r) {
  const TextRecordFields f = StoredRecordFields(layout);
  r.hyphenation = f.hyphenation;
  r.pathSide = f.pathSide;
  r.encodedPathOffset = f.encodedPathOffset;
  r.pathOffset = f.pathOffset;
  r.pathStartOption = f.pathStartOption;
  r.justification = f.justification;
  r.alignment = f.alignment;
  r.anchor = f.anchor;
  r.pathStartIndex = f.pathStartIndex;
  r.pathReversed = f.pathReversed;
  r.pathStart = f.pathStart;
  r.kind = f.kind;
  r.frameTransform.matrix = f.frameMatrix;
  geometry::FreeTransformExtras(r.frameTransform.warps);
  if (layout.formatMark != 0) r.pathState = layout.formatMark;
  r.flowShape = layout.flowShape;
  geometry::CopyTransform(layout.transform, r.textTransform);
}

struct RunNames {
  std::unordered_map<uint32_t, CTextRun*> byIdentity;
};

CTextRun* ResolveRun(uint32_t identifier, uintptr_t user) {
  const auto* names = reinterpret_cast<const RunNames*>(user);
  auto found = names->byIdentity.find(identifier);
  return found == names->byIdentity.end() ? nullptr : found->second;
}

// A run's identifier in the image the block writes: its place in the run list, from 1.
uint32_t IdentifyRun(const CTextRun* run, uintptr_t user) {
  const auto* list = reinterpret_cast<const textengine::CTextRunList*>(user);
  for (size_t i = 0; list && i < list->Count(); ++i) {
    if (list->At(i) == run) return uint32_t(i + 1);
  }
  return 0;
}

CTextRun* ResolveListedRun(uint32_t identifier, uintptr_t user) {
  const auto* list = reinterpret_cast<const textengine::CTextRunList*>(user);
  return identifier > 0 && list ? list->At(identifier - 1) : nullptr;
}

int16_t WriteAttributes(stream::CDrawingStream& stream, const TextRecord& r) {
  return stream::WriteAttributeRecords(stream, r.attribute3.get(), nullptr, r.attribute1.get(),
                                       r.attribute4.get(), r.font.get()) &&
         (!r.attribute2 || stream::WriteAttributeRecords(stream, nullptr, nullptr,
                                                         r.attribute2.get(), nullptr, nullptr));
}

int16_t WritePlainData(stream::CDrawingStream& stream, const TextRecord& r) {
  if (r.text.size() >= 0xFFFFFFFFu) return 0;
  uint8_t anchor[kAnchorBytes];
  foundation::PutLe32(anchor, uint32_t(r.anchor.x));
  foundation::PutLe32(anchor + 4, uint32_t(r.anchor.y));
  foundation::ByteWriter placement;
  placement.WriteI16(r.justification);
  placement.WriteI16(r.alignment);
  foundation::ByteWriter kind;
  kind.WriteI16(r.kind);
  return stream::WriteRecord(stream, RECORD_PLAIN_TEXT, r.text.c_str(),
                             uint32_t(r.text.size() + 1)) &&
         stream::WriteRecord(stream, RECORD_TEXT_ANCHOR, anchor, kAnchorBytes) &&
         stream::WriteRecord(stream, RECORD_TEXT_PLACEMENT, placement) &&
         stream::WriteRecord(stream, textengine::RECORD_TEXT_KIND, kind) &&
         WriteAttributes(stream, r);
}

}  // namespace

CTextBlock::CTextBlock() {
  InitTextRecord(nullptr, this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                 nullptr, nullptr, true, m_record);
}

CTextBlock::CTextBlock(const char* text, const graphics::FontRecord* font,
                       const graphics::CInteriorFill* attribute1,
                       const graphics::CLineFill* attribute3,
                       const graphics::CLineStyle* attribute4,
                       const textengine::ParagraphRecord* paragraph,
                       const textengine::TextStyleRecord* style, const document::CShape* flowShape,
                       int16_t* frameFlag, bool noCompose) {
  if (paragraph || style || flowShape) EnsureLayout();
  InitTextRecord(m_layout.get(), this, text, font, attribute1, attribute3, attribute4, paragraph,
                 style, flowShape, frameFlag, noCompose, m_record);
  if (m_record.plain) DropLayout();
}

CTextBlock::CTextBlock(const document::CSymbol* owner, const char* text,
                       const graphics::FontRecord* font, const graphics::CInteriorFill* attribute1,
                       const graphics::CLineFill* attribute3,
                       const graphics::CLineStyle* attribute4,
                       const textengine::ParagraphRecord* paragraph,
                       const textengine::TextStyleRecord* style, const document::CShape* flowShape,
                       int16_t* frameFlag)
    : CTextBlock(text, font, attribute1, attribute3, attribute4, paragraph, style, flowShape,
                 frameFlag, false) {
  SetOwner(owner);
}

CTextBlock::CTextBlock(const CTextBlock& source, int16_t copyRuns, int16_t options)
    : CTextBlock(source, source.Owner(), copyRuns, options) {}

CTextBlock::CTextBlock(const CTextBlock& source, const document::CSymbol* owner, int16_t copyRuns,
                       int16_t options)
    : document::CTextBlock(source) {
  if (!source.m_record.plain) EnsureLayout();
  InitTextRecordCopy(source.Layout(), this, source.m_record, options, copyRuns, nullptr, m_record);
  if (m_record.plain) DropLayout();
  m_stored = source.m_stored;
  m_storedMarked = source.m_storedMarked;
  SetOwner(owner);
}

CTextBlock::~CTextBlock() {
  ForgetStoredChain();
  if (m_chainCell) LeaveChain();
  if (m_layout && m_layout.use_count() > 1) {
    // Still sharing a chain's layout (its detaching failed): only the block's frame goes.
    if (TextFrame* frame = FrameOf(*this)) {
      textengine::CTextMeasureScope scope(m_layout.get());
      FrameChange* changes = nullptr;
      textengine::DeleteTextFrame(m_layout->Context(), frame, &changes);
    }
    m_layout.reset();
  }
  if (m_layout) {
    textengine::CTextMeasureScope scope(m_layout.get());
    m_layout->m_editWindow = 0;
    m_layout->m_caretPoint = PointL{0, 0};
    m_layout->m_selection = nullptr;
    FreeStaging();
    // The engine's paragraphs name the record's runs: the layout goes first.
    m_layout->m_runList = nullptr;
  }
  m_layout.reset();
  FreeStaging();
  FreeTextRecord(m_record);
}

foundation::CSharedObject* CTextBlock::Clone() const {
  return const_cast<CTextBlock*>(this);
}

document::CTextBlock* CTextBlock::CopyBlock() const {
  return CopyTextBlock(*this);
}

bool CTextBlock::EnsureLayout() {
  if (m_layout) return true;
  std::unique_ptr<CTextLayout> made = foundation::TryNew<CTextLayout>(this);
  if (!made) return false;
  made->m_runList = m_record.runs.get();
  return foundation::TryAllocate([&] { m_layout = std::move(made); });
}

bool CTextBlock::TakeOwnLayout() {
  std::unique_ptr<CTextLayout> made = foundation::TryNew<CTextLayout>(this);
  std::shared_ptr<CTextLayout> own;
  if (!made || !foundation::TryAllocate([&] { own = std::move(made); })) return false;
  own->m_runList = m_record.runs.get();
  own->m_owner = this;
  own->m_editedBlock = this;
  FrameDescriptor* descriptor = m_record.frameLink ? m_record.frameLink->descriptor.get() : nullptr;
  if (descriptor) {
    // The frame in the chain's context stays there: the block's new one is empty.
    descriptor->frame = nullptr;
    if (!SetFrameSize(own.get(), descriptor->rect, *descriptor)) return false;
  }
  m_layout = std::move(own);
  if (descriptor && m_record.flowShape && !text::IsPathText(&m_record)) {
    const foundation::SharedRef<document::CShape> shape = m_record.flowShape;
    SetTextFlowShape(m_record, 0, shape.Get(), m_layout.get());
  }
  return true;
}

void CTextBlock::LeaveChain() {
  TextChainCell* cell = m_chainCell;
  if (ChainCount(cell) >= 2 && DetachFromChain(*this, *cell)) {
    // Detached: the block now has a layout of its own.
  } else if (cell->chain) {
    auto& blocks = cell->chain->blocks;
    blocks.erase(std::remove(blocks.begin(), blocks.end(), this), blocks.end());
    if (!blocks.empty()) {
      AddRunsToBlock(*blocks.front(), m_record);
      if (m_layout && m_layout->m_owner == this) {
        m_layout->m_owner = blocks.front();
        m_layout->m_editedBlock = blocks.front();
        m_layout->m_runList = blocks.front()->Record().runs.get();
      }
    }
  }
  m_chainCell = nullptr;
  if (ChainCount(cell) == 1) cell->chain->blocks.front()->SetChainCell(nullptr);
  if (ChainCount(cell) <= 1) {
    DissolveTextChain(*cell);
    delete cell;
  }
}

void CTextBlock::DropLayout() {
  FreeStaging();
  if (m_record.frameLink && m_record.frameLink->descriptor)
    m_record.frameLink->descriptor->frame = nullptr;
  m_layout.reset();
}

void CTextBlock::FreeStaging() {
  textengine::FreeEngineBlock(m_stagingText);
  textengine::FreeEngineBlock(m_runTable);
  m_stagingText = nullptr;
  m_runTable = nullptr;
  m_stagingCapacity = 0;
  m_stagingLength = 0;
  m_runCapacity = 0;
  m_runCount = 0;
}

int16_t CTextBlock::Draw(graphics::CRenderContext& ctx, uint32_t flags) const {
  // Drawing lays out a text read from a drawing: the block's text is the same after it.
  return DrawTextBlockUnclipped(&ctx, const_cast<CTextBlock&>(*this), flags, 1);
}

void CTextBlock::CalcBounds(graphics::CRenderContext& ctx, BoundsL& out, int16_t mode,
                            uint32_t flags) const {
  out = geometry::kEmptyBounds;
  // A text read from a drawing is laid out when it is first measured, as when it is first
  // drawn (a view draws only what its bounds show).
  if (m_stored) const_cast<CTextBlock*>(this)->TakeStoredText();
  const TextRecord& r = m_record;
  if (text::IsPathText(&r)) {
    // Its characters stand along the path, not in the frame's lines.
    ComputeTextBounds(ctx, const_cast<CTextBlock&>(*this), mode, flags, out);
    return;
  }
  if (r.plain) {
    if (r.text.empty()) return;
    const graphics::FontRecord saved = ctx.Font();
    if (const graphics::FontRecord* font = RunFont(r)) ctx.SetFont(*font);
    const PointL size = ctx.MeasureText(r.text.c_str(), int32_t(r.text.size()));
    ctx.SetFont(saved);
    const BoundsL box = PlaceTextFrame(r.anchor, size.x, size.y, r.justification, r.alignment);
    out = geometry::TransformRectBounds(box, ctx.Transform().ObjectToWorld());
    return;
  }
  const TextFrame* frame = FrameOf(*this);
  textengine::EngineRect lines;
  if (!frame ||
      textengine::GetFrameTextBounds(m_layout->Context(), frame, &lines) != textengine::ENGINE_OK ||
      lines.width <= 0 || lines.height <= 0)
    return;
  const BoundsL& rect = r.frameLink->descriptor->rect;
  const int64_t left = int64_t(rect.left) + lines.left;
  const int64_t top = int64_t(rect.top) + lines.top;
  const BoundsL box{geometry::ClampToLong(left), geometry::ClampToLong(top),
                    geometry::ClampToLong(left + lines.width),
                    geometry::ClampToLong(top + lines.height)};
  out = geometry::TransformRectBounds(box, ctx.Transform().ObjectToWorld());
}

bool CTextBlock::HasLayout() const {
  return m_stored ? m_stored->HasLayout() : !m_record.plain;
}

bool CTextBlock::IsPathText() const {
  return m_stored ? m_stored->IsPathText() : text::IsPathText(&m_record);
}

bool CTextBlock::HasBoundedWidth() const {
  if (m_stored) return m_stored->HasBoundedWidth();
  if (text::IsPathText(&m_record)) return false;
  return !IsFrameText(&m_record) || m_record.frameWidth < kUnboundedFrameWidth;
}

bool CTextBlock::IsFlowed() const {
  return m_stored ? m_stored->IsFlowed() : !IsFrameText(&m_record);
}

int16_t CTextBlock::DrawLayoutFrame(graphics::CRenderContext& ctx) const {
  if (m_stored || !m_record.frameLink || !m_record.frameLink->descriptor) return 1;
  return ctx.DrawRectangle(m_record.frameLink->descriptor->rect);
}

const void* CTextBlock::Link() const {
  return m_stored ? m_stored->Link() : m_chainCell;
}

namespace {

// The run objects of a composed text, each under its place in the list from 1 (the name the
// engine's image gives it).
bool WriteRunObjects(stream::CDrawingStream& stream, const textengine::CTextRunList* runs) {
  for (size_t i = 0; runs && i < runs->Count(); ++i) {
    textengine::WriteEngineDefaultObject(stream, textengine::kRunObjectKind, runs->At(i),
                                         uint32_t(i + 1));
    if (stream.Severity() >= stream::STREAMSEV_ERROR) return false;
  }
  return true;
}

// The engine image of the frames given, one after the other, the runs named by their place
// in the list.
bool WriteFrameImage(CTextLayout& layout, const std::vector<TextFrame*>& frames,
                     const textengine::CTextRunList* runs, textengine::CMemoryNodeStream& image) {
  textengine::NodeStream channel = image.Writer();
  const textengine::RunNaming naming{&IdentifyRun, &ResolveListedRun,
                                     reinterpret_cast<uintptr_t>(runs)};
  for (const TextFrame* frame : frames) {
    if (textengine::WriteEngineFrame(layout.Context(), channel, frame, channel.user1, channel.user2,
                                     naming) != textengine::ENGINE_OK)
      return false;
  }
  return image.Bytes().size() < 0xFFFFFFFFu;
}

// The frames of a chain in chain order, when they are the engine's chain of frames in that
// order (the first heads it, each follows the one before); empty otherwise.
std::vector<TextFrame*> ChainFrames(const TextChainCell& cell) {
  std::vector<TextFrame*> frames;
  const uint32_t count = ChainCount(&cell);
  // Each frame is named by its place in the image, a 16-bit node id.
  if (count < 2 || count >= 0xFFFF || !foundation::TryReserve(frames, count)) return {};
  uint32_t position = 0;
  for (const CTextBlock* b = ChainHead(&position, &cell); b; b = ChainNext(position, &cell)) {
    TextFrame* frame = FrameOf(*b);
    const TextFrame* before = frames.empty() ? nullptr : frames.back();
    if (!frame || b->Layout() != ChainHeadOf(*b).Layout() ||
        frame->header.prev != (before ? &before->header : nullptr))
      return {};
    frames.push_back(frame);
  }
  return frames;
}

// The image of a chain's frames: the frames are named 1, 2, ... in chain order for the
// writing, so that each names the one before it, the head's carrying the chain's text.
bool WriteChainImage(const CTextBlock& head, const std::vector<TextFrame*>& frames,
                     textengine::CMemoryNodeStream& image) {
  std::vector<uint16_t> ids;
  if (!foundation::TryReserve(ids, frames.size())) return false;
  for (size_t k = 0; k < frames.size(); ++k) {
    ids.push_back(frames[k]->header.id);
    frames[k]->header.id = uint16_t(k + 1);
  }
  const bool written = WriteFrameImage(*head.Layout(), frames, head.Record().runs.get(), image);
  for (size_t k = 0; k < frames.size(); ++k) frames[k]->header.id = ids[k];
  return written;
}

}  // namespace

int16_t CTextBlock::WriteData(stream::CDrawingStream& stream) const {
  if (m_stored) return m_stored->WriteData(stream);
  const TextRecord& r = m_record;
  if (m_chainCell) {
    const std::vector<TextFrame*> frames = stream.GetVersion() != stream::FORMAT_VERSION_40
                                               ? ChainFrames(*m_chainCell)
                                               : std::vector<TextFrame*>();
    if (!frames.empty()) return WriteChainedData(stream, frames);
    // A 4.0 drawing holds no chains (nor does a chain whose frames the engine does not hold
    // in its order): its blocks are written as blocks that stand alone, copies of the chain's
    // blocks. The head's holds the whole text, every other one is empty, so that reading it
    // back loses nothing and repeats nothing. The chain in memory stays as it is.
    CTextBlock* copy = CopyTextBlock(*this);
    if (!copy) return 0;
    const foundation::SharedRef<document::CTextBlock> hold(copy);
    if (&ChainHeadOf(*this) != this &&
        !SetTextFromString(copy->Layout(), std::string(), copy->Record()))
      return 0;
    const bool converted = stream.GetVersion() == stream::FORMAT_VERSION_40;
    if (converted) stream.SetTextConversionFlag(1);
    const int16_t written = copy->WriteData(stream);
    if (converted) stream.SetTextConversionFlag(0);
    return written;
  }
  if (r.plain) return WritePlainData(stream, r);
  if (!WriteComposedRecords(stream) || !WriteRunObjects(stream, r.runs.get())) return 0;
  TextFrame* frame = FrameOf(*this);
  if (!frame) return 1;
  textengine::CMemoryNodeStream image;
  if (!WriteFrameImage(*m_layout, {frame}, r.runs.get(), image)) return 0;
  return stream::WriteRecord(stream, RECORD_COMPOSED_TEXT, image.Bytes().data(),
                             uint32_t(image.Bytes().size()));
}

int16_t CTextBlock::WriteComposedRecords(stream::CDrawingStream& stream) const {
  const TextRecord& r = m_record;
  return WriteAttributes(stream, r) && r.frameLink && WriteTextFrameLink(stream, *r.frameLink) &&
         (!r.paragraph || textengine::WriteParagraphFormat(stream, *r.paragraph)) &&
         (!r.style || textengine::WriteCharacterFormat(stream, *r.style)) &&
         WriteTextRecord(stream, this, r);
}

int16_t CTextBlock::WriteChainedData(stream::CDrawingStream& stream,
                                     const std::vector<TextFrame*>& frames) const {
  // Every block writes its own records and the chain object. The first block of the chain
  // that the stream meets also carries the chain's runs, its block count and the image of
  // every frame of the chain in chain order; the others refer back to the chain.
  const CTextBlock& head = ChainHeadOf(*this);
  const bool first = stream.FindReference(m_chainCell) == 0;
  if (!WriteComposedRecords(stream) ||
      (first && !WriteRunObjects(stream, head.Record().runs.get())))
    return 0;
  const int16_t chained =
      WriteTextChainObject(stream, *m_chainCell, int32_t(ChainCount(m_chainCell)));
  if (!chained) return 0;
  if (chained < 0) return 1;
  textengine::CMemoryNodeStream image;
  if (!WriteChainImage(head, frames, image)) return 0;
  return stream::WriteRecord(stream, RECORD_COMPOSED_TEXT, image.Bytes().data(),
                             uint32_t(image.Bytes().size()));
}

void CTextBlock::KeepStoredText(const CStoredTextBlock& stored) {
  ForgetStoredChain();
  m_stored.Release();
  m_storedMarked = false;
  DropLayout();
  FreeTextRecord(m_record);
  InitTextRecord(nullptr, this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                 nullptr, nullptr, true, m_record);
  if (!stored.composed) {
    TakePlainRecords(stored, m_record);
    return;
  }
  m_stored.Share(&stored);
  // A linked text is made with the others of its chain read after it.
  if (stored.chain) (void)foundation::TryAppend(stored.chain->readBlocks, this);
}

namespace {

// The records of a composed text as read become the block's record. A block of a chain
// shares the head's layout, and the runs it names are listed by the head. The engine frame
// comes from the image when one is given (the chain's frames follow one another in it), else
// it is made empty. The text is composed afterwards (ComposeTakenText).
bool TakeComposedRecords(CTextBlock& block, const CStoredTextBlock& stored, CTextBlock& head,
                         RunNames& names, textengine::NodeStream* image) {
  TextRecord& r = block.Record();
  if (&block != &head) block.ShareLayout(head.SharedLayout());
  if (!block.EnsureLayout()) return false;
  CTextLayout* layout = block.Layout();
  textengine::CTextMeasureScope scope(layout);
  r.plain = 0;
  r.attribute1 = CloneOrNull(stored.attributes.InteriorFill());
  r.attribute3 = CloneOrNull(stored.attributes.LineFill());
  r.attribute4 = CloneOrNull(stored.attributes.LineStyle());
  r.font = stored.attributes.Font() ? textengine::DuplicateFontRecord(*stored.attributes.Font())
                                    : nullptr;
  r.attribute2 = stored.hasBackground ? CloneOrNull(stored.background.InteriorFill()) : nullptr;
  r.paragraph = foundation::TryNew<textengine::ParagraphRecord>();
  r.style = foundation::TryNew<textengine::TextStyleRecord>();
  r.runs = foundation::TryNew<textengine::CTextRunList>();
  r.frameLink = foundation::TryNew<TextFrameLink>();
  bool taken = r.paragraph && r.style && r.runs && r.frameLink;
  if (taken) {
    textengine::CopyParagraphRecord(*r.paragraph, stored.paragraph);
    textengine::CopyTextStyle(stored.style, *r.style);
    TakeLayoutRecord(stored.layout, r);
    InitTextFrameLink(*r.frameLink);
    taken = r.frameLink->descriptor != nullptr;
  }
  TextRecord& listing = head.Record();
  if (&block == &head) {
    layout->m_owner = &block;
    layout->m_editedBlock = &block;
    layout->m_runList = r.runs.get();
  }
  if (taken && stored.frame.present) {
    DecodeFrameLinkRecord(stored.frame.bytes.data(), *r.frameLink);
    // The stream keeps the width of frame text as its frame's: placed again, the text
    // breaks where it broke.
    if (IsFrameText(&r) && r.frameLink->descriptor->width > 0)
      r.frameWidth = r.frameLink->descriptor->width;
  }
  for (size_t i = 0; taken && i < stored.runs.size(); ++i) {
    const TextRunEntry& entry = stored.runs[i];
    textengine::TextRunDescription d;
    d.font = entry.attributes.Font() ? entry.attributes.Font() : RunFont(r);
    d.paragraph = &entry.paragraph;
    d.style = &entry.style;
    d.lineFill = entry.attributes.LineFill();
    d.interiorFill = entry.attributes.InteriorFill();
    d.lineStyle = entry.attributes.LineStyle();
    d.background = entry.hasBackground ? entry.background.InteriorFill() : nullptr;
    CTextRun* run = NewListedRun(listing, d);
    if (run && entry.object && entry.object->Type() == document::SYMTYPE_METAFILE) {
      run->m_symbol = entry.object;
      run->m_objectFlags = textengine::RUNOBJ_INLINE | textengine::RUNOBJ_REMEASURE;
    }
    bool named = false;
    taken = run && foundation::TryAllocate([&] {
              named = names.byIdentity.emplace(entry.identity, run).second;
            }) &&
            named;
  }
  if (&block == &head) layout->m_runList = listing.runs.get();
  FrameDescriptor* descriptor = taken ? r.frameLink->descriptor.get() : nullptr;
  if (descriptor && image) {
    const textengine::RunNaming naming{nullptr, &ResolveRun, reinterpret_cast<uintptr_t>(&names)};
    TextFrame* frame = nullptr;
    taken = textengine::ReadEngineFrame(layout->Context(), *image, &frame,
                                        reinterpret_cast<uintptr_t>(descriptor), image->user1,
                                        image->user2, naming) == textengine::ENGINE_OK &&
            frame;
    descriptor->frame = frame;
  } else if (descriptor) {
    taken = SetFrameSize(layout, descriptor->rect, *descriptor);
  }
  return taken;
}

// Composes the text taken in its frame: along its path, at its anchor or in its shape. Text
// stored along a path is set along its shape's outline again with its settings (an older
// file's folded offset is decoded on the way).
bool ComposeTakenText(CTextBlock& block, bool alongPath) {
  TextRecord& r = block.Record();
  CTextLayout* layout = block.Layout();
  FrameDescriptor* descriptor = r.frameLink ? r.frameLink->descriptor.get() : nullptr;
  if (!layout || !descriptor) return false;
  textengine::CTextMeasureScope scope(layout);
  if (alongPath && r.flowShape && !r.pathText) {
    const foundation::SharedRef<document::CShape> shape = r.flowShape;
    const int16_t offset = r.pathState == 3 ? r.encodedPathOffset : r.pathOffset;
    if (AttachTextToPath(layout, *shape, r.pathStartOption, r.pathSide, offset, r.pathReversed,
                         r.pathStartIndex, 1, r))
      return true;
  }
  if (text::IsPathText(&r)) {
    FrameChange* changes = nullptr;
    textengine::RecomposeFrame(layout->Context(), descriptor->frame, &changes);
    return true;
  }
  if (IsFrameText(&r))
    return ComposeTextInFrame(layout, r.anchor, r.justification, r.alignment, 0, 0, r) ==
           textengine::ENGINE_OK;
  const foundation::SharedRef<document::CShape> shape = r.flowShape;
  return SetTextFlowShape(r, 0, shape.Get(), layout);
}

}  // namespace

void CTextBlock::ShowStoredMark(const foundation::SharedRef<CStoredTextBlock>& stored) {
  // A text the engine cannot make again shows a mark in its place, and keeps its records as
  // read, so that saving the drawing loses nothing of it.
  DropLayout();
  FreeTextRecord(m_record);
  InitTextRecord(nullptr, this, "???", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                 nullptr, nullptr, true, m_record);
  m_stored = stored;
  m_storedMarked = true;
}

void CTextBlock::ForgetStoredChain() {
  if (!m_stored || !m_stored->chain) return;
  auto& readers = m_stored->chain->readBlocks;
  readers.erase(std::remove(readers.begin(), readers.end(), this), readers.end());
}

bool CTextBlock::TakeStoredText() {
  if (!m_stored) return true;
  if (m_storedMarked) return false;
  if (m_stored->chain && m_stored->chain->ListsReader(this)) return TakeStoredChain();
  ForgetStoredChain();
  const foundation::SharedRef<CStoredTextBlock> stored = std::move(m_stored);
  RunNames names;
  textengine::CMemoryNodeStream image(stored->image.data(), stored->image.size());
  textengine::NodeStream channel = image.Reader();
  if (TakeComposedRecords(*this, *stored, *this, names, stored->hasImage ? &channel : nullptr) &&
      ComposeTakenText(*this, stored->IsPathText()))
    return true;
  ShowStoredMark(stored);
  return false;
}

bool CTextBlock::TakeStoredChain() {
  // The blocks read of the chain, in the order they were read: the image that the first of
  // them carries holds their frames in that order, the first with the chain's whole text. A
  // chain read only in part (a damaged file, part of a chain pasted) flows its text into the
  // frames present; blocks without an image of their own (the first was not read) are empty.
  std::vector<CTextBlock*> blocks;
  const CTextChainCell& read = *m_stored->chain;
  if (!foundation::TryAssign(blocks, read.readBlocks)) return false;
  const auto headAt = std::find_if(blocks.begin(), blocks.end(),
                                   [](const CTextBlock* b) { return b->m_stored->hasImage; });
  std::vector<foundation::SharedRef<CStoredTextBlock>> records;
  if (!foundation::TryAllocate([&] {
        for (CTextBlock* b : blocks) records.push_back(b->m_stored);
      }))
    return false;
  // Every block lets go of the chain as read: from here each is taken, or shows the mark.
  for (CTextBlock* b : blocks) {
    b->ForgetStoredChain();
    b->m_stored.Release();
  }
  // Only text that flows in a shape is linked. A block stored as frame text or path text (a
  // damaged file) is not taken into the chain: as a member it could never leave it again. A
  // first block of that kind takes the whole text alone, the others stand alone empty.
  const auto flows = [](const CStoredTextBlock& stored) {
    return stored.IsFlowed() && !stored.IsPathText();
  };
  if (headAt == blocks.end() || blocks.size() < 2 ||
      !flows(*records[size_t(headAt - blocks.begin())])) {
    for (size_t i = 0; i < blocks.size(); ++i) {
      CTextBlock& b = *blocks[i];
      RunNames names;
      textengine::CMemoryNodeStream image(records[i]->image.data(), records[i]->image.size());
      textengine::NodeStream channel = image.Reader();
      if (!TakeComposedRecords(b, *records[i], b, names,
                               records[i]->hasImage ? &channel : nullptr) ||
          !ComposeTakenText(b, records[i]->IsPathText())) {
        b.ShowStoredMark(records[i]);
      }
    }
    return m_stored.Get() == nullptr;
  }
  const size_t headIndex = size_t(headAt - blocks.begin());
  CTextBlock& head = *blocks[headIndex];
  const CStoredTextBlock& headRecords = *records[headIndex];
  std::unique_ptr<TextChainCell> cell = foundation::TryNew<TextChainCell>();
  std::vector<size_t> alone;
  bool taken = cell && NewTextChain(*cell) &&
               foundation::TryReserve(cell->chain->blocks, blocks.size()) &&
               foundation::TryReserve(alone, blocks.size());
  RunNames names;
  textengine::CMemoryNodeStream image(headRecords.image.data(), headRecords.image.size());
  textengine::NodeStream channel = image.Reader();
  taken = taken && TakeComposedRecords(head, headRecords, head, names, &channel);
  if (!taken) {
    if (cell) DissolveTextChain(*cell);
    for (size_t i = 0; i < blocks.size(); ++i) blocks[i]->ShowStoredMark(records[i]);
    return false;
  }
  AddToChain(&head, *cell);
  // The frames after the head's, in the order read; a block whose frame the image does not
  // hold (a damaged or cut image), or that is not stored as text in a shape, stands alone
  // with an empty frame. Those frames leave the head's layout once every frame is read: the
  // image names each frame's predecessor, and the chain closes over a frame that goes.
  for (size_t i = 0; i < blocks.size(); ++i) {
    CTextBlock& b = *blocks[i];
    if (i == headIndex) continue;
    // The frame is read whatever the block's form, so that the next block reads its own.
    if (i > headIndex && TakeComposedRecords(b, *records[i], head, names, &channel) &&
        flows(*records[i]) && FrameOf(b) && FrameOf(b)->header.prev) {
      AddToChain(&b, *cell);
      continue;
    }
    alone.push_back(i);
  }
  for (size_t i : alone) {
    CTextBlock& b = *blocks[i];
    // What the block took goes; it starts again on a layout of its own.
    if (TextFrame* frame = FrameOf(b); frame && b.m_layout == head.m_layout) {
      textengine::CTextMeasureScope scope(b.m_layout.get());
      FrameChange* changes = nullptr;
      textengine::DeleteTextFrame(b.m_layout->Context(), frame, &changes);
    }
    AddRunsToBlock(head, b.m_record);
    b.DropLayout();
    FreeTextRecord(b.m_record);
    InitTextRecord(nullptr, &b, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                   nullptr, nullptr, true, b.m_record);
    RunNames own;
    if (!TakeComposedRecords(b, *records[i], b, own, nullptr) ||
        !ComposeTakenText(b, records[i]->IsPathText()))
      b.ShowStoredMark(records[i]);
  }
  if (ChainCount(cell.get()) >= 2) {
    cell.release();
  } else {
    DissolveTextChain(*cell);
    cell.reset();
  }
  // The layout works for the head: the runs the engine makes go into its list.
  head.m_layout->m_owner = &head;
  head.m_layout->m_editedBlock = &head;
  head.m_layout->m_runList = head.m_record.runs.get();
  // A frame the engine cannot compose shows what it holds so far; the text stays whole.
  for (uint32_t position = 0; CTextBlock* b = ChainNext(position, head.ChainCell());)
    (void)ComposeTakenText(*b, false);
  if (!head.ChainCell()) (void)ComposeTakenText(head, false);
  return m_stored.Get() == nullptr;
}

const graphics::CLineFill* CTextBlock::TextLineFill() const {
  return m_stored ? m_stored->attributes.LineFill() : GetChainAttrObject(*this);
}

const graphics::CInteriorFill* CTextBlock::TextInteriorFill() const {
  return m_stored ? m_stored->attributes.InteriorFill()
                  : ChainHeadOf(*this).Record().attribute1.get();
}

const graphics::CLineStyle* CTextBlock::TextLineStyle() const {
  return m_stored ? m_stored->attributes.LineStyle() : ChainHeadOf(*this).Record().attribute4.get();
}

const graphics::FontRecord* CTextBlock::TextFont() const {
  return m_stored ? m_stored->attributes.Font() : ChainHeadOf(*this).Record().font.get();
}

void CTextBlock::SetTextLineFill(const graphics::CLineFill* object) {
  (void)SetChainAttributeRef3(object, *this);
}

void CTextBlock::SetTextInteriorFill(const graphics::CInteriorFill* object) {
  (void)SetChainAttributeRef1(object, *this);
}

void CTextBlock::SetTextLineStyle(const graphics::CLineStyle* object) {
  (void)SetChainAttributeRef4(object, *this);
}

void CTextBlock::SetTextFont(const graphics::FontRecord* object) {
  TakeStoredText();
  CTextBlock& head = ChainHeadOf(*this);
  SetTextRecordFont(head.Layout(), object, head.Record());
}

CTextBlock* CopyTextBlock(const CTextBlock& source) {
  return foundation::TryNewShared<CTextBlock>(source, int16_t(1), int16_t(0));
}

int16_t InsertTextChars(const char* text, const graphics::CInteriorFill* attribute,
                        const graphics::CInteriorFill* background, CTextBlock& block,
                        const graphics::FontRecord* font) {
  TextRecord& r = block.m_record;
  if (r.plain) return 0;
  if (!text) text = "";
  const size_t n = std::strlen(text);
  const bool first = block.m_runTable == nullptr;
  const uint64_t needed = uint64_t(block.m_stagingLength) + n;
  if (needed >= kStagingRefusal) return textengine::ENGINE_NO_MEMORY;
  uint32_t capacity = block.m_stagingCapacity;
  if (first)
    capacity = uint32_t(n);
  else if (needed > capacity)
    capacity = uint32_t((needed + 256) & ~uint64_t(0xFF));
  if (capacity >= kStagingLimit) return textengine::ENGINE_NO_MEMORY;
  // Room for this run and the end entry that terminating adds.
  if (uint32_t(block.m_runCount) + 2 > 0xFFFF) return textengine::ENGINE_NO_MEMORY;

  textengine::TextRunDescription description = RecordRunDescription(r, attribute, background);
  if (font) description.font = font;
  CTextRun* run = NewListedRun(r, description);
  if (!run) return textengine::ENGINE_NO_MEMORY;
  // The staging text keeps a byte for the terminator the engine's description has.
  if (first) {
    block.m_stagingText = static_cast<char*>(textengine::AllocEngineBytes(capacity + 1));
    block.m_runTable = static_cast<CodeRun*>(textengine::AllocEngineBytes(sizeof(CodeRun)));
    if (!block.m_stagingText || !block.m_runTable) {
      block.FreeStaging();
      return textengine::ENGINE_NO_MEMORY;
    }
    block.m_runCapacity = 1;
  } else if (capacity > block.m_stagingCapacity) {
    void* grown = block.m_stagingText;
    if (textengine::GrowEngineBuffer(&grown, capacity - block.m_stagingCapacity) !=
        textengine::ENGINE_OK)
      return textengine::ENGINE_NO_MEMORY;
    block.m_stagingText = static_cast<char*>(grown);
  }
  if (!first && uint32_t(block.m_runCount) + 1 > block.m_runCapacity) {
    void* table = block.m_runTable;
    if (textengine::GrowEngineBuffer(&table, uint32_t(kRunTableStep) * sizeof(CodeRun)) !=
        textengine::ENGINE_OK)
      return textengine::ENGINE_NO_MEMORY;
    block.m_runTable = static_cast<CodeRun*>(table);
    block.m_runCapacity = uint16_t(block.m_runCapacity + kRunTableStep);
  }
  block.m_stagingCapacity = uint16_t(capacity);
  block.m_runTable[block.m_runCount] = CodeRun{int32_t(block.m_stagingLength), run};
  ++block.m_runCount;

  const bool doubleByte = textengine::IsShiftJisFont(run) != 0;
  char* out = block.m_stagingText + block.m_stagingLength;
  for (size_t i = 0; i < n; ++i) {
    const uint8_t c = uint8_t(text[i]);
    uint16_t code = c;
    if (doubleByte && IsDBCSLeadByte(c) && i + 1 < n) {
      code = uint16_t(c | (uint16_t(uint8_t(text[++i])) << 8));
    } else if (c == 13 || (c == textengine::CODE_LINE_BREAK && i > 0 && text[i - 1] == 10)) {
      code = textengine::CODE_PARAGRAPH_END;
    } else {
      code = textengine::MapTextCodeType(c);
    }
    if (code > 0xFF) {
      *out++ = char(code & 0xFF);
      *out++ = char(code >> 8);
    } else {
      *out++ = char(code);
    }
  }
  block.m_stagingLength = uint16_t(block.m_stagingLength + n);
  return 0;
}

int16_t TerminateTextCodes(CTextBlock& block) {
  TextRecord& r = block.m_record;
  if (r.plain || !block.m_runTable || !block.m_stagingText) return 0;
  textengine::CTextMeasureScope scope(block.Layout());
  if (block.m_stagingLength == 1 && block.m_stagingText[0] == textengine::CODE_PARAGRAPH_END)
    block.m_stagingText[0] = ' ';
  block.m_stagingText[block.m_stagingLength] = 0;
  int16_t result = textengine::ENGINE_MISSING;
  TextFrame* frame = FrameOf(block);
  if (frame) {
    textengine::ContentDescription description;
    description.word = 1;
    description.characterCount = block.m_stagingLength;
    description.characters = block.m_stagingText;
    description.runCount = block.m_runCount;
    description.runs = block.m_runTable;
    FrameChange* changes = nullptr;
    result = textengine::SetFrameContent(block.Layout()->Context(), frame, description, &changes);
  }
  block.FreeStaging();
  return result;
}

int16_t ClearTextBuffers(CTextBlock& block) {
  block.FreeStaging();
  return 1;
}

int16_t SetTextBlockString(const char* text, CTextBlock& block) {
  ClearTextBuffers(block);
  InsertTextChars(text, block.Record().attribute1.get(), nullptr, block);
  TerminateTextCodes(block);
  return 1;
}

bool BuildTextLayout(CTextBlock& block) {
  block.TakeStoredText();
  if (!block.Record().plain) return true;
  if (!BuildComposedForm(block)) return false;
  const TextRecord& r = block.Record();
  return ComposeTextInFrame(block.Layout(), r.anchor, r.justification, r.alignment, 0, 0,
                            block.Record()) == textengine::ENGINE_OK;
}

int16_t CollapseToPlainText(CTextBlock& block) {
  TextRecord& r = block.Record();
  CTextLayout* layout = block.Layout();
  if (block.Stored() || r.plain || !layout || r.flowShape || IsPathText(&r) || !r.runs ||
      r.runs->Count() != 1 || block.Link())
    return 1;
  const CTextRun* run = r.runs->At(0);
  TextFrame* frame = FrameOf(block);
  if (!frame || textengine::GetTextLineCount(layout, frame, false) > 1) return 0;
  if (run->m_symbol || (run->m_paragraph && run->m_paragraph->attachedSymbol)) return 0;
  const int16_t alignment = GetTextAlignment(r);
  if (alignment != kDefaultAlignment && alignment != 0) return 0;
  if (layout->m_modeWord == 1 || GetTextJustification(r) != kDefaultJustification) return 0;
  std::string text;
  if (GetSymbolPlainText(layout, text, r) < 0 || text.find('\t') != std::string::npos) return 0;
  if (!IsDefaultParagraph(run->m_paragraph.get()) || !IsDefaultStyle(run->m_style.get())) return 0;

  auto paragraph = foundation::TryNew<textengine::ParagraphRecord>();
  auto style = foundation::TryNew<textengine::TextStyleRecord>();
  auto font = run->m_font ? textengine::DuplicateFontRecord(*run->m_font) : nullptr;
  if (!paragraph || !style || (run->m_font && !font)) return 0;
  if (run->m_paragraph)
    textengine::CopyParagraphRecord(*paragraph, *run->m_paragraph);
  else
    textengine::InitParagraphRecord(*paragraph);
  if (run->m_style)
    textengine::CopyTextStyle(*run->m_style, *style);
  else
    textengine::ZeroTextStyle(*style);
  r.attribute1 = CloneOrNull(run->m_interiorFill.get());
  r.attribute2 = CloneOrNull(run->m_background.get());
  r.attribute3 = CloneOrNull(run->m_lineFill.get());
  r.attribute4 = CloneOrNull(run->m_lineStyle.get());
  r.paragraph = std::move(paragraph);
  r.style = std::move(style);
  r.font = std::move(font);
  r.text = std::move(text);
  r.justification = kDefaultJustification;
  r.alignment = kDefaultAlignment;
  r.plain = 1;
  // The engine's paragraphs name the run: the layout goes before the run list.
  block.DropLayout();
  if (r.frameLink) FreeTextFrameLink(*r.frameLink);
  r.frameLink.reset();
  r.runs.reset();
  return 1;
}

const std::string* GetTextLayoutString(CTextBlock& block) {
  BuildTextLayout(block);
  return &block.Record().text;
}

int16_t LayoutTextBlock(int16_t justification, int16_t alignment, CTextBlock& block) {
  block.TakeStoredText();
  if (block.Record().plain && !BuildComposedForm(block)) return textengine::ENGINE_NO_MEMORY;
  return ComposeTextInFrame(block.Layout(), block.Record().anchor, justification, alignment, 0, 0,
                            block.Record());
}

int16_t RecomposeTextBlock(CTextBlock& block) {
  if (!BuildTextLayout(block)) return textengine::ENGINE_NO_MEMORY;
  textengine::CTextMeasureScope scope(block.Layout());
  TextFrame* frame = FrameOf(block);
  if (!frame) return textengine::ENGINE_MISSING;
  FrameChange* changes = nullptr;
  return textengine::RecomposeFrame(block.Layout()->Context(), frame, &changes);
}

int16_t DeferBlockComposition(CTextBlock& block) {
  EngineContext* context = ContextOf(block.Layout());
  if (!context) return 0;
  textengine::DeferTextComposition(context);
  return 1;
}

int16_t ResumeBlockComposition(CTextBlock& block) {
  EngineContext* context = ContextOf(block.Layout());
  if (!context) return 0;
  textengine::CTextMeasureScope scope(block.Layout());
  FrameChange* changes = nullptr;
  return textengine::ComposePendingText(context, &changes) == textengine::ENGINE_OK ? 1 : 0;
}

void SetTextAlignment(int16_t alignment, CTextBlock& block) {
  block.TakeStoredText();
  ApplyTextAlignment(block.Layout(), alignment, block.Record());
}

void SetTextJustification(CTextBlock& block, int16_t justification) {
  block.TakeStoredText();
  ApplyTextJustification(block.Layout(), justification, block.Record());
}

void NewTextBlockRef(CTextBlock* block, foundation::SharedRef<document::CTextBlock>& slot) {
  slot = foundation::SharedRef<document::CTextBlock>();
  SetTextBlockRef(block, slot);
}

void SetTextBlockRef(CTextBlock* block, foundation::SharedRef<document::CTextBlock>& slot) {
  slot.Set(block);
}

CTextBlock* UnshareTextBlockRef(foundation::SharedRef<document::CTextBlock>& slot) {
  return dynamic_cast<CTextBlock*>(slot.Mutable());
}

void ClearTextBlockRef(foundation::SharedRef<document::CTextBlock>& slot) {
  slot.Release();
}

void ReleaseTextBlockRef(foundation::SharedRef<document::CTextBlock>& slot) {
  slot.Release();
}

int16_t AttachTextBlock(CTextBlock* block, document::CTextSymbol& symbol) {
  if (!block) return 0;
  symbol.SetBlock(block);
  block->SetOwner(&symbol);
  return 1;
}

const CTextBlock* AsTextBlock(const document::CTextBlock* block) {
  return dynamic_cast<const CTextBlock*>(block);
}

}  // namespace text
