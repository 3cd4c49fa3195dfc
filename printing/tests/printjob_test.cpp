// Print jobs: the kinds their constructors give, the owner window kept disabled, the range
// masks, the options taken over, and what the deletion of a separation job does with its
// print file.
#include "printing/printjob.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "document/drawing.h"
#include "document/page.h"
#include "document/selection.h"
#include "foundation/filelib.h"
#include "graphics/outputdevice.h"
#include "graphics/rendercontext.h"
#include "platform/testkit/testkit.h"
#include "printing/tests/printfixtures.h"
#include "printing/upcalls.h"

namespace printing {
namespace {

using namespace fixtures;

// Each test gets a fresh home, an enabled window to own the jobs, a drawing of three pages and a
// target printer that has sizes but no contexts. Jobs are locals of the test bodies, so they are
// gone before TearDown destroys the owner window their deletion still acts on.
class PrintJobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::FreshHome();
    owner = NotingWindow();
    ASSERT_TRUE(owner);
    auto pages = std::make_unique<document::CPageListPart>();
    pages->Props().SetProperty(document::PROP_PAGELIST_ROLE, document::PAGELIST_PAGES);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(pages->AppendPage(std::make_unique<document::CPage>()));
    ASSERT_TRUE(drawing.AppendPart(std::move(pages)));
    // Letter at 25400 units to the inch: 8.5 * 25400 = 215900 and 11 * 25400 = 279400. With both
    // sizes equal the sheet has no unprintable margin.
    target.printableSize = target.physicalSize = {215900, 279400};
  }
  void TearDown() override { DestroyWindow(owner); }

  HWND owner = 0;
  document::CDrawing drawing;
  // Stands alone and belongs to no page list of the drawing; it only serves as the page argument
  // of the constructors.
  document::CPage page;
  CTargetPrinter target;
};

TEST_F(PrintJobTest, ConstructorsGiveTheirKindOnlyForArgumentsTheyAccept) {
  // The count is set by hand and no symbol is selected, which is enough here because no job in
  // this test is run.
  document::CSelection empty, one;
  one.count = 1;
  // The bounds read left, top, right, bottom, so `inverted` has right 0 below left 100. `point`
  // has equal edges and is accepted: only an edge strictly on the wrong side makes the job
  // invalid.
  const geometry::BoundsL area{0, 0, 100, 100}, inverted{100, 0, 0, 100},
      upsideDown{0, 100, 100, 0}, point{5, 5, 5, 5};
  document::CDrawing* d = &drawing;
  struct Case {
    const char* what;
    // A factory rather than a finished job, so that one job at a time exists and each has released
    // the shared owner window before the next takes it.
    std::function<std::unique_ptr<CPrintJob>()> make;
    int16_t kind;
  } cases[] = {
      {"document", [&] { return std::make_unique<CPrintDocumentJob>(d, owner); },
       PRINTJOB_ALLPAGES},
      {"document without owner", [&] { return std::make_unique<CPrintDocumentJob>(d, HWND(0)); },
       PRINTJOB_INVALID},
      {"document without drawing",
       [&] { return std::make_unique<CPrintDocumentJob>(nullptr, owner); }, PRINTJOB_INVALID},
      {"file", [&] { return std::make_unique<CPrintFileJob>("C:\\ART\\LOGO.IK4"); }, PRINTJOB_FILE},
      {"page", [&] { return std::make_unique<CPrintPageJob>(d, owner, &page); }, PRINTJOB_PAGE},
      {"range", [&] { return std::make_unique<CPrintRangeJob>(d, owner, "1", target); },
       PRINTJOB_RANGE},
      {"selection", [&] { return std::make_unique<CPrintSelectionJob>(d, owner, &page, &one); },
       PRINTJOB_SELECTION},
      {"empty selection",
       [&] { return std::make_unique<CPrintSelectionJob>(d, owner, &page, &empty); },
       PRINTJOB_INVALID},
      {"area", [&] { return std::make_unique<CPrintAreaJob>(d, owner, &page, area); },
       PRINTJOB_AREA},
      {"one-point area", [&] { return std::make_unique<CPrintAreaJob>(d, owner, &page, point); },
       PRINTJOB_AREA},
      {"right < left", [&] { return std::make_unique<CPrintAreaJob>(d, owner, &page, inverted); },
       PRINTJOB_INVALID},
      {"bottom < top", [&] { return std::make_unique<CPrintAreaJob>(d, owner, &page, upsideDown); },
       PRINTJOB_INVALID},
  };
  for (const Case& c : cases) {
    std::unique_ptr<CPrintJob> job = c.make();
    EXPECT_EQ(job->kind, c.kind) << c.what;
    EXPECT_EQ(job->IsValid(), c.kind != PRINTJOB_INVALID) << c.what;
    // Checked for the refused jobs too: an invalid kind still comes with one copy, collated.
    EXPECT_EQ(job->copies, 1) << c.what;
    EXPECT_EQ(job->collate, 1) << c.what;
  }
  // A file job is valid without an owner, whereas a document job given a null window is refused
  // above.
  CPrintFileJob file("C:\\ART\\LOGO.IK4");
  EXPECT_EQ(file.owner, HWND(0));
  EXPECT_EQ(file.fileName, "C:\\ART\\LOGO.IK4");
}

TEST_F(PrintJobTest, TheOwnerStaysDisabledWhileItsJobExists) {
  // The constructor disables the window, not Run, so the first check comes before the job has run.
  auto job = std::make_unique<CPrintPageJob>(&drawing, owner, &page);
  EXPECT_FALSE(IsWindowEnabled(owner));
  job->Run(target);
  EXPECT_FALSE(IsWindowEnabled(owner));
  // Only the deletion enables the window again; the end of Run does not.
  job.reset();
  EXPECT_TRUE(IsWindowEnabled(owner));
}

// Character i of the mask stands for page i + 1, and the mask ends at the last page named: "2"
// gives "01", not "010". The order of the text is lost, so "3,1" gives "101", and text without a
// page number gives the same empty mask as no text.
TEST_F(PrintJobTest, ARangeJobParsesItsTextAgainstThePagesOfTheDrawing) {
  const struct {
    const char* text;
    const char* mask;
  } cases[] = {{"2", "01"}, {"1-3", "111"}, {"3,1", "101"}, {"", ""}, {"x", ""}};
  for (const auto& c : cases) {
    CPrintRangeJob job(&drawing, owner, c.text, target);
    EXPECT_EQ(job.rangeSource, c.text);
    EXPECT_EQ(job.selection.pageMask, c.mask) << c.text;
    // One entry for each page of the drawing, even when the text names no page.
    EXPECT_EQ(job.selection.tileMasks.size(), 3u) << c.text;
  }
}

TEST_F(PrintJobTest, CopyPrintOptionsTakesTheOptionsAndMovesThePrintFile) {
  PrintOptions options;
  options.collate = 0;
  options.copies = 3;
  options.mirror = options.swapBlackWhite = options.pageLabel = options.softwareClip = 1;
  options.separate = options.reduceToFit = options.centre = 1;
  options.printFile = "C:\\OUT.PRN";
  CPrintPageJob job(&drawing, owner, &page);
  CopyPrintOptions(job, options);
  EXPECT_EQ(job.collate, 0);
  EXPECT_EQ(job.copies, 3);
  // Seven flags of 1 add up to 7, so one that was not copied would show as a smaller sum.
  EXPECT_EQ(job.mirror + job.swapBlackWhite + job.pageLabel + job.softwareClip + job.separate +
                job.reduceToFit + job.centre,
            7);
  EXPECT_EQ(job.printFile, "C:\\OUT.PRN");
  // The name is moved out, so the same options no longer carry it into a second copy.
  EXPECT_EQ(options.printFile, "");
  job.separate = 0;

  // An empty name leaves the job's own.
  CopyPrintOptions(job, options);
  EXPECT_EQ(job.printFile, "C:\\OUT.PRN");
}

TEST_F(PrintJobTest, RunMakesTheJobCurrentAndRunningOnlyWhileItsBodyRuns) {
  CTestJob job(1);
  CPrintJob* current = nullptr;
  CPrintJob* running = nullptr;
  // Both pointers are noted from inside the body because they are null again once Run returns.
  job.body = [&](CTestJob&, CTargetPrinter& t) {
    current = CurrentPrintJob();
    running = t.runningJob;
  };
  EXPECT_EQ(job.Run(target), 1);
  EXPECT_EQ(current, &job);
  EXPECT_EQ(running, &job);
  EXPECT_EQ(CurrentPrintJob(), nullptr);
  EXPECT_EQ(target.runningJob, nullptr);
}

TEST_F(PrintJobTest, ASwappingJobSwapsBlackAndWhiteOnTheTargetOnlyWhileItRuns) {
  // The fixture's printer has no contexts, and the hook is looked up on a context and its device.
  ASSERT_TRUE(target.BuildTargetContexts("", "", ""));
  // Fetched before the runs and read after them, so Run must leave this same context in place.
  graphics::CRenderContext* context = target.TargetContext();
  ASSERT_NE(context, nullptr);
  for (int16_t swap : {0, 1}) {
    CTestJob job(1);
    job.swapBlackWhite = swap;
    graphics::ColorHook during = nullptr, onDevice = nullptr;
    job.body = [&](CTestJob&, CTargetPrinter& t) {
      during = t.TargetContext()->GetColorHook();
      // The hook sits in two places, the context and its device, and both must be set and cleared
      // together.
      onDevice = t.TargetContext()->Device()->m_colorHook;
    };
    EXPECT_EQ(job.Run(target), 1);
    const graphics::ColorHook expected = swap ? &graphics::SwapBlackAndWhite : nullptr;
    EXPECT_EQ(during, expected) << swap;
    EXPECT_EQ(onDevice, expected) << swap;
    // A hook left behind would swap the colours of the next job on this target.
    EXPECT_EQ(context->GetColorHook(), nullptr) << swap;
    EXPECT_EQ(context->Device()->m_colorHook, nullptr) << swap;
  }
}

// The upcall below captures nothing, so it reaches its notes through this function.
std::vector<std::string>& Started() {
  static std::vector<std::string> started;
  return started;
}

TEST_F(PrintJobTest, ASeparationJobHandsItsFileOnOnlyWhenItPrinted) {
  CMessageCapture messages;
  PrintingUpcalls calls;
  // Each start notes its file and how many messages were shown before it.
  calls.startSeparationProgram = [](const std::string& file) {
    // The count of messages tells the order: "after 1" means the warning was shown before the
    // program started.
    Started().push_back(file + " after " + std::to_string(Shown().size()));
  };
  CScopedPrintingUpcalls installed(calls);
  const std::string file = "C:\\SEP.PRN";
  const struct {
    int16_t printed, cancelled, created, mixed;
    bool handedOn, fileStays, warned;
  } cases[] = {
      {1, 0, 1, 0, true, true, false},    // printed: the program gets the file
      {1, 0, 1, 1, true, true, true},     // both orientations: message 190 first
      {1, 1, 1, 0, false, false, false},  // cancelled: the file it made goes
      {0, 0, 1, 0, false, false, false},  // never printed (warning refused, no printer)
      {0, 0, 0, 0, false, true, false},   // a file it did not make stays
  };
  for (const auto& c : cases) {
    Started().clear();
    Shown().clear();
    // Written anew for each case, since the deletion of some jobs removes it.
    testkit::WriteHostFile(testkit::HostPath(file), "%!PS\n");
    {
      // The job is never run; its flags are set as a run would leave them, and the closing brace
      // deletes it, which is the step under test.
      CTestJob job(1);
      job.separate = 1;
      job.printFile = file;
      job.printed = c.printed;
      job.cancelled = c.cancelled;
      job.createdPrintFile = c.created;
      job.mixedOrientation = c.mixed;
    }
    EXPECT_EQ(Started().size(), c.handedOn ? 1u : 0u);
    if (c.handedOn) {
      EXPECT_EQ(Started()[0], file + (c.warned ? " after 1" : " after 0"));
    }
    EXPECT_EQ(foundation::FileExists(file.c_str()), c.fileStays ? 1 : 0);
    // Stops the test here on a wrong count, before the first message is read.
    ASSERT_EQ(Shown().size(), c.warned ? 1u : 0u);
    if (c.warned) {
      EXPECT_EQ(Shown()[0].text, MessageText(kMixedOrientationMessage));
      EXPECT_EQ(Shown()[0].style, MB_OK | MB_ICONEXCLAMATION);
    }
  }
  // If the text could not be loaded, the shown and the expected message would both be empty and
  // compare equal.
  EXPECT_NE(MessageText(kMixedOrientationMessage), "");
}

}  // namespace
}  // namespace printing
