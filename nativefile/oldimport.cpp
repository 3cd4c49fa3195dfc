/*
 * Sets up, serves and tears down the state that one import carries from record to record.
 * Initialisation acquires the display context and the record store and hooks the tiling to the
 * page and layer lookup, so it has to succeed before symbols are tiled. The font, scale and layer
 * functions then work on that same state, and its destructor releases what is left.
 */
#include "nativefile/oldimport.h"

#include <cstring>

#include "foundation/alloc.h"
#include "foundation/taskregistry.h"

namespace nativefile {
COldFormatImport::~COldFormatImport() {
  FreeOldFormatImport(*this);
}

bool InitOldFormatImport(COldFormatImport& state, document::CDrawing* drawing) {
  state.drawing = drawing;
  state.infoDC = CreateDC("Display", nullptr, nullptr, nullptr);
  state.store = document::CreateRecordStore(GMEM_MOVEABLE | GMEM_ZEROINIT, 0);
  if (!state.infoDC || !state.store) {
    FreeOldFormatImport(state);
    return false;
  }
  state.tiling.scale = state.scale;
  if (const auto query = foundation::LookupTaskHandlerAs<TilingModeQuery>(kTilingModeKey)) {
    state.tiling.askMode = [query] { return query(); };
  } else {
    // Without the application's question, a drawing over several pages goes on one page.
    state.tiling.askMode = [] { return int16_t(document::TILEMODE_FIRST_PAGE); };
  }
  // The callback holds a reference to state, so it must not be called once state is gone.
  state.tiling.layerOfPage = [&state](int32_t page) { return SelectItemPageLayer(state, page); };
  return true;
}

// Handles are zeroed once released, so the destructor can run this again after a failed
// initialisation.
void FreeOldFormatImport(COldFormatImport& state) {
  if (state.infoDC) DeleteDC(state.infoDC);
  state.infoDC = 0;
  if (state.store) document::DestroyRecordStore(state.store);
  state.store = 0;
  state.fonts.clear();
  for (auto& l : state.layers) l.reset();
}

int16_t FindOldFormatFont(const COldFormatImport& state, const char* face) {
  if (!face) return -1;
  for (size_t i = 0; i < state.fonts.size() && i < 0x7FFF; ++i) {
    if (std::strncmp(state.fonts[i].lfFaceName, face, LF_FACESIZE) == 0) return int16_t(i);
  }
  return -1;
}

int16_t AddOldFormatFont(COldFormatImport& state, const LOGFONT& font) {
  // Keeps the index within int16_t: the last one given out is 32766.
  if (state.fonts.size() >= 0x7FFF) return -1;
  try {
    state.fonts.push_back(font);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  state.fonts.back().lfFaceName[LF_FACESIZE - 1] = 0;
  return int16_t(state.fonts.size() - 1);
}

void RecomputeOldScale(COldFormatImport& state) {
  if (state.unitsPerInch <= 0) return;
  double units = state.unitsPerInch;
  // At 480 units per inch the factor is 25400 / 480, about 52.92; with metric set it is 25400 /
  // 1219.2, about 20.83.
  if (state.metric) units *= 2.54;
  state.scale = kInternalUnitsPerInch / units;
  state.tiling.scale = state.scale;
}

document::CLayer* SelectItemPageLayer(COldFormatImport& state, int32_t pageIndex) {
  document::CPageListPart* list = state.pageList;
  if (!list || pageIndex < 0 || pageIndex >= document::kMaxImportPages) return nullptr;
  // Index 2 on an empty list appends three pages; those already appended stay if a later one
  // fails.
  while (list->PageCount() <= uint32_t(pageIndex)) {
    auto page = foundation::TryNew<document::CPage>();
    if (!page || !list->AppendPage(std::move(page))) return nullptr;
  }
  document::CPage* page = list->PageAt(uint32_t(pageIndex));
  if (!page) return nullptr;
  const int16_t index = std::clamp<int16_t>(state.currentLayer, 0, kOldMaxLayer);
  while (page->LayerCount() <= uint32_t(index)) {
    auto layer = foundation::TryNew<document::CLayer>();
    if (!layer || !page->AppendLayer(std::move(layer))) return nullptr;
  }
  page->SetCurrentLayer(index);
  return page->LayerAt(uint32_t(index));
}

}  // namespace nativefile
