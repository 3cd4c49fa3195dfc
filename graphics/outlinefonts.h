// Glyph outlines from outside the program: TrueType outlines through GetGlyphOutline and
// Type 1 outlines through the outline font manager "ATM" when it is loaded, turned into
// the engine's figures (one closed point list per contour, y growing downwards from the
// top of the character cell). Also the figure arrays both produce and the glyph cache
// keeps.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/bounds.h"
#include "geometry/pointlist.h"
#include "win/atm.h"
#include "win/font.h"
#include "win/windows.h"

namespace graphics {

// The figures of a glyph. In mode 1 each figure is a closed poly-Bezier (3k + 1 points,
// lines as straight segments); in mode 0 a flattened polygon.
struct PointListArray {
  std::vector<geometry::PointList> figures;
  uint16_t count() const { return uint16_t(figures.size()); }
};

enum : int16_t {
  OUTLINE_FLATTENED = 0,
  OUTLINE_BEZIERS = 1,
};

// Takes the list's points over as a new figure (the list is left empty); false when the
// array cannot grow.
[[nodiscard]] bool MovePointListIntoArray(geometry::PointList& list, PointListArray& array);
void FreePointListArray(PointListArray& array);
// Copies every figure of source to the end of dest, figures without points skipped.
[[nodiscard]] bool AppendPointListArray(const PointListArray& source, PointListArray& dest);
void OffsetPointListArray(PointListArray& array, geometry::PointL by);
// Multiply or divide every coordinate (32-bit, saturating; a divisor of 0 does nothing).
void ScalePointListArray(PointListArray& array, int32_t factor);
void DividePointListArray(PointListArray& array, int32_t divisor);

// A 16.16 value rounded to an integer, halves away from zero.
int32_t RoundFixed1616(int32_t v);

// The outline manager's ten entry points, bound by name when the module is loaded.
struct AtmBinding {
  bool bound = false;
  ATMGETVERSIONPROC getVersion = nullptr;
  ATMFONTAVAILABLEPROC fontAvailable = nullptr;
  ATMXYSHOWTEXTPROC xyShowText = nullptr;
  ATMGETOUTLINEPROC getOutline = nullptr;
  ATMFILLSTARTPROC fillStart = nullptr;
  ATMFILLMOVETOPROC fillMoveTo = nullptr;
  ATMFILLLINETOPROC fillLineTo = nullptr;
  ATMFILLCURVETOPROC fillCurveTo = nullptr;
  ATMFILLCLOSEPATHPROC fillClosePath = nullptr;
  ATMFILLENDPROC fillEnd = nullptr;
};
const AtmBinding& Atm();
// GetModuleHandle("ATM") and the ten names in order; true only when all are found. The
// module is never loaded by the engine. Run at engine start-up.
bool BindAtmEntryPoints();
void UnbindAtm();
// False when the manager is not bound; else whether it serves the LOGFONT's face.
bool IsAtmFont(const LOGFONT& lf);
bool IsAtmFace(const char* face, int16_t weight, bool italic);

// The outline of a character of the DC's current font, metrics the DC's TEXTMETRIC.
// Figures are appended to out; false when the outline cannot be had (nothing appended).
bool GetGlyphOutlinePath(HDC hdc, uint16_t character, const TEXTMETRIC& tm, PointListArray& out,
                         int16_t mode);
bool GetAtmGlyphOutline(HDC hdc, uint16_t character, const TEXTMETRIC& tm, PointListArray& out,
                        int16_t mode);

// Converts GGO_NATIVE data into figures (exposed for tests): ascent moves y to the cell
// top. False on data that does not hold together (nothing appended then).
bool NativeOutlineToFigures(const uint8_t* data, uint32_t size, int32_t ascent, PointListArray& out,
                            int16_t mode);

}  // namespace graphics
