/*
 * Shows a modal dialog with six facts about the one selected bitmap: pixel format, cropped size,
 * whole size and storage. SelectedBitmap finds the symbol, GetImageFacts gathers its numbers,
 * ImageInfoTexts turns them into text and OnInitDialog puts them into the controls. HandleEvent
 * asks the same SelectedBitmap, so the command is available under the condition the dialog needs.
 */
#include "attrdialogs/imageinfo.h"

#include <algorithm>

#include "document/selection.h"
#include "document/viewrecord.h"
#include "foundation/format.h"
#include "foundation/unitformat.h"
#include "framework/rulergrid.h"
#include "imaging/frameimage.h"
#include "ole/clipboard.h"

namespace attrdialogs {

namespace {

constexpr uint16_t kPixelsString = 199;
constexpr uint16_t kUnknownFormatString = 200;

std::string Sized(int32_t pixels, const std::string& unitText, int32_t value,
                  const foundation::UnitDef& unit) {
  std::string measure;
  foundation::FormatMeasurement(measure, value, false, unit);
  char text[256] = "";
  foundation::FormatText(text, sizeof text, "%,li %s (%s)", &pixels, unitText.c_str(),
                         measure.c_str());
  return text;
}

// A whole size from the shown part: the image's pixels in the proportion of the shown size
// to the cropped pixels, truncated into 32 bits; 0 without cropped pixels.
int32_t TotalSize(int32_t imagePixels, int64_t croppedPixels, int64_t shown) {
  if (croppedPixels == 0) return 0;
  // An image 400 pixels wide, cropped to 100 pixels that are shown 50 units wide, gives 4 * 50 =
  // 200 units.
  const double total = double(imagePixels) / double(croppedPixels) * double(shown);
  // Converting a double beyond the range of int32_t is undefined, so such a total is pinned to the
  // end of its sign.
  if (!(total > -2147483647.0 && total < 2147483647.0))
    return total > 0 ? INT32_MAX : INT32_MIN + 1;
  return int32_t(total);
}

}  // namespace

// Returns false without image data and leaves facts untouched.
bool GetImageFacts(const document::CBitmapSymbol& symbol, ImageFacts& facts) {
  const imaging::CImageData* data = symbol.ImageData();
  if (!data) return false;
  const graphics::ImageRef& ref = data->Image();
  facts.kind = ref.kind;
  facts.width = graphics::GetImageRefWidth(ref);
  facts.height = graphics::GetImageRefHeight(ref);
  // Planes times bits per pixel: four planes of one bit count as depth 4.
  facts.depth = uint32_t(graphics::GetImagePlanes(ref)) * graphics::GetImageBitCount(ref);
  facts.greyscale = false;
  if (ref.kind == graphics::IMAGEKIND_FRAME && ref.image) {
    if (const auto* frame = dynamic_cast<const imaging::FrameImage*>(ref.image.get()))
      facts.greyscale = frame->depthType == imaging::FRAMETYPE_GREY;
  }
  facts.storageBytes = graphics::GetImageRefStreamSize(ref);
  facts.crop = symbol.SourceRect();
  facts.shown = symbol.GetBounds();
  return true;
}

// Greyscale matters only at depths 4 and 8: a grey 8-bit frame gets 205, other 8-bit images 203.
// Depth 16 has a string of its own only for a GDI bitmap.
uint16_t PixelFormatString(const ImageFacts& facts) {
  switch (facts.depth) {
    case 1:
      return 201;
    case 4:
      return facts.greyscale ? 204 : 202;
    case 8:
      return facts.greyscale ? 205 : 203;
    case 16:
      return facts.kind == graphics::IMAGEKIND_GDIBITMAP ? 206 : kUnknownFormatString;
    case 24:
      return 207;
    case 32:
      return 208;
    default:
      return kUnknownFormatString;
  }
}

std::array<std::string, 6> ImageInfoTexts(const ImageFacts& facts,
                                          const foundation::UnitDef& unit) {
  const std::string pixels = ole::LoadProgramString(kPixelsString);
  // The sizes in 64 bits: a rectangle from outside may span more than 32 bits.
  const int64_t cw = int64_t(facts.crop.right) - facts.crop.left + 1;
  // The edges are inclusive: top 0 and bottom 99 make 100 rows.
  const int64_t ch = int64_t(facts.crop.bottom) - facts.crop.top + 1;
  const int64_t dw = int64_t(facts.shown.right) - facts.shown.left + 1;
  const int64_t dh = int64_t(facts.shown.bottom) - facts.shown.top + 1;
  // Limits only the numbers that are printed directly; TotalSize receives the full 64-bit values,
  // so its proportion is not distorted.
  auto clamp = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN + 1, INT32_MAX)); };
  std::array<std::string, 6> texts;
  texts[0] = ole::LoadProgramString(PixelFormatString(facts));
  texts[1] = Sized(clamp(cw), pixels, clamp(dw), unit);
  texts[2] = Sized(clamp(ch), pixels, clamp(dh), unit);
  texts[3] = Sized(facts.width, pixels, TotalSize(facts.width, cw, dw), unit);
  texts[4] = Sized(facts.height, pixels, TotalSize(facts.height, ch, dh), unit);
  // Rounds down: 1535 bytes show as 1KB and anything under 1024 as 0KB.
  const uint32_t kilobytes = facts.storageBytes >> 10;
  char size[64] = "";
  foundation::FormatText(size, sizeof size, "%,luKB", &kilobytes);
  texts[5] = size;
  return texts;
}

// The base constructor receives the address of entry 1 before the entries are filled in, which
// happens in the body. OK and Cancel share m_member.
CImageInfoDialog::CImageInfoDialog() : CQmModalDialog(kImageInfoTemplate, &m_map[1], 0, 0) {
  framework::InitEventMapEntry(0, nullptr, 0, &m_map[0]);
  framework::InitEventMapEntry(IDOK, &m_member, 0, &m_map[1]);
  framework::InitEventMapEntry(IDCANCEL, &m_member, 0, &m_map[2]);
  framework::InitEventMapEnd(&m_map[3]);
}

// Null without an active view, with no symbol or several selected, or when the one symbol is not a
// bitmap.
const document::CBitmapSymbol* SelectedBitmap() {
  document::CViewRecord* view = document::GetActiveView();
  if (!view || document::CountSelected(view->selection) != 1) return nullptr;
  return dynamic_cast<const document::CBitmapSymbol*>(document::GetFirst(view->selection));
}

int16_t CImageInfoDialog::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                      framework::CEventRouter* sender) {
  if (code == framework::EVT_QUERY) return SelectedBitmap() ? 1 : 0;
  return CQmModalDialog::HandleEvent(id, code, control, sender);
}

int16_t CImageInfoDialog::OnInitDialog(HWND focus) {
  const int16_t answer = CQmModalDialog::OnInitDialog(focus);
  const document::CBitmapSymbol* bitmap = SelectedBitmap();
  ImageFacts facts;
  // Without a bitmap the dialog still opens, with its fields as they were.
  if (!bitmap || !GetImageFacts(*bitmap, facts)) return answer;
  const std::array<std::string, 6> texts =
      ImageInfoTexts(facts, framework::GetRulerGridSettings().horizontalUnit);
  // Relies on six consecutive control ids from IMAGEINFO_FORMAT on, in the order of the texts.
  for (uint16_t i = 0; i < 6; ++i) SetDlgItemText(m_hWnd, IMAGEINFO_FORMAT + i, texts[i].c_str());
  return answer;
}

int16_t CImageInfoDialog::DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                                        framework::CEventTarget* target) {
  const int16_t answer = CQmModalDialog::DispatchEvent(id, code, control, target);
  // OK and Cancel both end the dialog with 1, so its result does not tell them apart.
  if ((id == IDOK || id == IDCANCEL) && code == 0) {
    EndDialog(1);
    return 1;
  }
  return answer;
}

}  // namespace attrdialogs
