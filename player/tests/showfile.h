// Standalone show files for the player's tests, written as Create Standalone writes them.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "showmedia/proppak.h"
#include "showmedia/showcontainer.h"
#include "showmedia/slidepictures.h"
#include "showmedia/tests/archivefixture.h"
#include "win/gdi.h"
#include "win/user.h"

namespace player_test {

using namespace showmedia;

// A standalone show: a stand-in for the program (300 bytes), then per slide a record list (a
// picture, black and white in turn unless paint draws it, and a transition whose advance is
// 100 + the slide's index), the header and the trailer. Its DOS path.
using SlidePainter = std::function<void(HDC dc, int slide, int width, int height)>;
inline std::string MakeShow(int slides, uint16_t width = 640, uint16_t height = 480,
                            const SlidePainter& paint = nullptr, int32_t colours = 256) {
  const std::string path = showmedia_test::NewTempPath();
  showmedia_test::WriteAllBytes(path, std::vector<uint8_t>(300, 0x4D));
  OFSTRUCT of{};
  ShowArchiveFile out;
  out.file = OpenFile(path.c_str(), &of, OF_WRITE);
  EXPECT_NE(out.file, HFILE_ERROR);
  _llseek(out.file, 0, 2);
  out.archive = std::make_unique<CArchive>(out.file, CArchive::store, 512);
  HDC screen = GetDC(0);
  SetShowArchiveDC(screen);
  std::vector<uint32_t> offsets;
  for (int i = 0; i < slides; ++i) {
    offsets.push_back(uint32_t(SeekShowArchive(*out.archive, 0, 1)));
    CScriptRecList list;
    auto rec = std::make_unique<CSlideRec>();
    rec->width = int16_t(width);
    rec->height = int16_t(height);
    rec->wholeSlide = 1;
    rec->bitmap = CreateCompatibleBitmap(screen, width, height);
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ was = SelectObject(memory, rec->bitmap);
    if (paint)
      paint(memory, i, width, height);
    else
      PatBlt(memory, 0, 0, width, height, i % 2 ? WHITENESS : BLACKNESS);
    SelectObject(memory, was);
    DeleteDC(memory);
    list.Add(std::move(rec));
    auto props = std::make_unique<CTransitionProps>();
    props->SetAdvance(int16_t(100 + i));
    list.Add(std::move(props));
    out.archive->WriteObject(&list);
    ResetArchiveMap(*out.archive);
  }
  out.dataOffset = uint32_t(SeekShowArchive(*out.archive, 0, 1));
  CScriptInfo info;
  info.width = width;
  info.height = height;
  info.colours = colours;
  info.prefs = std::make_unique<CVelaroPrefs>();
  info.slides = std::make_unique<CObArray>();
  for (int i = 0; i < slides; ++i) {
    auto entry = std::make_unique<CSlideInfo>();
    entry->name = "Slide " + std::to_string(i + 1);
    entry->slideNumber = uint16_t(i);
    entry->recordOffset = offsets[size_t(i)];
    info.slides->Add(std::move(entry));
  }
  out.archive->WriteObject(&info);
  CloseShowArchive(out);
  ReleaseDC(0, screen);
  return path;
}

}  // namespace player_test
