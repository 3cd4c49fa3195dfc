/*
 * Turns the text of a list entry into a drawn line: the entry is parsed, its glyph is taken from
 * the strip and its name is written beside it. CPathListMember chooses drive or directory drawing
 * by its kind and lends its own strip to the drawing functions. The strip is loaded by the first
 * draw that needs it and stays loaded until the member is detached or told to release it.
 */
#include "dialogs/pathlistmembers.h"

#include "dialogs/filepaths.h"
#include "foundation/format.h"
#include "framework/eventmap.h"

namespace dialogs {

namespace {

bool LoadGlyphs(chrome::CMaskBitmap& glyphs) {
  if (glyphs.Loaded()) return true;
  return glyphs.LoadFromResource(foundation::GetMessageModule(),
                                 MAKEINTRESOURCE(kPathGlyphsBitmap)) != 0;
}

// Draws cell (row, column) of the strip with its left edge at x, centred in the item's height.
void DrawGlyph(HDC dc, const RECT& item, int16_t x, int16_t row, int16_t column,
               chrome::CMaskBitmap& glyphs) {
  // Without the strip the line still gets its text, and the next draw tries the load again.
  if (!LoadGlyphs(glyphs)) return;
  glyphs.SetFrame(row, column);
  // An item from 100 to 120 puts the 16-pixel cell at 100 + (20 - 16) / 2 = 102.
  const int16_t top = int16_t(item.top + (item.bottom - item.top - kPathGlyphSize) / 2);
  const RECT cell{x, top, int16_t(x + kPathGlyphSize), int16_t(top + kPathGlyphSize)};
  glyphs.Draw(dc, cell, chrome::BMP_ONE_TO_ONE, 1, 1);
}

// A name shows its "&" as itself.
void DrawLineText(HDC dc, const RECT& item, int16_t x, const std::string& text) {
  RECT box = item;
  box.left = int16_t(item.left + x);
  DrawText(dc, text.c_str(), int(text.size()), &box,
           DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
}

}  // namespace

int16_t DriveGlyphLeft() {
  return 4;
}
int16_t DriveTextLeft() {
  return 24;
}
int16_t DirectoryGlyphLeft(int16_t level) {
  // Level 2 gives 4 + 8 * 2 = 20, and so 40 for its text.
  return int16_t(4 + 8 * level);
}
int16_t DirectoryTextLeft(int16_t level) {
  return int16_t(DirectoryGlyphLeft(level) + 20);
}

void DrawDriveEntry(HDC dc, const RECT& item, const std::string& entry,
                    chrome::CMaskBitmap& glyphs) {
  if (!dc) return;
  const DriveEntry drive = ParseDriveEntry(entry);
  DrawGlyph(dc, item, int16_t(item.left + DriveGlyphLeft()), 1, drive.glyph, glyphs);
  DrawLineText(dc, item, DriveTextLeft(), drive.text);
}

void DrawDirectoryEntry(HDC dc, const RECT& item, const std::string& entry,
                        chrome::CMaskBitmap& glyphs) {
  if (!dc) return;
  DirectoryEntry directory;
  if (!ParseDirectoryEntry(entry, directory)) {
    // Kind -1 stands for no glyph: the text then starts at 4, where a level 0 glyph would be.
    directory = {entry, 0, -1, {}};
  } else {
    DrawGlyph(dc, item, int16_t(item.left + DirectoryGlyphLeft(directory.level)), 0, directory.kind,
              glyphs);
  }
  DrawLineText(dc, item,
               directory.kind < 0 ? DirectoryGlyphLeft(0) : DirectoryTextLeft(directory.level),
               directory.name);
}

CPathListMember::CPathListMember(Kind kind)
    : COwnerDrawListMember(kPathGlyphSize, ODLIST_MINIMUM),
      m_kind(kind),
      m_glyphs(kPathGlyphsKey, kPathGlyphSize, kPathGlyphSize) {}

int16_t CPathListMember::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                     framework::CEventRouter* sender) {
  // The base still gets the event. A draw after this loads the strip again.
  if (code == framework::EVT_DETACH) ReleaseGlyphs();
  return COwnerDrawListMember::HandleEvent(id, code, control, sender);
}

void CPathListMember::DrawItemContent(DRAWITEMSTRUCT* item) {
  if (!item || !item->hDC) return;
  const std::string entry = ItemText(*item);
  // The text leaves the ground behind it as it is. The DC is borrowed, so its old mode is put back
  // at the end.
  const int mode = SetBkMode(item->hDC, TRANSPARENT);
  if (m_kind == DRIVES)
    DrawDriveEntry(item->hDC, item->rcItem, entry, m_glyphs);
  else
    DrawDirectoryEntry(item->hDC, item->rcItem, entry, m_glyphs);
  SetBkMode(item->hDC, mode);
}

}  // namespace dialogs
