// Print jobs: what one print request prints (a drawing, a page, a page range, a drawing file,
// the selection or an area of the view) and how (copies, collation, the options of the Print
// Document dialog). A command builds a job, SubmitPrintJob (printing/printqueue.h) runs it at
// once or queues it, and whoever holds it last deletes it. A job keeps the window that issued
// it disabled until it is deleted. A job whose constructor refused its arguments has kind 0
// and is deleted unrun.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/taskregistry.h"
#include "geometry/bounds.h"
#include "graphics/colorrecord.h"
#include "printing/targetprinter.h"
#include "win/wintypes.h"

namespace document {
class CDrawing;
class CPage;
class CSelection;
}  // namespace document

namespace printing {

// The kinds of job; 0 is a job whose arguments were refused.
enum : int16_t {
  PRINTJOB_INVALID = 0,
  PRINTJOB_ALLPAGES = 1,
  PRINTJOB_FILE = 2,
  PRINTJOB_PAGE = 3,
  PRINTJOB_RANGE = 4,
  PRINTJOB_SELECTION = 5,
  PRINTJOB_AREA = 6,
};

// The options the Print Document dialog chose. A print file named here moves into the job.
struct PrintOptions {
  int16_t collate = 1;
  int16_t copies = 1;
  int16_t swapBlackWhite = 0;
  int16_t mirror = 0;
  int16_t pageLabel = 0;
  int16_t softwareClip = 0;
  int16_t separate = 0;
  int16_t reduceToFit = 0;
  int16_t centre = 0;
  std::string printFile;
};

class CPrintJob {
 public:
  CPrintJob(const CPrintJob&) = delete;
  CPrintJob& operator=(const CPrintJob&) = delete;
  // Hands a separation job's print file on (HandOffPrintFile) and enables the owner again.
  virtual ~CPrintJob();

  // Prints the job on the target printer: the job is the current print job and the target's
  // running job while its body runs, with the software clipper attached when softwareClip is
  // set and black and white swapped on the target context when swapBlackWhite is. Always 1.
  int16_t Run(CTargetPrinter& target);

  // Whether the kind is one of the six.
  bool IsValid() const { return kind >= PRINTJOB_ALLPAGES && kind <= PRINTJOB_AREA; }

  PrintSelection selection;
  int16_t mixedOrientation = 0;
  int16_t kind = PRINTJOB_INVALID;
  std::string fileName;
  std::string rangeSource;
  document::CPage* page = nullptr;
  document::CPage* backgroundPage = nullptr;
  HWND owner = 0;
  document::CDrawing* drawing = nullptr;
  // The target context's colour substitution, put back when a swapping run ends.
  graphics::ColorHook savedColorHook = nullptr;
  foundation::TaskHandler savedProgressHandler = nullptr;
  int16_t collate = 1;
  int16_t copies = 1;
  int16_t mirror = 0;
  int16_t swapBlackWhite = 0;
  int16_t softwareClip = 0;
  int16_t pageLabel = 0;
  int16_t separate = 0;
  int16_t reduceToFit = 0;
  int16_t centre = 0;
  // Only ever set: the page loops stop at the next page or tile.
  int16_t cancelled = 0;
  std::string printFile;
  // Set by the print loop: it created printFile, and the document ended well (EndDoc
  // succeeded). Only a printed separation job's file goes to the separation program; a job
  // that did not print deletes only a file it created itself.
  int16_t createdPrintFile = 0;
  int16_t printed = 0;
  // Set by the print loop when a page needed more tiles than can be numbered and was left
  // out; the user has been told.
  int16_t refusedTiles = 0;

 protected:
  // Disables the owner when there is one.
  explicit CPrintJob(HWND ownerWindow);
  // What the kind prints; the print loops fill it in. Nothing here.
  virtual void PrintBody(CTargetPrinter& target);
};

// Every page of the drawing.
class CPrintDocumentJob : public CPrintJob {
 public:
  CPrintDocumentJob(document::CDrawing* drawing, HWND owner);

 protected:
  // The print loops (printing/printloops.h).
  void PrintBody(CTargetPrinter& target) override;
};

// One drawing file, loaded by the run; it has no owner window.
class CPrintFileJob : public CPrintJob {
 public:
  explicit CPrintFileJob(const std::string& fileName);

 protected:
  // Reads the file and prints all its pages.
  void PrintBody(CTargetPrinter& target) override;
};

// One page of the drawing.
class CPrintPageJob : public CPrintJob {
 public:
  CPrintPageJob(document::CDrawing* drawing, HWND owner, document::CPage* page);

 protected:
  // The print loops (printing/printloops.h).
  void PrintBody(CTargetPrinter& target) override;
};

// The pages and tiles a range text names: the text is parsed into the page and tile masks
// against the tile counts of the pages of the drawing's page list on the target printer.
class CPrintRangeJob : public CPrintJob {
 public:
  CPrintRangeJob(document::CDrawing* drawing, HWND owner, const std::string& rangeText,
                 const CTargetPrinter& target);

 protected:
  void PrintBody(CTargetPrinter& target) override;
};

// The selected symbols of the view's page; refused for an empty selection.
class CPrintSelectionJob : public CPrintJob {
 public:
  CPrintSelectionJob(document::CDrawing* drawing, HWND owner, document::CPage* page,
                     const document::CSelection* selection);
  // The view's selection the job prints (it outlives the run: the view stays disabled).
  const document::CSelection* selected = nullptr;

 protected:
  void PrintBody(CTargetPrinter& target) override;
};

// A rectangle of the view's page in drawing coordinates; refused when it is inverted.
class CPrintAreaJob : public CPrintJob {
 public:
  CPrintAreaJob(document::CDrawing* drawing, HWND owner, document::CPage* page,
                const geometry::BoundsL& area);
  geometry::BoundsL area{0, 0, 0, 0};

 protected:
  void PrintBody(CTargetPrinter& target) override;
};

// Takes the Print Document dialog's options into the job; a print file named there moves
// into the job and the dialog's copy is emptied.
void CopyPrintOptions(CPrintJob& job, PrintOptions& options);

// The job whose Run is in progress, read by the abort callback; null outside a run.
CPrintJob* CurrentPrintJob();

// The separation step of a job's deletion: a printed job's print file goes to the separation
// program (after message 190 when its pages needed both orientations); a job that did not
// print deletes its print file when it created it.
void HandOffPrintFile(CPrintJob& job);

}  // namespace printing
