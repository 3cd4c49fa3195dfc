// The stand-ins of the vector translators: KELMORA.DLL and VECDUMP.KMX, loaded and
// called through their ordinals as the program calls them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/outside/translator.h"
#include "platform/platform.h"
#include "platform/testkit/testkit.h"
#include "win/windows.h"

namespace {

// Calls the exports of KELMORA.DLL and VECDUMP.KMX as raw entry points and checks their answers,
// the files they write and their failure paths. Entry finds an export by ordinal and Named by
// name. The Translators fixture provides a fresh drive C and the loaded library; Module adds the
// export module, and its Run opens a translation in the library, lets the module write record
// blocks to it and returns the resulting file. BlockBuilder, PutWord and PutReal lay out those
// blocks byte by byte. Injected faults and scripted message boxes outlast a call, so TearDown
// clears them.
template <class F>
F Entry(HINSTANCE module, uint16_t ordinal) {
  return reinterpret_cast<F>(GetProcAddress(module, MAKEINTRESOURCE(ordinal)));
}
// Serves the entries that create, fill and free a vector; the other calls go through Entry. F must
// match the export's signature, as the cast cannot check it.
template <class F>
F Named(HINSTANCE module, const char* name) {
  return reinterpret_cast<F>(GetProcAddress(module, name));
}

// A missing file reads as an empty string, so comparing with expected text also catches a file
// that was never written.
std::string ReadHostFile(const std::string& host) {
  std::ifstream in(host, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Takes the bits of the double as an integer and writes the lowest byte first, whatever the host's
// byte order: 1.0 becomes six zero bytes, F0, 3F.
void PutReal(std::vector<uint8_t>& out, double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  for (int i = 0; i < 8; ++i) out.push_back(uint8_t(bits >> (8 * i)));
}
void PutWord(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}

// A record block as the program writes it: the count, then the records.
struct BlockBuilder {
  // The first two bytes are the record count, which Record rewrites after each addition, so the
  // block is complete at any point.
  std::vector<uint8_t> bytes{0, 0};
  uint16_t count = 0;
  // The head word has the class in the top two bits, the code in the next six and the length in
  // the low byte. Class 2, code 9 with 4 bytes gives 0x8904, the number the dump prints. The code
  // must stay below 64 or it would run into the class.
  void Record(int cls, int code, const std::vector<uint8_t>& body, bool longForm = false) {
    // A low byte of 0xFF says that the length follows in its own word, so 254 is the longest body
    // the short form can hold. longForm forces the long form for a smaller body.
    if (longForm || body.size() >= 255) {
      PutWord(bytes, uint16_t(cls << 14 | code << 8 | 0xFF));
      PutWord(bytes, uint16_t(body.size()));
    } else {
      PutWord(bytes, uint16_t(cls << 14 | code << 8 | body.size()));
    }
    bytes.insert(bytes.end(), body.begin(), body.end());
    ++count;
    bytes[0] = uint8_t(count);
    bytes[1] = uint8_t(count >> 8);
  }
  // The block is 515 bytes whatever was added: a shorter content is followed by zeros and a longer
  // one is cut. The caller owns the handle; Run frees the ones it is given.
  HGLOBAL Global() const {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 515);
    auto* p = static_cast<uint8_t*>(GlobalLock(h));
    std::memcpy(p, bytes.data(), std::min<size_t>(bytes.size(), 515));
    GlobalUnlock(h);
    return h;
  }
};

class Translators : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes before the library is loaded, so that no file left by an earlier test is found on
    // drive C.
    testkit::FreshHome();
    m_library = LoadLibrary("KELMORA.DLL");
    ASSERT_GT(m_library, 31);
  }
  void TearDown() override {
    // A fault that was armed but never reached would otherwise strike in the next test.
    platform::ClearFaults();
    platform::ClearMessageBoxScript();
    FreeLibrary(m_library);
  }
  // A translation of the mode on a file of drive C.
  uint16_t Open(int16_t mode, const char* dos) {
    return Entry<KmOpenTranslationProc>(m_library, KMORD_OPEN_TRANSLATION)(mode, dos);
  }
  // Answers 1 when the translation ended well, and 0 when a write had failed or it was closed
  // before.
  int16_t Close(uint16_t translation) {
    return Entry<KmCloseTranslationProc>(m_library, KMORD_CLOSE_TRANSLATION)(translation);
  }
  int16_t Write(uint16_t translation, const std::string& bytes) {
    return Entry<KmWriteOutputProc>(m_library, KMORD_WRITE_OUTPUT)(translation, bytes.data(),
                                                                   int32_t(bytes.size()));
  }
  // The 16 is the size of a node, two doubles. The caller must release the vector with FreeVector,
  // and not before the records that carry its handle have been used.
  uint16_t Vector(const std::vector<std::pair<double, double>>& points) {
    uint16_t v = Named<NewVirtualVectorProc>(m_library, KM_NEW_VIRTUAL_VECTOR)(16, 0, 0);
    for (auto [x, y] : points) {
      double node[2] = {x, y};
      EXPECT_EQ(Named<AddVectorNodeProc>(m_library, KM_ADD_VECTOR_NODE)(v, node), 1);
    }
    return v;
  }
  int16_t FreeVector(uint16_t v) {
    return Named<FreeVirtualVectorProc>(m_library, KM_FREE_VIRTUAL_VECTOR)(v);
  }

  HINSTANCE m_library = 0;
};

TEST_F(Translators, AnExportWritesItsFileThroughTheLibraryAndAFailedWriteFailsTheClose) {
  uint16_t t = Open(KMMODE_EXPORT, "C:\\OUT.TXT");
  ASSERT_NE(t, 0);
  // A mode of 3 and an empty file name are each refused with 0.
  EXPECT_EQ(Open(3, "C:\\X.TXT"), 0);
  EXPECT_EQ(Open(KMMODE_EXPORT, ""), 0);
  EXPECT_EQ(Write(t, "one "), 1);
  EXPECT_EQ(Write(t, "two"), 1);
  char name[64];
  // The answer is the length without the terminator: "C:\OUT.TXT" has 10 characters. A buffer of
  // 10, tried below, has no room for the terminator and gives 0.
  EXPECT_EQ(Entry<KmOutputFileNameProc>(m_library, KMORD_OUTPUT_FILE_NAME)(t, name, sizeof name),
            10);
  EXPECT_STREQ(name, "C:\\OUT.TXT");
  EXPECT_EQ(Entry<KmOutputFileNameProc>(m_library, KMORD_OUTPUT_FILE_NAME)(t, name, 10), 0);
  EXPECT_EQ(Close(t), 1);
  EXPECT_EQ(Close(t), 0);  // closed once
  EXPECT_EQ(ReadHostFile(testkit::DriveC("OUT.TXT")), "one two");

  // FAULT_KIND_COUNT marks the case without an injected fault; there the write fails because the
  // directory does not exist.
  const struct {
    const char* file;
    platform::FaultKind fault;
  } failures[] = {{"C:\\FULL.TXT", platform::FAULT_FILE_WRITE},
                  {"C:\\NODIR\\OUT.TXT", platform::FAULT_KIND_COUNT}};
  for (const auto& f : failures) {
    t = Open(KMMODE_EXPORT, f.file);
    ASSERT_NE(t, 0);
    // Only the next file write is made to fail, so the second Write below fails because of the
    // state the translation kept.
    if (f.fault != platform::FAULT_KIND_COUNT) platform::FailNth(f.fault, 1);
    EXPECT_EQ(Write(t, "lost"), 0) << f.file;
    EXPECT_EQ(Write(t, "more"), 0) << f.file;  // a translation that failed stays failed
    EXPECT_EQ(Close(t), 0) << f.file;
  }
  // An import's file is the module's to read.
  t = Open(KMMODE_IMPORT, "C:\\IN.TXT");
  EXPECT_EQ(Write(t, "x"), 0);
  // The refused write does not count as a failure of the translation, so the close still answers
  // 1.
  EXPECT_EQ(Close(t), 1);
}

TEST_F(Translators, HelpDirectoryAndErrorBoxFollowTheSettingsLocation) {
  ASSERT_TRUE(WritePrivateProfileString("Mine", "HelpDir", "C:\\HELP", "mine.ini"));
  auto settings = Entry<KmSettingsLocationProc>(m_library, KMORD_SETTINGS_LOCATION);
  auto helpDir = Entry<KmHelpDirectoryProc>(m_library, KMORD_HELP_DIRECTORY);
  char dir[128];
  ASSERT_EQ(settings("mine.ini", "Mine", "HelpDir", "Libs"), 1);
  // The stored value has 7 characters and the closing backslash makes 8. With the terminator it
  // needs 9 bytes, so the buffer of 8 below gets an empty string and the answer 0.
  EXPECT_EQ(helpDir(dir, sizeof dir), 8);
  EXPECT_STREQ(dir, "C:\\HELP\\");
  EXPECT_EQ(helpDir(dir, 8), 0);  // never cut
  EXPECT_STREQ(dir, "");
  // Setting a location whose key does not exist still succeeds; the lack shows only when the
  // directory is asked for.
  ASSERT_EQ(settings("mine.ini", "Mine", "Nothing", "Libs"), 1);
  EXPECT_EQ(helpDir(dir, sizeof dir), 0);

  KmErrorBoxRecord box{};
  auto last = Entry<KmLastErrorBoxProc>(m_library, KMORD_LAST_ERROR_BOX);
  // Before a box has been shown there is no record to give.
  EXPECT_EQ(last(&box), 0);
  // The answer must be queued before the box is called, which then returns it without waiting for
  // a user.
  platform::ScriptMessageBoxAnswer(IDOK);
  EXPECT_EQ(Entry<KmErrorBoxProc>(m_library, KMORD_ERROR_BOX)(0, "It failed.", 500, 16,
                                                              "C:\\HELP\\TRNSLATE.HLP"),
            IDOK);
  EXPECT_EQ(platform::LastMessageBoxText(), "It failed.");
  ASSERT_EQ(last(&box), 1);
  EXPECT_EQ(box.owner, 0);
  EXPECT_EQ(box.helpContext, 500);
  EXPECT_EQ(box.style, 16);
  EXPECT_STREQ(box.helpFile, "C:\\HELP\\TRNSLATE.HLP");
}

// The progress callback receives only two numbers, so it reports through globals that the test
// resets before counting.
int16_t g_progressCalls = 0;
int32_t g_progressDone = 0;
int16_t CountProgress(int32_t done, int32_t total) {
  ++g_progressCalls;
  g_progressDone = done;
  // Goes on while work remains: 3 of 10 answers 1, and 10 of 10 answers 0.
  return total > done ? 1 : 0;
}

TEST_F(Translators, TheProgressFunctionPassesStepsToTheCallback) {
  KmProgressProc progress = Entry<KmProgressFunctionProc>(m_library, KMORD_PROGRESS_FUNCTION)();
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress(1, 2), 1);  // no callback: go on
  auto set = Entry<KmSetProgressProc>(m_library, KMORD_SET_PROGRESS);
  ASSERT_EQ(set(50, 10, &CountProgress), 1);
  g_progressCalls = 0;
  EXPECT_EQ(progress(3, 10), 1);
  // The callback's 0 comes back unchanged, so a caller can tell that it should stop.
  EXPECT_EQ(progress(10, 10), 0);
  EXPECT_EQ(g_progressCalls, 2);
  EXPECT_EQ(g_progressDone, 10);
  // Removing the callback restores the default answer: the same 10 of 10 now gives 1, and the call
  // count stays at 2.
  ASSERT_EQ(set(0, 0, nullptr), 1);
  EXPECT_EQ(progress(10, 10), 1);
  EXPECT_EQ(g_progressCalls, 2);
}

// Asks for more until the list holds three values. It counts the whole list, so a list kept from
// an earlier enumeration would make it stop sooner.
int16_t CollectX(const void* node, void* data) {
  double xy[2];
  std::memcpy(xy, node, sizeof xy);
  auto* out = static_cast<std::vector<double>*>(data);
  out->push_back(xy[0]);
  return out->size() < 3 ? 1 : 0;
}

TEST_F(Translators, VectorsHoldTheirNodesInOrderUntilFreed) {
  std::vector<std::pair<double, double>> points;
  // Each node has its own x, so the values collected show both the starting index and the order.
  for (int i = 0; i < 100; ++i) points.push_back({double(i), double(-i)});
  uint16_t v = Vector(points);
  ASSERT_NE(v, 0);
  auto count = Entry<KmNodeCountProc>(m_library, KMORD_NODE_COUNT);
  auto enumerate = Entry<KmEnumNodesProc>(m_library, KMORD_ENUM_NODES);
  EXPECT_EQ(count(v), 100);
  std::vector<double> xs;
  // The answer is the number of nodes visited, counting the one at which the callback stopped.
  EXPECT_EQ(enumerate(v, 40, &CollectX, &xs), 3);  // the callback stops after three
  EXPECT_EQ(xs, (std::vector<double>{40, 41, 42}));
  xs.clear();
  // Index 99 is the last of the 100 nodes, so one is visited although the callback would take
  // more.
  EXPECT_EQ(enumerate(v, 99, &CollectX, &xs), 1);
  EXPECT_EQ(enumerate(v, -1, &CollectX, &xs), 0);
  EXPECT_EQ(FreeVector(v), 1);
  EXPECT_EQ(count(0), 0);
  // A node size of zero is refused.
  EXPECT_EQ(Named<NewVirtualVectorProc>(m_library, KM_NEW_VIRTUAL_VECTOR)(0, 0, 0), 0);
  // A block that is no vector is refused.
  HGLOBAL other = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 4);
  EXPECT_EQ(count(other), 0);
  double node[2] = {0, 0};
  EXPECT_EQ(Named<AddVectorNodeProc>(m_library, KM_ADD_VECTOR_NODE)(other, node), 0);
  GlobalFree(other);
  // With the next global allocation failing, creating a vector must answer 0.
  platform::FailNth(platform::FAULT_GLOBAL_ALLOC, 1);
  EXPECT_EQ(Named<NewVirtualVectorProc>(m_library, KM_NEW_VIRTUAL_VECTOR)(16, 0, 0), 0);
}

// The blocks an included file hands to the record callback, as the import's reader takes
// them: the bytes each block held.
struct IncludedBlocks {
  // Put into the exchange block and expected back in each callback, which shows that the library
  // passes the state on unchanged.
  static constexpr uint16_t kState = 0x4321;
  // Take gets only two handles, so the object that collects the blocks is reached through this
  // pointer. It must be set before the library is called, since Take uses it without a check.
  static IncludedBlocks*& Current() {
    static IncludedBlocks* s_current = nullptr;
    return s_current;
  }
  // Copies the block and unlocks it but does not free it; the test's handle count shows that the
  // library does. An answer of 0 stops the reading.
  static int16_t Take(uint16_t state, uint16_t block) {
    IncludedBlocks* seen = Current();
    EXPECT_EQ(state, kState);
    const auto* p = static_cast<const char*>(GlobalLock(block));
    if (!p) return 0;
    // A block may be larger than its bytes (the rest zero); the fixtures hold no zeros.
    std::string bytes(p, GlobalSize(block));
    GlobalUnlock(block);
    // For a block of zeros alone the search finds nothing, and adding one to that result wraps to
    // 0, so the whole string is erased.
    bytes.erase(bytes.find_last_not_of('\0') + 1);
    seen->blocks.push_back(bytes);
    // refuse counts from one: with 2, the second block is stored and then refused. As the list
    // already holds a block here, 0 never matches and nothing is refused.
    return seen->blocks.size() == seen->refuse ? 0 : 1;
  }
  std::vector<std::string> blocks;
  size_t refuse = 0;
};

// The length word comes first, low byte first: "ab" becomes 02 00 61 62.
std::string SizedBlock(const std::string& bytes) {
  return std::string{char(bytes.size()), char(bytes.size() >> 8)} + bytes;
}

TEST_F(Translators, AnIncludedFileGivesEveryBlockAndSaysWhetherItWasReadWhole) {
  // Many blocks (more than any fixed count), empty ones among them, read to the end.
  std::string many;
  std::vector<std::string> manyBlocks;
  for (int i = 0; i < 5000; ++i) {
    // The numbers 3, 10, 17 and so on become empty blocks, 714 of the 5000. Those are not handed
    // to the callback, so the expected list leaves them out.
    const std::string bytes = i % 7 == 3 ? "" : std::to_string(i);
    many += SizedBlock(bytes);
    if (!bytes.empty()) manyBlocks.push_back(bytes);
  }
  using Blocks = std::vector<std::string>;
  // The blocks field lists what must have arrived before the end or the failure. In the case cut
  // short, the size promises 5 bytes and 3 follow, so "ab" arrives and the answer is 0.
  const struct {
    const char* what;
    std::string file;
    size_t refuse;
    bool failAlloc;
    int16_t answer;
    Blocks blocks;
  } cases[] = {
      {"many", many, 0, false, 1, manyBlocks},
      {"empty file", "", 0, false, 1, {}},
      {"only empty blocks", SizedBlock("") + SizedBlock(""), 0, false, 1, {}},
      {"block cut short",
       SizedBlock("ab") + std::string("\x05\x00"
                                      "abc",
                                      5),
       0,
       false,
       0,
       {"ab"}},
      {"size word cut short", SizedBlock("ab") + std::string(1, '\x02'), 0, false, 0, {"ab"}},
      {"refused",
       SizedBlock("ab") + SizedBlock("cd") + SizedBlock("ef"),
       2,
       false,
       0,
       {"ab", "cd"}},
      {"no memory for a block", SizedBlock("ab"), 0, true, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    {
      // The inner scope closes the stream, so the file is complete on disk before the library
      // opens it.
      std::ofstream out(testkit::DriveC("INCLUDE.BIN"), std::ios::binary);
      out << c.file;
    }
    IncludedBlocks seen;
    seen.refuse = c.refuse;
    IncludedBlocks::Current() = &seen;
    const HGLOBAL exchange =
        GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(ImportExchangeBlock));
    auto* ex = static_cast<ImportExchangeBlock*>(GlobalLock(exchange));
    // The exchange block carries its own handle along with the state and the callback.
    ex->self = exchange;
    ex->importState = IncludedBlocks::kState;
    ex->readRecords = &IncludedBlocks::Take;
    GlobalUnlock(exchange);
    // Counted once the exchange block exists, so that block is in both counts. An equal count
    // afterwards means that the library released its memory, also after a refusal or a failure.
    const size_t handles = platform::OpenMemoryHandles();
    // Armed only now, since an earlier fault would hit the allocation of the exchange block
    // instead of the library's.
    if (c.failAlloc) platform::FailNth(platform::FAULT_GLOBAL_ALLOC, 1);
    EXPECT_EQ(Entry<KmIncludeFileProc>(m_library, KMORD_INCLUDE_FILE)(exchange, "C:\\INCLUDE.BIN"),
              c.answer);
    platform::ClearFaults();
    EXPECT_EQ(platform::OpenMemoryHandles(), handles);
    GlobalFree(exchange);
    IncludedBlocks::Current() = nullptr;
    EXPECT_EQ(seen.blocks, c.blocks);
  }
  EXPECT_EQ(Entry<KmIncludeFileProc>(m_library, KMORD_INCLUDE_FILE)(0, "C:\\INCLUDE.BIN"), 0);
}

TEST_F(Translators, MatricesComposeInTheOrderTheyAreCalled) {
  KmMatrix m;
  // The matrix starts uninitialised, and the calls that follow build on what it holds.
  Entry<KmIdentityProc>(m_library, KMORD_IDENTITY)(&m);
  Entry<KmScaleProc>(m_library, KMORD_SCALE)(&m, 2, 3, 0, 0);
  Entry<KmRotateProc>(m_library, KMORD_ROTATE)(&m, 90, 1, 1);
  Entry<KmTranslateProc>(m_library, KMORD_TRANSLATE)(&m, 10, 20);
  double pts[4] = {1, 1, 0, 0};
  Entry<KmTransformPairsProc>(m_library, KMORD_TRANSFORM_POINTS)(&m, pts, 2);
  // (1,1) scaled to (2,3), turned a quarter about (1,1) to (-1,2), moved.
  EXPECT_NEAR(pts[0], 9, 1e-9);
  EXPECT_NEAR(pts[1], 22, 1e-9);
  // (0,0) stays there when scaled, turns about (1,1) to (2,0) and moves to (12,20).
  EXPECT_NEAR(pts[2], 12, 1e-9);
  EXPECT_NEAR(pts[3], 20, 1e-9);
  double vec[2] = {1, 0};
  Entry<KmTransformPairsProc>(m_library, KMORD_TRANSFORM_VECTORS)(&m, vec, 1);
  // A vector is scaled and turned but not moved: (1,0) becomes (2,0) and then (0,2).
  EXPECT_NEAR(vec[0], 0, 1e-9);
  EXPECT_NEAR(vec[1], 2, 1e-9);

  std::vector<uint8_t> t;
  PutWord(t, kElementTransformKind);
  // The angle is 90 and the reference point (5, 6); the zeros and ones change nothing, so the
  // result is a pure turn.
  for (double v : {90.0, 0.0, 0.0, 5.0, 6.0, 1.0, 1.0}) PutReal(t, v);
  Entry<KmIdentityProc>(m_library, KMORD_IDENTITY)(&m);
  Entry<KmComposeTransformProc>(m_library, KMORD_COMPOSE_TRANSFORM)(&m, t.data());
  // A quarter turn about the reference point (5, 6): (1, 0) lies (-4, -6) from it.
  double p[2] = {1, 0};
  Entry<KmTransformPairsProc>(m_library, KMORD_TRANSFORM_POINTS)(&m, p, 1);
  // The offset (-4, -6) turns to (6, -4), and adding the reference point gives (11, 2).
  EXPECT_NEAR(p[0], 11, 1e-9);
  EXPECT_NEAR(p[1], 2, 1e-9);
  // Composed before a matrix already held: the element first, then the matrix.
  Entry<KmIdentityProc>(m_library, KMORD_IDENTITY)(&m);
  Entry<KmTranslateProc>(m_library, KMORD_TRANSLATE)(&m, 100, 0);
  Entry<KmComposeTransformProc>(m_library, KMORD_COMPOSE_TRANSFORM)(&m, t.data());
  double q[2] = {1, 0};
  Entry<KmTransformPairsProc>(m_library, KMORD_TRANSFORM_POINTS)(&m, q, 1);
  // The turn gives (11, 2) and the translation then adds 100. In the opposite order the point
  // would end at (11, 102).
  EXPECT_NEAR(q[0], 111, 1e-9);
  EXPECT_NEAR(q[1], 2, 1e-9);

  char out[8];
  // The limit of 3 counts characters without the terminator, so the buffer needs a fourth byte.
  EXPECT_EQ(Entry<KmConvertStringProc>(m_library, KMORD_CONVERT_STRING)(out, "abcdef", 3), 3);
  EXPECT_STREQ(out, "abc");
}

// The module, driven as the export drives it.
class Module : public Translators {
 protected:
  void SetUp() override {
    Translators::SetUp();
    m_module = LoadLibrary("VECDUMP.KMX");
    ASSERT_GT(m_module, 31);
  }
  void TearDown() override {
    // The module is released before the library, the reverse of the order in which they were
    // loaded.
    FreeLibrary(m_module);
    Translators::TearDown();
  }
  // Begins a job on a fresh translation of the file, hands over the blocks and
  // finishes; the file's content.
  std::string Run(int16_t format, const std::vector<HGLOBAL>& blocks) {
    uint16_t t = Open(KMMODE_EXPORT, "C:\\RUN.OUT");
    uint16_t job = 0;
    // Begin fills in the job and the function that takes the blocks; without that function there
    // is nothing to drive.
    KmxJobEntry entry = nullptr;
    EXPECT_EQ(
        Entry<KmxBeginProc>(m_module, KMXORD_BEGIN)(0, &job, &entry, t, format, m_module, 0, 0), 1);
    if (!entry) return std::string();
    for (HGLOBAL b : blocks) {
      // The entry answers 1 even for a block that the dump then lists as refused, so one bad block
      // does not end the job.
      EXPECT_EQ(entry(job, b), 1);
      // The module does not take over the block, so it is freed here once the entry has returned.
      GlobalFree(b);
    }
    // The job was begun on this translation, so it has to finish while the translation is still
    // open.
    EXPECT_EQ(Entry<KmxFinishProc>(m_module, KMXORD_FINISH)(job, format), 1);
    EXPECT_EQ(Close(t), 1);
    return ReadHostFile(testkit::DriveC("RUN.OUT"));
  }

  HINSTANCE m_module = 0;
};

TEST_F(Module, ListsItsTwoExportFormatsAndItsImport) {
  EXPECT_EQ(Entry<KmxFormatCountProc>(m_module, KMXORD_FORMAT_COUNT)(), 3);
  const struct {
    int16_t index;
    const char* description;
    const char* extension;
    uint8_t direction;  // 1 exported, 0 imported
  } formats[] = {{0, "Translator record dump", "TXT", 1},
                 {1, "Scalable Vector Graphics", "SVG", 1},
                 {2, "Translator record dump", "TXT", 0}};
  for (const auto& f : formats) {
    uint8_t record[kFormatRecordBytes] = {};
    ASSERT_EQ(Entry<KmxGetFormatProc>(m_module, KMXORD_GET_FORMAT)(f.index, record), 1);
    EXPECT_EQ(record[TFR_DIRECTION], f.direction);
    // Formats are asked for by an index from 0 but numbered from 1. Run takes the number: 1 for
    // the dump, 2 for SVG.
    EXPECT_EQ(record[TFR_NUMBER], f.index + 1);
    EXPECT_EQ(record[TFR_FLAGS] & TFRFLAG_EXTENDED, f.direction ? TFRFLAG_EXTENDED : 0);
    EXPECT_STREQ(reinterpret_cast<char*>(record + TFR_DESCRIPTION), f.description);
    EXPECT_STREQ(reinterpret_cast<char*>(record + TFR_EXTENSION), f.extension);
  }
  uint8_t record[kFormatRecordBytes] = {};
  // The count is 3, so index 3 is just past the last format.
  EXPECT_EQ(Entry<KmxGetFormatProc>(m_module, KMXORD_GET_FORMAT)(3, record), 0);
  EXPECT_EQ(Entry<KmxOptionsProc>(m_module, KMXORD_OPTIONS)(record, KMXOPT_SIZE, nullptr), 16);
  EXPECT_EQ(Entry<KmxOptionsProc>(m_module, KMXORD_OPTIONS)(record, KMXOPT_DIALOG, nullptr), 0);
  // The SVG format keeps no options data; its dialog fills the 16 bytes given and accepts.
  ASSERT_EQ(Entry<KmxGetFormatProc>(m_module, KMXORD_GET_FORMAT)(1, record), 1);
  EXPECT_EQ(Entry<KmxOptionsProc>(m_module, KMXORD_OPTIONS)(record, KMXOPT_SIZE, nullptr), 0);
  uint8_t options[16];
  // Filled with a value other than zero, so that a zero in the last byte proves the dialog wrote
  // all the way to the end.
  std::memset(options, 0xEE, sizeof options);
  EXPECT_EQ(Entry<KmxOptionsProc>(m_module, KMXORD_OPTIONS)(record, KMXOPT_DIALOG, options), 1);
  EXPECT_EQ(options[15], 0);
}

TEST_F(Module, TheDumpWritesEveryRecordAndRefusesABlockThatDoesNotFrame) {
  BlockBuilder first;
  // The text is preceded by its length, 19 characters. That makes a body of 20 bytes, which the
  // dump shows as the head 0314.
  std::vector<uint8_t> name = {19};
  for (char c : std::string("Ornivex Application")) name.push_back(uint8_t(c));
  first.Record(0, 3, name);
  first.Record(1, 5, {0x10, 0x20, 0x30, 0});
  std::vector<uint8_t> width;
  for (int i = 0; i < 3; ++i) PutReal(width, 2.5);
  first.Record(1, 12, width);
  // The polyline record holds only the vector's handle, so the vector must live until Run has
  // returned.
  uint16_t v = Vector({{1, 2}, {3, 4.25}});
  std::vector<uint8_t> poly;
  PutWord(poly, v);
  PutWord(poly, 1);
  first.Record(2, 9, poly);
  first.Record(2, 40, {1, 2, 3});  // a code the module does not know
  std::vector<uint8_t> text(kTextRunBytes, 0);
  text[TRB_VALIGN] = 2;
  // The length byte counts only H and i. The space added after them belongs to the record's 50
  // bytes but not to the text that the dump prints.
  text.push_back(2);
  text.push_back('H');
  text.push_back('i');
  text.push_back(' ');
  // The 50 bytes would fit the short form; forcing the long one gives the head 8FFF and tests its
  // separate length word.
  first.Record(2, 15, text, true);
  BlockBuilder broken;
  broken.Record(1, 5, {0, 0, 0, 0});
  // Even with empty records of 2 bytes each, 300 would need 600 bytes, and the block has 515.
  broken.bytes[0] = 0x2C;  // counts 300 records, more than the block holds
  broken.bytes[1] = 0x01;
  BlockBuilder last;
  // Follows the refused block to show that the job goes on and that a refused block still takes a
  // number.
  last.Record(0, 4, {});

  const std::string dump = Run(1, {first.Global(), broken.Global(), last.Global()});
  FreeVector(v);
  EXPECT_EQ(dump,
            "BLOCK 1 6\n"
            "0314 APP_NAME \"Ornivex Application\"\n"
            "4504 FILL_COLOR 102030\n"
            "4C18 LINE_WIDTH 2.500,2.500,2.500\n"
            "8904 POLYLINE closed=1 nodes=2 1.000,2.000 3.000,4.250\n"
            "A803 UNKNOWN length=3 010203\n"
            "8FFF TEXT length=50 at=0.000,0.000 style=0 halign=0 valign=2 angle=0.000 em=0.000 "
            "width=0.000 text=\"Hi\"\n"
            "BLOCK 2 REFUSED\n"
            "BLOCK 3 1\n"
            "0400 END\n");
}

TEST_F(Module, TheSvgShowsShapesInTheirColours) {
  BlockBuilder b;
  std::vector<uint8_t> extents;
  // The picture is 480 by 240 units. The expected size of 96 by 48 is a fifth of that, while the
  // viewBox keeps the units themselves.
  for (double e : {0.0, 0.0, 480.0, 240.0}) PutReal(extents, e);
  b.Record(1, 1, extents);
  b.Record(1, 5, {255, 0, 0, 0});
  b.Record(1, 22, {1, 0});
  b.Record(1, 11, {10, 0});
  std::vector<uint8_t> rect;
  // Two opposite corners; the SVG needs a width and a height instead, 110 - 10 = 100 and 70 - 20 =
  // 50.
  for (double e : {10.0, 20.0, 110.0, 70.0}) PutReal(rect, e);
  b.Record(2, 10, rect);
  const std::string svg = Run(2, {b.Global()});
  EXPECT_NE(svg.find("width=\"96.000\" height=\"48.000\" viewBox=\"0.000 0.000 480.000 240.000\""),
            std::string::npos)
      << svg;
  // The search text ends after the stroke, so attributes that follow it do not matter.
  EXPECT_NE(svg.find("<rect x=\"10.000\" y=\"20.000\" width=\"100.000\" height=\"50.000\" "
                     "fill=\"#FF0000\" stroke=\"none\""),
            std::string::npos)
      << svg;
}

}  // namespace
