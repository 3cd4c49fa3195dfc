// Strings of separator-led fields: the first character is the separator and each field runs
// up to its next occurrence (the end of the text closes the last field), as in
// ":Scale:W:H:%:%:W:H:%:%:". An empty field (two separators in a row) stands for a label that
// is not shown. Dialogs step through such a string field by field, showing and hiding their
// labels; small dialog helpers that read list selections and enter the Windows directory
// stand beside them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "win/windows.h"

namespace dialogs {

// Advances to the next field: when end is below start nothing changes and the answer is
// start; otherwise the separator is the character at end, start becomes end + 1 and end the
// next occurrence of the separator after it (or the text's length). The field is the text
// from start up to end; the answer is the new end. Past the text's end the field is empty
// (start and end the text's length).
int16_t NextStringField(const char* text, int16_t& start, int16_t& end);

// Loads string (id mod 256) + 256 of the program's strings and keeps its first field ("Width/
// Height" of ":Width/Height:&X:&Y:"). False, out emptied, when there is no such string.
bool LoadFirstStringField(uint16_t id, std::string& out);

// Advances to the next field; an empty field hides the label and the other windows, any other
// becomes the label's text and every window is shown and updated. Null windows are passed
// over.
void ShowStringField(const char* text, int16_t& start, int16_t& end, HWND label, HWND second,
                     HWND third = 0);

// The entry of the combo box's selection: the name at that index of the entries filled into
// it in the same order. False (out unchanged) without a selection or past the entries.
bool GetSelectedListText(HWND combo, const std::vector<std::string>& entries, std::string& out);

// The program's list controls' messages: add an item (its text), select an item.
inline constexpr UINT kListAddItem = WM_USER + 3;
inline constexpr UINT kListSelectItem = WM_USER + 14;
// The Coordinates dialog's list: the first field of the string (LoadFirstStringField) added
// to the list control, the id noted at the new item's position in listedIds, and the item
// selected when the id is the dialog's current one.
void AddCoordinateListEntry(uint16_t stringId, HWND list, std::vector<uint16_t>& listedIds,
                            uint16_t currentId);

}  // namespace dialogs
