/*
 * Guards what surrounds a print. A constructor disables the owner window and fills in the job only
 * after its arguments pass, so a refused job keeps kind 0. Run records the job as the current one,
 * changes the target context as the options ask, calls the body of the derived class and then puts
 * everything back. The destructor settles the print file before it enables the owner, so even a
 * refused job has to be deleted.
 */
#include "printing/printjob.h"

#include <algorithm>
#include <vector>

#include "document/drawing.h"
#include "document/page.h"
#include "document/selection.h"
#include "foundation/filelib.h"
#include "foundation/format.h"
#include "graphics/rendercontext.h"
#include "printing/pagerange.h"
#include "printing/printqueue.h"
#include "printing/upcalls.h"
#include "win/user.h"

namespace printing {

namespace {

CPrintJob* g_currentJob = nullptr;

}  // namespace

CPrintJob::CPrintJob(HWND ownerWindow) : owner(ownerWindow) {
  if (owner) EnableWindow(owner, FALSE);
}

CPrintJob::~CPrintJob() {
  if (separate) HandOffPrintFile(*this);
  // The window can be destroyed while the job still exists, so the handle is checked before it is
  // used.
  if (owner && IsWindow(owner)) EnableWindow(owner, TRUE);
}

void CPrintJob::PrintBody(CTargetPrinter&) {}

int16_t CPrintJob::Run(CTargetPrinter& target) {
  // Both the global and the target's running job are put back to their former values, not to null,
  // so a run started inside another leaves the outer one in place.
  CPrintJob* const outer = g_currentJob;
  g_currentJob = this;
  graphics::CRenderContext* context = target.TargetContext();
  const bool swapping = swapBlackWhite && context;
  if (swapping) savedColorHook = context->SwapColorHook(&graphics::SwapBlackAndWhite);
  // Remembers whether the clipper really started, so that EndSoftwareClip answers only a
  // successful begin.
  const bool clipping = softwareClip && context && context->BeginSoftwareClip();
  CPrintJob* const outerRunning = target.runningJob;
  target.runningJob = this;
  PrintBody(target);
  if (clipping) context->EndSoftwareClip();
  if (swapping) context->SwapColorHook(savedColorHook);
  target.runningJob = outerRunning;
  g_currentJob = outer;
  return 1;
}

CPrintDocumentJob::CPrintDocumentJob(document::CDrawing* printed, HWND ownerWindow)
    : CPrintJob(ownerWindow) {
  if (!printed || !ownerWindow) return;
  drawing = printed;
  kind = PRINTJOB_ALLPAGES;
}

CPrintFileJob::CPrintFileJob(const std::string& file) : CPrintJob(0) {
  fileName = file;
  kind = PRINTJOB_FILE;
}

CPrintPageJob::CPrintPageJob(document::CDrawing* printed, HWND ownerWindow,
                             document::CPage* printedPage)
    : CPrintJob(ownerWindow) {
  if (!printed || !ownerWindow) return;
  drawing = printed;
  // The page is not checked here: with a null page PrintPageList returns before it starts a
  // document.
  page = printedPage;
  kind = PRINTJOB_PAGE;
}

CPrintRangeJob::CPrintRangeJob(document::CDrawing* printed, HWND ownerWindow,
                               const std::string& rangeText, const CTargetPrinter& target)
    : CPrintJob(ownerWindow) {
  if (!printed || !ownerWindow) return;
  drawing = printed;
  kind = PRINTJOB_RANGE;
  rangeSource = rangeText;
  std::vector<int16_t> tileCounts;
  if (const document::CPageListPart* pages =
          document::FindPageList(*printed, document::PAGELIST_PAGES)) {
    for (const auto& each : pages->Pages()) {
      // A missing page still gets a count of 1, so the counts stay in step with the page
      // positions. The clamp comes before the narrowing to 16 bits.
      const int32_t tiles = each ? CountPageTiles(*each, target) : 1;
      tileCounts.push_back(int16_t(std::clamp<int32_t>(tiles, 1, kMaxSelectionNumber)));
    }
  }
  ParsePageRange(rangeSource.c_str(), int32_t(tileCounts.size()), tileCounts, selection);
}

CPrintSelectionJob::CPrintSelectionJob(document::CDrawing* printed, HWND ownerWindow,
                                       document::CPage* viewPage,
                                       const document::CSelection* selected)
    : CPrintJob(ownerWindow) {
  if (!printed || !ownerWindow || !selected || selected->count < 1) return;
  drawing = printed;
  page = viewPage;
  this->selected = selected;
  kind = PRINTJOB_SELECTION;
}

CPrintAreaJob::CPrintAreaJob(document::CDrawing* printed, HWND ownerWindow,
                             document::CPage* viewPage, const geometry::BoundsL& rect)
    : CPrintJob(ownerWindow) {
  if (!printed || !ownerWindow || !viewPage) return;
  // Equal edges pass this test; PrintArea turns such an empty rectangle down before it starts a
  // document.
  if (rect.right < rect.left || rect.bottom < rect.top) return;
  drawing = printed;
  page = viewPage;
  area = rect;
  kind = PRINTJOB_AREA;
}

void CopyPrintOptions(CPrintJob& job, PrintOptions& options) {
  job.collate = options.collate;
  job.copies = options.copies;
  job.swapBlackWhite = options.swapBlackWhite;
  job.mirror = options.mirror;
  job.pageLabel = options.pageLabel;
  job.softwareClip = options.softwareClip;
  job.separate = options.separate;
  job.reduceToFit = options.reduceToFit;
  job.centre = options.centre;
  if (!options.printFile.empty()) {
    job.printFile = std::move(options.printFile);
    // A moved-from string has no guaranteed content, so it is emptied explicitly.
    options.printFile.clear();
  }
}

CPrintJob* CurrentPrintJob() {
  return g_currentJob;
}

void HandOffPrintFile(CPrintJob& job) {
  if (job.cancelled || !job.printed) {
    if (job.createdPrintFile && !job.printFile.empty())
      foundation::DeleteFileByName(job.printFile.c_str());
    return;
  }
  if (job.printFile.empty()) return;
  if (job.mixedOrientation)
    foundation::ShowMessageFmt(kMixedOrientationMessage, foundation::FormatArg(), 0,
                               MB_OK | MB_ICONEXCLAMATION, 0);
  if (auto start = GetPrintingUpcalls().startSeparationProgram) start(job.printFile);
}

}  // namespace printing
