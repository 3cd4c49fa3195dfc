// 3D scenes in drawing files: the rendering library's binding and version check, the
// conversion through it, the warning, and scenes kept hidden without it.
#include "nativefile/scenelibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "document/groupsymbol.h"
#include "document/metafilesymbol.h"
#include "document/objectstream.h"
#include "document/rectshape.h"
#include "document/shapesymbol.h"
#include "foundation/filelib.h"
#include "foundation/format.h"
#include "foundation/libbinding.h"
#include "foundation/upcalls.h"
#include "graphics/rendercontext.h"
#include "nativefile/drawingfile.h"
#include "nativefile/savedocument.h"
#include "nativefile/tests/filefixture.h"
#include "platform/module.h"
#include "stream/tokens.h"

namespace nativefile {
namespace {

namespace fs = std::filesystem;
using namespace filetest;
using namespace streamtest;
using document::CScenePicture;
using document::CScenePlaceholder;
using document::CSymbol;
using document::SharedList;
using foundation::SharedRef;

// One call of the message box as RecordBox received it. The window argument is dropped, so the
// tests can judge text, help number and style only.
struct Box {
  std::string text;
  int16_t help;
  uint16_t style;
};
// Grows with each box until SetUp clears it, so its size counts the boxes shown since the test
// began, over however many reads the test makes.
std::vector<Box> g_boxes;
// Takes the place of the message box through Upcalls::messageBox. It returns 1 at once, so a
// warning is noted without anybody having to answer it.
int16_t RecordBox(const char* text, int16_t help, uint16_t style, HWND) {
  g_boxes.push_back({text, help, style});
  return 1;
}

// Number, byte count and data in a row: Record(0x1001, "abc") is 4 + 4 + 3 = 11 bytes, with 3 as
// its stored length.
std::string Record(uint32_t number, const std::string& data) {
  return Le32(number) + Le32(uint32_t(data.size())) + data;
}

// A scene object as a file holds it, with a record whose stored length is short.
std::string SceneObject(int32_t number, uint32_t classToken, char fill) {
  // The length written is 20 while 38 fill bytes follow, so a reader that trusts the length stops
  // inside the fill. The object is closed by its class token plus one: 0x88000090 ends with
  // 0x88000091.
  return Le32(stream::TOKEN_OBJECT) + Le32(uint32_t(number)) + Le32(classToken) +
         Le32(kSceneFactoryKey) + Le32(0x1000) + Le32(20) + std::string(38, fill) +
         Le32(0xC0001F01) + Le32(0) + Record(0x1001, "abc") + Le32(0xC0001F01) +
         Le32(classToken + 1) + Le32(stream::TOKEN_OBJECT_END);
}

class SceneLibraryTest : public DrawingFileTest {
 protected:
  // The directories are made before C:\DOCS becomes current, since the change is asserted and
  // needs the folder to be there. The current directory is one of the places the library must not
  // be loaded from.
  void SetUp() override {
    testkit::FreshHome();
    fs::create_directories(testkit::DriveC("TEMP"));
    fs::create_directories(testkit::DriveC("DOCS"));
    ASSERT_TRUE(foundation::SetCurrentDirectoryPath("C:\\DOCS"));
    DrawingFileTest::SetUp();
    foundation::SetMessageModule(platform_ThisModule());
    foundation::Upcalls calls{};
    calls.messageBox = &RecordBox;
    // The hook lasts until TearDown resets the pointer, so it covers everything the test body
    // reads or loads.
    m_upcalls = std::make_unique<foundation::CScopedUpcalls>(calls);
    // The real warning function is registered, not a substitute, so the text, help number and
    // style that reach RecordBox are the ones the program would show.
    foundation::RegisterHandlerAs<SceneWarningHandler>(kSceneWarningKey,
                                                       &ShowSceneConversionWarning);
    g_boxes.clear();
    // This flag outlives a drawing and a test. Left set by an earlier test, it would fail the
    // tests that expect a read to leave it false.
    SetScenesConvertedOnRead(false);
  }
  // Runs after a failed ASSERT as well, so a test that stops halfway leaves neither a loaded
  // library nor a suppressed warning to the next one.
  void TearDown() override {
    FreeRenderLibrary();
    SuppressSceneWarning(0);
    m_upcalls.reset();
    DrawingFileTest::TearDown();
  }

  // The stand-in library as TRELLIC.FLT in a folder of drive C.
  static void PlaceLibrary(const std::string& folder) {
    // The folder is relative to the root of drive C and uses forward slashes: "WINDOWS/SYSTEM"
    // becomes C:\WINDOWS\SYSTEM\TRELLIC.FLT.
    const fs::path target = testkit::DriveC(folder + "/TRELLIC.FLT");
    fs::create_directories(target.parent_path());
    // The source is looked up beside the running test program, so the current directory has no
    // part in it. Overwriting is allowed because a test may place the library in the same folder
    // several times, as UsableLibrary does when called in a loop.
    fs::copy_file(fs::canonical("/proc/self/exe").parent_path() / "FAKEREND.DLL", target,
                  fs::copy_options::overwrite_existing);
  }
  static void SetSetting(const char* section, const char* key, const std::string& value) {
    // A failed ASSERT in here leaves this helper only; the test is marked as failed but goes on
    // with its next line.
    ASSERT_TRUE(WritePrivateProfileString(section, key, value.c_str(), "onx.ini"));
  }
  static std::string Setting(const char* section, const char* key) {
    char value[260] = "";
    // A missing key reads as an empty string, so a setting never made and one set to "" look the
    // same to the caller.
    GetPrivateProfileString(section, key, "", value, sizeof value, "onx.ini");
    return value;
  }
  // A usable library in C:\X that converts each scene into the symbols of result.
  static void UsableLibrary(const std::string& result) {
    PlaceLibrary("X");
    SetSetting("Inkstra 4.1", "DA5Filter", "C:\\X");
    // The text is read as hexadecimal: "10001" corresponds to 0x00010001, major one and minor one,
    // which IsUsableRenderVersion accepts.
    SetSetting("FakeRender", "Version", "10001");
    SetSetting("FakeRender", "Input", "C:\\X\\INPUT.BIN");
    // An empty result leaves the Result setting as it was. A caller that wants no result after an
    // earlier call has to clear the setting itself.
    if (!result.empty()) {
      ASSERT_TRUE(testkit::WriteHostFile(HostPathOf("C:\\X\\RESULT.BIN"), result));
      SetSetting("FakeRender", "Result", "C:\\X\\RESULT.BIN");
    }
  }

  // A drawing whose one layer holds the symbols read from the objects' tokens.
  static std::unique_ptr<CDrawing> DrawingOf(const std::string& objects, const std::string& name) {
    ReadStream in(Form(0x200, Chunk("test", Block(1, Le32(stream::TOKEN_SYMBOL_LIST) + objects +
                                                         Le32(stream::TOKEN_SYMBOL_LIST_END)))));
    uint32_t token = 0;
    // The list's opening token is consumed here because ReadSymbolList starts behind it. Reading
    // the list also makes the scene pictures, so a usable library already converts them at this
    // point, before any file exists.
    EXPECT_TRUE(stream::ReadToken(*in, token));
    auto layer = std::make_unique<CLayer>();
    EXPECT_TRUE(document::ReadSymbolList(*in, layer->Symbols()));
    auto page = std::make_unique<CPage>(0, 0, 0);
    EXPECT_TRUE(page->AppendLayer(std::move(layer)));
    auto part = std::make_unique<CPageListPart>();
    EXPECT_TRUE(part->AppendPage(std::move(page)));
    auto drawing = std::make_unique<CDrawing>();
    drawing->SetFileName(name);
    drawing->Props().SetProperty(document::PROP_FORMAT_VERSION, stream::FORMAT_VERSION_41);
    EXPECT_TRUE(drawing->AppendPart(std::move(part)));
    return drawing;
  }
  // The file of such a drawing, made without the library, so that it holds the scenes.
  static void SceneFile(const std::string& objects, const std::string& name) {
    // The setting is put aside and pointed at a folder without a library, so that the scenes stay
    // unconverted while the drawing is built. It is put back at the end for the read that follows.
    const std::string directory = Setting("Inkstra 4.1", "DA5Filter");
    SetSetting("Inkstra 4.1", "DA5Filter", "C:\\NONE");
    std::unique_ptr<CDrawing> drawing = DrawingOf(objects, name);
    // A failed load is remembered until the library is freed. Without this call the later read
    // would not try again, even with the right directory restored.
    FreeRenderLibrary();
    EXPECT_TRUE(WriteChecked(*drawing));
    SetSetting("Inkstra 4.1", "DA5Filter", directory);
  }
  // The outcome goes out through result because ASSERT cannot be used in a function that returns a
  // value. Callers assert it before they look into the drawing.
  static std::unique_ptr<CDrawing> ReadFile(const std::string& name, int16_t* result) {
    auto drawing = std::make_unique<CDrawing>();
    drawing->SetFileName(name);
    *result = ReadDrawingFile(nullptr, 0, nullptr, 0, *drawing);
    return drawing;
  }
  // Assumes that the first part is a page list with a page and a layer, as DrawingOf builds it.
  // The list belongs to the drawing, so the reference must not outlive it.
  static const SharedList<CSymbol>& LayerSymbols(const CDrawing& drawing) {
    const auto& part = static_cast<const CPageListPart&>(*drawing.Parts().at(0));
    return part.PageAt(0)->LayerAt(0)->Symbols();
  }
  // Walks to the position of index i first; callers check GetCount beforehand so that i is within
  // the list.
  static const CSymbol* At(const SharedList<CSymbol>& list, uint32_t i) {
    return SharedList<CSymbol>::GetAt(list.FindIndex(i));
  }

  std::unique_ptr<foundation::CScopedUpcalls> m_upcalls;
};

// The symbols of a block in the clipboard form: a memory stream holding "drwl".
std::string ClipboardForm(const SharedList<CSymbol>& symbols) {
  stream::CDrawingStream stream(stream::BLOCKMETHOD_LZW11, stream::STREAMFLAG_MEMORY_ARG, nullptr,
                                0, stream::FORMAT_VERSION_41);
  EXPECT_TRUE(stream.AllocBuffers());
  EXPECT_TRUE(stream.OpenForWrite(nullptr));
  // The chunk has to be opened before the symbols are written and closed after them, or the list
  // would not lie inside "drwl".
  uint32_t isList = 0, id = mmioFOURCC('d', 'r', 'w', 'l');
  EXPECT_EQ(stream.DescendChunk(isList, id), 1);
  EXPECT_TRUE(document::WriteSymbolList(stream, symbols));
  EXPECT_EQ(stream.AscendChunk(0), 1);
  HGLOBAL h = 0;
  EXPECT_EQ(stream.Close(1, &h), 1);
  // Close hands over a global memory block, so its bytes are copied out before the block is freed.
  const std::string bytes = BytesOf(h);
  GlobalFree(h);
  return bytes;
}

std::string RectangleBlock() {
  SharedList<CSymbol> symbols;
  // Ownership passes along as bare pointers: the rectangle goes to the group and the group to the
  // list, each given up by release().
  auto rect = foundation::TryNew<document::CRectShape>(geometry::BoundsL{0, 0, 300, 200}, 0);
  EXPECT_TRUE(symbols.InsertSharedInList(
      nullptr, foundation::TryNew<document::CGroupSymbol>(rect.release()).release()));
  return ClipboardForm(symbols);
}

TEST(RenderLibraryPath, IsTheSettingsDirectoryOrTheProgramsAndNeverARelativeOne) {
  const std::string program = foundation::ProgramDirectory();
  ASSERT_FALSE(program.empty());
  // A trailing backslash is not doubled, and an empty setting means the program's directory. "X",
  // "\X" and "C:X" give no path at all, because each depends on the current directory or drive.
  const struct {
    std::string directory, path;
  } cases[] = {
      {"C:\\X", "C:\\X\\TRELLIC.FLT"},
      {"C:\\X\\", "C:\\X\\TRELLIC.FLT"},
      {"d:\\render\\lib", "d:\\render\\lib\\TRELLIC.FLT"},
      {"", foundation::PathInDirectory(program, "TRELLIC.FLT")},
      {"X", ""},
      {"\\X", ""},
      {"C:X", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(RenderLibraryPathFor(c.directory), c.path) << c.directory;
}

TEST(RenderLibraryVersion, OnlyMajorOneMinorZeroOrOneIsUsable) {
  // The high word is the major number and the low word the minor one. 0x00000001 therefore fails
  // for its major number zero, although its minor number would do.
  EXPECT_TRUE(IsUsableRenderVersion(0x00010000));
  EXPECT_TRUE(IsUsableRenderVersion(0x00010001));
  EXPECT_FALSE(IsUsableRenderVersion(0x00010002));
  EXPECT_FALSE(IsUsableRenderVersion(0x00020000));
  EXPECT_FALSE(IsUsableRenderVersion(0x00000001));
  EXPECT_FALSE(IsUsableRenderVersion(0));
}

TEST_F(SceneLibraryTest, TheVersionIsCheckedBeforeAnythingElseAndOthersAreFreed) {
  PlaceLibrary("X");
  SetSetting("Inkstra 4.1", "DA5Filter", "C:\\X");
  EXPECT_EQ(RenderLibraryPath(), "C:\\X\\TRELLIC.FLT");
  const struct {
    const char* version;
    bool usable;
  } cases[] = {{"10001", true}, {"10000", true}, {"20000", false}, {"10002", false}, {"0", false}};
  for (const auto& c : cases) {
    SetSetting("FakeRender", "Version", c.version);
    SetSetting("FakeRender", "Calls", "");
    const FARPROC entry = LoadRenderLibraryEntry(kSceneConversionEntry);
    EXPECT_EQ(entry != nullptr, c.usable) << c.version;
    // A lone "V" shows that the version was asked for and nothing was converted, for a usable
    // library as well as for a refused one.
    EXPECT_EQ(Setting("FakeRender", "Calls"), "V") << c.version;
    if (c.usable) {
      char file[260] = "";
      GetModuleFileName(RenderLibraryModule(), file, sizeof file);
      EXPECT_STREQ(file, "C:\\X\\TRELLIC.FLT");
    } else {
      // Freed at once, and not tried again until the library is freed.
      EXPECT_EQ(RenderLibraryModule(), 0);
      EXPECT_EQ(GetModuleHandle("FAKEREND"), 0);
      EXPECT_EQ(LoadRenderLibraryEntry(kSceneConversionEntry), nullptr);
      EXPECT_EQ(Setting("FakeRender", "Calls"), "V");
    }
    // Forgets the outcome of this case, success or refusal, so that the next version is really
    // loaded and asked.
    FreeRenderLibrary();
    EXPECT_EQ(RenderLibraryModule(), 0);
  }
  EXPECT_EQ(g_boxes.size(), 2u);  // each usable load warns
}

TEST_F(SceneLibraryTest, TheLibraryIsNeverTakenFromTheCurrentOrTheSystemDirectory) {
  PlaceLibrary("DOCS");
  PlaceLibrary("WINDOWS/SYSTEM");
  SetSetting("FakeRender", "Version", "10001");
  for (const char* setting : {"", "DOCS", "."}) {
    SetSetting("Inkstra 4.1", "DA5Filter", setting);
    const FARPROC entry = LoadRenderLibraryEntry(kSceneConversionEntry);
    // Without a setting the program's own directory is the place: the rendering library built
    // beside the program may load from there (and convert), the stand-ins never.
    if (*setting) {
      EXPECT_EQ(entry, nullptr) << setting;
    }
    if (const HINSTANCE module = RenderLibraryModule()) {
      char file[260] = "";
      GetModuleFileName(module, file, sizeof file);
      EXPECT_EQ(*setting, '\0') << setting;
      EXPECT_EQ(std::string(file),
                foundation::PathInDirectory(foundation::ProgramDirectory(), "TRELLIC.FLT"))
          << setting;
    }
    FreeRenderLibrary();
  }
  EXPECT_EQ(Setting("FakeRender", "Calls"), "");
}

TEST_F(SceneLibraryTest, WithoutTheLibraryScenesLoadHiddenAndAreWrittenBackAsRead) {
  SetSetting("Inkstra 4.1", "DA5Filter", "C:\\NONE");
  // Both scene classes are used, with different fill bytes, so a mix-up of the two would show in
  // the comparison of the files.
  const std::string scenes = SceneObject(0, 0x88000090, 'a') + SceneObject(0, 0x88000092, 'b');
  std::unique_ptr<CDrawing> drawing = DrawingOf(scenes, "C:\\TEMP\\SCENES.IK4");
  ASSERT_EQ(LayerSymbols(*drawing).GetCount(), 2u);
  ASSERT_TRUE(WriteChecked(*drawing));
  const std::string first = FileBytes("C:\\TEMP\\SCENES.IK4");

  int16_t result = 0;
  std::unique_ptr<CDrawing> back = ReadFile("C:\\TEMP\\SCENES.IK4", &result);
  ASSERT_EQ(result, 1);
  const SharedList<CSymbol>& symbols = LayerSymbols(*back);
  ASSERT_EQ(symbols.GetCount(), 2u);
  for (uint32_t i = 0; i < 2; ++i) {
    const auto* scene = dynamic_cast<const CScenePlaceholder*>(At(symbols, i));
    ASSERT_NE(scene, nullptr);
    EXPECT_FALSE(scene->IsShown());
  }
  EXPECT_TRUE(g_boxes.empty());
  EXPECT_FALSE(ScenesConvertedOnRead());
  back->SetFileName("C:\\TEMP\\AGAIN.IK4");
  ASSERT_TRUE(WriteChecked(*back));
  // Equal bytes mean that the hidden scenes kept all their data, including the record whose length
  // does not match its content.
  EXPECT_EQ(FileBytes("C:\\TEMP\\AGAIN.IK4"), first);
}

// Without the library each scene class becomes a placeholder that measures as the unit
// square whatever it is asked, and draws nothing; an object of another class is not the
// factory's.
TEST_F(SceneLibraryTest, WithoutTheLibraryTheFactoryMakesUnitSquarePlaceholders) {
  SetSetting("Inkstra 4.1", "DA5Filter", "C:\\NONE");
  const struct {
    uint32_t classToken;
    bool placeholder;
  } cases[] = {{0x88000090, true}, {0x88000092, true}, {0x88000091, false}, {0x8000005E, false}};
  for (const auto& c : cases) {
    ReadStream in(Form(0x200, Chunk("test", Block(1, SceneObject(0, c.classToken, 'a')))));
    uint32_t token = 0;
    // CreateScenePicture expects the stream just behind the object's opening token, so that token
    // is read first.
    ASSERT_TRUE(stream::ReadToken(*in, token));
    std::unique_ptr<CSymbol> made = CreateScenePicture(*in);
    EXPECT_EQ(made != nullptr, c.placeholder) << std::hex << c.classToken;
    if (!made) continue;
    ASSERT_NE(dynamic_cast<CScenePlaceholder*>(made.get()), nullptr);
    graphics::CRenderContext ctx;
    ctx.InitWithoutDevice();
    // Scaling by 3 and 2 and moving by (500, -70) would take the corner (1, 1) to (503, -68).
    // Bounds that stay at the unit square show that the transform is ignored.
    ASSERT_TRUE(ctx.PushTransform(geometry::AffineMatrix{3, 0, 0, 2, 500, -70}));
    for (int16_t kind : {int16_t(0), int16_t(1), int16_t(7)}) {
      for (uint32_t flags : {0u, 0x80u, 0xFFFFFFFFu}) {
        // Starts from values no correct answer has, so a call that leaves the bounds untouched
        // fails. They are set again before the second call for the same reason.
        geometry::BoundsL bounds{9, 9, 9, 9};
        made->CalcBounds(ctx, bounds, kind, flags);
        EXPECT_EQ(bounds, (geometry::BoundsL{0, 0, 1, 1}));
        bounds = geometry::BoundsL{9, 9, 9, 9};
        made->CalcContentBounds(ctx, bounds, kind, flags);
        EXPECT_EQ(bounds, (geometry::BoundsL{0, 0, 1, 1}));
        EXPECT_EQ(made->DrawContent(ctx, flags), 1);
      }
    }
  }
}

TEST_F(SceneLibraryTest, OneDrawingLoadsTheLibraryOnceWarnsOnceAndConvertsEveryScene) {
  UsableLibrary(RectangleBlock());
  SceneFile(SceneObject(4, 0x88000090, 'a') + SceneObject(0, 0x88000092, 'b'),
            "C:\\TEMP\\SCENES.IK4");
  // The second round repeats the read in the same process, to show that load and warning belong to
  // one drawing and not to the whole run.
  for (int round = 1; round <= 2; ++round) {
    int16_t result = 0;
    std::unique_ptr<CDrawing> back = ReadFile("C:\\TEMP\\SCENES.IK4", &result);
    ASSERT_EQ(result, 1);
    // "V" is the version check and each "C" a conversion. The record is not emptied between
    // rounds, so two scenes read twice give "VCC" and then "VCCVCC".
    EXPECT_EQ(Setting("FakeRender", "Calls"), round == 1 ? "VCC" : "VCCVCC");
    EXPECT_EQ(RenderLibraryModule(), 0);  // freed with the drawing
    ASSERT_EQ(g_boxes.size(), size_t(round));
    EXPECT_EQ(g_boxes.back().text,
              "The 3-D symbols in this file will be changed to 2-D symbols.  To preserve the "
              "original file containing 3-D symbols, save this file with a new name.");
    EXPECT_EQ(g_boxes.back().help, 20098);
    EXPECT_EQ(g_boxes.back().style, 48);
    EXPECT_TRUE(ScenesConvertedOnRead());
    // Cleared so that the check in the second round proves that its own read set the flag.
    SetScenesConvertedOnRead(false);

    const SharedList<CSymbol>& symbols = LayerSymbols(*back);
    ASSERT_EQ(symbols.GetCount(), 2u);
    for (uint32_t i = 0; i < 2; ++i) {
      const auto* picture = dynamic_cast<const CScenePicture*>(At(symbols, i));
      ASSERT_NE(picture, nullptr);
      EXPECT_TRUE(picture->IsShown());
      // The child is the group from RectangleBlock, so the picture shows the library's answer in
      // place of the scene.
      ASSERT_EQ(picture->Children().GetCount(), 1u);
      EXPECT_NE(dynamic_cast<const document::CGroupSymbol*>(At(picture->Children(), 0)), nullptr);
    }
  }
  // What the library was given: the scene alone, in the clipboard form.
  const std::string input = FileBytes("C:\\X\\INPUT.BIN");
  EXPECT_EQ(input.substr(0, 4), "RIFF");
  EXPECT_NE(input.find("drwl"), std::string::npos);
}

TEST_F(SceneLibraryTest, ASuppressedWarningShowsNothingAndLeavesTheDrawingTitled) {
  UsableLibrary(RectangleBlock());
  SceneFile(SceneObject(0, 0x88000090, 'a'), "C:\\TEMP\\P.IK4");
  EXPECT_EQ(SuppressSceneWarning(1), 1);
  int16_t result = 0;
  std::unique_ptr<CDrawing> back = ReadFile("C:\\TEMP\\P.IK4", &result);
  // Lifted before the ASSERT that follows. The return value goes with the argument here: 1 when
  // suppressed, 0 when lifted.
  EXPECT_EQ(SuppressSceneWarning(0), 0);
  ASSERT_EQ(result, 1);
  EXPECT_TRUE(g_boxes.empty());
  EXPECT_FALSE(ScenesConvertedOnRead());
  // The scene is converted all the same; suppression affects the message and the flag, not the
  // conversion.
  EXPECT_NE(dynamic_cast<const CScenePicture*>(At(LayerSymbols(*back), 0)), nullptr);
}

TEST_F(SceneLibraryTest, AFailedOrUnreadableConversionKeepsTheSceneHiddenInItsPicture) {
  const std::string object = SceneObject(0, 0x88000090, 'a');
  // Nothing; no form; a form without "drwl"; a cut one.
  const std::string results[] = {"", "garbage bytes", Form(0x200, Chunk("abcd", "x")),
                                 RectangleBlock().substr(0, 40)};
  for (const std::string& bad : results) {
    UsableLibrary(bad);
    // UsableLibrary leaves the Result setting alone for an empty string, so the case with no
    // result is set up here.
    if (bad.empty()) SetSetting("FakeRender", "Result", "");
    std::unique_ptr<CDrawing> drawing = DrawingOf(object, "C:\\TEMP\\F.IK4");
    // Lets the next case load the library afresh. The drawing is examined after this, so its
    // symbols must not depend on the loaded library.
    FreeRenderLibrary();
    const SharedList<CSymbol>& symbols = LayerSymbols(*drawing);
    ASSERT_EQ(symbols.GetCount(), 1u);
    // With a library present the scene sits inside a picture even when its conversion fails;
    // without one the placeholder stands in the layer by itself.
    const auto* picture = dynamic_cast<const CScenePicture*>(At(symbols, 0));
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->IsShown());
    ASSERT_EQ(picture->Children().GetCount(), 1u);
    const auto* scene = dynamic_cast<const CScenePlaceholder*>(At(picture->Children(), 0));
    ASSERT_NE(scene, nullptr);
    // The hidden child and the picture's scene data are one object, not two copies.
    EXPECT_EQ(scene, picture->SceneData());
  }
}

}  // namespace
}  // namespace nativefile
