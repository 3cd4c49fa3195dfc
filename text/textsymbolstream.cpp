/*
 * Reads and writes the stream forms of text symbols and rebuilds the text of a dimension's label
 * from a measured length. On reading, the text data object inside a symbol's frame becomes the
 * symbol's block. A label held by a dimension has its unit, prefix and suffix in front of that
 * frame but no value, so after a read the next length counts as due and SetLabelValue puts it into
 * a fresh copy of the block. Readers get these classes through the registrations at the end, which
 * therefore have to run before a drawing is opened.
 */
#include "text/textsymbolstream.h"

#include <cstring>
#include <memory>

#include "document/symbolframe.h"
#include "document/symbolstream.h"
#include "foundation/alloc.h"
#include "foundation/taskregistry.h"
#include "foundation/units.h"
#include "nativefile/drawingfile.h"
#include "stream/drawingstream.h"
#include "stream/tokens.h"
#include "text/importedtexts.h"
#include "text/styledtext.h"
#include "text/symboltext.h"
#include "text/textblock.h"
#include "text/textdata.h"

namespace text {

using document::CSymbol;
using foundation::SharedRef;
using stream::CDrawingStream;

namespace {

// A 32-bit length and the characters.
int16_t WriteCountedText(CDrawingStream& stream, const std::string& text) {
  // The stored length has 32 bits, so a longer text fails here and is not written with a cut
  // length.
  if (text.size() > 0xFFFFFFFFu) return 0;
  return stream::WriteU32(stream, uint32_t(text.size())) &&
         (text.empty() || stream.Write(text.data(), uint32_t(text.size())));
}

int16_t ReadCountedText(CDrawingStream& stream, std::string& text) {
  uint32_t length;
  return stream::ReadU32(stream, length) && stream::ReadTextString(stream, length, text);
}

// A counted text whose stored characters end at the first 0: what follows it is no part of
// the text, and would not survive the forms that hold texts as 0-terminated strings.
int16_t ReadCountedString(CDrawingStream& stream, std::string& text) {
  // The stream has already moved past the full stored length, so cutting the text does not disturb
  // what is read next. Five stored characters "ab", 0, "cd" become "ab"; a text without a 0 keeps
  // its length.
  if (!ReadCountedText(stream, text)) return 0;
  text.resize(std::strlen(text.c_str()));
  return 1;
}

int16_t ExpectToken(CDrawingStream& stream, uint32_t expected) {
  uint32_t token;
  return stream::ReadToken(stream, token) && token == expected;
}

// The symbol starts without a block, and Read gives it one when the text data arrives.
std::unique_ptr<CSymbol> MakeTextSymbol() {
  return foundation::TryNew<CStoredTextSymbol>(nullptr, document::CLASSCODE_TEXT_SYMBOL);
}

std::unique_ptr<CSymbol> MakeAltTextSymbol() {
  return foundation::TryNew<CStoredTextSymbol>(nullptr, document::CLASSCODE_TEXT_SYMBOL_VARIANT);
}

// A block belongs to one symbol: the copy gets its own. Null when it cannot be cloned.
template <class T>
CSymbol* WithOwnBlock(std::unique_ptr<T> copy, const document::CTextBlock* block) {
  if (!copy) return nullptr;
  if (block) {
    document::CTextBlock* own = block->CopyBlock();
    // The early return frees the half-made symbol, so the caller gets null and not a copy without
    // a block of its own.
    if (!own) return nullptr;
    copy->SetBlock(own);
  }
  return copy.release();
}

}  // namespace

CSymbol* CStoredTextSymbol::Copy() const {
  return WithOwnBlock(std::unique_ptr<CStoredTextSymbol>(
                          static_cast<CStoredTextSymbol*>(document::CopySymbol(*this))),
                      Block());
}

uint32_t CStoredTextSymbol::GetCapabilities() const {
  // The bits of an embedded object's: the second class stands for text kept for another
  // program.
  if (ClassCode() == document::CLASSCODE_TEXT_SYMBOL_VARIANT) return 28;
  return CTextSymbol::GetCapabilities();
}

int16_t CStoredTextSymbol::Read(CDrawingStream& stream) {
  const uint32_t classToken = ClassCode();
  // The class code picks both the opening and the end token, so a symbol of one text class does
  // not accept the frame of the other.
  return document::ReadSymbolFrame(
      stream, *this, [&](uint32_t token) { return token == classToken; },
      stream::EndTokenOf(classToken),
      [&](uint32_t token) -> int16_t {
        // -1 marks a token that is not handled here, which differs from 0, a text data object that
        // could not be read.
        if (token != TOKEN_TEXT_DATA) return -1;
        SharedRef<document::CTextBlock> block;
        if (!ReadTextData(stream, block)) return 0;
        SetBlock(const_cast<document::CTextBlock*>(block.Get()));
        return 1;
      });
}

int16_t CreateMeasureLabel(SharedRef<CSymbol>& out) {
  out.Set(foundation::TryNewShared<CMeasureLabel>());
  return out ? 1 : 0;
}

// The value flags a label keeps of its unit's.
constexpr uint8_t kLabelUnitFlags = 0x7F;

CMeasureLabel::CMeasureLabel(const foundation::UnitDef& unit, CTextBlock* block,
                             const std::string& prefixText, const std::string& suffixText)
    : prefix(prefixText), suffix(suffixText) {
  foundation::CopyUnitDef(m_unit, unit);
  // Has to follow the copy, which brings the unit's flags over whole: 0x85 becomes 0x05.
  m_unit.flags = uint8_t(unit.flags & kLabelUnitFlags);
  if (!block) return;
  AttachTextBlock(block, *this);
  // A label's text stands centred on the point the dimension gives it.
  SetSymbolTextJustification(textengine::ALIGN_CENTRE, *this);
  SetSymbolTextAlignment(VALIGN_MIDDLE, *this);
}

CSymbol* CMeasureLabel::Copy() const {
  return WithOwnBlock(
      std::unique_ptr<CMeasureLabel>(static_cast<CMeasureLabel*>(document::CopySymbol(*this))),
      Block());
}

CSymbol* CMeasureLabel::CopyAsPlainText() const {
  return WithOwnBlock(std::unique_ptr<CStoredTextSymbol>(static_cast<CStoredTextSymbol*>(
                          document::CopySymbol<CStoredTextSymbol>(*this))),
                      Block());
}

void CMeasureLabel::SetValue(int32_t value, const foundation::UnitDef& unit) {
  m_hasValue = true;
  m_value = value;
  foundation::CopyUnitDef(m_unit, unit);
  MarkModified();
}

// After 500 was put in, 500 is not due and 501 is. Without a block there is no text to rebuild, so
// nothing is due.
bool CMeasureLabel::LabelValueDue(int32_t length) const {
  return Block() && (!m_hasValue || m_value != length);
}

void CMeasureLabel::SetLabelFormat(const foundation::UnitDef& unit, const std::string& prefixText,
                                   const std::string& suffixText) {
  if (!foundation::TryAllocate([&] {
        prefix = prefixText;
        suffix = suffixText;
      }))
    return;
  foundation::CopyUnitDef(m_unit, unit);
  m_unit.flags = uint8_t(unit.flags & kLabelUnitFlags);
  // m_value keeps the old number, but with the flag cleared even that same length is due again,
  // which brings the new format into the text.
  m_hasValue = false;
  MarkModified();
}

void CMeasureLabel::SetLabelAlignment(int16_t alignment) {
  if (SetSymbolTextAlignment(alignment, *this)) MarkModified();
}

int16_t CMeasureLabel::SetLabelValue(int32_t length) {
  // Kept before the block is looked at, so a label without a block still has a value for
  // FormatValue to show.
  m_hasValue = true;
  m_value = length;
  MarkModified();
  const CTextBlock* block = AsTextBlock(Block());
  if (!block) return 1;
  std::string text;
  if (!foundation::TryAllocate([&] {
        std::string value;
        foundation::FormatMeasurement(value, length, true, m_unit);
        // With prefix "(" and suffix ")", a value formatted as "12 mm" gives "(12 mm)".
        text = prefix + value + suffix;
      }))
    return 1;
  CTextBlock* copy = CopyTextBlock(*block);
  if (!copy) return 1;
  // Holds the copy on every way out. If the new text cannot be set, the copy goes with this
  // reference and the label keeps its old block.
  SharedRef<document::CTextBlock> hold(copy);
  copy->TakeStoredText();
  if (SetTextFromString(copy->Layout(), text, copy->Record())) AttachTextBlock(copy, *this);
  return 1;
}

std::string CMeasureLabel::FormatValue() const {
  // The flag decides and not the number, because m_value can still hold an old length after a read
  // or a change of format.
  if (!m_hasValue) return {};
  std::string out;
  foundation::FormatMeasurement(out, m_value, false, m_unit);
  return out;
}

int16_t WriteMeasureLabelValue(const CMeasureLabel& label, CDrawingStream& stream) {
  std::string unitText;
  // The unit's text is made before the record number is written, so running out of memory here
  // leaves the stream untouched.
  if (!foundation::TryAllocate([&] { foundation::FormatUnitDefText(unitText, label.Unit()); }))
    return 0;
  if (!stream::WriteU32(stream, RECORD_MEASURE_VALUE)) return 0;
  return WriteCountedText(stream, unitText);
}

int16_t CMeasureLabel::Write(CDrawingStream& stream) const {
  return CStoredTextSymbol::Write(stream);
}

int16_t CMeasureLabel::WriteAsDimensionText(CDrawingStream& stream) const {
  // Read expects exactly this order, so a change here needs the same change there. The chain stops
  // at the first write that fails.
  return stream::WriteToken(stream, TOKEN_MEASURE_LABEL) && WriteMeasureLabelValue(*this, stream) &&
         WriteCountedText(stream, prefix) && WriteCountedText(stream, suffix) &&
         stream::WriteToken(stream, TOKEN_MEASURE_LABEL_END) && CStoredTextSymbol::Write(stream);
}

int16_t ReadUnitToken(CDrawingStream& stream, CMeasureLabel& label) {
  std::string unitText;
  if (!ExpectToken(stream, RECORD_MEASURE_VALUE) || !ReadCountedText(stream, unitText)) return 0;
  // A unit text that describes no usable unit (earlier builds stored the formatted value
  // there) leaves the unit as it was.
  foundation::UnitDef unit;
  // Parsed into a local unit, so that a failed parse cannot leave the label with half a unit. The
  // counted text has been read in full either way, and the prefix can follow.
  if (foundation::ParseUnitDefText(unitText.c_str(), unit)) {
    foundation::CopyUnitDef(label.m_unit, unit);
    label.m_unit.flags = uint8_t(unit.flags & kLabelUnitFlags);
  }
  return 1;
}

int16_t CMeasureLabel::Read(CDrawingStream& stream) {
  // The object token is taken here because the inherited Read starts after it, at the frame's
  // reference value.
  if (!ExpectToken(stream, TOKEN_MEASURE_LABEL) || !ReadUnitToken(stream, *this) ||
      !ReadCountedString(stream, prefix) || !ReadCountedString(stream, suffix) ||
      !ExpectToken(stream, TOKEN_MEASURE_LABEL_END) || !ExpectToken(stream, stream::TOKEN_OBJECT)) {
    return 0;
  }
  m_hasValue = false;
  return CStoredTextSymbol::Read(stream);
}

// The two symbol classes are one C++ type told apart by class code. The label is registered under
// a factory key instead, since its own form is read only where a dimension holds it.
void RegisterTextStreamClasses() {
  document::RegisterSymbolClass(document::CLASSCODE_TEXT_SYMBOL, &MakeTextSymbol);
  document::RegisterSymbolClass(document::CLASSCODE_TEXT_SYMBOL_VARIANT, &MakeAltTextSymbol);
  foundation::RegisterHandlerAs(document::kDimensionTextFactoryKey, &CreateMeasureLabel);
}

void RegisterTextFileHandlers() {
  nativefile::RegisterDefaultFileHandlers();
  RegisterTextStreamClasses();
  // The texts of older drawings become the program's own.
  InstallImportedTextCall();
}

}  // namespace text
