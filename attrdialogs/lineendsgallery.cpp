/*
 * Keeps two lists of sample symbols in the profile and turns line ends and dash styles into such
 * samples and back. Callers count items from 0, the profile numbers its samples from 1, so each
 * access adds one. Load has to run before the other methods of either gallery, because they check
 * indexes against m_count, which is 0 until then. A new end shape is checked and centred by
 * SetEndShape, wrapped by NewLineEndsSample, stored under the next number and only then counted.
 * Reading runs the other way: the sample's attribute is fetched, its kind checked, and an unusable
 * item yields null or -1 while keeping its place.
 */
#include "attrdialogs/lineendsgallery.h"

#include <new>

#include "document/groupsymbol.h"
#include "document/lineshape.h"
#include "document/metafilesymbol.h"
#include "graphics/linefill.h"

namespace attrdialogs {

namespace {

using document::CSymbol;
using document::CSymbolLineEnds;
using nativefile::PROFILE_SECTION_SAMPLES;

// The table holds each of 0 to 19 once, in display order. As later items stand for themselves,
// every style from 0 to 43 appears exactly once; a changed entry must keep it a permutation.
constexpr int16_t kDefaultStyles[20] = {0,  2, 5, 1,  7,  8,  9,  10, 11, 12,
                                        13, 6, 3, 14, 15, 16, 17, 18, 19, 4};

// Null gives an empty reference, so the result of a nothrow new can be passed straight in and
// tested afterwards.
foundation::SharedRef<CSymbol> Own(CSymbol* symbol) {
  foundation::SharedRef<CSymbol> ref;
  if (symbol) ref.Share(symbol);
  return ref;
}

// A symbol of a kind the program cannot draw (kept raw from a file, or of an unknown type).
bool IsDrawnKind(const CSymbol& symbol) {
  const uint16_t type = symbol.Type();
  if (type == document::SYMTYPE_SHAPE || type > document::SYMTYPE_DIMENSION) return false;
  if (type != document::SYMTYPE_METAFILE) return true;
  // The type number alone is not relied on: the cast must succeed too. A picture without members
  // has nothing to draw, and one undrawable member at any depth rules out the whole picture.
  const auto* picture = dynamic_cast<const document::CMetafileSymbol*>(&symbol);
  if (!picture || picture->Children().IsEmpty()) return false;
  for (auto* n = picture->Children().GetHeadPosition(); n; n = n->next)
    if (!n->data || !IsDrawnKind(*n->data)) return false;
  return true;
}

// The count a gallery entry keeps, at most kMaxGalleryItems; false when there is none (or a
// count below 0), which the caller takes as a profile without the gallery.
bool StoredCount(uint16_t entry, uint16_t key, nativefile::CProfileDocument& profile,
                 int16_t& count) {
  // count is written only on success. A stored 0 is a valid count, so an emptied gallery is not
  // refilled with defaults.
  int16_t stored = 0;
  if (!nativefile::GetProfileListEntryValue(PROFILE_SECTION_SAMPLES, entry, key, &stored,
                                            profile) ||
      stored < 0)
    return false;
  // A stored 5000 is read as 4096, which bounds the loops that run over the items.
  count = stored > kMaxGalleryItems ? kMaxGalleryItems : stored;
  return true;
}

void ReleaseShape(CSymbolLineEnds::End& end) {
  end.symbol.Release();
}

}  // namespace

// Item 2 gives style 5, item 19 gives 4, item 20 gives 20, and item 44 gives -1.
int16_t DefaultLineStyleAt(int16_t item) {
  if (item < 0 || item >= kDefaultLineStyles) return -1;
  return item < 20 ? kDefaultStyles[item] : item;
}

void CopyLineEndsRecord(const CSymbolLineEnds& source, CSymbolLineEnds& target) {
  // Releasing the target's shapes would otherwise drop the source's own before they are copied.
  if (&source == &target) return;
  ReleaseShape(target.Start());
  ReleaseShape(target.EndOfLine());
  target.Start().record = source.Start().record;
  target.EndOfLine().record = source.EndOfLine().record;
  target.SetSizes(source.BaseSize(), source.SizeFactor());
  // Both target shapes are already released, so a side without a shape in the source ends up
  // without one here.
  if (const CSymbol* s = source.Start().symbol.Get()) target.Start().symbol = Own(s->Copy());
  if (const CSymbol* s = source.EndOfLine().symbol.Get())
    target.EndOfLine().symbol = Own(s->Copy());
}

bool IsUsableEndShape(const CSymbol& symbol) {
  if (!IsDrawnKind(symbol)) return false;
  const geometry::BoundsL& b = symbol.GetBounds();
  if (b.right < b.left || b.bottom < b.top) return false;
  // Widened to 64 bits because the difference of two 32-bit coordinates may not fit in 32: from
  // -2000000000 to 2000000000 is 4000000000.
  const int64_t width = int64_t(b.right) - b.left;
  const int64_t height = int64_t(b.bottom) - b.top;
  // Only a point is refused. A horizontal line has height 0 but some width, and passes.
  if (width == 0 && height == 0) return false;
  return width <= kMaxEndShapeExtent && height <= kMaxEndShapeExtent;
}

// Every step that can fail comes before the first write to the side, which is what leaves it
// untouched on false. Scales, offsets and the other fields of the record are kept in all cases.
bool SetEndShape(CSymbolLineEnds& ends, bool isEnd, const CSymbol* symbol) {
  CSymbolLineEnds::End& side = isEnd ? ends.EndOfLine() : ends.Start();
  if (!symbol) {
    ReleaseShape(side);
    side.record.shape = 0;
    return true;
  }
  if (!IsUsableEndShape(*symbol)) return false;
  const geometry::BoundsL& b = symbol->GetBounds();
  // Centred on the origin along both axes, also when one coordinate of the centre is 0.
  const auto cx = int32_t((int64_t(b.left) + b.right) / 2);
  // With left 100 and right 301 the centre is 401 / 2 = 200 and the shape moves to -100..101; an
  // odd sum leaves it half a unit off. The 64-bit sum cannot overflow.
  const auto cy = int32_t((int64_t(b.top) + b.bottom) / 2);
  foundation::SharedRef<CSymbol> copy = Own(symbol->Copy());
  if (!copy) return false;
  if (cx != 0 || cy != 0) {
    CSymbol* moved = copy.Mutable();
    if (!moved) return false;
    moved->OffsetL({-cx, -cy});
  }
  side.symbol = copy;
  side.record.shape = 0;
  return true;
}

// Members are compared by address, not by content, so two separately built pictures that look
// alike differ. A symbol that is no picture equals only itself.
bool SameEndShapes(const CSymbol* a, const CSymbol* b) {
  if (!a || !b) return false;
  if (a == b) return true;
  const auto* pa = dynamic_cast<const document::CMetafileSymbol*>(a);
  const auto* pb = dynamic_cast<const document::CMetafileSymbol*>(b);
  if (!pa || !pb || pa->Children().GetCount() != pb->Children().GetCount()) return false;
  auto* na = pa->Children().GetHeadPosition();
  auto* nb = pb->Children().GetHeadPosition();
  for (; na && nb; na = na->next, nb = nb->next)
    if (na->data.Get() != nb->data.Get()) return false;
  return true;
}

// Scales, offsets, rotation and flips play no part, so an end with style 3 matches the gallery's
// style 3 at whatever size it is drawn.
bool SameEnds(const CSymbolLineEnds::End& a, const CSymbolLineEnds::End& b) {
  const bool shapeA = bool(a.symbol);
  const bool shapeB = bool(b.symbol);
  if (shapeA != shapeB) return false;
  if (shapeA) return SameEndShapes(a.symbol.Get(), b.symbol.Get());
  return a.record.shape == b.record.shape;
}

foundation::SharedRef<CSymbol> NewLineEndsSample(const CSymbolLineEnds& ends) {
  auto* line = new (std::nothrow) document::CLineShape({0, 0}, {1, 1});
  if (!line) return {};
  foundation::SharedRef<CSymbol> sample = Own(new (std::nothrow) document::CGroupSymbol(line));
  if (!sample) return {};
  // This is the attribute that CLineEndsGallery::Record reads back through GetAttr2.
  sample.Mutable()->SetAttr2(&ends, 0);
  return sample;
}

// The shape is shared with the given end, not copied. Only shape or style id is taken over; a
// caller that wants the end's size and flips has to add them itself.
std::unique_ptr<CSymbolLineEnds> GalleryRecordOf(const CSymbolLineEnds::End& end) {
  auto record = std::unique_ptr<CSymbolLineEnds>(new (std::nothrow) CSymbolLineEnds(0, 0));
  if (!record) return nullptr;
  if (end.symbol) {
    record->Start().symbol = end.symbol;
  } else {
    record->Start().record.shape = end.record.shape;
  }
  record->Start().record.useLineFill = 0;
  record->EndOfLine().record.useLineFill = 0;
  return record;
}

// --- The line-end gallery -------------------------------------------------------------------

int16_t CLineEndsGallery::Load() {
  if (StoredCount(kLineEndsGalleryEntry, kLineEndsCountKey, m_profile, m_count)) return m_count;
  for (int16_t i = 0; i < kBuiltinLineEnds; ++i) {
    CSymbolLineEnds record(uint16_t(i), 0);
    record.Start().record.useLineFill = 0;
    record.EndOfLine().record.useLineFill = 0;
    Store(int16_t(i + 1), NewLineEndsSample(record));
  }
  // The stored count is what makes the next Load take the gallery as present, so the built-in ends
  // are written only when it is missing or negative.
  WriteCount(kBuiltinLineEnds);
  m_count = kBuiltinLineEnds;
  return m_count;
}

const CSymbolLineEnds* CLineEndsGallery::Record(int16_t index) const {
  if (index < 0 || index >= m_count) return nullptr;
  const CSymbol* sample = nativefile::GetProfileSample(
      PROFILE_SECTION_SAMPLES, kLineEndsGalleryEntry, uint16_t(index + 1), m_profile);
  const graphics::CLineEnds* ends = sample ? sample->GetAttr2() : nullptr;
  // The kind is checked first because the static_cast below does no checking of its own.
  if (!ends || ends->Kind() != graphics::LINEENDS_SYMBOL) return nullptr;
  const auto* record = static_cast<const CSymbolLineEnds*>(ends);
  // Ends the engine does not draw are no item: a style past the built-ins, or a shape of a
  // kind the program cannot draw.
  const CSymbolLineEnds::End& start = record->Start();
  // A shape takes precedence over the style id, so the id is tested only when there is no shape.
  if (start.symbol ? !IsUsableEndShape(*start.symbol)
                   : start.record.shape > graphics::kLineEndShapeCount)
    return nullptr;
  return record;
}

// Items without a usable record are skipped but still counted, so the result remains a valid index
// for Record and Remove.
int16_t CLineEndsGallery::Find(const CSymbolLineEnds::End& end) const {
  for (int16_t i = 0; i < m_count; ++i) {
    const CSymbolLineEnds* record = Record(i);
    if (record && SameEnds(record->Start(), end)) return i;
  }
  return -1;
}

int16_t CLineEndsGallery::AddShape(const CSymbol& shape) {
  if (m_count >= kMaxGalleryItems) return -1;
  CSymbolLineEnds record(0, 0);
  record.Start().record.useLineFill = 0;
  record.EndOfLine().record.useLineFill = 0;
  if (!SetEndShape(record, false, &shape)) return -1;
  foundation::SharedRef<CSymbol> sample = NewLineEndsSample(record);
  if (!sample) return -1;
  // With 15 items the new sample gets number 16 and the caller gets index 15. All refusals lie
  // above, so a refused shape leaves the profile and the count unchanged.
  const auto number = int16_t(m_count + 1);
  Store(number, sample);
  WriteCount(number);
  m_count = number;
  return int16_t(number - 1);
}

bool CLineEndsGallery::Remove(int16_t index) {
  if (index < kBuiltinLineEnds || index >= m_count) return false;
  nativefile::RemoveProfileSample(PROFILE_SECTION_SAMPLES, kLineEndsGalleryEntry,
                                  uint16_t(index + 1), m_profile);
  // Going upwards, each sample moves into the number just vacated. With 18 items and index 15
  // removed, number 16 is deleted, then 17 becomes 16 and 18 becomes 17; the reverse order would
  // run into numbers still in use.
  for (int32_t k = index + 2; k <= m_count; ++k)
    nativefile::RenumberProfileSample(PROFILE_SECTION_SAMPLES, kLineEndsGalleryEntry, uint16_t(k),
                                      uint16_t(k - 1), m_profile);
  --m_count;
  WriteCount(m_count);
  return true;
}

void CLineEndsGallery::Store(int16_t number, const foundation::SharedRef<CSymbol>& sample) {
  if (!sample) return;
  (void)nativefile::LookupProfileEntry(PROFILE_SECTION_SAMPLES, kLineEndsGalleryEntry,
                                       uint16_t(number), sample, m_profile);
}

void CLineEndsGallery::WriteCount(int16_t count) {
  nativefile::SetProfileEntryProperty(m_profile, count, kLineEndsCountKey, kLineEndsGalleryEntry,
                                      PROFILE_SECTION_SAMPLES);
}

// --- The line-style gallery -----------------------------------------------------------------

int16_t CLineStyleGallery::Load() {
  if (StoredCount(kLineStyleGalleryEntry, kLineStyleCountKey, m_profile, m_count)) return m_count;
  for (int16_t i = 0; i < kDefaultLineStyles; ++i) {
    foundation::SharedRef<CSymbol> sample = Own(new (std::nothrow) document::CGroupSymbol());
    // Numbers come from i, so a skipped sample does not shift the styles after it.
    if (!sample) continue;
    const graphics::CSolidLineFill line(graphics::ColorSpec{}, DefaultLineStyleAt(i));
    sample.Mutable()->SetAttr1(&line, 0);
    (void)nativefile::LookupProfileEntry(PROFILE_SECTION_SAMPLES, kLineStyleGalleryEntry,
                                         uint16_t(i + 1), sample, m_profile);
  }
  nativefile::SetProfileEntryProperty(m_profile, kDefaultLineStyles, kLineStyleCountKey,
                                      kLineStyleGalleryEntry, PROFILE_SECTION_SAMPLES);
  m_count = kDefaultLineStyles;
  return m_count;
}

int16_t CLineStyleGallery::StyleAt(int16_t index) const {
  if (index < 0 || index >= m_count) return -1;
  const CSymbol* sample = nativefile::GetProfileSample(
      PROFILE_SECTION_SAMPLES, kLineStyleGalleryEntry, uint16_t(index + 1), m_profile);
  const graphics::CLineFill* line = sample ? sample->GetAttr1() : nullptr;
  // Only a solid line fill has the dash style read below, so another kind counts as no style.
  if (!line || line->Kind() != graphics::LINEFILL_SOLID) return -1;
  return static_cast<const graphics::CSolidLineFill*>(line)->DashStyle();
}

int16_t CLineStyleGallery::Find(int16_t style) const {
  for (int16_t i = 0; i < m_count; ++i)
    if (StyleAt(i) == style && style >= 0) return i;
  return -1;
}

}  // namespace attrdialogs
