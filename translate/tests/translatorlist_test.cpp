// The translator list: the module formats listed by the alternates switch, the cache of
// module formats, the type lists and lookups; and the import and export commands through
// a listed module.
#include "translate/translatorlist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "document/drawing.h"
#include "document/groupsymbol.h"
#include "document/page.h"
#include "document/propertylist.h"
#include "document/rectshape.h"
#include "document/selection.h"
#include "foundation/format.h"
#include "foundation/taskregistry.h"
#include "foundation/upcalls.h"
#include "graphics/colorrecord.h"
#include "graphics/interiorfill.h"
#include "graphics/tests/enginesession.h"
#include "nativefile/drawingfile.h"
#include "nativefile/oldimport.h"
#include "platform/module.h"
#include "platform/outside/translator.h"
#include "platform/testkit/testkit.h"
#include "translate/drawingtranslators.h"
#include "translate/translatecommands.h"
#include "translate/upcalls.h"

namespace translate {
namespace {

namespace fs = std::filesystem;

class TranslatorList : public graphics::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The drawing reader's part factories.
    foundation::CreateTaskRegistry(m_registry);
    // The handlers go into the task registry, so it has to exist first.
    nativefile::RegisterDefaultFileHandlers();
    InitHelperDllSettings("onx.ini", "Inkstra 4.1", "Help", "Libraries", m_settings);
    // Each test starts from one module and no cache.
    fs::remove_all(testkit::DriveC("LIBS"));
    // A null key deletes the whole section, and with it each cached format line.
    WritePrivateProfileString("Brellan 4.1", nullptr, nullptr, "onx.ini");
    Place("VECDUMP.KMX", "LIBS/VD.KMX");
    // Points the module search at the directory that Place fills.
    ASSERT_TRUE(WritePrivateProfileString("Inkstra 4.1", "Libraries", "C:\\LIBS", "onx.ini"));
  }
  // Takes the built module from the directory of the running test program. The target directory is
  // created when needed, since SetUp removes it, and an earlier copy is overwritten.
  static void Place(const char* built, const std::string& relative) {
    const fs::path target = testkit::DriveC(relative);
    fs::create_directories(target.parent_path());
    fs::copy_file(fs::canonical("/proc/self/exe").parent_path() / built, target,
                  fs::copy_options::overwrite_existing);
  }
  std::vector<std::string> Build(int16_t alternates) {
    // Building over an existing list leaves it as it is, so without the clear a changed switch,
    // module or cache line would have no effect.
    ClearTranslatorList(m_settings);
    BuildTranslatorList(0, alternates, m_settings);
    std::vector<std::string> all = GetImportTypeList(m_settings);
    for (const std::string& s : GetExportTypeList(m_settings)) all.push_back(s);
    return all;
  }

  void TearDown() override {
    // The list is dropped while the registry still exists.
    ClearTranslatorList(m_settings);
    foundation::DestroyTaskRegistry(m_registry);
  }

  CTranslationSettings m_settings;
  std::unique_ptr<foundation::TaskRegistry> m_registry;
};

// The program's own formats, after those of the modules: imports, then exports.
const std::vector<std::string> kOwnImports = {"DRW - Ornivex Drawing", "IK4 - Ornivex Inkstra 4.x",
                                              "PIC - Ornivex Picture", "GRF - Ornivex Graph",
                                              "ONX - Ornivex ClipArt", "TXT - ASCII Text",
                                              "RTF - Rich Text Format"};
const std::vector<std::string> kOwnExports = {"IK4 - Ornivex Inkstra 4.1",
                                              "IK4 - Ornivex Inkstra 4.0",
                                              "EPS - Encapsulated PostScript No Header or Preview",
                                              "EPS - Encapsulated PostScript, No Preview",
                                              "EPS - Encapsulated PostScript, TIFF Preview",
                                              "EPS - Encapsulated PostScript, WMF Preview"};
// The bitmap filter library's formats, after the graphics filters.
const std::vector<std::string> kBitmapImports = {
    "BMP - Windows Bitmap", "GIF - GIF Image",   "JPG - JPEG Image", "PCD - Photo CD Image",
    "PCX - PCX Image",      "TGA - TARGA Image", "TIF - TIFF Image", "PNG - PNG Image"};
const std::vector<std::string> kBitmapExports = {
    "BMP - Windows Bitmap", "GIF - GIF Image",  "JPG - JPEG Image", "PCX - PCX Image",
    "TGA - TARGA Image",    "TIF - TIFF Image", "PNG - PNG Image"};
// The graphics filters the stand-in filter library lists, between the modules and our own.
const std::string kMetafile = "WMF - Microsoft Windows Metafile (onx)";
const std::vector<std::string> kFilterExports = {"CGM - Computer Graphics Metafile",
                                                 "CGM - Computer Graphics Metafile, all elements"};
const std::vector<std::string> kFilterImports = {"CGM - Computer Graphics Metafile"};

// Takes both lists by value, so the shared constants stay unchanged.
std::vector<std::string> Join(std::vector<std::string> imports, std::vector<std::string> exports) {
  imports.insert(imports.end(), exports.begin(), exports.end());
  return imports;
}

TEST_F(TranslatorList, AlternatesListEveryModuleFormatMarkedAsOurs) {
  // Neither CDR nor PLT: the module's formats stay out.
  std::vector<std::string> filtersAndOwn = kFilterExports;
  // Exports are expected as graphics filters, then bitmap filters, then the program's own; the
  // imports below follow the same order.
  filtersAndOwn.insert(filtersAndOwn.end(), kBitmapExports.begin(), kBitmapExports.end());
  filtersAndOwn.insert(filtersAndOwn.end(), kOwnExports.begin(), kOwnExports.end());
  std::vector<std::string> filterAndBitmapImports = kFilterImports;
  filterAndBitmapImports.insert(filterAndBitmapImports.end(), kBitmapImports.begin(),
                                kBitmapImports.end());
  EXPECT_EQ(Build(0), Join(Join(filterAndBitmapImports, kOwnImports), filtersAndOwn));
  // The modules were asked, so the format list now differs from the saved cache, which is empty
  // here.
  EXPECT_EQ(m_settings.changed, 1);
  // With alternates the metafile translator leads the program's own formats.
  std::vector<std::string> imports = {"TXT - Translator record dump (onx)"};
  // The module's formats lead the list, and the metafile translator comes between the bitmap
  // formats and the program's own.
  imports.insert(imports.end(), filterAndBitmapImports.begin(), filterAndBitmapImports.end());
  imports.push_back(kMetafile);
  imports.insert(imports.end(), kOwnImports.begin(), kOwnImports.end());
  std::vector<std::string> exports = {"TXT - Translator record dump (onx)",
                                      "SVG - Scalable Vector Graphics (onx)"};
  exports.insert(exports.end(), kFilterExports.begin(), kFilterExports.end());
  exports.insert(exports.end(), kBitmapExports.begin(), kBitmapExports.end());
  exports.push_back(kMetafile);
  exports.insert(exports.end(), kOwnExports.begin(), kOwnExports.end());
  EXPECT_EQ(Build(1), Join(imports, exports));
  ClearTranslatorList(m_settings);
  BuildTranslatorList(1, 0, m_settings);
  // With 1 as the first argument the program's own 4.1 export is left out, while its drawing
  // import is still listed. The second argument of FindTranslator selects the direction: 1 for
  // exports, 2 for imports.
  EXPECT_EQ(FindTranslator("Ornivex Inkstra 4.1", 1, 0, m_settings), -1);
  EXPECT_NE(FindTranslator("Ornivex Drawing", 2, 0, m_settings), -1);
  Build(1);
  // Both directions share one index range. The module's two exports take 0 and 1, so its import of
  // the same description is entry 2.
  EXPECT_EQ(FindTranslator("Translator record dump (onx)", 2, 0, m_settings), 2);
  EXPECT_EQ(FindTranslator("Translator record dump (onx)", 1, 0, m_settings), 0);
  // The whole description has to match, including the suffix in parentheses.
  EXPECT_EQ(FindTranslator("Translator record dump", 1, 0, m_settings), -1);
  EXPECT_FALSE(HasOptions(0, m_settings));
  // The vector export's module takes the format's flag byte back.
  const auto* dump = static_cast<const CModuleTranslator*>(TranslatorAt(0, m_settings));
  uint8_t record[kFormatRecordBytes];
  FillFormatRecord(record, *dump);
  EXPECT_EQ(record[TFR_FLAGS],
            TFRFLAG_EXTENDED | TFRFLAG_GRADIENTS | TFRFLAG_WIDE_LINES | TFRFLAG_COMPOUNDS);
  EXPECT_EQ(record[TFR_NUMBER], 1);
  // A format that keeps no options data (the module's SVG answers 0 for its size) gets 16
  // bytes for its dialog, which writes them and accepts.
  const int16_t svg = FindTranslator("Scalable Vector Graphics (onx)", 1, 0, m_settings);
  ASSERT_NE(svg, -1);
  // Accepted options read the format's flags back from the module, keeping the entry's own.
  CTranslatorEntry* svgEntry = TranslatorAt(svg, m_settings);
  const uint32_t listed = svgEntry->flags;
  // Two bits are cleared by hand so that a refresh from the module can be seen: accepting the
  // options has to bring back exactly the listed value.
  svgEntry->flags &= ~uint32_t(0x80000 | 0x40);
  EXPECT_EQ(ShowTranslatorOptions(svg, 0, 0, m_settings), 1);
  EXPECT_EQ(svgEntry->flags, listed);
}

TEST_F(TranslatorList, UnchangedModulesComeFromTheCacheAndANewOneIsAskedAgain) {
  Build(1);
  // Saving writes the cache and clears the changed mark; a build answered from the cache leaves it
  // clear.
  SaveModuleFormatList(m_settings);
  EXPECT_EQ(m_settings.changed, 0);
  EXPECT_EQ(GetPrivateProfileInt("Brellan 4.1", "VNum", 0, "onx.ini"), 3);
  // A cached description (with commas) shows that the module was not asked.
  ASSERT_TRUE(WritePrivateProfileString(
      "Brellan 4.1", "KMX2", "C:\\LIBS\\VD.KMX,SVG,Pictures, drawn, as SVG,65617,2", "onx.ini"));
  // The comma expression builds the list first and then passes on the settings, so the types are
  // read from the new list.
  std::vector<std::string> listed = GetExportTypeList((Build(1), m_settings));
  // The dump is export 0 and the SVG format export 1. The edited text can only have come from the
  // cache line.
  EXPECT_EQ(listed[1], "SVG - Pictures, drawn, as SVG");
  EXPECT_EQ(m_settings.changed, 0);
  // A malformed line, or a module the cache does not name, asks every module again.
  for (const char* line : {"C:\\LIBS\\VD.KMX,SVG,x,notanumber,2", "no fields"}) {
    ASSERT_TRUE(WritePrivateProfileString("Brellan 4.1", "KMX2", line, "onx.ini"));
    EXPECT_EQ(GetExportTypeList((Build(1), m_settings))[1], "SVG - Scalable Vector Graphics (onx)")
        << line;
    EXPECT_EQ(m_settings.changed, 1);
  }
  // Saves a good cache first, so that the module added next is the only reason for asking again.
  SaveModuleFormatList(m_settings);
  Place("VECDUMP.KMX", "LIBS/NEW.KMX");
  // Each of the two module copies gives three formats, two exports and one import, which makes 6.
  // The metafile translator adds one import and one export, which makes the 8.
  EXPECT_EQ(Build(1).size(), 8u + kFilterImports.size() + kOwnImports.size() +
                                 kFilterExports.size() + kOwnExports.size() +
                                 kBitmapImports.size() + kBitmapExports.size());
  EXPECT_EQ(m_settings.changed, 1);
}

TEST_F(TranslatorList, CacheLinesSplitAtTheirFirstAndLastTwoCommas) {
  struct Case {
    const char* line;
    bool ok;
    const char* description;
  };
  // A line is path, extension, description, flags and number. The first two and last two commas
  // are the separators, so commas between them belong to the description, which may also be empty.
  // The fourth line has only three commas and fails. An empty path, an overlong extension, an
  // empty number, a number of 99999 and flags of 4294967296, one more than 32 bits hold, are
  // refused as well.
  const Case cases[] = {
      {"C:\\M.KMX,CDR,Draw, Corel-like, v3,65536,1", true, "Draw, Corel-like, v3"},
      {"C:\\M.KMX,CDR,Plain,65536,-1", true, "Plain"},
      {"C:\\M.KMX,CDR,,65536,1", true, ""},
      {"C:\\M.KMX,CDR,65536,1", false, ""},
      {",CDR,x,1,1", false, ""},
      {"C:\\M.KMX,CDR,x,1,99999", false, ""},
      {"C:\\M.KMX,CDR,x,4294967296,1", false, ""},
      {"C:\\M.KMX,TOOLONG,x,1,1", false, ""},
      {"C:\\M.KMX,CDR,x,1,", false, ""},
  };
  for (const Case& c : cases) {
    ModuleCacheLine l;
    EXPECT_EQ(ParseModuleCacheLine(c.line, l), c.ok) << c.line;
    // Fields are compared only for accepted lines; a refused line promises nothing about what was
    // filled in.
    if (c.ok) {
      EXPECT_EQ(l.description, c.description);
      EXPECT_EQ(l.path, "C:\\M.KMX");
      EXPECT_EQ(l.flags, 65536u);
    }
  }
}

TEST_F(TranslatorList, ExportsReplaceTheTargetOnlyWhenTheyFinish) {
  Build(1);
  document::CPage page;
  page.Setup().width = 25400;
  page.Setup().height = 25400;
  auto layer = std::make_unique<document::CLayer>();
  foundation::SharedRef<document::CSymbol> rect(
      new document::CGroupSymbol(new document::CRectShape({0, 0, 12700, 12700})));
  layer->Symbols().InsertSharedInList(nullptr, rect.Get());
  ASSERT_TRUE(page.AppendLayer(std::move(layer)));
  // The old content shows whether a failed export touched the target.
  ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("OUT.TXT"), "before"));
  // No translator of that name: the file stays.
  EXPECT_EQ(RunExportCommand(m_settings, 0, page, "C:\\OUT.TXT", "No such format"), 0);
  EXPECT_EQ(testkit::ReadHostFile(testkit::DriveC("OUT.TXT")), "before");
  EXPECT_NE(RunExportCommand(m_settings, 0, page, "C:\\OUT.TXT", "Translator record dump (onx)"),
            0);
  const std::string dump = testkit::ReadHostFile(testkit::DriveC("OUT.TXT"));
  // A record in the target proves that the module ran and that its output replaced the old text.
  EXPECT_NE(dump.find("8A20 RECTANGLE"), std::string::npos);
  // The temporary file must be gone once the export has finished.
  EXPECT_FALSE(fs::exists(testkit::DriveC("~EXPORT.TMP")));
  // The dump comes back through the import format.
  std::unique_ptr<document::CPage> imported =
      RunImportCommand("Translator record dump (onx)", "C:\\OUT.TXT", 0, m_settings);
  ASSERT_TRUE(imported);
  ASSERT_EQ(imported->LayerCount(), 1u);
  // The one rectangle makes the round trip and comes back as one symbol on one layer.
  EXPECT_EQ(imported->LayerAt(0)->Symbols().GetCount(), 1u);
  EXPECT_EQ(RunImportCommand("", "C:\\OUT.TXT", 0, m_settings), nullptr);
}

TEST_F(TranslatorList, DrawingsComeInByTheirFirstPageAndGoOutAsOnePageFiles) {
  Build(0);
  document::CPage page;
  page.Setup().width = 25400;
  page.Setup().height = 25400;
  auto layer = std::make_unique<document::CLayer>();
  foundation::SharedRef<document::CSymbol> rect(
      new document::CGroupSymbol(new document::CRectShape({0, 0, 12700, 12700})));
  layer->Symbols().InsertSharedInList(nullptr, rect.Get());
  ASSERT_TRUE(page.AppendLayer(std::move(layer)));
  struct Case {
    const char* description;
    int16_t version;
  };
  // The two export formats write the same page and differ in the version stored in the file: 0x100
  // for 4.0 and 0x200 for 4.1.
  for (const Case c : {Case{"Ornivex Inkstra 4.0", 0x100}, Case{"Ornivex Inkstra 4.1", 0x200}}) {
    ASSERT_NE(RunExportCommand(m_settings, 0, page, "C:\\PAGE.IK4", c.description), 0);
    // The file reopens through the drawing reader with its version.
    document::CDrawing drawing;
    drawing.SetFileName("C:\\PAGE.IK4");
    // Read with the drawing reader directly, so the stored version is checked apart from the
    // import command.
    ASSERT_EQ(nativefile::ReadDrawingFile(nullptr, 0, nullptr, 0, drawing), 1);
    int16_t version = 0;
    ASSERT_TRUE(drawing.Props().GetMappedPropertyValue(document::PROP_FORMAT_VERSION, version));
    EXPECT_EQ(version, c.version) << c.description;
    // One import description serves both versions.
    std::unique_ptr<document::CPage> back =
        RunImportCommand("Ornivex Inkstra 4.x", "C:\\PAGE.IK4", 0, m_settings);
    ASSERT_TRUE(back);
    EXPECT_EQ(document::CountPageSymbols(*back), 1u);
  }
  EXPECT_EQ(document::CountPageSymbols(page), 1u);  // the page exported stays as it was
  // A foreign file, and a drawing without pages, are refused with their messages.
  std::vector<uint16_t> shown;
  // The message box upcall is a plain function pointer, so its lambda cannot capture. It reaches
  // the local vector through this static pointer, which is set anew on each run.
  static std::vector<uint16_t>* s_shown = nullptr;
  s_shown = &shown;
  foundation::Upcalls calls = foundation::GetUpcalls();
  calls.messageBox = [](const char*, int16_t, uint16_t style, HWND) -> int16_t {
    s_shown->push_back(style);
    return IDOK;
  };
  foundation::CScopedUpcalls scoped(calls);
  ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("FOREIGN.DRW"), "not a drawing"));
  EXPECT_EQ(RunImportCommand("Ornivex Drawing", "C:\\FOREIGN.DRW", 0, m_settings), nullptr);
  document::CDrawing empty;
  empty.SetFileName("C:\\EMPTY.IK4");
  // Writing a drawing without pages succeeds; it is the import that refuses it, having no first
  // page to return.
  ASSERT_EQ(nativefile::WriteDrawingFile(empty, 0, nullptr, 0x3000), 1);
  EXPECT_EQ(RunImportCommand("Ornivex Drawing", "C:\\EMPTY.IK4", 0, m_settings), nullptr);
  // One stop message for each refused file, and none from the successful imports, which ran before
  // the recorder was installed.
  EXPECT_EQ(shown, (std::vector<uint16_t>{MB_ICONSTOP, MB_ICONSTOP}));
}

// The older drawings' reader as a test stands it in: it asks the question of a drawing over
// several pages, and makes four pages of one symbol each (two of them on the first).
int16_t g_pagesAnswer = -1;
// Records what the tiling query answers during the read: -2 when no query is registered, while the
// initial -1 means that the reader was not called. The path is ignored, so the file on disk only
// has to exist.
int16_t AskingReader(document::CDrawing& drawing, const char*, int16_t) {
  const auto ask =
      foundation::LookupTaskHandlerAs<nativefile::TilingModeQuery>(nativefile::kTilingModeKey);
  g_pagesAnswer = ask ? ask() : -2;
  auto part = std::make_unique<document::CPageListPart>();
  for (int i = 0; i < 4; ++i) {
    auto page = std::make_unique<document::CPage>();
    auto layer = std::make_unique<document::CLayer>();
    // The first page gets two symbols and the others one, so a symbol count tells which page an
    // import returned.
    for (int n = 0; n < (i ? 1 : 2); ++n) {
      foundation::SharedRef<document::CSymbol> rect(
          new document::CGroupSymbol(new document::CRectShape({0, 0, 1270, 1270})));
      layer->Symbols().InsertSharedInList(nullptr, rect.Get());
    }
    if (!page->AppendLayer(std::move(layer)) || !part->AppendPage(std::move(page))) return 0;
  }
  // The role is set while the part is still owned here; appending moves it into the drawing.
  if (!part->Props().SetProperty(document::PROP_PAGELIST_ROLE, 1)) return 0;
  return drawing.AppendPart(std::move(part)) ? 1 : 0;
}
// An answer that the import itself does not give, so a 7 in g_pagesAnswer would mean that the
// user's question was reached.
int16_t AskedUser() {
  return 7;
}

TEST_F(TranslatorList, AManyPagedDrawingComesInByItsFirstPageWithoutAskingTheUser) {
  Build(0);
  // Replaces the reader set up by the fixture, so the import command ends up in AskingReader.
  foundation::RegisterHandlerAs<nativefile::OlderFormatReader>(nativefile::kOlderFormatReaderKey,
                                                               &AskingReader);
  foundation::RegisterHandlerAs<nativefile::TilingModeQuery>(nativefile::kTilingModeKey,
                                                             &AskedUser);
  ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("PAGES.DRW"), "an older drawing"));
  // Reset, so that an answer left from an earlier run cannot pass for this one.
  g_pagesAnswer = -1;
  std::unique_ptr<document::CPage> page =
      RunImportCommand("Ornivex Drawing", "C:\\PAGES.DRW", 0, m_settings);
  ASSERT_TRUE(page);
  // During the command the import puts its own query in place of AskedUser.
  EXPECT_EQ(g_pagesAnswer, 0);  // split into pages, the user not asked
  // Two symbols identify the first of the four pages.
  EXPECT_EQ(document::CountPageSymbols(*page), 2u);
  // The alternate filter import's own entry asks for one enlarged page.
  CDrawingTranslator temporary("temp", "drw", TRANSLATOR_IMPORTS);
  // With the flag at 0 the translator's query answers 1 instead of 0.
  temporary.answerFlag = 0;
  EXPECT_TRUE(temporary.Import("C:\\PAGES.DRW"));
  EXPECT_EQ(g_pagesAnswer, 1);
  // The application's question is back afterwards.
  EXPECT_EQ(
      foundation::LookupTaskHandlerAs<nativefile::TilingModeQuery>(nativefile::kTilingModeKey),
      &AskedUser);
}

// A drawing whose one page follows a master page of two layers (two symbols, then one), as
// a reader stand-in makes it: the page's own layer holds one symbol.
foundation::SharedRef<document::CSymbol> g_masterSymbols[3];
// Keeps the three master symbols in globals, so the test can compare the imported page with the
// very same objects. A failed append or property gives 0, which reports a failed read.
int16_t ReaderWithAMasterPage(document::CDrawing& drawing, const char*, int16_t) {
  auto rectAt = [](int32_t x) {
    return foundation::SharedRef<document::CSymbol>(
        new document::CGroupSymbol(new document::CRectShape({x, 0, x + 1270, 1270})));
  };
  auto masters = std::make_unique<document::CPageListPart>();
  auto master = std::make_unique<document::CPage>();
  for (int l = 0; l < 2; ++l) {
    auto layer = std::make_unique<document::CLayer>();
    // Layer 0 gets two symbols and layer 1 one. The index l * 2 + n runs 0, 1, 2, and the same
    // value spaces the rectangles 10000 apart.
    for (int n = 0; n < 2 - l; ++n) {
      g_masterSymbols[l * 2 + n] = rectAt(10000 * (l * 2 + n));
      layer->Symbols().InsertSharedInList(nullptr, g_masterSymbols[l * 2 + n].Get());
    }
    if (!master->AppendLayer(std::move(layer))) return 0;
  }
  if (!masters->AppendPage(std::move(master)) ||
      !masters->Props().SetProperty(document::PROP_PAGELIST_ROLE, document::PAGELIST_MASTER)) {
    return 0;
  }
  auto pages = std::make_unique<document::CPageListPart>();
  auto page = std::make_unique<document::CPage>();
  auto layer = std::make_unique<document::CLayer>();
  // The temporary reference ends with this statement; the layer's list holds the symbol from then
  // on.
  layer->Symbols().InsertSharedInList(nullptr, rectAt(-5000).Get());
  if (!page->AppendLayer(std::move(layer))) return 0;
  // Both indexes start at 0, so the import has to change them: the current layer moves up by one
  // and the master link is dropped.
  page->SetCurrentLayer(0);
  page->SetMasterIndex(0);
  if (!pages->AppendPage(std::move(page)) ||
      !pages->Props().SetProperty(document::PROP_PAGELIST_ROLE, document::PAGELIST_PAGES)) {
    return 0;
  }
  return drawing.AppendPart(std::move(pages)) && drawing.AppendPart(std::move(masters)) ? 1 : 0;
}

TEST_F(TranslatorList, APageComesInWithItsMasterPageBehindIt) {
  Build(0);
  foundation::RegisterHandlerAs<nativefile::OlderFormatReader>(nativefile::kOlderFormatReaderKey,
                                                               &ReaderWithAMasterPage);
  ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("MASTER.DRW"), "an older drawing"));
  std::unique_ptr<document::CPage> page =
      RunImportCommand("Ornivex Drawing", "C:\\MASTER.DRW", 0, m_settings);
  ASSERT_TRUE(page);
  // The master's symbols, in layer order, make one layer drawn before the page's own; the
  // page follows no master any more, and its current layer is still its own.
  ASSERT_EQ(page->LayerCount(), 2u);
  std::vector<const document::CSymbol*> first;
  const document::SymbolList& below = page->LayerAt(0)->Symbols();
  for (auto* n = below.GetHeadPosition(); n; n = document::SymbolList::Next(n))
    first.push_back(document::SymbolList::GetAt(n));
  // The two master layers are flattened into one, in layer order, and the symbols are shared
  // rather than copied, since the pointers are the same.
  EXPECT_EQ(first,
            (std::vector<const document::CSymbol*>{
                g_masterSymbols[0].Get(), g_masterSymbols[1].Get(), g_masterSymbols[2].Get()}));
  EXPECT_EQ(page->LayerAt(1)->Symbols().GetCount(), 1u);
  // The page's own layer was 0 in the file; the layer put beneath it makes it 1.
  EXPECT_EQ(page->CurrentLayer(), 1);
  EXPECT_EQ(page->MasterIndex(), -1);
  EXPECT_EQ(page->MasterPage(), nullptr);
  // The symbols outlive the drawing they were read into.
  for (auto& symbol : g_masterSymbols) symbol = {};
  // Three symbols of the master and one of the page. The count is taken after the globals let go,
  // when the page's layers have to keep the symbols alive by themselves.
  EXPECT_EQ(document::CountPageSymbols(*page), 4u);
}

TEST_F(TranslatorList, AWriteProtectedDriveOrFileStopsTheExportWithItsMessage) {
  Build(1);
  document::CPage page;
  auto layer = std::make_unique<document::CLayer>();
  foundation::SharedRef<document::CSymbol> rect(
      new document::CGroupSymbol(new document::CRectShape({0, 0, 12700, 12700})));
  layer->Symbols().InsertSharedInList(nullptr, rect.Get());
  ASSERT_TRUE(page.AppendLayer(std::move(layer)));
  const std::string ro = testkit::Home() + "/rodrive";
  fs::create_directories(ro);
  // Maps drive R to a host directory that is itself writable, so the refusal comes from the
  // drive's readonly mark and not from the host.
  ASSERT_TRUE(testkit::AddDrives("R=" + ro + ",readonly\n"));
  ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("LOCKED.TXT"), "keep"));
  // Here only the file is protected, on a drive that can be written.
  fs::permissions(testkit::DriveC("LOCKED.TXT"),
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  static std::vector<std::string>* s_texts = nullptr;
  std::vector<std::string> texts;
  // The box function cannot capture, so it finds the local vector through the static pointer.
  s_texts = &texts;
  // The shown texts are compared word for word, so the module to take messages from is set before
  // the exports run.
  foundation::SetMessageModule(platform_ThisModule());
  foundation::Upcalls calls = foundation::GetUpcalls();
  calls.messageBox = [](const char* text, int16_t, uint16_t, HWND) -> int16_t {
    s_texts->push_back(text);
    return IDOK;
  };
  foundation::CScopedUpcalls scoped(calls);
  const std::string dump = "Translator record dump (onx)";
  EXPECT_EQ(RunExportCommand(m_settings, 0, page, "R:\\OUT.TXT", dump), 0);
  EXPECT_EQ(RunExportCommand(m_settings, 0, page, "C:\\LOCKED.TXT", dump), 0);
  // The two failures are told differently: the protected drive has a message of its own, while the
  // locked file shows DOS error 5, access denied.
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "Could not export drawing, the file or drive is write protected.",
                       "An unknown MS-DOS file error ocurred: #5"}));
  // No partial output or temporary file may be left on the protected drive.
  EXPECT_TRUE(fs::is_empty(ro));
  EXPECT_EQ(testkit::ReadHostFile(testkit::DriveC("LOCKED.TXT")), "keep");
  // The second export fails after the first one did, and still no temporary file stays behind on
  // drive C.
  EXPECT_FALSE(fs::exists(testkit::DriveC("~EXPORT.TMP")));
  // Write permission is given back so that the file can be replaced or removed later.
  fs::permissions(testkit::DriveC("LOCKED.TXT"), fs::perms::owner_write, fs::perm_options::add);
  // Undoes the setting made above, which would otherwise outlast this test.
  foundation::SetMessageModule(0);
}

TEST_F(TranslatorList, TextFilesAreReadUpToTheirLimitAndACutIsTold) {
  static int s_told = 0;
  s_told = 0;
  foundation::Upcalls calls = foundation::GetUpcalls();
  // The counter is static, so the lambda can raise it without a capture and still be a plain
  // function pointer.
  calls.messageBox = [](const char*, int16_t, uint16_t, HWND) -> int16_t { return ++s_told; };
  foundation::CScopedUpcalls scoped(calls);
  struct Case {
    size_t bytes;
    uint32_t maximum;
    int told;
  };
  // With a limit of 10240, files of 3000 and 1024 bytes come in whole and silently; of the 12000
  // bytes the first 10240 are kept and one message is shown.
  for (const Case c : {Case{3000, 10240, 0}, Case{12000, 10240, 1}, Case{1024, 10240, 0}}) {
    s_told = 0;
    std::string text(c.bytes, 'x');
    // A different last byte shows whether the end of the file was really read.
    text.back() = 'z';
    ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("T.TXT"), text));
    HGLOBAL block = ReadTranslationFile(0, "C:\\T.TXT", c.maximum, m_settings);
    ASSERT_NE(block, 0);
    const size_t kept = std::min<size_t>(c.bytes, c.maximum);
    // The block is ten bytes longer than the text, 3010 for the 3000 byte file, and the first
    // extra byte has to be zero so the text is terminated.
    EXPECT_EQ(GlobalSize(block), kept + 10);
    const auto* p = static_cast<const char*>(GlobalLock(block));
    EXPECT_EQ(std::string(p, kept), text.substr(0, kept));
    EXPECT_EQ(p[kept], 0);
    GlobalUnlock(block);
    // The caller owns the returned block and frees it after unlocking.
    GlobalFree(block);
    EXPECT_EQ(s_told, c.told) << c.bytes;
  }
  ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("E.TXT"), ""));
  // An empty file gives no block, just as a missing one does, so callers have to test for 0 before
  // locking.
  EXPECT_EQ(ReadTranslationFile(0, "C:\\E.TXT", 10240, m_settings), 0);
  EXPECT_EQ(ReadTranslationFile(0, "C:\\NONE.TXT", 10240, m_settings), 0);
}

TEST_F(TranslatorList, ThePageFillGoesFirstIntoTheStreamAndNeverIntoThePage) {
  Build(1);
  document::CPage page;
  page.Setup().width = 25400;
  page.Setup().height = 12700;
  auto layer = std::make_unique<document::CLayer>();
  foundation::SharedRef<document::CSymbol> rect(
      new document::CGroupSymbol(new document::CRectShape({2540, 2540, 5080, 5080})));
  layer->Symbols().InsertSharedInList(nullptr, rect.Get());
  ASSERT_TRUE(page.AppendLayer(std::move(layer)));
  graphics::CSolidFill blue(graphics::MakeRgbColor(0, 0, 200));
  graphics::CInvisibleFill none;
  // Exports the page and keeps only the rectangle and fill color lines, in stream order, so that a
  // page fill shows up as extra lines in front of the symbol's own.
  auto rectangles = [&] {
    EXPECT_NE(RunExportCommand(m_settings, 0, page, "C:\\FILL.TXT", "Translator record dump (onx)"),
              0);
    std::vector<std::string> lines;
    std::istringstream in(testkit::ReadHostFile(testkit::DriveC("FILL.TXT")));
    for (std::string l; std::getline(in, l);)
      if (l.rfind("8A20 RECTANGLE", 0) == 0 || l.rfind("4504 FILL_COLOR", 0) == 0)
        lines.push_back(l);
    return lines;
  };
  ASSERT_TRUE(WritePrivateProfileString("Translation", "ExportPageFill", "1", "onx.ini"));
  // An invisible fill adds nothing, even with the option on.
  page.SetAttr3(&none, 0);
  // The 25400 by 12700 page comes out as 480 by 240, so 2540 becomes 2540 * 480 / 25400 = 48 and
  // 5080 becomes 96.
  EXPECT_EQ(rectangles(), std::vector<std::string>{"8A20 RECTANGLE 48.000,48.000,96.000,96.000"});
  page.SetAttr3(&blue, 0);
  // The fill is written as its color, 200 being C8 in the blue byte, and a rectangle over the
  // whole page, ahead of the drawing so that it lies behind it.
  EXPECT_EQ(rectangles(), (std::vector<std::string>{"4504 FILL_COLOR 0000C8",
                                                    "8A20 RECTANGLE 0.000,0.000,480.000,240.000",
                                                    "8A20 RECTANGLE 48.000,48.000,96.000,96.000"}));
  // The background rectangle went into the stream alone; the page still has its one symbol.
  EXPECT_EQ(page.LayerAt(0)->Symbols().GetCount(), 1u);
  EXPECT_EQ(rect->RefCount(), 2);  // the test and the layer: the copy let go of it
  ASSERT_TRUE(WritePrivateProfileString("Translation", "ExportPageFill", "0", "onx.ini"));
  // The blue fill is still set on the page, so the missing lines are the work of the option.
  EXPECT_EQ(rectangles().size(), 1u);
}

TEST_F(TranslatorList, TheListIsBuiltOnceUnderItsWindow) {
  // Static, so the lambda given as the upcall can use it without a capture.
  static std::vector<int16_t> s_shown;
  s_shown.clear();
  TranslateUpcalls calls;
  calls.showTranslatorsWindow = [](int16_t show) { s_shown.push_back(show); };
  CScopedTranslateUpcalls scoped(calls);
  // Starts from no list, so the first build does the work and shows its window.
  ClearTranslatorList(m_settings);
  BuildTranslatorList(0, 1, m_settings);
  const size_t entries = m_settings.entries.size();
  BuildTranslatorList(0, 1, m_settings);  // a second dialog: the same list, no window
  EXPECT_EQ(m_settings.entries.size(), entries);
  // The window is shown once and hidden once, both by the first build; a window for the second
  // would add another pair.
  EXPECT_EQ(s_shown, (std::vector<int16_t>{1, 0}));
}

}  // namespace
}  // namespace translate
