// Metafiles: the bytes a recording DC writes, playback and enumeration, a real
// metafile reader's view of them, and damaged metafiles.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/tests/gdi_test_util.h"

extern char** environ;

namespace {

using gditest::MemDC;

constexpr int kW = 120, kH = 90;

uint16_t W16(const std::vector<uint8_t>& b, size_t at) {
  return uint16_t(b[at] | b[at + 1] << 8);
}
uint32_t W32(const std::vector<uint8_t>& b, size_t at) {
  return W16(b, at) | uint32_t(W16(b, at + 2)) << 16;
}

std::vector<uint8_t> Bits(HMETAFILE mf) {
  HMETAFILE copy = CopyMetaFile(mf, nullptr);
  HGLOBAL g = GetMetaFileBits(copy);
  const uint8_t* p = static_cast<const uint8_t*>(GlobalLock(g));
  std::vector<uint8_t> out(p, p + GlobalSize(g));
  GlobalUnlock(g);
  GlobalFree(g);
  return out;
}

HMETAFILE FromBits(const std::vector<uint8_t>& b) {
  HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, DWORD(b.size()));
  std::memcpy(GlobalLock(g), b.data(), b.size());
  GlobalUnlock(g);
  HMETAFILE mf = SetMetaFileBits(g);
  if (!mf) GlobalFree(g);
  return mf;
}

struct Record {
  size_t at;
  uint32_t words;
  uint16_t fn;
};

std::vector<Record> Records(const std::vector<uint8_t>& b) {
  std::vector<Record> out;
  for (size_t at = 18; at + 6 <= b.size();) {
    Record r{at, W32(b, at), W16(b, at + 4)};
    out.push_back(r);
    if (r.fn == 0 || r.words < 3) break;
    at += size_t(r.words) * 2;
  }
  return out;
}

// A 24-bit DIB of 32 x 24 pixels in four colour quadrants.
struct Dib {
  static constexpr int kDW = 32, kDH = 24, kStride = kDW * 3;
  std::vector<uint32_t> store;
  BITMAPINFO* info;
  uint8_t* bits;
  Dib() : store(10 + kStride * kDH / 4) {
    info = reinterpret_cast<BITMAPINFO*>(store.data());
    info->bmiHeader = BITMAPINFOHEADER{40, kDW, kDH, 1, 24, BI_RGB, kStride * kDH, 0, 0, 0, 0};
    bits = reinterpret_cast<uint8_t*>(store.data()) + 40;
    for (int y = 0; y < kDH; ++y)
      for (int x = 0; x < kDW; ++x) {
        // Rows are bottom-up: row 0 is the bottom.
        bool top = y >= kDH / 2, left = x < kDW / 2;
        uint32_t c = top ? (left ? 0xFF0000 : 0x0000FF) : (left ? 0x00FF00 : 0xFFFF00);
        uint8_t* p = bits + y * kStride + x * 3;
        p[0] = uint8_t(c), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c >> 16);
      }
  }
};

// The scene: a wide pen, a solid brush, a polygon, an ellipse, a DIB.
void DrawScene(HDC dc) {
  HPEN pen = CreatePen(PS_SOLID, 3, RGB(200, 0, 0));
  HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  POINT tri[3] = {{10, 80}, {50, 10}, {90, 80}};
  Polygon(dc, tri, 3);
  HBRUSH hatch = CreateSolidBrush(RGB(0, 128, 0));
  SelectObject(dc, hatch);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  Ellipse(dc, 60, 20, 110, 60);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(hatch);
  DeleteObject(brush);
  DeleteObject(pen);
  Dib dib;
  StretchDIBits(dc, 80, 62, 32, 24, 0, 0, 32, 24, dib.bits, dib.info, DIB_RGB_COLORS, SRCCOPY);
  HFONT font = CreateFont(-14, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "DejaVu Sans");
  HGDIOBJ oldFont = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  TextOut(dc, 2, 2, "Ink", 3);
  SelectObject(dc, oldFont);
  DeleteObject(font);
}

HMETAFILE RecordScene(bool background = false) {
  HDC mdc = CreateMetaFile(nullptr);
  SetMapMode(mdc, MM_ANISOTROPIC);
  SetWindowOrg(mdc, 0, 0);
  SetWindowExt(mdc, kW, kH);
  // A white background, so that a reader that fits the drawing to its frame
  // keeps the scale at 1.
  if (background) PatBlt(mdc, 0, 0, kW, kH, WHITENESS);
  DrawScene(mdc);
  return CloseMetaFile(mdc);
}

// What playback into a white memory DC of the scene's size draws.
std::vector<uint32_t> Played(HMETAFILE mf) {
  MemDC m(kW, kH, 32);
  SetMapMode(m.dc, MM_ANISOTROPIC);
  SetViewportExt(m.dc, kW, kH);
  PlayMetaFile(m.dc, mf);
  std::vector<uint32_t> px;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) px.push_back(m.Rgb(x, y));
  return px;
}

std::string HostOf(const char* dos) {
  std::string host;
  EXPECT_TRUE(platform::DosToHostPath(dos, platform::NameCodePage::Ansi, host, nullptr));
  return host;
}

// Runs a program with an argument vector; its exit status and standard error.
int RunTool(const std::vector<std::string>& args, std::string& err) {
  std::string errFile = testkit::Home() + "/run.err";
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  err = testkit::ReadHostFile(errFile);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(MetafileBytes, HeaderRecordsAndObjectSlots) {
  HMETAFILE mf = RecordScene();
  ASSERT_NE(mf, 0);
  std::vector<uint8_t> b = Bits(mf);
  DeleteMetaFile(mf);
  ASSERT_GE(b.size(), 18u);
  EXPECT_EQ(W16(b, 0), 1);
  EXPECT_EQ(W16(b, 2), 9);
  EXPECT_EQ(W16(b, 4), 0x0300);
  EXPECT_EQ(W32(b, 6) * 2, b.size());
  std::vector<Record> recs = Records(b);
  ASSERT_FALSE(recs.empty());
  EXPECT_EQ(recs.back().fn, 0);
  EXPECT_EQ(recs.back().words, 3u);
  uint32_t maxRec = 0;
  for (const Record& r : recs) maxRec = std::max(maxRec, r.words);
  EXPECT_EQ(W32(b, 12), maxRec);
  // The functions in order, and the slots: pen 0, brush 1, hatch 2, the stock
  // pen 3 and the DC's first brush (white) 4; deleting frees the slot.
  std::vector<uint16_t> fns;
  for (const Record& r : recs) fns.push_back(r.fn);
  std::vector<uint16_t> want = {0x0103, 0x020B, 0x020C, 0x02FA, 0x012D, 0x02FC, 0x012D,
                                0x0324, 0x02FC, 0x012D, 0x02FA, 0x012D, 0x0418, 0x02FC,
                                0x012D, 0x012D, 0x01F0, 0x01F0, 0x01F0, 0x0F43, 0x02FB,
                                0x012D, 0x0102, 0x0521, 0x02FB, 0x012D, 0x01F0, 0x0000};
  EXPECT_EQ(fns, want);
  auto param = [&](size_t i, int k) { return W16(b, recs[i].at + 6 + size_t(k) * 2); };
  EXPECT_EQ(param(4, 0), 0);   // the pen's slot
  EXPECT_EQ(param(6, 0), 1);   // the brush
  EXPECT_EQ(param(9, 0), 2);   // the green brush
  EXPECT_EQ(param(11, 0), 3);  // the stock pen
  EXPECT_EQ(param(14, 0), 4);  // back to the white brush, then the black pen
  EXPECT_EQ(param(15, 0), 3);
  EXPECT_EQ(param(16, 0), 2);  // the green brush deleted
  EXPECT_EQ(param(21, 0), 0);  // the font takes the lowest free slot
  EXPECT_EQ(param(25, 0), 1);  // the stock font the next one
  EXPECT_EQ(W16(b, 10), 5);    // object slots
  // The font record: the LOGFONT, its face name padded to the record's end.
  EXPECT_EQ(recs[20].words, 3u + 25u);
  EXPECT_EQ(int16_t(param(20, 0)), -14);
  EXPECT_EQ(param(20, 4), FW_BOLD);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + recs[20].at + 6 + 18)),
            "DejaVu Sans");
  // TextOut: count, the characters padded to a word, then y and x.
  EXPECT_EQ(param(23, 0), 3);
  EXPECT_EQ(param(23, 1), 'I' | 'n' << 8);
  EXPECT_EQ(param(23, 2), 'k');
  EXPECT_EQ(param(23, 3), 2);
  // The pen record: style, width, colour low and high words.
  EXPECT_EQ(recs[3].words, 8u);
  EXPECT_EQ(param(3, 1), 3);
  EXPECT_EQ(param(3, 3), 200);
  // Rectangle-like records store their parameters last first.
  EXPECT_EQ(param(12, 0), 60);  // bottom
  EXPECT_EQ(param(12, 3), 60);  // left
  // The polygon: count then the points in order.
  EXPECT_EQ(param(7, 0), 3);
  EXPECT_EQ(param(7, 1), 10);
  EXPECT_EQ(param(7, 2), 80);
  // StretchDIB: raster operation low word first, then the DIB after 11 words.
  EXPECT_EQ(W32(b, recs[19].at + 6), SRCCOPY);
  EXPECT_EQ(W32(b, recs[19].at + 6 + 22), 40u);
}

TEST(MetafileBytes, SlotReuseAfterDeleteAndTechnology) {
  HDC mdc = CreateMetaFile(nullptr);
  EXPECT_EQ(GetDeviceCaps(mdc, TECHNOLOGY), DT_METAFILE);
  HPEN a = CreatePen(PS_SOLID, 1, 0), b = CreatePen(PS_DASH, 1, 0);
  SelectObject(mdc, a);
  SelectObject(mdc, b);
  SelectObject(mdc, GetStockObject(BLACK_PEN));
  DeleteObject(a);  // frees slot 0
  HBRUSH c = CreateSolidBrush(RGB(1, 2, 3));
  SelectObject(mdc, c);  // takes slot 0 again
  const char note[] = "comment";
  EXPECT_EQ(Escape(mdc, MFCOMMENT, sizeof note, note, nullptr), 1);
  HMETAFILE mf = CloseMetaFile(mdc);
  DeleteObject(b);
  DeleteObject(c);
  std::vector<uint8_t> bytes = Bits(mf);
  DeleteMetaFile(mf);
  std::vector<Record> recs = Records(bytes);
  ASSERT_EQ(recs.size(), 11u);
  EXPECT_EQ(recs[6].fn, 0x01F0);
  EXPECT_EQ(W16(bytes, recs[6].at + 6), 0);
  EXPECT_EQ(recs[7].fn, 0x02FC);
  EXPECT_EQ(recs[8].fn, 0x012D);
  EXPECT_EQ(W16(bytes, recs[8].at + 6), 0);
  EXPECT_EQ(recs[9].fn, 0x0626);
  EXPECT_EQ(W16(bytes, recs[9].at + 6), MFCOMMENT);
  EXPECT_EQ(W16(bytes, recs[9].at + 8), sizeof note);
  EXPECT_EQ(std::memcmp(bytes.data() + recs[9].at + 10, note, sizeof note), 0);
  EXPECT_EQ(W16(bytes, 10), 3);
}

TEST(MetafileBytes, SavedStatesAndSelectionsOfTheRecordingDC) {
  HDC mdc = CreateMetaFile(nullptr);
  HPEN pen = CreatePen(PS_DOT, 1, 0);
  // Saves and restores balance: the DC can go on saving for as long as it likes.
  for (int i = 0; i < 1500; ++i) {
    ASSERT_NE(SaveDC(mdc), 0) << i;
    EXPECT_EQ(SelectObject(mdc, pen), GetStockObject(BLACK_PEN));
    EXPECT_TRUE(RestoreDC(mdc, -1));
  }
  EXPECT_EQ(SelectObject(mdc, pen), GetStockObject(BLACK_PEN));
  HMETAFILE mf = CloseMetaFile(mdc);
  DeleteObject(pen);
  std::vector<uint8_t> b = Bits(mf);
  DeleteMetaFile(mf);
  // One pen record, selected 1501 times, between 1500 saves and restores.
  size_t pens = 0, restores = 0;
  for (const Record& r : Records(b)) {
    pens += r.fn == 0x02FA;
    restores += r.fn == 0x0127;
  }
  EXPECT_EQ(pens, 1u);
  EXPECT_EQ(restores, 1500u);
}

TEST(MetafilePlay, DrawsTheSceneAsDirectDrawingDoes) {
  HMETAFILE mf = RecordScene();
  std::vector<uint32_t> played = Played(mf);
  DeleteMetaFile(mf);
  MemDC m(kW, kH, 32);
  DrawScene(m.dc);
  int differ = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) differ += played[size_t(y * kW + x)] != m.Rgb(x, y);
  EXPECT_EQ(differ, 0);
  EXPECT_EQ(played[size_t(70 * kW + 50)], 0x0000FFu);  // inside the polygon
}

struct Visit {
  std::vector<std::pair<uint16_t, uint32_t>> seen;
  UINT objects = 0;
};

int CALLBACK Replay(HDC dc, HANDLETABLE* table, METARECORD* rec, int objects, LPARAM data) {
  auto* v = reinterpret_cast<Visit*>(data);
  v->seen.emplace_back(rec->rdFunction, rec->rdSize);
  v->objects = UINT(objects);
  PlayMetaFileRecord(dc, table, rec, UINT(objects));
  return 1;
}

TEST(MetafilePlay, EnumVisitsRecordsInOrderAndRecordPlayMatches) {
  HMETAFILE mf = RecordScene();
  std::vector<uint8_t> b = Bits(mf);
  std::vector<uint32_t> played = Played(mf);
  MemDC m(kW, kH, 32);
  SetMapMode(m.dc, MM_ANISOTROPIC);
  SetViewportExt(m.dc, kW, kH);
  Visit v;
  EXPECT_TRUE(EnumMetaFile(m.dc, mf, Replay, reinterpret_cast<LPARAM>(&v)));
  DeleteMetaFile(mf);
  std::vector<Record> recs = Records(b);
  ASSERT_EQ(v.seen.size() + 1, recs.size());  // the end record is not handed over
  for (size_t i = 0; i < v.seen.size(); ++i) {
    EXPECT_EQ(v.seen[i].first, recs[i].fn) << i;
    EXPECT_EQ(v.seen[i].second, recs[i].words) << i;
  }
  EXPECT_EQ(v.objects, 5u);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      ASSERT_EQ(m.Rgb(x, y), played[size_t(y * kW + x)]) << x << "," << y;
}

// Regions, clipping, hatched and pattern brushes, a blit from a memory DC and
// the state records: what playback draws equals drawing directly.
void DrawRegionsAndPatterns(HDC dc) {
  SetBkColor(dc, RGB(255, 255, 0));
  HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 128));
  HRGN rgn = CreateEllipticRgn(5, 5, 60, 45);
  FillRgn(dc, rgn, hatch);
  FrameRgn(dc, rgn, GetStockObject(BLACK_BRUSH), 2, 2);
  HBITMAP bm = CreateBitmap(8, 8, 1, 1, nullptr);
  HDC mem = CreateCompatibleDC(0);
  HGDIOBJ oldBm = SelectObject(mem, bm);
  PatBlt(mem, 0, 0, 8, 8, WHITENESS);
  PatBlt(mem, 0, 0, 4, 4, BLACKNESS);
  HBRUSH pattern = CreatePatternBrush(bm);
  SaveDC(dc);
  HRGN clip = CreateRectRgn(60, 10, 110, 80);
  SelectClipRgn(dc, clip);
  ExcludeClipRect(dc, 80, 30, 90, 40);
  HGDIOBJ oldBrush = SelectObject(dc, pattern);
  Ellipse(dc, 50, 0, 120, 90);
  RestoreDC(dc, -1);
  BitBlt(dc, 10, 60, 8, 8, mem, 0, 0, SRCCOPY);
  SetROP2(dc, R2_NOT);
  MoveToEx(dc, 0, 88, nullptr);
  LineTo(dc, 119, 50);
  SelectObject(dc, oldBrush);
  SelectObject(mem, oldBm);
  DeleteDC(mem);
  DeleteObject(pattern);
  DeleteObject(bm);
  DeleteObject(clip);
  DeleteObject(rgn);
  DeleteObject(hatch);
}

// A record deleting an object that is not selected leaves the selected one
// alone, and neither playback nor enumeration leaves an object behind.
TEST(MetafilePlay, DeletingAnUnselectedObjectKeepsTheSelectedOne) {
  HDC mdc = CreateMetaFile(nullptr);
  HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  HPEN blue = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
  HFONT big = CreateFont(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  HFONT small = CreateFont(-8, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  SelectObject(mdc, red);
  SelectObject(mdc, blue);
  SelectObject(mdc, big);
  SelectObject(mdc, small);
  DeleteObject(red);  // recorded while blue is selected
  DeleteObject(big);
  MoveToEx(mdc, 0, 5, nullptr);
  LineTo(mdc, 20, 5);
  SelectObject(mdc, GetStockObject(BLACK_PEN));
  SelectObject(mdc, GetStockObject(SYSTEM_FONT));
  DeleteObject(blue);
  DeleteObject(small);
  HMETAFILE mf = CloseMetaFile(mdc);
  { MemDC first(1, 1, 32); }  // the stock objects a DC needs are made once
  size_t before = platform::OpenGdiObjects();
  {
    MemDC m(24, 10, 32);
    EXPECT_TRUE(PlayMetaFile(m.dc, mf));
    EXPECT_EQ(m.Rgb(10, 5), 0x0000FFu);
  }
  {
    MemDC m(24, 10, 32);
    Visit v;
    EXPECT_TRUE(EnumMetaFile(m.dc, mf, Replay, reinterpret_cast<LPARAM>(&v)));
    EXPECT_EQ(m.Rgb(10, 5), 0x0000FFu);
  }
  EXPECT_EQ(platform::OpenGdiObjects(), before);
  DeleteMetaFile(mf);
}

TEST(MetafilePlay, RegionsPatternsAndBlitsPlayAsDrawn) {
  HDC mdc = CreateMetaFile(nullptr);
  DrawRegionsAndPatterns(mdc);
  HMETAFILE mf = CloseMetaFile(mdc);
  ASSERT_NE(mf, 0);
  std::vector<uint8_t> b = Bits(mf);
  std::vector<uint16_t> fns;
  for (const Record& r : Records(b)) fns.push_back(r.fn);
  for (uint16_t fn : {0x06FF, 0x0228, 0x0429, 0x012C, 0x0142, 0x0B41})
    EXPECT_NE(std::find(fns.begin(), fns.end(), fn), fns.end()) << std::hex << fn;
  MemDC played(kW, kH, 32), direct(kW, kH, 32);
  EXPECT_TRUE(PlayMetaFile(played.dc, mf));
  DeleteMetaFile(mf);
  DrawRegionsAndPatterns(direct.dc);
  int differ = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) differ += played.Rgb(x, y) != direct.Rgb(x, y);
  EXPECT_EQ(differ, 0);
}

// Metafiles with random damage: every one is refused or played without a read
// outside its bits (the sanitizers watch), and the objects it made are freed.
TEST(MetafileDamage, RandomDamagePlaysSafely) {
  HMETAFILE mf = RecordScene();
  std::vector<uint8_t> good = Bits(mf);
  DeleteMetaFile(mf);
  EXPECT_EQ(CopyMetaFile(0, nullptr), 0);
  uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  MemDC m(kW, kH, 32);
  for (int round = 0; round < 400; ++round) {
    std::vector<uint8_t> b = good;
    int hits = 1 + int(next() % 6);
    for (int i = 0; i < hits; ++i) {
      size_t at = 18 + next() % (b.size() - 18);
      b[at] = uint8_t(next());
    }
    if (round % 7 == 0) b.resize(18 + next() % (b.size() - 18));
    HMETAFILE bad = FromBits(b);
    if (!bad) continue;
    PlayMetaFile(m.dc, bad);
    Visit v;
    EnumMetaFile(m.dc, bad, Replay, reinterpret_cast<LPARAM>(&v));
    DeleteMetaFile(bad);
  }
}

TEST(MetafileFiles, DiskMetafileRoundTripAndBitsHandOver) {
  HDC mdc = CreateMetaFile("C:\\SCENE.WMF");
  ASSERT_NE(mdc, 0);
  DrawScene(mdc);
  HMETAFILE disk = CloseMetaFile(mdc);
  ASSERT_NE(disk, 0);
  std::string host = HostOf("C:\\SCENE.WMF");
  std::string file = testkit::ReadHostFile(host);
  std::vector<uint8_t> b = Bits(disk);
  EXPECT_EQ(file, std::string(b.begin(), b.end()));
  HMETAFILE again = GetMetaFile("c:\\scene.wmf");
  ASSERT_NE(again, 0);
  EXPECT_EQ(Bits(again), b);
  // GetMetaFileBits hands the metafile over: the handle is gone.
  HGLOBAL g = GetMetaFileBits(again);
  EXPECT_NE(g, 0);
  EXPECT_FALSE(DeleteMetaFile(again));
  HMETAFILE back = SetMetaFileBits(g);
  EXPECT_EQ(Bits(back), b);
  EXPECT_TRUE(DeleteMetaFile(back));
  EXPECT_TRUE(DeleteMetaFile(disk));
  EXPECT_EQ(GetMetaFile("C:\\NONE.WMF"), 0);
  EXPECT_EQ(CreateMetaFile("C:\\NO\\SUCH\\DIR\\X.WMF"), 0);
}

// The placeable header some readers need: key, frame, units per inch, checksum.
std::string Placeable(int right, int bottom, int inch) {
  uint16_t w[10] = {0xCDD7,           0x9AC6,         0, 0, 0, uint16_t(right),
                    uint16_t(bottom), uint16_t(inch), 0, 0};
  uint16_t sum = 0;
  for (uint16_t x : w) sum ^= x;
  std::string s;
  for (uint16_t x : w) s += char(x & 0xFF), s += char(x >> 8);
  s += char(sum & 0xFF), s += char(sum >> 8);
  return s;
}

TEST(MetafileReader, ReadsAndRendersAsPlayback) {
  HMETAFILE mf = RecordScene(true);
  std::vector<uint8_t> b = Bits(mf);
  std::vector<uint32_t> played = Played(mf);
  DeleteMetaFile(mf);
  std::string wmf = testkit::Home() + "/scene.wmf";
  testkit::WriteHostFile(wmf, Placeable(kW, kH, 72) + std::string(b.begin(), b.end()));
  std::string err;
  std::string svg = testkit::Home() + "/scene.svg";
  ASSERT_EQ(RunTool({"wmf2svg", "-o", svg, wmf}, err), 0) << err;
  EXPECT_EQ(err.find("rror"), std::string::npos) << err;
  std::string png = testkit::Home() + "/scene.png";
  ASSERT_EQ(RunTool({"wmf2gd", "-t", "png", "-o", png, wmf}, err), 0) << err;
  EXPECT_EQ(err.find("rror"), std::string::npos) << err;
  platform::RgbImage img;
  ASSERT_TRUE(platform::ReadPng(png, img));
  ASSERT_EQ(img.width, kW);
  ASSERT_EQ(img.height, kH);
  // The reader rasterises edges and wide pens its own way, so pixels may differ
  // along edges: at most 4 % of the pixels may differ by more than 64 in a
  // channel. Its raster back end leaves ellipses unfilled and it draws text in faces
  // of its own, so the ellipse's and the text's boxes are left out here and its geometry and fill
  // are read from the SVG instead.
  int differ = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      if (x >= 58 && x < 112 && y >= 18 && y < 62) continue;
      if (x < 40 && y < 20) continue;  // the text: the reader has faces of its own
      uint32_t a = played[size_t(y * kW + x)], c = img.pixels[size_t(y * kW + x)];
      int d = 0;
      for (int s = 0; s < 24; s += 8)
        d = std::max(d, std::abs(int((a >> s) & 255) - int((c >> s) & 255)));
      differ += d > 64;
    }
  EXPECT_LE(differ, kW * kH * 4 / 100) << differ;
  std::string text = testkit::ReadHostFile(svg);
  EXPECT_NE(text.find("<ellipse cx=\"85.000000\" cy=\"40.000000\" rx=\"25.000000\" "
                      "ry=\"20.000000\""),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("fill:green"), std::string::npos);
  EXPECT_NE(text.find(">Ink</text>"), std::string::npos) << text;
  EXPECT_NE(text.find("fill:blue"), std::string::npos);
}

TEST(MetafileDamage, RefusesBadHeadersAndBadRecordsAlone) {
  HMETAFILE mf = RecordScene();
  std::vector<uint8_t> good = Bits(mf);
  DeleteMetaFile(mf);
  std::vector<Record> recs = Records(good);
  // Headers: wrong type, header size, version, a size beyond the bits, a record
  // running past the end.
  for (auto [at, value] : std::vector<std::pair<size_t, uint16_t>>{
           {0, 7}, {2, 8}, {4, 0x0200}, {6, 0xFFFF}, {recs[7].at, 0x7FFF}, {recs[7].at, 2}}) {
    std::vector<uint8_t> b = good;
    b[at] = uint8_t(value), b[at + 1] = uint8_t(value >> 8);
    EXPECT_EQ(FromBits(b), 0) << at;
  }
  std::vector<uint8_t> cut(good.begin(), good.begin() + 17);
  EXPECT_EQ(FromBits(cut), 0);
  // Records: a polygon claiming more points than it holds, a selection of a slot
  // beyond the table, a DIB larger than its record. Each is refused alone.
  std::vector<uint8_t> b = good;
  b[recs[7].at + 6] = 200;             // polygon count
  b[recs[9].at + 6] = 50;              // select slot 50
  b[recs[19].at + 6 + 22 + 8] = 0x60;  // DIB height 64
  HMETAFILE bad = FromBits(b);
  ASSERT_NE(bad, 0);
  std::vector<uint32_t> px = Played(bad);
  DeleteMetaFile(bad);
  EXPECT_EQ(px[size_t(70 * kW + 50)], 0xFFFFFFu);  // no polygon
  EXPECT_EQ(px[size_t(75 * kW + 85)], 0xFFFFFFu);  // no DIB
  // The ellipse still draws, with the brush last selected (the blue one).
  EXPECT_EQ(px[size_t(40 * kW + 85)], 0x0000FFu);
  // PlayMetaFileRecord refuses a record too short for its function.
  MemDC m(8, 8, 32);
  uint16_t shortRect[5] = {5, 0, 0x041B, 4, 4};  // a rectangle with two parameters
  PlayMetaFileRecord(m.dc, nullptr, reinterpret_cast<METARECORD*>(shortRect), 0);
  EXPECT_EQ(m.Rgb(0, 0), 0xFFFFFFu);
}

// Every record cut short, in a buffer of exactly its claimed size (so that the
// sanitizer sees any read past it), and every object reference pointed past the
// table, is refused on its own: a scratch DC stays white and the intact records
// still play as the whole metafile does.
struct Truncating {
  HDC scratch;
  int records = 0;
};

int CALLBACK PlayCutsThenRecord(HDC dc, HANDLETABLE* table, METARECORD* rec, int objects,
                                LPARAM data) {
  auto* t = reinterpret_cast<Truncating*>(data);
  ++t->records;
  const uint32_t words = rec->rdSize;
  const auto* w = reinterpret_cast<const uint16_t*>(rec);
  // A table of its own, so that objects made by a damaged record cannot take
  // the slots of the real ones.
  std::vector<HGDIOBJ> own(size_t(std::max(objects, 1)));
  std::memcpy(own.data(), table->objectHandle, sizeof(HGDIOBJ) * size_t(objects));
  const std::vector<HGDIOBJ> before = own;
  auto play = [&](std::vector<uint16_t> cut) {
    PlayMetaFileRecord(t->scratch, reinterpret_cast<HANDLETABLE*>(own.data()),
                       reinterpret_cast<METARECORD*>(cut.data()), UINT(objects));
  };
  for (uint32_t n = 3; n < words; ++n) {
    std::vector<uint16_t> cut(w, w + n);
    cut[0] = uint16_t(n), cut[1] = 0;
    play(std::move(cut));
  }
  const uint16_t slotUsers[] = {0x012D, 0x01F0, 0x0234, 0x012C, 0x0228, 0x0429, 0x012B, 0x012A};
  if (words > 3 && std::find(std::begin(slotUsers), std::end(slotUsers), rec->rdFunction) !=
                       std::end(slotUsers)) {
    for (uint16_t slot : {uint16_t(objects), uint16_t(0xFFFF)}) {
      std::vector<uint16_t> bad(w, w + words);
      bad[3] = slot;
      play(std::move(bad));
      if (words > 4) {  // the brush of a region fill
        bad = std::vector<uint16_t>(w, w + words);
        bad[4] = slot;
        play(std::move(bad));
      }
    }
  }
  for (size_t i = 0; i < own.size(); ++i)
    if (own[i] && (i >= before.size() || own[i] != before[i])) DeleteObject(own[i]);
  PlayMetaFileRecord(dc, table, rec, UINT(objects));
  return 1;
}

TEST(MetafileDamage, ShortRecordsAndBadSlotsAreRefusedOneByOne) {
  HDC rdc = CreateMetaFile(nullptr);
  DrawRegionsAndPatterns(rdc);
  HMETAFILE regions = CloseMetaFile(rdc);
  for (HMETAFILE mf : {RecordScene(), regions}) {
    ASSERT_NE(mf, 0);
    std::vector<uint32_t> played = Played(mf);
    MemDC m(kW, kH, 32), scratch(kW, kH, 32);
    SetMapMode(m.dc, MM_ANISOTROPIC);
    SetViewportExt(m.dc, kW, kH);
    Truncating t{scratch.dc};
    EXPECT_TRUE(EnumMetaFile(m.dc, mf, PlayCutsThenRecord, reinterpret_cast<LPARAM>(&t)));
    EXPECT_GT(t.records, 10);
    DeleteMetaFile(mf);
    int drawn = 0, differ = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        drawn += scratch.Rgb(x, y) != 0xFFFFFFu;
        differ += m.Rgb(x, y) != played[size_t(y * kW + x)];
      }
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(drawn, 0);
  }
}

}  // namespace
