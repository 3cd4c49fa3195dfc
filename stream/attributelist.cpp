/*
 * Converts between attribute objects held in memory and a token-framed list in a drawing stream.
 * Writing serialises each attribute into a byte buffer first and then emits it as a numbered,
 * length-prefixed record, while symbol-based attributes go through a writer installed at run time.
 * Reading is a loop over tokens: records are dispatched by number into the slots the caller asked
 * for, items are handed to a factory looked up by key, and the rest is skipped. A result of 0
 * means the list failed at that point, so callers have to stop there.
 */
#include "stream/attributelist.h"

#include <cstring>
#include <vector>

#include "foundation/alloc.h"
#include "foundation/byteorder.h"
#include "stream/tokens.h"

namespace stream {
namespace {

// Shared by all streams of the process. It stays null until SetAttributeItemWriter is called, and
// WriteItem reports an error while it is.
AttributeItemWriter g_itemWriter = nullptr;

int16_t WriteItem(CDrawingStream& stream, const graphics::CAttribute& object) {
  if (!g_itemWriter) {
    stream.SetError(STREAMERR_IO);
    return 0;
  }
  return g_itemWriter(stream, object);
}

using foundation::ByteReader;
using foundation::ByteWriter;

// One attribute object as a record: its number, the length of what its Write produced and
// those bytes.
int16_t WriteObjectRecord(CDrawingStream& stream, uint32_t record,
                          const graphics::CAttribute& object) {
  // The record's length precedes its bytes, so the object is first written to memory, where its
  // size becomes known.
  ByteWriter out;
  bool wrote = false;
  // Running out of memory inside Write becomes STREAMERR_MEMORY here. A Write that returns 0 only
  // leaves wrote false, and the function then fails without setting an error of its own.
  if (!foundation::TryAllocate([&] { wrote = object.Write(out) != 0; })) {
    stream.SetError(STREAMERR_MEMORY);
    return 0;
  }
  return wrote && WriteRecord(stream, record, out.Bytes().data(), out.Size());
}

// Reads a record's object from its bytes with the family's reader. An object whose code
// lies outside the family's codes leaves the slot empty and the list goes on; a body the
// reader refuses (cut short, or of a code the family has no class for) fails.
template <class T, class Reader>
int16_t ReadObjectRecord(CDrawingStream& stream, uint32_t length, std::unique_ptr<T>& slot,
                         uint16_t lowestCode, uint16_t highestCode, Reader&& reader) {
  // Emptied before anything is read, so no failure below can leave an earlier object in the slot.
  slot.reset();
  std::vector<uint8_t> scratch;
  const uint8_t* bytes;
  if (!ReadByteView(stream, length, scratch, bytes)) return 0;
  // A separate reader looks at the code, because the family's reader expects to start at the code
  // itself and gets a fresh one below.
  ByteReader peek(bytes, length);
  const uint16_t code = peek.ReadU16();
  if (!peek.Ok()) return 0;
  // With the line style range 1 to 4, a code of 5 or of 0 ends here: the result is success and the
  // slot stays empty.
  if (code < lowestCode || code > highestCode) return 1;
  ByteReader in(bytes, length);
  std::unique_ptr<T> object = reader(in);
  if (!object) return 0;
  slot = std::move(object);
  return 1;
}

// After a wide line fill: its interior fill, when the list carries it as an item between
// 0x800000CA and 0x800000CB.
int16_t ReadWideLineFillInterior(CDrawingStream& stream, graphics::CLineFill& lineFill) {
  // Only peeked at, so that any other token is still there for the caller's loop. Fewer than four
  // bytes left is no failure here; the fill simply has no interior item.
  const uint8_t* next = stream.PeekBlock(4);
  if (!next) return 1;
  if (foundation::Le32(next) != TOKEN_WIDE_LINE_FILL_INTERIOR) return 1;
  uint32_t item;
  // The marker itself, then what it brackets.
  if (!ReadToken(stream, item) || !ReadToken(stream, item)) return 0;
  if (item == TOKEN_ATTRIBUTE_ITEM) {
    uint32_t key;
    if (!ReadU32(stream, key)) return 0;
    // The low 16 bits of the key are the category. It is checked before the lookup because the
    // handler found is used as an interior fill factory, which a key of another category would not
    // name.
    const auto factory = (key & 0xFFFF) == kInteriorFillItemCategory
                             ? foundation::LookupTaskHandlerAs<InteriorFillItemFactory>(key)
                             : nullptr;
    if (factory) {
      std::unique_ptr<graphics::CInteriorFill> fill = factory(stream);
      if (!fill) return 0;
      // The cast relies on the caller having checked that the kind is LINEFILL_WIDE.
      static_cast<graphics::CWideLineFill&>(lineFill).SetPaint(std::move(fill));
    } else {
      SkipToEndToken(stream, item);
    }
  } else {
    SkipToEndToken(stream, item);
  }
  // What was bracketed has been consumed by now, so the closing marker must come next. Any other
  // token fails, and the caller then drops the line fill.
  return ReadToken(stream, item) && item == TOKEN_WIDE_LINE_FILL_INTERIOR_END;
}

}  // namespace

// Replaces the writer set before; passing null makes symbol attributes unwritable again.
void SetAttributeItemWriter(AttributeItemWriter writer) {
  g_itemWriter = writer;
}

// The order and widths are the stored layout: 4+4+2+2+1+2 = 15 bytes, the face name, then 2 more.
// With 49 bytes in all, the name takes 32. ReadFontRecordBody must mirror any change.
void WriteFontRecordBody(ByteWriter& out, const graphics::FontRecord& font) {
  out.WriteI32(font.width);
  out.WriteI32(font.height);
  out.WriteI16(font.weight);
  out.WriteI16(font.angle);
  out.WriteU8(font.charSet);
  out.WriteU16(font.style);
  out.WriteBytes(reinterpret_cast<const uint8_t*>(font.faceName), sizeof font.faceName);
  out.WriteI16(font.fontClass);
}

bool ReadFontRecordBody(ByteReader& in, graphics::FontRecord& font) {
  // Filled in a local record, so the caller's font keeps its old contents when the data is cut
  // short. One check of the reader after the last field covers all the reads.
  graphics::FontRecord read;
  read.width = in.ReadI32();
  read.height = in.ReadI32();
  read.weight = in.ReadI16();
  read.angle = in.ReadI16();
  read.charSet = in.ReadU8();
  read.style = in.ReadU16();
  in.ReadBytes(reinterpret_cast<uint8_t*>(read.faceName), sizeof read.faceName);
  // A stored name that fills the whole array loses its last byte to the terminator.
  read.faceName[sizeof read.faceName - 1] = '\0';
  read.fontClass = in.ReadI16();
  if (!in.Ok()) return false;
  font = read;
  return true;
}

// Writes the slots in a fixed order and leaves out null ones. The first failure returns at once,
// without an end token.
int16_t WriteAttributeRecords(CDrawingStream& stream, const graphics::CLineFill* lineFill,
                              const graphics::CLineEnds* lineEnds,
                              const graphics::CInteriorFill* interiorFill,
                              const graphics::CLineStyle* lineStyle,
                              const graphics::FontRecord* font) {
  if (!WriteToken(stream, TOKEN_ATTRIBUTE_LIST)) return 0;
  if (lineFill) {
    // The kind is tested before the cast, since Extra exists only on the invisible fill. A nonzero
    // value merely selects the other record number; the reader treats both numbers alike.
    const bool valued = lineFill->Kind() == graphics::LINEFILL_NONE &&
                        static_cast<const graphics::CInvisibleLineFill*>(lineFill)->Extra() != 0;
    if (!WriteObjectRecord(stream, valued ? RECORD_LINE_FILL_VALUED : RECORD_LINE_FILL, *lineFill))
      return 0;
    // A wide line fill painted with a symbol tile carries the tile as an item after its
    // record.
    if (lineFill->Kind() == graphics::LINEFILL_WIDE) {
      const auto* paint = static_cast<const graphics::CWideLineFill*>(lineFill)->Paint();
      // Only a symbol paint adds the bracketed item; with any other paint nothing follows the
      // record.
      if (paint && paint->Kind() == graphics::FILLKIND_SYMBOL &&
          (!WriteToken(stream, TOKEN_WIDE_LINE_FILL_INTERIOR) || !WriteItem(stream, *paint) ||
           !WriteToken(stream, TOKEN_WIDE_LINE_FILL_INTERIOR_END))) {
        return 0;
      }
    }
  }
  if (lineEnds) {
    // Line ends drawn from symbols are an item of their own class.
    if (lineEnds->Kind() == graphics::LINEENDS_SYMBOL) {
      if (!WriteItem(stream, *lineEnds)) return 0;
    } else if (!WriteObjectRecord(stream, RECORD_LINE_ENDS, *lineEnds)) {
      return 0;
    }
  }
  // A symbol fill is written as an item alone, with no record beside it.
  if (interiorFill && interiorFill->Kind() == graphics::FILLKIND_SYMBOL) {
    if (!WriteItem(stream, *interiorFill)) return 0;
  } else if (interiorFill) {
    const bool valued = interiorFill->Kind() == graphics::FILLKIND_NONE &&
                        static_cast<const graphics::CInvisibleFill*>(interiorFill)->Extra() != 0;
    if (!WriteObjectRecord(stream, valued ? RECORD_INTERIOR_FILL_VALUED : RECORD_INTERIOR_FILL,
                           *interiorFill)) {
      return 0;
    }
  }
  if (lineStyle) {
    // As with the fills, the index is looked at only once the kind shows a plain style.
    const bool valued = lineStyle->Kind() == graphics::LINESTYLE_PLAIN &&
                        static_cast<const graphics::CPlainLineStyle*>(lineStyle)->Index() != 0;
    if (!WriteObjectRecord(stream, valued ? RECORD_LINE_STYLE_VALUED : RECORD_LINE_STYLE,
                           *lineStyle)) {
      return 0;
    }
  }
  if (font) {
    ByteWriter out;
    WriteFontRecordBody(out, *font);
    if (!WriteRecord(stream, RECORD_FONT, out.Bytes().data(), out.Size())) return 0;
  }
  return WriteToken(stream, TOKEN_ATTRIBUTE_LIST_END);
}

// Expects the opening token to be consumed already. The end token is the only way to return 1, so
// a list that stops early fails. A later record for the same slot replaces the earlier object.
int16_t ReadTypedRecordList(CDrawingStream& stream, uint16_t mask, const AttributeSlotRefs& slots) {
  uint32_t token;
  for (;;) {
    if (!ReadToken(stream, token)) return 0;
    if (token == TOKEN_ATTRIBUTE_LIST_END) return 1;
    if (token == TOKEN_ATTRIBUTE_ITEM) {
      uint32_t key;
      if (!ReadU32(stream, key)) return 0;
      // Keeps the low 16 bits of the key, which hold the category.
      const uint16_t category = static_cast<uint16_t>(key);
      if (category == kLineEndsItemCategory && (mask & ATTRSLOT_LINEENDS) && slots.lineEnds) {
        if (const auto factory = foundation::LookupTaskHandlerAs<LineEndsItemFactory>(key)) {
          *slots.lineEnds = factory(stream);
          // A factory that was found but returned null fails the list, whereas a missing factory
          // does not.
          if (!*slots.lineEnds) return 0;
        }
      } else if (category == kInteriorFillItemCategory && (mask & ATTRSLOT_INTERIORFILL) &&
                 slots.interiorFill) {
        if (const auto factory = foundation::LookupTaskHandlerAs<InteriorFillItemFactory>(key)) {
          *slots.interiorFill = factory(stream);
          if (!*slots.interiorFill) return 0;
        }
      }
      // Without a factory the item's own tokens are met one by one and skipped.
      continue;
    }
    if (token < RECORD_LINE_FILL || token > RECORD_LINE_STYLE_VALUED) {
      SkipToEndToken(stream, token);
      continue;
    }
    uint32_t length;
    if (!ReadU32(stream, length)) return 0;
    // Reading and skipping both use the corrected length, so either way the loop goes on from the
    // same place.
    length = CorrectedRecordLength(stream, token, length);
    int16_t ok = 1;
    switch (token) {
      case RECORD_LINE_FILL:
      case RECORD_LINE_FILL_VALUED:
        // A slot is read only when its mask bit is set and the caller gave a place for it;
        // otherwise the record is passed over by its length. The other cases follow the same rule.
        if ((mask & ATTRSLOT_LINEFILL) && slots.lineFill) {
          ok = ReadObjectRecord(stream, length, *slots.lineFill, 1, 5,
                                [](ByteReader& in) { return graphics::ReadLineFill(in); });
          if (ok && *slots.lineFill && (*slots.lineFill)->Kind() == graphics::LINEFILL_WIDE)
            ok = ReadWideLineFillInterior(stream, **slots.lineFill);
          // The record itself may have been read well while its interior failed; the fill is then
          // dropped rather than kept without its paint.
          if (!ok) slots.lineFill->reset();
          break;
        }
        ok = stream.Skip(length);
        break;
      case RECORD_LINE_ENDS:
        if ((mask & ATTRSLOT_LINEENDS) && slots.lineEnds) {
          ok = ReadObjectRecord(stream, length, *slots.lineEnds, 1, 2,
                                [](ByteReader& in) { return graphics::ReadLineEnds(in); });
          break;
        }
        ok = stream.Skip(length);
        break;
      case RECORD_INTERIOR_FILL:
      case RECORD_INTERIOR_FILL_VALUED:
        if ((mask & ATTRSLOT_INTERIORFILL) && slots.interiorFill) {
          ok = ReadObjectRecord(stream, length, *slots.interiorFill, 1, 6,
                                [](ByteReader& in) { return graphics::ReadInteriorFill(in); });
          break;
        }
        ok = stream.Skip(length);
        break;
      case RECORD_LINE_STYLE:
      case RECORD_LINE_STYLE_VALUED:
        if ((mask & ATTRSLOT_LINESTYLE) && slots.lineStyle) {
          ok = ReadObjectRecord(stream, length, *slots.lineStyle, 1, 4,
                                [](ByteReader& in) { return graphics::ReadLineStyle(in); });
          break;
        }
        ok = stream.Skip(length);
        break;
      case RECORD_FONT:
        if ((mask & ATTRSLOT_FONT) && slots.font) {
          // A font record has no leading code: its first two bytes belong to the width. The range
          // 0 to 0xFFFF therefore lets every value through.
          ok = ReadObjectRecord(stream, length, *slots.font, 0, 0xFFFF, [](ByteReader& in) {
            std::unique_ptr<graphics::FontRecord> font = foundation::TryNew<graphics::FontRecord>();
            if (!font) {
              in.Fail();
            } else if (!ReadFontRecordBody(in, *font)) {
              // A null font makes ReadObjectRecord return 0, which fails the whole list.
              font.reset();
            }
            return font;
          });
          break;
        }
        ok = stream.Skip(length);
        break;
      // Numbers inside the record range that have no case, 197 and 198, are skipped by length.
      default:
        ok = stream.Skip(length);
        break;
    }
    if (!ok) return 0;
  }
}

}  // namespace stream
