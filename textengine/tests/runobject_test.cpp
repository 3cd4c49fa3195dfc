/*
 * Checks how a text run is written to a drawing stream as an object. The bytes of the whole object
 * are compared with those of its paragraph format, character format and attribute records written
 * separately, so the test pins the framing and order rather than the formats' own bytes.
 */
#include "textengine/runobject.h"

#include <gtest/gtest.h>

#include <memory>

#include "stream/attributelist.h"
#include "textengine/tests/formatfixture.h"
#include "textengine/textrun.h"

namespace textengine {
namespace {

using stream::CDrawingStream;
using test::Written;
using RunObjectTest = test::TextStreamTest;

TEST_F(RunObjectTest, ARunIsWrittenAsItsObjectUnderItsIdentifier) {
  CTextRun run;
  run.m_paragraph = std::make_unique<ParagraphRecord>();
  run.m_paragraph->leftMargin = 300;
  run.m_style = std::make_unique<TextStyleRecord>();
  const std::string object = Written(
      [&](CDrawingStream& s) { EXPECT_EQ(WriteEngineDefaultObject(s, 5, &run, 0x51), 0x51u); });
  // The order of these three calls is part of what is checked, since their output is compared as
  // one string.
  const std::string formats = Written([&](CDrawingStream& s) {
    EXPECT_TRUE(WriteParagraphFormat(s, *run.m_paragraph));
    EXPECT_TRUE(WriteCharacterFormat(s, *run.m_style));
    EXPECT_TRUE(stream::WriteAttributeRecords(s, nullptr, nullptr, nullptr, nullptr, nullptr));
  });
  // The identifier 0x51 follows the opening word directly, and the closing word differs from the
  // opening one by 1.
  EXPECT_EQ(object, test::Le32(0x8000008A) + test::Le32(0x51) + formats + test::Le32(0x8000008B));

  // Other kinds and no run write nothing and still name the identifier.
  const std::string none = Written([&](CDrawingStream& s) {
    EXPECT_EQ(WriteEngineDefaultObject(s, 4, &run, 7), 7u);
    EXPECT_EQ(WriteEngineDefaultObject(s, 5, nullptr, 8), 8u);
  });
  EXPECT_TRUE(none.empty());
}

}  // namespace
}  // namespace textengine
