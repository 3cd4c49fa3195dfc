// The preview of one catalogued file: the media record it shows (file, second name, kind,
// value), its media file and the owner-drawn list control whose entries are the file's items,
// each drawn over the whole control.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "catalog/mediafile.h"
#include "win/windows.h"

namespace catalog {

struct MediaPreview {
  // The media record.
  std::string fileName;
  std::string secondName;  // a symbol name, or empty
  int16_t kind = 0;
  int16_t value = -1;  // -1: every item of the file, else the occurrence or page shown

  HWND dialog = 0;
  HWND preview = 0;  // the owner-drawn list
  std::unique_ptr<CMediaFileHolder> holder;
  // The item kept by LoadMediaItems when one item is shown.
  bool cachedItem = false;
  std::string keptName;
  int16_t keptValue = -1;
  int16_t width = 0;  // of the preview's client area
  int16_t height = 0;
};

// Opens the record's file: on failure tells message 20525 with the file's base name and posts
// WM_CLOSE to the dialog; else fills the preview list (LoadMediaItems) and keeps its size.
void CMediaPreviewInit(MediaPreview& dialog);
// When the file exists: makes and opens its media file when the preview has none; when open,
// keeps the second name and the value and adds the list entries (one per item for value -1,
// else one). Whether the media file is open.
int16_t LoadMediaItems(const char* fileName, int16_t kind, const char* secondName, int16_t value,
                       MediaPreview& dialog);
// Draws the entry into the item's rectangle (the preview's size from its top-left corner, 5
// pixels in); clears the record's action words.
void DrawMediaItem(MediaPreview& dialog, DRAWITEMSTRUCT& item);

}  // namespace catalog
