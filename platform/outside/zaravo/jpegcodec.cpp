// JPEG files through libjpeg: grey, YCbCr and (Adobe, inverted) CMYK images as 8-bit grey or
// RGB, with the resolution of the JFIF header. Written as baseline YCbCr at a quality of 1 to
// 100 with the resolution in dots per inch.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
// jpeglib.h uses size_t and FILE without including what declares them.
#include <jpeglib.h>

#include "platform/outside/zaravo/bytes.h"

namespace zaravo {

namespace {

struct ErrorManager {
  jpeg_error_mgr base;
  jmp_buf jump;
};

void Stop(j_common_ptr info) {
  longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}
void Quiet(j_common_ptr, int) {}
void QuietOutput(j_common_ptr) {}

// The library's errors jump back to the caller's setjmp; its warnings and messages stay quiet.
jpeg_error_mgr* QuietErrors(ErrorManager& errors) {
  jpeg_error_mgr* base = jpeg_std_error(&errors.base);
  base->error_exit = &Stop;
  base->emit_message = &Quiet;
  base->output_message = &QuietOutput;
  return base;
}

}  // namespace

bool ReadJpeg(const uint8_t* d, size_t size, Image& out, std::string& error) {
  if (size < 4 || d[0] != 0xFF || d[1] != 0xD8) return Fail(error, "not a JPEG file");
  jpeg_decompress_struct info{};
  ErrorManager errors{};
  info.err = QuietErrors(errors);
  Image* image = new Image;
  auto* line = new Bytes;
  volatile bool ok = false;
  if (setjmp(errors.jump) == 0) {
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = long(PixelByteLimit());
    jpeg_mem_src(&info, d, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    const bool grey = info.num_components == 1;
    info.out_color_space = cmyk ? JCS_CMYK : grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_calc_output_dimensions(&info);
    if (info.progressive_mode &&
        uint64_t(info.output_width) * info.output_height * 8 > PixelByteLimit()) {
      error = "image too large";
    } else if (AllocImage(*image, grey ? ZVDEPTH_GREY : ZVDEPTH_RGB, int32_t(info.output_width),
                          int32_t(info.output_height))) {
      jpeg_start_decompress(&info);
      // Grey and RGB rows are the image's own, decoded in place; CMYK goes through a line.
      if (cmyk) line->resize(size_t(info.output_width) * size_t(info.output_components));
      while (info.output_scanline < info.output_height) {
        const JDIMENSION y = info.output_scanline;
        uint8_t* target = image->Row(int32_t(y));
        JSAMPROW row = cmyk ? line->data() : target;
        if (jpeg_read_scanlines(&info, &row, 1) != 1) break;
        if (cmyk) {
          // Adobe writes its CMYK inverted: each byte is already 255 minus the ink.
          for (JDIMENSION x = 0; x < info.output_width; ++x) {
            const uint8_t* p = line->data() + x * 4;
            target[x * 3] = uint8_t(p[0] * p[3] / 255);
            target[x * 3 + 1] = uint8_t(p[1] * p[3] / 255);
            target[x * 3 + 2] = uint8_t(p[2] * p[3] / 255);
          }
        }
      }
      if (info.density_unit == 1 && info.X_density > 0)
        image->resolution = info.X_density;
      else if (info.density_unit == 2 && info.X_density > 0)
        image->resolution = int32_t(info.X_density * 2.54 + 0.5);
      ok = info.output_scanline == info.output_height;
      if (!ok) error = "short pixels";
      jpeg_abort_decompress(&info);
    } else {
      error = "image too large";
    }
  } else {
    error = "broken file";
  }
  jpeg_destroy_decompress(&info);
  if (ok) out = std::move(*image);
  delete image;
  delete line;
  return ok;
}

bool WriteJpeg(const Image& source, int16_t quality, Bytes& out) {
  Image rgb;
  if (!ExpandToRgb(source, rgb)) return false;
  jpeg_compress_struct info{};
  ErrorManager errors{};
  info.err = QuietErrors(errors);
  unsigned char* buffer = nullptr;
  unsigned long bytes = 0;
  volatile bool ok = false;
  if (setjmp(errors.jump) == 0) {
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &bytes);
    info.image_width = JDIMENSION(rgb.width);
    info.image_height = JDIMENSION(rgb.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality >= 1 && quality <= 100 ? quality : 75, TRUE);
    info.density_unit = 1;
    info.X_density = info.Y_density = uint16_t(rgb.resolution > 0 ? rgb.resolution : 96);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
      JSAMPROW row = rgb.Row(int32_t(info.next_scanline));
      jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    ok = true;
  }
  jpeg_destroy_compress(&info);
  if (ok) out.assign(buffer, buffer + bytes);
  std::free(buffer);
  return ok;
}

}  // namespace zaravo
