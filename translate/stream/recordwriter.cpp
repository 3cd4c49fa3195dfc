/*
 * Builds the record stream in one movable global block and passes it to the consumer whenever it
 * is full or a record has to be read at once. The first word of the block is the record count,
 * filled in just before the block is handed over. The attribute setters remember what was last
 * written and write a record only on a change, so drawing code can call them freely. Polylines and
 * curves travel as handles of vectors made by the translator library, which live just until the
 * consumer has read them. The header records go out on construction; Finish writes the end record
 * and releases everything, after which nothing more is written.
 */
#include "translate/stream/recordwriter.h"

#include <cstring>

#include "foundation/byteorder.h"

namespace translate {
namespace {

constexpr uint32_t kWhite = 0x00FFFFFF;

// Comparing bits rather than values keeps 0.0 and -0.0 apart and lets a NaN equal itself.
uint64_t DoubleBits(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

}  // namespace

// The pad after an even count makes the total even, as the reader expects: 4 characters become 1 +
// 4 + 1 bytes.
void RecordBody::WriteCountedString(const char* text, uint8_t count) {
  WriteU8(count);
  if (count) WriteBytes(reinterpret_cast<const uint8_t*>(text), count);
  if (count % 2 == 0) WriteU8(' ');
}

// One word and seven doubles make 58 bytes, the length the reader asks of a group start when reals
// are doubles.
void RecordBody::WriteElementTransform(double angle, double originX, double originY, double scaleX,
                                       double scaleY) {
  WriteU16(kElementTransformKind);
  for (double v : {angle, 0.0, 0.0, originX, originY, scaleX, scaleY}) WriteDouble(v);
}

// Red lies in the low byte of a Windows colour and goes first: 0x302010 is written as 10 20 30 00
// in hex.
void RecordBody::WriteColor(uint32_t colorref) {
  WriteU8(uint8_t(colorref));
  WriteU8(uint8_t(colorref >> 8));
  WriteU8(uint8_t(colorref >> 16));
  WriteU8(0);
}

int16_t ReadTranslationSetting(const char* key, int16_t defaultValue) {
  return int16_t(GetPrivateProfileInt("TRANSLATION", key, defaultValue, "ONX.INI"));
}

VectorRecordWriter::VectorRecordWriter(KmxJobEntry consumer, uint16_t argument, HGLOBAL parameters)
    : m_consumer(consumer), m_argument(argument) {
  m_block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kRecordBlockBytes);
  if (m_block) {
    m_parameterHandle = parameters;
    if (parameters && GlobalSize(parameters) >= kExportParameterBytes)
      m_parameters = static_cast<uint8_t*>(GlobalLock(parameters));
    // The handle is kept only together with a lock. A block that is too short or cannot be locked
    // counts as no parameters, and the stream then takes the plain form.
    if (!m_parameters) m_parameterHandle = 0;
    m_data = static_cast<uint8_t*>(GlobalLock(m_block));
    if (!m_data) {
      GlobalFree(m_block);
      m_block = 0;
    }
  }
  if (m_block) {
    // The parameter escape has to come before the header records, so that the consumer has the
    // parameters from the start.
    m_extended = m_parameters && foundation::Le16(m_parameters + EPR_EXTENDED) != 0;
    if (m_extended) {
      RecordBody escape;
      escape.WriteI16(1);
      escape.WriteI16(VESCAPE_PARAMETERS);
      escape.WriteU16(m_parameterHandle);
      WriteRecord(VREC_HANDLE_ESCAPE, escape, true);
    }
    WriteHeader();
  }
  const int16_t factor = ReadTranslationSetting("ExportPointReductionFactor", 4);
  // A factor of 0 is kept and only a negative one becomes 1, whereas a threshold of 0 or less
  // falls back to 50.
  m_reductionFactor = factor < 0 ? 1 : factor;
  const int16_t threshold = ReadTranslationSetting("ExportPointReductionThreshhold", 50);
  m_reductionThreshold = threshold < 1 ? 50 : threshold;
}

VectorRecordWriter::~VectorRecordWriter() {
  Finish();
}

void VectorRecordWriter::WriteHeader() {
  RecordBody name;
  name.WriteCountedString(kVectorAppName, uint8_t(std::strlen(kVectorAppName)));
  WriteRecord(VREC_APP_NAME, name);
  RecordBody ident;
  ident.WriteI16(3);
  ident.WriteI16(0);
  WriteRecord(VREC_IDENT, ident);
  // The real size must precede the first record with reals, the units per inch below, since a
  // reader applies it only to the records that follow.
  WriteWordRecord(VREC_REAL_SIZE, kRealSizeDoubles);
  WriteWordRecord(VREC_C1_02, 1);
  RecordBody units;
  units.WriteDouble(kVectorUnitsPerInch);
  WriteRecord(VREC_UNITS_PER_INCH, units);
  RecordBody extents;
  // Four doubles are written either way, zeros when there are no parameters, because the reader
  // refuses a shorter extents record.
  for (int i = 0; i < 4; ++i)
    extents.WriteDouble(m_parameters ? foundation::LeDouble(m_parameters + EPR_EXTENTS + 8 * i)
                                     : 0.0);
  WriteRecord(VREC_EXTENTS, extents);
  WriteWordRecord(VREC_C1_28, 1);
  uint32_t background = kWhite;
  if (m_extended) {
    const uint8_t* c = m_parameters + EPR_BACKGROUND;
    background = uint32_t(c[0]) | uint32_t(c[1]) << 8 | uint32_t(c[2]) << 16;
  }
  RecordBody color;
  color.WriteColor(background);
  WriteRecord(VREC_BACKGROUND_COLOR, color, true);
}

void VectorRecordWriter::Finish() {
  if (m_finished) return;
  // The end record goes out before the finished mark is set, since WriteRecord refuses everything
  // after it. The mark also makes a second call, such as the destructor's after an explicit
  // Finish, do nothing.
  if (m_block) WriteEmptyRecord(VREC_END, true);
  m_finished = true;
  if (m_block) {
    GlobalUnlock(m_block);
    GlobalFree(m_block);
    m_block = 0;
    m_data = nullptr;
  }
  if (m_parameters) GlobalUnlock(m_parameterHandle);
  m_parameters = nullptr;
  foundation::FreeBoundLibrary(&m_vectors);
}

bool VectorRecordWriter::WriteRecord(uint16_t id, const uint8_t* body, uint32_t length,
                                     bool longForm, bool flush) {
  if (!m_data || m_finished) return false;
  // An empty body never takes the long form, which readers refuse.
  longForm = (longForm && length > 0) || length > kShortFormMaxBody;
  // The sum could wrap for a huge length, but the test below looks at the length itself first.
  const uint32_t size = (longForm ? 4 : 2) + length;
  // A record that no block could hold is never written part way.
  if (length > 0xFFFF || size > kRecordBlockLimit - 2) return false;
  // Two bytes of the limit belong to the count, so a record that passed the test above fits into a
  // freshly emptied block.
  if (m_position + size > kRecordBlockLimit && m_count > 0) Flush();
  // Flush locks the block anew, and that can fail; without this test the record would be written
  // through null.
  if (!m_data) return false;
  uint8_t* at = m_data + m_position;
  foundation::PutLe16(at, VectorRecordHeader(id, longForm ? kLongFormLength : uint8_t(length)));
  at += 2;
  if (longForm) {
    foundation::PutLe16(at, uint16_t(length));
    at += 2;
  }
  ++m_count;
  if (length) std::memcpy(at, body, length);
  m_position += size;
  if (flush) Flush();
  return true;
}

bool VectorRecordWriter::WriteWordRecord(uint16_t id, int16_t value) {
  RecordBody body;
  body.WriteI16(value);
  return WriteRecord(id, body);
}

bool VectorRecordWriter::WriteEmptyRecord(uint16_t id, bool flush) {
  return WriteRecord(id, nullptr, 0, false, flush);
}

// Does nothing when no record is waiting, so the consumer is never given an empty block. Without a
// consumer the records are simply dropped.
void VectorRecordWriter::Flush() {
  if (!m_data || m_count == 0) return;
  foundation::PutLe16(m_data, m_count);
  // Unlocked first, so that the consumer can lock or move the block itself. The address may differ
  // afterwards, which is why m_data is fetched again.
  GlobalUnlock(m_block);
  // The block is the consumer's while it runs; it copies what it keeps.
  if (m_consumer) m_consumer(m_argument, m_block);
  m_data = static_cast<uint8_t*>(GlobalLock(m_block));
  m_position = 2;
  m_count = 0;
  if (m_data) std::memset(m_data, 0, kRecordBlockBytes);
}

// The cache changes only once the record is in the block, so a value that could not be written is
// tried again on the next call.
void VectorRecordWriter::SetWord(int32_t& cache, uint16_t id, int16_t value) {
  if (cache == value) return;
  if (WriteWordRecord(id, value)) cache = value;
}

void VectorRecordWriter::SetColor(uint32_t& cache, uint16_t id, uint32_t colorref) {
  // The top byte is no part of the colour; left in, it would make equal colours look different and
  // cause needless records.
  colorref &= 0x00FFFFFF;
  if (cache == colorref) return;
  RecordBody body;
  body.WriteColor(colorref);
  if (WriteRecord(id, body)) cache = colorref;
}

void VectorRecordWriter::SetFillColor(uint32_t colorref) {
  const uint32_t before = m_fillColor;
  SetColor(m_fillColor, VREC_FILL_COLOR, colorref);
  // Without a pen a solid area's outline is drawn in its own colour.
  if (m_fillColor != before && m_nullPen && m_fillStyle == VFILL_SOLID) SetLineColor(m_fillColor);
}

void VectorRecordWriter::SetLineColor(uint32_t colorref) {
  SetColor(m_lineColor, VREC_LINE_COLOR, colorref);
}

void VectorRecordWriter::SetFillColor2(uint32_t colorref) {
  SetColor(m_fillColor2, VREC_FILL_COLOR_2, colorref);
}

void VectorRecordWriter::SetPenStyle(int16_t style) {
  SetWord(m_penStyle, VREC_PEN_STYLE, style);
  m_nullPen = style == VPEN_NONE;
  // Fill colour, pen style and fill style may be set in any order: whichever comes last completes
  // the case and sends the outline colour. The test for an unset colour keeps that mark from being
  // written as a colour.
  if (m_nullPen && m_fillStyle == VFILL_SOLID && m_fillColor != kUnsetColor)
    SetLineColor(m_fillColor);
}

void VectorRecordWriter::SetLineWidth(double width) {
  if (m_lineWidthSet && DoubleBits(m_lineWidth) == DoubleBits(width)) return;
  RecordBody body;
  // The record holds three reals, and all of them get the same width.
  for (int i = 0; i < 3; ++i) body.WriteDouble(width);
  if (!WriteRecord(VREC_LINE_WIDTH, body)) return;
  m_lineWidthSet = true;
  m_lineWidth = width;
}

// The same cap goes out under two codes, each with its own cache, so if one write fails only that
// one is repeated.
void VectorRecordWriter::SetLineCap(int16_t cap) {
  SetWord(m_lineCap, VREC_LINE_CAP, cap);
  SetWord(m_lineCap2, VREC_LINE_CAP_2, cap);
}

void VectorRecordWriter::SetLineJoin(int16_t join) {
  SetWord(m_lineJoin, VREC_LINE_JOIN, join);
  SetWord(m_lineJoin2, VREC_LINE_JOIN_2, join);
}

void VectorRecordWriter::ResetLineFlags() {
  // The flag falls only after the zero has been written, so each reset is sent once and survives a
  // failed write.
  if (m_resetC1_15 && WriteWordRecord(VREC_C1_15, 0)) m_resetC1_15 = false;
  if (m_resetC1_16 && WriteWordRecord(VREC_C1_16, 0)) m_resetC1_16 = false;
}

void VectorRecordWriter::SetFillStyle(int16_t style) {
  SetWord(m_fillStyle, VREC_FILL_STYLE, style);
  if (style == VFILL_SOLID && m_nullPen && m_fillColor != kUnsetColor) SetLineColor(m_fillColor);
}

void VectorRecordWriter::SetFillMode(int16_t mode) {
  SetWord(m_fillMode, VREC_C1_23, mode);
}

void VectorRecordWriter::SetGradientIndex(int16_t index) {
  SetWord(m_gradientIndex, VREC_GRADIENT_INDEX, index);
}

void VectorRecordWriter::SetHatchStyle(int16_t style) {
  SetWord(m_hatchStyle, VREC_HATCH_STYLE, style);
}

void VectorRecordWriter::BeginLayer(uint16_t layerInfo) {
  ++m_layers;
  RecordBody body;
  // The reader tells the forms apart by length: 2 bytes are a handle to a layer block, 4 bytes are
  // the plain pair of words.
  if (m_extended) {
    body.WriteU16(layerInfo);
  } else {
    body.WriteI16(1);
    body.WriteU16(m_layers);
  }
  WriteRecord(VREC_LAYER_BEGIN, body, true);
}

void VectorRecordWriter::EndLayer() {
  WriteEmptyRecord(VREC_LAYER_END, true);
}

void VectorRecordWriter::BeginGroup() {
  RecordBody body;
  body.WriteElementTransform(0.0, 0.0, 0.0);
  WriteRecord(VREC_GROUP_BEGIN, body);
}

void VectorRecordWriter::EndGroup() {
  WriteEmptyRecord(VREC_GROUP_END, true);
}

void VectorRecordWriter::SymbolName(uint16_t nameBlock) {
  RecordBody body;
  body.WriteI16(1);
  body.WriteI16(VESCAPE_SYMBOL_NAME);
  body.WriteU16(nameBlock);
  WriteRecord(VREC_HANDLE_ESCAPE, body, true);
}

// Gives 0 on any failure; otherwise the vector belongs to the caller, who frees it through the
// same library.
uint16_t VectorRecordWriter::MakeVector(const geometry::PointL* points, uint32_t count) {
  if (!m_data || !points || count == 0) return 0;
  // The library is looked for once per stream, when the first vector is needed: without it
  // every polyline and curve goes without a record.
  if (!m_vectorsTried) {
    m_vectorsTried = true;
    (void)foundation::LoadHelperDll(kTranslatorLibraryFile, &m_vectors);
  }
  if (!m_vectors.IsLoaded()) return 0;
  const uint16_t vector = NewVirtualVector(16, 0, 0, &m_vectors);
  if (!vector) return 0;
  for (uint32_t i = 0; i < count; ++i) {
    const double node[2] = {double(points[i].x), double(points[i].y)};
    if (!AddVectorNode(vector, node, &m_vectors)) {
      // A vector missing some of its points is given up, so callers get the whole shape or
      // nothing.
      FreeVirtualVector(vector, &m_vectors);
      return 0;
    }
  }
  return vector;
}

bool VectorRecordWriter::WritePolyline(const geometry::PointL* points, uint32_t count,
                                       int16_t closed) {
  const uint16_t vector = MakeVector(points, count);
  if (!vector) return false;
  RecordBody body;
  body.WriteU16(vector);
  body.WriteI16(closed);
  // The consumer reads the vector before it goes.
  const bool written = WriteRecord(VREC_POLYLINE, body, true);
  FreeVirtualVector(vector, &m_vectors);
  return written;
}

bool VectorRecordWriter::WriteCurve(int16_t kind, int16_t option, int16_t closed,
                                    const geometry::PointL* points, uint32_t count) {
  const uint16_t vector = MakeVector(points, count);
  if (!vector) return false;
  RecordBody body;
  body.WriteI16(kind);
  body.WriteI16(option);
  body.WriteI16(closed);
  body.WriteU16(vector);
  // The record is sent at once because the handle in it is dead after the next line. Here the
  // handle comes last of four words, while a polyline has it first.
  const bool written = WriteRecord(VREC_CURVE, body, true);
  FreeVirtualVector(vector, &m_vectors);
  return written;
}

}  // namespace translate
