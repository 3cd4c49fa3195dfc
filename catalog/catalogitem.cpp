/*
 * Turns entries of the loaded subject, or plain paths, into list items with a path, label, texts
 * and preview picture. An item holds indexes into the catalog's current subject and looks its
 * entry up at each use, so it belongs to the subject that was loaded when it was made. A preview
 * comes from a thumbnail file if one holds it; otherwise it is drawn from the media file, written
 * to a thumbnail file and recorded in the subject. Thumbnail files are drawings whose parts carry
 * a symbol index as tag, and those read are kept in a cache shared by all items.
 */
#include "catalog/catalogitem.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "catalog/catalogdata.h"
#include "catalog/catalogmessage.h"
#include "catalog/catalogsettings.h"
#include "catalog/mediafile.h"
#include "document/drawing.h"
#include "foundation/filelib.h"
#include "foundation/taskregistry.h"
#include "foundation/waitcursor.h"
#include "graphics/bitmapref.h"
#include "graphics/offscreencontext.h"
#include "graphics/stockattributes.h"
#include "imaging/packeddib.h"
#include "nativefile/drawingfile.h"
#include "nativefile/oldimport.h"
#include "nativefile/thumbnailpart.h"
#include "win/windows.h"

namespace catalog {

namespace {

int32_t g_liveItems = 0;
// Shared by all items: every constructor overwrites it, so the item made last decides for the
// others too.
bool g_quiet = false;
bool g_symbolThumbnails = false;

std::string Text(const CatalogSubject& s, uint16_t id) {
  const char* text = StringText(s.strings, id);
  return text ? text : "";
}

// An empty path stays empty, so a name appended to it stays a bare name; "C:\ART" becomes
// "C:\ART\" and "C:" is left as it is.
std::string WithBackslash(std::string path) {
  if (!path.empty() && path.back() != '\\' && path.back() != ':') path += '\\';
  return path;
}

std::string NamePart(const std::string& path) {
  const size_t slash = path.find_last_of('\\');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Search Results has no entry in the subject list; its index is the one just past the last
// subject, so with 5 subjects it is 5.
bool InSearchResults(const CatalogData& catalog) {
  return catalog.view.index == catalog.SubjectCount();
}

bool Exists(const std::string& path) {
  // Keeps Windows from showing its own error box when a drive holds no disk. The mode counts for
  // the whole process, so the previous one is put back.
  const UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS);
  const bool there = !path.empty() && foundation::FileExists(path.c_str()) == 1;
  SetErrorMode(previous);
  return there;
}

// Thumbnail files read, by path: the drawing and its parts not handed out yet.
std::map<std::string, std::unique_ptr<document::CDrawing>>& ThumbnailCache() {
  static std::map<std::string, std::unique_ptr<document::CDrawing>> cache;
  return cache;
}

// The result -1 is also the tag of a file's own picture, so a part without the property counts as
// the picture of the file, not of a symbol.
int16_t SymbolTag(const document::CDocumentPart& part) {
  int16_t tag = -1;
  if (!part.Props().GetProperty(kThumbnailSymbolProperty, tag)) return -1;
  return tag;
}

int16_t AnswerOne() {
  return 1;
}

// Reads a thumbnail file, with the question of drawings over several pages answered.
std::unique_ptr<document::CDrawing> ReadThumbnailDrawing(const std::string& path) {
  auto drawing = std::make_unique<document::CDrawing>();
  drawing->SetFileName(path);
  // The handler is shared by the whole program, so the previous one is kept and registered again
  // after reading. There must be no return between the two registrations, or later drawings would
  // get the silent answer as well.
  const auto previous =
      foundation::LookupTaskHandlerAs<nativefile::TilingModeQuery>(nativefile::kTilingModeKey);
  foundation::RegisterHandlerAs(nativefile::kTilingModeKey, &AnswerOne);
  const UINT mode = SetErrorMode(SEM_FAILCRITICALERRORS);
  const int16_t read = nativefile::ReadDrawingFile(nullptr, 0, nullptr, 0, *drawing);
  SetErrorMode(mode);
  foundation::RegisterHandlerAs(nativefile::kTilingModeKey, previous);
  if (!read) return nullptr;
  return drawing;
}

}  // namespace

CatalogItem::CatalogItem(CatalogData& c, int16_t file, int16_t symbol, bool quiet)
    : fileIndex(file), symbolIndex(symbol), catalog(&c) {
  // Without a valid entry fileType keeps its default. The lookup needs catalog and fileIndex, so
  // it is done in the body, after the members are set.
  if (const CatalogFileEntry* entry = FileEntry()) fileType = int16_t(entry->fileType);
  ++g_liveItems;
  g_quiet = quiet;
}

CatalogItem::CatalogItem(CatalogData& c, std::string path, int16_t type, bool quiet)
    : pendingPath(std::move(path)), fileType(type), catalog(&c) {
  ++g_liveItems;
  g_quiet = quiet;
}

CatalogItem::CatalogItem(CatalogData& c, int16_t file, int16_t symbol, std::string name, bool quiet)
    : fileIndex(file), symbolIndex(symbol), pendingSymbolName(std::move(name)), catalog(&c) {
  if (const CatalogFileEntry* entry = FileEntry()) fileType = int16_t(entry->fileType);
  ++g_liveItems;
  g_quiet = quiet;
}

CatalogItem::~CatalogItem() {
  --g_liveItems;
}

// The pointer leads into the subject's vector: adding or removing files, or loading another
// subject, makes it invalid, so it is not to be kept.
const CatalogFileEntry* CatalogItem::FileEntry() const {
  if (!catalog || fileIndex < 0) return nullptr;
  const auto& files = catalog->view.subject.files;
  return size_t(fileIndex) < files.size() ? &files[size_t(fileIndex)] : nullptr;
}

// A file item has symbolIndex -1 and gets null here, as does an index beyond the file's symbols.
const CatalogSymbolEntry* CatalogItem::SymbolEntry() const {
  const CatalogFileEntry* file = FileEntry();
  if (!file || symbolIndex < 0 || size_t(symbolIndex) >= file->symbols.size()) return nullptr;
  return &file->symbols[size_t(symbolIndex)];
}

int32_t LiveCatalogItems() {
  return g_liveItems;
}
bool QuietPreviews() {
  return g_quiet;
}
void SetSymbolThumbnails(bool on) {
  g_symbolThumbnails = on;
}
bool SymbolThumbnails() {
  return g_symbolThumbnails;
}

std::string ItemPath(CatalogItem& item) {
  const bool cd = item.catalog && item.catalog->location == LOCATION_CD_ROM;
  // A cached path is checked again at each call, so a file that has since moved is looked up anew.
  // On a CD-ROM location the cached path is taken without touching the drive.
  if (!item.pathCache.empty() && (cd || Exists(item.pathCache))) return item.pathCache;
  const CatalogFileEntry* entry = item.FileEntry();
  if (!entry) return item.pendingPath;
  const CatalogSubject& subject = item.catalog->view.subject;
  std::string directory = Text(subject, entry->directoryId);
  if (directory.empty()) directory = subject.directory;
  const std::string name = Text(subject, entry->nameId);
  std::string path = WithBackslash(directory) + name;
  // For a CD-ROM location the stored directory is not used at all; elsewhere this is the second
  // choice, when the file is not where the entry says.
  if (cd || !Exists(path)) {
    // The folder names are consecutive catalog texts starting at IDS_MEDIA_PICTURES for media type
    // 1. Type 3 gives IDS_MEDIA_PICTURES + 2, and a type below 1 is raised to 1 so that it cannot
    // select a text before the first.
    const int16_t media = std::max<int16_t>(MediaTypeOfFileType(int16_t(entry->fileType)), 1);
    path = WithBackslash(item.catalog->CurrentCatalogDirectory()) +
           LoadCatalogText(uint16_t(IDS_MEDIA_PICTURES - 1 + media)) + "\\" + name;
  }
  AnsiUpper(path.data());
  // The path is kept even if no file was found there; the check at the top makes the next call try
  // again.
  item.pathCache = path;
  return path;
}

std::string ItemLabel(CatalogItem& item, bool fullPath) {
  if (item.IsSymbolItem()) {
    if (const CatalogSymbolEntry* symbol = item.SymbolEntry())
      return Text(item.catalog->view.subject, symbol->nameId);
    return item.pendingSymbolName;
  }
  const std::string path = ItemPath(item);
  return fullPath ? path : NamePart(path);
}

namespace {
std::string EntryText(const CatalogItem& item, bool keywords) {
  if (!item.catalog) return {};
  const CatalogSubject& subject = item.catalog->view.subject;
  if (item.IsSymbolItem()) {
    const CatalogSymbolEntry* symbol = item.SymbolEntry();
    return symbol ? Text(subject, keywords ? symbol->keywordsId : symbol->descriptionId) : "";
  }
  const CatalogFileEntry* file = item.FileEntry();
  return file ? Text(subject, keywords ? file->keywordsId : file->descriptionId) : "";
}
}  // namespace

std::string ItemKeywords(const CatalogItem& item) {
  return EntryText(item, true);
}
std::string ItemDescription(const CatalogItem& item) {
  return EntryText(item, false);
}

bool ItemMatched(const CatalogItem& item) {
  if (item.IsSymbolItem()) {
    const CatalogSymbolEntry* symbol = item.SymbolEntry();
    return symbol && symbol->match;
  }
  const CatalogFileEntry* file = item.FileEntry();
  return file && file->match;
}

// Ignores case. Making a label can build and cache the item's path, which is why the items are not
// const.
bool CompareItems(CatalogItem& a, CatalogItem& b) {
  return lstrcmpi(ItemLabel(a).c_str(), ItemLabel(b).c_str()) < 0;
}

std::string ItemThumbnailDirectory(const CatalogItem& item) {
  if (!item.catalog) return {};
  std::string directory =
      WithBackslash(item.catalog->CurrentCatalogDirectory()) + LoadCatalogText(IDS_THUMBS);
  // A subject file ART.XYZ gives the subdirectory ART. Search Results stays in the common
  // directory.
  if (item.catalog->perSubjectThumbnails && !InSearchResults(*item.catalog)) {
    std::string base = item.catalog->view.subject.fileName;
    base = base.substr(0, base.find('.'));
    if (!base.empty()) directory += "\\" + base;
  }
  return directory;
}

std::string ItemThumbnailPath(const CatalogItem& item) {
  if (item.catalog) {
    const CatalogSubject& subject = item.catalog->view.subject;
    std::string text;
    if (const CatalogSymbolEntry* symbol = item.SymbolEntry())
      text = Text(subject, symbol->thumbnailId);
    // A symbol without a thumbnail name of its own uses the file's, where its picture lies under
    // its own tag. When symbols have separate thumbnails this is skipped, so that a new name is
    // made for the symbol.
    if (text.empty() && !(SymbolThumbnails() && item.IsSymbolItem())) {
      if (const CatalogFileEntry* file = item.FileEntry()) text = Text(subject, file->thumbnailId);
    }
    // A stored name is a plain 8.3 base name: anything that would lead out of the directory
    // is no thumbnail.
    if (!text.empty() && text.find_first_of("\\/:") == std::string::npos && text.size() <= 8)
      return ItemThumbnailDirectory(item) + "\\" + text + LoadCatalogText(IDS_THUMB_EXTENSION);
  }
  return item.thumbnailPath;
}

bool MakeThumbnailDirectory(const std::string& directory) {
  if (directory.empty()) return false;
  if (foundation::DirectoryExists(directory.c_str())) return true;
  // The parent first: THUMBS itself may be missing too.
  const size_t slash = directory.find_last_of('\\');
  // Stops at the root: in "C:\THUMBS" the last backslash is at 2 and no parent is made, while
  // "C:\ART\THUMBS" first makes "C:\ART". The parent's result is ignored because the final
  // existence check decides.
  if (slash != std::string::npos && slash > 2)
    (void)MakeThumbnailDirectory(directory.substr(0, slash));
  return foundation::MakeDirectory(directory.c_str()) &&
         foundation::DirectoryExists(directory.c_str());
}

std::string NewThumbnailPath(CatalogItem& item) {
  const std::string directory = ItemThumbnailDirectory(item);
  if (!MakeThumbnailDirectory(directory)) return {};
  std::srand(unsigned(GetTickCount()));
  for (int attempt = 0; attempt < 1000; ++attempt) {
    // The numbers 12 and 34 give 12 * 65536 + 34 = 786466, so the name is "00786466".
    const unsigned long first = unsigned(std::rand()) % 10000;
    const unsigned long second = unsigned(std::rand()) % 10000;
    char name[24] = {};
    std::snprintf(name, sizeof name, "%08lu", first * 65536ul + second);
    // The largest value, 655304463, has nine digits and is cut to "65530446": ItemThumbnailPath
    // refuses stored names longer than 8 characters.
    name[8] = 0;
    const std::string path = directory + "\\" + name + LoadCatalogText(IDS_THUMB_EXTENSION);
    // The name is only free, not reserved; the file comes into being when the caller writes it.
    // After 1000 taken names the result is empty.
    if (!Exists(path)) return path;
  }
  return {};
}

bool BuildPreviewPicture(CatalogItem& item, graphics::ImageRef& picture) {
  const std::string path = ItemPath(item);
  if (path.empty() || MediaTypeOfFileType(item.fileType) != MEDIA_PICTURE) return false;
  std::unique_ptr<CMediaFileHolder> holder;
  if (!OpenMediaFile(path.c_str(), item.fileType, holder) || !holder) return false;
  holder->runTasks = QuietPreviews() ? 1 : 0;
  imaging::CScreenDC screen;
  graphics::CRenderContext reference;
  if (!screen.Get() || !reference.InitFromDC(screen.Get())) return false;
  graphics::COffscreenContext ctx;
  if (!ctx.InitOffscreen(reference, kPreviewSize, kPreviewSize)) return false;
  // With both matrices the identity, the coordinates below are pixels of the bitmap.
  ctx.SetViewToDevice(geometry::kIdentityMatrix);
  ctx.SetWorldToView(geometry::kIdentityMatrix);
  ctx.FillRectangle({0, 0, kPreviewSize, kPreviewSize}, graphics::StockLightGreyFill());
  const geometry::BoundsL rect{kPreviewMargin, kPreviewMargin, kPreviewSize - kPreviewMargin,
                               kPreviewSize - kPreviewMargin};
  // The name picks one symbol out of the drawing. A file item, or a symbol with an empty label,
  // passes null instead.
  const std::string name = item.IsSymbolItem() ? ItemLabel(item) : std::string();
  const int16_t drew = holder->DrawItem(ctx, rect, 0, name.empty() ? nullptr : name.c_str(), 0);
  // The bitmap is taken out before the result of drawing is tested, so that it can be deleted when
  // drawing failed.
  HBITMAP bitmap = ctx.ResizeOffscreen(false);
  ReleaseMediaDrawing(*holder);
  if (!drew || !bitmap) {
    if (bitmap) DeleteObject(bitmap);
    return false;
  }
  auto wrapper = std::make_unique<graphics::BitmapRef>();
  graphics::InitBitmapRef(bitmap, 1, *wrapper);
  picture = graphics::ImageRef(graphics::IMAGEKIND_GDIBITMAP, std::move(wrapper));
  return true;
}

int16_t DrawThumbnailImage(graphics::CRenderContext& ctx, const geometry::BoundsL& rect,
                           const graphics::ImageRef& picture) {
  if (!picture.image) return 0;
  const int32_t w = graphics::GetImageRefWidth(picture), h = graphics::GetImageRefHeight(picture);
  // A bitmap of exactly the target's size is drawn without a source rectangle; all else is given
  // its full extent as source to be fitted into rect.
  if (picture.kind == graphics::IMAGEKIND_GDIBITMAP && w == rect.right - rect.left &&
      h == rect.bottom - rect.top)
    return ctx.DrawImage(rect, picture, nullptr, SRCCOPY);
  const bool frame = picture.kind == graphics::IMAGEKIND_FRAME;
  // The bounds of a frame end one lower: a width of 96 gives 0 to 95, where a bitmap gives 0 to
  // 96.
  const geometry::BoundsL source{0, 0, frame ? w - 1 : w, frame ? h - 1 : h};
  return ctx.DrawImage(rect, picture, &source, SRCCOPY);
}

// Hands out the picture with this tag, -1 for the file itself. Each picture is given once per
// reading of the file, so the caller must keep it; asking again while other parts remain in the
// cache finds nothing. A file that cannot be read is not cached and is tried again next time.
bool ReadThumbnail(const std::string& path, int16_t symbolIndex, graphics::ImageRef& picture) {
  auto& cache = ThumbnailCache();
  auto it = cache.find(path);
  if (it == cache.end()) {
    foundation::CWaitCursorScope wait;
    std::unique_ptr<document::CDrawing> drawing = ReadThumbnailDrawing(path);
    if (!drawing) return false;
    it = cache.emplace(path, std::move(drawing)).first;
  }
  document::CDrawing& drawing = *it->second;
  bool found = false;
  for (size_t i = 0; i < drawing.Parts().size(); ++i) {
    const auto* part = dynamic_cast<const nativefile::CThumbnailPart*>(drawing.Parts()[i].get());
    if (!part || SymbolTag(*part) != symbolIndex) continue;
    const graphics::ImageRef* image = part->Image(0);
    if (image && image->image) {
      // Must come before RemovePart, since image points into the part that is removed.
      picture = *image;
      found = picture.image != nullptr;
    }
    (void)drawing.RemovePart(i);
    break;
  }
  bool anyLeft = false;
  for (const auto& part : drawing.Parts()) anyLeft = anyLeft || part != nullptr;
  // Once the last part is gone the entry goes too, and the next request reads the file afresh.
  if (!anyLeft) cache.erase(it);
  return found;
}

// Rewrites the whole file: thumbnail parts with other tags are carried over, the one with this tag
// is replaced, and parts that are no thumbnails are dropped. If the old file cannot be read, the
// new one holds this picture alone.
bool WriteThumbnailFile(const std::string& path, int16_t symbolIndex,
                        const graphics::ImageRef& picture) {
  if (path.empty() || !picture.image) return false;
  // The file as it is, without the picture of this index.
  document::CDrawing drawing;
  drawing.SetFileName(path);
  if (Exists(path)) {
    if (std::unique_ptr<document::CDrawing> old = ReadThumbnailDrawing(path)) {
      for (size_t i = 0; i < old->Parts().size(); ++i) {
        const auto* part = dynamic_cast<const nativefile::CThumbnailPart*>(old->Parts()[i].get());
        if (!part || SymbolTag(*part) == symbolIndex) continue;
        if (!drawing.AppendPart(old->RemovePart(i))) return false;
        // Removal moves the next part into place i, so i must be looked at again. At 0 the
        // unsigned index wraps round and the loop's increment brings it back to 0.
        --i;
      }
    }
  }
  auto part = std::make_unique<nativefile::CThumbnailPart>();
  if (!part->SetCount(1) || !part->SetImage(0, picture)) return false;
  part->SetSize(kPreviewSize, kPreviewSize);
  part->Props().SetProperty(kThumbnailSymbolProperty, symbolIndex);
  if (!drawing.AppendPart(std::move(part))) return false;
  // The cached drawing no longer matches the file; dropping it makes the next ReadThumbnail see
  // the new picture.
  ThumbnailCache().erase(path);
  return nativefile::WriteDrawingFile(drawing, 0, nullptr, 0) != 0;
}

void ClearThumbnailCache() {
  ThumbnailCache().clear();
}

bool BuildItemPreview(CatalogItem& item) {
  if (item.preview.image) return true;
  if (item.previewTried || !item.catalog) return false;
  // Set before the work, so an item whose preview fails is not tried again each time it is shown.
  item.previewTried = true;
  if (ItemPath(item).empty()) return false;
  const int16_t symbol = item.IsSymbolItem() ? item.symbolIndex : -1;
  const std::string thumbnail = ItemThumbnailPath(item);
  const bool cd = item.catalog->location == LOCATION_CD_ROM;
  // On a CD-ROM location the separate existence check is left out and a missing file simply fails
  // to read. A file that lacks this tag also falls through, and the picture is then added to that
  // same file.
  if (!thumbnail.empty() && (cd || Exists(thumbnail)) &&
      ReadThumbnail(thumbnail, symbol, item.preview))
    return true;
  // From here on files and the subject are changed, so a locked catalog and Search Results show
  // stored pictures only.
  if (item.catalog->thumbnailLock || InSearchResults(*item.catalog)) return false;
  graphics::ImageRef picture;
  {
    std::unique_ptr<foundation::CWaitCursorScope> wait;
    if (!QuietPreviews()) wait = std::make_unique<foundation::CWaitCursorScope>();
    if (!BuildPreviewPicture(item, picture)) return false;
  }
  std::string target = thumbnail.empty() ? NewThumbnailPath(item) : thumbnail;
  if (!target.empty() && WriteThumbnailFile(target, symbol, picture)) {
    // A catalogued item records the name in its subject, which is marked as modified; an item that
    // is only a path remembers the thumbnail itself.
    if (item.FileEntry()) {
      const std::string name = NamePart(target);
      (void)SetEntryThumbnail(item.catalog->view.subject, name, {item.fileIndex, item.symbolIndex},
                              SymbolThumbnails());
      item.catalog->view.subject.modified = true;
    } else {
      item.thumbnailPath = target;
    }
  }
  // The picture is used even when no thumbnail could be written; it then lasts only as long as the
  // item.
  item.preview = std::move(picture);
  return true;
}

// In an ordinary subject a drawing with 3 symbols gives 3 items and none for the file; one without
// symbols gives the file. In Search Results the file and each symbol are judged separately: if the
// file and one symbol matched, 2 items are added.
void AddFileEntryItems(CatalogData& catalog, int16_t fileIndex,
                       std::vector<std::unique_ptr<CatalogItem>>& items) {
  const auto& files = catalog.view.subject.files;
  if (fileIndex < 0 || size_t(fileIndex) >= files.size()) return;
  const CatalogFileEntry& entry = files[size_t(fileIndex)];
  const bool drawing = entry.fileType >= 1 && entry.fileType <= 4;
  const bool results = InSearchResults(catalog);
  auto file = std::make_unique<CatalogItem>(catalog, fileIndex, int16_t(-1));
  const std::string path = ItemPath(*file);
  const auto show = [&](std::unique_ptr<CatalogItem> item) {
    if (!results || ItemMatched(*item)) items.push_back(std::move(item));
  };
  if (!drawing || entry.symbols.empty() || results) show(std::move(file));
  if (!drawing) return;
  for (size_t s = 0; s < entry.symbols.size(); ++s) {
    auto symbol = std::make_unique<CatalogItem>(catalog, fileIndex, int16_t(s));
    // All symbols share the file's path, so it is built once and handed on.
    symbol->pathCache = path;
    show(std::move(symbol));
  }
}

// Items with equal labels keep the order in which they were added. Only the pointers move, so
// addresses of items stay valid.
void SortItems(std::vector<std::unique_ptr<CatalogItem>>& items) {
  std::stable_sort(items.begin(), items.end(),
                   [](const std::unique_ptr<CatalogItem>& a,
                      const std::unique_ptr<CatalogItem>& b) { return CompareItems(*a, *b); });
}

}  // namespace catalog
