// The import-filter interface as a page-layout host drives it through the loaded library.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/testkit/testkit.h"
#include "renderlib/tests/trellic_fixture.h"
#include "win/metafile.h"

namespace trellictest {
namespace {

using FilterTest = TrellicTest;

FilterFileSpec SpecOf(const std::string& path) {
  FilterFileSpec spec;
  std::memset(&spec, 0x55, sizeof spec);
  std::strncpy(spec.path, path.c_str(), sizeof spec.path - 1);
  spec.path[sizeof spec.path - 1] = '\0';
  return spec;
}

// The bytes of a resource of the loaded library, or nothing when it has none.
std::string ResourceBytes(HINSTANCE module, LPCSTR name, LPCSTR type) {
  const HRSRC found = FindResource(module, name, type);
  if (!found) return {};
  const HGLOBAL loaded = LoadResource(module, found);
  const auto* bytes = static_cast<const char*>(LockResource(loaded));
  std::string copy = bytes ? std::string(bytes, SizeofResource(module, found)) : std::string();
  FreeResource(loaded);
  return copy;
}

void PutWord(std::string& out, uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

// A text NUL-terminated and zero-filled to the width of its field.
void PutText(std::string& out, const std::string& text, size_t width) {
  ASSERT_LT(text.size(), width);
  out += text;
  out.append(width - text.size(), '\0');
}

TEST_F(FilterTest, AHostFindsTheVersionItWasMadeForAndTheKindsOfFile) {
  std::string compatible;
  compatible += '\x41';
  compatible += std::string("Aldus Pagemaker") + '\0';
  compatible += std::string("05.00.00, R1, 5/6/93") + '\0';
  compatible.resize(64, '\0');
  EXPECT_EQ(ResourceBytes(m_library, MAKEINTRESOURCE(1), "COMPATIBLE_COMPONENTS"), compatible);

  WORD a = 0, b = 0, c = 0;
  const WORD version = TR(GETFILTERVERSION)(0, &a, &b, &c);
  std::string types;
  PutWord(types, 18);
  PutWord(types, version);
  PutWord(types, 2);
  PutText(types, "TRELLIC.", 10);
  PutWord(types, 2);
  for (const char* ext : {"IK4", "DRW"}) {
    const size_t start = types.size();
    PutWord(types, 100);
    PutWord(types, 1);
    PutWord(types, a);
    PutWord(types, 0);
    PutWord(types, b);
    PutWord(types, c);
    PutWord(types, version);
    PutWord(types, 0);
    PutText(types, ext, 4);
    PutWord(types, 66);
    PutText(types, std::string("Ornivex Inkstra (") + ext + ")", 64);
    PutWord(types, 14);
    PutWord(types, 3);
    PutText(types, ext, 10);
    EXPECT_EQ(types.size() - start, 100u) << ext;
  }
  types.append(6, '\0');
  ASSERT_EQ(types.size(), 224u);
  EXPECT_EQ(ResourceBytes(m_library, MAKEINTRESOURCE(1000), MAKEINTRESOURCE(1000)), types);
}

TEST_F(FilterTest, TheVersionAndWhichFilesAreDrawings) {
  WORD a = 9, b = 9, c = 9;
  EXPECT_EQ(TR(GETFILTERVERSION)(0, &a, &b, &c), 0x0100);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(c, 2);

  WriteDrawing("C:\\PAGE.IK4", {PageSpec{{LayerSpec{{RectSpec{1, 1, 9, 9, true}}}}}});
  ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("TEXT.TXT"), "Just some words.\r\n"));
  ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("EMPTY.IK4"), ""));
  ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("SHORT.IK4"), "RIFF\x10\0\0\0ONX "));
  const auto isMine = TR(ISTHISMYFILE);
  const struct {
    const char* path;
    int16_t result;
  } cases[] = {{"C:\\PAGE.IK4", 0},
               {"C:\\TEXT.TXT", FILTERERR_NOT_MY_FILE},
               {"C:\\EMPTY.IK4", FILTERERR_NOT_MY_FILE},
               {"C:\\SHORT.IK4", FILTERERR_NOT_MY_FILE},
               {"C:\\NONE.IK4", FILTERERR_NOT_MY_FILE},
               {"", FILTERERR_NOT_MY_FILE}};
  for (const auto& c : cases) {
    const FilterFileSpec spec = SpecOf(c.path);
    EXPECT_EQ(isMine(&spec), c.result) << c.path;
  }
  EXPECT_EQ(isMine(nullptr), FILTERERR_NOT_MY_FILE);
  // A path without its NUL inside the record is no path.
  FilterFileSpec unterminated;
  std::memset(&unterminated, 'A', sizeof unterminated);
  EXPECT_EQ(isMine(&unterminated), FILTERERR_NOT_MY_FILE);
}

TEST_F(FilterTest, OutputIntoMetafilesAndTheHostsContext) {
  WriteDrawing("C:\\PAGE.IK4", {PageSpec{{LayerSpec{{RectSpec{0, 0, 96, 48, true}}}}}});
  const FilterFileSpec spec = SpecOf("C:\\PAGE.IK4");
  const auto output = TR(OUTPUTGR);
  const HCURSOR cursor = GetCursor();

  // In memory: the bits handed over, the rectangle at the metafile resolution.
  FilterPicture picture;
  std::memset(&picture, 0, sizeof picture);
  picture.flags = 0xFF;
  ASSERT_EQ(sizeof picture, 13u);
  ASSERT_EQ(output(0, 0, &spec, nullptr, &picture, nullptr), 0);
  EXPECT_NE(picture.metafileBits, 0);
  EXPECT_EQ(picture.left, 0);
  EXPECT_EQ(picture.top, 0);
  EXPECT_EQ(picture.unitsPerInch, 300);
  EXPECT_EQ(picture.right, 300);
  EXPECT_EQ(picture.bottom, 150);
  EXPECT_EQ(picture.flags, 0xF9);
  EXPECT_EQ(GetCursor(), cursor);
  GlobalFree(HGLOBAL(uintptr_t(picture.metafileBits)));

  // On a file: the file written, the handle field left as it was.
  std::memset(&picture, 0, sizeof picture);
  picture.metafileBits = 0x1234;
  ASSERT_EQ(output(0, 0, &spec, "C:\\PAGE.WMF", &picture, nullptr), 0);
  EXPECT_EQ(picture.metafileBits, 0x1234);
  const std::string wmf = testkit::ReadHostFile(testkit::DriveC("PAGE.WMF"));
  ASSERT_GT(wmf.size(), 18u);
  EXPECT_EQ(wmf.substr(0, 2), std::string("\x01\x00", 2));  // a disk metafile's header

  // Into the host's context, and into one without a window extent.
  HDC screen = GetDC(0);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 120, 80);
  ReleaseDC(0, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  PatBlt(dc, 0, 0, 120, 80, WHITENESS);
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExt(dc, 120, 80);
  SetViewportExt(dc, 120, 80);
  EXPECT_EQ(output(dc, 0, &spec, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(GetPixel(dc, 30, 20), RGB(30, 120, 200));
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  // GDI keeps no zero extent; a context that is gone has none to give.
  EXPECT_EQ(output(dc, 0, &spec, nullptr, nullptr, nullptr), FILTERERR_OUTPUT_FAILED);
  // A file that is no drawing, and no record for the picture.
  const FilterFileSpec none = SpecOf("C:\\NONE.IK4");
  EXPECT_EQ(output(0, 0, &none, nullptr, &picture, nullptr), FILTERERR_OUTPUT_FAILED);
  EXPECT_EQ(output(0, 0, &spec, nullptr, nullptr, nullptr), FILTERERR_OUTPUT_FAILED);
  EXPECT_EQ(GetCursor(), cursor);
}

}  // namespace
}  // namespace trellictest
