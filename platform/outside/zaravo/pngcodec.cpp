// PNG files through libpng: every colour type and depth as 8-bit RGB (alpha dropped), with the
// resolution of the pHYs chunk. Written as 8-bit RGB with the resolution.
#include <png.h>

#include <csetjmp>
#include <cstring>

#include "platform/outside/zaravo/bytes.h"

namespace zaravo {

namespace {

// Hands libpng bytes from the MemoryInput that ReadPng registers. libpng expects exactly length
// bytes, so a shorter take raises png_error, which goes through Stop to ReadPng's setjmp and does
// not return here.
void ReadInput(png_structp png, png_bytep buffer, png_size_t length) {
  if (static_cast<MemoryInput*>(png_get_io_ptr(png))->Take(buffer, length) != length)
    png_error(png, "short file");
}

void WriteOutput(png_structp png, png_bytep buffer, png_size_t length) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), buffer, buffer + length);
}

void Flush(png_structp) {}
void Quiet(png_structp, png_const_charp) {}
// libpng requires that an error handler never returns, so this one jumps. The message is dropped:
// ReadPng reports its own text and WritePng only false.
void Stop(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}

}  // namespace

bool ReadPng(const uint8_t* d, size_t size, Image& out, std::string& error) {
  if (size < 8 || png_sig_cmp(d, 0, 8) != 0) return Fail(error, "not a PNG file");
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, &Stop, &Quiet);
  if (!png) return Fail(error, "no memory");
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return Fail(error, "no memory");
  }
  MemoryInput in{d, size};
  // Whatever the reader keeps across the jump lives outside the jump's frame.
  Image* image = new Image;
  auto* pointers = new std::vector<png_bytep>;
  // Volatile because it changes after setjmp and is read after a possible jump; a plain local
  // would be indeterminate then.
  volatile bool ok = false;
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_set_read_fn(png, &in, &ReadInput);
    // A larger image fails inside png_read_info, so the int32_t casts of width and height below
    // cannot overflow.
    png_set_user_limits(png, 32767, uint32_t(kZvMaxHeight));
    png_set_chunk_malloc_max(png, 8u << 20);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (AllocImage(*image, ZVDEPTH_RGB, int32_t(width), int32_t(height))) {
      // The transformations must be set before png_read_update_info, which recomputes the row size
      // from them. Expanding turns palettes into RGB, short grey samples into 8 bits and tRNS into
      // alpha, which the strip call then removes.
      png_set_expand(png);
      png_set_scale_16(png);
      png_set_strip_alpha(png);
      png_set_gray_to_rgb(png);
      png_set_interlace_handling(png);
      png_read_update_info(png, info);
      // libpng writes straight into the image's rows, so its row size must match theirs exactly.
      if (png_get_rowbytes(png, info) == size_t(image->RowBytes())) {
        pointers->resize(height);
        for (png_uint_32 y = 0; y < height; ++y) (*pointers)[y] = image->Row(int32_t(y));
        png_read_image(png, pointers->data());
        png_uint_32 ppmX = 0, ppmY = 0;
        int unit = 0;
        // With any other unit pHYs gives only the pixel aspect ratio, so the resolution is left
        // alone.
        if (png_get_pHYs(png, info, &ppmX, &ppmY, &unit) && unit == PNG_RESOLUTION_METER)
          image->resolution = DpiOfPerMetre(ppmX);
        ok = true;
      } else {
        error = "unsupported layout";
      }
    } else {
      error = "image too large";
    }
  } else {
    error = "broken file";
  }
  png_destroy_read_struct(&png, &info, nullptr);
  // The caller's image changes only after a complete read.
  if (ok) out = std::move(*image);
  delete image;
  delete pointers;
  return ok;
}

bool WritePng(const Image& source, Bytes& out) {
  Image rgb;
  if (!ExpandToRgb(source, rgb)) return false;
  // WriteOutput appends, so old content has to go first. After a failure out may hold part of a
  // file.
  out.clear();
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, &Stop, &Quiet);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  volatile bool ok = false;
  if (info && setjmp(png_jmpbuf(png)) == 0) {
    png_set_write_fn(png, &out, &WriteOutput, &Flush);
    png_set_IHDR(png, info, uint32_t(rgb.width), uint32_t(rgb.height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Dots per inch become dots per metre, rounded: 96 / 0.0254 + 0.5 is 3780.03, stored as 3780.
    const uint32_t perMetre = uint32_t((rgb.resolution > 0 ? rgb.resolution : 96) / 0.0254 + 0.5);
    png_set_pHYs(png, info, perMetre, perMetre, PNG_RESOLUTION_METER);
    png_write_info(png, info);
    for (int32_t y = 0; y < rgb.height; ++y) png_write_row(png, rgb.Row(y));
    png_write_end(png, nullptr);
    ok = true;
  }
  png_destroy_write_struct(&png, info ? &info : nullptr);
  return ok;
}

}  // namespace zaravo
