// The "Initializing Dialogs..." stage of the started program: the application's handlers in
// the task's registry in their order, the spelling part that loads on first use, the
// thumbnail factory's size, the measurement texts and the multi-page question.
#include "app/applicationhandlers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/busycursor.h"
#include "app/tests/modalsteps.h"
#include "app/tests/programstart.h"
#include "buildpaths/testpaths.h"
#include "document/drawing.h"
#include "foundation/taskregistry.h"
#include "nativefile/thumbnailpart.h"
#include "spelling/frontend.h"
#include "spelling/wordlistsession.h"
#include "stream/drawingstream.h"

namespace app {
namespace {

using test::Steps;

using ApplicationHandlersTest = StartedProgramTest;

// Two things are held: the table's own order, and that the task registry gives back the same
// function for each key. Reordering the table or registering another function under one of its
// keys fails here.
TEST_F(ApplicationHandlersTest, TheStartRegistersTheNineHandlersInTheirOrder) {
  std::vector<uint32_t> keys;
  for (const ApplicationHandler& h : ApplicationHandlers()) {
    keys.push_back(h.key);
    EXPECT_EQ(foundation::LookupTaskHandler(h.key), h.handler) << std::hex << h.key;
  }
  // The order is not numeric: 0x001F0004 stands before 0x001E0001, so sorting the table by key
  // would break this.
  EXPECT_EQ(keys, (std::vector<uint32_t>{0x00110004, 0x00120004, 0x00130005, 0x00140001, 0x001C0001,
                                         0x001D0004, 0x001F0004, 0x001E0001, 0x00220004}));
  // Spelling waits for its first use.
  EXPECT_EQ(foundation::LookupTaskHandler(spelling::kSpellingPartFactoryKey),
            reinterpret_cast<foundation::TaskHandler>(&spelling::CreateSpellCheckerOnDemand));
}

TEST_F(ApplicationHandlersTest, TheThumbnailPartIsAHundredBySeventyFiveBorders) {
  stream::CDrawingStream unused(0, stream::STREAMFLAG_MEMORY_ARG, nullptr, 0, 0);
  std::unique_ptr<document::CDocumentPart> part = MakeApplicationThumbnailPart(unused, 0);
  // The cast only borrows the object; part keeps ownership and must outlive this pointer.
  auto* thumbnails = dynamic_cast<nativefile::CThumbnailPart*>(part.get());
  ASSERT_NE(thumbnails, nullptr);
  EXPECT_EQ(thumbnails->Kind(), document::PARTKIND_THUMBNAILS);
  // The size follows the system's border width: borders of 1 pixel give 100 by 75, borders of 2
  // give 200 by 150.
  EXPECT_EQ(thumbnails->Width(), 100 * GetSystemMetrics(SM_CXBORDER));
  EXPECT_EQ(thumbnails->Height(), 75 * GetSystemMetrics(SM_CYBORDER));
}

TEST_F(ApplicationHandlersTest, MeasuredValuesAreLengthsOrCounts) {
  struct Case {
    BOOL metric;
    double divisor;
    int16_t type;
    int16_t factor;
    int32_t value;
    int16_t answer;
    std::string text;
  };
  // The value is multiplied by the factor and divided by the divisor: 12700 * 2 = 25400, one inch
  // or 2.54 cm, and 1000 * 3 / 100 = 30 as a plain count.
  const Case cases[] = {
      {FALSE, 1, 1, 1, 25400, 1, "1.00 in"},
      {TRUE, 1, 1, 2, 12700, 1, "2.54 cm"},
      {FALSE, 100, 28, 3, 1000, 1, "30"},
      // A zero divisor has no count; types outside 1 to 28 no text.
      {FALSE, 0, 28, 1, 1000, 0, ""},
      {FALSE, 1, 0, 1, 1000, 0, ""},
      {FALSE, 1, 29, 1, 1000, 0, ""},
  };
  for (const Case& c : cases) {
    // Starts non-empty so that the refused cases prove the text is cleared, not just left alone.
    std::string out = "old";
    EXPECT_EQ(FormatMeasuredValue(c.metric, c.divisor, nullptr, c.type, c.factor, c.value, &out),
              c.answer)
        << c.type;
    EXPECT_EQ(out, c.text) << c.type;
  }
  EXPECT_EQ(FormatMeasuredValue(FALSE, 1, nullptr, 1, 1, 1, nullptr), 0);
}

TEST_F(ApplicationHandlersTest, TheMultiPageQuestionAnswersOneForAnEnlargedDocumentOnly) {
  test::CModalSteps steps(frame);
  std::string picture = "not taken";
  bool questionShowing = false;
  auto choose = [&](uint16_t choice, uint16_t end) {
    // choice and end are copied because the step runs after choose has returned; the rest is
    // shared with the test by reference.
    return [&, choice, end](HWND dialog) {
      questionShowing = InReaderDialog();
      // Taken once, before any click, so the picture shows the question as it opens.
      if (picture == "not taken") {
        RECT r;
        GetWindowRect(dialog, &r);
        picture = testkit::CompareWithReference(
            testkit::ScreenArea(r), INKSTRA_TEST_DATA + "/chrome/multipagequestion.png");
      }
      // A choice of 0 presses no option and leaves the dialog as it opened, which must answer 0.
      if (choice)
        SendMessage(dialog, WM_COMMAND, choice, MAKELONG(GetDlgItem(dialog, choice), BN_CLICKED));
      SendMessage(dialog, WM_COMMAND, end, MAKELONG(GetDlgItem(dialog, end), BN_CLICKED));
    };
  };
  struct Case {
    uint16_t choice;
    uint16_t end;
    int16_t answer;
  };
  const Case cases[] = {{MULTIPAGE_ENLARGE, IDOK, 1},
                        {MULTIPAGE_SPLIT, IDOK, 0},
                        {0, IDOK, 0},
                        {MULTIPAGE_ENLARGE, IDCANCEL, 0}};
  CMultiPageDialog* first = nullptr;
  for (const Case& c : cases) {
    // The question is modal, so the step that ends it has to be queued before the call.
    Steps().steps = {choose(c.choice, c.end)};
    // Reset each round, so an earlier question cannot vouch for this one.
    questionShowing = false;
    EXPECT_EQ(AskMultiPageQuestion(), c.answer) << c.choice << " " << c.end;
    EXPECT_TRUE(Steps().steps.empty());
    EXPECT_TRUE(questionShowing);
    EXPECT_FALSE(InReaderDialog());
    // One dialog object for every question.
    if (!first) first = GetMultiPageDialog();
    EXPECT_EQ(GetMultiPageDialog(), first);
  }
  // Also fails if no step ever ran, since the text would still be "not taken".
  EXPECT_EQ(picture, "");
}

}  // namespace
}  // namespace app
