// GIF files through giflib: the first image of the file on its logical screen (the screen's
// background around it), interlaced or not. Written as one image of 256 colours: the image's
// own colours when it has no more, else a fixed 3-3-2 colour cube.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/outside/zaravo/bytes.h"

namespace zaravo {

namespace {

// Reads and writes GIF through giflib, whose callbacks reach memory buffers by way of UserData.
// ReadGif walks the records to the first image, paints the screen with the background index, then
// places the decoded lines on it. WriteGif expands its source to RGB, picks an exact or fixed
// colour table and sends palette indexes line by line. Both rely on giflib's sequential order:
// records, descriptors and lines must be taken or put in file order.
int ReadInput(GifFileType* gif, GifByteType* buffer, int length) {
  if (length <= 0) return 0;
  return int(static_cast<MemoryInput*>(gif->UserData)->Take(buffer, size_t(length)));
}

// Appends to the caller's vector. giflib compares the returned count with what it asked to write,
// so the full length reports success.
int WriteOutput(GifFileType* gif, const GifByteType* buffer, int length) {
  auto* out = static_cast<Bytes*>(gif->UserData);
  if (length > 0) out->insert(out->end(), buffer, buffer + length);
  return length;
}

// Closes the file on every return path of ReadGif, and does nothing when opening failed and the
// pointer is null.
struct GifCloser {
  GifFileType* gif;
  ~GifCloser() {
    int error = 0;
    if (gif) DGifCloseFile(gif, &error);
  }
};

}  // namespace

bool ReadGif(const uint8_t* d, size_t size, Image& out, std::string& error) {
  // 13 bytes are the 6-byte signature and the 7-byte screen descriptor, the least a GIF starts
  // with.
  if (size < 13 || std::memcmp(d, "GIF", 3) != 0) return Fail(error, "not a GIF file");
  MemoryInput in{d, size};
  int code = 0;
  // Declared after the input it reads from, so it is destroyed first and giflib never holds a
  // dangling pointer.
  GifCloser file{DGifOpen(&in, &ReadInput, &code)};
  GifFileType* gif = file.gif;
  if (!gif) return Fail(error, "not a GIF file");
  for (;;) {
    GifRecordType record;
    if (DGifGetRecordType(gif, &record) == GIF_ERROR) return Fail(error, "broken file");
    if (record == TERMINATE_RECORD_TYPE) return Fail(error, "no image");
    if (record == EXTENSION_RECORD_TYPE) {
      int extension = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif, &extension, &block) == GIF_ERROR) return Fail(error, "broken file");
      // An extension's sub-blocks must be drained until giflib gives null, or the next record type
      // would be read from the middle of its data. The contents, transparency included, are
      // ignored.
      while (block)
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return Fail(error, "broken file");
      continue;
    }
    if (record != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(gif) == GIF_ERROR) return Fail(error, "broken image");
    const GifImageDesc& desc = gif->Image;
    if (desc.Width < 1 || desc.Height < 1) return Fail(error, "no pixels");
    // A screen size of 0 falls back to the extent that just holds the image at its offset.
    const int32_t screenW = gif->SWidth > 0 ? gif->SWidth : desc.Left + desc.Width;
    const int32_t screenH = gif->SHeight > 0 ? gif->SHeight : desc.Top + desc.Height;
    Image image;
    if (!AllocImage(image, ZVDEPTH_INDEXED, screenW, screenH))
      return Fail(error, "image too large");
    // The image's own colour table takes precedence over the file's global one.
    const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    if (map && map->Colors && map->ColorCount > 0) {
      const int n = std::min(map->ColorCount, 256);
      for (int c = 0; c < n; ++c) {
        image.palette[c][0] = map->Colors[c].Red;
        image.palette[c][1] = map->Colors[c].Green;
        image.palette[c][2] = map->Colors[c].Blue;
      }
      image.colours = uint16_t(n);
    } else {
      // With no table at all, indexes are shown as a grey ramp.
      for (int c = 0; c < 256; ++c)
        image.palette[c][0] = image.palette[c][1] = image.palette[c][2] = uint8_t(c);
      image.colours = 256;
    }
    // Pixels the image does not cover keep the background index.
    std::memset(image.pixels.data(), gif->SBackGroundColor & 0xFF, image.pixels.size());
    Bytes line(size_t(desc.Width));
    // Copies the decoded line to row y of the image, shifted by its offset. Parts falling outside
    // the screen are dropped, since an image may be placed partly or wholly beyond it.
    auto place = [&](int32_t y) {
      const int32_t sy = desc.Top + y;
      if (sy < 0 || sy >= screenH) return;
      uint8_t* row = image.Row(sy);
      for (int32_t x = 0; x < desc.Width; ++x) {
        const int32_t sx = desc.Left + x;
        if (sx >= 0 && sx < screenW) row[sx] = line[size_t(x)];
      }
    };
    if (desc.Interlace) {
      // Interlaced lines arrive in four passes. For a height of 10 the rows come as 0, 8, then 4,
      // then 2, 6, then 1, 3, 5, 7, 9.
      static const int32_t kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
      for (int pass = 0; pass < 4; ++pass)
        for (int32_t y = kStart[pass]; y < desc.Height; y += kStep[pass]) {
          if (DGifGetLine(gif, line.data(), desc.Width) == GIF_ERROR)
            return Fail(error, "short pixels");
          place(y);
        }
    } else {
      for (int32_t y = 0; y < desc.Height; ++y) {
        if (DGifGetLine(gif, line.data(), desc.Width) == GIF_ERROR)
          return Fail(error, "short pixels");
        place(y);
      }
    }
    // Only a complete image reaches out; a short one has already failed. Returning here leaves
    // later images unread.
    out = std::move(image);
    return true;
  }
}

bool WriteGif(const Image& source, Bytes& out) {
  Image rgb;
  // GIF stores width and height in 16 bits.
  if (!ExpandToRgb(source, rgb) || rgb.width > 65535 || rgb.height > 65535) return false;
  std::unordered_map<uint32_t, uint8_t> colours;
  bool cube = false;
  for (size_t i = 0; i < rgb.pixels.size() && !cube; i += 3) {
    const uint32_t key =
        uint32_t(rgb.pixels[i]) << 16 | uint32_t(rgb.pixels[i + 1]) << 8 | rgb.pixels[i + 2];
    if (colours.count(key)) continue;
    // Exactly 256 colours still keep their own table; the 257th distinct one switches to the cube
    // and ends the scan.
    if (colours.size() == 256)
      cube = true;
    else
      colours.emplace(key, uint8_t(colours.size()));
  }
  GifColorType table[256] = {};
  if (cube) {
    for (int c = 0; c < 256; ++c) {
      // Index bits are 3 red, 3 green, 2 blue, each scaled back to 0..255. Index 204 has red 6,
      // green 3, blue 0 and so gives 218, 109, 0.
      table[c].Red = uint8_t((c >> 5) * 255 / 7);
      table[c].Green = uint8_t(((c >> 2) & 7) * 255 / 7);
      table[c].Blue = uint8_t((c & 3) * 255 / 3);
    }
  } else {
    for (const auto& [key, index] : colours) {
      table[index].Red = uint8_t(key >> 16);
      table[index].Green = uint8_t(key >> 8);
      table[index].Blue = uint8_t(key);
    }
  }
  out.clear();
  int code = 0;
  GifFileType* gif = EGifOpen(&out, &WriteOutput, &code);
  if (!gif) return false;
  ColorMapObject* map = GifMakeMapObject(256, table);
  bool ok = map && EGifPutScreenDesc(gif, rgb.width, rgb.height, 8, 0, map) != GIF_ERROR &&
            EGifPutImageDesc(gif, 0, 0, rgb.width, rgb.height, false, nullptr) != GIF_ERROR;
  Bytes line(size_t(rgb.width));
  for (int32_t y = 0; ok && y < rgb.height; ++y) {
    const uint8_t* row = rgb.Row(y);
    for (int32_t x = 0; x < rgb.width; ++x) {
      const uint8_t* p = row + size_t(x) * 3;
      // Keeps each channel's top bits without dithering: 200, 100, 50 becomes 192 + 12 + 0 = 204.
      // In the exact case each key was entered by the scan above, so the lookup never adds one.
      line[size_t(x)] = cube ? uint8_t((p[0] >> 5) << 5 | (p[1] >> 5) << 2 | p[2] >> 6)
                             : colours[uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]];
    }
    ok = EGifPutLine(gif, line.data(), rgb.width) != GIF_ERROR;
  }
  // giflib made its own copy for the screen descriptor, so this map is freed here whether or not
  // writing worked.
  if (map) GifFreeMapObject(map);
  // Closing writes the trailer and releases the handle, so it must run after a failure too, and
  // its error makes the file incomplete. On false, out may hold part of a file.
  if (EGifCloseFile(gif, &code) == GIF_ERROR) ok = false;
  return ok;
}

}  // namespace zaravo
