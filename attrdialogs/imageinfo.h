// The Image Information dialog (template 178): the pixel format of the one selected bitmap
// symbol, the size of its shown (cropped) part and of the whole image in pixels and in the
// horizontal ruler unit, and the bytes its image takes in the drawing. It only reads.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "dialogs/qmdialog.h"
#include "document/bitmapsymbol.h"
#include "foundation/units.h"
#include "framework/eventmap.h"
#include "geometry/bounds.h"

namespace attrdialogs {

enum : uint16_t {
  IMAGEINFO_FORMAT = 50,
  IMAGEINFO_CROPPED_WIDTH = 51,
  IMAGEINFO_CROPPED_HEIGHT = 52,
  IMAGEINFO_TOTAL_WIDTH = 53,
  IMAGEINFO_TOTAL_HEIGHT = 54,
  IMAGEINFO_SIZE = 55,
};
inline constexpr uint16_t kImageInfoTemplate = 178;

// What the dialog shows of a bitmap symbol.
struct ImageFacts {
  uint16_t kind = 0;
  int32_t width = 0;  // pixels
  int32_t height = 0;
  uint32_t depth = 0;  // colour planes x bits per pixel
  bool greyscale = false;
  uint32_t storageBytes = 0;
  geometry::BoundsL crop = geometry::kEmptyBounds;   // image pixels, inclusive
  geometry::BoundsL shown = geometry::kEmptyBounds;  // internal units, inclusive
};

// The one selected symbol of the active view when it is a bitmap symbol, else null.
const document::CBitmapSymbol* SelectedBitmap();
// The facts of the symbol's image; false without image data.
bool GetImageFacts(const document::CBitmapSymbol& symbol, ImageFacts& facts);
// The string id of the pixel format (201 to 208, 200 for any format it does not name).
uint16_t PixelFormatString(const ImageFacts& facts);
// The six value texts, controls 50 to 55 in order, with the sizes in the unit.
std::array<std::string, 6> ImageInfoTexts(const ImageFacts& facts, const foundation::UnitDef& unit);

class CImageInfoDialog : public dialogs::CQmModalDialog {
 public:
  CImageInfoDialog();
  // EVT_QUERY: enabled while the active view's selection is one bitmap symbol.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  int16_t OnInitDialog(HWND focus) override;
  int16_t DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventTarget* target) override;

 private:
  framework::CEventTarget m_member;
  framework::EventMapEntry m_map[4];
};

}  // namespace attrdialogs
