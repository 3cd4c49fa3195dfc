/*
 * Fills the effect and speed combo boxes of the slide transition dialog from a module's string
 * resources; a name that does not load is left out.
 */
#include "showmedia/transitionlists.h"

namespace showmedia {

namespace {

bool LoadName(HINSTANCE module, uint16_t id, char (&name)[64]) {
  return LoadString(module, id, name, sizeof name) > 0;
}

}  // namespace

void FillTransitionEffectList(HWND effects, HINSTANCE module) {
  char name[64];
  for (uint16_t i = 0; i < kEffectNameCount; ++i)
    if (LoadName(module, uint16_t(kFirstEffectNameString + i), name))
      SendMessage(effects, CB_ADDSTRING, 0, LPARAM(name));
  // The numbers need a second pass that finds each entry by name: in a sorted combo box, adding a
  // later name can shift the entries already there.
  for (uint16_t i = 0; i < kEffectNameCount; ++i) {
    if (!LoadName(module, uint16_t(kFirstEffectNameString + i), name)) continue;
    const LRESULT index = SendMessage(effects, CB_FINDSTRING, WPARAM(-1), LPARAM(name));
    if (index >= 0) SendMessage(effects, CB_SETITEMDATA, WPARAM(index), LPARAM(i + 1));
  }
}

void FillTransitionSpeedList(HWND speeds, HINSTANCE module) {
  char name[64];
  for (uint16_t i = 0; i < kSpeedNameCount; ++i)
    if (LoadName(module, uint16_t(kFirstSpeedNameString + i), name))
      SendMessage(speeds, CB_ADDSTRING, 0, LPARAM(name));
}

}  // namespace showmedia
