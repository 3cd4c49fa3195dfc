// The text of text symbols from a drawing's token stream: the first byte of the input picks
// the stream's format version (bit 0: a 4.0 drawing), the rest is the data of one chunk.
// Every text data object in it is read (the format records, runs, chains and the composed
// image inside them), and every object (text symbols of both classes, dimensions with their
// measure labels, any other symbol); what was read is written, read back and written again,
// and the two writes must be the same bytes. Then every text is laid out, which makes the
// engine text from its records (a text that cannot be made stands as "???"), and what the
// engine made is written and read back, drawn and measured; every composed text then takes a
// whole-text font, paragraph, style, paint and visitor change into its runs and is drawn; the
// texts that flow in shapes are linked into one chain, drawn, and taken apart again.
#include "text/textdata.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "buildtools/fuzz/fuzzkit.h"
#include "document/dimension.h"
#include "document/objectstream.h"
#include "document/rectshape.h"
#include "document/symbolstream.h"
#include "foundation/alloc.h"
#include "foundation/taskregistry.h"
#include "graphics/engine.h"
#include "graphics/interiorfill.h"
#include "graphics/stockattributes.h"
#include "nativefile/fuzz/symbolteardown.h"
#include "stream/drawingstream.h"
#include "stream/fuzz/streamkit.h"
#include "stream/tokens.h"
#include "text/applytext.h"
#include "text/runpasses.h"
#include "text/styledtext.h"
#include "text/textblock.h"
#include "text/textchain.h"
#include "text/textdraw.h"
#include "text/textsymbolstream.h"
#include "textengine/enginepool.h"
#include "textengine/entrypoints.h"
#include "textengine/fontcache.h"
#include "textengine/textlayout.h"
#include "win/windows.h"

namespace {

using document::CSymbol;
using document::CTextBlock;
using foundation::SharedRef;
using stream::CDrawingStream;

struct EngineUser {
  EngineUser() {
    graphics::AddEngineUser();
    graphics::CreateStockAttributes();
    textengine::InitTextEngine();
  }
};

// A task registry for one input, with the text handlers, and the font cache emptied after it.
struct TaskScope {
  TaskScope() {
    foundation::CreateTaskRegistry(registry);
    text::RegisterTextFileHandlers();
  }
  ~TaskScope() {
    foundation::DestroyTaskRegistry(registry);
    textengine::FreeFontCache();
  }
  TaskScope(const TaskScope&) = delete;
  TaskScope& operator=(const TaskScope&) = delete;
  std::unique_ptr<foundation::TaskRegistry> registry;
};

struct Items {
  Items() = default;
  Items(const Items&) = delete;
  Items& operator=(const Items&) = delete;
  // Linked symbols hold each other: they are taken apart, as the editor's teardown does, so
  // that only real leaks are reported. A dimension's text is a symbol of its own.
  ~Items() {
    std::set<const CSymbol*> seen;
    for (const auto& symbol : symbols) {
      fuzzteardown::Unlink(symbol.Get(), seen);
      if (const auto* dimension = dynamic_cast<const document::CDimensionSymbol*>(symbol.Get()))
        fuzzteardown::Unlink(dimension->Text(), seen);
    }
  }

  std::vector<SharedRef<CTextBlock>> texts;
  std::vector<SharedRef<CSymbol>> symbols;
};

// The text data objects and objects of the form's chunk "test"; false when one could not be
// read.
bool ReadItems(const std::string& form, Items& items) {
  return streamkit::ReadChunkTokens(form, [&](CDrawingStream& stream, uint32_t token) {
    bool ok = true;
    if (token == text::TOKEN_TEXT_DATA) {
      SharedRef<CTextBlock> read;
      ok = text::ReadTextData(stream, read) != 0;
      if (ok && read) items.texts.push_back(read);
    } else if (token == stream::TOKEN_OBJECT) {
      SharedRef<CSymbol> read;
      ok = document::ReadObject(stream, read) != 0;
      if (ok && read) items.symbols.push_back(read);
    } else {
      stream::SkipToEndToken(stream, token);
    }
    return ok;
  });
}

std::string WriteItems(uint16_t version, const Items& items) {
  int16_t wrote = 0;
  const std::unique_ptr<CDrawingStream> stream = stream::WriteNumberedByUse(
      [&]() -> std::unique_ptr<CDrawingStream> {
        auto made =
            foundation::TryNew<CDrawingStream>(uint16_t(stream::BLOCKMETHOD_STORED),
                                               stream::STREAMFLAG_MEMORY_ARG, nullptr, 0, version);
        if (!made || !made->OpenForWrite(nullptr)) return nullptr;
        return made;
      },
      [&](CDrawingStream& s) -> int16_t {
        uint32_t isList = 0, id = mmioFOURCC('t', 'e', 's', 't');
        bool ok = s.DescendChunk(isList, id) == 1;
        for (const auto& t : items.texts) ok = ok && text::WriteTextData(s, *t);
        for (const auto& y : items.symbols) ok = ok && y->Write(s);
        return ok && s.AscendChunk(0) == 1;
      },
      wrote);
  if (!stream) return {};
  HGLOBAL h = 0;
  const bool ok = stream->Close(1, &h) == 1 && wrote;
  std::string bytes = h ? streamkit::FormBytesOf(h) : std::string();
  if (h) GlobalFree(h);
  return ok ? bytes : std::string();
}

uint16_t VersionOf(const uint8_t* data, size_t size) {
  return size && (data[0] & 1) ? stream::FORMAT_VERSION_40 : stream::FORMAT_VERSION_41;
}

// Draws the text in a context without a device, and measures it.
void Draw(text::CTextBlock& block) {
  graphics::CRenderContext ctx;
  ctx.InitWithoutDevice();
  (void)text::DrawTextBlockUnclipped(&ctx, block, 0, 1);
  geometry::BoundsL bounds;
  text::ComputeTextBounds(ctx, block, 0, 0, bounds);
}

// Lays out every text read: its engine text is made, or it becomes the plain "???".
void LayOut(const Items& items) {
  for (const auto& t : items.texts) {
    auto* block = const_cast<text::CTextBlock*>(text::AsTextBlock(t.Get()));
    if (!block) continue;
    const bool taken = block->TakeStoredText();
    if (!taken) FUZZ_CHECK(block->Record().plain && block->Record().text == "???");
    Draw(*block);
    if (block->Record().plain) continue;
    std::string chars;
    (void)text::GetSymbolPlainText(block->Layout(), chars, block->Record());
  }
}

// Whole-text changes carried into the runs of every composed text, each text drawn after.
void ChangeRuns(const Items& items) {
  for (const auto& t : items.texts) {
    auto* block = const_cast<text::CTextBlock*>(text::AsTextBlock(t.Get()));
    if (!block || block->Stored() || block->Record().plain) continue;
    graphics::FontRecord font{};
    std::strcpy(font.faceName, "Liberation Serif");
    font.height = 3000;
    const uint16_t fontMask = textengine::FONTMASK_SIZE | textengine::FONTMASK_FACE;
    text::ApplyChainFont(font, &fontMask, false, *block, true);
    textengine::ParagraphRecord paragraph;
    paragraph.alignment = textengine::ALIGN_JUSTIFY;
    paragraph.leading = 900;
    text::ApplyChainParagraph(paragraph, nullptr, false, *block, true);
    textengine::TextStyleRecord style;
    const uint16_t styleMask = textengine::STYLEMASK_WORD_SPACING | textengine::STYLEMASK_DROP_CAP;
    text::ApplyTextStyle(style, &styleMask, true, false, *block);
    const graphics::CSolidFill paint;
    block->SetTextInteriorFill(&paint);
    (void)text::VisitTextAttributes(
        [](graphics::FontRecord* f, textengine::ParagraphRecord*, textengine::TextStyleRecord*,
           int16_t, text::VisitedAttributes&) -> uint16_t {
          if (!f) return text::VISIT_UNCHANGED;
          f->height = 2000;
          return text::VISIT_FONT;
        },
        *block);
    text::CTextBlock& head = text::ChainHeadOf(*block);
    text::PruneRunList(head.Layout(), head.Record());
    Draw(*block);
  }
}

// Links the texts that flow in shapes into one chain, draws each, then takes the chain apart
// again: the first by unlinking, the rest as their blocks go.
void LinkAndDraw(const Items& items) {
  text::CTextBlock* head = nullptr;
  for (const auto& t : items.texts) {
    auto* block = const_cast<text::CTextBlock*>(text::AsTextBlock(t.Get()));
    if (!block || block->Stored()) continue;
    if (!head) {
      head = block;
      continue;
    }
    (void)text::LinkTextBlocks(*block, *head);
  }
  for (const auto& t : items.texts) {
    if (auto* block = const_cast<text::CTextBlock*>(text::AsTextBlock(t.Get()))) Draw(*block);
  }
  if (head && head->ChainCell()) {
    FUZZ_CHECK(text::UnlinkTextBlock(*head) == 1);
    FUZZ_CHECK(head->ChainCell() == nullptr);
  }
}

void Run(const uint8_t* data, size_t size) {
  static EngineUser engine;
  const TaskScope task;
  {
    const uint16_t version = VersionOf(data, size);
    const std::string chunk =
        size ? std::string(reinterpret_cast<const char*>(data) + 1, size - 1) : std::string();
    Items items;
    (void)ReadItems(streamkit::FormOf(chunk, version), items);
    const std::string once = WriteItems(version, items);
    if (!once.empty()) {
      Items again;
      FUZZ_CHECK(ReadItems(once, again));
      FUZZ_CHECK(again.texts.size() == items.texts.size());
      FUZZ_CHECK(WriteItems(version, again) == once);
      LayOut(again);
      const std::string laidOut = WriteItems(version, again);
      if (!laidOut.empty()) {
        Items back;
        FUZZ_CHECK(ReadItems(laidOut, back));
        FUZZ_CHECK(back.texts.size() == again.texts.size());
        LayOut(back);
        ChangeRuns(back);
        LinkAndDraw(back);
      }
    }
  }
}

}  // namespace

// A chain of two texts in shapes: a drawing holds it in its chain form (each block's own
// records with the chain object, the first with the runs and the image of both frames, each
// frame naming the one before it), a 4.0 drawing as blocks standing alone.
void AddChain(const graphics::FontRecord& font, const textengine::ParagraphRecord& paragraph,
              Items& items) {
  const SharedRef<document::CShape> left(
      foundation::TryNewShared<document::CRectShape>(geometry::BoundsL{0, 0, 9000, 6000}, 0));
  const SharedRef<document::CShape> right(
      foundation::TryNewShared<document::CRectShape>(geometry::BoundsL{10000, 0, 19000, 6000}, 0));
  SharedRef<CTextBlock> head(foundation::TryNewShared<text::CTextBlock>(
      "Text that flows on from one shape into the next", &font, nullptr, nullptr, nullptr,
      &paragraph, nullptr, left.Get()));
  SharedRef<CTextBlock> next(foundation::TryNewShared<text::CTextBlock>(
      "", &font, nullptr, nullptr, nullptr, &paragraph, nullptr, right.Get()));
  auto* a = const_cast<text::CTextBlock*>(text::AsTextBlock(head.Get()));
  auto* b = const_cast<text::CTextBlock*>(text::AsTextBlock(next.Get()));
  if (!a || !b || text::LinkTextBlocks(*b, *a) != 1) return;
  items.texts.push_back(head);
  items.texts.push_back(next);
}

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  static EngineUser engine;
  const TaskScope task;
  Items items;
  std::vector<SharedRef<CTextBlock>>& texts = items.texts;
  auto* plain = foundation::TryNewShared<text::CStoredTextBlock>();
  if (!plain) return;
  plain->text = "Plain text";
  plain->flowMode = 1;
  texts.emplace_back(plain);
  texts.push_back(texts[0]);  // shared: written once, then as a back reference

  SharedRef<text::CTextChainCell> chain(foundation::TryNewShared<text::CTextChainCell>());
  chain.Mutable()->value = 2;
  for (int i = 0; i < 2; ++i) {
    auto* composed = foundation::TryNewShared<text::CStoredTextBlock>();
    if (!composed) return;
    composed->composed = true;
    graphics::CSolidFill fill;
    composed->attributes.SetInteriorFill(&fill);
    composed->frame.present = true;
    const textengine::TabStop tabs[] = {{100, 1, 46}, {250, 0, 32}};
    (void)textengine::SetParagraphTabs(tabs, 2, composed->paragraph);
    composed->style.dropCapFont = std::make_unique<graphics::FontRecord>();
    std::strcpy(composed->style.dropCapFont->faceName, "Times");
    composed->layout.present = textengine::TextLayoutRecord::HAS_LAYOUT |
                               textengine::TextLayoutRecord::HAS_BYTES54 |
                               textengine::TextLayoutRecord::HAS_TRANSFORM;
    composed->layout.value3 = {3, 4};
    composed->layout.flowShape.Set(
        foundation::TryNewShared<document::CRectShape>(geometry::BoundsL{0, 0, 100, 50}, 0));
    text::TextRunEntry run;
    run.identity = 0x100 + uint32_t(i);
    run.attributes.SetInteriorFill(&fill);
    run.hasBackground = i == 0;
    run.background.SetInteriorFill(&fill);
    composed->runs.push_back(run);
    composed->chain = chain;
    composed->hasImage = i == 0;
    composed->image = {1, 2, 3, 4};
    texts.emplace_back(composed);
  }
  // A text symbol of each class, and a dimension whose text is a measure label.
  auto* label = foundation::TryNewShared<text::CMeasureLabel>();
  if (!label) return;
  label->prefix = "W ";
  label->SetBlock(const_cast<CTextBlock*>(texts[0].Get()));
  items.symbols.emplace_back(foundation::TryNewShared<document::CDimensionSymbol>(
      document::DIMKIND_ALIGNED, label, geometry::PointL{0, 0}, geometry::PointL{9000, 4000},
      geometry::PointL{4500, 2500}, int16_t{0}, int16_t{0}, int16_t{0}, int16_t{0}, true));
  for (uint32_t code : {document::CLASSCODE_TEXT_SYMBOL, document::CLASSCODE_TEXT_SYMBOL_VARIANT}) {
    items.symbols.emplace_back(foundation::TryNewShared<text::CStoredTextSymbol>(
        const_cast<CTextBlock*>(texts[2].Get()), code));
  }
  // Text blocks whose records the engine made: a plain text, a frame text of two paragraphs
  // and a text in a shape, every record of the text data among them.
  graphics::FontRecord font{};
  std::strcpy(font.faceName, "Liberation Sans");
  font.height = 2400;
  textengine::ParagraphRecord paragraph;
  const textengine::TabStop stops[] = {{1200, 0, 32}};
  (void)textengine::SetParagraphTabs(stops, 1, paragraph);
  textengine::TextStyleRecord style;
  style.tracking = 30;
  graphics::CSolidFill paint;
  const SharedRef<document::CShape> shape(
      foundation::TryNewShared<document::CRectShape>(geometry::BoundsL{0, 0, 30000, 12000}, 0));
  texts.emplace_back(foundation::TryNewShared<text::CTextBlock>(
      "Plain block", &font, &paint, nullptr, nullptr, nullptr, nullptr, nullptr));
  texts.emplace_back(foundation::TryNewShared<text::CTextBlock>(
      "Frame\rtext\twith a tab", &font, &paint, nullptr, nullptr, &paragraph, &style, nullptr));
  texts.emplace_back(foundation::TryNewShared<text::CTextBlock>(
      "Text in a shape", &font, &paint, nullptr, nullptr, &paragraph, nullptr, shape.Get()));
  AddChain(font, paragraph, items);
  for (uint16_t version : {stream::FORMAT_VERSION_41, stream::FORMAT_VERSION_40}) {
    const std::string data = streamkit::ChunkData(WriteItems(version, items));
    const char first = version == stream::FORMAT_VERSION_40 ? '\1' : '\0';
    seeds.push_back({version == stream::FORMAT_VERSION_40 ? "every-form-40" : "every-form",
                     std::string(1, first) + data});
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
