// The start-up step that loads the user's preferences before the first window is used: the
// profile document, the measuring units and the crop-mark settings, the application's own
// listeners and hooks in their places in the order, and the factories that drawing files
// need for palettes and embedded items.
#pragma once

#include <cstdint>

#include "document/drawing.h"
#include "document/pictureitem.h"
#include "foundation/statecontext.h"

namespace nativefile {

// Status strings of the start-up steps.
inline constexpr uint16_t kStartupLoadingProfile = 32781;  // "Loading Profile Document..."
inline constexpr uint16_t kStartupInitContexts = 32770;    // "Initializing Contexts..."

// The registry keys of the palette part factory and of the embedded-item factory (the
// picture item of kind 3 that an object symbol holds).
inline constexpr uint32_t kPaletteFactoryKey = 0x20001;
inline constexpr uint32_t kOleItemFactoryKey = 0x30001;

// What the application frame brings to the step; a null member is skipped.
struct PreferenceStartupHooks {
  // The drawing-file handlers of the layers above this one (the program gives
  // spelling::RegisterProgramFileHandlers), run before anything reads a drawing.
  void (*registerFileHandlers)() = nullptr;
  void (*showStartupStep)(uint16_t stringId) = nullptr;  // in the splash window
  void (*fillContextLists)() = nullptr;
  void (*subscribeListeners)() = nullptr;  // the state and view listeners
  void (*startControlClasses)() = nullptr;
  void (*loadCursorTable)() = nullptr;
  void (*startCommandObjects)() = nullptr;
  void (*initHelp)() = nullptr;
  void (*startFileDialogs)() = nullptr;
  // Makes a client item of the active document's embedded objects for an object symbol read
  // from a drawing; without one such symbols keep no item.
  document::PictureItemFactory oleItemFactory = nullptr;
};

// The step, once, after the main window exists: the palette factory and the file handlers,
// the profile, the units, the crop marks, the application's hooks, the embedded-item factory
// last. The palette factory is the one RegisterDefaultFileHandlers registers: registering it
// again replaces its entry with itself.
void RunPreferenceStartup(const PreferenceStartupHooks& hooks = {});

// [Preferences] CropMarkLength and CropMarkOffset: a length above 0 replaces the built-in
// one (25400 and 6350 internal units).
void ReadCropMarkSettings();
int32_t GetCropMarkLength();
int32_t GetCropMarkOffset();
// Back to the built-in lengths.
void ResetCropMarkSettings();

// Adds the listener to each context and tells it once for each, so that it starts in step;
// or adds it without telling.
void SubscribeStateListener(foundation::CStateListener& listener,
                            foundation::CStateContext* const* contexts, int count);
void SubscribeViewListener(foundation::CStateListener& listener,
                           foundation::CStateContext* const* contexts, int count);
// With attach set adds the listener to the contexts and tells it once for each; with attach
// clear removes it from them.
void AttachContextListener(foundation::CStateListener& listener, bool attach,
                           foundation::CStateContext* const* contexts, int count);

}  // namespace nativefile
