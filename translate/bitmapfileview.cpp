/*
 * Shows bitmap files in previews by way of the bitmap filter library. The constructor opens a
 * library handle on the view's own binding, and the destructor gives it back. Drawing and symbol
 * making both go through ReadImage, which checks IsReady, reads one frame and converts it to an
 * image reference. Nothing read is cached, so each call reads the file again.
 */
#include "translate/bitmapfileview.h"

#include <algorithm>

#include "document/symbol.h"
#include "foundation/alloc.h"
#include "foundation/filelib.h"
#include "graphics/rendercontext.h"
#include "imaging/imagedata.h"
#include "imaging/imagerefs.h"

namespace translate {

namespace {

// A preview keeps quiet about what it cannot read.
int16_t QuietRead(char, const char*) {
  // The same answer BitmapLibraryMessage gives for kinds other than 'A', but with nothing logged
  // or shown.
  return 1;
}

}  // namespace

int16_t CBitmapFileView::FormatOfFileType(int16_t fileType) {
  switch (fileType) {
    case FILEVIEW_BMP:
      return ZVFORMAT_BMP;
    case FILEVIEW_JPEG:
      return ZVFORMAT_JPEG;
    case FILEVIEW_GIF:
      return ZVFORMAT_GIF;
    case FILEVIEW_PCX:
      return ZVFORMAT_PCX;
    case FILEVIEW_TARGA:
      return ZVFORMAT_TARGA;
    case FILEVIEW_TIFF:
      return ZVFORMAT_TIFF;
    default:
      return -1;
  }
}

CBitmapFileView::CBitmapFileView(const std::string& fileName, int16_t fileType)
    : m_fileName(fileName), m_fileType(fileType) {
  // For an unsupported type the handle stays 0 and the callback null, so IsReady stays false.
  if (FormatOfFileType(fileType) < 0) return;
  m_handle = OpenBitmapLibrary(0, 90, 256, nullptr, m_binding);
  m_readCallback = &QuietRead;
}

CBitmapFileView::~CBitmapFileView() {
  // The binding member is destroyed after this body, so the library is still loaded for the close.
  if (m_handle) CloseBitmapLibrary(m_handle, m_binding);
  m_readCallback = nullptr;
}

bool CBitmapFileView::IsReady() const {
  return m_handle && m_readCallback && foundation::FileExists(m_fileName.c_str()) &&
         !foundation::DirectoryExists(m_fileName.c_str());
}

graphics::ImageRef CBitmapFileView::ReadImage() {
  if (!IsReady()) return {};
  const int16_t format = FormatOfFileType(m_fileType);
  // The first two bytes are the format number, low byte first, as SetFormatNumber lays it out.
  uint8_t options[kZvImportOptionBytes] = {uint8_t(format), 0, 1, 0, 0xFF, 0xFF};
  BitmapFramePtr frame(ReadBitmapFrame(m_handle, m_fileName.c_str(), options, 0, nullptr,
                                       m_readCallback, m_binding));
  imaging::FrameImage image;
  if (!frame || !FrameImageOfBitmapFrame(frame.get(), image)) return {};
  return imaging::NewFrameImageRef(image, true);
}

const document::CSymbol* CBitmapFileView::MakeBitmapSymbol() {
  // Frees the earlier symbol even if this read fails; the returned pointer lasts until the next
  // call or the view's end.
  m_lastSymbol = {};
  graphics::ImageRef ref = ReadImage();
  auto* image = dynamic_cast<imaging::FrameImage*>(ref.image.get());
  if (!image) return nullptr;
  const double dpi = image->resolution > 0 ? image->resolution : 96;
  m_lastSymbol = MakeBitmapSymbolOf(*image, 25400.0 / dpi, 25400.0 / dpi);
  return m_lastSymbol.Get();
}

geometry::BoundsL FitImageRect(const geometry::BoundsL& rect, int32_t width, int32_t height) {
  // 64-bit sides keep the products below from overflowing.
  const int64_t w = int64_t(rect.right) - rect.left, h = int64_t(rect.bottom) - rect.top;
  if (width <= 0 || height <= 0 || w <= 0 || h <= 0) return rect;
  // Width-bound when the image is relatively wider than the rectangle.
  if (int64_t(width) * h >= int64_t(height) * w) {
    // A 200 by 100 image in {0, 0, 100, 100} gives fitted 50 and top 25, so {0, 25, 100, 75}.
    const int64_t fitted = w * height / width;
    const int32_t top = int32_t(rect.top + (h - fitted) / 2);
    return {rect.left, top, rect.right, int32_t(top + fitted)};
  }
  const int64_t fitted = h * width / height;
  const int32_t left = int32_t(rect.left + (w - fitted) / 2);
  return {left, rect.top, int32_t(left + fitted), rect.bottom};
}

int16_t CBitmapFileView::DrawInto(const geometry::BoundsL& rect, graphics::CRenderContext& ctx) {
  graphics::ImageRef ref = ReadImage();
  const int32_t width = graphics::GetImageRefWidth(ref), height = graphics::GetImageRefHeight(ref);
  if (!ref.image || width <= 0 || height <= 0) return 0;
  // The sizes were taken above because the reference is moved away here.
  foundation::SharedRef<imaging::CImageData> data(
      foundation::TryNewShared<imaging::CImageData>(std::move(ref)));
  if (!data) return 0;
  const geometry::BoundsL source = {0, 0, width - 1, height - 1};
  return imaging::DrawImageData(ctx, &source, FitImageRect(rect, width, height), SRCCOPY,
                                data.Get());
}

std::unique_ptr<CFileView> MakeFileView(const std::string& fileName, int16_t fileType) {
  if (CBitmapFileView::FormatOfFileType(fileType) < 0) return nullptr;
  return foundation::TryNew<CBitmapFileView>(fileName, fileType);
}

}  // namespace translate
