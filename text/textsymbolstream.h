// Text symbols in the drawing stream: the object frame of the two text symbol classes
// (0x8000005E and 0x80000064), the default symbol body and the symbol's text data object;
// and the measure label, the text symbol that a dimension holds, which stores its value,
// prefix and suffix before its own frame.
#pragma once

#include <cstdint>
#include <string>

#include "document/symbolclasses.h"
#include "document/textsymbol.h"
#include "foundation/unitformat.h"
#include "stream/tokens.h"

namespace text {

class CTextBlock;

// The stream's forms (stream/tokens.h), which skips them too.
enum : uint32_t {
  TOKEN_MEASURE_LABEL = stream::kDimensionLabel,
  TOKEN_MEASURE_LABEL_END = stream::kDimensionLabel + 1,
  RECORD_MEASURE_VALUE = stream::kDimensionLabelValue,
};

// A text symbol whose text is kept as stored (text/textdata.h) until the text engine lays
// it out.
class CStoredTextSymbol : public document::CTextSymbol {
 public:
  explicit CStoredTextSymbol(document::CTextBlock* block = nullptr,
                             uint32_t classCode = document::CLASSCODE_TEXT_SYMBOL)
      : CTextSymbol(block, classCode) {}
  CStoredTextSymbol(const CStoredTextSymbol&) = default;

  [[nodiscard]] document::CSymbol* Copy() const override;
  // The second text class (0x80000064) answers 28 whatever its text; the first as every
  // text symbol.
  uint32_t GetCapabilities() const override;
  // From the reference value up to and including 0xC0000051. Written as every text symbol.
  int16_t Read(stream::CDrawingStream& stream) override;
};

// The dimension's text: the measured value with its unit, between a prefix and a suffix.
// The stream keeps the unit (its stored text form), not the value: the value is the
// dimension's to measure, and the text block holds what was shown.
class CMeasureLabel : public CStoredTextSymbol {
 public:
  CMeasureLabel() = default;
  // A label of the dimension settings: the unit (of whose flags only the low seven bits are
  // the label's), the block (its text centred on both axes), the prefix and the suffix.
  CMeasureLabel(const foundation::UnitDef& unit, CTextBlock* block, const std::string& prefix,
                const std::string& suffix);
  CMeasureLabel(const CMeasureLabel&) = default;

  [[nodiscard]] document::CSymbol* Copy() const override;
  // Its text symbol alone: the label's own form is read only where a dimension holds it.
  [[nodiscard]] document::CSymbol* CopyAsPlainText() const override;
  // 0x800000B4, record 176 with the unit's text, the prefix, the suffix, 0x800000B5, then
  // the text symbol's frame from its 0xC0000050; anything else fails. A unit text that does
  // not describe a usable unit (a file of an earlier build stored the formatted value there)
  // leaves the label's unit as it was. A dimension reads and writes this form after its text
  // record.
  int16_t Read(stream::CDrawingStream& stream) override;
  int16_t WriteAsDimensionText(stream::CDrawingStream& stream) const override;
  // Anywhere else (a list that a back reference puts the label in) the label is written as
  // the text symbol it is, the one form every symbol list reads.
  int16_t Write(stream::CDrawingStream& stream) const override;

  void SetValue(int32_t value, const foundation::UnitDef& unit);
  const foundation::UnitDef& Unit() const { return m_unit; }
  // Due when the label has a block and no length or another one was put into it since it was
  // made, read or given another format.
  bool LabelValueDue(int32_t length) const override;
  // The text becomes the prefix, the length in the label's unit and the suffix, in a copy of
  // the label's block that the label then holds, so that other holders of the old block keep
  // the old text. Without a block, or without memory for the copy, the text stays. 1.
  int16_t SetLabelValue(int32_t length) override;
  // The unit (the low seven bits of its flags), prefix and suffix; the next length is due.
  void SetLabelFormat(const foundation::UnitDef& unit, const std::string& prefix,
                      const std::string& suffix) override;
  void SetLabelAlignment(int16_t alignment) override;
  // The value with its unit and the locale's decimal separator; empty before a value is set.
  [[nodiscard]] std::string FormatValue() const;

  std::string prefix;
  std::string suffix;

 private:
  friend int16_t ReadUnitToken(stream::CDrawingStream& stream, CMeasureLabel& label);
  bool m_hasValue = false;
  int32_t m_value = 0;
  foundation::UnitDef m_unit;
};

// Record 176 as WriteMeasureLabelValue writes it, read into the label's unit; 0 when the
// record number is not 176 or its text is cut short.
[[nodiscard]] int16_t ReadUnitToken(stream::CDrawingStream& stream, CMeasureLabel& label);

// The factory of the dimension's text: a new empty label; 1, or 0 with a null result when
// it cannot be made.
int16_t CreateMeasureLabel(foundation::SharedRef<document::CSymbol>& out);

// Record 176: its number, the length of the label unit's stored text form
// (foundation::FormatUnitDefText) and its characters, without a terminating zero. 1 when
// every write succeeded.
[[nodiscard]] int16_t WriteMeasureLabelValue(const CMeasureLabel& label,
                                             stream::CDrawingStream& stream);

// Makes the text symbol classes and the dimension's text (the factory under (4, 31)) read
// and write their stream forms. The classes are the process's; the factory is the current
// task's, so it is registered again for every task registry.
void RegisterTextStreamClasses();

// The handlers a task that reads and writes whole drawings starts with: the drawing file's
// own (nativefile::RegisterDefaultFileHandlers, with the symbol stream handlers), then the
// text classes. The start-up of every program that opens drawings calls this once the task's
// registry exists, so that no reader is left without the text symbols.
void RegisterTextFileHandlers();

}  // namespace text
