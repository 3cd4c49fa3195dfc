/*
 * Stores pages, their layers and their attributes as nested token blocks and reads them back, with
 * a writer and a reader for each level. A block reader is entered after its opening token has been
 * consumed and loops until it meets its own end token, so the parts inside may come in any order
 * and unknown tokens are passed over. The writers emit the parts in one fixed order. Functions
 * return 1 on success and 0 on failure, and a failure ends the enclosing levels too; on the way up
 * the index of the failing layer and page is noted in the stream.
 */
#include "document/pagestream.h"

#include <memory>

#include "document/drawing.h"
#include "document/objectstream.h"
#include "document/propertystream.h"
#include "document/symbol.h"
#include "document/symbolstream.h"
#include "foundation/alloc.h"
#include "foundation/bytestream.h"
#include "stream/attributelist.h"
#include "stream/drawingstream.h"
#include "stream/recordfields.h"
#include "stream/tokens.h"

namespace document {

using stream::CDrawingStream;
using stream::ReadFixedRecord;

namespace {

constexpr FOURCC kPageListListType = mmioFOURCC('d', 'i', 'd', 's');
constexpr FOURCC kPageListChunk = mmioFOURCC('d', 'r', 's', 't');
// The fixed fields take 2 + 2 + 4 + 4 + 2 = 14 bytes, which leaves 16 for header.values, four
// 32-bit entries. A field added to the record has to be added here as well.
constexpr uint32_t kPageHeaderBytes = 30;
// Two 16-bit and six 32-bit fields: 4 + 24 = 28.
constexpr uint32_t kPageSetupBytes = 28;
// The six matrix entries as doubles of 8 bytes each.
constexpr uint32_t kPageTransformBytes = 48;

// Entered after TOKEN_PAGE_SETUP. A block without a setup record still succeeds and leaves setup
// as it was; a second record overwrites the first.
int16_t ReadPageSetupBlock(CDrawingStream& stream, PageSetup& setup) {
  uint32_t token;
  for (;;) {
    if (!stream::ReadToken(stream, token)) return 0;
    if (token == stream::TOKEN_PAGE_SETUP_END) return 1;
    if (token != stream::RECORD_PAGE_SETUP) {
      stream::SkipToEndToken(stream, token);
      continue;
    }
    // Nothing in the record names its fields, so they must be read in exactly the order in which
    // WritePageSetupRecord puts them out.
    if (!ReadFixedRecord(stream, kPageSetupBytes, [&](foundation::ByteReader& in) {
          setup.custom = in.ReadU16();
          setup.orientation = in.ReadU16();
          setup.width = in.ReadI32();
          setup.height = in.ReadI32();
          setup.printable.left = in.ReadI32();
          setup.printable.top = in.ReadI32();
          setup.printable.right = in.ReadI32();
          setup.printable.bottom = in.ReadI32();
        })) {
      return 0;
    }
  }
}

}  // namespace

// Pages and layers share this block through their CAttrElement part. The attribute word goes out
// before the attribute list because the reader uses the override word when it comes to the list.
int16_t WriteElementAttributes(CDrawingStream& stream, const CAttrElement& element) {
  if (!stream::WriteToken(stream, stream::TOKEN_ELEMENT_ATTRIBUTES) ||
      !WritePropertyBlock(stream, element.Props())) {
    return 0;
  }
  foundation::ByteWriter word;
  word.WriteU32(element.AttributeWord());
  if (!stream::WriteRecord(stream, stream::RECORD_ATTRIBUTE_WORD, word)) return 0;
  return WriteElementAttributeList(stream, element) &&
         stream::WriteToken(stream, stream::TOKEN_ELEMENT_ATTRIBUTES_END);
}

// Fills the element in place, so after a 0 it may hold some of the parts. An attribute list is
// read with the override word the element has at that moment, which is why the word should come
// ahead of the list in the stream.
int16_t ReadElementAttributeBlock(CDrawingStream& stream, CAttrElement& element) {
  uint32_t token;
  for (;;) {
    if (!stream::ReadToken(stream, token)) return 0;
    switch (token) {
      case stream::TOKEN_ELEMENT_ATTRIBUTES_END:
        return 1;
      case stream::RECORD_ATTRIBUTE_WORD: {
        uint32_t length;
        if (!stream::ReadU32(stream, length)) return 0;
        uint32_t consumed = 0;
        // A record of fewer than 4 bytes changes neither word and is skipped whole. A longer one
        // gives its first 4 bytes, and the remainder is skipped below, so the stream stands at the
        // next token in both cases.
        if (length >= 4) {
          uint32_t word;
          if (!stream::ReadU32(stream, word)) return 0;
          // The low half is the auxiliary word and the high half the overrides: 0x00120034 gives
          // 0x0034 and 0x0012.
          element.SetAuxWord(static_cast<uint16_t>(word));
          element.SetAttrOverrides(static_cast<uint16_t>(word >> 16));
          consumed = 4;
        }
        if (!stream::SkipRecordRest(stream, length, consumed)) return 0;
        break;
      }
      case stream::TOKEN_PROPERTY_BLOCK:
        if (!ReadPropertyBlock(stream, element.Props())) return 0;
        break;
      case stream::TOKEN_ATTRIBUTE_LIST:
        // The element's own override word keeps the overrides as record 64 gave them.
        if (!ReadElementAttributeList(stream, element, element.AttrOverrides(),
                                      stream::ATTRSLOT_ALL)) {
          return 0;
        }
        break;
      default:
        stream::SkipToEndToken(stream, token);
        break;
    }
  }
}

// The order and widths here are a contract with ReadPageSetupBlock, and the total must stay equal
// to kPageSetupBytes.
int16_t WritePageSetupRecord(CDrawingStream& stream, const PageSetup& setup) {
  foundation::ByteWriter out;
  out.WriteU16(setup.custom);
  out.WriteU16(setup.orientation);
  out.WriteI32(setup.width);
  out.WriteI32(setup.height);
  out.WriteI32(setup.printable.left);
  out.WriteI32(setup.printable.top);
  out.WriteI32(setup.printable.right);
  out.WriteI32(setup.printable.bottom);
  return stream::WriteToken(stream, stream::TOKEN_PAGE_SETUP) &&
         stream::WriteRecord(stream, stream::RECORD_PAGE_SETUP, out) &&
         stream::WriteToken(stream, stream::TOKEN_PAGE_SETUP_END);
}

// The chain stops at the first write that fails, so no end token follows an incomplete layer.
int16_t WriteLayerRecord(CDrawingStream& stream, const CLayer& layer) {
  return stream::WriteToken(stream, stream::TOKEN_LAYER) && WriteElementAttributes(stream, layer) &&
         WriteSymbolList(stream, layer.Symbols()) &&
         stream::WriteToken(stream, stream::TOKEN_LAYER_END);
}

// On failure the layer keeps what was read so far; ReadPageRecord then drops it instead of adding
// it to the page.
int16_t ReadLayerBlock(CDrawingStream& stream, CLayer& layer) {
  uint32_t token;
  for (;;) {
    if (!stream::ReadToken(stream, token)) return 0;
    switch (token) {
      case stream::TOKEN_LAYER_END:
        return 1;
      case stream::TOKEN_ELEMENT_ATTRIBUTES:
        if (!ReadElementAttributeBlock(stream, layer)) return 0;
        break;
      case stream::TOKEN_SYMBOL_LIST:
        if (!ReadSymbolList(stream, layer.Symbols())) return 0;
        break;
      default:
        stream::SkipToEndToken(stream, token);
        break;
    }
  }
}

int16_t WritePageRecord(CDrawingStream& stream, const CPage& page) {
  if (!stream::WriteToken(stream, stream::TOKEN_PAGE) || !WriteElementAttributes(stream, page) ||
      !WritePageSetupRecord(stream, page.Setup())) {
    return 0;
  }
  const CPage::Header& header = page.HeaderFields();
  foundation::ByteWriter head;
  // The current layer leads the header record although it is not a member of Header; the reader
  // takes it back through SetCurrentLayer.
  head.WriteI16(page.CurrentLayer());
  head.WriteU16(header.word);
  head.WriteI32(header.long1);
  head.WriteI32(header.long2);
  head.WriteI16(header.index);
  for (int32_t value : header.values) head.WriteI32(value);
  const geometry::AffineMatrix& m = page.PageTransform();
  foundation::ByteWriter transform;
  // The matrix entries go out in the order m11, m12, m21, m22, dx, dy, which the reader repeats.
  for (double value : {m.m11, m.m12, m.m21, m.m22, m.dx, m.dy}) transform.WriteDouble(value);
  if (!stream::WriteRecord(stream, stream::RECORD_PAGE_HEADER, head) ||
      !stream::WriteRecord(stream, stream::RECORD_PAGE_TRANSFORM, transform)) {
    return 0;
  }
  // Counts empty slots too, so the index noted for a failure is the position in page.Layers() and
  // not the number of layers written.
  int32_t index = 0;
  for (const auto& layer : page.Layers()) {
    if (layer && !WriteLayerRecord(stream, *layer)) {
      stream.NoteFailedLayer(index);
      return 0;
    }
    ++index;
  }
  return stream::WriteToken(stream, stream::TOKEN_PAGE_END);
}

// Entered after TOKEN_PAGE with a freshly made page. Layers are appended in stream order, which
// therefore becomes their order in the page.
int16_t ReadPageRecord(CDrawingStream& stream, CPage& page) {
  uint32_t token;
  for (;;) {
    if (!stream::ReadToken(stream, token)) return 0;
    switch (token) {
      case stream::TOKEN_PAGE_END:
        return 1;
      case stream::RECORD_PAGE_HEADER:
        if (!ReadFixedRecord(stream, kPageHeaderBytes, [&](foundation::ByteReader& in) {
              CPage::Header& header = page.HeaderFields();
              // Same order as in WritePageRecord: the current layer first, then the header fields.
              page.SetCurrentLayer(in.ReadI16());
              header.word = in.ReadU16();
              header.long1 = in.ReadI32();
              header.long2 = in.ReadI32();
              header.index = in.ReadI16();
              for (int32_t& value : header.values) value = in.ReadI32();
            })) {
          return 0;
        }
        break;
      case stream::RECORD_PAGE_TRANSFORM:
        if (!ReadFixedRecord(stream, kPageTransformBytes, [&](foundation::ByteReader& in) {
              geometry::AffineMatrix m;
              m.m11 = in.ReadDouble();
              m.m12 = in.ReadDouble();
              m.m21 = in.ReadDouble();
              m.m22 = in.ReadDouble();
              m.dx = in.ReadDouble();
              m.dy = in.ReadDouble();
              // A transform that is not a number maps nothing anywhere: it is not taken.
              if (geometry::IsFiniteMatrix(m)) page.SetPageTransform(m);
            })) {
          return 0;
        }
        break;
      case stream::TOKEN_PAGE_SETUP:
        if (!ReadPageSetupBlock(stream, page.Setup())) return 0;
        break;
      case stream::TOKEN_LAYER: {
        std::unique_ptr<CLayer> layer = foundation::TryNew<CLayer>();
        if (!layer) {
          stream.SetError(stream::STREAMERR_MEMORY);
          return 0;
        }
        if (!ReadLayerBlock(stream, *layer)) {
          // The layer is not appended yet, so the count is the index it would have had: with two
          // layers in the page, a failure is noted for layer 2.
          stream.NoteFailedLayer(int32_t(page.LayerCount()));
          return 0;
        }
        // Ownership moves to the page only here; on the returns above, the unique_ptr frees the
        // layer.
        if (!page.AppendLayer(std::move(layer))) {
          stream.SetError(stream::STREAMERR_MEMORY);
          return 0;
        }
        break;
      }
      case stream::TOKEN_ELEMENT_ATTRIBUTES:
        if (!ReadElementAttributeBlock(stream, page)) return 0;
        break;
      default:
        stream::SkipToEndToken(stream, token);
        break;
    }
  }
}

// The page list part.

int16_t CPageListPart::Read(CDrawingStream& stream) {
  // Both are filled in by the descent. The part's body must be a plain chunk with the page list
  // id; a list or another id is an error.
  uint32_t isList = 0, id = 0;
  if (stream.DescendChunk(isList, id) != 1 || isList || id != kPageListChunk) {
    stream.SetError(stream::STREAMERR_IO);
    return 0;
  }
  uint32_t token;
  // A body that does not begin with the page list token skips the loop and ends as a failure
  // below.
  int16_t result = stream::ReadToken(stream, token) && token == stream::TOKEN_PAGE_LIST;
  // Past this point errors clear result instead of returning, so that the chunk that was entered
  // is also left again.
  while (result) {
    if (!stream::ReadToken(stream, token)) {
      result = 0;
      break;
    }
    if (token == stream::TOKEN_PAGE_LIST_END) break;
    switch (token) {
      case stream::RECORD_CURRENT_PAGE: {
        uint32_t length;
        uint32_t consumed = 0;
        result = stream::ReadU32(stream, length);
        // A record with fewer than 2 bytes leaves m_currentPage unchanged and is only skipped.
        if (result && length >= 2) {
          uint16_t current;
          result = stream::ReadU16(stream, current);
          m_currentPage = static_cast<int16_t>(current);
          consumed = 2;
        }
        if (result) result = stream::SkipRecordRest(stream, length, consumed);
        break;
      }
      case stream::TOKEN_PART_PROPERTIES:
        result = ReadPropertySection(stream, Props());
        break;
      case stream::TOKEN_PAGE: {
        std::unique_ptr<CPage> page = foundation::TryNew<CPage>(0, 0, 0);
        if (!page) {
          stream.SetError(stream::STREAMERR_MEMORY);
          result = 0;
          // This leaves the switch only; the cleared result then ends the loop.
          break;
        }
        result = ReadPageRecord(stream, *page);
        // The number of pages held so far is the index of the page that failed.
        if (!result) stream.NoteFailedPage(int32_t(m_pages.size()));
        if (result && !AppendPage(std::move(page))) {
          stream.SetError(stream::STREAMERR_MEMORY);
          result = 0;
        }
        break;
      }
      default:
        stream::SkipToEndToken(stream, token);
        break;
    }
  }
  stream.AscendChunk(-1);
  // The pages are the drawing: a page list that cannot be read whole is damage, never a
  // part to pass over.
  if (!result) stream.SetError(stream::STREAMERR_IO);
  return result;
}

int16_t CPageListPart::Write(CDrawingStream& stream) const {
  uint32_t isList = 1, id = kPageListListType;
  if (stream.DescendChunk(isList, id) != 1) return 0;
  // The call takes both as variables that Read gets results through, so they are set afresh for
  // the inner chunk.
  isList = 0;
  id = kPageListChunk;
  if (stream.DescendChunk(isList, id) != 1) return 0;
  if (!stream::WriteToken(stream, stream::TOKEN_PAGE_LIST) ||
      !WritePropertySection(stream, Props())) {
    return 0;
  }
  foundation::ByteWriter current;
  current.WriteI16(m_currentPage);
  if (!stream::WriteRecord(stream, stream::RECORD_CURRENT_PAGE, current)) return 0;
  // Empty slots are not written but still counted, so a noted index is a position in m_pages.
  int32_t index = 0;
  for (const auto& page : m_pages) {
    if (page && !WritePageRecord(stream, *page)) {
      stream.NoteFailedPage(index);
      return 0;
    }
    ++index;
  }
  if (!stream::WriteToken(stream, stream::TOKEN_PAGE_LIST_END)) return 0;
  // One ascent for the chunk and one for the list around it, matching the two descents above.
  return stream.AscendChunk(-1) && stream.AscendChunk(-1);
}

}  // namespace document
