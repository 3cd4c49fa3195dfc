/*
 * Steps through strings of separator-led fields and puts the fields into windows and lists. The
 * caller keeps start and end between calls; both begin at 0, and NextStringField moves them on by
 * one field. LoadFirstStringField and ShowStringField are built on it, and AddCoordinateListEntry
 * on the former.
 */
#include "dialogs/stringfields.h"

#include <cstring>

#include "foundation/filelib.h"
#include "platform/classlib/wnd.h"

namespace dialogs {

namespace {

constexpr uint16_t kFieldStringBase = 256;

}  // namespace

// In ":W:H:" the calls give 1 to 2 (W), 3 to 4 (H), then 5 to 5, which is empty and stays so on
// further calls.
int16_t NextStringField(const char* text, int16_t& start, int16_t& end) {
  if (end < start) return start;
  const size_t length = text ? std::strlen(text) : 0;
  // The cap keeps end below 0x7FFF further down, so end + 1 still fits 16 bits.
  const int16_t last = int16_t(length > 0x7FFF ? 0x7FFF : length);
  if (end >= last || end < 0) {
    start = end = last;
    return end;
  }
  const char separator = text[end];
  start = int16_t(end + 1);
  int16_t next = start;
  while (next < last && text[next] != separator) ++next;
  end = next;
  return end;
}

bool LoadFirstStringField(uint16_t id, std::string& out) {
  out.clear();
  char text[256] = "";
  const int n =
      LoadString(AfxGetInstanceHandle(), uint16_t(id % 256 + kFieldStringBase), text, sizeof text);
  if (n <= 0) return false;
  int16_t start = 0, end = 0;
  NextStringField(text, start, end);
  out.assign(text + start, size_t(end - start));
  return true;
}

void ShowStringField(const char* text, int16_t& start, int16_t& end, HWND label, HWND second,
                     HWND third) {
  NextStringField(text, start, end);
  const HWND windows[] = {label, second, third};
  if (end <= start) {
    for (HWND w : windows) {
      if (w) ShowWindow(w, SW_HIDE);
    }
    return;
  }
  // The field has no terminating zero inside the text, so a copy of it is passed.
  if (label) SetWindowText(label, std::string(text + start, size_t(end - start)).c_str());
  for (HWND w : windows) {
    if (!w) continue;
    ShowWindow(w, SW_SHOWNORMAL);
    UpdateWindow(w);
  }
}

bool GetSelectedListText(HWND combo, const std::vector<std::string>& entries, std::string& out) {
  const LRESULT selected = SendMessage(combo, CB_GETCURSEL, 0, 0);
  if (selected < 0 || size_t(selected) >= entries.size()) return false;
  out = entries[size_t(selected)];
  return true;
}

void AddCoordinateListEntry(uint16_t stringId, HWND list, std::vector<uint16_t>& listedIds,
                            uint16_t currentId) {
  std::string field;
  (void)LoadFirstStringField(stringId, field);
  // A missing string still adds an item, with empty text, so that the list and listedIds keep the
  // same positions. This holds as long as both start out equally long and new items go to the end.
  SendMessage(list, kListAddItem, 0, LPARAM(field.c_str()));
  const size_t position = listedIds.size();
  listedIds.push_back(stringId);
  if (stringId == currentId) SendMessage(list, kListSelectItem, WPARAM(position), 0);
}

}  // namespace dialogs
