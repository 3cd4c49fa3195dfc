// Streams for the tests of text in the drawing stream: a symbol in its object frame (a
// picture or another type), chunk data written by a body, and bodies read back in step.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "document/objectstream.h"
#include "document/symbol.h"
#include "document/symbolclasses.h"
#include "foundation/taskregistry.h"
#include "stream/tests/streamfixture.h"
#include "stream/tokens.h"
#include "textengine/formatstream.h"

namespace textengine::test {

using namespace streamtest;
using document::CSymbol;
using foundation::SharedRef;
using stream::CDrawingStream;

// The token that closes an object's body is its class code plus 1, so codes used here must leave
// the next number free.
inline constexpr uint32_t kPictureClass = 0x800000F6;
inline constexpr uint32_t kOtherClass = 0x800000F8;
inline constexpr uint32_t kAfter = 0x800000FE;

// A symbol with an empty body in its object frame, of the picture type or another.
class CFramedSymbol : public CSymbol {
 public:
  // Only the picture code gives the metafile type; any other code gives the 3D scene type, which
  // the text readers must not attach.
  explicit CFramedSymbol(uint32_t classCode)
      : CSymbol(classCode == kPictureClass ? document::SYMTYPE_METAFILE
                                           : document::SYMTYPE_SCENE3D),
        m_classCode(classCode) {}
  CFramedSymbol(const CFramedSymbol&) = default;
  void CalcContentBounds(graphics::CRenderContext&, geometry::BoundsL& out, int16_t,
                         uint32_t) const override {
    out = geometry::kEmptyBounds;
  }
  CSymbol* Copy() const override { return document::CopySymbol(*this); }
  uint32_t ClassCode() const override { return m_classCode; }
  // Starts at the reference number, after the object token. The class code is read without being
  // compared; the closing tokens must match exactly. Returning 0 reports a failed read.
  int16_t Read(CDrawingStream& stream) override {
    uint32_t value, token;
    if (!stream::ReadU32(stream, value) || !stream::ReadToken(stream, token)) return 0;
    // A positive number means the object may be referred to later, so it is stored under that
    // number. Zero means unnumbered, and a negative number is refused because it brings no body.
    if (int32_t(value) > 0) stream.StoreReference(int32_t(value), this);
    if (int32_t(value) < 0) return 0;
    return stream::ReadToken(stream, token) && token == m_classCode + 1 &&
           stream::ReadToken(stream, token) && token == stream::TOKEN_OBJECT_END;
  }
  int16_t Write(CDrawingStream& stream) const override {
    // Only a symbol with two or more owners gets a reference number; with one owner 0 is written.
    const int32_t number = RefCount() >= 2 ? stream.AddReference(this) : 0;
    return stream::WriteToken(stream, stream::TOKEN_OBJECT) &&
           stream::WriteU32(stream, uint32_t(number)) && stream::WriteToken(stream, m_classCode) &&
           stream::WriteToken(stream, m_classCode + 1) &&
           stream::WriteToken(stream, stream::TOKEN_OBJECT_END);
  }

 private:
  uint32_t m_classCode;
};

// Class registration takes a plain function without arguments, so each class code needs a maker of
// its own.
inline std::unique_ptr<CSymbol> MakePicture() {
  return foundation::TryNew<CFramedSymbol>(kPictureClass);
}
inline std::unique_ptr<CSymbol> MakeOther() {
  return foundation::TryNew<CFramedSymbol>(kOtherClass);
}

class TextStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::CreateTaskRegistry(m_registry);
    document::RegisterSymbolClass(kPictureClass, &MakePicture);
    document::RegisterSymbolClass(kOtherClass, &MakeOther);
  }
  // Undoes the set-up in reverse: the makers are withdrawn by registering null while the registry
  // still exists.
  void TearDown() override {
    document::RegisterSymbolClass(kPictureClass, nullptr);
    document::RegisterSymbolClass(kOtherClass, nullptr);
    foundation::DestroyTaskRegistry(m_registry);
  }
  std::unique_ptr<foundation::TaskRegistry> m_registry;
};

// The chunk data a body writes, after its stored block's header.
inline std::string Written(const std::function<void(CDrawingStream&)>& body,
                           uint16_t version = stream::FORMAT_VERSION_41) {
  const std::string data = StoredChunkData(WriteChunk(stream::BLOCKMETHOD_STORED, body, version));
  // Data shorter than the four header bytes is returned whole, because substr would throw for a
  // start past the end.
  return data.size() >= 4 ? data.substr(4) : data;
}

// The length is taken from the data, so it always fits: a record holding one 16-bit value is 4 + 4
// + 2 = 10 bytes.
inline std::string Record(uint32_t number, const std::string& data) {
  return Le32(number) + Le32(uint32_t(data.size())) + data;
}

// Negative values are written as two's complement, so -20 becomes 0xFFFFFFEC in little-endian
// order.
inline std::string Values(std::initializer_list<int32_t> values) {
  std::string s;
  for (int32_t v : values) s += Le32(uint32_t(v));
  return s;
}

// Reads tokens of the body with read(stream, token) after its first token; a marker after
// the body shows that the reader stopped in step.
inline int16_t ReadBody(const std::string& body,
                        const std::function<int16_t(CDrawingStream&)>& read,
                        uint16_t version = 0x200) {
  // The group's opening token is consumed before the reader is called, since the group readers
  // expect to start behind it.
  ReadStream in(Form(version, Chunk("test", Block(1, body + Le32(kAfter) + Le32(kAfter + 1)))));
  uint32_t token = 0;
  EXPECT_TRUE(stream::ReadToken(*in, token));
  const int16_t result = read(*in);
  // After a failed read the position in the stream means nothing, so the marker is checked only on
  // success.
  if (result) {
    EXPECT_TRUE(stream::ReadToken(*in, token));
    EXPECT_EQ(token, kAfter);
  }
  return result;
}

inline const std::string kEmptyList = Le32(0x800000C0) + Le32(0x800000C1);

// The inner record is 8 bytes: a 32-bit position and two 16-bit values.
inline std::string TabGroup(int32_t position, int16_t kind, int16_t leader) {
  return Le32(TOKEN_TAB_STOP) +
         Record(RECORD_TAB_STOP, Values({position}) + Le16(kind) + Le16(leader)) +
         Le32(TOKEN_TAB_STOP_END);
}

// The record is 2 + 8 * 4 + 3 * 2 = 40 bytes. The second value is where the mark of an attached
// picture goes, and the last word announces how many tab stops follow.
inline std::string Paragraph130(int32_t second, int16_t tabCount) {
  return Record(RECORD_PARAGRAPH, Le16(34) + Values({0, second, 1, 2, 3, 4, 5, 6}) + Le16(5) +
                                      Le16(1) + Le16(uint16_t(tabCount)));
}

}  // namespace textengine::test
