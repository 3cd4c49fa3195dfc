// The named chunk part of a drawing: a cached thumbnail with its name, its item index and two
// words, in the chunk "mmtb" of its LIST "dimt" (the part factory of kind 28). Between
// 0x80001100 and 0x80001101: the part property section, 0x80001102 followed directly by the
// 16-bit item index, and the image as an image reference typed value holding a DIB image. The
// name and the words are not stored. A part without an image is not written at all.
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

class CNamedChunkObject : public document::CDocumentPart {
 public:
  CNamedChunkObject() : CDocumentPart(document::PARTKIND_MULTIMEDIA, 0) {}
  CNamedChunkObject(const CNamedChunkObject&) = default;

  // The image read becomes the part's in the screen's form: a frame image on screens of 8 bits
  // a pixel (StoreFrameImageRef), else a screen bitmap (MakeScreenBitmapImage). A data chunk
  // of another id is not read (false).
  int16_t Read(stream::CDrawingStream& stream) override;
  // Nothing without a picture (true).
  int16_t Write(stream::CDrawingStream& stream) const override;
  [[nodiscard]] std::unique_ptr<document::CDocumentPart> Clone() const override;

  // The item index, -1 for none.
  int16_t Index() const { return m_index; }
  void SetIndex(int16_t value) { m_index = value; }
  // The two words and the name the catalog takes from the part.
  uint16_t Word(int i) const { return m_words[i & 1]; }
  void SetWord(int i, uint16_t value) { m_words[i & 1] = value; }
  const std::string& Name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }
  const graphics::ImageRef& Image() const { return m_image; }
  void SetImage(graphics::ImageRef image) { m_image = std::move(image); }

 private:
  int16_t m_index = -1;
  uint16_t m_words[2] = {0, 0};
  std::string m_name;
  graphics::ImageRef m_image;
};

// Sets the two words to 0.
void ResetNamedChunkWords(CNamedChunkObject& part);

// Gives the part the screen bitmap form of the image (a device bitmap made for the screen,
// dithered where the screen has few colours); 1, or 0 when the screen DC, the conversion or
// memory fails (the part's image is then left as it was).
int16_t MakeScreenBitmapImage(CNamedChunkObject& part, const graphics::ImageRef& image);

// The factory of "dimt" lists: a new part, null when memory runs out; the arguments are not
// used.
std::unique_ptr<document::CDocumentPart> NewNamedChunkObject(stream::CDrawingStream& stream,
                                                             uint32_t listType);

}  // namespace nativefile
