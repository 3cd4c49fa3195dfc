/*
 * Changes the paper orientation and copy count of the target printer for the length of one job.
 * Each change starts from the driver's current device mode, is cut down to the fields the job
 * sets, and goes to the target DC through ResetTarget, which then refreshes the cached page sizes.
 * The target's jobOrientation and jobCopies remember what the job has set, so that a later change
 * can repeat them. CJobOrientation drives this page by page, and its Restore undoes it at the end.
 */
#include "printing/devicemodes.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "graphics/devicecaps.h"
#include "graphics/gdidevice.h"
#include "printing/psdevice.h"
#include "printing/targetprinter.h"
#include "win/print.h"

namespace printing {

namespace {

// The GDI device the target context draws through (the PostScript device's inner one).
graphics::CGdiDevice* TargetGdiDevice(CTargetPrinter& target) {
  graphics::CRenderContext* ctx = target.TargetContext();
  graphics::COutputDevice* device = ctx ? ctx->Device() : nullptr;
  if (auto* ps = dynamic_cast<CPostScriptDevice*>(device)) return ps->InnerDevice();
  return dynamic_cast<graphics::CGdiDevice*>(device);
}

// The driver's current device mode, in a buffer of its own size; empty when there is none.
std::vector<uint8_t> CurrentDeviceMode(CTargetPrinter& target) {
  if (!target.IsPrinterSet() || !target.SupportsExtDeviceMode()) return {};
  const int16_t size = target.GetDevModeSize();
  // The buffer is read as a DEVMODE below, so a size smaller than that structure, zero or negative
  // counts as no device mode. A larger size is kept whole, since drivers may append data of their
  // own.
  if (size < int16_t(sizeof(DEVMODE))) return {};
  std::vector<uint8_t> buffer(size_t(size), 0);
  auto* dm = reinterpret_cast<DEVMODE*>(buffer.data());
  if (target.CallExtDeviceMode(DEVMODE_COPY_CURRENT, dm, nullptr) != IDOK) return {};
  return buffer;
}

// The sheet's geometry in the device's capabilities again, after the DC took a record.
void RefreshPageCaps(CTargetPrinter& target, HDC dc) {
  graphics::DeviceCapsBlock fresh{};
  graphics::CRenderContext* ctx = target.TargetContext();
  graphics::COutputDevice* device = ctx ? ctx->Device() : nullptr;
  if (!device) return;
  graphics::BuildDeviceCaps(dc, device->m_caps.technology, fresh);
  auto take = [&](graphics::DeviceCapsBlock& caps) {
    caps.horzSize = fresh.horzSize;
    caps.vertSize = fresh.vertSize;
    caps.horzRes = fresh.horzRes;
    caps.vertRes = fresh.vertRes;
    caps.physPageWidth = fresh.physPageWidth;
    caps.physPageHeight = fresh.physPageHeight;
    caps.printingOffsetX = fresh.printingOffsetX;
    caps.printingOffsetY = fresh.printingOffsetY;
  };
  // The same figures are held in up to three places: the output device, the GDI device inside it
  // and that device's state. All of them must agree on the new sheet before the page metrics are
  // updated.
  take(device->m_caps);
  if (graphics::CGdiDevice* gdi = TargetGdiDevice(target)) {
    take(gdi->m_caps);
    if (graphics::CDCState* state = gdi->State()) take(state->m_caps);
  }
  target.UpdatePrinterPageMetrics();
}

// Between two pages of an open document too: a job the PostScript device writes prints each
// page on a page of the driver's, which takes the sheet of the record.
bool ResetTarget(CTargetPrinter& target, const DEVMODE* dm) {
  graphics::CGdiDevice* gdi = TargetGdiDevice(target);
  const HDC dc = gdi ? gdi->DC() : HDC(0);
  // On false no cached size has changed, and the setters then leave the job's values as they were.
  if (!dc || !ResetDC(dc, dm)) return false;
  RefreshPageCaps(target, dc);
  return true;
}

}  // namespace

int16_t GetDeviceOrientation(CTargetPrinter& target) {
  // A turn goes to the DC only, so the job's own value takes precedence over what the driver
  // reports.
  if (target.jobOrientation) return target.jobOrientation;
  std::vector<uint8_t> buffer = CurrentDeviceMode(target);
  if (buffer.empty()) return 0;
  return reinterpret_cast<const DEVMODE*>(buffer.data())->dmOrientation;
}

int16_t SetDeviceOrientation(int16_t value, CTargetPrinter& target) {
  std::vector<uint8_t> buffer = CurrentDeviceMode(target);
  if (buffer.empty()) return 0;
  auto* dm = reinterpret_cast<DEVMODE*>(buffer.data());
  if (!(dm->dmFields & DM_ORIENTATION)) return 0;
  const int16_t previous = GetDeviceOrientation(target);
  dm->dmOrientation = value;
  // Only the fields flagged here are meant to count; the rest of the record is just what the
  // driver returned.
  dm->dmFields = DM_ORIENTATION;
  // The copies the job set stay.
  if (target.jobCopies) {
    dm->dmCopies = target.jobCopies;
    dm->dmFields |= DM_COPIES;
  }
  if (!ResetTarget(target, dm)) return 0;
  target.jobOrientation = value;
  return previous;
}

int16_t SetDeviceCopies(int16_t count, CTargetPrinter& target) {
  std::vector<uint8_t> buffer = CurrentDeviceMode(target);
  if (buffer.empty() || count < 1) return 0;
  auto* dm = reinterpret_cast<DEVMODE*>(buffer.data());
  if (!(dm->dmFields & DM_COPIES)) return 0;
  // A driver that reports 0 copies counts as 1, because 0 is the answer for failure.
  const int16_t previous = target.jobCopies ? target.jobCopies : std::max<int16_t>(dm->dmCopies, 1);
  dm->dmCopies = count;
  dm->dmFields = DM_COPIES;
  // The orientation the job turned to stays.
  if (target.jobOrientation) {
    dm->dmOrientation = target.jobOrientation;
    dm->dmFields |= DM_ORIENTATION;
  }
  if (!ResetTarget(target, dm)) return 0;
  target.jobCopies = count;
  if (graphics::CRenderContext* ctx = target.TargetContext())
    if (graphics::COutputDevice* device = ctx->Device()) device->SetFlags(uint16_t(count));
  return previous;
}

void RestoreDeviceMode(CTargetPrinter& target) {
  if (!target.jobOrientation && !target.jobCopies) return;
  // Noted before the words are cleared, as the output device's count is reset only if the job had
  // changed it.
  const bool copies = target.jobCopies != 0;
  target.jobOrientation = 0;
  target.jobCopies = 0;
  (void)ResetTarget(target, nullptr);
  if (copies)
    if (graphics::CRenderContext* ctx = target.TargetContext())
      if (graphics::COutputDevice* device = ctx->Device()) device->SetFlags(1);
}

int16_t PageNeedsTurning(const document::CPage& page, CTargetPrinter& target) {
  if (GetDeviceOrientation(target) == 0) return 0;
  const document::PageSetup& setup = page.Setup();
  const int64_t w = setup.width, h = setup.height;
  const geometry::PointL sheet = target.SheetSize();
  const int64_t physicalW = sheet.x, physicalH = sheet.y, printableH = target.printableSize.y;
  // For a sheet of 215900 by 279400 (8.5 by 11 inches), a page 279400 wide and 215900 high passes
  // both tests, while an upright page fails here because its height is far from 215900.
  const bool heightFits = h >= physicalW - kTurnTolerance && h <= physicalW + kTurnTolerance;
  const bool widthFits = w >= printableH - kTurnTolerance && w <= physicalH + kTurnTolerance;
  return heightFits && widthFits && w != h ? 1 : 0;
}

CJobOrientation::CJobOrientation(CTargetPrinter& target)
    : m_target(target), m_start(GetDeviceOrientation(target)), m_current(m_start) {}

bool CJobOrientation::TurnFor(const document::CPage& page, bool separation) {
  if (m_current == 0 || !PageNeedsTurning(page, m_target)) return false;
  if (separation) return true;
  // The turn is relative to the current orientation, so a later page lying across the turned sheet
  // brings the first orientation back.
  const int16_t turned = m_current == DMORIENT_PORTRAIT ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
  if (!SetDeviceOrientation(turned, m_target)) return false;
  m_current = turned;
  m_turned = true;
  return true;
}

int16_t CJobOrientation::TakeCopies(int16_t copies, int16_t collate) {
  // Three uncollated copies give 1 if the driver takes the count and 3 if it refuses; three
  // collated copies stay 3, and a count of 0 becomes 1.
  if (copies <= 1 || collate) return std::max<int16_t>(copies, 1);
  if (!SetDeviceCopies(copies, m_target)) return copies;
  m_copies = true;
  return 1;
}

void CJobOrientation::Restore() {
  // Makes a second call harmless, and leaves the DC alone after a job that changed nothing.
  if (!m_turned && !m_copies) return;
  RestoreDeviceMode(m_target);
  m_current = m_start;
  m_turned = false;
  m_copies = false;
}

}  // namespace printing
