/*
 * Writes symbols and their shared images to a drawing stream and reads them back. Each class's
 * Write gives the frame writer a lambda that puts out the default body first and the class's own
 * parts after it; each Read gives the frame reader a test for its class token and a lambda for the
 * tokens inside the body. That lambda answers 1 for read, 0 for failed and -1 for a token it does
 * not take. Symbols and images carry numbers: a negative one refers back to an object numbered
 * earlier, any other comes with the content. The body has to precede the attributes, because
 * reading them uses the override bits the body restored.
 */
#include "document/symbolstream.h"

#include <memory>

#include "document/attributeitems.h"
#include "document/bitmapsymbol.h"
#include "document/dimension.h"
#include "document/groupsymbol.h"
#include "document/metafilesymbol.h"
#include "document/objectstream.h"
#include "document/propertystream.h"
#include "document/shapestream.h"
#include "document/symbol.h"
#include "document/symbolframe.h"
#include "document/textsymbol.h"
#include "foundation/alloc.h"
#include "foundation/byteorder.h"
#include "foundation/bytestream.h"
#include "foundation/taskregistry.h"
#include "imaging/imagedata.h"
#include "stream/attributelist.h"
#include "stream/drawingstream.h"
#include "stream/recordfields.h"
#include "stream/tokens.h"
#include "stream/typedvalues.h"

namespace document {

using foundation::ByteReader;
using foundation::ByteWriter;
using geometry::BoundsL;
using stream::CDrawingStream;
using stream::ReadFixedRecord;

namespace {

// The sizes follow from the fields the writers put out and must change with them: 14 is two pivot
// coordinates of 4 bytes, a 4-byte attribute word and a 2-byte links word.
constexpr uint32_t kPlacementRecordBytes = 14;
// Four coordinates of 4 bytes each.
constexpr uint32_t kBoundsRecordBytes = 16;
// The raster operation's 4 bytes and two rectangles of 16.
constexpr uint32_t kBitmapRecordBytes = 36;

using foundation::Le32;

// Only inverted edges count as empty. A rectangle with left 5 and right 5 is not empty here, since
// 5 < 5 is false, so a clip rectangle of that kind is still written.
bool IsEmptyRect(const BoundsL& r) {
  return r.right < r.left || r.bottom < r.top;
}

// A 4.0 stream keeps a plain text symbol (a block with no layout, not flowed) untransformed.
bool WritesDefaultTransform(const CDrawingStream& stream, const CSymbol& symbol) {
  if (stream.GetVersion() != stream::FORMAT_VERSION_40) return false;
  const CTextBlock* block = GetSymbolTextBlock(&symbol);
  // A symbol without a text block fails this test and keeps its own transform in every version.
  return block && !block->HasLayout() && !block->IsFlowed();
}

}  // namespace

// The default body.

int16_t WriteSymbolBody(CDrawingStream& stream, const CSymbol& symbol) {
  // Properties and transform are written for every symbol, while placement, bounds and links
  // appear only when there is something to store. A record left out leaves the reading symbol with
  // the value it already has.
  if (!stream::WriteToken(stream, TOKEN_SYMBOL_BODY) ||
      !WritePropertyBlock(stream, symbol.Props())) {
    return 0;
  }
  const geometry::TransformRecord identity;
  const geometry::TransformRecord& transform =
      WritesDefaultTransform(stream, symbol) ? identity : symbol.GetTransform();
  if (!stream::WriteTypedValue(stream, stream::TVAL_TRANSFORM, transform)) return 0;
  const bool linked = (symbol.Flags() & SYMFLAG_HAS_LINKS) != 0;
  const geometry::PointL pivot = symbol.PivotOffset();
  // One value that is not zero is enough for the whole record: a linked symbol with pivot (0, 0)
  // and attribute word 0 still gets all 14 bytes, with 1 in the last two.
  if (pivot.x != 0 || pivot.y != 0 || symbol.AttributeWord() != 0 || linked) {
    ByteWriter out;
    out.WriteI32(pivot.x);
    out.WriteI32(pivot.y);
    out.WriteU32(symbol.AttributeWord());
    out.WriteU16(linked ? 1 : 0);
    if (!stream::WriteRecord(stream, RECORD_SYMBOL_PLACEMENT, out)) return 0;
  }
  // The stored rectangle is valid only while its stale bit is clear. Without the record the reader
  // has no reason to clear that bit, so an outdated rectangle is not brought back as a current
  // one.
  if (!(symbol.Flags() & SYMFLAG_BOUNDS_STALE)) {
    ByteWriter out;
    stream::WriteRect(out, SymbolStreamAccess::CachedBounds(symbol));
    if (!stream::WriteRecord(stream, RECORD_SYMBOL_BOUNDS, out)) return 0;
  }
  if (const CSymbol::LinkList* links = symbol.Links(); links && links->GetCount() > 0) {
    if (!stream::WriteToken(stream, TOKEN_SYMBOL_LINKS)) return 0;
    for (auto pos = links->GetHeadPosition(); pos; pos = CSymbol::LinkList::Next(pos)) {
      const CSymbol* linked = CSymbol::LinkList::GetAt(pos);
      // A linked symbol is written inside this body as an object of its own. This symbol was
      // numbered before its body began, so the partner's link back to it comes out as a bare back
      // reference, which keeps the pair from writing each other without end.
      if (linked && !linked->Write(stream)) return 0;
    }
    if (!stream::WriteToken(stream, TOKEN_SYMBOL_LINKS_END)) return 0;
  }
  return stream::WriteToken(stream, TOKEN_SYMBOL_BODY_END);
}

namespace {

// The links group: every object inside is appended. A linked pair names each other: a back
// reference to a symbol still being read becomes a link once that symbol is read whole.
int16_t ReadLinks(CDrawingStream& stream, CSymbol& symbol) {
  // The list may exist already, for instance after an earlier links group in the same body; new
  // links then join it.
  auto& links = SymbolStreamAccess::Links(symbol);
  if (!links) {
    std::unique_ptr<CSymbol::LinkList> made = foundation::TryNew<CSymbol::LinkList>();
    if (!made) {
      stream.SetError(stream::STREAMERR_MEMORY);
      stream::SkipToEndToken(stream, TOKEN_SYMBOL_LINKS);
      return 0;
    }
    links = std::move(made);
  }
  uint32_t token;
  for (;;) {
    if (!stream::ReadToken(stream, token)) return 0;
    if (token == TOKEN_SYMBOL_LINKS_END) return 1;
    if (token != stream::TOKEN_OBJECT) {
      stream::SkipToEndToken(stream, token);
      continue;
    }
    foundation::SharedRef<CSymbol> linked;
    // The number is only peeked at, so that it is still in the stream for whichever reads or skips
    // the object next.
    const uint8_t* peek = stream.PeekBlock(4);
    if (!peek) return 0;
    const auto number = static_cast<int32_t>(Le32(peek));
    // Say symbol 1 links to symbol 2, and 2 is written inside the body of 1. The links of 2 then
    // hold object -1 while 1 is still being read, so the link from 2 to number 1 is put off, and
    // only the rest of the reference is skipped here.
    if (number < 0 && stream.GetTaggedReference(number).open) {
      if (!DeferLink(stream, symbol, -number)) {
        stream.SetError(stream::STREAMERR_MEMORY);
        return 0;
      }
      stream::SkipToEndToken(stream, stream::TOKEN_OBJECT);
      continue;
    }
    if (!ReadObject(stream, linked)) return 0;
    // An object that read without failure but gave no symbol adds no link, and the group goes on.
    if (linked && !AppendLinkAsRead(symbol, const_cast<CSymbol*>(linked.Get()))) {
      stream.SetError(stream::STREAMERR_MEMORY);
      return 0;
    }
  }
}

}  // namespace

int16_t ReadObjectAttributes(CDrawingStream& stream, CSymbol& symbol) {
  uint32_t token;
  // Records are accepted in any order until the end token; the first one that fails ends the read
  // and leaves what was already restored in the symbol.
  for (;;) {
    if (!stream::ReadToken(stream, token)) return 0;
    int16_t ok = 1;
    switch (token) {
      case TOKEN_SYMBOL_BODY_END:
        return 1;
      case stream::TVAL_TRANSFORM: {
        // Read into a local first, so a failed read leaves the symbol's transform as it was.
        geometry::TransformRecord transform;
        ok = stream::ReadTypedValue(stream, token, transform);
        if (ok) SymbolStreamAccess::Transform(symbol) = std::move(transform);
        break;
      }
      case RECORD_SYMBOL_PLACEMENT:
        ok = ReadFixedRecord(stream, kPlacementRecordBytes, [&](ByteReader& in) {
          // The fields must be taken in the order WriteSymbolBody wrote them.
          const int32_t x = in.ReadI32();
          symbol.SetPivotOffset({x, in.ReadI32()});
          const uint32_t word = in.ReadU32();
          // The low half is the aux word and the high half the attribute overrides: 0x00030001
          // gives aux 1 and overrides 3.
          symbol.SetAuxWord(static_cast<uint16_t>(word));
          symbol.SetAttrOverrides(static_cast<uint16_t>(word >> 16));
          // Only the lowest bit of the links word counts. This sets the flag alone; the links
          // themselves come from their own group.
          SymbolStreamAccess::SetLinksBit(symbol, (in.ReadU16() & 1) != 0);
        });
        break;
      // WriteSymbolBody puts out no such record, but one found in a stream is taken, and the stale
      // bit of the shape bounds is cleared with it.
      case RECORD_SYMBOL_SHAPE_BOUNDS:
        ok = ReadFixedRecord(stream, kBoundsRecordBytes, [&](ByteReader& in) {
          SymbolStreamAccess::SetShapeBounds(symbol, stream::ReadRect(in));
        });
        break;
      case RECORD_SYMBOL_BOUNDS:
        ok = ReadFixedRecord(stream, kBoundsRecordBytes, [&](ByteReader& in) {
          // Storing the rectangle also clears its stale bit. The frame reader copies both when
          // this function returns and puts them back at the end of the class's body.
          SymbolStreamAccess::SetBounds(symbol, stream::ReadRect(in));
        });
        break;
      case stream::TOKEN_PROPERTY_BLOCK:
        ok = ReadPropertyBlock(stream, symbol.Props());
        break;
      case TOKEN_SYMBOL_LINKS:
        ok = ReadLinks(stream, symbol);
        break;
      default:
        // An unknown record is passed over whole and does not count as a failure.
        stream::SkipToEndToken(stream, token);
        break;
    }
    if (!ok) return 0;
  }
}

// Adds one direction only and leaves the links flag alone, since the placement record restores
// that. The partner's link back comes from the partner's own group. The null position appends,
// which keeps the links in the order of the stream.
bool AppendLinkAsRead(CSymbol& symbol, CSymbol* other) {
  auto& links = SymbolStreamAccess::Links(symbol);
  if (!links) {
    links = foundation::TryNew<CSymbol::LinkList>();
    if (!links) return false;
  }
  return links->InsertSharedInList(nullptr, other) != nullptr;
}

// Attribute lists of symbols.

int16_t WriteElementAttributeList(CDrawingStream& stream, const CDrawElement& element) {
  // Without any attribute no list is written at all, and that counts as success.
  if (!element.GetAttr1() && !element.GetAttr2() && !element.GetAttr3() && !element.GetAttr4() &&
      !element.GetAttr5()) {
    return 1;
  }
  return stream::WriteAttributeRecords(stream, element.GetAttr1(), element.GetAttr2(),
                                       element.GetAttr3(), element.GetAttr4(), element.GetAttr5());
}

int16_t ReadElementAttributeList(CDrawingStream& stream, CDrawElement& element, uint16_t overrides,
                                 uint16_t mask) {
  // Whatever was read before a failure is still handed to the element; the result reports the
  // failure all the same.
  AttributeObjects read;
  const int16_t ok = stream::ReadTypedRecordList(
      stream, mask,
      {&read.lineFill, &read.lineEnds, &read.interiorFill, &read.lineStyle, &read.font});
  // The setters take override bits from the flags' high word: passing the element's own word
  // keeps the overrides as the body read them.
  element.AdoptAttributes(read, uint32_t{overrides} << 16);
  return ok;
}

int16_t WriteSymbolAttributes(CDrawingStream& stream, const CSymbol& symbol) {
  return WriteElementAttributeList(stream, symbol);
}

int16_t ReadSymbolAttributes(CDrawingStream& stream, CSymbol& symbol, uint16_t mask) {
  // The overrides come from the symbol as it stands, so its body must have been read before this
  // list. The writers ensure that by putting the body first.
  return ReadElementAttributeList(stream, symbol, symbol.AttrOverrides(), mask);
}

// The shared image.

int16_t WriteSharedImage(CDrawingStream& stream, const imaging::CImageData& image) {
  int32_t number;
  if (!stream.NumberShared(image, number)) return 0;
  if (!stream::WriteToken(stream, TOKEN_SHARED_IMAGE) ||
      !stream::WriteU32(stream, static_cast<uint32_t>(number))) {
    return 0;
  }
  // The image itself follows only a number that is not negative; a repeated image costs just the
  // number between its two tokens.
  if (number >= 0 && !stream::WriteTypedValue(stream, stream::TVAL_IMAGEREF, image.Image())) {
    return 0;
  }
  return stream::WriteToken(stream, TOKEN_SHARED_IMAGE_END);
}

int16_t ReadSharedImage(CDrawingStream& stream, foundation::SharedRef<imaging::CImageData>& out) {
  // Emptied at once, so that a failed read cannot leave the caller holding an earlier image.
  out.Release();
  const uint8_t* peek = stream.PeekBlock(4);
  if (!peek) return 0;
  const auto number = static_cast<int32_t>(Le32(peek));
  // A back reference has no content to read: the table supplies the image and the rest of the
  // record is skipped. The result is 1 even if out stays empty, so callers test out as well.
  if (number < 0) {
    out.Set(stream.GetFinishedReference<imaging::CImageData>(number));
    stream::SkipToEndToken(stream, TOKEN_SHARED_IMAGE);
    return 1;
  }
  std::unique_ptr<imaging::CImageData> made = foundation::TryNew<imaging::CImageData>();
  if (!made) {
    stream.SetError(stream::STREAMERR_MEMORY);
    stream::SkipToEndToken(stream, TOKEN_SHARED_IMAGE);
    return 1;
  }
  // Filled through its own pointer: once numbered, the table holds it too.
  imaging::CImageData* data = made.get();
  // From here the reference owns the image, and every early return below lets go of it.
  foundation::SharedRef<imaging::CImageData> hold(made.release());
  uint32_t raw;
  if (!stream::ReadU32(stream, raw)) return 0;
  // The image enters the table before its content is read; the number 0 is not entered.
  if (number > 0 && !stream.StoreReference(number, data)) {
    stream.SetError(stream::STREAMERR_MEMORY);
    return 0;
  }
  uint32_t token;
  for (;;) {
    if (!stream::ReadToken(stream, token)) {
      // An image that was not read to its end must not stay in the table, where a later back
      // reference could find it.
      stream.DropReference(number, hold.Get());
      return 0;
    }
    if (token == TOKEN_SHARED_IMAGE_END) break;
    if (token != stream::TVAL_IMAGEREF) {
      stream::SkipToEndToken(stream, token);
      continue;
    }
    graphics::ImageRef image;
    if (!stream::ReadTypedValue(stream, token, image)) {
      stream.DropReference(number, hold.Get());
      return 0;
    }
    data->TakeImage(std::move(image));
  }
  // The caller gets the image only after the end token has been seen.
  out = std::move(hold);
  return 1;
}

// The picture classes.

int16_t CMetafileSymbol::Write(CDrawingStream& stream) const {
  // A scene picture is saved as the plain picture of what it converted to.
  return WriteSymbolFrame(stream, *this, CLASSCODE_METAFILE_SYMBOL,
                          stream::EndTokenOf(CLASSCODE_METAFILE_SYMBOL),
                          [&] { return WritePictureBody(stream); });
}

// The part both picture classes write. The body goes first, and the chain stops at the first piece
// that fails.
int16_t CMetafileSymbol::WritePictureBody(CDrawingStream& stream) const {
  return WriteSymbolBody(stream, *this) && WriteSymbolAttributes(stream, *this) &&
         WriteSymbolList(stream, m_children);
}

// Takes what WritePictureBody puts out after the default body, which the frame reader handles
// itself. The -1 lets the clipped class and the frame tell a foreign token from a failed one.
int16_t CMetafileSymbol::ReadPictureToken(CDrawingStream& stream, uint32_t token) {
  if (token == stream::TOKEN_SYMBOL_LIST) return ReadSymbolList(stream, m_children);
  if (token == stream::TOKEN_ATTRIBUTE_LIST)
    return ReadSymbolAttributes(stream, *this, stream::ATTRSLOT_ALL);
  return -1;
}

int16_t CMetafileSymbol::Read(CDrawingStream& stream) {
  // Only the class's own token opens the body. A frame carrying another class token has that part
  // skipped whole, and the frame can still end with 1.
  return ReadSymbolFrame(
      stream, *this, [](uint32_t token) { return token == CLASSCODE_METAFILE_SYMBOL; },
      stream::EndTokenOf(CLASSCODE_METAFILE_SYMBOL),
      [&](uint32_t token) { return ReadPictureToken(stream, token); });
}

int16_t CClippedMetafileSymbol::Write(CDrawingStream& stream) const {
  return WriteSymbolFrame(stream, *this, CLASSCODE_CLIPPED_METAFILE_SYMBOL,
                          stream::EndTokenOf(CLASSCODE_CLIPPED_METAFILE_SYMBOL), [&] {
                            // An empty clip rectangle is left out, so its absence in the stream
                            // stands for no stored clip. It follows the picture's own parts.
                            return WritePictureBody(stream) &&
                                   (IsEmptyRect(m_clipRect) ||
                                    stream::WriteTypedValue(stream, stream::TVAL_RECT, m_clipRect));
                          });
}

int16_t CClippedMetafileSymbol::Read(CDrawingStream& stream) {
  return ReadSymbolFrame(
      stream, *this, [](uint32_t token) { return token == CLASSCODE_CLIPPED_METAFILE_SYMBOL; },
      stream::EndTokenOf(CLASSCODE_CLIPPED_METAFILE_SYMBOL),
      [&](uint32_t token) -> int16_t {
        // The rectangle has to be caught before the shared reader, which would answer -1 and have
        // it skipped. A body without one leaves m_clipRect unchanged.
        if (token == stream::TVAL_RECT) return stream::ReadTypedValue(stream, token, m_clipRect);
        return ReadPictureToken(stream, token);
      });
}

// The shape symbols.

int16_t CGroupSymbol::WriteGroupBody(CDrawingStream& stream) const {
  // The part both shape symbol classes write; a symbol without a shape simply ends after its
  // attributes and still succeeds.
  return WriteSymbolBody(stream, *this) && WriteSymbolAttributes(stream, *this) &&
         (!m_shape || WriteShape(stream, *m_shape));
}

int16_t CGroupSymbol::ReadGroupToken(CDrawingStream& stream, uint32_t token) {
  if (token == stream::TOKEN_ATTRIBUTE_LIST)
    return ReadSymbolAttributes(stream, *this, stream::ATTRSLOT_ALL);
  if (token == TOKEN_SHAPE_OBJECT) {
    // The shape is read into a local reference, so a failure leaves the symbol's present shape in
    // place.
    foundation::SharedRef<CShape> shape;
    if (!ReadShape(stream, shape)) return 0;
    m_shape = std::move(shape);
    return 1;
  }
  return -1;
}

int16_t CGroupSymbol::Write(CDrawingStream& stream) const {
  return WriteSymbolFrame(stream, *this, CLASSCODE_GROUP_SYMBOL,
                          stream::EndTokenOf(CLASSCODE_GROUP_SYMBOL),
                          [&] { return WriteGroupBody(stream); });
}

int16_t CGroupSymbol::Read(CDrawingStream& stream) {
  return ReadSymbolFrame(
      stream, *this, [](uint32_t token) { return token == CLASSCODE_GROUP_SYMBOL; },
      stream::EndTokenOf(CLASSCODE_GROUP_SYMBOL),
      [&](uint32_t token) { return ReadGroupToken(stream, token); });
}

int16_t CClippedGroupSymbol::Write(CDrawingStream& stream) const {
  // The same scheme as the clipped picture: the unclipped body, then the rectangle unless its
  // edges are inverted.
  return WriteSymbolFrame(stream, *this, CLASSCODE_CLIPPED_GROUP_SYMBOL,
                          stream::EndTokenOf(CLASSCODE_CLIPPED_GROUP_SYMBOL), [&] {
                            return WriteGroupBody(stream) &&
                                   (IsEmptyRect(m_clipRect) ||
                                    stream::WriteTypedValue(stream, stream::TVAL_RECT, m_clipRect));
                          });
}

int16_t CClippedGroupSymbol::Read(CDrawingStream& stream) {
  return ReadSymbolFrame(
      stream, *this, [](uint32_t token) { return token == CLASSCODE_CLIPPED_GROUP_SYMBOL; },
      stream::EndTokenOf(CLASSCODE_CLIPPED_GROUP_SYMBOL),
      [&](uint32_t token) -> int16_t {
        // Tested here first because ReadGroupToken does not take rectangles.
        if (token == stream::TVAL_RECT) return stream::ReadTypedValue(stream, token, m_clipRect);
        return ReadGroupToken(stream, token);
      });
}

// The bitmap symbol.

int16_t CBitmapSymbol::Write(CDrawingStream& stream) const {
  // The lambda names its return type because its returns mix an integer with a bool, which could
  // not be deduced to one type.
  return WriteSymbolFrame(stream, *this, CLASSCODE_BITMAP_SYMBOL,
                          stream::EndTokenOf(CLASSCODE_BITMAP_SYMBOL), [&]() -> int16_t {
                            if (!WriteSymbolBody(stream, *this)) return 0;
                            ByteWriter out;
                            // The raster operation, source and destination must stay in this
                            // order, since Read takes the 36 bytes by position.
                            out.WriteU32(m_rasterOp);
                            stream::WriteRect(out, m_source);
                            stream::WriteRect(out, m_destination);
                            if (!stream::WriteRecord(stream, RECORD_BITMAP_SYMBOL, out)) return 0;
                            // Of the five attribute places only the interior fill is used; Read
                            // asks for that slot alone.
                            if (m_interiorFill && !stream::WriteAttributeRecords(
                                                      stream, nullptr, nullptr,
                                                      m_interiorFill.get(), nullptr, nullptr)) {
                              return 0;
                            }
                            return !m_image || WriteSharedImage(stream, *m_image);
                          });
}

int16_t CBitmapSymbol::Read(CDrawingStream& stream) {
  return ReadSymbolFrame(
      stream, *this, [](uint32_t token) { return token == CLASSCODE_BITMAP_SYMBOL; },
      stream::EndTokenOf(CLASSCODE_BITMAP_SYMBOL),
      [&](uint32_t token) -> int16_t {
        switch (token) {
          case RECORD_BITMAP_SYMBOL:
            return ReadFixedRecord(stream, kBitmapRecordBytes, [&](ByteReader& in) {
              m_rasterOp = in.ReadU32();
              m_source = stream::ReadRect(in);
              m_destination = stream::ReadRect(in);
            });
          case stream::TOKEN_ATTRIBUTE_LIST:
            return ReadSymbolAttributes(stream, *this, stream::ATTRSLOT_INTERIORFILL);
          case TOKEN_SHARED_IMAGE: {
            foundation::SharedRef<imaging::CImageData> image;
            if (!ReadSharedImage(stream, image)) return 0;
            // A reference that gave no image leaves the bitmap's present one, and the symbol is
            // still read to its end.
            if (image) m_image = std::move(image);
            return 1;
          }
          default:
            return -1;
        }
      });
}

// Registration.

void RegisterSymbolStreamHandlers() {
  // Only the dimension classes and the attribute items are registered from here; the picture,
  // shape and bitmap symbols above have their stream forms in their own Read and Write.
  RegisterDimensionClasses();
  RegisterAttributeItemHandlers();
}

}  // namespace document
