// File views: what a preview shows of a file, made by the file type. Bitmap files (types 7 to
// 12: BMP, JPEG, GIF, PCX, TARGA and TIFF) are read through the bitmap filter library with a
// binding group of their own, quietly: a file the library cannot read shows nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/sharedobject.h"
#include "geometry/bounds.h"
#include "graphics/imageref.h"
#include "translate/bitmaptranslator.h"

namespace graphics {
class CRenderContext;
}

namespace translate {

enum : int16_t {
  FILEVIEW_BMP = 7,
  FILEVIEW_JPEG = 8,
  FILEVIEW_GIF = 9,
  FILEVIEW_PCX = 10,
  FILEVIEW_TARGA = 11,
  FILEVIEW_TIFF = 12,
};

class CFileView {
 public:
  virtual ~CFileView() = default;
  // Whether the view can show its file.
  virtual bool IsReady() const = 0;
  // The file's picture fitted into the rectangle of the context; not 0 when it was drawn.
  virtual int16_t DrawInto(const geometry::BoundsL& rect, graphics::CRenderContext& ctx) = 0;
};

class CBitmapFileView : public CFileView {
 public:
  CBitmapFileView(const std::string& fileName, int16_t fileType);
  ~CBitmapFileView() override;
  CBitmapFileView(const CBitmapFileView&) = delete;
  CBitmapFileView& operator=(const CBitmapFileView&) = delete;

  // The library is open, the read callback made, and the file is there.
  bool IsReady() const override;
  // The file's image as a frame-image reference; empty when it cannot be read.
  graphics::ImageRef ReadImage();
  // A bitmap symbol of the image at its own resolution, kept as the view's last symbol (the
  // one before is let go); null when the image cannot be read.
  const document::CSymbol* MakeBitmapSymbol();
  // The image fitted into the rectangle with its proportions kept, centred on the axis that
  // has room left.
  int16_t DrawInto(const geometry::BoundsL& rect, graphics::CRenderContext& ctx) override;

  // The library's format number of a bitmap file type; -1 for any other type.
  static int16_t FormatOfFileType(int16_t fileType);

 private:
  CBitmapLibraryBinding m_binding;
  uint16_t m_handle = 0;
  std::string m_fileName;
  int16_t m_fileType = 0;
  ZvMessageProc m_readCallback = nullptr;
  foundation::SharedRef<document::CSymbol> m_lastSymbol;
};

// The view of a file of the type; null for types without one.
std::unique_ptr<CFileView> MakeFileView(const std::string& fileName, int16_t fileType);

// The rectangle of an image of width by height fitted into rect with its proportions kept,
// centred on the axis that has room left.
geometry::BoundsL FitImageRect(const geometry::BoundsL& rect, int32_t width, int32_t height);

}  // namespace translate
