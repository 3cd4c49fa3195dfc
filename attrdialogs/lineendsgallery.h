// The galleries of the Line dialog, kept in the profile's samples section: the line ends
// (entry 10: fifteen built-in ends, then end shapes pasted by the user) and the line styles
// (entry 11: 44 dash styles). Each item is a sample symbol; a line-end sample is a short line
// whose start carries the item's end, a style sample a group whose plain line has the item's
// dash style. The gallery's ends are line-ends records of the document's kind, whose ends are
// a built-in style or a symbol centred on the origin.
#pragma once

#include <cstdint>
#include <memory>

#include "document/symbol.h"
#include "document/symbollineends.h"
#include "foundation/sharedobject.h"
#include "nativefile/profiledocument.h"

namespace attrdialogs {

inline constexpr uint16_t kLineEndsGalleryEntry = 10;
inline constexpr uint16_t kLineStyleGalleryEntry = 11;
inline constexpr uint16_t kLineEndsCountKey = 60;
inline constexpr uint16_t kLineStyleCountKey = 50;
// The built-in ends (style ids 0 to 14, 0 no end) and the default line styles.
inline constexpr int16_t kBuiltinLineEnds = 15;
inline constexpr int16_t kDefaultLineStyles = 44;
// The most items a gallery is read with: a larger count in the profile is taken as this.
inline constexpr int16_t kMaxGalleryItems = 4096;
// The largest extent an end shape may have (100 inches); larger ones are refused.
inline constexpr int32_t kMaxEndShapeExtent = 2540000;

// The style index of the default style gallery's item (0-based) and its size.
int16_t DefaultLineStyleAt(int16_t item);

// Both dash styles and placement words of the source, its base values, and copies of its
// shapes (the destination's own shapes let go first).
void CopyLineEndsRecord(const document::CSymbolLineEnds& source, document::CSymbolLineEnds& target);

// Whether a symbol can serve as an end shape: a symbol of a kind the program draws (a picture's
// members too) whose outer bounds are not empty, not a single point, and no larger than
// kMaxEndShapeExtent each way.
bool IsUsableEndShape(const document::CSymbol& symbol);
// One side (isEnd: the end, else the start) takes a copy of the symbol moved so that the
// centre of its outer bounds lies on the origin, and style 0; with null the side has no shape.
// False (the side untouched) for an unusable symbol or without memory.
bool SetEndShape(document::CSymbolLineEnds& ends, bool isEnd, const document::CSymbol* symbol);

// Whether two end shapes are the same: the same symbol, or pictures with the same member
// objects in the same order.
bool SameEndShapes(const document::CSymbol* a, const document::CSymbol* b);
// Whether two ends are the same end: both shapes and the same, or neither and one style id.
bool SameEnds(const document::CSymbolLineEnds::End& a, const document::CSymbolLineEnds::End& b);

// A gallery sample: a line from (0, 0) to (1, 1) carrying a copy of the line ends.
foundation::SharedRef<document::CSymbol> NewLineEndsSample(const document::CSymbolLineEnds& ends);
// A record whose start is the end (its shape, else its style id) with no end, and use line 0
// on both sides.
std::unique_ptr<document::CSymbolLineEnds> GalleryRecordOf(
    const document::CSymbolLineEnds::End& end);

// The line-end gallery of a profile.
class CLineEndsGallery {
 public:
  explicit CLineEndsGallery(
      nativefile::CProfileDocument& profile = nativefile::GetProfileDocument())
      : m_profile(profile) {}

  // Reads the count; a profile without the entry (or with a count below 0) gets the fifteen
  // built-in ends. The count.
  int16_t Load();
  int16_t Count() const { return m_count; }
  // The record of item index (0-based); null for an item without a usable sample.
  const document::CSymbolLineEnds* Record(int16_t index) const;
  // The first item whose start is the same end, -1 for none.
  int16_t Find(const document::CSymbolLineEnds::End& end) const;
  // A new last item that ends with the shape; its index, -1 when the shape is refused.
  int16_t AddShape(const document::CSymbol& shape);
  // Removes a pasted item (index at least 15 and below the count); the items after it move
  // down. False for any other index.
  bool Remove(int16_t index);

 private:
  void Store(int16_t number, const foundation::SharedRef<document::CSymbol>& sample);
  void WriteCount(int16_t count);

  nativefile::CProfileDocument& m_profile;
  int16_t m_count = 0;
};

// The line-style gallery of a profile: the count, created with the 44 defaults when missing,
// and the dash style of each item (-1 for an item without a usable sample).
class CLineStyleGallery {
 public:
  explicit CLineStyleGallery(
      nativefile::CProfileDocument& profile = nativefile::GetProfileDocument())
      : m_profile(profile) {}
  int16_t Load();
  int16_t Count() const { return m_count; }
  int16_t StyleAt(int16_t index) const;
  // The first item with the style, -1 for none.
  int16_t Find(int16_t style) const;

 private:
  nativefile::CProfileDocument& m_profile;
  int16_t m_count = 0;
};

}  // namespace attrdialogs
