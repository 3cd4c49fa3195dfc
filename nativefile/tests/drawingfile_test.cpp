/*
 * Writes drawings to files and memory blocks, reads them back and checks what comes out, also for
 * damaged, foreign and newer input. Where exact bytes matter, a test builds them with helpers such
 * as Form, List and Chunk, puts them on the test drive with PutFile and reads them through
 * ReadBack. Message boxes, stream errors, the older reader and yields go to functions that record
 * their calls in globals, so a test resets these before it counts. Written files also pass a
 * separate checker, which has a test of its own at the end.
 */
#include "nativefile/drawingfile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/filelib.h"
#include "foundation/format.h"
#include "foundation/upcalls.h"
#include "nativefile/streamerrors.h"
#include "nativefile/tests/filefixture.h"
#include "nativefile/thumbnailpart.h"
#include "platform/module.h"

namespace nativefile {
namespace {

using namespace filetest;
using namespace streamtest;

// A record is its number, the size of its body and the body: Rec(32, Le16(0)) takes 10 bytes, and
// its second four say 2.
std::string Rec(uint32_t number, const std::string& body) {
  return Le32(number) + Le32(uint32_t(body.size())) + body;
}

// A file written byte by byte onto drive C:.
std::string PutFile(const std::string& dosName, const std::string& bytes) {
  // GoogleTest's ASSERT macros need a function that returns void. This one returns the name, so a
  // failed write is recorded and the test goes on.
  EXPECT_TRUE(testkit::WriteHostFile(HostPathOf(dosName), bytes));
  return dosName;
}

// Reads a file into a new drawing.
std::unique_ptr<CDrawing> ReadBack(const std::string& dosName, int16_t* result = nullptr,
                                   PartFilterEntry* filter = nullptr, uint16_t count = 0) {
  auto drawing = std::make_unique<CDrawing>();
  drawing->SetFileName(dosName);
  const int16_t r = ReadDrawingFile(filter, count, nullptr, 0, *drawing);
  // The drawing goes back to the caller even after a failed read, so that a test can look at what
  // a refused file left in it.
  if (result) *result = r;
  return drawing;
}

// The parameter is the block method the drawing is written with.
class RoundTrip : public DrawingFileTest, public ::testing::WithParamInterface<uint16_t> {};

// Equality is checked twice: by content after the read, and by bytes after the copy is written
// again. The second check catches a value that reads back equal but would be stored in another
// way.
TEST_P(RoundTrip, DrawingsReadBackEqualAndWriteAgainTheSameBytes) {
  const std::unique_ptr<CDrawing> drawing = SampleDrawing("C:\\TEMP\\FIRST.IK4");
  ASSERT_TRUE(WriteChecked(*drawing, GetParam()));
  int16_t result = 0;
  std::unique_ptr<CDrawing> back = ReadBack("C:\\TEMP\\FIRST.IK4", &result);
  ASSERT_EQ(result, 1);
  ExpectSameDrawing(*drawing, *back);
  // A second name keeps the first file in place for the comparison of bytes.
  back->SetFileName("C:\\TEMP\\SECOND.IK4");
  ASSERT_TRUE(WriteChecked(*back, GetParam()));
  EXPECT_EQ(FileBytes("C:\\TEMP\\SECOND.IK4"), FileBytes("C:\\TEMP\\FIRST.IK4"));
}

INSTANTIATE_TEST_SUITE_P(Methods, RoundTrip,
                         ::testing::Values(stream::BLOCKMETHOD_LZW11, stream::BLOCKMETHOD_STORED,
                                           stream::BLOCKMETHOD_LZW12,
                                           stream::BLOCKMETHOD_RUNLENGTH),
                         [](const auto& info) {
                           // The method sits in the top four bits of its 16, so a value of 0x3000
                           // would be named Method3. GoogleTest takes only letters, digits and
                           // underscores in such names.
                           return "Method" + std::to_string(info.param >> 12);
                         });

TEST_F(DrawingFileTest, MemoryBlocksRoundTripToo) {
  const std::unique_ptr<CDrawing> drawing = SampleDrawing("");
  HGLOBAL block = 0;
  // The high word of the flags carries the block method, and the memory flag in the low word makes
  // the writer hand its result back through block; the drawing has no file name to write to.
  ASSERT_TRUE(WriteDrawingFile(
      *drawing, 0, nullptr,
      uint32_t{stream::BLOCKMETHOD_LZW11} << 16 | stream::STREAMFLAG_MEMORY_ARG, &block));
  ASSERT_NE(block, HGLOBAL(0));
  const std::string bytes = BytesOf(block);
  // The checker works on files, so the bytes of the block are put into one for it.
  PutFile("C:\\TEMP\\MEMORY.IK4", bytes);
  ExpectCheckerPasses("C:\\TEMP\\MEMORY.IK4");
  CDrawing back;
  ASSERT_TRUE(ReadDrawingFile(nullptr, 0, nullptr, 0, back, block));
  ExpectSameDrawing(*drawing, back);
  // The block stays its owner's.
  EXPECT_EQ(BytesOf(block), bytes);
  GlobalFree(block);
}

// The lists hold a chunk of odd size, an empty one and one of 5000 bytes, so mistakes in padding
// or sizes would show. Each must turn up whole in the new file, its header included.
TEST_F(DrawingFileTest, PartsOfUnknownKindsKeepTheirBytes) {
  const std::string didg = List("didg", Chunk("gd01", "odd") + Chunk("gd02", ""));
  const std::string abcd = List("abcd", Chunk("zz01", std::string(5000, '\x7f')));
  const std::string dipl = List("dixx", Chunk("palt", Block(1, "colours")));
  const std::string name =
      PutFile("C:\\TEMP\\RAW.IK4", Form(0x200, Chunk("prop", "") + didg + abcd + dipl));
  ExpectCheckerPasses(name);
  int16_t result = 0;
  std::unique_ptr<CDrawing> drawing = ReadBack(name, &result);
  ASSERT_EQ(result, 1);
  // Three lists make three parts; the "prop" chunk is not counted as one.
  ASSERT_EQ(drawing->Parts().size(), 3u);
  for (const auto& part : drawing->Parts()) EXPECT_EQ(part->Kind(), document::PARTKIND_RAW);
  EXPECT_EQ(drawing->Parts()[1]->ChunkId(), mmioFOURCC('a', 'b', 'c', 'd'));
  drawing->SetFileName("C:\\TEMP\\RAWOUT.IK4");
  ASSERT_TRUE(WriteChecked(*drawing));
  const std::string written = FileBytes("C:\\TEMP\\RAWOUT.IK4");
  for (const std::string& list : {didg, abcd, dipl})
    EXPECT_NE(written.find(list), std::string::npos);
}

// The "prop" chunk is empty, so the one property found after the read, the format version, was set
// by the reader and not stored there as an entry.
TEST_F(DrawingFileTest, ADrawingWithoutPartsIsItsVersionAndPropertyChunks) {
  CDrawing drawing;
  drawing.SetFileName("C:\\TEMP\\EMPTY.IK4");
  ASSERT_TRUE(WriteChecked(drawing));
  EXPECT_EQ(FileBytes("C:\\TEMP\\EMPTY.IK4"), Form(0x200, Chunk("prop", "")));
  int16_t result = 0;
  std::unique_ptr<CDrawing> back = ReadBack("C:\\TEMP\\EMPTY.IK4", &result);
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(back->Parts().empty());
  int16_t version = 0;
  EXPECT_TRUE(back->Props().GetProperty(document::PROP_FORMAT_VERSION, version));
  EXPECT_EQ(version, 0x200);
  EXPECT_EQ(back->Props().Entries()->size(), 1u);
}

struct Box {
  std::string text;
  int16_t help;
  uint16_t style;
};
std::vector<Box> g_boxes;
// Takes the place of the real box and answers 1 at once, so no test waits for a click.
int16_t RecordBox(const char* text, int16_t help, uint16_t style, HWND) {
  g_boxes.push_back({text, help, style});
  return 1;
}

// Two things have to be in place for these tests: the report, which turns stream errors into
// messages, and RecordBox, which receives them in place of the screen. The module set in SetUp is
// there for the message texts.
class VersionBoxes : public DrawingFileTest {
 protected:
  void SetUp() override {
    DrawingFileTest::SetUp();
    RegisterStreamErrorReport();
    foundation::SetMessageModule(platform_ThisModule());
    foundation::Upcalls calls{};
    calls.messageBox = &RecordBox;
    m_upcalls = std::make_unique<foundation::CScopedUpcalls>(calls);
    g_boxes.clear();
  }
  void TearDown() override {
    // Ended before the base class tears down, in the reverse order of SetUp.
    m_upcalls.reset();
    DrawingFileTest::TearDown();
  }
  std::unique_ptr<foundation::CScopedUpcalls> m_upcalls;
};

// The same parts are read under three versions, so differences come from the version alone: 0x0200
// opens silently, 0x0201 opens with one warning, and 0x0300 is refused with a message and leaves
// no parts.
TEST_F(VersionBoxes, MinorVersionsWarnAndNewerOnesDoNotOpen) {
  const std::string parts = Chunk("prop", "") + List("didg", Chunk("gd01", "x"));
  int16_t result = 0;
  std::unique_ptr<CDrawing> plain =
      ReadBack(PutFile("C:\\TEMP\\V200.IK4", Form(0x0200, parts)), &result);
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(g_boxes.empty());
  std::unique_ptr<CDrawing> minor =
      ReadBack(PutFile("C:\\TEMP\\V201.IK4", Form(0x0201, parts)), &result);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(minor->Parts().size(), 1u);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0].text, "File format has a different minor version number.");
  EXPECT_EQ(g_boxes[0].help, 20025);
  EXPECT_EQ(g_boxes[0].style, 48);
  // Emptied so that the count below takes in only the box of the newer file.
  g_boxes.clear();
  std::unique_ptr<CDrawing> newer =
      ReadBack(PutFile("C:\\TEMP\\V300.IK4", Form(0x0300, parts)), &result);
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(newer->Parts().empty());
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0].text,
            "This file was saved using a newer version of Inkstra.  Unable to open.");
  EXPECT_EQ(g_boxes[0].help, 20029);
}

// Needs no fixture, since StreamErrorMessageOf uses neither files nor the registry. The pair (2,
// 99) has no case of its own and checks the default message.
TEST(StreamErrorMessages, EachCodeShowsItsMessage) {
  struct Case {
    uint32_t code;
    uint16_t id, help;
  };
  const Case cases[] = {
      {stream::STREAMERR_SKIPPED, 0, 0},
      {stream::STREAMERR_OLDER_FORMAT, 0, 0},
      {stream::STREAMERR_MINOR_VERSION, 28700, 20025},
      {stream::STREAMERR_UNKNOWN_METHOD, 28701, 20026},
      {stream::STREAMERR_CLOSE, 0, 0},
      {stream::STREAMERR_IO, 28702, 20027},
      {stream::STREAMERR_MEMORY, 28703, 20028},
      {stream::STREAMERR_TOO_BIG_FOR_OLE, 28715, 20088},
      {stream::STREAMERR_ABORTED, 28705, 20030},
      {stream::STREAMERR_NEWER_VERSION, 28704, 20029},
      {stream::MakeStreamError(2, 99), 28706, 20031},
  };
  for (const Case& c : cases) {
    // A code splits into its two words: 0x00020063 is severity 2 and kind 99.
    const StreamErrorMessage m = StreamErrorMessageOf(uint16_t(c.code >> 16), uint16_t(c.code));
    EXPECT_EQ(m.messageId, c.id) << std::hex << c.code;
    EXPECT_EQ(m.helpNumber, c.help) << std::hex << c.code;
  }
}

std::string g_olderName;
// Answers 1 only for a drawing without parts, so handing over a drawing that is already partly
// filled would show as a failed read.
int16_t OlderReader(CDrawing& drawing, const char* fileName, int16_t) {
  g_olderName = fileName;
  return drawing.Parts().empty() ? 1 : 0;
}

// The same file is read three times: with no older reader registered, with one, and with one but
// under a filter. Only the second read may open it.
TEST_F(DrawingFileTest, FilesWithoutTheFormGoToTheOlderReader) {
  const std::string name = PutFile("C:\\TEMP\\OLD.DRW", "an older drawing");
  int16_t result = 1;
  ReadBack(name, &result);
  EXPECT_EQ(result, 0);  // not an older drawing either
  // ReportStreamError is what sets the older-format flag, so it has to be registered before the
  // read. Clearing the flag first shows that this read set it.
  RegisterStreamErrorReport();
  ClearOlderFormatFlag();
  foundation::RegisterHandlerAs(kOlderFormatReaderKey, &OlderReader);
  ReadBack(name, &result);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(g_olderName, name);
  EXPECT_TRUE(OlderFormatFlag());
  // A filter asks for parts of this format only.
  PartFilterEntry filter[] = {{20, PARTFILTER_FIRST, 0}};
  // Emptied so that a name found here could only come from the filtered read.
  g_olderName.clear();
  ReadBack(name, &result, filter, 1);
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(g_olderName.empty());
}

// The file holds four lists: "ditn", "dids", "ditn" and "didg". Only the second "ditn" has a
// "thnl" chunk, and its part counts 2 entries where the first one's counts 0, which tells a test
// which of the two was read.
class Filters : public DrawingFileTest {
 protected:
  std::string File() {
    return PutFile(
        "C:\\TEMP\\FILTER.IK4",
        Form(0x200, Chunk("prop", "") + List("ditn", Chunk("info", "1")) +
                        List("dids", Chunk("drst", Block(1, Le32(0x80000020) + Le32(0x80000021)))) +
                        List("ditn", Chunk("thnl", Block(1, Le32(0x80000200) + Rec(512, Le32(2)) +
                                                                Le32(0x80000201)))) +
                        List("didg", Chunk("g", ""))));
  }
};

TEST_F(Filters, FirstOfAKindStopsAfterItsPart) {
  PartFilterEntry filter[] = {{20, PARTFILTER_FIRST, 0}};
  int16_t result = 0;
  std::unique_ptr<CDrawing> drawing = ReadBack(File(), &result, filter, 1);
  EXPECT_EQ(result, 1);
  ASSERT_EQ(drawing->Parts().size(), 1u);
  // The first list holds no thumbnail chunk: its part has no entries.
  const auto* part = dynamic_cast<const CThumbnailPart*>(drawing->Parts()[0].get());
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->Count(), 0);
  // The caller's filter has to come out as it went in, or it could not serve for another read.
  EXPECT_EQ(filter[0].mode, PARTFILTER_FIRST);
}

// Of the four lists the two of kind 20 drop out, and the other two keep their order.
TEST_F(Filters, SkippingAKindReadsEveryOther) {
  PartFilterEntry filter[] = {{20, PARTFILTER_SKIP, 0}};
  std::unique_ptr<CDrawing> drawing = ReadBack(File(), nullptr, filter, 1);
  ASSERT_EQ(drawing->Parts().size(), 2u);
  EXPECT_EQ(drawing->Parts()[0]->Kind(), document::PARTKIND_PAGELIST);
  EXPECT_EQ(drawing->Parts()[1]->ChunkId(), mmioFOURCC('d', 'i', 'd', 'g'));
  // Without an entry of mode 0, kinds no entry names are not read.
  PartFilterEntry all[] = {{10, PARTFILTER_ALL, 0}};
  EXPECT_EQ(ReadBack(File(), nullptr, all, 1)->Parts().size(), 1u);
}

// The first "ditn" is passed over, as it holds only an "info" chunk. The count of 2 shows both
// that the second was taken and that looking for the chunk did not use up the list before the part
// read it.
TEST_F(Filters, FirstWithAChunkLooksIntoEachList) {
  PartFilterEntry filter[] = {{20, PARTFILTER_FIRST_WITH_CHUNK, mmioFOURCC('t', 'h', 'n', 'l')}};
  std::unique_ptr<CDrawing> drawing = ReadBack(File(), nullptr, filter, 1);
  ASSERT_EQ(drawing->Parts().size(), 1u);
  // The part reads its list from its start.
  const auto* part = dynamic_cast<const CThumbnailPart*>(drawing->Parts()[0].get());
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->Count(), 2);
  EXPECT_EQ(filter[0].mode, PARTFILTER_FIRST_WITH_CHUNK);
}

std::vector<std::pair<uint16_t, uint16_t>> g_errors;
void RecordError(uint16_t severity, uint16_t kind) {
  g_errors.emplace_back(severity, kind);
}

// The lists before and after the page list are whole, so the failure has to come from the page
// list alone. The half-read part must not stay in the drawing, where it would pass for a complete
// one.
TEST_F(DrawingFileTest, APartCutShortIsAnErrorAndTheDrawingDoesNotOpen) {
  foundation::RegisterHandlerAs(stream::kStreamErrorKey, &RecordError);
  g_errors.clear();
  // The page list's data ends inside its second page.
  const std::string body = Le32(0x80000020) + Rec(32, Le16(0)) + Le32(0x80000030) +
                           Le32(0x80000031) + Le32(0x80000030) + Rec(48, std::string(30, '\0'));
  const std::string name =
      PutFile("C:\\TEMP\\CUT.IK4", Form(0x200, Chunk("prop", "") + List("didg", Chunk("g", "")) +
                                                   List("dids", Chunk("drst", Block(1, body))) +
                                                   List("abcd", Chunk("a", ""))));
  // Starts at 1, so the 0 expected below must have come from the read.
  int16_t result = 1;
  std::unique_ptr<CDrawing> drawing = ReadBack(name, &result);
  EXPECT_EQ(result, 0);
  ASSERT_FALSE(g_errors.empty());
  EXPECT_EQ(g_errors.back(), std::make_pair(uint16_t(2), uint16_t(6)));
  EXPECT_EQ(document::FindPageList(*drawing, 0), nullptr);
  for (const auto& part : drawing->Parts()) EXPECT_NE(part->Kind(), document::PARTKIND_PAGELIST);
}

TEST_F(DrawingFileTest, AListClaimingMoreThanTheFormIsAnError) {
  foundation::RegisterHandlerAs(stream::kStreamErrorKey, &RecordError);
  const std::string whole = Form(
      0x200, Chunk("prop", "") + List("didg", Chunk("g", "")) + List("abcd", Chunk("a", "1234")));
  // The last list says it is longer than what is left of the form.
  std::string damaged = whole;
  // The last "LIST" is that of "abcd". Its size follows the four-byte id, hence at + 4, and 400 is
  // far more than the few bytes left there.
  const size_t at = damaged.rfind("LIST");
  damaged.replace(at + 4, 4, Le32(400));
  struct Case {
    std::string file;
    bool error;  // (2,6); a file without a form to open says nothing
  };
  const Case cases[] = {
      {damaged, true},
      // A page list without its body chunk.
      {Form(0x200, Chunk("prop", "") + List("dids", Chunk("info", ""))), true},
      // The whole file cut inside its last list: there is no form to open.
      {whole.substr(0, whole.size() - 6), false},
  };
  // The files share one name, and each is written and read before the next. The errors are cleared
  // every time, so none carries over into the following case.
  for (const Case& c : cases) {
    g_errors.clear();
    int16_t result = 1;
    std::unique_ptr<CDrawing> drawing = ReadBack(PutFile("C:\\TEMP\\DAMAGED.IK4", c.file), &result);
    EXPECT_EQ(result, 0);
    if (c.error) {
      ASSERT_FALSE(g_errors.empty());
      EXPECT_EQ(g_errors.back(), std::make_pair(uint16_t(2), uint16_t(6)));
    } else {
      // At most the older format's warning: the older reader finds no drawing there either.
      for (const auto& e : g_errors) EXPECT_LT(e.first, 2);
    }
  }
}

// A part whose reader declines it by design, having read what it needed.
class CDecliningPart : public CDocumentPart {
 public:
  CDecliningPart() : CDocumentPart(document::PARTKIND_MULTIMEDIA) {}
  // Answers 0 without touching the stream, so the data cannot have run out; that is what sets this
  // part apart from the page list cut short above.
  int16_t Read(stream::CDrawingStream&) override { return 0; }
};
std::unique_ptr<CDocumentPart> MakeDeclining(stream::CDrawingStream&, uint32_t) {
  return foundation::TryNew<CDecliningPart>();
}

// The counterpart of the cut page list: a 0 from Read is no error in itself when the data did not
// end early. Reading goes on with the next list, as the "didg" behind the declined one shows.
TEST_F(DrawingFileTest, APartThatDeclinesWithoutRunningOutIsNoError) {
  // Registered under the key of the multimedia kind, so the "dimt" list of the file goes to the
  // declining part.
  foundation::RegisterHandlerAs(PartFactoryKey(document::PARTKIND_MULTIMEDIA), &MakeDeclining);
  const std::string name = PutFile("C:\\TEMP\\DECLINE.IK4",
                                   Form(0x200, Chunk("prop", "") + List("dimt", Chunk("mmtb", "")) +
                                                   List("didg", Chunk("g", ""))));
  int16_t result = 0;
  std::unique_ptr<CDrawing> drawing = ReadBack(name, &result);
  EXPECT_EQ(result, 1);
  // The declined part stays, as its bytes.
  ASSERT_EQ(drawing->Parts().size(), 2u);
  EXPECT_EQ(drawing->Parts()[0]->Kind(), document::PARTKIND_RAW);
  EXPECT_EQ(drawing->Parts()[0]->ChunkId(), mmioFOURCC('d', 'i', 'm', 't'));
  EXPECT_EQ(drawing->Parts()[1]->ChunkId(), mmioFOURCC('d', 'i', 'd', 'g'));
}

// Falling back to a raw part keeps the data of a list whose body makes no sense to its reader, and
// the drawing still opens. All four parts come back raw, and the three lists in question must
// stand in the new file byte for byte.
TEST_F(DrawingFileTest, AKnownPartWhoseBodyCannotBeReadIsWrittenBackUnchanged) {
  // Bodies that open with another part's begin token, and an item list without its data chunk.
  const std::string multimedia = List("dimt", Chunk("mmtb", Block(1, Le32(0x80000020))));
  const std::string palette = List("dipl", Chunk("palt", Block(1, Le32(0x80000030) + "rest")));
  const std::string items = List("dips", Chunk("zzzz", "odd"));
  const std::string name =
      PutFile("C:\\TEMP\\KNOWN.IK4", Form(0x200, Chunk("prop", "") + multimedia + palette + items +
                                                     List("didg", Chunk("data", ""))));
  int16_t result = 0;
  std::unique_ptr<CDrawing> drawing = ReadBack(name, &result);
  ASSERT_EQ(result, 1);
  ASSERT_EQ(drawing->Parts().size(), 4u);
  for (const auto& part : drawing->Parts()) EXPECT_EQ(part->Kind(), document::PARTKIND_RAW);
  drawing->SetFileName("C:\\TEMP\\KNOWNOUT.IK4");
  ASSERT_TRUE(WriteChecked(*drawing));
  const std::string written = FileBytes("C:\\TEMP\\KNOWNOUT.IK4");
  for (const std::string& list : {multimedia, palette, items})
    EXPECT_NE(written.find(list), std::string::npos);
}

// Three saves go to one file: the first creates it, the second adds a list of another type, and
// the third replaces the first list. The comparison of all bytes shows that "pl01" keeps its place
// ahead of "pl02" and that no second copy of it stays behind.
TEST_F(DrawingFileTest, SavingAPartTwiceReplacesItsList) {
  const std::string name = "C:\\TEMP\\PROFILE.PRO";
  // The first save has to start without a file, or the exact bytes expected below would also
  // depend on what was there.
  foundation::DeleteFileByName(name.c_str());
  std::unique_ptr<CDocumentPart> part = RawPart("pl01", Chunk("ent1", "first"));
  ASSERT_TRUE(SavePartToFile(*part, name));
  ExpectCheckerPasses(name);
  EXPECT_EQ(FileBytes(name), Form(0x200, Chunk("prop", "") + List("pl01", Chunk("ent1", "first"))));
  // Another list type joins the file; the same type takes the place of its list.
  std::unique_ptr<CDocumentPart> other = RawPart("pl02", Chunk("ent2", "x"));
  ASSERT_TRUE(SavePartToFile(*other, name));
  ExpectCheckerPasses(name);
  const std::string changed = Chunk("ent1", "second");
  // The same part gets new bytes. Its list type is already in the file, so saving it must exchange
  // that list and not add another.
  part->RawData().assign(changed.begin(), changed.end());
  ASSERT_TRUE(SavePartToFile(*part, name));
  ExpectCheckerPasses(name);
  EXPECT_EQ(FileBytes(name), Form(0x200, Chunk("prop", "") + List("pl01", changed) +
                                             List("pl02", Chunk("ent2", "x"))));
  // No file with the extension $$$ may be left beside the saved one.
  EXPECT_EQ(foundation::FileExists("C:\\TEMP\\PROFILE.$$$"), 0);
  std::unique_ptr<CDrawing> back = ReadBack(name);
  EXPECT_EQ(back->Parts().size(), 2u);
}

// The form has to take in the new list: the read finds one part more than the drawing had, and it
// is the last one.
TEST_F(DrawingFileTest, AppendingAddsAListInsideTheForm) {
  const std::unique_ptr<CDrawing> drawing = SampleDrawing("C:\\TEMP\\APPEND.IK4");
  ASSERT_TRUE(WriteChecked(*drawing));
  const std::unique_ptr<CDocumentPart> extra = RawPart("xtra", Chunk("x001", "appended"));
  ASSERT_TRUE(AppendPartToDrawingFile(*extra, uint32_t{stream::BLOCKMETHOD_LZW11} << 16, 0, nullptr,
                                      *drawing));
  ExpectCheckerPasses(drawing->FileName());
  std::unique_ptr<CDrawing> back = ReadBack(drawing->FileName());
  ASSERT_EQ(back->Parts().size(), drawing->Parts().size() + 1);
  EXPECT_EQ(back->Parts().back()->ChunkId(), mmioFOURCC('x', 't', 'r', 'a'));
}

// Fails only when it is written. As the test appends it behind the sample's own parts, the failure
// comes after those in the list.
class CUnwritablePart : public CDocumentPart {
 public:
  CUnwritablePart() : CDocumentPart(document::PARTKIND_THUMBNAILS) {}
  int16_t Write(stream::CDrawingStream&) const override { return 0; }
};

// A save can fail through a part that refuses to be written or through the disk. Either way the
// answer is 0 and no partial file is left under the drawing's name, where it could be taken for a
// drawing.
TEST_F(DrawingFileTest, AFailedWriteLeavesNoFile) {
  std::unique_ptr<CDrawing> drawing = SampleDrawing("C:\\TEMP\\FAIL.IK4");
  ASSERT_TRUE(drawing->AppendPart(std::make_unique<CUnwritablePart>()));
  EXPECT_EQ(WriteDrawingFile(*drawing, 0, nullptr, uint32_t{stream::BLOCKMETHOD_LZW11} << 16), 0);
  EXPECT_EQ(foundation::FileExists("C:\\TEMP\\FAIL.IK4"), 0);
  // A disk that refuses the bytes when they are flushed.
  const std::unique_ptr<CDrawing> good = SampleDrawing("C:\\TEMP\\FAIL2.IK4");
  // Armed after the drawing is built, so that the fault meets the save below.
  platform::FailNth(platform::FAULT_FILE_WRITE, 1);
  EXPECT_EQ(WriteDrawingFile(*good, 0, nullptr, uint32_t{stream::BLOCKMETHOD_LZW11} << 16), 0);
  EXPECT_EQ(foundation::FileExists("C:\\TEMP\\FAIL2.IK4"), 0);
}

int g_yieldCalls = 0;
int16_t AbortSecondYield() {
  // Gives 1 on the second call only, so the read gets past its first yield before it is told to
  // stop.
  return ++g_yieldCalls == 2 ? 1 : 0;
}

TEST_F(DrawingFileTest, AnAbortedReadDoesNotOpen) {
  // Enough pages that reading takes more than 1024 reads.
  CDrawing drawing;
  drawing.SetFileName("C:\\TEMP\\LONG.IK4");
  ASSERT_TRUE(drawing.AppendPart(SamplePageList(document::PAGELIST_PAGES, 40)));
  ASSERT_TRUE(WriteChecked(drawing));
  foundation::RegisterHandlerAs(stream::kStreamYieldKey, &AbortSecondYield);
  g_yieldCalls = 0;
  int16_t result = 1;
  std::unique_ptr<CDrawing> back = ReadBack("C:\\TEMP\\LONG.IK4", &result);
  EXPECT_EQ(result, 0);
  // Two calls and no more: once told to stop, the read asks for no further yield, and it leaves no
  // part in the drawing.
  EXPECT_EQ(g_yieldCalls, 2);
  EXPECT_TRUE(back->Parts().empty());
}

}  // namespace
}  // namespace nativefile

namespace nativefile {
namespace {

// The good file comes first to show that the helpers build what the checker accepts; without it,
// the broken ones might all be refused for some shared cause.
TEST_F(DrawingFileTest, TheCheckerRefusesBrokenFiles) {
  const std::string good =
      Form(0x200, Chunk("prop", Block(3, Bytes({0x0C, 0x21, 0x88, 0x31, 0xFF, 0xF0}))) +
                      List("dids", Chunk("drst", Block(1, "ab"))));
  EXPECT_EQ(CheckerFaults(HostPathOf(PutFile("C:\\TEMP\\GOOD.IK4", good))), "");
  // The entries depart from the good file in different ways, among them a form version of 0x300, a
  // list with no chunks, a chunk outside a list, block data shortened from six bytes to two, a
  // block of 8193 bytes, and bytes after the last chunk.
  const std::string broken[] = {
      Chunk("RIFF", "ONX " + Chunk("prop", "") + Chunk("itpd", Le32(0x80000200))),
      Form(0x300, Chunk("prop", "")),
      Form(0x200, List("dids", "")),
      Form(0x200, Chunk("prop", "") + Chunk("extr", "")),
      Form(0x200, Chunk("prop", Block(3, Bytes({0x0C, 0x21})))),
      Form(0x200, Chunk("prop", Block(1, std::string(8193, 'x')))),
      Form(0x200, Chunk("prop", Block(2, Bytes({0xFE, 0x10})))),
      Form(0x200, Chunk("prop", Block(6, "abcd"))),
      Form(0x200, Chunk("prop", Le32(1u << 28 | 9) + "ab")),
      Form(0x200, Chunk("prop", "") + List("dids", Chunk("drst", Block(1, "abc")).substr(0, 11))),
      Form(0x200, Chunk("prop", "")) + "tail",
  };
  for (size_t i = 0; i < std::size(broken); ++i) {
    std::string file = broken[i];
    if (i == std::size(broken) - 1) {
      // The form claims the tail too, which is no chunk.
      const uint32_t size = uint32_t(file.size() - 8);
      file.replace(4, 4, Le32(size));
    }
    // Whatever the checker says will do, as long as it says something; the index names an entry
    // that slipped through.
    EXPECT_NE(CheckerFaults(HostPathOf(PutFile("C:\\TEMP\\BAD.IK4", file))), "") << i;
  }
}

}  // namespace
}  // namespace nativefile
