// Transition edits of the show's slides.
#include "showmedia/transitionedit.h"

#include <algorithm>

#include "document/mediaundo.h"
#include "foundation/byteorder.h"
#include "foundation/units.h"
#include "showmedia/slidemedia.h"

namespace showmedia {

namespace {

// A group of effects that take the same directions, with the direction used when a stored one does
// not fit. Unused slots are zero-filled, so code that searches the arrays must not treat 0 as an
// entry.
struct DirectionRow {
  int16_t effects[3];
  int16_t directions[8];
  int16_t fallback;
};

// Effects 5, 8, 13 and 16 have no row because they take no direction. DirectionGroup repeats this
// grouping, so a change here has to be made there as well.
constexpr DirectionRow kRows[] = {
    {{1, 7, 14}, {9, 10}, 9},        {{2}, {19, 20}, 20},
    {{3, 6}, {1, 2, 3, 4}, 2},       {{4, 12, 15}, {1, 2, 3, 4, 5, 6, 7, 8}, 2},
    {{9}, {15, 16, 17, 18}, 16},     {{10}, {11, 12, 13, 14}, 11},
    {{11}, {1, 2, 3, 4, 12, 14}, 2},
};

const DirectionRow* RowOf(int16_t effect) {
  for (const DirectionRow& row : kRows)
    for (int16_t e : row.effects)
      if (e != 0 && e == effect) return &row;
  return nullptr;
}

std::string Loaded(uint16_t id) {
  return foundation::LoadProgramString(id, "");
}

// Low byte first, the order that Le16 reads in DecodeTransitionRecord.
void PutWord(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(uint8_t(v & 0xFF));
  out.push_back(uint8_t(v >> 8));
}

}  // namespace

bool TakesDirection(int16_t effect, int16_t direction) {
  const DirectionRow* row = RowOf(effect);
  if (!row) return false;
  // Direction 0 is found in the padding of every row with fewer than eight directions, hence the
  // separate test for it below.
  return std::find(std::begin(row->directions), std::end(row->directions), direction) !=
             std::end(row->directions) &&
         direction != 0;
}

// Returns the direction if the effect takes it, otherwise the row's fallback, and -1 for an effect
// without directions. Effect 3 keeps direction 4 but turns direction 9 into 2.
int16_t ValidDirection(int16_t effect, int16_t direction) {
  const DirectionRow* row = RowOf(effect);
  if (!row) return -1;
  return TakesDirection(effect, direction) ? direction : row->fallback;
}

// Effects get the same number exactly when they share a row of kRows; -1 means the effect has no
// directions.
int16_t DirectionGroup(int16_t effect) {
  switch (effect) {
    case 4:
    case 12:
    case 15:
      return 0;
    case 3:
    case 6:
      return 1;
    case 1:
    case 7:
    case 14:
      return 2;
    case 2:
      return 3;
    case 9:
      return 5;
    case 10:
      return 6;
    case 11:
      return 7;
    default:
      return -1;
  }
}

// Looks up a pair of cell numbers by direction; direction 9 gives {3, 4}. Zero or less gives {5,
// 0}, so cells[0] only keeps the index equal to the direction. The table ends at 20, so
// kDirectionCount must not exceed that.
std::pair<int16_t, int16_t> DirectionPicture(int16_t direction) {
  static constexpr std::pair<int16_t, int16_t> cells[21] = {
      {0, 0}, {0, 0}, {0, 2}, {0, 4}, {0, 6}, {1, 0}, {1, 4}, {1, 2}, {1, 6}, {3, 4}, {3, 6},
      {3, 2}, {2, 4}, {3, 0}, {2, 6}, {4, 4}, {4, 2}, {4, 6}, {4, 0}, {2, 2}, {2, 0}};
  if (direction <= 0) return {5, 0};
  if (direction > kDirectionCount) return {0, 0};
  return cells[direction];
}

// The bits are the choice times 8192, and reverse mirrors the scale to 6 minus the choice: choice
// 1 gives 8192, or 40960 reversed. Medium is its own mirror and also serves any choice outside 1
// to 5.
uint16_t EffectSpeedBits(int16_t choice, bool reverse) {
  switch (choice) {
    case 1:
      return reverse ? 40960 : 8192;
    case 2:
      return reverse ? 32768 : 16384;
    case 4:
      return reverse ? 16384 : 32768;
    case 5:
      return reverse ? 8192 : 40960;
    default:
      return 24576;
  }
}

// Undoes the unreversed EffectSpeedBits: 32768 gives 4. Bits that are not an exact multiple, such
// as 8193, or that lie outside the five speeds give 3, Medium.
int16_t SpeedChoice(uint16_t bits) {
  const int16_t s = int16_t(bits / 8192);
  return bits % 8192 == 0 && s >= 1 && s <= 5 ? s : 3;
}

// Copies only the fields that are not marked mixed, so slides that differ in a field keep their
// own values for it.
void ApplyTransitionPackage(CShowSlide& slide, const CTransitionProps& package) {
  if (package.GetEffect() != kMixedValue) slide.transition.SetEffect(package.GetEffect());
  // The bits are unsigned, so they are cast before being compared with the signed marker.
  if (int16_t(package.GetSpeedBits()) != kMixedValue)
    slide.transition.SetSpeedBits(package.GetSpeedBits());
  if (int16_t(package.GetDirectionBits()) != kMixedValue)
    slide.transition.SetDirectionBits(package.GetDirectionBits());
  // Advance has a marker of its own because -1 already stands for manual advance.
  if (package.GetAdvance() != kMixedAdvance) slide.transition.SetAdvance(package.GetAdvance());
  (void)slide.transition.StoreToBoundList();
}

// Combines the slides whose character in selected is '1'. The first one found is copied whole, and
// later ones turn each field that differs into its mixed marker. ApplyTransitionPackage then
// leaves those fields alone. If no slide is found, the result is a default package.
CTransitionProps MergeTransitions(const CShowSlideList& list, const std::string& selected,
                                  int16_t expand) {
  CTransitionProps merged;
  bool first = true;
  for (size_t i = 0; i < selected.size(); ++i) {
    if (selected[i] != '1') continue;
    const CShowSlide* slide = list.GetShowSlide(int16_t(i), expand);
    // A selected position without a slide is skipped and does not count as the first.
    if (!slide) continue;
    const CTransitionProps& t = slide->EffectiveTransition();
    if (first) {
      CopyPackageValues(t, merged);
      first = false;
      continue;
    }
    // A field that has become mixed stays so, because nothing here writes a slide's value back.
    // Speeds 8192, 16384 and 8192 still end as mixed.
    if (merged.GetEffect() != t.GetEffect()) merged.SetEffect(kMixedValue);
    if (merged.GetSpeedBits() != t.GetSpeedBits()) merged.SetField(1, 1, kMixedValue);
    if (merged.GetDirectionBits() != t.GetDirectionBits()) merged.SetField(1, 2, kMixedValue);
    if (merged.GetAdvance() != t.GetAdvance()) merged.SetAdvance(kMixedAdvance);
  }
  return merged;
}

// Builds three columns separated by tabs: the label, then speed, effect and direction, then the
// advance. A part that cannot be named is left out, but both tabs are always written, so the
// columns stay aligned.
std::string FormatTransitionLine(const std::string& label, const CTransitionProps& package) {
  std::string line = label + "\t ";
  const int16_t effect = package.GetEffect();
  const bool known = effect >= 1 && effect <= kEffectCount;
  // Effect 8 is listed without a speed.
  if (known && effect != 8) {
    // Kept unsigned: 32768 / 8192 is 4, Slow, whereas the same bits as a signed 16-bit value would
    // be negative.
    const uint16_t speed = uint16_t(package.GetSpeedBits() / 8192);
    if (speed >= 1 && speed <= 5 && package.GetSpeedBits() % 8192 == 0)
      line += Loaded(uint16_t(STR_SPEED_FIRST + speed - 1)) + " ";
  }
  if (known) line += Loaded(uint16_t(STR_EFFECT_FIRST + effect - 1));
  // The direction the effect plays: a stored one it does not take shows as its default.
  const int16_t stored = int16_t(package.GetDirectionBits() / 256);
  // The RowOf test also keeps the -1 that ValidDirection returns for effects without directions
  // out of the string number.
  if (known && RowOf(effect) && stored >= 1 && stored <= kDirectionCount &&
      package.GetDirectionBits() % 256 == 0)
    line += " " + Loaded(uint16_t(STR_DIRECTION_FIRST + ValidDirection(effect, stored) - 1));
  line += "\t ";
  const int16_t advance = package.GetAdvance();
  // Any other negative value leaves the last column empty.
  if (advance == -1) {
    line += Loaded(STR_ADVANCE_MANUAL);
  } else if (advance >= 0) {
    std::string text = Loaded(STR_ADVANCE_AFTER);
    const size_t at = text.find("%d");
    // A string without a %d is shown as it stands, without the number.
    if (at != std::string::npos) text.replace(at, 2, std::to_string(advance));
    line += text;
  }
  return line;
}

// Writes page, step and field count as 16-bit words, then each field's text behind a 16-bit
// length. A step of -1 is stored as 0xFFFF and reads back as -1. An empty text still takes its two
// length bytes.
std::vector<uint8_t> EncodeTransitionRecord(int16_t page, int16_t step,
                                            const CTransitionProps& package) {
  std::vector<uint8_t> out;
  PutWord(out, uint16_t(page));
  PutWord(out, uint16_t(step));
  PutWord(out, uint16_t(package.Count()));
  for (int i = 0; i < package.Count(); ++i) {
    const std::string& text = package.TextAt(i);
    // The length and the copied bytes are cut at the same 65535, so the reader stays in step with
    // the fields that follow.
    PutWord(out, uint16_t(std::min<size_t>(text.size(), 0xFFFF)));
    out.insert(out.end(), text.begin(), text.begin() + std::min<size_t>(text.size(), 0xFFFF));
  }
  return out;
}

// Reads what EncodeTransitionRecord writes. The outputs may already be partly filled when it
// returns false, so use them only after true.
bool DecodeTransitionRecord(const uint8_t* data, uint32_t size, int16_t& page, int16_t& step,
                            CTransitionProps& package) {
  if (!data || size < 6) return false;
  page = int16_t(foundation::Le16(data));
  step = int16_t(foundation::Le16(data + 2));
  const uint16_t count = foundation::Le16(data + 4);
  if (count != package.Count()) return false;
  uint32_t at = 6;
  for (int i = 0; i < count; ++i) {
    // at never passes size, so this unsigned subtraction cannot wrap. Comparing what is left also
    // avoids overflow in a sum.
    if (size - at < 2) return false;
    const uint16_t length = foundation::Le16(data + at);
    at += 2;
    if (size - at < length) return false;
    package.SetTextAt(i, std::string(reinterpret_cast<const char*>(data + at), length));
    at += length;
  }
  // Bytes left over after the last field also make the record invalid.
  return at == size;
}

// Adds an undo record holding the transition before and after a change. The slide is named by its
// page index and step, with -1 for the page itself, so that it can be looked up again later.
// Returns 0 if the page is not in the show or no history is active.
int16_t RecordTransitionChange(const CShowDocument& show, const CShowSlide& slide,
                               const CTransitionProps& before, const CTransitionProps& after) {
  const CShowSlide* page = slide.parent ? slide.parent : &slide;
  const int16_t pageIndex = show.slides.IndexOfPageSlide(page);
  if (pageIndex < 0) return 0;
  int16_t step = -1;
  if (slide.parent)
    for (size_t i = 0; i < slide.parent->steps.size(); ++i)
      if (slide.parent->steps[i].get() == &slide) step = int16_t(i);
  document::CUndoManager* history = document::GetActiveHistory();
  if (!history) return 0;
  document::CUndoTransitionEffect record(pageIndex, EncodeTransitionRecord(pageIndex, step, before),
                                         EncodeTransitionRecord(pageIndex, step, after));
  return history->AddRecord(record);
}

// Sets one value of a slide's transition and records the change for undo. Speed and direction are
// passed as their bits, not as choice numbers: Slow is 32768, not 4.
void EditSlideTransition(CShowDocument& show, CShowSlide& slide, TransitionValue which,
                         int32_t value) {
  CTransitionProps before;
  // Copied before the switch, since the setters overwrite the slide's own package.
  CopyPackageValues(slide.transition, before);
  switch (which) {
    case TransitionValue::kEffect:
      slide.transition.SetEffect(int16_t(value));
      break;
    case TransitionValue::kSpeed:
      slide.transition.SetSpeedBits(uint16_t(value));
      break;
    case TransitionValue::kDirection:
      slide.transition.SetDirectionBits(uint16_t(value));
      break;
    case TransitionValue::kAdvance:
      slide.transition.SetAdvance(int16_t(value));
      break;
  }
  (void)slide.transition.StoreToBoundList();
  (void)RecordTransitionChange(show, slide, before, slide.transition);
}

// Puts a recorded transition back on its slide. It writes through ApplyTransitionPackage and not
// EditSlideTransition, so it adds no undo record of its own. Returns 0 without an active show or
// for a record that does not decode.
int16_t PutSlideTransition(int16_t, const uint8_t* record, uint32_t size) {
  // Slide media records arrive through the same call and are handed on before anything is decoded
  // as a transition.
  if (IsSlideMediaRecord(record, size)) return PutSlideMedia(record, size);
  CShowDocument* show = ActiveShowDocument();
  if (!show) return 0;
  int16_t page = 0, step = -1;
  CTransitionProps package;
  if (!DecodeTransitionRecord(record, size, page, step, package)) return 0;
  CShowSlide* slide = show->slides.PageSlide(page);
  // A step of -1 means the page slide itself, so only 0 and up looks among its steps.
  if (slide && step >= 0) slide = GetStep(*slide, step);
  // A slide that is gone is passed over.
  if (!slide) return 1;
  ApplyTransitionPackage(*slide, package);
  // The callback is optional, so it is tested before the call.
  if (show->refreshSorter) show->refreshSorter(-1);
  return 1;
}

}  // namespace showmedia
