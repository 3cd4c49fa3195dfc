// The dimension symbol's stream form: its own part (the default body and attributes, the
// text's placement, the text symbol, the show-text flag) and the dimension line record.
#include <memory>

#include "document/dimension.h"
#include "document/groupsymbol.h"
#include "document/metafilesymbol.h"
#include "document/symbolframe.h"
#include "document/symbolstream.h"
#include "document/textsymbol.h"
#include "foundation/byteorder.h"
#include "foundation/bytestream.h"
#include "foundation/taskregistry.h"
#include "stream/attributelist.h"
#include "stream/drawingstream.h"
#include "stream/recordfields.h"
#include "stream/tokens.h"

namespace document {

using foundation::ByteReader;
using foundation::ByteWriter;
using stream::CDrawingStream;
using stream::ReadFixedRecord;

namespace {

constexpr uint32_t kTextRecordBytes = 16;
constexpr uint32_t kTextFlagsRecordBytes = 1;
constexpr uint32_t kLinesRecordBytes = 32;

bool IsDimensionClass(uint32_t token) {
  return token == CLASSCODE_DIMENSION_1 || token == CLASSCODE_DIMENSION_2 ||
         token == CLASSCODE_DIMENSION_3;
}

using foundation::Le32;
using stream::ReadGroup;

}  // namespace

int16_t CDimensionSymbol::Write(CDrawingStream& stream) const {
  if (stream.GetVersion() == stream::FORMAT_VERSION_40) {
    // The 4.0 format has no dimensions: the picture that draws like this one stands in.
    std::unique_ptr<CMetafileSymbol> picture(ConvertDimensionToPicture());
    if (!picture) {
      stream.SetError(stream::STREAMERR_MEMORY);
      return 0;
    }
    // Its lines share the dimension's shapes, which would be numbered as shared in this
    // file alone: they get shapes of their own, so the file reads back as it is.
    SharedList<CSymbol>& children = picture->EditChildren();
    for (auto pos = children.GetHeadPosition(); pos; pos = SharedList<CSymbol>::Next(pos)) {
      auto* line =
          dynamic_cast<CGroupSymbol*>(const_cast<CSymbol*>(SharedList<CSymbol>::GetAt(pos)));
      if (line && line->Shape() && !line->MutableShape()) {
        stream.SetError(stream::STREAMERR_MEMORY);
        return 0;
      }
    }
    return picture->Write(stream);
  }
  return WriteSymbolFrame(stream, *this, ClassCode(), TOKEN_DIMENSION_END, [&]() -> int16_t {
    if (!stream::WriteToken(stream, TOKEN_DIMENSION_PART) ||
        !stream::WriteToken(stream, TOKEN_DIMENSION_TEXT_BODY) || !WriteSymbolBody(stream, *this) ||
        !WriteSymbolAttributes(stream, *this) ||
        !stream::WriteToken(stream, TOKEN_DIMENSION_TEXT_BODY_END)) {
      return 0;
    }
    ByteWriter text;
    text.WriteI32(m_textPos.x);
    text.WriteI32(m_textPos.y);
    text.WriteI16(m_textOrientation);
    text.WriteI16(m_textAngle);
    text.WriteI16(m_textHPos);
    text.WriteI16(m_textVPos);
    if (!stream::WriteRecord(stream, RECORD_DIMENSION_TEXT, text)) return 0;
    if (m_text) {
      const auto* held = dynamic_cast<const CTextSymbol*>(m_text.Get());
      if (!(held ? held->WriteAsDimensionText(stream) : m_text->Write(stream))) return 0;
    }
    ByteWriter flags;
    flags.WriteU8(static_cast<uint8_t>(m_dimTextFlags & DIMTEXT_SHOW));
    if (!stream::WriteRecord(stream, RECORD_DIMENSION_TEXT_FLAGS, flags) ||
        !stream::WriteToken(stream, TOKEN_DIMENSION_PART_END)) {
      return 0;
    }
    ByteWriter lines;
    lines.WriteI32(m_anchor1.x);
    lines.WriteI32(m_anchor1.y);
    lines.WriteI32(m_anchor2.x);
    lines.WriteI32(m_anchor2.y);
    lines.WriteI32(m_extension);
    lines.WriteI32(m_gap);
    lines.WriteI32(m_outsideArrowLength);
    lines.WriteU16(m_dimLineFlags & DIMLINE_SHOW_EXTENSIONS ? 1 : 0);
    lines.WriteU16(m_dimLineFlags & DIMLINE_OUTSIDE_ARROWS ? 1 : 0);
    return stream::WriteRecord(stream, RECORD_DIMENSION_LINES, lines);
  });
}

int16_t CDimensionSymbol::Read(CDrawingStream& stream) {
  bool hasCache = false;
  SymbolStreamAccess::Cache cache{};
  auto readTextBody = [&](uint32_t token) -> int16_t {
    if (token == TOKEN_SYMBOL_BODY) {
      const int16_t read = ReadObjectAttributes(stream, *this);
      cache = SymbolStreamAccess::Take(*this);
      hasCache = true;
      return read;
    }
    if (token == stream::TOKEN_ATTRIBUTE_LIST)
      return ReadSymbolAttributes(stream, *this, stream::ATTRSLOT_ALL);
    return -1;
  };
  auto readPart = [&](uint32_t token) -> int16_t {
    switch (token) {
      case TOKEN_DIMENSION_TEXT_BODY:
        return ReadGroup(stream, TOKEN_DIMENSION_TEXT_BODY_END, readTextBody);
      case RECORD_DIMENSION_TEXT: {
        if (!ReadFixedRecord(stream, kTextRecordBytes, [&](ByteReader& in) {
              const int32_t x = in.ReadI32();
              m_textPos = {x, in.ReadI32()};
              m_textOrientation = in.ReadI16();
              m_textAngle = in.ReadI16();
              m_textHPos = in.ReadI16();
              m_textVPos = in.ReadI16();
            })) {
          return 0;
        }
        // The text symbol's own form follows, opening a group of its own; a dimension
        // without a text was written without one (a record or the part's end comes next).
        // Without a maker of the dimension text class its tokens are skipped as they come.
        const uint8_t* next = stream.PeekBlock(4);
        if (!next || !stream::IsOpeningMarker(Le32(next))) return 1;
        const auto factory =
            foundation::LookupTaskHandlerAs<DimensionTextFactory>(kDimensionTextFactoryKey);
        if (!factory) return 1;
        foundation::SharedRef<CSymbol> text;
        if (!factory(text) || !text) return 1;
        if (!text.Mutable() || !text.Mutable()->Read(stream)) return 0;
        m_text = std::move(text);
        return 1;
      }
      case RECORD_DIMENSION_TEXT_FLAGS:
        return ReadFixedRecord(stream, kTextFlagsRecordBytes, [&](ByteReader& in) {
          m_dimTextFlags = (in.ReadU8() & 1) ? DIMTEXT_SHOW : 0;
        });
      default:
        return -1;
    }
  };
  const int16_t read = ReadSymbolFrame(
      stream, *this, IsDimensionClass, TOKEN_DIMENSION_END, [&](uint32_t token) -> int16_t {
        if (token == TOKEN_DIMENSION_PART)
          return ReadGroup(stream, TOKEN_DIMENSION_PART_END, readPart);
        if (token != RECORD_DIMENSION_LINES) return -1;
        return ReadFixedRecord(stream, kLinesRecordBytes, [&](ByteReader& in) {
          const int32_t x1 = in.ReadI32();
          m_anchor1 = {x1, in.ReadI32()};
          const int32_t x2 = in.ReadI32();
          m_anchor2 = {x2, in.ReadI32()};
          m_extension = in.ReadI32();
          m_gap = in.ReadI32();
          m_outsideArrowLength = in.ReadI32();
          uint16_t flags = (in.ReadU16() & 1) ? DIMLINE_SHOW_EXTENSIONS : 0;
          if (in.ReadU16() & 1) flags |= DIMLINE_OUTSIDE_ARROWS;
          m_dimLineFlags = flags;
        });
      });
  if (hasCache) SymbolStreamAccess::Put(*this, cache);
  // The layout is computed from what was read the first time it is needed.
  MarkDimensionDirty();
  return read;
}

}  // namespace document
