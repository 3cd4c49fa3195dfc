// The show preferences' settings and stored form.
#include "showmedia/showprefs.h"

#include <cstdio>

#include "foundation/settings.h"
#include "platform/classlib/archive.h"

namespace showmedia {

// Loads, saves and serializes the show preferences, and works out transition speeds and preview
// icons. One key table drives both the settings-file constructor and WriteShowPrefs, which keeps
// names, fields and fallbacks together, while Serialize has its own field order for the binary
// form. Values from the settings file are range-checked; those from an archive are taken as
// stored.
IMPLEMENT_SERIAL(CVelaroPrefs, CObject, 0)

namespace {

struct Key {
  const char* name;
  int16_t CVelaroPrefs::*field;
  int16_t fallback;
};

// The stored keys in their written order, with the values a missing or bad key reads.
constexpr Key kKeys[] = {
    {"AlwaysPrebuild", &CVelaroPrefs::alwaysPrebuild, 1},
    {"AudibleCue", &CVelaroPrefs::audibleCue, 0},
    {"ChangeTransitions", &CVelaroPrefs::changeTransitions, 0},
    {"DimBodyText", &CVelaroPrefs::dimBodyText, 0},
    {"DisableEsc", &CVelaroPrefs::disableEsc, 0},
    {"RunAllAuto", &CVelaroPrefs::runAllAuto, 0},
    {"RunAllAutoTime", &CVelaroPrefs::runAllAutoTime, 30},
    {"RunAsSpecified", &CVelaroPrefs::runAsSpecified, 1},
    {"RunContinuously", &CVelaroPrefs::runContinuously, 1},
    {"RunFaster", &CVelaroPrefs::runFaster, 1},
    {"RunManual", &CVelaroPrefs::runManual, 0},
    {"RunSilent", &CVelaroPrefs::runSilent, 0},
    {"RunViaHyperlink", &CVelaroPrefs::runViaHyperlink, 0},
    {"ShowPointer", &CVelaroPrefs::showPointer, 1},
    {"VisibleCue", &CVelaroPrefs::visibleCue, 1},
};

}  // namespace

// The two flags given by the caller are set whether or not the file is read. percentage and
// masterVolume have no key and keep their default of 100.
CVelaroPrefs::CVelaroPrefs(int16_t media, bool read, int16_t full)
    : fullOptions(full), mediaAvailable(media) {
  if (!read) return;
  const auto& file = foundation::SharedSettings();
  for (const Key& key : kKeys) {
    const int16_t value =
        foundation::ReadSettingsInt(file, kShowPrefsSection, key.name, key.fallback);
    // Seconds may run from 0 to 900 and the other keys are flags of 0 or 1. A value outside takes
    // the fallback instead of being clamped: 901 seconds reads as 30.
    const int16_t limit = key.field == &CVelaroPrefs::runAllAutoTime ? 900 : 1;
    this->*key.field = value >= 0 && value <= limit ? value : key.fallback;
  }
  const int16_t id =
      foundation::ReadSettingsInt(file, kShowPrefsSection, "PointerId", int16_t(kFirstPointerId));
  pointerId = id >= kFirstPointerId && id <= kLastPointerId ? uint16_t(id) : kFirstPointerId;
  // As Specified wins over the other two advance choices.
  if (runAsSpecified) {
    runManual = 0;
    runAllAuto = 0;
  } else {
    // The stored RunAllAuto is overruled here, so exactly one of the three advance flags ends up
    // set.
    runAllAuto = runManual ? 0 : 1;
  }
}

void CVelaroPrefs::Serialize(CArchive& archive) {
  // This order is the stored format: nineteen words, then the pointer id. Reading and writing
  // share the array, so moving an entry breaks packaged shows already written.
  int16_t* fields[] = {&fullOptions,    &alwaysPrebuild,  &audibleCue,     &changeTransitions,
                       &dimBodyText,    &disableEsc,      &runAllAuto,     &runAllAutoTime,
                       &runAsSpecified, &runContinuously, &runFaster,      &runManual,
                       &runSilent,      &runViaHyperlink, &mediaAvailable, &showPointer,
                       &visibleCue,     &percentage,      &masterVolume};
  if (archive.IsStoring()) {
    for (int16_t* f : fields) archive.WriteWord(uint16_t(*f));
    archive.WriteWord(pointerId);
    return;
  }
  // All twenty words are read before a field changes, so an exception during reading leaves the
  // object as it was.
  int16_t values[19];
  for (int16_t& v : values) v = int16_t(archive.ReadWord());
  const uint16_t id = archive.ReadWord();
  for (int i = 0; i < 19; ++i) *fields[i] = values[i];
  pointerId = id;
}

bool WriteShowPrefs(const CVelaroPrefs& prefs) {
  const auto& file = foundation::SharedSettings();
  char text[16];
  for (const Key& key : kKeys) {
    std::snprintf(text, sizeof text, "%d", prefs.*key.field);
    if (!foundation::WriteSettingsString(file, kShowPrefsSection, key.name, text)) return false;
  }
  std::snprintf(text, sizeof text, "%u", unsigned(prefs.pointerId));
  return foundation::WriteSettingsString(file, kShowPrefsSection, "PointerId", text);
}

uint16_t AdjustTransitionSpeed(const CVelaroPrefs& prefs, uint16_t speedBits) {
  if (!prefs.changeTransitions) return speedBits;
  const bool faster = prefs.runFaster != 0;
  switch (speedBits) {
    // Speeds are multiples of 8192, smaller being faster, and the ends hold: 24576 becomes 16384
    // or 32768, while 8192 stays put when going faster.
    case 8192:
      return faster ? 8192 : 16384;
    case 16384:
      return faster ? 8192 : 24576;
    case 24576:
      return faster ? 16384 : 32768;
    case 32768:
      return faster ? 24576 : 40960;
    case 40960:
      return faster ? 32768 : 40960;
    default:
      return speedBits;
  }
}

uint16_t PointerIconId(uint16_t pointerId) {
  return pointerId >= 1501 && pointerId <= 1507 ? uint16_t(pointerId - 1501 + 3002) : 3001;
}

}  // namespace showmedia
