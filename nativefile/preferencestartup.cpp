/*
 * Runs the start-up sequence for preferences and keeps the state it leaves behind, the crop-mark
 * lengths and the embedded-item factory, in file-level variables. RunPreferenceStartup fixes the
 * order in which factories, profile, units, crop marks and the application's hooks come up. The
 * listener helpers attach one listener to an array of contexts, with or without an immediate first
 * notice, and pass over null contexts.
 */
#include "nativefile/preferencestartup.h"

#include "foundation/settings.h"
#include "foundation/taskregistry.h"
#include "foundation/unitparse.h"
#include "foundation/units.h"
#include "nativefile/drawingfile.h"
#include "nativefile/palettepart.h"
#include "nativefile/profiledocument.h"

namespace nativefile {

namespace {

// Ties the key written out in the header to the one computed from the part kind; a change to one
// alone stops the build.
static_assert(kPaletteFactoryKey == PartFactoryKey(document::PARTKIND_PALETTE));

constexpr int32_t kBuiltinCropMarkLength = 25400;
constexpr int32_t kBuiltinCropMarkOffset = 6350;

int32_t s_cropMarkLength = kBuiltinCropMarkLength;
int32_t s_cropMarkOffset = kBuiltinCropMarkOffset;

// The embedded-item factory the application gave; none until then.
document::PictureItemFactory s_oleItemFactory = nullptr;

// Registered in place of the application's own factory: it looks the pointer up at call time and
// gives no item while none is set.
std::unique_ptr<document::CPictureData> MakeOleItem(stream::CDrawingStream& stream, uint32_t key) {
  return s_oleItemFactory ? s_oleItemFactory(stream, key) : nullptr;
}

void ReadCropMarkLength(const char* key, int32_t& length) {
  char text[100] = {};
  foundation::ReadSettingsString(foundation::ProductSettings(), "Preferences", key, "", text,
                                 sizeof text);
  if (!text[0]) return;
  int32_t value = 0;
  // Text that does not parse, a zero and a negative length all leave the previous value standing.
  if (foundation::ParseLengthInDefaultUnit(text, value) && value > 0) length = value;
}

}  // namespace

void ReadCropMarkSettings() {
  ReadCropMarkLength("CropMarkLength", s_cropMarkLength);
  ReadCropMarkLength("CropMarkOffset", s_cropMarkOffset);
}

int32_t GetCropMarkLength() {
  return s_cropMarkLength;
}
int32_t GetCropMarkOffset() {
  return s_cropMarkOffset;
}
void ResetCropMarkSettings() {
  s_cropMarkLength = kBuiltinCropMarkLength;
  s_cropMarkOffset = kBuiltinCropMarkOffset;
}

void SubscribeStateListener(foundation::CStateListener& listener,
                            foundation::CStateContext* const* contexts, int count) {
  AttachContextListener(listener, true, contexts, count);
}

void SubscribeViewListener(foundation::CStateListener& listener,
                           foundation::CStateContext* const* contexts, int count) {
  for (int i = 0; i < count; ++i) {
    if (contexts[i]) contexts[i]->AddListenerOnce(&listener);
  }
}

void AttachContextListener(foundation::CStateListener& listener, bool attach,
                           foundation::CStateContext* const* contexts, int count) {
  for (int i = 0; i < count; ++i) {
    foundation::CStateContext* context = contexts[i];
    if (!context) continue;
    if (attach) {
      context->AddListenerOnce(&listener);
      // The notice is sent even when the listener was on the context already.
      listener.OnChange(context);
    } else {
      context->RemoveListener(&listener);
    }
  }
}

void RunPreferenceStartup(const PreferenceStartupHooks& hooks) {
  auto run = [](void (*hook)()) {
    if (hook) hook();
  };
  // Must come before LoadProfileDocument: the profile can hold a palette part, which is read
  // through this factory.
  foundation::RegisterHandlerAs(kPaletteFactoryKey, &MakePalettePart);
  run(hooks.registerFileHandlers);
  if (hooks.showStartupStep) hooks.showStartupStep(kStartupLoadingProfile);
  LoadProfileDocument();
  if (hooks.showStartupStep) hooks.showStartupStep(kStartupInitContexts);
  foundation::InitUnitRegistry();
  // Follows the unit registry because the settings are parsed in the default unit.
  ReadCropMarkSettings();
  run(hooks.fillContextLists);
  run(hooks.subscribeListeners);
  run(hooks.startControlClasses);
  run(hooks.loadCursorTable);
  run(hooks.startCommandObjects);
  run(hooks.initHelp);
  run(hooks.startFileDialogs);
  s_oleItemFactory = hooks.oleItemFactory;
  // An item factory, called as one: the symbol reader looks it up under the item's key.
  document::RegisterPictureItemFactory(kOleItemFactoryKey, &MakeOleItem);
}

}  // namespace nativefile
