// The test host of the import-filter interface run as a program, as a page-layout host
// places a drawing: the filter says the drawing is its own and records its page into a
// metafile that an outside metafile reader renders.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "buildpaths/testpaths.h"
#include "platform/testkit/testkit.h"

namespace {

namespace fs = std::filesystem;

int RunCommand(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(LayoutHost, PlacesADrawingAsAMetafileThatAMetafileReaderRenders) {
  const fs::path host = fs::canonical("/proc/self/exe").parent_path() / "layouthost";
  const std::string drawing = std::string(INKSTRA_TEST_DATA) + "/scene3d/twoscenes.ik4";
  const std::string wmf = testkit::Home() + "/page.wmf";
  const std::string out = testkit::Home() + "/host.txt";
  ASSERT_EQ(
      RunCommand("'" + host.string() + "' '" + drawing + "' '" + wmf + "' > '" + out + "' 2>&1"), 0)
      << testkit::ReadHostFile(out);
  const std::string said = testkit::ReadHostFile(out);
  EXPECT_NE(said.find("filter version 0100 (0, 2, 2)\nmine\n"), std::string::npos) << said;
  const std::string svg = testkit::Home() + "/page.svg";
  ASSERT_EQ(RunCommand("wmf2svg -o '" + svg + "' '" + wmf + "' > /dev/null 2>&1"), 0);
  EXPECT_NE(testkit::ReadHostFile(svg).find("<svg"), std::string::npos);
  const std::string eps = testkit::Home() + "/page.eps";
  ASSERT_EQ(RunCommand("wmf2eps -o '" + eps + "' '" + wmf + "' > /dev/null 2>&1"), 0);
  EXPECT_EQ(testkit::ReadHostFile(eps).substr(0, 4), "%!PS");
  // Rasterised, the metafile is the page as DRAWPAGE draws it at that size, but for the
  // edges, the shading of curved faces and the screen format's colour steps: at most 5 % of
  // the pixels differ by more than 10 %.
  const std::string placed = testkit::Home() + "/placed.png";
  ASSERT_EQ(RunCommand("rsvg-convert -o '" + placed + "' '" + svg + "'"), 0);
  const std::string size = testkit::Home() + "/size.txt";
  ASSERT_EQ(RunCommand("identify -format '%w %h' '" + placed + "' > '" + size + "'"), 0);
  int width = 0, height = 0;
  ASSERT_EQ(std::sscanf(testkit::ReadHostFile(size).c_str(), "%d %d", &width, &height), 2);
  ASSERT_GT(width * height, 10000);
  const std::string drawn = testkit::Home() + "/drawn.png";
  const fs::path demo = host.parent_path() / "trellicdemo";
  ASSERT_EQ(RunCommand("'" + demo.string() + "' '" + drawing + "' '" + drawn + "' " +
                       std::to_string(width) + " " + std::to_string(height) + " > /dev/null"),
            0);
  const std::string metric = testkit::Home() + "/metric.txt";
  RunCommand("compare -metric AE -fuzz 10% '" + placed + "' '" + drawn + "' null: 2> '" + metric +
             "'");
  const long differing = std::atol(testkit::ReadHostFile(metric).c_str());
  EXPECT_LE(differing, width * height / 20) << differing << " of " << width * height;

  // A file that is not a drawing is not the filter's.
  const std::string text = testkit::Home() + "/words.txt";
  ASSERT_TRUE(testkit::WriteHostFile(text, "Just some words.\n"));
  EXPECT_EQ(RunCommand("'" + host.string() + "' '" + text + "' '" + wmf + "' > '" + out + "' 2>&1"),
            3);
  EXPECT_NE(testkit::ReadHostFile(out).find("(0, 2, 2)\nnot mine\n"), std::string::npos)
      << testkit::ReadHostFile(out);
  EXPECT_EQ(RunCommand("'" + host.string() + "' > /dev/null 2>&1"), 1);
}

}  // namespace
