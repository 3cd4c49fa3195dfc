// The multimedia table part of a drawing (kind 28): a picture with the slide show's table
// value, in the chunk "mmtb" of its LIST "dimt". Between 0x80001100 and 0x80001101: the part
// property section, 0x80001102 followed directly by the 16-bit table value, and the picture
// as an image reference typed value holding a DIB image. A part without a picture is not
// written at all.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "document/drawing.h"
#include "graphics/imageref.h"
#include "win/mmsystem.h"

namespace nativefile {

inline constexpr FOURCC kMultimediaListType = mmioFOURCC('d', 'i', 'm', 't');
inline constexpr FOURCC kMultimediaChunk = mmioFOURCC('m', 'm', 't', 'b');

enum : uint32_t {
  TOKEN_ITEM_PART = 0x80001100,  // the multimedia table's and the item list's
  TOKEN_ITEM_PART_END = 0x80001101,
  TOKEN_ITEM = 0x80001102,
  TOKEN_ITEM_END = 0x80001103,
};

class CMultimediaPart : public document::CDocumentPart {
 public:
  CMultimediaPart() : CDocumentPart(document::PARTKIND_MULTIMEDIA, 0) {}
  CMultimediaPart(const CMultimediaPart&) = default;

  // The picture read becomes the part's in the screen's form (MakeScreenBitmapImage). A data
  // chunk of another id is not read (false).
  int16_t Read(stream::CDrawingStream& stream) override;
  // Nothing without a picture (true).
  int16_t Write(stream::CDrawingStream& stream) const override;
  [[nodiscard]] std::unique_ptr<document::CDocumentPart> Clone() const override;

  uint16_t TableValue() const { return m_tableValue; }
  void SetTableValue(uint16_t value) { m_tableValue = value; }
  // The two values and the name the slide show's table object takes from the part.
  uint16_t Word(int i) const { return m_words[i & 1]; }
  void SetWord(int i, uint16_t value) { m_words[i & 1] = value; }
  const std::string& Name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }
  const graphics::ImageRef& Image() const { return m_image; }
  void SetImage(graphics::ImageRef image) { m_image = std::move(image); }

 private:
  uint16_t m_tableValue = 0;
  uint16_t m_words[2] = {0, 0};
  std::string m_name;
  graphics::ImageRef m_image;
};

// Gives the part the screen bitmap form of the image (a device bitmap made for the screen,
// dithered where the screen has few colours); 1, or 0 when the screen DC, the conversion or
// memory fails (the part's image is then left as it was).
int16_t MakeScreenBitmapImage(CMultimediaPart& part, const graphics::ImageRef& image);

std::unique_ptr<document::CDocumentPart> MakeMultimediaPart(stream::CDrawingStream& stream,
                                                            uint32_t listType);

}  // namespace nativefile
