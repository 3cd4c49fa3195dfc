#include "imaging/colortext.h"

#include "foundation/format.h"
#include "win/windows.h"

namespace imaging {

std::string LoadColorModelText(uint8_t model) {
  uint16_t id = IDS_UNKNOWNCOLORMODEL;
  switch (model) {
    case 0:
      id = IDS_COLORFORMAT_RGB;
      break;
    case 1:
      id = IDS_COLORFORMAT_CMYK;
      break;
    case 2:
      id = IDS_COLORFORMAT_HLS;
      break;
    case kNoColorModel:
      id = IDS_NOCOLOR;
      break;
    default:
      break;
  }
  char text[256];
  const int length = LoadString(foundation::GetMessageModule(), id, text, sizeof text);
  return length > 0 ? std::string(text, size_t(length)) : std::string();
}

}  // namespace imaging
