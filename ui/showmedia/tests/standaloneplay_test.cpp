// A standalone show written from a drawing plays in the show window from its own file.
#include <gtest/gtest.h>

#include "foundation/filelib.h"
#include "showmedia/showcontainer.h"
#include "showmedia/standalone.h"
#include "showmedia/tests/archivefixture.h"
#include "showmedia/tests/showfixture.h"
#include "ui/showmedia/tests/showfixture.h"

namespace showmedia_test {
namespace {

class StandalonePlayTest : public ShowTest {};

// Writes a show of three slides, opens the file again and plays it from the header and records
// read there. The show document in memory only feeds the writing.
TEST_F(StandalonePlayTest, TheWrittenShowPlaysFromItsFile) {
  const std::string dir = NewTempPath() + "D";
  ASSERT_TRUE(foundation::MakeDirectory(dir.c_str()));
  SetSupportDirectory(dir);
  WriteAllBytes(dir + "\\velaro.300", std::vector<uint8_t>(64, 0x23));
  auto drawing = MakeShowDrawing(3);
  CShowDocument show(*drawing);
  ASSERT_TRUE(show.Rebuild(1));
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  graphics::CRenderContext reference;
  ASSERT_TRUE(reference.InitFromDC(screen));
  const std::string path = NewTempPath();
  StandaloneBuild build;
  build.path = path.c_str();
  ASSERT_EQ(WriteShowArchive(show, reference, build), 1);

  ShowArchiveFile file;
  std::unique_ptr<CScriptInfo> header;
  ASSERT_TRUE(OpenShowArchive(path.c_str(), 0, screen, &header, file));
  std::vector<int16_t> loaded;
  // The view asks this loader for a slide by index. It answers null past the last entry and
  // otherwise reads the record list at the entry's offset. It holds header and file by reference,
  // so both must stay open as long as the view can ask.
  CShowView view(
      [&](int16_t index) -> std::unique_ptr<CScriptRecList> {
        CSlideInfo* entry = header->Slide(index);
        if (!entry) return nullptr;
        loaded.push_back(index);
        SeekShowArchive(*file.archive, int32_t(entry->recordOffset), 0);
        return ReadScriptRecList(*file.archive);
      },
      false);
  // Slide(i) is null past the last slide, which ends the loop. The view takes ownership of its
  // entries, so each one is a fresh copy and the header keeps its own for the loader.
  for (int i = 0; header->Slide(i); ++i) {
    auto entry = std::make_unique<CSlideInfo>();
    entry->name = header->Slide(i)->name;
    entry->slideNumber = header->Slide(i)->slideNumber;
    entry->recordOffset = header->Slide(i)->recordOffset;
    view.AddSlideEntry(std::move(entry));
  }
  std::vector<int16_t> shown;
  auto note = [&](CShowView& v) {
    shown.push_back(v.CurrentSlide());
    EXPECT_NE(v.LoadedSlide(), nullptr);
  };
  // The steps note slide 0, go on, note slide 1, go on and note slide 2, which gives the expected
  // 0, 1, 2.
  EXPECT_EQ(Run(view, *header->prefs,
                {note, [](CShowView& v) { v.NextSlide(); }, note,
                 [](CShowView& v) { v.NextSlide(); }, note}),
            1);
  EXPECT_EQ(shown, (std::vector<int16_t>{0, 1, 2}));
  // Only the use of the loader is checked, so the view stays free to load ahead or more than once.
  EXPECT_FALSE(loaded.empty());
  // Closed only after the run, since the loader reads from the archive while the show plays. The
  // files go before their directory, which must be empty to be removed.
  CloseShowArchive(file);
  DeleteDC(screen);
  foundation::DeleteFileByName(path.c_str());
  foundation::DeleteFileByName((dir + "\\velaro.300").c_str());
  foundation::RemoveDirectoryPath(dir.c_str());
  SetSupportDirectory("");
}

}  // namespace
}  // namespace showmedia_test
