// Bitmaps, icons and cursors from this program's resources (tests/resources/
// usertests.rc and the image files beside it), and resources whose bytes do not
// hold what they say.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/module.h"
#include "platform/surface.h"
#include "win/windows.h"

namespace {

HINSTANCE Self() {
  return platform_ThisModule();
}

uint32_t Rgb(int r, int g, int b) {
  return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

// The pixels of a bitmap, read through a memory DC, rows from the top.
std::vector<uint32_t> Pixels(HBITMAP bm, int* width, int* height) {
  BITMAP info{};
  if (!GetObject(bm, sizeof info, &info)) return {};
  *width = info.bmWidth;
  *height = info.bmHeight;
  HDC mem = CreateCompatibleDC(0);
  HGDIOBJ old = SelectObject(mem, bm);
  std::vector<uint32_t> out;
  const platform::Surface* s = platform::SurfaceOfDC(mem);
  for (int y = 0; s && y < info.bmHeight; ++y)
    for (int x = 0; x < info.bmWidth; ++x) out.push_back(s->Rgb(x, y));
  SelectObject(mem, old);
  DeleteDC(mem);
  return out;
}

TEST(LoadBitmap, GivesTheImagesPixelsAtEveryDepth) {
  // The images and colour tables the fixture files hold.
  std::vector<uint32_t> t4, t8 = {Rgb(10, 20, 30), Rgb(200, 0, 0),   Rgb(0, 200, 0),
                                  Rgb(0, 0, 200),  Rgb(123, 45, 67), Rgb(255, 255, 255)};
  for (int i = 0; i < 16; ++i) t4.push_back(Rgb(i * 16, 255 - i * 16, (i * 40) % 256));
  const uint32_t blue = Rgb(0, 0, 255), yellow = Rgb(255, 255, 0);
  struct Case {
    LPCSTR name;
    int width, height;
    std::vector<uint32_t> pixels;
  } cases[] = {
      {MAKEINTRESOURCE(1), 7, 3, {yellow, blue,   yellow, blue,   yellow, blue,   yellow,  //
                                  blue,   blue,   blue,   yellow, yellow, yellow, yellow,  //
                                  yellow, yellow, blue,   blue,   yellow, yellow, blue}},
      {MAKEINTRESOURCE(4),
       5,
       3,
       {t4[0], t4[1], t4[2], t4[3], t4[4], t4[15], t4[14], t4[13], t4[12], t4[11], t4[5], t4[10],
        t4[5], t4[10], t4[7]}},
      {MAKEINTRESOURCE(8),
       5,
       3,
       {t8[0], t8[1], t8[2], t8[3], t8[4], t8[5], t8[4], t8[3], t8[2], t8[1], t8[1], t8[1], t8[5],
        t8[5], t8[0]}},
      {"truecolor",
       5,
       3,
       {Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255), Rgb(12, 34, 56), Rgb(255, 255, 255),
        Rgb(0, 0, 0), Rgb(128, 128, 128), Rgb(1, 2, 3), Rgb(250, 128, 5), Rgb(7, 77, 177),
        Rgb(9, 9, 9), Rgb(90, 90, 90), Rgb(200, 100, 50), Rgb(50, 100, 200), Rgb(0, 255, 255)}},
  };
  for (const Case& c : cases) {
    HBITMAP bm = LoadBitmap(Self(), c.name);
    ASSERT_TRUE(bm) << uintptr_t(c.name);
    int w = 0, h = 0;
    EXPECT_EQ(Pixels(bm, &w, &h), c.pixels) << uintptr_t(c.name);
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(h, c.height);
    BITMAP info{};
    GetObject(bm, sizeof info, &info);
    EXPECT_EQ(info.bmBitsPixel, 32);  // the display's format
    DeleteObject(bm);
  }
}

TEST(LoadBitmap, KeepsBlackAndWhiteMonochromeAndRefusesWhatIsNotThere) {
  HBITMAP bm = LoadBitmap(Self(), MAKEINTRESOURCE(2));
  ASSERT_TRUE(bm);
  BITMAP info{};
  GetObject(bm, sizeof info, &info);
  EXPECT_EQ(info.bmBitsPixel, 1);
  int w = 0, h = 0;
  const uint32_t k = 0, W = 0xFFFFFF;
  EXPECT_EQ(Pixels(bm, &w, &h), (std::vector<uint32_t>{k, W, W, k, W, W, k, k, W, k}));
  DeleteObject(bm);

  EXPECT_EQ(LoadBitmap(Self(), MAKEINTRESOURCE(3)), 0);
  EXPECT_EQ(LoadBitmap(Self(), "NOPE"), 0);
  EXPECT_EQ(LoadBitmap(Self(), nullptr), 0);
  EXPECT_EQ(LoadBitmap(HINSTANCE(Self() + 2), MAKEINTRESOURCE(1)), 0);
}

// The system's pictures: drawn at the sizes of the frame's boxes, scroll
// arrows and menu marks; the marks are monochrome.
TEST(LoadBitmap, DrawsTheSystemsBitmapsForInstanceZero) {
  struct Row {
    UINT id;
    int width, height, bits;
  };
  int box = GetSystemMetrics(SM_CXSIZE), arrow = GetSystemMetrics(SM_CXVSCROLL);
  const Row rows[] = {{OBM_CLOSE, 2 * box, box, 32},    {OBM_RESTORE, box, box, 32},
                      {OBM_ZOOMD, box, box, 32},        {OBM_UPARROW, arrow, arrow, 32},
                      {OBM_LFARROWI, arrow, arrow, 32}, {OBM_COMBO, arrow, arrow, 32},
                      {OBM_CHECK, 13, 13, 1},           {OBM_MNARROW, 13, 13, 1}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.id);
    HBITMAP bm = LoadBitmap(0, MAKEINTRESOURCE(r.id));
    ASSERT_TRUE(bm);
    BITMAP info{};
    GetObject(bm, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, r.width);
    EXPECT_EQ(info.bmHeight, r.height);
    EXPECT_EQ(info.bmBitsPixel, r.bits);
    DeleteObject(bm);
  }
  // The restore button is the caption's: a button face with its highlight.
  HBITMAP restore = LoadBitmap(0, MAKEINTRESOURCE(OBM_RESTORE));
  int w = 0, h = 0;
  std::vector<uint32_t> px = Pixels(restore, &w, &h);
  ASSERT_EQ(px.size(), size_t(w) * size_t(h));
  EXPECT_EQ(px[0], 0xFFFFFFu);
  EXPECT_EQ(px[size_t(3) * size_t(w) + 3], 0xC0C0C0u);
  DeleteObject(restore);
  EXPECT_EQ(LoadBitmap(0, MAKEINTRESOURCE(1)), 0);
  EXPECT_EQ(LoadBitmap(0, "OBM_CLOSE"), 0);
}

// A DC over a 40 x 40 surface of one colour.
struct ColouredDC {
  HDC dc = CreateCompatibleDC(0);
  HBITMAP bm;
  HGDIOBJ old;
  explicit ColouredDC(COLORREF background, int bpp = 32) {
    bm = CreateBitmap(40, 40, 1, UINT(bpp), nullptr);
    old = SelectObject(dc, bm);
    HBRUSH b = CreateSolidBrush(background);
    RECT r{0, 0, 40, 40};
    FillRect(dc, &r, b);
    DeleteObject(b);
  }
  ~ColouredDC() {
    SelectObject(dc, old);
    DeleteObject(bm);
    DeleteDC(dc);
  }
  uint32_t At(int x, int y) const { return platform::SurfaceOfDC(dc)->Rgb(x, y); }
};

TEST(LoadIcon, DrawsTheIconSizedImageThroughItsMasks) {
  HICON icon = LoadIcon(Self(), MAKEINTRESOURCE(1));
  ASSERT_TRUE(icon);
  EXPECT_EQ(LoadIcon(Self(), MAKEINTRESOURCE(1)), icon);
  // The file's 32 x 32 image: its left half red where the AND mask is 0; its
  // right half over a mask of 1s, black (the background stays) above and white
  // (the background inverted) below.
  const COLORREF background = RGB(0x33, 0x66, 0x99);
  ColouredDC d(background);
  ASSERT_TRUE(DrawIcon(d.dc, 4, 4, icon));
  EXPECT_EQ(d.At(4, 4), 0xFF0000u);
  EXPECT_EQ(d.At(19, 35), 0xFF0000u);
  EXPECT_EQ(d.At(20, 4), 0x336699u);
  EXPECT_EQ(d.At(35, 19), 0x336699u);
  EXPECT_EQ(d.At(20, 20), 0x336699u ^ 0xFFFFFFu);
  EXPECT_EQ(d.At(35, 35), 0x336699u ^ 0xFFFFFFu);
  // Outside the icon nothing changed.
  EXPECT_EQ(d.At(3, 3), 0x336699u);
  EXPECT_EQ(d.At(36, 36), 0x336699u);

  // On a 16-colour surface the same masks apply to its palette's colours.
  ColouredDC v(RGB(0, 0, 128), 4);
  ASSERT_TRUE(DrawIcon(v.dc, 4, 4, icon));
  EXPECT_EQ(v.At(10, 10), 0xFF0000u);
  EXPECT_EQ(v.At(30, 10), 0x000080u);
  EXPECT_EQ(v.At(30, 30), 0xFFFF00u);  // dark blue inverted

  EXPECT_EQ(LoadIcon(Self(), MAKEINTRESOURCE(9)), 0);
  EXPECT_EQ(LoadIcon(Self(), "SQUARE"), 0);  // a cursor, not an icon
}

// Records what the display is asked to show.
struct CursorRecorder : platform::DisplayBackend {
  static inline platform::CursorImage s_image;
  static inline int s_images = 0, s_shapes = 0;
  const char* Name() const override { return "recorder"; }
  void Present() override {}
  bool Wait(int) override { return false; }
  void Poll() override {}
  void SetCursorShape(uint16_t, bool) override { ++s_shapes; }
  void SetCursorImage(const platform::CursorImage& image, bool) override {
    s_image = image;
    ++s_images;
  }
};

TEST(LoadCursor, KeepsTheImageAndHotSpotForTheDisplay) {
  HCURSOR cursor = LoadCursor(Self(), "square");
  ASSERT_TRUE(cursor);
  EXPECT_EQ(LoadCursor(Self(), "SQUARE"), cursor);
  EXPECT_EQ(LoadCursor(Self(), MAKEINTRESOURCE(1)), 0);  // an icon, not a cursor

  platform::SetDisplayBackend(std::make_unique<CursorRecorder>());
  CursorRecorder::s_images = CursorRecorder::s_shapes = 0;
  SetCursor(LoadCursor(0, IDC_ARROW));
  SetCursor(cursor);
  EXPECT_EQ(GetCursor(), cursor);
  EXPECT_EQ(CursorRecorder::s_images, 1);
  const platform::CursorImage& img = CursorRecorder::s_image;
  EXPECT_EQ(img.hotX, 5);
  EXPECT_EQ(img.hotY, 7);
  ASSERT_EQ(img.width, 32);
  ASSERT_EQ(img.height, 32);
  ASSERT_EQ(img.andMask.size(), 32u * 32u);
  // A black square in the top left quarter with a white dot at the hot spot;
  // elsewhere the screen shows through.
  EXPECT_EQ(img.andMask[0], 0);
  EXPECT_EQ(img.color[0], 0u);
  EXPECT_EQ(img.andMask[7 * 32 + 5], 0);
  EXPECT_EQ(img.color[7 * 32 + 5], 0xFFFFFFu);
  EXPECT_EQ(img.andMask[20 * 32 + 20], 1);
  EXPECT_EQ(img.color[20 * 32 + 20], 0u);
  // A system cursor is a shape of the display's own. Counted from here: the
  // arrow set above may have been the cursor already, left by an earlier
  // test, and then nothing was shown for it.
  const int shapes = CursorRecorder::s_shapes;
  SetCursor(LoadCursor(0, IDC_ARROW));
  EXPECT_EQ(CursorRecorder::s_shapes, shapes + 1);
  EXPECT_EQ(CursorRecorder::s_images, 1);

  // Drawn with DrawIcon at its own size.
  ColouredDC d(RGB(0, 255, 0));
  ASSERT_TRUE(DrawIcon(d.dc, 0, 0, cursor));
  EXPECT_EQ(d.At(0, 0), 0u);
  EXPECT_EQ(d.At(5, 7), 0xFFFFFFu);
  EXPECT_EQ(d.At(20, 20), 0x00FF00u);
  platform::SetDisplayBackend(nullptr);
}

// A module of hand-made resource bytes, each resource broken in one way.
struct BrokenModule {
  std::vector<std::vector<uint8_t>> blobs;
  std::vector<platform::ResourceEntry> entries;
  platform::ModuleInfo info{};
  HMODULE handle = 0;

  void Add(uint16_t type, uint16_t name, std::vector<uint8_t> bytes) {
    blobs.push_back(std::move(bytes));
    entries.push_back({type, nullptr, name, nullptr, 0, nullptr, 0});
  }
  void Register() {
    for (size_t i = 0; i < entries.size(); ++i) {
      entries[i].data = blobs[i].data();
      entries[i].size = uint32_t(blobs[i].size());
    }
    info = {platform::kModuleInfoVersion, "BROKEN", entries.data(),
            uint32_t(entries.size()),     nullptr,  0};
    handle = platform::RegisterModule(&info);
  }
  ~BrokenModule() { platform::UnregisterModule(handle); }
};

void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v);
  Put16(b, v >> 16);
}

// A packed DIB: header, table of `colors` entries and `bits` bytes.
std::vector<uint8_t> Dib(int w, int h, int bpp, uint32_t colors, size_t bits,
                         uint32_t headerSize = 40) {
  std::vector<uint8_t> b;
  Put32(b, headerSize);
  Put32(b, uint32_t(w));
  Put32(b, uint32_t(h));
  Put16(b, 1);
  Put16(b, uint32_t(bpp));
  Put32(b, 0);
  Put32(b, 0);
  Put32(b, 0);
  Put32(b, 0);
  Put32(b, colors);
  Put32(b, 0);
  b.resize(b.size() + colors * 4 + bits, 0);
  return b;
}

// A group directory of one 32 x 32 image with the given id.
std::vector<uint8_t> Group(bool cursor, uint16_t count, uint16_t id) {
  std::vector<uint8_t> b;
  Put16(b, 0);
  Put16(b, cursor ? 2 : 1);
  Put16(b, count);
  if (cursor) {
    Put16(b, 32);
    Put16(b, 32);
  } else {
    b.push_back(32);
    b.push_back(32);
    b.push_back(2);
    b.push_back(0);
  }
  Put16(b, 1);
  Put16(b, 1);
  Put32(b, 0);
  Put16(b, id);
  return b;
}

TEST(ResourceImages, BrokenBytesLoadAsNothing) {
  // A valid 32 x 32 monochrome icon image: 128 bytes of colour rows and 128 of mask.
  std::vector<uint8_t> good = Dib(32, 64, 1, 2, 256);
  std::vector<uint8_t> hot = {40, 0, 3, 0};  // hot spot (40, 3): outside the image
  hot.insert(hot.end(), good.begin(), good.end());
  std::vector<uint8_t> fine = {1, 0, 3, 0};
  fine.insert(fine.end(), good.begin(), good.end());

  BrokenModule m;
  m.Add(14, 1, Group(false, 1, 1));  // image 1: fine
  m.Add(3, 1, good);
  m.Add(14, 2, Group(false, 2, 1));   // two images, one entry
  m.Add(14, 3, Group(false, 1, 77));  // an image that does not exist
  m.Add(14, 4, Group(false, 1, 4));   // an image one byte short
  m.Add(3, 4, std::vector<uint8_t>(good.begin(), good.end() - 1));
  m.Add(14, 5, Group(false, 1, 5));  // an odd DIB height
  m.Add(3, 5, Dib(32, 63, 1, 2, 256));
  m.Add(14, 6, Group(false, 1, 6));  // a header of the wrong size
  m.Add(3, 6, Dib(32, 64, 1, 2, 256, 12));
  m.Add(14, 7, Group(false, 1, 7));  // more colours than the depth has
  m.Add(3, 7, Dib(32, 64, 1, 3, 256));
  m.Add(14, 8, std::vector<uint8_t>{0, 0, 1, 0});  // a directory cut short
  m.Add(12, 1, Group(true, 1, 1));                 // cursor: fine
  m.Add(1, 1, fine);
  m.Add(12, 2, Group(true, 1, 2));  // hot spot outside
  m.Add(1, 2, hot);
  m.Add(12, 3, Group(true, 1, 3));  // no room for the hot spot
  m.Add(1, 3, std::vector<uint8_t>{1, 0});
  m.Add(2, 1, Dib(5, 3, 8, 4, 24));    // bitmap: fine
  m.Add(2, 2, Dib(5, 3, 8, 4, 23));    // rows one byte short
  m.Add(2, 3, Dib(5, 3, 8, 300, 24));  // too many colours
  m.Add(2, 4, Dib(0, 3, 8, 4, 24));    // no width
  m.Add(2, 5, Dib(5, 3, 7, 0, 24));    // no such depth
  m.Register();
  ASSERT_TRUE(m.handle);
  HINSTANCE h = m.handle;

  EXPECT_TRUE(LoadIcon(h, MAKEINTRESOURCE(1)));
  for (int id = 2; id <= 8; ++id) EXPECT_EQ(LoadIcon(h, MAKEINTRESOURCE(id)), 0) << "icon " << id;
  EXPECT_TRUE(LoadCursor(h, MAKEINTRESOURCE(1)));
  for (int id = 2; id <= 3; ++id)
    EXPECT_EQ(LoadCursor(h, MAKEINTRESOURCE(id)), 0) << "cursor " << id;
  HBITMAP bm = LoadBitmap(h, MAKEINTRESOURCE(1));
  EXPECT_TRUE(bm);
  DeleteObject(bm);
  for (int id = 2; id <= 5; ++id)
    EXPECT_EQ(LoadBitmap(h, MAKEINTRESOURCE(id)), 0) << "bitmap " << id;
}

}  // namespace

namespace {

// A module of one fine icon (1) and one fine cursor (1), registered until it goes.
struct ImageModule : BrokenModule {
  ImageModule() {
    const std::vector<uint8_t> good = Dib(32, 64, 1, 2, 256);
    std::vector<uint8_t> cursor = {1, 0, 3, 0};
    cursor.insert(cursor.end(), good.begin(), good.end());
    Add(14, 1, Group(false, 1, 1));
    Add(3, 1, good);
    Add(12, 1, Group(true, 1, 1));
    Add(1, 1, cursor);
    Register();
  }
};

// Whether the handle still draws its image (a freed one draws nothing and fails).
bool Draws(HICON icon) {
  ColouredDC d(RGB(0, 255, 0));
  return DrawIcon(d.dc, 0, 0, icon) && d.At(0, 0) != 0x00FF00u;
}

TEST(ResourceImages, LoadsAndDestroysNeverRunOutOfHandles) {
  // Loaded and destroyed from one module, and from a module registered and gone each time:
  // far more loads than the table's 255 slots.
  ImageModule kept;
  ASSERT_TRUE(kept.handle);
  for (int k = 0; k < 600; ++k) {
    HICON icon = LoadIcon(kept.handle, MAKEINTRESOURCE(1));
    HCURSOR cursor = LoadCursor(kept.handle, MAKEINTRESOURCE(1));
    ASSERT_TRUE(icon && cursor) << "load " << k;
    ASSERT_TRUE(DestroyIcon(icon));
    ASSERT_TRUE(DestroyCursor(cursor));
  }
  for (int k = 0; k < 400; ++k) {
    ImageModule passing;
    ASSERT_TRUE(passing.handle);
    HICON icon = LoadIcon(passing.handle, MAKEINTRESOURCE(1));
    ASSERT_TRUE(icon) << "module " << k;
    ASSERT_TRUE(LoadCursor(passing.handle, MAKEINTRESOURCE(1))) << "module " << k;
    ASSERT_TRUE(Draws(icon));
  }
}

TEST(ResourceImages, SharedLoadsGoWithTheirLastDestroyOrTheirModule) {
  HICON system = LoadIcon(0, IDI_HAND);
  ASSERT_TRUE(system);
  {
    ImageModule m;
    HICON icon = LoadIcon(m.handle, MAKEINTRESOURCE(1));
    ASSERT_TRUE(icon);
    EXPECT_EQ(LoadIcon(m.handle, MAKEINTRESOURCE(1)), icon);  // one slot for both loads
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_TRUE(Draws(icon));  // the second load still holds it
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_FALSE(Draws(icon));
    EXPECT_FALSE(DestroyIcon(icon));

    // Freed with its module, even while on show, which falls back to no cursor.
    HCURSOR cursor = LoadCursor(m.handle, MAKEINTRESOURCE(1));
    ASSERT_TRUE(cursor);
    HCURSOR before = SetCursor(cursor);
    platform::UnregisterModule(m.handle);
    EXPECT_FALSE(DestroyCursor(cursor));
    EXPECT_NE(GetCursor(), cursor);
    SetCursor(before);
    m.handle = 0;
  }
  // The system's own stay, however often destroyed.
  EXPECT_TRUE(DestroyIcon(system));
  EXPECT_TRUE(DestroyIcon(system));
  EXPECT_EQ(LoadIcon(0, IDI_HAND), system);
}

}  // namespace
