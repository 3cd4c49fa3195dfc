/*
 * Keeps one shared record of the selected bitmap's properties and the trace settings, and notifies
 * its listeners when a stored value really changes. Once FollowSelectionInBitmapToolState has run,
 * a change of the selection state reaches CSelectionFollower, which has UpdateBitmapToolState read
 * the active view's selection again. The Store functions write the same record, each comparing
 * first and notifying last, so listeners find the new values in place.
 */
#include "document/bitmaptoolstate.h"

#include <algorithm>

#include "document/bitmapsymbol.h"
#include "document/selection.h"
#include "document/viewrecord.h"
#include "graphics/bitmapref.h"
#include "imaging/imagedata.h"

namespace document {

namespace {

// The transparent flag of the image: a GDI bitmap's flag bit 0, a raster record's own flag;
// other images are opaque.
bool ImageTransparent(const imaging::CImageData* data) {
  const graphics::CImageObject* image = data ? data->Image().image.get() : nullptr;
  if (!image) return false;
  if (image->Kind() == graphics::IMAGEKIND_GDIBITMAP)
    return (static_cast<const graphics::BitmapRef*>(image)->flags & 1) != 0;
  return imaging::IsImageTransparent(data);
}

class CSelectionFollower : public foundation::CStateListener {
 public:
  void OnChange(foundation::CStateContext*) override {
    // Without an active view the selection is null, which clears the three selection bits.
    CViewRecord* view = GetActiveView();
    (void)UpdateBitmapToolState(GetBitmapToolState(), view ? &view->selection : nullptr);
  }
};

}  // namespace

BitmapToolState::BitmapToolState()
    : foreground(graphics::MakeRgbColor(0, 0, 0)),
      background(graphics::MakeRgbColor(255, 255, 255)) {}

BitmapToolState& GetBitmapToolState() {
  static BitmapToolState s_state;
  return s_state;
}

bool UpdateBitmapToolState(BitmapToolState& state, const CSelection* selection) {
  // These bits make up 0x0B; the others belong to the trace tool and survive the update. Flags
  // 0x13 with nothing selected become 0x10.
  constexpr uint16_t kSelectionBits =
      BITMAPSTATE_SINGLE | BITMAPSTATE_ONE_BIT | BITMAPSTATE_TRANSPARENT;
  const uint16_t before = state.flags & kSelectionBits;
  uint16_t now = 0;
  bool colorChanged = false;
  const CSymbol* symbol =
      selection && CountSelected(*selection) == 1 ? GetFirst(*selection) : nullptr;
  if (symbol && GetSymbolType(symbol) == SYMTYPE_BITMAP) {
    now |= BITMAPSTATE_SINGLE;
    const imaging::CImageData* data = GetBitmapImage(symbol);
    if (data && graphics::IsOneBitImage(data->Image())) {
      now |= BITMAPSTATE_ONE_BIT;
      if (ImageTransparent(data)) now |= BITMAPSTATE_TRANSPARENT;
      // The colours are read for a one-bit image only. After any other selection the last ones
      // stay, and no colour change is reported.
      const graphics::ColorSpec fore = imaging::GetMonoImageForeground(data);
      const graphics::ColorSpec back = imaging::GetMonoImageBackground(data);
      if (!graphics::EqualColorSpecs(fore, state.foreground)) {
        state.foreground = fore;
        colorChanged = true;
      }
      if (!graphics::EqualColorSpecs(back, state.background)) {
        state.background = back;
        colorChanged = true;
      }
    }
  }
  state.flags = uint16_t((state.flags & ~kSelectionBits) | now);
  if (!colorChanged && now == before) return false;
  (void)state.NotifyChange(nullptr);
  return true;
}

void FollowSelectionInBitmapToolState() {
  // Static because the context goes on calling the listener after this function returns. The flag
  // below keeps repeated calls from adding it twice.
  static CSelectionFollower s_follower;
  static bool s_following = false;
  if (s_following) return;
  s_following = true;
  foundation::SelectionStateContext().AddListener(&s_follower);
}

bool StoreTraceQuality(int16_t quality) {
  BitmapToolState& state = GetBitmapToolState();
  // Clamped before the comparison: a 7 becomes 2, and counts as no change if 2 is already stored.
  quality = std::clamp<int16_t>(quality, TRACEQUALITY_FINE, TRACEQUALITY_COARSE);
  if (state.traceQuality == quality) return false;
  state.traceQuality = quality;
  (void)state.NotifyChange(nullptr);
  return true;
}

bool StoreTraceLineType(int16_t lineType) {
  BitmapToolState& state = GetBitmapToolState();
  // Any nonzero value means curves, so -1 is stored as 1.
  lineType = lineType ? TRACELINES_CURVES : TRACELINES_LINES;
  if (state.traceLineType == lineType) return false;
  state.traceLineType = lineType;
  (void)state.NotifyChange(nullptr);
  return true;
}

// The flag may combine several bits. A selection bit set here lasts only until the next
// UpdateBitmapToolState.
bool StoreBitmapStateFlag(uint16_t flag, bool on) {
  BitmapToolState& state = GetBitmapToolState();
  const uint16_t next = on ? uint16_t(state.flags | flag) : uint16_t(state.flags & ~flag);
  if (next == state.flags) return false;
  state.flags = next;
  (void)state.NotifyChange(nullptr);
  return true;
}

}  // namespace document
