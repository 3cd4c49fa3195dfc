/*
 * Builds master archives, splits them into pieces and packs a whole show, then reads the written
 * files back and checks them at fixed offsets. The layout behind those offsets is a 35-byte
 * archive header, then for each member a 27-byte header, its name and its packed data, and at the
 * end the marker NOMO. Files are appended to a master first, and the finished master is then split
 * onto a target. The fixture's temporary directory also serves as the support directory, and
 * questions and errors are followed through scripted message box answers.
 */
#include "showmedia/diskettes.h"

#include <gtest/gtest.h>

#include <random>

#include "foundation/crc32.h"
#include "foundation/filelib.h"
#include "foundation/format.h"
#include "platform/classlib/wnd.h"
#include "platform/display.h"
#include "platform/testkit/testkit.h"
#include "showmedia/showcontainer.h"
#include "showmedia/tests/archivefixture.h"
#include "stream/lzhcoder.h"

namespace {

using namespace showmedia;
using showmedia_test::NewTempPath;
using showmedia_test::ReadAllBytes;
using showmedia_test::WriteAllBytes;

// Reads four bytes, lowest first: 2C 01 00 00 gives 300. The caller must make sure that at + 4
// bytes exist. The top byte is widened before its shift, so it can't run into the sign bit of an
// int.
uint32_t Long(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24);
}

class DiskettesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::SetMessageModule(AfxGetInstanceHandle());
    platform::ClearMessageBoxScript();
    dir_ = NewTempPath() + "D";
    ASSERT_TRUE(foundation::MakeDirectory(dir_.c_str()));
    SetSupportDirectory(dir_);
    // The split puts this file on the target as loadshow.exe; the 700 bytes are what the split
    // test looks for there.
    WriteAllBytes(dir_ + "\\loadshow.100", std::vector<uint8_t>(700, 0x4C));
  }
  void TearDown() override { SetSupportDirectory(""); }
  std::string dir_;
};

// 700 bytes need two clusters of 512, so 1024; a size that is already a multiple gains no extra
// cluster.
TEST_F(DiskettesTest, RoundsUpToWholeClusters) {
  EXPECT_EQ(RoundUpToCluster(700, 512), 1024u);
  EXPECT_EQ(RoundUpToCluster(1024, 512), 1024u);
}

// Offset 12 holds the member count, here 0, and offset 14 the position for the next member, here
// 35, directly after the header. With the marker the file is 39 bytes long.
TEST_F(DiskettesTest, ANewMasterArchiveIsAHeaderAndTheEndMarker) {
  const std::string path = dir_ + "\\NEW.TMP";
  ArchiveHeader header{};
  HFILE file = CreateMasterArchive(path.c_str(), &header);
  ASSERT_NE(file, HFILE_ERROR);
  _lclose(file);
  std::vector<uint8_t> expected = {'P', 'K',  'D', ' ', ' ', '2', '.', '0', 0x1A,
                                   0,   0x0A, 2,   0,   0,   35,  0,   0,   0};
  expected.resize(35, 0);
  for (char c : std::string("NOMO")) expected.push_back(uint8_t(c));
  EXPECT_EQ(ReadAllBytes(path), expected);
  EXPECT_TRUE(std::equal(header.begin(), header.end(), expected.begin()));
}

// The member's data inside a level-0 header of the -lh5- method, for an outside extractor.
std::vector<uint8_t> LhaWrap(const std::string& name, const std::vector<uint8_t>& packed,
                             const std::vector<uint8_t>& original) {
  // The CRC-16 of the format runs over the unpacked bytes, lowest bit first and starting from 0,
  // so the extractor can check its own output.
  uint16_t crc = 0;
  for (uint8_t b : original) {
    crc ^= b;
    for (int k = 0; k < 8; ++k) crc = crc & 1 ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
  }
  std::vector<uint8_t> h;
  for (char c : std::string("-lh5-")) h.push_back(uint8_t(c));
  auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) h.push_back(uint8_t(v >> (8 * i)));
  };
  put32(uint32_t(packed.size()));
  put32(uint32_t(original.size()));
  put32(0x5A210000);  // a DOS date and time
  // The attribute byte comes first, then the header level, 0.
  h.push_back(0x20);
  h.push_back(0);
  h.push_back(uint8_t(name.size()));
  for (char c : name) h.push_back(uint8_t(c));
  h.push_back(uint8_t(crc));
  h.push_back(uint8_t(crc >> 8));
  uint8_t sum = 0;
  for (uint8_t b : h) sum = uint8_t(sum + b);
  // The size byte leaves out itself and the checksum: 22 fixed bytes and the 5 of A.WAV give 27.
  // The checksum is the sum of those bytes modulo 256.
  std::vector<uint8_t> out = {uint8_t(h.size()), sum};
  out.insert(out.end(), h.begin(), h.end());
  out.insert(out.end(), packed.begin(), packed.end());
  // A header size of zero marks the end of the archive.
  out.push_back(0);
  return out;
}

TEST_F(DiskettesTest, AnAppendedFileIsOnePackedMember) {
  std::vector<uint8_t> wave(1000);
  for (size_t i = 0; i < wave.size(); ++i) wave[i] = uint8_t(i * i / 7);
  const std::string file = dir_ + "\\A.WAV";
  WriteAllBytes(file, wave);
  const std::string master = dir_ + "\\MASTER.TMP";
  DisketteJob job;
  uint16_t error = 0;
  // The master doesn't exist yet, so the append creates it. The result is the offset of the new
  // member, and 0 is left free to mean failure.
  EXPECT_EQ(AppendArchiveFile(master.c_str(), file.c_str(), &error, job), 35u);
  EXPECT_EQ(error, 0);
  const auto bytes = ReadAllBytes(master);
  // The smallest possible file is checked first, as the reads below index without a range check;
  // the 5 is the length of A.WAV.
  ASSERT_GE(bytes.size(), 35u + 27 + 5 + 4);
  const uint32_t stored = Long(bytes, 35 + 4);
  EXPECT_EQ(bytes[12], 1);                           // members
  // The next position is where the marker stands: with 600 packed bytes it would be 667, and the
  // file would be 671 bytes long.
  EXPECT_EQ(Long(bytes, 14), 35 + 27 + 5 + stored);  // next member
  EXPECT_EQ(Long(bytes, 31), 1000u);                 // total
  EXPECT_EQ(std::string(bytes.begin() + 35, bytes.begin() + 39), "RSW!");
  // The checksum covers the file's own bytes, not the packed ones.
  EXPECT_EQ(Long(bytes, 35 + 10), foundation::UpdateCrc32(0, wave.data(), wave.size()));
  EXPECT_EQ(bytes[35 + 14], 1);
  EXPECT_EQ(bytes[35 + 15], 1);
  EXPECT_EQ(Long(bytes, 35 + 16), 1000u);
  // The name's length closes the 27-byte member header, so the name starts at 62 and the data at
  // 67.
  EXPECT_EQ(bytes[35 + 26], 5);
  EXPECT_EQ(std::string(bytes.begin() + 62, bytes.begin() + 67), "A.WAV");
  EXPECT_EQ(std::string(bytes.end() - 4, bytes.end()), "NOMO");
  EXPECT_EQ(bytes.size(), 35u + 27 + 5 + stored + 4);

  // The data is a -lh5- stream that an outside extractor unpacks to the file.
  const std::vector<uint8_t> packed(bytes.begin() + 67, bytes.begin() + 67 + long(stored));
  const std::string lzh = testkit::Home() + "/a.lzh";
  const auto wrapped = LhaWrap("A.WAV", packed, wave);
  ASSERT_TRUE(testkit::WriteHostFile(lzh, std::string(wrapped.begin(), wrapped.end())));
  std::string output;
  const std::string outDir = testkit::Home() + "/lha";
  ASSERT_EQ(testkit::RunTool({"mkdir", "-p", outDir}, output), 0);
  ASSERT_EQ(testkit::RunTool({"lhasa", "xw=" + outDir, lzh}, output), 0) << output;
  const std::string back =
      testkit::ReadHostFile(outDir + "/a.wav");  // the extractor lower-cases DOS names
  EXPECT_EQ(std::vector<uint8_t>(back.begin(), back.end()), wave) << output;

  // A header that is not the format's is not appended to.
  auto damaged = bytes;
  // Byte 8 belongs to the fixed start of the header. The refusal must also leave the master as it
  // was, byte for byte.
  damaged[8] = 0;
  WriteAllBytes(master, damaged);
  EXPECT_EQ(AppendArchiveFile(master.c_str(), file.c_str(), &error, job), 0u);
  EXPECT_EQ(error, DISKERR_BAD_ARCHIVE);
  EXPECT_EQ(ReadAllBytes(master), damaged);
}

TEST_F(DiskettesTest, SplittingToAFixedFolderCutsALargeMemberIntoPartsWithoutAsking) {
  // A fixed drive whose free space holds one piece of 64 clusters of 512 bytes.
  const std::string host = testkit::Home() + "/fixed";
  std::string output;
  ASSERT_EQ(testkit::RunTool({"mkdir", "-p", host}, output), 0);
  ASSERT_TRUE(testkit::AddDrives("F=" + host + ",fixed,size=32768\n"));
  // Random bytes hardly pack, so the member stays near 50000 bytes and can't fit one piece of
  // 32768. The fixed seed makes each run the same.
  std::vector<uint8_t> noise(50000);
  std::mt19937 random(7);
  for (auto& b : noise) b = uint8_t(random());
  const std::string big = dir_ + "\\BIG.DAT";
  WriteAllBytes(big, noise);
  const std::string master = dir_ + "\\M.TMP";
  DisketteJob job;
  uint16_t error = 0;
  ASSERT_EQ(AppendArchiveFile(master.c_str(), big.c_str(), &error, job), 35u);
  // The count is taken before the split, so any question asked on the fixed drive would show.
  const int boxes = platform::MessageBoxCount();
  ASSERT_TRUE(WriteDisketteArchive(master.c_str(), "SHOW", "f:\\", job));
  EXPECT_EQ(platform::MessageBoxCount(), boxes);
  EXPECT_EQ(testkit::ReadHostFile(host + "/loadshow.exe").size(), 700u);

  uint32_t total = 0;
  uint16_t disk = 1;
  for (;; ++disk) {
    const auto piece = ReadAllBytes(ArchivePieceName("F:\\", "SHOW", disk));
    // The first piece that can't be read ends the loop, leaving disk one past the last piece.
    if (piece.empty()) break;
    SCOPED_TRACE(disk);
    ASSERT_GE(piece.size(), 35u + 27 + 7 + 4);
    EXPECT_EQ(piece[12], 1);
    // Each piece repeats the unpacked size of the whole file; only the packed size at member
    // offset 4 is that of the part.
    EXPECT_EQ(Long(piece, 31), 50000u);
    const uint32_t part = Long(piece, 35 + 4);
    EXPECT_EQ(piece[35 + 14], disk);
    // The piece that brings the running sum up to the master's packed size is the last one.
    const bool last = total + part == Long(ReadAllBytes(master), 35 + 4);
    if (!last) {
      EXPECT_GT(piece[35 + 15], piece[35 + 14]);
      // A piece that isn't the last names its successor in the archive header: piece 1 holds
      // SHOW.002.
      EXPECT_EQ(std::string(piece.begin() + 18, piece.begin() + 26),
                "SHOW.00" + std::to_string(disk + 1));
    }
    EXPECT_EQ(Long(piece, 35 + 16), 50000u);
    EXPECT_EQ(Long(piece, 14), 35 + 27 + 7 + part);
    EXPECT_EQ(std::string(piece.end() - 4, piece.end()), "NOMO");
    total += part;
  }
  // A count of 3 means at least two pieces were written.
  EXPECT_GE(disk, 3);
  // The parts add up to the packed size in the master, so nothing was dropped or written twice.
  EXPECT_EQ(total, Long(ReadAllBytes(master), 35 + 4));
}

TEST_F(DiskettesTest, SplitFailuresEndWithTheirMessage) {
  DisketteJob job;
  platform::ScriptMessageBoxAnswer(IDOK);
  // Target and master are both wrong here, and the message shows that the target is checked first.
  EXPECT_FALSE(WriteDisketteArchive((dir_ + "\\NONE.TMP").c_str(), "SHOW", "nodrive", job));
  EXPECT_EQ(platform::LastMessageBoxText(), "The target path must specify a disk drive (6:1197)");
  platform::ScriptMessageBoxAnswer(IDOK);
  EXPECT_FALSE(WriteDisketteArchive((dir_ + "\\NONE.TMP").c_str(), "SHOW", "C:\\", job));
  EXPECT_EQ(platform::LastMessageBoxText(), "Could not find master archive file (6:1211)");

  // A master without members opens no piece.
  const std::string empty = dir_ + "\\E.TMP";
  HFILE file = CreateMasterArchive(empty.c_str(), nullptr);
  _lclose(file);
  const std::string target = dir_ + "\\OUT";
  ASSERT_TRUE(foundation::MakeDirectory(target.c_str()));
  // Having nothing to split counts as success.
  EXPECT_TRUE(WriteDisketteArchive(empty.c_str(), "SHOW", target.c_str(), job));
  EXPECT_EQ(foundation::FileExists(ArchivePieceName(target.c_str(), "SHOW", 1).c_str()), 0);

  // On a fixed drive, No to replacing a piece ends the split instead of asking again.
  const std::string one = dir_ + "\\ONE.DAT";
  WriteAllBytes(one, {1, 2, 3});
  uint16_t error = 0;
  // The same master now gets a member, so the next split has to write piece 1, whose name is
  // already taken.
  ASSERT_NE(AppendArchiveFile(empty.c_str(), one.c_str(), &error, job), 0u);
  WriteAllBytes(ArchivePieceName(target.c_str(), "SHOW", 1), {9});
  platform::ScriptMessageBoxAnswer(IDNO);
  const int boxes = platform::MessageBoxCount();
  EXPECT_FALSE(WriteDisketteArchive(empty.c_str(), "SHOW", target.c_str(), job));
  EXPECT_EQ(platform::MessageBoxCount(), boxes + 1);
  // After the No, the old piece must still hold its single byte.
  EXPECT_EQ(ReadAllBytes(ArchivePieceName(target.c_str(), "SHOW", 1)), (std::vector<uint8_t>{9}));
}

TEST_F(DiskettesTest, AFileIsCarriedOnce) {
  const std::string a = dir_ + "\\A.WAV";
  WriteAllBytes(a, {1, 2, 3});
  DisketteJob job;
  EXPECT_TRUE(AddDisketteFile(a, job));
  EXPECT_TRUE(AddDisketteFile("a.wav", job));  // beside the program: the same file
  EXPECT_EQ(job.files.size(), 1u);
  // The second call succeeds but adds neither an entry nor its 3 bytes.
  EXPECT_EQ(job.totalSize, 3u);
  platform::ScriptMessageBoxAnswer(IDOK);
  EXPECT_FALSE(AddDisketteFile(dir_ + "\\MISSING.WAV", job));
  // Only the start of the message is compared.
  EXPECT_EQ(platform::LastMessageBoxText().rfind("Unable to find file", 0), 0u);
}

}  // namespace

namespace {

using namespace showmedia;
using showmedia_test::NewTempPath;
using showmedia_test::ReadAllBytes;
using showmedia_test::WriteAllBytes;

// The record list holds one record of each kind that can name media, so a kind the packer passed
// over would show as a missing member.
TEST_F(DiskettesTest, AShowIsCarriedWithEveryMediaFileItPlays) {
  WriteAllBytes(dir_ + "\\velaro.300", std::vector<uint8_t>(500, 0x56));
  for (const char* f : {"\\A.WAV", "\\B.MID", "\\C.FLC"}) WriteAllBytes(dir_ + f, {1, 2, 3, 4});
  const std::string target = dir_ + "\\DISK";
  ASSERT_TRUE(foundation::MakeDirectory(target.c_str()));
  const std::string show = dir_ + "\\MYSHOW.EXE";
  ShowArchiveFile out;
  ASSERT_TRUE(OpenShowArchive(show.c_str(), 0x1001, 0, nullptr, out));
  // This offset goes into the slide's entry and is the link from the show header to its record
  // list.
  const uint32_t at = uint32_t(SeekShowArchive(*out.archive, 0, 1));
  {
    CScriptRecList list;
    auto sound = std::make_unique<CFGSoundProps>();
    sound->SetFileName("A.WAV");
    sound->SetDeviceType(3);
    list.Add(std::move(sound));
    auto anim = std::make_unique<CAnimationProps>();
    anim->SetFileName("C.FLC");
    anim->SetDeviceType(4);
    list.Add(std::move(anim));
    // The file name sits one level deeper here, in the media object owned by the hyperlink.
    auto link = std::make_unique<CHyperlinkRec>();
    link->kind = CHyperlinkRec::kindMedia;
    link->media = std::make_unique<CMCIProps>();
    link->media->SetFileName("B.MID");
    link->media->SetDeviceType(1);
    list.Add(std::move(link));
    auto cd = std::make_unique<CBKSoundProps>();
    cd->SetDeviceType(2);  // CD audio: no file
    list.Add(std::move(cd));
    out.archive->WriteObject(&list);
  }
  out.dataOffset = uint32_t(SeekShowArchive(*out.archive, 0, 1));
  CScriptInfo info;
  info.prefs = std::make_unique<CVelaroPrefs>();
  info.slides = std::make_unique<CObArray>();
  auto entry = std::make_unique<CSlideInfo>();
  entry->recordOffset = at;
  info.slides->Add(std::move(entry));
  out.archive->WriteObject(&info);
  CloseShowArchive(out);

  const int boxes = platform::MessageBoxCount();
  ASSERT_TRUE(PackShowForDiskettes(show.c_str(), target.c_str(), 0));
  EXPECT_EQ(platform::MessageBoxCount(), boxes);
  const auto piece = ReadAllBytes(ArchivePieceName(target.c_str(), "MYSHOW", 1));
  // Three media files and the show itself make four members; the CD record adds none.
  EXPECT_EQ(piece[12], 4);
  const std::string text(piece.begin(), piece.end());
  // Names are stored unpacked in the member headers, so a plain text search finds them.
  for (const char* name : {"A.WAV", "C.FLC", "B.MID", "MYSHOW.EXE"})
    EXPECT_NE(text.find(name), std::string::npos) << name;
  EXPECT_EQ(foundation::FileExists((target + "\\loadshow.exe").c_str()), 1);

  // A media file that is gone ends the run with its message.
  foundation::DeleteFileByName((dir_ + "\\B.MID").c_str());
  platform::ScriptMessageBoxAnswer(IDOK);
  platform::ScriptMessageBoxAnswer(IDYES);
  EXPECT_FALSE(PackShowForDiskettes(show.c_str(), target.c_str(), 0));
  EXPECT_EQ(platform::LastMessageBoxText(), "Unable to find file B.MID");
}

}  // namespace
