// The target printer's paper orientation during a job: read from the driver's device mode,
// turned for a page that lies across the paper, and given back to the driver's defaults
// afterwards. The turn is the job's own: the target DC takes a device-mode record between
// two pages of the open document (or before it starts), the driver's defaults and the
// target's contexts stay as they are, and the page metrics follow the turned sheet.
#pragma once

#include <cstdint>

#include "document/page.h"

namespace printing {

class CTargetPrinter;

// How near a page must come to the turned paper (1/8 inch in internal units).
inline constexpr int32_t kTurnTolerance = 3175;

// 1 portrait, 2 landscape: the target DC's orientation; 0 when the driver has no
// ExtDeviceMode.
int16_t GetDeviceOrientation(CTargetPrinter& target);
// Turns the target DC for the pages that follow; the orientation before, 0 when the driver
// cannot (no device mode, no orientation in it, or a DC that refuses the record).
int16_t SetDeviceOrientation(int16_t value, CTargetPrinter& target);
// Lets the driver make the copies of the next document: the target DC takes the count, and
// so does the target context's output device (its flags); the count before, 0 when the
// driver cannot.
int16_t SetDeviceCopies(int16_t count, CTargetPrinter& target);
// Gives the target DC back to the driver's defaults (orientation and copies) after a job that
// changed them, and the output device its count of one.
void RestoreDeviceMode(CTargetPrinter& target);
// 1 when the page matches the paper turned by 90 degrees: with a device mode, its height
// within 1/8 inch of the sheet's width, its width between the printable height less 1/8 inch
// and the sheet's height plus 1/8 inch, and its width and height differ.
int16_t PageNeedsTurning(const document::CPage& page, CTargetPrinter& target);

// The device mode of one job: the copies the driver makes, the orientation read at its
// start, each page turned when it lies across the paper (not for separations, which only
// mark the job), and the driver's defaults back at the end.
class CJobOrientation {
 public:
  explicit CJobOrientation(CTargetPrinter& target);
  // Before the page prints: turns the paper when the page needs it, also between two pages
  // of the open document. separation: only says whether it would have turned.
  bool TurnFor(const document::CPage& page, bool separation = false);
  // Uncollated copies above one: the driver makes them when it can. The number of times the
  // loop prints each page (1 when the driver makes the copies).
  int16_t TakeCopies(int16_t copies, int16_t collate);
  // Back to the driver's defaults when anything changed.
  void Restore();
  int16_t Start() const { return m_start; }
  int16_t Current() const { return m_current; }

 private:
  CTargetPrinter& m_target;
  int16_t m_start;
  int16_t m_current;
  bool m_turned = false;
  bool m_copies = false;
};

}  // namespace printing
