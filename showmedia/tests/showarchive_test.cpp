/*
 * Writes slide images, slide records and a show header to an archive, then checks the stored bytes
 * and the objects read back. WriteShow puts the records first and the header last, because the
 * header's slide entries hold the offsets of the records. Reading runs the other way: seek to the
 * header, read it, then seek to any slide by its offset. Other cases change single bytes and
 * expect the reader to refuse the result. The last one loads a slide on an 8-bit display, where a
 * device context set beforehand makes the image arrive as a dithered bitmap.
 */
#include "showmedia/showarchive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "foundation/format.h"
#include "imaging/devicebitmap.h"
#include "platform/classlib/wnd.h"
#include "platform/display.h"
#include "platform/testkit/testkit.h"
#include "showmedia/showcontainer.h"
#include "showmedia/tests/archivefixture.h"

namespace {

using namespace showmedia;
using showmedia_test::LoadBytes;
using showmedia_test::StoreBytes;

// A packed DIB of the size and depth, its bits a repeating ramp.
std::vector<uint8_t> MakeDib(int width, int height, uint16_t bits) {
  // The image size field of the header stays 0, so the size expected in the archive cannot have
  // been copied from it.
  BITMAPINFOHEADER h{};
  h.biSize = 40;
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = bits;
  // Up to 8 bits a table of four bytes per colour follows the header: 256 x 4 = 1024 bytes at 8
  // bits, and none at 24.
  const size_t table = bits <= 8 ? (size_t(1) << bits) * 4 : 0;
  // Rows are padded to whole 32-bit units. A row of 640 pixels at 24 bits takes 1920 bytes, and
  // 480 of them give 921600.
  const size_t stride = ((size_t(width) * bits + 31) / 32) * 4;
  std::vector<uint8_t> dib(40 + table + stride * size_t(height));
  std::memcpy(dib.data(), &h, 40);
  // The ramp starts behind the header and so fills the colour table too; a damaged table would
  // show up when images are compared.
  for (size_t i = 40; i < dib.size(); ++i) dib[i] = uint8_t(i * 7 / 5);
  return dib;
}

class ShowArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::SetMessageModule(AfxGetInstanceHandle());
    platform::ClearMessageBoxScript();
  }
};

// Reads a little-endian word at an offset. There is no range check, so the caller must know that
// at + 1 lies inside the bytes; Long needs at + 3.
uint16_t Word(const std::vector<uint8_t>& b, size_t at) {
  return uint16_t(b[at] | b[at + 1] << 8);
}
uint32_t Long(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(Word(b, at)) | uint32_t(Word(b, at + 2)) << 16;
}

TEST_F(ShowArchiveTest, SlideImagesStoreTheirTableByDepthAndComeBackWhole) {
  struct Case {
    uint16_t bits;
    uint16_t colours;
    uint32_t imageSize;
  } cases[] = {{8, 256, 307200}, {24, 0, 921600}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bits);
    CSlideRec rec;
    rec.image = MakeDib(640, 480, c.bits);
    rec.x = 5;
    rec.hasDimmedPicture = 1;
    const auto bytes = StoreBytes([&](CArchive& ar) { ar.WriteObject(&rec); });
    // The body holds the colour count (2 bytes), the image size (4), the 40-byte header, the
    // colour table, the packed size (4), the packed bits and 14 bytes of other fields.
    const size_t body = 6 + 9;  // tag, schema, name length and "CSlideRec"
    EXPECT_EQ(std::string(bytes.begin() + 6, bytes.begin() + 15), "CSlideRec");
    EXPECT_EQ(Word(bytes, body), c.colours);
    EXPECT_EQ(Long(bytes, body + 2), c.imageSize);
    // At 8 bits this is 15 + 6 + 40 + 1024 = 1085, and at 24 bits, without a table, 61. The check
    // of the whole size then proves that nothing else was written.
    const size_t packedAt = body + 6 + 40 + size_t(c.colours) * 4;
    const uint32_t packed = Long(bytes, packedAt);
    EXPECT_EQ(bytes.size(), packedAt + 4 + packed + 14);
    const CRuntimeClass* accepted[] = {RUNTIME_CLASS(CSlideRec)};
    LoadBytes(bytes, [&](CArchive& ar) {
      auto back = ar.ReadObjectOf<CSlideRec>(accepted);
      ASSERT_TRUE(back);
      EXPECT_EQ(back->image, rec.image);
      EXPECT_EQ(back->x, 5);
      EXPECT_EQ(back->hasDimmedPicture, 1);
    });
  }
}

TEST_F(ShowArchiveTest, ASlideImageWhoseSizesDisagreeWithItsHeaderIsRefused) {
  CSlideRec rec;
  rec.image = MakeDib(16, 8, 8);
  const auto bytes = StoreBytes([&](CArchive& ar) { ar.WriteObject(&rec); });
  const CRuntimeClass* accepted[] = {RUNTIME_CLASS(CSlideRec)};
  // The body starts at 15 and the bitmap header at 21. One byte is changed in each row: the count
  // goes from 256 to 272, the image size from 128 to 255, the width from 16 to 240 and the depth
  // from 8 to 9. 0x7F in the third byte of the packed size asks for over 8 million bytes, far more
  // than there are.
  struct Case {
    const char* what;
    size_t at;
    uint8_t value;
  } cases[] = {
      {"colour count", 15, 16},
      {"image size", 17, 0xFF},
      {"width", 21 + 4, 0xF0},
      {"bit count", 21 + 14, 9},
      {"packed size", 15 + 6 + 40 + 1024 + 2, 0x7F},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto damaged = bytes;
    damaged[c.at] = c.value;
    LoadBytes(damaged,
              [&](CArchive& ar) { EXPECT_THROW(ar.ReadObject(accepted), CArchiveException); });
  }
}

// Two slides and the header, as the show writer lays them out.
std::vector<uint8_t> WriteShow(std::vector<uint32_t>& offsets, uint32_t& headerAt, bool media,
                               uint32_t displayColours) {
  return StoreBytes([&](CArchive& ar) {
    for (int s = 0; s < 2; ++s) {
      // A move by 0 from the current position changes nothing and returns where the next object
      // will start.
      offsets.push_back(uint32_t(SeekShowArchive(ar, 0, 1)));
      CScriptRecList list;
      auto rec = std::make_unique<CSlideRec>();
      rec->image = MakeDib(8, 4, 8);
      rec->wholeSlide = 1;
      list.Add(std::move(rec));
      auto t = std::make_unique<CTransitionProps>();
      t->SetEffect(int16_t(s + 1));
      list.Add(std::move(t));
      auto link = std::make_unique<CHyperlinkRec>();
      link->kind = CHyperlinkRec::kindMedia;
      link->target = "x";
      link->media = std::make_unique<CMCIProps>();
      link->media->SetFileName("A.WAV");
      list.Add(std::move(link));
      ar.WriteObject(&list);
      // After the reset the next record names its classes in full again. Without it the second
      // record would refer back to classes named in the first and could not be read alone after a
      // seek.
      ResetArchiveMap(ar);
    }
    headerAt = uint32_t(SeekShowArchive(ar, 0, 1));
    CScriptInfo info;
    info.width = 640;
    info.height = 480;
    info.colours = CScriptInfo::StoredColours(displayColours);
    document::PropertyList table;
    if (media) {
      EXPECT_TRUE(table.SetPropertyText("B.WAV", 700));
      EXPECT_TRUE(table.SetPropertyText("3", 701));
      EXPECT_TRUE(table.SetPropertyText("-1,INV,INV,INV,INV,INV,INV,INV", 703));
    }
    // The array is made in both cases; with an empty table the header is stored as having no show
    // media.
    info.showMedia = std::make_unique<CEffectArray>(&table);
    info.prefs = std::make_unique<CVelaroPrefs>(1, false, 0);
    info.slides = std::make_unique<CObArray>();
    for (int s = 0; s < 2; ++s) {
      auto entry = std::make_unique<CSlideInfo>();
      entry->name = std::to_string(s + 1) + ".  Untitled";
      entry->slideNumber = uint16_t(s);
      // The offset noted before the record was written is what lets a reader find this slide.
      entry->recordOffset = offsets[size_t(s)];
      info.slides->Add(std::move(entry));
    }
    ar.WriteObject(&info);
  });
}

TEST_F(ShowArchiveTest, EachSlideRecordReadsAloneAfterASeek) {
  std::vector<uint32_t> offsets;
  uint32_t headerAt = 0;
  const auto bytes = WriteShow(offsets, headerAt, false, 1u << 24);
  // Both record lists carry their class names in full.
  for (uint32_t at : offsets)
    EXPECT_EQ(std::string(bytes.begin() + at + 6, bytes.begin() + at + 20), "CScriptRecList");
  // Without show media the flag is 0 and the preferences follow the height.
  EXPECT_EQ(Word(bytes, headerAt + 17), 0);
  EXPECT_EQ(Long(bytes, headerAt + 17 + 6), 0xFFFFFFFFu);  // more than 256 colours
  EXPECT_EQ(
      std::string(bytes.begin() + headerAt + 17 + 12 + 6, bytes.begin() + headerAt + 17 + 12 + 18),
      "CVelaroPrefs");
  // Behind the 12 bytes of fields come the 18 of the preferences' envelope and their body of 40.
  const size_t prefsEnd = headerAt + 17 + 12 + 18 + 40;
  EXPECT_EQ(std::string(bytes.begin() + prefsEnd + 6, bytes.begin() + prefsEnd + 14), "CObArray");

  LoadBytes(bytes, [&](CArchive& ar) {
    SeekShowArchive(ar, int32_t(headerAt), 0);
    auto info = ReadScriptInfo(ar);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->showMedia, nullptr);
    ASSERT_TRUE(info->prefs);
    EXPECT_EQ(info->prefs->mediaAvailable, 1);
    ASSERT_EQ(info->slides->GetSize(), 2);
    // Slide 1 is read before slide 0, which works only if neither record needs the other.
    for (int s : {1, 0}) {
      SeekShowArchive(ar, int32_t(info->Slide(s)->recordOffset), 0);
      auto list = ReadScriptRecList(ar);
      ASSERT_TRUE(list);
      ASSERT_EQ(list->GetSize(), 3);
      auto* t = dynamic_cast<CTransitionProps*>(list->GetAt(1));
      ASSERT_TRUE(t);
      EXPECT_EQ(t->GetEffect(), s + 1);
      auto* link = dynamic_cast<CHyperlinkRec*>(list->GetAt(2));
      ASSERT_TRUE(link && link->media);
      EXPECT_EQ(link->media->GetFileName(), "A.WAV");
    }
  });
}

TEST_F(ShowArchiveTest, ShowMediaAndMediaLinksHaveTheirStoredForms) {
  std::vector<uint32_t> offsets;
  uint32_t headerAt = 0;
  const auto bytes = WriteShow(offsets, headerAt, true, 256);
  EXPECT_EQ(Word(bytes, headerAt + 17), 1);
  // 256 colours are stored as they are, while the 1 << 24 of the case above became 0xFFFFFFFF.
  EXPECT_EQ(Long(bytes, headerAt + 17 + 6), 256u);
  EXPECT_EQ(
      std::string(bytes.begin() + headerAt + 17 + 12 + 6, bytes.begin() + headerAt + 17 + 12 + 18),
      "CEffectArray");
  // The media link: its target string, then the package's count and first id, no envelope.
  const std::string text(bytes.begin(), bytes.end());
  // The search starts at the first slide's record and so finds its link. The name has 13 letters,
  // and 12 bytes of fields stand between it and the target.
  const size_t link = text.find("CHyperlinkRec", offsets[0]);
  ASSERT_NE(link, std::string::npos);
  const size_t targetAt = link + 13 + 12;
  EXPECT_EQ(bytes[targetAt], 1);
  EXPECT_EQ(bytes[targetAt + 1], 'x');
  EXPECT_EQ(Word(bytes, targetAt + 2), 3);
  EXPECT_EQ(Word(bytes, targetAt + 4), 700);
  LoadBytes(bytes, [&](CArchive& ar) {
    SeekShowArchive(ar, int32_t(headerAt), 0);
    auto info = ReadScriptInfo(ar);
    ASSERT_TRUE(info && info->showMedia);
    ASSERT_EQ(info->showMedia->GetSize(), kShowMediaSlots);
    EXPECT_EQ(info->showMedia->Slot(0)->GetFileName(), "B.WAV");
  });
}

TEST_F(ShowArchiveTest, ARecordListAcceptsOnlyItsOwnClasses) {
  CScriptRecList list;
  // The list takes an object of a foreign class and writes it without complaint; it is the reader
  // that refuses it.
  list.Add(std::make_unique<CSlideInfo>());
  const auto bytes = StoreBytes([&](CArchive& ar) { ar.WriteObject(&list); });
  LoadBytes(bytes, [&](CArchive& ar) {
    try {
      ReadScriptRecList(ar);
      ADD_FAILURE();
    } catch (const CArchiveException& e) {
      EXPECT_EQ(e.m_cause, CArchiveException::badClass);
    }
  });
  // A count beyond the bytes left.
  auto counted = bytes;
  // The count follows the 6 bytes of envelope and 14 letters of the name. The two bytes make it
  // 0x7FFF = 32767 entries, which the bytes left cannot hold.
  counted[20] = 0xFF;
  counted[21] = 0x7F;
  LoadBytes(counted, [&](CArchive& ar) { EXPECT_THROW(ReadScriptRecList(ar), CArchiveException); });
}

}  // namespace

namespace {

// The colours of a bitmap's top-left 8 x 8 pixels.
std::vector<COLORREF> Corner(HBITMAP bitmap) {
  std::vector<COLORREF> colours;
  HDC screen = GetDC(0);
  HDC memory = CreateCompatibleDC(screen);
  HGDIOBJ was = SelectObject(memory, bitmap);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) colours.push_back(GetPixel(memory, x, y));
  // The old bitmap goes back in before the context is deleted, which frees the caller's bitmap to
  // be selected or deleted elsewhere.
  SelectObject(memory, was);
  DeleteDC(memory);
  ReleaseDC(0, screen);
  return colours;
}

TEST_F(ShowArchiveTest, OnAPaletteDisplayATrueColourSlideIsDitheredFromItsPlace) {
  // The depth holds until the end of the test, so both the loads and the bitmaps made for
  // comparison see a palette display.
  testkit::CScopedDisplayDepth depth(8);
  foundation::SetMessageModule(AfxGetInstanceHandle());
  // One colour between the cube's levels: the dither mixes two of them.
  std::vector<uint8_t> dib = MakeDib(16, 16, 24);
  // At 24 bits the pixels begin right behind the header, and rows of 16 x 3 = 48 bytes need no
  // padding, so steps of three stay on pixel borders. The order is blue, green, red.
  for (size_t i = 40; i + 2 < dib.size(); i += 3) {
    dib[i] = 20;
    dib[i + 1] = 140;
    dib[i + 2] = 70;
  }
  HDC screen = GetDC(0);
  auto load = [&](int16_t x, int16_t offset) {
    CSlideRec rec;
    rec.image = dib;
    rec.x = x;
    rec.verticalOffset = offset;
    const auto bytes = StoreBytes([&](CArchive& ar) { ar.WriteObject(&rec); });
    std::vector<COLORREF> seen;
    // The context is a setting outside the archive, so it must be in place before the read and is
    // taken away again afterwards.
    SetShowArchiveDC(screen);
    const CRuntimeClass* accepted[] = {RUNTIME_CLASS(CSlideRec)};
    LoadBytes(bytes, [&](CArchive& ar) {
      auto back = ar.ReadObjectOf<CSlideRec>(accepted);
      ASSERT_TRUE(back && back->bitmap);
      // The object read ends with this lambda, so the colours are copied out of its bitmap here.
      seen = Corner(back->bitmap);
    });
    SetShowArchiveDC(0);
    return seen;
  };
  const std::vector<COLORREF> atOrigin = load(0, 0);
  // A failed assertion inside the load leaves only its inner lambda and returns no colours; this
  // check stops the test in that case.
  ASSERT_EQ(atOrigin.size(), 64u);
  // The source has a single colour, so more than one in the corner proves that it was dithered.
  EXPECT_GT(std::set<COLORREF>(atOrigin.begin(), atOrigin.end()).size(), 1u);
  HBITMAP want = imaging::DitherDibForDevice(dib.data(), dib.size(), screen, {0, 0});
  ASSERT_TRUE(want);
  EXPECT_EQ(atOrigin, Corner(want));
  DeleteObject(want);
  // The origin moves the pattern: the slide's left edge and its step offset.
  for (auto [x, offset] : {std::pair<int16_t, int16_t>{3, 0}, {0, 5}}) {
    HBITMAP shifted = imaging::DitherDibForDevice(dib.data(), dib.size(), screen, {x, offset});
    // Matching the shifted pattern is not enough by itself: the result must also differ from the
    // one at the origin, or a shift without effect would pass.
    EXPECT_EQ(load(x, offset), Corner(shifted)) << x << "," << offset;
    EXPECT_NE(load(x, offset), atOrigin) << x << "," << offset;
    DeleteObject(shifted);
  }
  ReleaseDC(0, screen);
}

}  // namespace
