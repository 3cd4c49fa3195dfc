// The show preferences: how a show advances, cues, points, shifts transition speeds and sounds.
// The editor keeps them in [VelaroPreferences] of onx.ini; a packaged show stores its own copy
// as twenty words.
#pragma once

#include <cstdint>

#include "platform/classlib/object.h"

namespace showmedia {

class CVelaroPrefs : public CObject {
  DECLARE_SERIAL(CVelaroPrefs)

 public:
  CVelaroPrefs() = default;
  // With read set, every stored field comes from the settings file (values outside their
  // range take their defaults); without it only the full-options flag is set.
  CVelaroPrefs(int16_t mediaAvailable, bool read, int16_t fullOptions);
  void Serialize(CArchive& archive) override;

  int16_t fullOptions = 0;
  int16_t alwaysPrebuild = 0;
  int16_t audibleCue = 0;
  int16_t changeTransitions = 0;
  int16_t dimBodyText = 0;
  int16_t disableEsc = 0;
  int16_t runAllAuto = 0;
  int16_t runAllAutoTime = 0;
  int16_t runAsSpecified = 0;
  int16_t runContinuously = 0;
  int16_t runFaster = 0;
  int16_t runManual = 0;
  int16_t runSilent = 0;
  int16_t runViaHyperlink = 0;
  int16_t mediaAvailable = 0;
  int16_t showPointer = 0;
  int16_t visibleCue = 0;
  int16_t percentage = 100;
  int16_t masterVolume = 100;
  uint16_t pointerId = 1500;
};

inline constexpr const char* kShowPrefsSection = "VelaroPreferences";
inline constexpr uint16_t kFirstPointerId = 1500;
inline constexpr uint16_t kLastPointerId = 1507;

// Writes the sixteen keys in order; false at the first write that fails.
bool WriteShowPrefs(const CVelaroPrefs& prefs);
// The speed bits shifted one step faster or slower when the preferences change transitions.
uint16_t AdjustTransitionSpeed(const CVelaroPrefs& prefs, uint16_t speedBits);
// The icon of the pointer preview: 1501..1507 give 3002..3008, anything else 3001.
uint16_t PointerIconId(uint16_t pointerId);

}  // namespace showmedia
