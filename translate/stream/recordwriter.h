// The writer of the translator record stream: records into one 515-byte record
// block, handed to the translator's block consumer whenever the next record would
// pass offset 512 and after every record that refers to a handle or ends a
// structure; the attribute records through caches, so that only changes are
// written; point lists through the translator library's virtual vectors.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/bytestream.h"
#include "geometry/bounds.h"
#include "platform/outside/translator.h"
#include "translate/stream/vectorrecords.h"
#include "translate/translatorlibrary.h"

namespace translate {

// The bytes of one record body, little-endian, field by field, with the stream's
// composite fields.
class RecordBody : public foundation::ByteWriter {
 public:
  // A count byte, the characters and a blank after an even count.
  void WriteCountedString(const char* text, uint8_t count);
  // The kind word 0x0123 and the seven reals: angle, 0.0, 0.0, origin, scale.
  void WriteElementTransform(double angle, double originX, double originY, double scaleX = 1.0,
                             double scaleY = 1.0);
  // Red, green, blue and 0 of a Windows colour value.
  void WriteColor(uint32_t colorref);
};

// The value of a cache that nothing was written to yet.
inline constexpr int32_t kUnsetWord = -0x10000;
inline constexpr uint32_t kUnsetColor = 0xFFFFFFFF;

class VectorRecordWriter {
 public:
  // The consumer and its argument word, the export's parameter record and whether the
  // stream is in extended mode. Allocates the record block; without it the writer does
  // nothing at all. With it: writes the stream header (in extended mode after the handle
  // of the parameter record, alone in its block); the library's vector entries are bound
  // when the first vector is needed. The point reduction settings are read either way.
  VectorRecordWriter(KmxJobEntry consumer, uint16_t argument, HGLOBAL parameters);
  // Finishes the stream when it was not finished.
  ~VectorRecordWriter();
  VectorRecordWriter(const VectorRecordWriter&) = delete;
  VectorRecordWriter& operator=(const VectorRecordWriter&) = delete;

  // Whether the record block exists.
  bool Ok() const { return m_block != 0; }
  bool Extended() const { return m_extended; }
  // VREC_END, the last block handed over, the block and the library freed.
  void Finish();

  // One record: the short form for a body of up to 254 bytes unless longForm, the long
  // form otherwise; flushes first when it would pass offset 512, and after when flush.
  // False when the record cannot be written (no block, or a body longer than a block).
  bool WriteRecord(uint16_t id, const uint8_t* body, uint32_t length, bool longForm, bool flush);
  bool WriteRecord(uint16_t id, const RecordBody& body, bool flush = false) {
    return WriteRecord(id, body.Bytes().data(), body.Size(), false, flush);
  }
  bool WriteWordRecord(uint16_t id, int16_t value);
  bool WriteEmptyRecord(uint16_t id, bool flush);
  // Hands the block to the consumer when it holds records.
  void Flush();

  // The attribute caches: each writes its record only when the value changes.
  void SetFillColor(uint32_t colorref);
  void SetLineColor(uint32_t colorref);
  void SetFillColor2(uint32_t colorref);
  void SetPenStyle(int16_t style);
  void SetLineWidth(double width);
  void SetLineCap(int16_t cap);
  void SetLineJoin(int16_t join);
  // VREC_C1_15 and VREC_C1_16 with 0, each once.
  void ResetLineFlags();
  void SetFillStyle(int16_t style);
  void SetFillMode(int16_t mode);
  void SetGradientIndex(int16_t index);
  void SetHatchStyle(int16_t style);
  int16_t FillStyle() const { return int16_t(m_fillStyle); }
  uint32_t FillColor() const { return m_fillColor; }

  // Structure records.
  void BeginLayer(uint16_t layerInfo);  // counts the layer; in plain mode its number
  void EndLayer();
  void BeginGroup();
  void EndGroup();
  void SymbolName(uint16_t nameBlock);
  // A polygon (closed) or polyline through a new virtual vector; nothing when the
  // vector cannot be made. The points are device units.
  bool WritePolyline(const geometry::PointL* points, uint32_t count, int16_t closed);
  bool WriteCurve(int16_t kind, int16_t option, int16_t closed, const geometry::PointL* points,
                  uint32_t count);

  uint16_t LayerCount() const { return m_layers; }
  int16_t ReductionFactor() const { return m_reductionFactor; }
  int16_t ReductionThreshold() const { return m_reductionThreshold; }
  // The locked parameter record (null without one).
  const uint8_t* Parameters() const { return m_parameters; }

 private:
  void WriteHeader();
  uint16_t MakeVector(const geometry::PointL* points, uint32_t count);
  void SetWord(int32_t& cache, uint16_t id, int16_t value);
  void SetColor(uint32_t& cache, uint16_t id, uint32_t colorref);

  KmxJobEntry m_consumer = nullptr;
  uint16_t m_argument = 0;
  HGLOBAL m_block = 0;
  uint8_t* m_data = nullptr;
  uint32_t m_position = 2;
  uint16_t m_count = 0;
  bool m_finished = false;
  HGLOBAL m_parameterHandle = 0;
  uint8_t* m_parameters = nullptr;
  bool m_extended = false;
  CVirtualVectorBinding m_vectors;
  bool m_vectorsTried = false;
  bool m_nullPen = false;
  uint16_t m_layers = 0;
  int16_t m_reductionFactor = 4;
  int16_t m_reductionThreshold = 50;

  uint32_t m_fillColor = kUnsetColor, m_lineColor = kUnsetColor, m_fillColor2 = kUnsetColor;
  int32_t m_penStyle = kUnsetWord, m_lineCap = kUnsetWord, m_lineCap2 = kUnsetWord;
  int32_t m_lineJoin = kUnsetWord, m_lineJoin2 = kUnsetWord, m_fillStyle = kUnsetWord;
  int32_t m_fillMode = kUnsetWord, m_gradientIndex = kUnsetWord, m_hatchStyle = kUnsetWord;
  bool m_resetC1_15 = true, m_resetC1_16 = true;
  bool m_lineWidthSet = false;
  double m_lineWidth = 0.0;
};

// The settings of [TRANSLATION] in ONX.INI with their defaults.
int16_t ReadTranslationSetting(const char* key, int16_t defaultValue);

}  // namespace translate
