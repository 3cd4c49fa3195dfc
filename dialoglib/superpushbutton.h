// The super push button ("QUILMAR:SUPERPUSHBTN"): a 3D button whose picture
// and label follow its state, as its window text lists them ("U#0;D#1:Off"),
// which can step through numbered states and be one of a group of which one
// is on.
//
// Creation data: state count, picture kind, resource id (16 bits each); for
// the cell kinds 4 and 6 the cell width and height (16 bits), row and first
// column (8 bits) and a further word; kind 5 holds a pointer to the bitmap's
// name at byte 6, kind 6 at byte 14. Templates cannot hold pointers, so the
// dialog builder refuses their data for kinds 5 and 6.
#pragma once

#include <string>
#include <vector>

#include "dialoglib/buttonclass.h"

namespace quilmar {

// Style bits.
enum : uint16_t {
  SPB_DEFAULT = 0x0001,
  SPB_MULTISTATE = 0x0002,
  SPB_NOCHECKLOOK = 0x0004,
  SPB_THIN = 0x0008,
  SPB_SQUARE = 0x0010,
  SPB_FOCUSRECT = 0x0020,
  SPB_FIREONPRESS = 0x0040,
  SPB_OWNERDRAW = 0x0080,
  SPB_PLACEMENT = 0x0F00,
  SPB_ARRANGEMENT = 0x3000,
  SPB_GROUP = 0x4000,
  SPB_NOPADDING = 0x8000,
};

enum : UINT {
  SPBM_GETLABELLENGTH = WM_USER + 721,
  SPBM_GETLABEL = WM_USER + 722,
  SPBM_SETLABEL = WM_USER + 723,
  SPBM_GETPICTURE = WM_USER + 724,
  SPBM_SETPICTURE = WM_USER + 725,
  SPBM_SETCOLUMN = WM_USER + 726,
  SPBM_SETROW = WM_USER + 727,
  SPBM_SETCELL = WM_USER + 728,
  SPBM_LASTFIRING = WM_USER + 729,
};
// The most a label copy holds, its NUL not counted.
inline constexpr int kMaxLabel = 255;

// One entry of the state text, with where its parts lie in the text.
struct StateEntry {
  char key = 0;    // 'U', 'P', 'D', 'I' or 'S'
  int number = 0;  // of 'S'
  int picture = -1;
  bool hasLabel = false;
  std::string label;
  size_t keyEnd = 0;  // just behind the key
  size_t pictureStart = 0, pictureEnd = 0, labelStart = 0, labelEnd = 0;
};
[[nodiscard]] std::vector<StateEntry> ParseStateText(const std::string& text);
// The entry of a key: itself, else (with a state number) "S" and the number,
// else "U", else the first entry; null when the text has none.
[[nodiscard]] const StateEntry* LookupEntry(const std::vector<StateEntry>& entries, char key,
                                            int number = -1);
// The text with the label (null: none) or the picture (-1: none) of an entry
// replaced, inserted or appended.
[[nodiscard]] std::string EditStateText(const std::string& text, char key, int number,
                                        const char* label, bool setLabel, int picture);

struct SuperButtonData;

class CSuperPushButtonClass : public CButtonControlClass {
 public:
  CSuperPushButtonClass();

  const char* GetClassName() override { return "QUILMAR:SUPERPUSHBTN"; }
  DWORD GetClassStyle() override { return CS_GLOBALCLASS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW; }
  int GetWindowExtra() override;
  LRESULT OnUserMessage() override;
  LRESULT OnCreate(LPARAM create) override;
  LRESULT OnDestroy() override;
  LRESULT OnGetDlgCode() override;
  LRESULT GetColor(WPARAM code) override;
  LRESULT GetMinSize() override;
  LRESULT SetColor(WPARAM code, LPARAM color) override;
  void Draw(HDC dc, const RECT& client) override;
  BOOL TakesFocus() override;
  BOOL FiresOnPress() override;
  void Fire() override;

 private:
  SuperButtonData* Data() const;
  COLORREF ColorOf(int type);
  void TurnGroupOff();
  LRESULT StateMessage(UINT message, WPARAM number, LPARAM value);

  int16_t m_superWords;
};

[[nodiscard]] CSuperPushButtonClass& SuperPushButtonClass();

}  // namespace quilmar
