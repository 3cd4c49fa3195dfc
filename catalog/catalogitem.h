// The items the catalog window shows: one per catalogued file, or per named symbol of a
// drawing file, of the current subject, or one pending file or symbol being described. Each
// gives its path, label, keywords and description, and a 58-by-58 preview picture kept in a
// thumbnail file (.THM: a drawing file of thumbnail parts, each tagged with the symbol index it
// shows, -1 for the file itself) in the catalog's THUMBS directory.
//
// Thumbnail files lie in shared catalogs: a file that is no drawing, or a part that holds no
// picture, gives no preview, and the item is shown with its type's icon.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "geometry/bounds.h"
#include "graphics/imageref.h"

namespace graphics {
class CRenderContext;
}

namespace catalog {

class CatalogData;
struct CatalogFileEntry;
struct CatalogSymbolEntry;

inline constexpr int16_t kPreviewSize = 58;
inline constexpr int16_t kPreviewMargin = 2;
// The property of a thumbnail part that holds the symbol index it shows.
inline constexpr uint16_t kThumbnailSymbolProperty = 200;

struct CatalogItem {
  // An item of the current subject: file entry and symbol index (-1: the file itself).
  CatalogItem(CatalogData& catalog, int16_t fileIndex, int16_t symbolIndex, bool quiet = false);
  // A pending file that is not in the subject yet.
  CatalogItem(CatalogData& catalog, std::string path, int16_t fileType, bool quiet = false);
  // A pending symbol of a file entry.
  CatalogItem(CatalogData& catalog, int16_t fileIndex, int16_t symbolIndex, std::string symbolName,
              bool quiet = false);
  ~CatalogItem();
  CatalogItem(const CatalogItem&) = delete;
  CatalogItem& operator=(const CatalogItem&) = delete;

  bool IsSymbolItem() const { return symbolIndex != -1 || !pendingSymbolName.empty(); }
  const CatalogFileEntry* FileEntry() const;
  const CatalogSymbolEntry* SymbolEntry() const;

  int16_t fileIndex = -1;
  int16_t symbolIndex = -1;
  std::string pendingPath;
  std::string thumbnailPath;
  std::string pathCache;
  std::string pendingSymbolName;
  int16_t fileType = 0;
  graphics::ImageRef preview;
  bool previewTried = false;
  CatalogData* catalog = nullptr;
};

// Items alive now; whether the last item made was quiet (no wait cursor, background tasks run
// while its preview renders).
int32_t LiveCatalogItems();
bool QuietPreviews();

// Whether symbol items keep thumbnails of their own (the CDThumbs setting, read once by the
// window).
void SetSymbolThumbnails(bool on);
bool SymbolThumbnails();

// The full path, upper-cased and cached: the entry's directory (the subject file's when it has
// none) and name; on the CD-ROM location, or when no file is there, the catalog directory, the
// media directory of the file's media type and the name.
std::string ItemPath(CatalogItem& item);
// A symbol item's name; a file item's file name, or its full path with fullPath.
std::string ItemLabel(CatalogItem& item, bool fullPath = false);
std::string ItemKeywords(const CatalogItem& item);
std::string ItemDescription(const CatalogItem& item);
// The match flag of the item's own entry (search results).
bool ItemMatched(const CatalogItem& item);
// a's label before b's without regard to case.
bool CompareItems(CatalogItem& a, CatalogItem& b);

// The catalog directory, THUMBS and, with per-subject thumbnails outside Search Results, the
// subject file's base name.
std::string ItemThumbnailDirectory(const CatalogItem& item);
// The thumbnail file the item's entries name, or the one the item keeps; empty without one.
std::string ItemThumbnailPath(const CatalogItem& item);
// Makes the directory when it is missing; whether it is there.
bool MakeThumbnailDirectory(const std::string& directory);
// A random 8-digit name in the thumbnail directory that no file has yet.
std::string NewThumbnailPath(CatalogItem& item);

// The picture of the item's file (only the named symbol for a symbol item) drawn fitted into
// 58 by 58 pixels of light grey with a margin of 2. False when the file cannot be opened or
// drawn.
bool BuildPreviewPicture(CatalogItem& item, graphics::ImageRef& picture);
// The thumbnail's picture drawn into the rectangle (device pixels): a picture of exactly the
// rectangle's size is copied as it is, any other stretched into it. 0 without a picture.
int16_t DrawThumbnailImage(graphics::CRenderContext& ctx, const geometry::BoundsL& rect,
                           const graphics::ImageRef& picture);

// The item's preview from its thumbnail, else built (and written to a thumbnail) unless the
// catalog's thumbnails are locked; whether it has one afterwards. Tried once per item.
bool BuildItemPreview(CatalogItem& item);

// The picture tagged with the symbol index in the thumbnail file (read once and kept; each
// picture handed out once). False when there is none.
bool ReadThumbnail(const std::string& path, int16_t symbolIndex, graphics::ImageRef& picture);
// Adds or replaces the picture tagged with the symbol index; whether the file was written.
bool WriteThumbnailFile(const std::string& path, int16_t symbolIndex,
                        const graphics::ImageRef& picture);
// Forgets every thumbnail file read.
void ClearThumbnailCache();

// The items a file entry gives the cell view: the file item (for a drawing only when it has no
// symbols or in Search Results) and one item per symbol of a drawing; in Search Results only
// the matched ones.
void AddFileEntryItems(CatalogData& catalog, int16_t fileIndex,
                       std::vector<std::unique_ptr<CatalogItem>>& items);
// Items in label order, equal labels kept in the order they came.
void SortItems(std::vector<std::unique_ptr<CatalogItem>>& items);

}  // namespace catalog
