// The catalog's media files: every catalogued file reached through one object made from the
// file name and its media kind (the catalog's file type), held with a word that says whether
// background tasks run around slow work. Drawings give their pages or their named symbols as
// items, metafiles and images one picture each, sounds and videos only their name.
//
// Media files come from catalogs on other disks and networks: a missing, short or foreign file
// opens as not open, with the system's critical-error boxes off.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "catalog/metafileloader.h"
#include "document/drawing.h"
#include "document/symbol.h"
#include "foundation/sharedobject.h"
#include "geometry/bounds.h"

namespace graphics {
class CRenderContext;
struct ImageRef;
}  // namespace graphics
namespace translate {
class CBitmapFileView;
}

namespace catalog {

enum : int16_t {
  MEDIA_DRAWING_FIRST = 1,  // ONX, DRW, GRF, IK4
  MEDIA_DRAWING_LAST = 4,
  MEDIA_METAFILE = 6,
  MEDIA_IMAGE_FIRST = 7,  // BMP, JPEG, GIF, PCX, TARGA, TIFF
  MEDIA_IMAGE_LAST = 12,
  MEDIA_NAMED = 16,
};

// Property 116 of a drawing's symbols: how the symbol takes part in a catalogue item.
// Values 3 and 7 never do; 1 and 2 do except on pictures, and the copies lose the property.
inline constexpr uint16_t kMediaItemRoleProperty = 116;

class CMediaFile {
 public:
  virtual ~CMediaFile();
  CMediaFile(const CMediaFile&) = delete;
  CMediaFile& operator=(const CMediaFile&) = delete;

  virtual int16_t GetItemCount() = 0;
  // The item (page index or -1 for all pages, a symbol name or null, the occurrence of the
  // name), owned by the media file until the next call; null when there is none.
  virtual const document::CSymbol* GetItem(int16_t index, const char* name, int16_t occurrence) = 0;
  virtual int16_t IsOpen() = 0;
  // The item drawn fitted into the rectangle, centred, its proportions kept; 0 when there was
  // nothing to draw.
  virtual int16_t DrawItem(graphics::CRenderContext& ctx, const geometry::BoundsL& rect,
                           int16_t index, const char* name, int16_t occurrence) = 0;

 protected:
  CMediaFile() = default;
  foundation::SharedRef<document::CSymbol> m_item;
};

// The drawing of a drawing media file, with the symbols found by name with the add flag.
class CMediaDrawing : public document::CLoadedDrawing {
 public:
  std::vector<foundation::SharedRef<document::CSymbol>> found;
};

// Names the drawing after the file and reads it when the file exists (one background-task
// step before and after when the drawing runs tasks; the reader's yield never stops it); the
// drawing's loaded word, which it also answers.
int16_t LoadMediaDrawing(const char* fileName, CMediaDrawing& drawing);
// The symbol named exactly so (byte for byte) in the drawing's page lists, pages and layers,
// in order: the match numbered occurrence from 0, or the last when there are fewer; null
// without a match. With add the symbol also joins the drawing's found list.
const document::CSymbol* FindNamedSymbol(const char* name, int16_t occurrence, bool add,
                                         CMediaDrawing& drawing);

class CDrawingMediaFile : public CMediaFile {
 public:
  explicit CDrawingMediaFile(const char* fileName, bool runTasks = false);
  ~CDrawingMediaFile() override;

  // The page count of the main page list (the first whose role is 1).
  int16_t GetItemCount() override;
  // A named symbol, or a picture holding copies of the page's symbols (of every page list
  // whose role is 1 or unset; of all pages for index -1), layer by layer.
  const document::CSymbol* GetItem(int16_t index, const char* name, int16_t occurrence) override;
  int16_t IsOpen() override { return m_pages ? 1 : 0; }
  int16_t DrawItem(graphics::CRenderContext& ctx, const geometry::BoundsL& rect, int16_t index,
                   const char* name, int16_t occurrence) override;

  CMediaDrawing& Drawing() { return m_drawing; }

 private:
  CMediaDrawing m_drawing;
  document::CPageListPart* m_pages = nullptr;
};

// Windows metafiles, placeable or plain: one item.
class CMetafileMediaFile : public CMediaFile {
 public:
  explicit CMetafileMediaFile(const char* fileName);
  int16_t GetItemCount() override { return IsOpen(); }
  const document::CSymbol* GetItem(int16_t index, const char* name, int16_t occurrence) override;
  int16_t IsOpen() override { return m_loader.Metafile() ? 1 : 0; }
  int16_t DrawItem(graphics::CRenderContext& ctx, const geometry::BoundsL& rect, int16_t index,
                   const char* name, int16_t occurrence) override;

 private:
  CMetafileLoader m_loader;
};

// Bitmap images through the program's bitmap import: one item, open once the image was read.
class CImageMediaFile : public CMediaFile {
 public:
  CImageMediaFile(const char* fileName, int16_t kind);
  ~CImageMediaFile() override;
  int16_t GetItemCount() override { return IsOpen(); }
  const document::CSymbol* GetItem(int16_t index, const char* name, int16_t occurrence) override;
  int16_t IsOpen() override;
  int16_t DrawItem(graphics::CRenderContext& ctx, const geometry::BoundsL& rect, int16_t index,
                   const char* name, int16_t occurrence) override;

 private:
  std::unique_ptr<translate::CBitmapFileView> m_view;
  int16_t m_read = -1;  // not yet tried
};

// Sounds, videos and devices: a name and a value, nothing to draw.
class CNamedMediaFile : public CMediaFile {
 public:
  CNamedMediaFile(const char* name, int16_t value) : m_name(name ? name : ""), m_value(value) {}
  int16_t GetItemCount() override { return 1; }
  const document::CSymbol* GetItem(int16_t, const char*, int16_t) override { return nullptr; }
  // Whether the named file is there.
  int16_t IsOpen() override;
  int16_t DrawItem(graphics::CRenderContext&, const geometry::BoundsL&, int16_t, const char*,
                   int16_t) override {
    return 0;
  }
  const std::string& Name() const { return m_name; }
  int16_t Value() const { return m_value; }

 private:
  std::string m_name;
  int16_t m_value;
};

// A media file with the word that runs one background-task step before each operation.
// Without a media file every operation answers 0.
class CMediaFileHolder {
 public:
  CMediaFileHolder() = default;
  explicit CMediaFileHolder(std::unique_ptr<CMediaFile> file) : m_file(std::move(file)) {}

  int16_t GetItemCount();
  const document::CSymbol* GetItem(int16_t index, const char* name, int16_t occurrence);
  int16_t DrawItem(graphics::CRenderContext& ctx, const geometry::BoundsL& rect, int16_t index,
                   const char* name, int16_t occurrence);
  int16_t IsOpen();

  CMediaFile* File() const { return m_file.get(); }
  void ReleaseFile() { m_file.reset(); }
  int16_t runTasks = 0;

 private:
  void Step() const;
  std::unique_ptr<CMediaFile> m_file;
};

// The holder of the kind's media file: 1 to 4 a drawing, 6 a metafile, 7 to 12 an image, 16 a
// named file (with the value, 0 when null); other kinds, and a short memory, leave the holder
// without one. Null only when the holder itself cannot be had.
std::unique_ptr<CMediaFileHolder> CreateMediaFile(const char* fileName, int16_t kind,
                                                  const int16_t* value = nullptr);
// Makes the holder into the slot with the critical-error boxes off; whether its file is open.
int16_t OpenMediaFile(const char* fileName, int16_t kind, std::unique_ptr<CMediaFileHolder>& slot);
// Ends the drawing of an opened media file: one step of the background tasks first when the
// holder runs them, then the file is destroyed. The holder itself stays the caller's.
void ReleaseMediaDrawing(CMediaFileHolder& holder);

// An image drawn into the square centred in the rectangle, keeping its proportions: the longer
// side fills the square, the shorter is centred in it. 0 without an image.
int16_t DrawFittedImage(graphics::CRenderContext& ctx, const geometry::BoundsL& rect,
                        const graphics::ImageRef& image);
// Where DrawFittedImage puts an image of that size.
geometry::BoundsL FittedImageRect(const geometry::BoundsL& rect, int32_t width, int32_t height);

}  // namespace catalog
