/*
 * Builds the colour-cube palette in a temporary global memory block, cube entries first and grey
 * steps second, and starts the control colour schemes. The caller gets just the palette handle;
 * the block is freed on each path.
 */
#include "chrome/displaycolors.h"

#include "dialoglib/controlclass.h"
#include "dialoglib/schemes.h"
#include "win/gdi.h"
#include "win/kernel.h"

namespace chrome {

namespace {

// The grey steps in their order and the palette index each one takes: the six
// the cube holds already go to their cube entries.
constexpr uint8_t kGreySteps[26] = {0,   16,  32,  48,  64,  80,  96,  112, 120,
                                    128, 136, 144, 152, 160, 168, 176, 184, 192,
                                    200, 208, 216, 224, 232, 240, 248, 255};
// Paired with kGreySteps by position. Grey 64 is cube level 1 in all three channels, so it goes to
// 36 + 6 + 1 = 43; greys outside the cube take 216 upwards.
constexpr uint8_t kGreyIndex[26] = {0,   216, 217, 218, 43,  219, 220, 221, 222,
                                    86,  223, 224, 225, 129, 226, 227, 228, 172,
                                    229, 230, 231, 232, 233, 234, 235, 215};

}  // namespace

HPALETTE CreateColorCubePalette() {
  // LOGPALETTE already holds one entry, so 235 more are added.
  const DWORD bytes = sizeof(LOGPALETTE) + (kCubePaletteEntries - 1) * sizeof(PALETTEENTRY);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
  if (!block) return 0;
  auto* palette = static_cast<LOGPALETTE*>(GlobalLock(block));
  if (!palette) {
    GlobalFree(block);
    return 0;
  }
  palette->palVersion = 0x300;
  palette->palNumEntries = kCubePaletteEntries;
  PALETTEENTRY* e = palette->palPalEntry;
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b) {
        PALETTEENTRY& p = e[36 * r + 6 * g + b];
        p.peRed = uint8_t(kCubeLevels[r]);
        p.peGreen = uint8_t(kCubeLevels[g]);
        p.peBlue = uint8_t(kCubeLevels[b]);
        p.peFlags = 0;
      }
  for (int i = 0; i < 26; ++i) {
    PALETTEENTRY& p = e[kGreyIndex[i]];
    p.peRed = p.peGreen = p.peBlue = kGreySteps[i];
    p.peFlags = 0;
  }
  // CreatePalette copies the entries, so the block can go at once, whether or not it succeeded.
  HPALETTE made = CreatePalette(palette);
  GlobalUnlock(block);
  GlobalFree(block);
  return made;
}

void CreateProgramColorSchemes() {
  quilmar::InitBuiltinSchemes();
  quilmar::CreateControlColorSchemes();
}

}  // namespace chrome
