// The owner-drawn drive and directory lists of the file dialogs. Each line is drawn from its
// entry text (FormatDriveEntry, FormatDirectoryEntry of dialogs/filepaths.h): a glyph of the
// strip in bitmap 32767 and the plain name, on one line and vertically centred. The strip
// holds five 16 x 16 cells in each of two rows: the directory glyphs by entry kind (above the
// current directory, the current one, below it) and the drive glyphs (removable, fixed,
// network, CD-ROM, RAM drive).
#pragma once

#include <cstdint>
#include <string>

#include "chrome/controlbitmaps.h"
#include "dialogs/controlmembers.h"

namespace dialogs {

inline constexpr uint16_t kPathGlyphsBitmap = 32767;
inline constexpr int16_t kPathGlyphSize = 16;
// The strip's see-through colour (fuchsia).
inline constexpr COLORREF kPathGlyphsKey = RGB(255, 0, 255);

// Where a line puts its glyph and its text, from the item's left edge: a drive's glyph 4
// pixels in and its text 24; a directory's glyph 4 pixels plus 8 per level in and its text
// 20 pixels after the glyph's left edge.
int16_t DriveGlyphLeft();
int16_t DriveTextLeft();
int16_t DirectoryGlyphLeft(int16_t level);
int16_t DirectoryTextLeft(int16_t level);

// The content of one line (glyph and text) in the item's rectangle, in the text and ground
// colours the DC holds. An entry that does not parse shows its whole text with no glyph.
void DrawDriveEntry(HDC dc, const RECT& item, const std::string& entry,
                    chrome::CMaskBitmap& glyphs);
void DrawDirectoryEntry(HDC dc, const RECT& item, const std::string& entry,
                        chrome::CMaskBitmap& glyphs);

// The member of a drive combo box or a directory list: it draws and measures the lines
// (at least as high as a glyph) and holds the glyph strip, loaded when first drawn and
// released when the control goes.
class CPathListMember : public COwnerDrawListMember {
 public:
  enum Kind : uint8_t { DRIVES, DIRECTORIES };
  explicit CPathListMember(Kind kind);

  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  void DrawItemContent(DRAWITEMSTRUCT* item) override;
  // Gives the strip back (the dialog's end).
  void ReleaseGlyphs() { m_glyphs.FreeBitmap(); }

 private:
  Kind m_kind;
  chrome::CMaskBitmap m_glyphs;
};

}  // namespace dialogs
