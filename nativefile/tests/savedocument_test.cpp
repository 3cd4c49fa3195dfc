/*
 * Drives saving, Save As, opening, reverting and the recent-file list against real files under
 * DOCS on the test's drive C. A fake host stands in for the program's windows and dialogs: it owns
 * the documents, answers from preset fields and logs what it is asked, while message boxes go to a
 * recorder that returns a preset answer. The fixture installs both before a test body runs and
 * takes the windows down before it removes the host. Tests then compare file bytes, directory
 * listings, recorded boxes and document state. Expected bytes come from writing the same drawing a
 * second time to REF, outside the directory being listed.
 */
#include "nativefile/savedocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "document/symbolclasses.h"
#include "foundation/format.h"
#include "foundation/settings.h"
#include "foundation/upcalls.h"
#include "nativefile/tests/filefixture.h"
#include "nativefile/thumbnailpart.h"
#include "platform/module.h"

namespace nativefile {
namespace {

namespace fs = std::filesystem;
using document::CDrawDocument;
using namespace filetest;

// The windows of the test: documents owned in window order, the names their titles show,
// and what the dialogs answer.
class CTestHost : public CDocumentHost {
 public:
  std::vector<CDrawDocument*> Documents() override {
    std::vector<CDrawDocument*> out;
    for (auto& d : windows) out.push_back(d.get());
    return out;
  }
  CDrawDocument* ActiveDocument() override { return active; }
  // The read-only question is put before the document exists, because that is the moment the
  // opening code must already have let go of any hold on the file. The answers pile up in
  // readOnlyAtOpen, one for each window opened.
  CDrawDocument* OpenDocumentWindow(std::unique_ptr<CDrawing> drawing) override {
    if (refuseWindows) return nullptr;
    // As the program's window asks while it opens.
    readOnlyAtOpen.push_back(IsReadOnlyFile(drawing->FileName()));
    windows.push_back(std::make_unique<CDrawDocument>(std::move(drawing)));
    CDrawDocument* doc = windows.back().get();
    names[doc] = doc->Drawing()->FileName();
    active = doc;
    return doc;
  }
  void ActivateWindow(CDrawDocument& doc) override { active = &doc; }
  // The title and the active pointer go first, since both are keyed by the document's address and
  // erase_if destroys the document. The caller's reference is dead once this returns.
  void CloseWindow(CDrawDocument& doc) override {
    ++closed;
    if (active == &doc) active = nullptr;
    names.erase(&doc);
    std::erase_if(windows, [&](const auto& d) { return d.get() == &doc; });
  }
  // Looks up with find and not with operator[], so asking about an unknown document gives an empty
  // name and adds no entry.
  std::string WindowName(const CDrawDocument& doc) override {
    auto it = names.find(&doc);
    return it == names.end() ? std::string() : it->second;
  }
  void SetWindowName(CDrawDocument& doc, const std::string& name) override { names[&doc] = name; }
  // Answers 0 without choosing a name, so a save that is sent to this dialog ends as not saved;
  // tests tell that path by the counter.
  int16_t RunSaveAsDialog(CDrawDocument&) override {
    ++saveAsDialogs;
    return 0;
  }
  int16_t AskSaveFormat(CDrawDocument&) override {
    ++formatQuestions;
    return formatAnswer;
  }
  int16_t MakesBackups() override { return backups; }
  void DocumentNamed(CDrawDocument&, const std::string& name) override { named.push_back(name); }
  // The three progress calls share one list of strings, so a test can compare their order as well
  // as their values: "open " or "save " with the name, then bare percentages, then "hide".
  void BeginProgress(int16_t operation, const std::string& name) override {
    progress.push_back((operation == PROGRESS_OPENING ? "open " : "save ") + name);
  }
  void ShowProgress(const std::string&, int16_t percent) override {
    progress.push_back(std::to_string(percent));
  }
  void HideProgress() override { progress.push_back("hide"); }

  // Opens a window without going through the file code. The result is dereferenced, so
  // refuseWindows must be false here.
  CDrawDocument& Adopt(std::unique_ptr<CDrawing> drawing) {
    CDrawDocument* doc = OpenDocumentWindow(std::move(drawing));
    return *doc;
  }

  // In order of opening, which tests rely on when they index it. The documents sit behind
  // pointers, so references from Adopt stay good when the vector grows; only CloseWindow or
  // clearing the list ends them.
  std::vector<std::unique_ptr<CDrawDocument>> windows;
  std::map<const CDrawDocument*, std::string> names;
  CDrawDocument* active = nullptr;
  bool refuseWindows = false;
  int closed = 0;
  int saveAsDialogs = 0;
  int formatQuestions = 0;
  int16_t formatAnswer = SAVEFORMAT_KEEP_40;
  int16_t backups = 1;
  std::vector<std::string> named;
  std::vector<std::string> progress;
  std::vector<bool> readOnlyAtOpen;
};

// Globals, because the message box hook is a plain function pointer and cannot carry a fixture.
// SetUp resets both, and tests clear the list again before a step whose boxes they count.
std::vector<std::string> g_boxes;
int16_t g_answer = IDOK;
int16_t RecordBox(const char* text, int16_t, uint16_t, HWND) {
  g_boxes.push_back(text);
  return g_answer;
}

// The block methods of every block the writer made: the property chunk and the page lists
// (raw parts keep the bytes they were read with, and the version chunk is no block).
void CollectBlockMethods(const std::string& bytes, size_t begin, size_t end,
                         std::vector<int>& methods) {
  // Reads four bytes, lowest first, by starting at the highest: 10 00 00 30 gives 0x30000010. The
  // cast to uint8_t keeps a byte of 0x80 or more from being sign-extended into the upper bits.
  auto le32 = [&](size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | uint8_t(bytes[at + size_t(i)]);
    return v;
  };
  // One round per chunk: four bytes of id, four of size, then the data. A tail too short for an id
  // and a size ends the walk.
  for (size_t at = begin; at + 8 <= end;) {
    const std::string id = bytes.substr(at, 4);
    const uint32_t size = le32(at + 4);
    const size_t data = at + 8;
    // These two kinds are containers: their data start with a four-byte type, which is stepped
    // over, and then hold further chunks. Other LIST chunks are passed over whole by the branch
    // below.
    if (id == "RIFF" || (id == "LIST" && bytes.substr(data, 4) == "dids")) {
      CollectBlockMethods(bytes, data + 4, data + size, methods);
    } else if (id != "itpd" && id != "LIST") {
      // A chunk may hold several blocks in a row. The top four bits of a block's header are its
      // method and the lower 28 its length, so 0x30000010 is method 3 with 16 bytes, and the next
      // header lies 20 bytes on.
      for (size_t b = data; b + 4 <= data + size;) {
        const uint32_t header = le32(b);
        methods.push_back(int(header >> 28));
        b += 4 + (header & 0x0FFFFFFF);
      }
    }
    // RIFF chunks start at even offsets and the size does not count the padding: a chunk of 5 data
    // bytes takes up 6.
    at = data + size + (size & 1);
  }
}

// Gives each test an empty DOCS directory, a host without windows, an empty box list and an empty
// recent-file list, so that whole listings and lists can be compared exactly.
class SaveDocumentTest : public DrawingFileTest {
 protected:
  void SetUp() override {
    DrawingFileTest::SetUp();
    fs::remove_all(testkit::DriveC("DOCS"));
    fs::create_directories(testkit::DriveC("DOCS"));
    // Reference copies are written here and not in DOCS, where they would turn up in Listing.
    fs::create_directories(testkit::DriveC("REF"));
    foundation::SetMessageModule(platform_ThisModule());
    foundation::Upcalls calls{};
    calls.messageBox = &RecordBox;
    // The recorder stays in force as long as this object lives; TearDown ends it by resetting the
    // pointer.
    m_upcalls = std::make_unique<foundation::CScopedUpcalls>(calls);
    g_boxes.clear();
    g_answer = IDOK;
    SetDocumentHost(&host);
    // The list is shared by the whole process, so names from an earlier test would otherwise show
    // up in this one.
    RecentFileList().clear();
  }
  void TearDown() override {
    // The documents may still hold their files open, so they are destroyed while the host, the box
    // recorder and the base fixture are still in place.
    host.windows.clear();
    SetDocumentHost(nullptr);
    m_upcalls.reset();
    // The compression test writes a value into this section; it is cleared here so that later
    // tests save with the default.
    foundation::WriteSettingsString(foundation::ProductSettings(), "OnxQA", nullptr, nullptr);
    DrawingFileTest::TearDown();
  }

  static std::vector<std::string> Listing() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(testkit::DriveC("DOCS")))
      names.push_back(e.path().filename().string());
    // Directory order is unspecified, so the names are sorted to compare them. The order is by
    // byte value, which puts DRAW.IK4 before DRAW.bak, as capitals come before small letters.
    std::sort(names.begin(), names.end());
    return names;
  }
  static std::string Docs(const std::string& name) {
    return testkit::ReadHostFile(testkit::DriveC("DOCS/" + name));
  }
  static void PutDocs(const std::string& name, const std::string& bytes) {
    // A failed assertion leaves just this helper, not the test that called it; the test is marked
    // as failed and runs on.
    ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("DOCS/" + name), bytes));
  }
  // What a save of the drawing writes, written elsewhere.
  static std::string BytesOf(const CDrawing& drawing) {
    // An expectation and not an assertion, because gtest's fatal assertions need a function
    // returning void. Each call overwrites the same reference file, so the bytes are read back at
    // once.
    EXPECT_TRUE(WriteDrawingFileAs(drawing, "C:\\REF\\REF.IK4", SaveMethodAndFlags()));
    return testkit::ReadHostFile(testkit::DriveC("REF/REF.IK4"));
  }

  CTestHost host;
  std::unique_ptr<foundation::CScopedUpcalls> m_upcalls;
};

// The reader's progress: the gauge moves every 10240 bytes, by the file's size in 64 bits, or
// round and round when the size cannot be read.
TEST_F(SaveDocumentTest, ReadProgressShowsTheBytesReadEveryTenKilobytes) {
  using Steps = std::vector<std::string>;
  // In the first case the gauge moves after each tenth chunk: 10240 of 100000 bytes is 10 percent,
  // 51200 is 51, 92160 is 92, and the 8 chunks left over do not reach another step. Without a size
  // it goes on by 40 and wraps at 100, giving 40, 80, 20. In the last case 1500000000 times 100
  // does not fit 32 bits. The closing 100 comes from EndOpenProgress, hence the two in a row
  // there.
  const struct {
    const char* what;
    uint64_t size;  // 0: no file
    uint32_t chunk;
    int chunks;
    Steps shown;
  } cases[] = {
      {"100,000 bytes",
       100000,
       1024,
       98,
       {"open C:\\DOCS\\P.IK4", "0", "10", "20", "30", "40", "51", "61", "71", "81", "92", "100",
        "hide"}},
      {"no size", 0, 10240, 3, {"open C:\\DOCS\\P.IK4", "0", "40", "80", "20", "100", "hide"}},
      {"3,000,000,000 bytes",
       3000000000u,
       1500000000u,
       2,
       {"open C:\\DOCS\\P.IK4", "0", "50", "100", "100", "hide"}},
  };
  for (const auto& c : cases) {
    // The file of the case before must go, or the case without a size would find one.
    fs::remove(testkit::DriveC("DOCS/P.IK4"));
    if (c.size) {
      PutDocs("P.IK4", "");
      // Only the file's length matters to the gauge, so it is stretched to size and not filled
      // with data.
      fs::resize_file(testkit::DriveC("DOCS/P.IK4"), c.size);
    }
    host.progress.clear();
    BeginOpenProgress("C:\\DOCS\\P.IK4");
    for (int i = 0; i < c.chunks; ++i) ReadProgress(c.chunk);
    EndOpenProgress();
    EXPECT_EQ(host.progress, c.shown) << c.what;
  }
  fs::remove(testkit::DriveC("DOCS/P.IK4"));
}

// Starts with both a file and a backup in place, so the save has to replace the older backup:
// "previous" ends up in DRAW.bak and "older" is gone.
TEST_F(SaveDocumentTest, ASaveMovesTheOldFileToTheBackupAndEmptiesTheHistory) {
  CDrawDocument& doc = host.Adopt(SampleDrawing("C:\\DOCS\\DRAW.IK4"));
  PutDocs("DRAW.IK4", "previous");
  PutDocs("DRAW.bak", "older");
  doc.SetModified(1);
  ASSERT_EQ(SaveDocument(doc), 1);
  EXPECT_EQ(Docs("DRAW.bak"), "previous");
  // The reference is written after the save, because the save first refreshes the thumbnail in the
  // drawing and earlier bytes could differ. Comparing inside EXPECT_TRUE keeps a failure from
  // printing two whole binary files.
  EXPECT_TRUE(Docs("DRAW.IK4") == BytesOf(*doc.Drawing()));
  ExpectCheckerPasses("C:\\DOCS\\DRAW.IK4");
  EXPECT_EQ(Listing(), (std::vector<std::string>{"DRAW.IK4", "DRAW.bak"}));
  EXPECT_EQ(doc.Modified(), 0);
  EXPECT_EQ(doc.Undo().RecordCount(), 0u);
  EXPECT_EQ(RecentFileList(), std::vector<std::string>{"c:\\docs\\draw.ik4"});
  EXPECT_EQ(host.named, std::vector<std::string>{"C:\\DOCS\\DRAW.IK4"});
  EXPECT_TRUE(g_boxes.empty());
  // The saved file is held deny-write: nobody else can write it while it is shown.
  OFSTRUCT of{};
  EXPECT_EQ(OpenFile("C:\\DOCS\\DRAW.IK4", &of, OF_READWRITE | OF_SHARE_DENY_NONE), HFILE_ERROR);

  // Without backups the new version takes the old one's place and nothing else appears.
  host.backups = 0;
  fs::remove(testkit::DriveC("DOCS/DRAW.bak"));
  // Changes the drawing so that the second version differs from the first; otherwise a save that
  // wrote nothing would pass too.
  ASSERT_TRUE(doc.Drawing()->Props().SetPropertyText("Second", document::PROP_NAME));
  ASSERT_EQ(SaveDocument(doc), 1);
  EXPECT_TRUE(Docs("DRAW.IK4") == BytesOf(*doc.Drawing()));
  EXPECT_EQ(Listing(), std::vector<std::string>{"DRAW.IK4"});
  // The dot in the directory name must not be taken for the start of an extension: the name has
  // none, so .bak is added at its end.
  EXPECT_EQ(BackupFileName("C:\\A.B\\DRAW"), "C:\\A.B\\DRAW.bak");
}

// Saves once with the setting at 0 and once at 1, then reads the method of each block straight
// from the file's bytes.
TEST_F(SaveDocumentTest, CompressionOffStoresEveryBlock) {
  for (const char* setting : {"0", "1"}) {
    SCOPED_TRACE(setting);
    ASSERT_TRUE(foundation::WriteSettingsString(foundation::ProductSettings(), "OnxQA",
                                                "CompressOnFileSave", setting));
    CDrawDocument& doc = host.Adopt(SampleDrawing("C:\\DOCS\\PACK.IK4"));
    ASSERT_EQ(SaveDocument(doc), 1);
    const std::string bytes = Docs("PACK.IK4");
    std::vector<int> methods;
    CollectBlockMethods(bytes, 0, bytes.size(), methods);
    // With no blocks found, the count below would compare 0 with 0 and pass without having checked
    // anything.
    ASSERT_FALSE(methods.empty());
    if (setting[0] == '0') {
      // Method 1 marks a stored block, and here every block must carry it. With compression on,
      // one block of method 3 is enough, since others may still be stored.
      EXPECT_EQ(std::count(methods.begin(), methods.end(), 1), std::ptrdiff_t(methods.size()));
    } else {
      EXPECT_NE(std::find(methods.begin(), methods.end(), 3), methods.end());
    }
    // Ends the document's hold on PACK.IK4 before the next round saves under the same name.
    host.CloseWindow(doc);
  }
}

// Runs through cancelling, keeping 4.0, changing to 4.1, and changing to 4.1 with a write that
// fails. The last one shows that the new format is taken back when the save does not succeed.
TEST_F(SaveDocumentTest, A40DrawingAsksItsFormatAndSavedAs41HasVersion0x200) {
  struct Case {
    int16_t answer;
    int16_t saved;
    uint16_t version;  // of the file afterwards; 0 for none written
    bool writeFails = false;
  };
  for (const Case& c : {Case{SAVEFORMAT_CANCEL, 0, 0}, Case{SAVEFORMAT_KEEP_40, 1, 0x100},
                        Case{SAVEFORMAT_41, 1, 0x200}, Case{SAVEFORMAT_41, 0, 0, true}}) {
    SCOPED_TRACE(c.answer);
    // Removes the file of the round before, so that finding none afterwards proves that this round
    // wrote none.
    fs::remove(testkit::DriveC("DOCS/OLD.IK4"));
    auto drawing = SampleDrawing("C:\\DOCS\\OLD.IK4");
    drawing->Props().SetProperty(document::PROP_FORMAT_VERSION, stream::FORMAT_VERSION_40);
    CDrawDocument& doc = host.Adopt(std::move(drawing));
    host.formatAnswer = c.answer;
    const int asked = host.formatQuestions;
    if (c.writeFails) platform::FailNth(platform::FAULT_FILE_WRITE, 1);
    EXPECT_EQ(SaveDocument(doc), c.saved);
    // Disarmed before the checks, and also in rounds where no fault was set, so that later file
    // operations run normally.
    platform::ClearFaults();
    EXPECT_EQ(host.formatQuestions, asked + 1);
    if (!c.version) {
      EXPECT_FALSE(fs::exists(testkit::DriveC("DOCS/OLD.IK4")));
      // Not saved, the drawing is still the 4.0 drawing its file is.
      int16_t property = 0;
      ASSERT_TRUE(
          doc.Drawing()->Props().GetMappedPropertyValue(document::PROP_FORMAT_VERSION, property));
      EXPECT_EQ(uint16_t(property), stream::FORMAT_VERSION_40);
    } else {
      const std::string bytes = Docs("OLD.IK4");
      // 22 bytes reach just past the version word: 12 for RIFF, its size and its form type, 8 for
      // the first chunk's id and size, then the word at 20 and 21. Bytes 00 02 there read as
      // 0x200.
      ASSERT_GE(bytes.size(), 22u);
      // The version chunk's word, right behind "itpd" and its size.
      EXPECT_EQ(uint8_t(bytes[20]) | uint8_t(bytes[21]) << 8, c.version);
      int16_t property = 0;
      ASSERT_TRUE(
          doc.Drawing()->Props().GetMappedPropertyValue(document::PROP_FORMAT_VERSION, property));
      // The drawing in memory must agree with the file, or the next save would ask about the wrong
      // format.
      EXPECT_EQ(uint16_t(property), c.version);
      auto back = std::make_unique<CDrawing>();
      back->SetFileName("C:\\DOCS\\OLD.IK4");
      ASSERT_TRUE(ReadDrawingFile(nullptr, 0, nullptr, 0, *back));
      ASSERT_TRUE(back->Props().GetMappedPropertyValue(document::PROP_FORMAT_VERSION, property));
      EXPECT_EQ(uint16_t(property), c.version);
    }
    host.CloseWindow(doc);
  }
}

// Three reasons send a save to the dialog: no name, a read-only file, and the flag that demands a
// new name. Only the first does so without a message box. The content "kept" shows that the
// existing file was left alone.
TEST_F(SaveDocumentTest, ReadOnlyFilesAndUntitledDrawingsGoToSaveAs) {
  CDrawDocument& untitled = host.Adopt(SampleDrawing(""));
  EXPECT_EQ(SaveDocument(untitled), 0);
  EXPECT_EQ(host.saveAsDialogs, 1);
  EXPECT_TRUE(g_boxes.empty());

  CDrawDocument& doc = host.Adopt(SampleDrawing("C:\\DOCS\\RO.IK4"));
  PutDocs("RO.IK4", "kept");
  fs::permissions(testkit::DriveC("DOCS/RO.IK4"), fs::perms::owner_read);
  EXPECT_EQ(SaveDocument(doc), 0);
  EXPECT_EQ(host.saveAsDialogs, 2);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0], "This file is read-only.");
  EXPECT_EQ(Docs("RO.IK4"), "kept");
  // Writable again, so that the refusal below can come only from the flag set on the document.
  fs::permissions(testkit::DriveC("DOCS/RO.IK4"), fs::perms::owner_all);

  g_boxes.clear();
  doc.SetMustSaveUnderNewName(1);
  EXPECT_EQ(SaveDocument(doc), 0);
  EXPECT_EQ(host.saveAsDialogs, 3);
  EXPECT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(Docs("RO.IK4"), "kept");

  // Save As clears the flag and names the window; a failure gives the old name, format and
  // description back, and says why in a second line.
  ASSERT_EQ(SaveDocumentAs(doc, "C:\\DOCS\\NEW.IK4", "A bridge", stream::FORMAT_VERSION_41), 1);
  EXPECT_EQ(doc.MustSaveUnderNewName(), 0);
  EXPECT_EQ(host.WindowName(doc), "C:\\DOCS\\NEW.IK4");
  std::string description;
  EXPECT_TRUE(doc.Drawing()->Props().GetPropertyText(PROP_DESCRIPTION, description));
  EXPECT_EQ(description, "A bridge");
  g_boxes.clear();
  // NODIR does not exist, so the save fails at making its new file, by which time the new name,
  // format and description have to be undone. Each of the three differs from the value before, so
  // one left behind would show.
  EXPECT_EQ(SaveDocumentAs(doc, "C:\\NODIR\\X.IK4", "Other", stream::FORMAT_VERSION_40), 0);
  EXPECT_EQ(doc.Drawing()->FileName(), "C:\\DOCS\\NEW.IK4");
  int16_t version = 0;
  ASSERT_TRUE(
      doc.Drawing()->Props().GetMappedPropertyValue(document::PROP_FORMAT_VERSION, version));
  EXPECT_EQ(version, stream::FORMAT_VERSION_41);
  EXPECT_TRUE(doc.Drawing()->Props().GetPropertyText(PROP_DESCRIPTION, description));
  EXPECT_EQ(description, "A bridge");
  EXPECT_EQ(g_boxes, std::vector<std::string>{
                         "Unable to write to file C:\\NODIR\\X.IK4.\nNo new file could be made "
                         "beside it: the directory may be read-only or the disk full."});
}

// Each open, write, flush, close and rename of a save failing in turn, with backups on and
// off: the file holds the whole old version or the whole new one, no new file is left
// beside it, and a document whose save failed is still modified.
TEST_F(SaveDocumentTest, EveryFailedFileOperationLeavesTheOldOrTheNewFileWhole) {
  // Works in two passes for each kind of fault: a clean save counts how many operations of that
  // kind it makes, then the save is repeated that many times with a different one failing each
  // time.
  CDrawDocument& doc = host.Adopt(SampleDrawing("C:\\DOCS\\DRAW.IK4"));
  ASSERT_TRUE(WriteDrawingFile(*doc.Drawing(), 0, nullptr, SaveMethodAndFlags()));
  const std::string oldBytes = Docs("DRAW.IK4");
  ASSERT_TRUE(doc.Drawing()->Props().SetPropertyText("Changed", document::PROP_NAME));
  // A save brings the drawing's thumbnail up to date before it writes.
  ASSERT_TRUE(UpdateThumbnails(*doc.Drawing()));
  const std::string newBytes = BytesOf(*doc.Drawing());
  // If both versions were equal, the checks below could not tell the old file from the new.
  ASSERT_NE(oldBytes, newBytes);

  const platform::FaultKind kinds[] = {platform::FAULT_FILE_OPEN, platform::FAULT_FILE_WRITE,
                                       platform::FAULT_FILE_FLUSH, platform::FAULT_FILE_CLOSE,
                                       platform::FAULT_FILE_RENAME};
  // Collects the distinct reasons given over all rounds. The comparison at the end is exact, so
  // each step's message must have come up at least once and no unexpected one may appear.
  std::set<std::string> told;
  for (int16_t backups : {1, 0}) {
    host.backups = backups;
    for (platform::FaultKind kind : kinds) {
      SCOPED_TRACE("backups " + std::to_string(backups) + " kind " + std::to_string(kind));
      // How many operations of the kind a whole save asks for.
      auto reset = [&] {
        // Each round starts from the same directory and from a modified document, since a
        // successful save clears the modified state and replaces the files.
        fs::remove_all(testkit::DriveC("DOCS"));
        fs::create_directories(testkit::DriveC("DOCS"));
        PutDocs("DRAW.IK4", oldBytes);
        if (backups) PutDocs("DRAW.bak", "older");
        doc.SetModified(1);
      };
      reset();
      const uint32_t before = platform::FaultPointsPassed(kind);
      ASSERT_EQ(SaveDocument(doc), 1);
      const uint32_t points = platform::FaultPointsPassed(kind) - before;
      ASSERT_GT(points, 0u);
      int failures = 0;
      // Counts from 1 up to and including the total: a save with 5 writes is run 5 times, failing
      // the first, then the second, and so on.
      for (uint32_t n = 1; n <= points; ++n) {
        reset();
        g_boxes.clear();
        platform::FailNth(kind, int(n));
        const int16_t saved = SaveDocument(doc);
        platform::ClearFaults();
        const std::vector<std::string> files = Listing();
        // A save may get over a failed operation and still report success. Then the new version,
        // the cleared modified state and the right backup are required, just as without a fault.
        if (saved) {
          EXPECT_TRUE(Docs("DRAW.IK4") == newBytes) << n;
          EXPECT_EQ(doc.Modified(), 0) << n;
          if (backups) {
            EXPECT_EQ(files, (std::vector<std::string>{"DRAW.IK4", "DRAW.bak"})) << n;
            EXPECT_EQ(Docs("DRAW.bak"), oldBytes) << n;
          } else {
            EXPECT_EQ(files, std::vector<std::string>{"DRAW.IK4"}) << n;
          }
        } else {
          ++failures;
          EXPECT_TRUE(Docs("DRAW.IK4") == oldBytes) << n;
          EXPECT_EQ(doc.Modified(), 1) << n;
          // DRAW.bak may or may not be there, depending on how far the save came; any third name
          // would be a new file left behind.
          for (const std::string& f : files) EXPECT_TRUE(f == "DRAW.IK4" || f == "DRAW.bak") << f;
          // Told why: it could not be written, or (an open for writing refused) it is
          // taken as read-only.
          EXPECT_EQ(g_boxes.size(), 1u) << n;
          // The second line of "Unable to write to file" says which step failed.
          const std::string unable = "Unable to write to file C:\\DOCS\\DRAW.IK4.\n";
          if (!g_boxes.empty() && g_boxes[0].starts_with("Unable")) {
            EXPECT_TRUE(g_boxes[0].starts_with(unable)) << g_boxes[0];
            if (g_boxes[0].starts_with(unable)) told.insert(g_boxes[0].substr(unable.size()));
          }
        }
      }
      // Without this, a kind of fault that never stopped a save would leave the failure branch
      // untested.
      EXPECT_GT(failures, 0);
    }
  }
  EXPECT_EQ(told, (std::set<std::string>{
                      "No new file could be made beside it: the directory may be read-only or "
                      "the disk full.",
                      "The new file could not be written: the disk did not take the data.",
                      "The new file could not be flushed to the disk.",
                      "The new file could not be read back: the disk gave an error, or the data "
                      "differs from what was written.",
                      "The old file could not be kept as its backup C:\\DOCS\\DRAW.bak.",
                      "The new file could not take the place of the old one.",
                  }));
}

// What a failed write or read back stopped in, as the second line names it: the symbol and
// where it lies, the page, the part, the drawing's properties.
TEST_F(SaveDocumentTest, TheSecondLineNamesWhereTheWriteOrTheReadBackStopped) {
  using F = DrawingFileFailure;
  const uint32_t pages = document::ListTypeOfKind(document::PARTKIND_PAGELIST);
  // Page and layer numbers count from 0 in the failure and from 1 in the text: 1, 0 reads "page 2,
  // layer 1". A layer of -1 with no symbol class names the page alone, and a part of unknown type
  // goes by its four characters. The same I/O error is worded differently for writing and for
  // reading back, and an error of 0 means that the content and not the disk was the trouble.
  const struct {
    SaveFailure::Step step;
    F file;
    const char* text;
  } cases[] = {
      {SaveFailure::STEP_WRITE,
       {F::PART, 0, {document::CLASSCODE_TEXT_SYMBOL, document::SYMTYPE_TEXT, 1, 0}, pages},
       "A text on page 2, layer 1 could not be written: its kind has no stored form."},
      {SaveFailure::STEP_WRITE,
       {F::PART,
        stream::STREAMERR_MEMORY,
        {document::CLASSCODE_BITMAP_SYMBOL, 3, 0, 2},
        pages,
        true},
       "A bitmap on page 1, layer 3 of the master page could not be written: there was not "
       "enough memory."},
      {SaveFailure::STEP_READ_BACK,
       {F::PART, stream::STREAMERR_IO, {0, -1, 0, -1}, pages},
       "Page 1 did not read back from the new file: the disk gave an error, or the data "
       "differs from what was written."},
      {SaveFailure::STEP_WRITE,
       {F::PART, stream::STREAMERR_IO, {}, document::ListTypeOfKind(document::PARTKIND_PALETTE)},
       "The palette could not be written: the disk did not take the data."},
      {SaveFailure::STEP_READ_BACK,
       {F::PART, stream::STREAMERR_MEMORY, {}, mmioFOURCC('a', 'b', 'c', 'd')},
       "The part abcd did not read back from the new file: there was not enough memory."},
      {SaveFailure::STEP_WRITE,
       {F::PROPERTIES, stream::STREAMERR_IO},
       "The drawing's properties could not be written: the disk did not take the data."},
      {SaveFailure::STEP_READ_BACK,
       {F::FILE_ITSELF, 0},
       "The new file could not be read back: the file holds no drawing."},
  };
  for (const auto& c : cases) {
    const SaveFailure failure{c.step, c.file};
    EXPECT_EQ(SaveFailureText(failure, "C:\\DOCS\\DRAW.IK4"), c.text);
  }
}

TEST_F(SaveDocumentTest, OpeningAFileTwiceAsksAndYesGivesAnUntitledCopy) {
  {
    auto drawing = SampleDrawing("C:\\DOCS\\TWICE.IK4");
    ASSERT_TRUE(WriteDrawingFile(*drawing, 0, nullptr, SaveMethodAndFlags()));
  }
  ASSERT_EQ(OpenDocumentFile("C:\\DOCS\\TWICE.IK4", 0), 1);
  ASSERT_EQ(host.windows.size(), 1u);
  CDrawDocument* first = host.windows[0].get();
  // The name is matched without regard to case; the file was opened in capitals.
  EXPECT_EQ(FindOpenDocument("c:\\docs\\twice.ik4"), first);
  EXPECT_EQ(FindOpenDocument("C:\\DOCS\\OTHER.IK4"), nullptr);

  struct Case {
    int16_t answer;
    int16_t result;
    size_t windows;
  };
  // Cancel gives 0 and No gives 1, though neither opens a window. Yes comes last because it adds
  // the second window, which would upset the counts of the other two.
  for (const Case& c : {Case{IDCANCEL, 0, 1}, Case{IDNO, 1, 1}, Case{IDYES, 1, 2}}) {
    SCOPED_TRACE(c.answer);
    g_boxes.clear();
    g_answer = c.answer;
    // Cleared so that No can be seen to bring the first window forward.
    host.active = nullptr;
    EXPECT_EQ(OpenDocumentFile("C:\\DOCS\\TWICE.IK4", 0), c.result);
    EXPECT_EQ(g_boxes, std::vector<std::string>{
                           "The file C:\\DOCS\\TWICE.IK4 is already opened.  Open as untitled?"});
    EXPECT_EQ(host.windows.size(), c.windows);
    if (c.answer == IDNO) {
      EXPECT_EQ(host.active, first);
    }
  }
  CDrawDocument* copy = host.windows[1].get();
  EXPECT_TRUE(copy->Drawing()->FileName().empty());
  EXPECT_EQ(host.WindowName(*copy), "Untitled1");
  EXPECT_EQ(copy->HeldFile(), HFILE_ERROR);
  // The first window's hold on the file did not make it read-only for the copy, and the
  // first window holds it again.
  EXPECT_EQ(host.readOnlyAtOpen, (std::vector<bool>{false, false}));
  EXPECT_NE(first->HeldFile(), HFILE_ERROR);
  ExpectSameDrawing(*first->Drawing(), *copy->Drawing());
  // The file appears once: neither asking again nor opening the untitled copy adds a second entry.
  EXPECT_EQ(RecentFileList(), std::vector<std::string>{"c:\\docs\\twice.ik4"});
}

TEST_F(SaveDocumentTest, AnUntouchedFirstUntitledWindowGivesWayToTheFile) {
  {
    auto drawing = SampleDrawing("C:\\DOCS\\OPEN.IK4");
    ASSERT_TRUE(WriteDrawingFile(*drawing, 0, nullptr, SaveMethodAndFlags()));
  }
  CDrawDocument& blank = host.Adopt(document::NewEmptyDrawing());
  // The host titles a window with its drawing's file name, so the title the opening code looks for
  // is set by hand.
  host.SetWindowName(blank, "Untitled1");
  ASSERT_EQ(OpenDocumentFile("C:\\DOCS\\OPEN.IK4", 0), 1);
  EXPECT_EQ(host.closed, 1);
  ASSERT_EQ(host.windows.size(), 1u);
  EXPECT_EQ(host.windows[0]->Drawing()->FileName(), "C:\\DOCS\\OPEN.IK4");

  // A changed one, or a later untitled one, stays.
  for (const char* title : {"Untitled1", "Untitled2"}) {
    CDrawDocument& other = host.Adopt(document::NewEmptyDrawing());
    host.SetWindowName(other, title);
    // Index 8 is the digit after "Untitled". The window titled 1 is modified and the one titled 2
    // is not, so each has exactly one reason to stay.
    other.SetModified(title[8] == '1');
    ASSERT_EQ(OpenDocumentFile("C:\\DOCS\\OPEN.IK4", 1), 1);
  }
  EXPECT_EQ(host.closed, 1);
  // The first opened file, then two rounds that each add an untitled window and another window for
  // the file: 1 + 2 + 2.
  EXPECT_EQ(host.windows.size(), 5u);

  // A file that does not read opens nothing.
  PutDocs("BAD.IK4", "RIFF");
  EXPECT_EQ(OpenDocumentFile("C:\\DOCS\\BAD.IK4", 0), 0);
  EXPECT_EQ(host.windows.size(), 5u);
}

// Tries the three outcomes on one document: declined, accepted with a damaged file, and accepted
// with a good one. The old window may close only after the file has been read, or the edits would
// be lost in the second case.
TEST_F(SaveDocumentTest, RevertKeepsTheEditsWhenTheFileNoLongerReads) {
  {
    auto drawing = SampleDrawing("C:\\DOCS\\REV.IK4");
    ASSERT_TRUE(WriteDrawingFile(*drawing, 0, nullptr, SaveMethodAndFlags()));
  }
  ASSERT_EQ(OpenDocumentFile("C:\\DOCS\\REV.IK4", 0), 1);
  CDrawDocument* doc = host.windows[0].get();
  doc->SetModified(1);
  g_answer = IDNO;
  EXPECT_EQ(RevertDocument(*doc), 0);
  EXPECT_EQ(doc->Modified(), 1);
  EXPECT_EQ(g_boxes,
            std::vector<std::string>{"Revert to last saved version of C:\\DOCS\\REV.IK4?"});

  // The file was damaged meanwhile: the document stays, still changed, holding its file.
  g_answer = IDYES;
  PutDocs("REV.IK4", "RIFF damaged");
  EXPECT_EQ(RevertDocument(*doc), 0);
  ASSERT_EQ(host.windows.size(), 1u);
  EXPECT_EQ(doc->Modified(), 1);
  EXPECT_NE(doc->HeldFile(), HFILE_ERROR);

  // A file that reads replaces the window.
  {
    auto drawing = SampleDrawing("C:\\DOCS\\REV.IK4");
    PutDocs("REV.IK4", BytesOf(*drawing));
  }
  // On success the old window is closed and its document destroyed, so doc must not be used from
  // here on; the checks go through the host. The count of 1 also shows that the failed revert
  // closed nothing.
  EXPECT_EQ(RevertDocument(*doc), 1);
  EXPECT_EQ(host.closed, 1);
  ASSERT_EQ(host.windows.size(), 1u);
  EXPECT_EQ(host.windows[0]->Drawing()->FileName(), "C:\\DOCS\\REV.IK4");
  EXPECT_EQ(host.windows[0]->Modified(), 0);
}

TEST_F(SaveDocumentTest, RecentFilesKeepNineLowerCaseNamesNewestFirst) {
  std::vector<std::string> list;
  // Ten names go into a list of nine, so F0, the oldest, drops out. Adding F5 again moves it to
  // the front instead of entering it twice, and the list stays at nine.
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(AddRecentFile("C:\\F" + std::to_string(i), list));
  ASSERT_TRUE(AddRecentFile("C:\\F5", list));
  EXPECT_EQ(list, (std::vector<std::string>{"c:\\f5", "c:\\f9", "c:\\f8", "c:\\f7", "c:\\f6",
                                            "c:\\f4", "c:\\f3", "c:\\f2", "c:\\f1"}));
}

}  // namespace
}  // namespace nativefile
