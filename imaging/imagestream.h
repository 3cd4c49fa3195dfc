// The stream forms of the image records (DIB images, image frames and raster records), as
// drawing files carry them inside image references and typed values. Every size and count
// of a body is checked against the bytes the body holds (in 64 bits) before anything is
// allocated for it.
#pragma once

#include <cstdint>

#include "foundation/bytestream.h"
#include "graphics/imageref.h"
#include "imaging/dibimage.h"
#include "imaging/frameimage.h"
#include "imaging/rasterrecord.h"

namespace imaging {

// 28 bytes of fields, the colour table as ColorSpec records (2, 16 or 256 for 1, 4 or 8
// bits), then the pixel bytes (the image size, or the padded rows when it is 0).
uint32_t GetDibImageStreamSize(const DibImage& dib);
void WriteDibImageBody(foundation::ByteWriter& out, const DibImage& dib);
[[nodiscard]] bool ReadDibImageBody(foundation::ByteReader& in, DibImage& dib);

// The byte count of the rows (0: an empty image, nothing follows), the frame's fields, its
// colour table when it has one, then the rows from the bottom one up. A damaged frame (one
// that lost a row) is not written: false.
uint32_t GetFrameImageStreamSize(const FrameImage& image);
[[nodiscard]] bool WriteFrameImageBody(foundation::ByteWriter& out, const FrameImage& image);
[[nodiscard]] bool ReadFrameImageBody(foundation::ByteReader& in, FrameImage& image);

// The byte count of the rows (0: an empty record), the record's fields, the background
// colour (not in the older form), the colour table, then the rows from the top.
uint32_t GetRasterRecordStreamSize(const RasterRecord& raster);
void WriteRasterRecordBody(foundation::ByteWriter& out, const RasterRecord& raster);
[[nodiscard]] bool ReadRasterRecordBody(foundation::ByteReader& in, bool olderForm,
                                        RasterRecord& raster);

// Gives graphics the codec of these records, so that image references (typed value 226,
// image fills) read and write them.
void InstallImageBodyCodec();

}  // namespace imaging
