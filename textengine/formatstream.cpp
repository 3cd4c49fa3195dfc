/*
 * Moves text format groups between the drawing stream and plain records. Each reader gives
 * ReadGroup its end token and a handler called for the tokens in between, which returns 1 for a
 * token it took, 0 for a failure that ends the read, and -1 for one to be skipped. Fields of fixed
 * records are read one after another, and the writers put them out in the same order, so a change
 * to one side needs the same change on the other. Readers store into the caller's record as they
 * go; after a failure it may be partly filled.
 */
#include "textengine/formatstream.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "document/objectstream.h"
#include "document/shapestream.h"
#include "foundation/alloc.h"
#include "foundation/bytestream.h"
#include "stream/attributelist.h"
#include "stream/drawingstream.h"
#include "stream/recordfields.h"
#include "stream/tokens.h"
#include "stream/typedvalues.h"

namespace textengine {

using foundation::ByteReader;
using foundation::ByteWriter;
using stream::CDrawingStream;
using stream::ReadFixedRecord;

namespace {

// Each length is the sum of the fields its reader takes: the paragraph has eight 32-bit and four
// 16-bit values, 32 + 8 = 40 bytes. Adding a field means changing the length with it.
constexpr uint32_t kParagraphBytes = 40;
constexpr uint32_t kTabStopBytes = 8;
constexpr uint32_t kExtensionBytes = 4;
constexpr uint32_t kCharacterBytes = 19;
constexpr uint32_t kLayoutBytes = 22;
constexpr uint32_t kFrameExtensionBytes = 6;
constexpr uint32_t kLayoutBytes54 = 54;
constexpr uint32_t kWordBytes = 2;
constexpr uint32_t kLayoutBytes8 = 8;
constexpr uint32_t kTextFrameBytes = 86;
// The second paragraph value that marks an attached picture.
constexpr int32_t kAttachedPictureValue = 15;

using stream::ReadGroup;

// Only record 131 is taken; a group without it leaves the tab as the caller passed it.
int16_t ReadTabStopRecord(CDrawingStream& stream, TabStop& tab) {
  return ReadGroup(stream, TOKEN_TAB_STOP_END, [&](uint32_t token) -> int16_t {
    if (token != RECORD_TAB_STOP) return -1;
    return ReadFixedRecord(stream, kTabStopBytes, [&](ByteReader& in) {
      tab.position = in.ReadI32();
      tab.kind = in.ReadI16();
      tab.leader = in.ReadU16();
    });
  });
}

}  // namespace

// The member defaults are in place before the body runs, so the assignment finds empty warps to
// release.
TextLayoutRecord::TextLayoutRecord(const TextLayoutRecord& other) {
  *this = other;
}

TextLayoutRecord& TextLayoutRecord::operator=(const TextLayoutRecord& other) {
  // Needed for more than speed: the warps are freed below before the other's are copied, so
  // assigning a record to itself would lose them.
  if (this == &other) return *this;
  present = other.present;
  value1 = other.value1;
  value2 = other.value2;
  value3 = other.value3;
  values4to6 = other.values4to6;
  layoutValue = other.layoutValue;
  values8to11 = other.values8to11;
  formatMark = other.formatMark;
  frameExtensionLong = other.frameExtensionLong;
  frameExtensionWord = other.frameExtensionWord;
  bytes54 = other.bytes54;
  kind = other.kind;
  bytes8 = other.bytes8;
  transform.matrix = other.transform.matrix;
  geometry::FreeTransformExtras(transform.warps);
  // An incomplete source makes an incomplete copy: the warps are then not copied at all, and whole
  // stays false down a chain of copies.
  whole = other.whole && geometry::CopyTransformExtras(transform.warps, other.transform.warps);
  // The shape is shared by reference, not duplicated.
  flowShape = other.flowShape;
  return *this;
}

int16_t ReadTabStop(CDrawingStream& stream, TabStop& tab) {
  return ReadTabStopRecord(stream, tab);
}

int16_t ReadParagraphFormat(CDrawingStream& stream, ParagraphRecord& paragraph) {
  // Tab stops fill the entries of record 130's count in order; a group with no entry left
  // (or before record 130) is skipped. Entries are made as their groups arrive: a count
  // that no groups follow would otherwise let every paragraph of a file claim 64K entries.
  uint32_t tabCount = 0;
  // Tells a group without record 130, which leaves the paragraph's existing tab stops alone, from
  // one whose count is zero, which removes them.
  bool counted = false;
  // Stops are gathered here and reach the paragraph only after the whole group has been read, so a
  // failed read leaves its former stops in place.
  std::vector<TabStop> tabs;
  const int16_t result =
      ReadGroup(stream, TOKEN_PARAGRAPH_FORMAT_END, [&](uint32_t token) -> int16_t {
        switch (token) {
          case RECORD_PARAGRAPH:
            return ReadFixedRecord(stream, kParagraphBytes, [&](ByteReader& in) {
              paragraph.attachedCode = in.ReadI16();
              paragraph.attachedA = in.ReadI32();
              paragraph.attachedB = in.ReadI32();
              paragraph.leftMargin = in.ReadI32();
              paragraph.leading = in.ReadI32();
              paragraph.rightMargin = in.ReadI32();
              paragraph.spaceAfter = in.ReadI32();
              paragraph.spaceBefore = in.ReadI32();
              paragraph.firstIndent = in.ReadI32();
              paragraph.alignment = in.ReadI16();
              paragraph.paragraphWord = in.ReadI16();
              const int16_t count = in.ReadI16();
              // A negative count is taken as zero, so every tab group after it is skipped.
              tabCount = count > 0 ? uint32_t(count) : 0;
              counted = true;
              // A second record 130 starts the stops over under its own count.
              tabs.clear();
            });
          case RECORD_EXTENSION:
            return ReadFixedRecord(stream, kExtensionBytes,
                                   [&](ByteReader& in) { paragraph.extraValue = in.ReadI32(); });
          case TOKEN_TAB_STOP: {
            // With a count of 2, a third group is skipped here rather than treated as an error.
            if (!counted || tabs.size() >= tabCount) return -1;
            TabStop tab;
            if (!ReadTabStopRecord(stream, tab)) return 0;
            if (!foundation::TryAppend(tabs, tab)) {
              // No room for the stops: the paragraph keeps none, and the groups after are
              // skipped.
              tabs.clear();
              tabCount = 0;
            }
            return 1;
          }
          case stream::TOKEN_OBJECT: {
            foundation::SharedRef<document::CSymbol> object;
            // The object is read in full whatever its type, which leaves the stream at the next
            // token even when it is not kept.
            if (!document::ReadObject(stream, object)) return 0;
            // Only a picture can be attached; anything else is released here.
            if (object && object->Type() == document::SYMTYPE_METAFILE)
              paragraph.attachedSymbol = object;
            return 1;
          }
          default:
            return -1;
        }
      });
  if (!result) return 0;
  if (counted) {
    // At most 32767 stops can have been gathered, since the count was a positive 16-bit value, so
    // the cast below cannot overflow.
    if (tabs.empty()) {
      paragraph.tabs.reset();
      paragraph.tabCount = 0;
    } else if (SetParagraphTabs(tabs.data(), int16_t(tabs.size()), paragraph) != 0) {
      // The block could not be made: the paragraph has no tab stops.
      paragraph.tabs.reset();
      paragraph.tabCount = 0;
    }
  }
  // This waits until the group is finished because the object and record 130 are separate tokens,
  // and both must be known. A value other than 0 is kept.
  if (paragraph.attachedSymbol && paragraph.attachedB == 0) {
    paragraph.attachedB = kAttachedPictureValue;
  }
  return 1;
}

int16_t WriteParagraphFormat(CDrawingStream& stream, const ParagraphRecord& paragraph) {
  // Without a block, or with a negative count, zero is written, so the count in record 130 always
  // matches the number of tab groups that follow.
  const int16_t tabCount = paragraph.tabs ? std::max<int16_t>(paragraph.tabCount, 0) : 0;
  ByteWriter out;
  out.WriteI16(paragraph.attachedCode);
  out.WriteI32(paragraph.attachedA);
  // The same rule as in the reader, applied to the output only; the paragraph itself is not
  // changed.
  out.WriteI32(paragraph.attachedSymbol && paragraph.attachedB == 0 ? kAttachedPictureValue
                                                                    : paragraph.attachedB);
  out.WriteI32(paragraph.leftMargin);
  out.WriteI32(paragraph.leading);
  out.WriteI32(paragraph.rightMargin);
  out.WriteI32(paragraph.spaceAfter);
  out.WriteI32(paragraph.spaceBefore);
  out.WriteI32(paragraph.firstIndent);
  out.WriteI16(paragraph.alignment);
  out.WriteI16(paragraph.paragraphWord);
  out.WriteI16(tabCount);
  if (!stream::WriteToken(stream, TOKEN_PARAGRAPH_FORMAT) ||
      !stream::WriteRecord(stream, RECORD_PARAGRAPH, out)) {
    return 0;
  }
  // The picture and the tab stops follow record 130. For the stops this order is required: the
  // reader skips those it meets before the count.
  if (paragraph.attachedSymbol && !paragraph.attachedSymbol->Write(stream)) return 0;
  for (int16_t i = 0; i < tabCount; ++i) {
    const TabStop& tab = paragraph.tabs[i];
    ByteWriter stop;
    stop.WriteI32(tab.position);
    stop.WriteI16(tab.kind);
    stop.WriteU16(tab.leader);
    if (!stream::WriteToken(stream, TOKEN_TAB_STOP) ||
        !stream::WriteRecord(stream, RECORD_TAB_STOP, stop) ||
        !stream::WriteToken(stream, TOKEN_TAB_STOP_END)) {
      return 0;
    }
  }
  // A zero is left out. A reader then does not touch the field, so a paragraph has to start with
  // extraValue at 0 to come back the same.
  if (paragraph.extraValue != 0) {
    ByteWriter extension;
    extension.WriteI32(paragraph.extraValue);
    if (!stream::WriteRecord(stream, RECORD_EXTENSION, extension)) return 0;
  }
  return stream::WriteToken(stream, TOKEN_PARAGRAPH_FORMAT_END);
}

int16_t ReadCharacterFormat(CDrawingStream& stream, TextStyleRecord& style) {
  return ReadGroup(stream, TOKEN_CHARACTER_FORMAT_END, [&](uint32_t token) -> int16_t {
    switch (token) {
      case RECORD_CHARACTER:
        return ReadFixedRecord(stream, kCharacterBytes, [&](ByteReader& in) {
          style.flags = in.ReadU8();
          style.first = in.ReadI32();
          style.second = in.ReadI32();
          style.wordSpacing = in.ReadI32();
          style.tracking = in.ReadI32();
          style.value16 = in.ReadI16();
        });
      case stream::TOKEN_ATTRIBUTE_LIST: {
        // Only the font slot: any other attribute the list holds is passed over.
        std::unique_ptr<graphics::FontRecord> font;
        stream::AttributeSlotRefs slots;
        slots.font = &font;
        if (!stream::ReadTypedRecordList(stream, stream::ATTRSLOT_FONT, slots)) return 0;
        // The font is moved over only when the list held one; otherwise the style keeps the font
        // it had.
        if (font) style.dropCapFont = std::move(font);
        return 1;
      }
      default:
        return -1;
    }
  });
}

int16_t WriteCharacterFormat(CDrawingStream& stream, const TextStyleRecord& style) {
  // One byte, four 32-bit values and one 16-bit value make the 19 bytes the reader expects.
  ByteWriter out;
  out.WriteU8(style.flags);
  out.WriteI32(style.first);
  out.WriteI32(style.second);
  out.WriteI32(style.wordSpacing);
  out.WriteI32(style.tracking);
  out.WriteI16(style.value16);
  if (!stream::WriteToken(stream, TOKEN_CHARACTER_FORMAT) ||
      !stream::WriteRecord(stream, RECORD_CHARACTER, out)) {
    return 0;
  }
  // The font goes inside the group as an attribute list, with the other attributes passed as null.
  // A style without a font writes no list.
  if (style.dropCapFont && !stream::WriteAttributeRecords(stream, nullptr, nullptr, nullptr,
                                                          nullptr, style.dropCapFont.get())) {
    return 0;
  }
  return stream::WriteToken(stream, TOKEN_CHARACTER_FORMAT_END);
}

// Each record sets its bit in present once its fields are filled, so the user of the layout can
// tell a stored zero from a record that never came.
int16_t ReadTextLayoutGroup(CDrawingStream& stream, TextLayoutRecord& layout) {
  return ReadGroup(stream, TOKEN_TEXT_LAYOUT_END, [&](uint32_t token) -> int16_t {
    switch (token) {
      case RECORD_TEXT_LAYOUT:
        return ReadFixedRecord(stream, kLayoutBytes, [&](ByteReader& in) {
          layout.value1 = in.ReadI16();
          // One stored number fills both fields of the pair; the same goes for value 3.
          layout.value2.fill(in.ReadI16());
          layout.value3.fill(in.ReadI16());
          for (int16_t& v : layout.values4to6) v = in.ReadI16();
          layout.layoutValue = in.ReadI16();
          for (int16_t& v : layout.values8to11) v = in.ReadI16();
          layout.formatMark = stream.GetVersion() == stream::FORMAT_VERSION_40 ? 3 : 4;
          layout.present |= TextLayoutRecord::HAS_LAYOUT;
        });
      case RECORD_TEXT_FRAME_EXTENSION:
        return ReadFixedRecord(stream, kFrameExtensionBytes, [&](ByteReader& in) {
          layout.frameExtensionLong = in.ReadI32();
          layout.frameExtensionWord = in.ReadI16();
          layout.present |= TextLayoutRecord::HAS_FRAME_EXTENSION;
        });
      case RECORD_EXTENSION:
        // The 54 bytes are kept undivided. The copy's result can be ignored because the handler
        // runs only for a record long enough to cover them.
        return ReadFixedRecord(stream, kLayoutBytes54, [&](ByteReader& in) {
          (void)in.ReadBytes(layout.bytes54.data(), kLayoutBytes54);
          layout.present |= TextLayoutRecord::HAS_BYTES54;
        });
      case RECORD_TEXT_KIND:
        return ReadFixedRecord(stream, kWordBytes, [&](ByteReader& in) {
          layout.kind = in.ReadI16();
          layout.present |= TextLayoutRecord::HAS_KIND;
        });
      case RECORD_TEXT_LAYOUT_BYTES:
        return ReadFixedRecord(stream, kLayoutBytes8, [&](ByteReader& in) {
          (void)in.ReadBytes(layout.bytes8.data(), kLayoutBytes8);
          layout.present |= TextLayoutRecord::HAS_BYTES8;
        });
      case RECORD_TEXT_LAYOUT_WORD:
        return ReadFixedRecord(stream, kWordBytes, [&](ByteReader& in) {
          // Replaces the second half of the pair set by record 134: a 5 there and a 7 here give 5
          // and 7. It must come after record 134, which would otherwise overwrite it.
          layout.value3[1] = in.ReadI16();
          layout.present |= TextLayoutRecord::HAS_WORD;
        });
      // The bit is set only after the transform was read; a failure ends the whole group.
      case stream::TVAL_TRANSFORM:
        if (!stream::ReadTypedValue(stream, token, layout.transform)) return 0;
        layout.present |= TextLayoutRecord::HAS_TRANSFORM;
        return 1;
      // The shape has no bit in present; the reference itself shows whether one was read.
      case document::TOKEN_SHAPE_OBJECT:
        return document::ReadShape(stream, layout.flowShape);
      default:
        return -1;
    }
  });
}

// The length is checked by hand because the bytes are stored raw instead of being split into
// fields.
int16_t ReadTextFrameRecord(CDrawingStream& stream, TextFrameRecord& frame) {
  return ReadGroup(stream, TOKEN_TEXT_FRAME_END, [&](uint32_t token) -> int16_t {
    if (token != RECORD_TEXT_FRAME) return -1;
    uint32_t length;
    if (!stream::ReadU32(stream, length)) return 0;
    // A record shorter than 86 bytes is passed over whole and leaves present as it was.
    if (length < kTextFrameBytes) return stream.Skip(length);
    if (!stream.Read(frame.bytes.data(), kTextFrameBytes)) return 0;
    frame.present = true;
    // Steps over the surplus of a longer record: with a length of 100, the last 14 bytes.
    return stream::SkipRecordRest(stream, length, kTextFrameBytes);
  });
}

// A frame that was never read is written as an empty group, begin and end token alone. The chain
// stops at the first write that fails.
int16_t WriteTextFrameRecord(CDrawingStream& stream, const TextFrameRecord& frame) {
  return stream::WriteToken(stream, TOKEN_TEXT_FRAME) &&
         (!frame.present ||
          stream::WriteRecord(stream, RECORD_TEXT_FRAME, frame.bytes.data(), kTextFrameBytes)) &&
         stream::WriteToken(stream, TOKEN_TEXT_FRAME_END);
}

}  // namespace textengine
