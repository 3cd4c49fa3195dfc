/*
 * Carries the guide and snap-point marks between a document's mark lists and two items of the
 * drawing's settings part, and reads and writes those items as tokens. StoreViewMarks filters and
 * copies both lists, then puts one item for each; RestoreViewMarks finds the items again and
 * refills the lists. An item that does not open with its list's token is raw: its marks stay empty
 * and its reading and writing go to the base class.
 */
#include "nativefile/marklistitem.h"

#include <algorithm>

#include "document/snappoints.h"
#include "foundation/alloc.h"
#include "stream/tokens.h"

namespace nativefile {

namespace {

// x and y take 4 bytes each and the kind 2; ReadSavedMarks checks a count against the data left
// with this size.
constexpr uint32_t kMarkBytes = 10;

uint32_t OpeningTokenOf(uint16_t item) {
  return item == MARKITEM_GUIDES ? TOKEN_GUIDE_MARKS : TOKEN_POINT_MARKS;
}

// The kinds each list takes: horizontal and vertical guides, and snap points.
bool TakesKind(uint16_t item, uint16_t kind) {
  if (item == MARKITEM_GUIDES) {
    return kind == graphics::MARKGLYPH_GUIDE_H || kind == graphics::MARKGLYPH_GUIDE_V;
  }
  return kind == document::kSnapPointMark;
}

// The raw value is taken as signed before it is limited: 0xFFFFFFFF gives -1, 0x80000000 gives
// -0x3FFFFFFF. The difference of two limited coordinates is at most 0x7FFFFFFE, which still fits
// 32 bits.
int32_t Limit(uint32_t raw) {
  return std::clamp(int32_t(raw), -kMostMarkCoordinate, kMostMarkCoordinate);
}

// The first part with both the list kind and the class; one of that kind but another class is
// passed over. The drawing keeps ownership, and the part can be changed although the drawing is
// const.
CSettingsListPart* SettingsPartOf(const document::CDrawing& drawing) {
  for (const auto& part : drawing.Parts()) {
    if (!part || part->Kind() != document::PARTKIND_ITEMLIST) continue;
    if (auto* list = dynamic_cast<CSettingsListPart*>(part.get())) return list;
  }
  return nullptr;
}

// Stops at kMostSavedMarks, so the count written later fits 16 bits and is one that ReadSavedMarks
// accepts. Marks of other kinds do not use up that limit.
bool CopyMarks(const graphics::CMarkList& list, uint16_t item, std::vector<SavedMark>& out) {
  out.clear();
  for (uint16_t i = 0; i < list.Count() && out.size() < kMostSavedMarks; ++i) {
    if (!TakesKind(item, list.Kind(i))) continue;
    if (!foundation::TryAppend(out, SavedMark{list.Position(i), list.Kind(i)})) return false;
  }
  return true;
}

// Inserting after index Count() - 1 (-1 while the list is empty) appends, which keeps the saved
// order. The first insertion that fails ends the filling with the marks so far.
void FillList(const std::vector<SavedMark>& marks, graphics::CMarkList& list) {
  list.Clear();
  for (const SavedMark& mark : marks) {
    if (!list.InsertAfter(int32_t(list.Count()) - 1, mark.kind, &mark.point, 1)) break;
  }
  // Cleared after the insertions, so that a list just filled from the drawing does not count as
  // edited.
  list.SetFlags(uint16_t(list.Flags() & ~graphics::MARKLIST_CHANGED));
}

}  // namespace

// The count is narrowed to 16 bits, so the caller must keep the vector within kMostSavedMarks, as
// CopyMarks does.
int16_t WriteSavedMarks(stream::CDrawingStream& stream, const std::vector<SavedMark>& marks) {
  if (!stream::WriteU16(stream, uint16_t(marks.size()))) return 0;
  for (const SavedMark& mark : marks) {
    if (!stream::WriteU32(stream, uint32_t(mark.point.x)) ||
        !stream::WriteU32(stream, uint32_t(mark.point.y)) || !stream::WriteU16(stream, mark.kind))
      return 0;
  }
  return 1;
}

int16_t ReadSavedMarks(stream::CDrawingStream& stream, uint16_t item,
                       std::vector<SavedMark>& marks) {
  marks.clear();
  uint16_t count;
  if (!stream::ReadU16(stream, count)) return 0;
  // Checked before any mark is read: a count of 3 needs 30 bytes and is refused when the bound is
  // 29.
  if (count > kMostSavedMarks || uint64_t(count) * kMarkBytes > stream.DataLeftBound()) return 0;
  for (uint16_t i = 0; i < count; ++i) {
    uint32_t x, y;
    uint16_t kind;
    if (!stream::ReadU32(stream, x) || !stream::ReadU32(stream, y) ||
        !stream::ReadU16(stream, kind))
      return 0;
    // Tested only after all ten bytes are read, so the next mark starts at its proper place.
    if (!TakesKind(item, kind)) continue;
    if (!foundation::TryAppend(marks, SavedMark{{Limit(x), Limit(y)}, kind})) {
      stream.SetError(stream::STREAMERR_MEMORY);
      return 0;
    }
  }
  return 1;
}

std::unique_ptr<CListItem> CMarkListItem::Clone() const {
  return foundation::TryNew<CMarkListItem>(*this);
}

int16_t CMarkListItem::Read(stream::CDrawingStream& stream) {
  const uint32_t opening = OpeningTokenOf(Kind());
  // An item that does not begin with its list is kept as it was read and written back so.
  const uint8_t* next = stream.PeekBlock(4);
  // Without a block to look at the value is 0, which matches neither opening token, so the item is
  // kept raw.
  const uint32_t first = next ? uint32_t(next[0]) | uint32_t(next[1]) << 8 |
                                    uint32_t(next[2]) << 16 | uint32_t(next[3]) << 24
                              : 0;
  m_raw = first != opening;
  m_marks.clear();
  if (m_raw) return CListItem::Read(stream);
  std::vector<SavedMark> read;
  bool listDone = false;
  for (;;) {
    uint32_t token;
    if (!stream::ReadToken(stream, token)) return 0;
    if (token == TOKEN_ITEM_END) break;
    // Once the list has closed, a later opening token is skipped with its contents and cannot
    // replace the marks already read.
    if (!listDone && token == stream::EndTokenOf(opening)) {
      listDone = true;
      continue;
    }
    if (!listDone && token == opening) {
      if (!ReadSavedMarks(stream, Kind(), read)) return 0;
      continue;
    }
    // A closing marker without its opening one has nothing to pass over.
    if (stream::IsMarker(token) && !stream::IsOpeningMarker(token)) continue;
    stream::SkipToEndToken(stream, token);
  }
  // The marks are taken over only at the item's end token; a read that fails earlier leaves the
  // item with none.
  m_marks = std::move(read);
  return 1;
}

int16_t CMarkListItem::Write(stream::CDrawingStream& stream) const {
  if (m_raw) return CListItem::Write(stream);
  const uint32_t opening = OpeningTokenOf(Kind());
  if (!stream::WriteToken(stream, opening)) return 0;
  if (!WriteSavedMarks(stream, m_marks)) return 0;
  if (!stream::WriteToken(stream, stream::EndTokenOf(opening))) return 0;
  return stream::WriteToken(stream, TOKEN_ITEM_END);
}

// Both lists are copied before the drawing is touched, so running out of memory there leaves it
// unchanged.
bool StoreViewMarks(document::CDrawing& drawing, const graphics::CMarkList& guides,
                    const graphics::CMarkList& points) {
  CSettingsListPart* part = SettingsPartOf(drawing);
  std::vector<SavedMark> kept[2];
  if (!CopyMarks(guides, MARKITEM_GUIDES, kept[0]) || !CopyMarks(points, MARKITEM_POINTS, kept[1]))
    return false;
  // A drawing that keeps no marks and has no settings part is written as it was.
  if (!part && kept[0].empty() && kept[1].empty()) return true;
  if (!part) {
    std::unique_ptr<CSettingsListPart> made = foundation::TryNew<CSettingsListPart>();
    if (!made) return false;
    part = made.get();
    if (!drawing.AppendPart(std::move(made))) return false;
  }
  for (uint16_t item : {MARKITEM_GUIDES, MARKITEM_POINTS}) {
    std::unique_ptr<CMarkListItem> made = foundation::TryNew<CMarkListItem>(item);
    if (!made) return false;
    // Item numbers 1 and 2 pick entries 0 and 1. Where a part exists, an empty list is put as
    // well.
    made->Marks() = std::move(kept[item - 1]);
    if (!part->PutItem(std::move(made))) return false;
  }
  return true;
}

void RestoreViewMarks(const document::CDrawing& drawing, graphics::CMarkList& guides,
                      graphics::CMarkList& points) {
  // Static because the lambda returns a reference, which must outlive its call.
  static const std::vector<SavedMark> kNone;
  const CSettingsListPart* part = SettingsPartOf(drawing);
  auto marksOf = [&](uint16_t item) -> const std::vector<SavedMark>& {
    auto* saved = part ? dynamic_cast<const CMarkListItem*>(part->FindItem(item)) : nullptr;
    return saved ? saved->Marks() : kNone;
  };
  FillList(marksOf(MARKITEM_GUIDES), guides);
  FillList(marksOf(MARKITEM_POINTS), points);
  // The saved snap points show in the drawing's views (drawn with their overlays).
  if (points.Count() > 0)
    points.SetFlags(
        uint16_t(points.Flags() | (graphics::MARKLIST_SHOWN & ~graphics::MARKLIST_DRAWN)));
}

}  // namespace nativefile
