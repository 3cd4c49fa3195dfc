// The widths of text codes. Selecting a run for measuring fills the context's measuring
// fields from the run's font, paragraph and style; the widths of the 256 single-byte codes of
// that run are cached in the context until another run is selected. Special spaces have fixed
// widths in internal units, hyphen codes the hyphen's width, and script variants (raised or
// lowered reduced characters, the high byte 0xF7 to 0xFF of a code) scale the plain width.
// Re-measuring after an edit covers the word around the change only.
#pragma once

#include <cstdint>

#include "graphics/fontrecord.h"
#include "textengine/paragraph.h"
#include "textengine/textcode.h"

namespace textengine {

class CTextLayout;
struct CodeRun;
struct EngineContext;

// A script variant: baseline shift, and scales in hundredths of a percent (10000 = 100%).
struct ScriptVariantRecord {
  int32_t shift = 0;
  int16_t zero = 0;
  int16_t horizontalScale = 10000;
  int16_t verticalScale = 10000;
};

// The record of the variant in the high byte (the no-variant record for any value outside
// 0xF7 to 0xFF).
ScriptVariantRecord GetScriptVariant(uint16_t variant);
// The record and its horizontal scale x 0.0001.
double GetVariantScale(uint16_t variant, ScriptVariantRecord* record);

// The paragraph alignment as the line breaker reads it: 0 centre, 1 left, 2 right, 3
// justified, 19 justified with the last line.
int16_t MapParagraphAlignment(int16_t alignment);

// -7 for a null run; nothing when the run is already current; else the measuring fields, a
// reset width cache and the vertical metrics. 0.
int16_t SelectRunForMeasuring(EngineContext* context, CTextRun* run);
// Two heights and the left and right overhangs of the current font.
void GetFontVerticalMetrics(EngineContext* context, int32_t out[4]);

// The width of a code in the current run plus the letter spacing (0 when the width is 0).
// Codes below 256 are cached; 28 to 31 have fixed widths at every size.
int32_t GetCodeWidth(EngineContext* context, uint16_t code);
int32_t GetHalfCharWidth(EngineContext* context, uint16_t code);
// Stores the width of the entry's code, scaled when it carries a variant.
void SetCodeWidth(EngineContext* context, TextCode* entry, bool variant, double scale);
// The kerning of a pair in the current font, added to the previous entry when not 0.
void ApplyPairKerning(EngineContext* context, TextCode* previous, uint16_t code, bool variant,
                      double scale);

// Recomputes the widths of codes [first, last] (stopping at the terminator) whose run is the
// style filter (every run when it is null), selecting each run as it begins. 0.
int16_t RemeasureRange(EngineContext* context, TextCode* codes, const CodeRun* runs, int32_t first,
                       int32_t last, const CTextRun* filter);
// The codes from the space before index - 1 to the space after index + 1 (or the end).
int16_t RemeasureAroundChange(EngineContext* context, TextCode* codes, const CodeRun* runs,
                              int32_t index, int32_t count);
int16_t RemeasureRangeWithStyle(EngineContext* context, TextCode* codes, const CodeRun* runs,
                                int32_t first, int32_t last, const CTextRun* style, int32_t count);
int16_t RemeasureAt(EngineContext* context, TextCode* codes, const CodeRun* runs, int32_t a,
                    int32_t b, int32_t count);

// The code before index, the run in effect, its width without a kern and its kind (1 for
// 24, else 2); -7 at index 0 or beyond the count.
struct CodeAdvance {
  uint16_t code = 0;
  int32_t width = 0;
  CTextRun* style = nullptr;
  int16_t kind = 0;
};
int16_t GetCodeAdvance(EngineContext* context, const TextCode* codes, const CodeRun* runs,
                       int32_t index, int32_t count, CodeAdvance& out);

// The width of the nearest ordinary space, forward from index and then backward; a space
// after which a line broke stops that direction. 0 when there is none.
int32_t FindSpaceWidth(const TextCode* codes, int32_t count, int32_t index);
// truncate(em x 0.001) x value, rounded: what a code 24 adjusts by, em being the font size in
// internal units (the value counts thousandths of it).
int32_t AdjustmentToUnits(double em, int32_t value);

// The space a paragraph of this run leaves above itself: its paragraph's space before, or the
// run's leading when that is 0.
int32_t GetRunSpaceBefore(const CTextRun* run);
int32_t GetRunSpaceAfter(const CTextRun* run);
// Space after plus space before, or 1 when that is 0.
int32_t GetRunParagraphGap(const CTextRun* run);
// The leader and kind of the first tab stop of the run's paragraph, or 32 and 0.
int16_t GetRunFirstTabLeader(const CTextRun* run, uint16_t* leader, uint8_t* kind);
// The run's tab stop for a pen at x: its only one, the default one without any, else the
// first beyond x or the last. 0.
int16_t FindTabStop(const CTextRun* run, EngineTabStop* out, int32_t x);

// What measuring a run's drop capital gives.
struct DropCapMeasure {
  int16_t measured = 0;
  // The pair the glyph box multiplies by (thousandths), and a third value.
  int32_t scaleA = 0;
  int32_t scaleB = 1000;
  int32_t third = 0;
  int32_t lineDrop = 0;
  // The character's advance in the drop cap font.
  int32_t advance = 0;
  int32_t rest = 0;
  const graphics::FontRecord* font = nullptr;
};

// The drop capital's box and how far it indents the following lines.
struct DropCapRecord {
  DropCapMeasure measure;
  int32_t unused = 0;
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  int32_t rightEdge = 0;
  int32_t width = 0;
  int32_t indentBottom = 0;
};

// The run's drop cap flag (0: none, the record untouched); else the record filled for the
// character in the drop cap font.
int16_t MeasureDropCap(CTextLayout* layout, CTextRun* run, DropCapMeasure* out, uint16_t character);
// The box of a paragraph's drop capital, its first code (or the code after a leading 16) at
// (x, y); 1, or 0 when there is none.
int16_t MeasureGlyphBox(EngineContext* context, DropCapRecord* out, CTextRun* run, int32_t x,
                        int32_t y, const TextCode* codes, int32_t count);

}  // namespace textengine
