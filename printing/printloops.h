// The print loops: a job turned into one printed document on the target printer. The loops
// name the document, open it on the target context's device, walk the pages with copies and
// collation, place each page on the paper (reduced, centred, shifted out of the unprintable
// margin or cut into tiles) and print its sheets: the page fill, the background page, the
// page, its label and its crop marks, one sheet per copy.
#pragma once

#include <cstdint>
#include <string>

#include "graphics/rendercontext.h"
#include "printing/printjob.h"
#include "printing/targetprinter.h"

namespace document {
class CDrawing;
class CPage;
class CSymbol;
}  // namespace document

namespace printing {

// The texts of the loops.
enum : uint16_t {
  kJobTitleString = 148,    // "Inkstra 4.1 - %s"
  kPageLabelString = 153,   // "%[0]s - %[1]s"
  kNoFileNameString = 154,  // "Drawing"
  kMasterPageString = 155,  // "Master Page"
  kNamedPageString = 156,   // "Page Name: %[0]s Page: %[1]s"
  kPageNumberString = 157,  // "Page: %[0]s"
  kStartDocFailedString = 158,
  kTooManyTilesString = 159,
};
// Labels and names are cut to this many bytes.
inline constexpr size_t kMaxLabelBytes = 255;

// The name (the base name and extension of the drawing's file, else the owner window's
// caption, else "Drawing") and the document title "Inkstra 4.1 - name".
void GetJobDocumentName(const document::CDrawing* drawing, std::string& title, std::string& name,
                        const CPrintJob& job);
// "<file> - Page: n", "<file> - Page Name: <name> Page: n" or "<file> - Master Page"; number
// -1 takes the page's place in the page list. fileText null takes the drawing's file name.
std::string BuildPageLabel(const document::CDrawing& drawing, const document::CPage& page,
                           int32_t pageNumber, const char* fileText);
// The first page of the background page list for a page that follows master 0; null else.
// Cached in the job.
document::CPage* GetBackgroundPage(const document::CPage& page, CPrintJob& job);

// StartDoc on the target context's device (the print file as its output when given), the
// print progress handler registered; a failure shows a message. EndPrintDocument aborts a
// cancelled document, else ends it, and puts the progress handler back.
int16_t StartPrintDocument(CTargetPrinter& target, const std::string& title, CPrintJob& job);
int16_t EndPrintDocument(CTargetPrinter& target, bool cancelled, CPrintJob& job);

// Whether the page's paper fits the sheet the driver reports (0 sizes never fit).
int16_t PageFitsPaper(const document::CPage& page, const CTargetPrinter& target);
// One page placed on the paper and printed (copies sheets per placement; the tiles that the
// mask marks "1", or every tile without a mask). Pages of no size print nothing.
void PrintPage(CTargetPrinter& target, document::CPage& page, const std::string* label,
               int16_t copies, const char* tileMask, CPrintJob& job);
// The sheets of one placement: nothing when neither the page nor its background page holds a
// symbol; the number of sheets printed.
int16_t PrintSheet(CPrintJob& job, int16_t copies, const std::string* label, document::CPage& page,
                   CTargetPrinter& target);
// The eight crop marks around the printed page's printable rectangle, of its own length and
// offset or the [Preferences] defaults.
void DrawCropMarks(graphics::CRenderContext& ctx, const document::CPage& page);
// The crop marks' length and offset: the page's, else [Preferences] CropMarkLength and
// CropMarkOffset, else 1 inch and 1/4 inch.
int32_t CropMarkLengthOf(const document::CPage& page);
int32_t CropMarkOffsetOf(const document::CPage& page);

// The page and range jobs' loop, and the all-pages loop (showStatus: it opens and closes the
// Print Status panel itself). 0 without a page list.
int16_t PrintPageList(CTargetPrinter& target, CPrintJob& job);
int16_t PrintAllPages(CTargetPrinter& target, int16_t showStatus, CPrintJob& job);

// The body of a file job: the job's file read into a drawing of its own (the Print Status
// panel shows "Loading %s.", the reader never pausing), then every page printed ("Printing
// %s."); the drawing goes afterwards. A file that cannot be read prints nothing. The reader's
// result.
int16_t PrintFileJobRun(CTargetPrinter& target, CPrintJob& job);
// The selection job: the selected symbols on one sheet, in place when they overlap the
// printable area, else centred on it, or reduced with the page when they do not fit. 0 when
// nothing printed.
int16_t PrintSelectedSymbols(CTargetPrinter& target, CPrintSelectionJob& job);
// The count of a selection print: the symbols drawn so far of the selection's count.
struct SelectionProgress {
  uint32_t drawn = 0;
  uint32_t count = 0;
};
// One selected symbol of the selection print: drawn on the context (what does not print
// left out), counted, and the Print Status gauge moved to drawn * 100 / count (at most 100).
// Always 1: every selected symbol is drawn.
int16_t UpdateSelectionProgress(const document::CSymbol* symbol, graphics::CRenderContext& ctx,
                                SelectionProgress& progress);
// The area job: the rectangle enlarged or reduced to fill the paper, centred, clipped to it.
// Areas under one device pixel (inverted, or of no width or height) print nothing (0).
int16_t PrintArea(CTargetPrinter& target, const geometry::BoundsL& area, CPrintJob& job);

}  // namespace printing
