/*
 * Writes symbol fills and symbol line ends as items of a drawing stream and builds them again from
 * it. An item is an opening token, a key, a fixed record, optional nested parts and a closing
 * token. The opening token and key are already consumed when a factory here is called, so each
 * factory starts at the record and runs through ReadItemBody to the closing token.
 * RegisterAttributeItemHandlers ties the writer and the factories to the attribute list and has to
 * run before the list can find them.
 */
#include "document/attributeitems.h"

#include "document/objectstream.h"
#include "document/symbol.h"
#include "document/symbolfill.h"
#include "document/symbollineends.h"
#include "foundation/alloc.h"
#include "foundation/bytestream.h"
#include "foundation/taskregistry.h"
#include "stream/attributelist.h"
#include "stream/drawingstream.h"
#include "stream/recordfields.h"
#include "stream/tokens.h"
#include "stream/typedvalues.h"

namespace document {

using foundation::ByteReader;
using foundation::ByteWriter;
using stream::CDrawingStream;

namespace {

enum : uint32_t {
  TOKEN_FILL_COLORS = 0x800000C4,
  TOKEN_FILL_COLORS_END = 0x800000C5,
  TOKEN_START_SYMBOL = 0x800000C6,
  TOKEN_START_SYMBOL_END = 0x800000C7,
  TOKEN_END_SYMBOL = 0x800000C8,
  TOKEN_END_SYMBOL_END = 0x800000C9,
};

// The sizes must equal what the writers put out. The fill record is 2 bytes of recolour flags, 12
// tile fields of 2 bytes and 2 bytes of flags: 2 + 24 + 2 = 28. In the line ends record the two
// sizes take 4 bytes, which leaves 32 for the two line end records.
constexpr uint32_t kSymbolFillRecordBytes = 28;
constexpr uint32_t kSymbolLineEndsRecordBytes = 36;
constexpr uint16_t kFillFlagOpaque = 1;
// Stored the other way round from the member: the bit is set when followsObject is 0.
constexpr uint16_t kFillFlagOnPage = 2;

// The fields carry no tags, so ReadTile must read them in this same order and with the same
// widths.
void WriteTile(ByteWriter& out, const SymbolTileParams& t) {
  out.WriteU16(t.arrangement);
  out.WriteI16(t.scaleX);
  out.WriteI16(t.scaleY);
  out.WriteI16(t.columnSpacing);
  out.WriteI16(t.rowSpacing);
  out.WriteI16(t.stagger);
  out.WriteI16(t.offsetX);
  out.WriteI16(t.offsetY);
  out.WriteI16(t.rotation);
  out.WriteU16(t.rotationMode);
  out.WriteU16(t.flipMode);
  out.WriteU16(t.flipAxes);
}

SymbolTileParams ReadTile(ByteReader& in) {
  SymbolTileParams t;
  t.arrangement = in.ReadU16();
  t.scaleX = in.ReadI16();
  t.scaleY = in.ReadI16();
  t.columnSpacing = in.ReadI16();
  t.rowSpacing = in.ReadI16();
  t.stagger = in.ReadI16();
  t.offsetX = in.ReadI16();
  t.offsetY = in.ReadI16();
  t.rotation = in.ReadI16();
  t.rotationMode = in.ReadU16();
  t.flipMode = in.ReadU16();
  t.flipAxes = in.ReadU16();
  return t;
}

// The tokens of an item up to and including 0x800000C3 through take (1, 0, -1: skipped).
template <class Take>
int16_t ReadItemBody(CDrawingStream& stream, Take&& take) {
  // The return value of take steers the loop: 1 means it has consumed what it wants of the token,
  // 0 fails the whole item, and -1 means it has read nothing beyond the token, whose content is
  // then skipped. An unknown token therefore does not fail the item.
  uint32_t token;
  for (;;) {
    if (!stream::ReadToken(stream, token)) return 0;
    if (token == stream::TOKEN_ATTRIBUTE_ITEM_END) return 1;
    const int16_t taken = take(token);
    if (taken == 0) return 0;
    if (taken < 0) stream::SkipToEndToken(stream, token);
  }
}

// A symbol object (0xC0000050 read); only a picture is kept.
int16_t ReadPictureObject(CDrawingStream& stream, foundation::SharedRef<CSymbol>& out) {
  // A symbol of another type is still read, which moves the stream past it, and is then dropped:
  // out keeps its value and the result is 1. Only a failed read gives 0.
  foundation::SharedRef<CSymbol> symbol;
  if (!ReadObject(stream, symbol)) return 0;
  if (symbol && symbol->Type() == SYMTYPE_METAFILE) out = std::move(symbol);
  return 1;
}

}  // namespace

int16_t WriteSymbolFillItem(CDrawingStream& stream, const CSymbolFill& fill) {
  if (!stream::WriteToken(stream, stream::TOKEN_ATTRIBUTE_ITEM) ||
      !stream::WriteU32(stream, stream::kSymbolFillItemKey)) {
    return 0;
  }
  ByteWriter out;
  out.WriteU16(fill.recolorFlags);
  WriteTile(out, fill.tile);
  // For example, an opaque fill with followsObject 0 gives 1 | 2 = 3, and an opaque one that
  // follows the object gives 1.
  out.WriteU16(static_cast<uint16_t>((fill.opaque ? kFillFlagOpaque : 0) |
                                     (fill.followsObject ? 0 : kFillFlagOnPage)));
  // Both colours go out under the same token type, so only their order tells them apart:
  // foreground first, background second.
  if (!stream::WriteRecord(stream, stream::RECORD_SYMBOL_FILL_ITEM, out) ||
      !stream::WriteToken(stream, TOKEN_FILL_COLORS) ||
      !stream::WriteTypedValue(stream, stream::TVAL_COLOR, *fill.GetForeColor()) ||
      !stream::WriteTypedValue(stream, stream::TVAL_COLOR, *fill.GetBackColor()) ||
      !stream::WriteToken(stream, TOKEN_FILL_COLORS_END)) {
    return 0;
  }
  // The tile symbol is optional and has no bracket tokens of its own; the reader knows it by its
  // object token.
  if (fill.Symbol() && !fill.Symbol()->Write(stream)) return 0;
  return stream::WriteToken(stream, stream::TOKEN_ATTRIBUTE_ITEM_END);
}

std::unique_ptr<graphics::CInteriorFill> NewSymbolFillFromStream(CDrawingStream& stream) {
  std::unique_ptr<CSymbolFill> fill = foundation::TryNew<CSymbolFill>();
  if (!fill) {
    stream.SetError(stream::STREAMERR_MEMORY);
    return nullptr;
  }
  const int16_t read = ReadItemBody(stream, [&](uint32_t token) -> int16_t {
    if (token == stream::RECORD_SYMBOL_FILL_ITEM) {
      return stream::ReadFixedRecord(stream, kSymbolFillRecordBytes, [&](ByteReader& in) {
        fill->recolorFlags = in.ReadU16();
        fill->tile = ReadTile(in);
        const uint16_t flags = in.ReadU16();
        fill->opaque = (flags & kFillFlagOpaque) ? 1 : 0;
        // With the bit clear, followsObject keeps the value the constructor gave it.
        if (flags & kFillFlagOnPage) fill->followsObject = 0;
      });
    }
    if (token == TOKEN_FILL_COLORS) {
      int colors = 0;
      uint32_t inner;
      for (;;) {
        if (!stream::ReadToken(stream, inner)) return 0;
        if (inner == TOKEN_FILL_COLORS_END) return 1;
        // Anything that is not a colour, and any colour after the second, is skipped without
        // failing the item.
        if (inner != stream::TVAL_COLOR || colors >= 2) {
          stream::SkipToEndToken(stream, inner);
          continue;
        }
        graphics::ColorSpec color;
        if (!stream::ReadTypedValue(stream, inner, color)) return 0;
        // The first colour found becomes the foreground and the second the background; with just
        // one in the stream, the background keeps its default.
        if (colors++ == 0) {
          fill->SetForeColor(color);
        } else {
          fill->SetBackColor(color);
        }
      }
    }
    if (token == stream::TOKEN_OBJECT) {
      foundation::SharedRef<CSymbol> symbol;
      if (!ReadPictureObject(stream, symbol)) return 0;
      // The local reference holds the symbol during the call. When the object was not a picture,
      // the fill keeps the symbol it had.
      if (symbol) fill->SetSymbol(const_cast<CSymbol*>(symbol.Get()));
      return 1;
    }
    return -1;
  });
  // After a failure the partly set fill is destroyed here and never reaches the caller.
  if (!read) return nullptr;
  return fill;
}

int16_t WriteSymbolLineEndsItem(CDrawingStream& stream, const CSymbolLineEnds& ends) {
  if (!stream::WriteToken(stream, stream::TOKEN_ATTRIBUTE_ITEM) ||
      !stream::WriteU32(stream, stream::kSymbolLineEndsItemKey)) {
    return 0;
  }
  ByteWriter out;
  graphics::WriteLineEndRecord(out, ends.Start().record);
  graphics::WriteLineEndRecord(out, ends.EndOfLine().record);
  out.WriteI16(ends.BaseSize());
  // The 4.0 format has no automatic size factor.
  const bool older = stream.GetVersion() == stream::FORMAT_VERSION_40;
  // For format 4.0 a factor of -1 goes out as 4 and so reads back as a fixed 4. Other factors, and
  // other versions, are written unchanged.
  out.WriteI16(older && ends.SizeFactor() == -1 ? int16_t{4} : ends.SizeFactor());
  if (!stream::WriteRecord(stream, stream::RECORD_SYMBOL_LINE_ENDS_ITEM, out)) return 0;
  // An end without a symbol writes no brackets at all, so the reader never touches that end's
  // symbol.
  if (const CSymbol* start = ends.Start().symbol.Get()) {
    if (!stream::WriteToken(stream, TOKEN_START_SYMBOL) || !start->Write(stream) ||
        !stream::WriteToken(stream, TOKEN_START_SYMBOL_END)) {
      return 0;
    }
  }
  if (const CSymbol* end = ends.EndOfLine().symbol.Get()) {
    if (!stream::WriteToken(stream, TOKEN_END_SYMBOL) || !end->Write(stream) ||
        !stream::WriteToken(stream, TOKEN_END_SYMBOL_END)) {
      return 0;
    }
  }
  return stream::WriteToken(stream, stream::TOKEN_ATTRIBUTE_ITEM_END);
}

std::unique_ptr<graphics::CLineEnds> ReadSymbolLineEndsItem(CDrawingStream& stream) {
  std::unique_ptr<CSymbolLineEnds> ends = foundation::TryNew<CSymbolLineEnds>();
  if (!ends) {
    stream.SetError(stream::STREAMERR_MEMORY);
    return nullptr;
  }
  const int16_t read = ReadItemBody(stream, [&](uint32_t token) -> int16_t {
    if (token == stream::RECORD_SYMBOL_LINE_ENDS_ITEM) {
      return stream::ReadFixedRecord(stream, kSymbolLineEndsRecordBytes, [&](ByteReader& in) {
        graphics::ReadLineEndRecord(in, ends->Start().record);
        graphics::ReadLineEndRecord(in, ends->EndOfLine().record);
        // Read in a statement of its own because C++ does not fix the order in which arguments are
        // evaluated: two reads inside the call could swap the sizes.
        const int16_t baseSize = in.ReadI16();
        ends->SetSizes(baseSize, in.ReadI16());
      });
    }
    if (token == TOKEN_START_SYMBOL || token == TOKEN_END_SYMBOL) {
      // ReadPictureObject expects the object token to be consumed already, so it is read and
      // checked here. Any other token directly after the opening bracket is a stream error.
      uint32_t next;
      if (!stream::ReadToken(stream, next) || next != stream::TOKEN_OBJECT) {
        stream.SetError(stream::STREAMERR_IO);
        return 0;
      }
      auto& end = token == TOKEN_START_SYMBOL ? ends->Start() : ends->EndOfLine();
      foundation::SharedRef<CSymbol> symbol;
      if (!ReadPictureObject(stream, symbol)) return 0;
      // This also assigns a null reference, when the object read was not a picture. The closing
      // bracket is left unread: it comes to the loop in ReadItemBody as the next token and is
      // handled there by the -1 path.
      end.symbol = std::move(symbol);
      return 1;
    }
    return -1;
  });
  if (!read) return nullptr;
  return ends;
}

int16_t WriteAttributeItem(CDrawingStream& stream, const graphics::CAttribute& attribute) {
  if (const auto* fill = dynamic_cast<const CSymbolFill*>(&attribute))
    return WriteSymbolFillItem(stream, *fill);
  if (const auto* ends = dynamic_cast<const CSymbolLineEnds*>(&attribute))
    return WriteSymbolLineEndsItem(stream, *ends);
  // An attribute of another class has no item form here, so the stream is put in error before any
  // token is written.
  stream.SetError(stream::STREAMERR_IO);
  return 0;
}

void RegisterAttributeItemHandlers() {
  stream::SetAttributeItemWriter(&WriteAttributeItem);
  // The keys must be the ones the writers put after the opening token, as they are what leads a
  // stored item to its factory.
  foundation::RegisterHandlerAs<stream::InteriorFillItemFactory>(stream::kSymbolFillItemKey,
                                                                 &NewSymbolFillFromStream);
  foundation::RegisterHandlerAs<stream::LineEndsItemFactory>(stream::kSymbolLineEndsItemKey,
                                                             &ReadSymbolLineEndsItem);
}

}  // namespace document
