/*
 * Runs graphics filter libraries as translators. Showing options, exporting and importing follow
 * one pattern: bind the library, create a set-up, work with it, destroy it and free the library
 * last. An export passes a block in global memory and a job to the CGM pipeline. An import either
 * gathers the page from records the filter calls back with, or has the filter write a temporary
 * drawing that the drawing translator reads. The last function searches a directory for filters
 * and lists those it can make an entry for.
 */
#include "translate/filtertranslator.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "document/drawing.h"
#include "foundation/alloc.h"
#include "foundation/format.h"
#include "translate/cgm/cgmimport.h"
#include "translate/cgm/filterexchange.h"
#include "translate/drawingtranslators.h"
#include "translate/filtersetup.h"
#include "translate/stream/filterexport.h"
#include "translate/stream/recordwriter.h"
#include "translate/translatecommands.h"
#include "translate/translationlog.h"
#include "translate/translationstatus.h"
#include "translate/translatormodules.h"

namespace translate {

namespace {

constexpr uint16_t kEpsSetupTitle = 5063;
constexpr uint16_t kAiSetupTitle = 5064;

// The profile section of a filter, IMSLCGM for the extension CGM. The constructor reads and the
// destructor writes under it, so both must build it the same way.
std::string Section(const std::string& extension) {
  return "IMSL" + extension;
}

// The set-up of the filter with the titles and prefixes of the AI and EPS filters.
uint16_t CreateSetup(const std::string& extension, CGraphicsFilterBinding& binding) {
  char title[64] = "";
  const char* prefix = nullptr;
  if (extension == "AI" || extension == "EPS") {
    LoadString(foundation::GetMessageModule(), extension == "AI" ? kAiSetupTitle : kEpsSetupTitle,
               title, sizeof title);
    prefix = extension == "AI" ? "EMAI_" : "EMEPS";
  }
  // The title stays empty for other extensions and when the string cannot be loaded; null is
  // passed then instead of an empty text.
  return CreateFilterSetup(uint16_t(foundation::GetMessageModule()), 0, 0,
                           title[0] ? title : nullptr, prefix, &binding);
}

// Copies at most 143 characters and no closing null, so the target must be zeroed beforehand, as
// GMEM_ZEROINIT does for the block. A name of 200 characters counts as 144 and is cut to 143,
// which leaves the last byte 0.
void CopyName(char* out, const char* text) {
  const size_t n = text ? strnlen(text, kFilterNameBytes) : 0;
  std::memcpy(out, text, n < kFilterNameBytes ? n : kFilterNameBytes - 1);
}

}  // namespace

CFilterTranslator::CFilterTranslator(const std::string& d, const std::string& e, uint32_t f,
                                     const std::string& file, const std::string& profile)
    : CTranslatorEntry(d, e, f, TRANSLATORKIND_FILTER), filterFile(file), profileFile(profile) {
  // The status window, opened before the filter runs, names the graphics filters.
  status.credit = 5062;
  textConversion =
      int16_t(GetPrivateProfileInt(Section(extension).c_str(), "TextCTC", 0, profileFile.c_str()));
  gradients = int16_t(
      GetPrivateProfileInt(Section(extension).c_str(), "Gradients", 0, profileFile.c_str()));
}

CFilterTranslator::~CFilterTranslator() {
  // The methods set this back to 0 when they are done, so it is a safeguard for a set-up left
  // over. The library was freed by then, hence the new binding.
  if (setup) {
    CGraphicsFilterBinding binding;
    if (foundation::RebindLibrary(filterFile.c_str(), &binding))
      DestroyFilterSetup(setup, &binding);
    foundation::FreeBoundLibrary(&binding);
  }
  // Switches changed in the options dialog reach the profile here, when the entry is destroyed.
  // Filters without options leave the profile untouched.
  if (flags & TRANSLATOR_OPTIONS) {
    WritePrivateProfileString(Section(extension).c_str(), "TextCTC",
                              std::to_string(textConversion).c_str(), profileFile.c_str());
    WritePrivateProfileString(Section(extension).c_str(), "Gradients",
                              std::to_string(gradients).c_str(), profileFile.c_str());
  }
}

int16_t CFilterTranslator::ShowOptions(int16_t, HWND owner) {
  CGraphicsFilterBinding binding;
  (void)foundation::RebindLibrary(filterFile.c_str(), &binding);
  setup = CreateSetup(extension, binding);
  // The dialog works on a copy, which is taken back below whatever the dialog's result.
  FilterSetupSwitches switches{gradients, textConversion};
  const int16_t result = RunFilterSetupDialog(setup, owner, extension.c_str(), switches, &binding);
  gradients = switches.gradients;
  textConversion = switches.textConversion;
  // Destroying the set-up goes through the binding, so it comes before the library is freed.
  DestroyFilterSetup(setup, &binding);
  setup = 0;
  foundation::FreeBoundLibrary(&binding);
  return result;
}

int16_t CFilterTranslator::Export(const char* fileName, const document::CPage& page, int16_t,
                                  int16_t) {
  CGraphicsFilterBinding binding;
  (void)foundation::RebindLibrary(filterFile.c_str(), &binding);
  StartTranslationProgress(PROGRESS_FILTER_EXPORT, document::CountPageSymbols(page), status);
  setup = CreateSetup(extension, binding);
  int16_t result = 0;
  // Zeroed, so the fields not set below, such as the page measures, fonts and colours, start as 0
  // or null.
  HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(FilterExchangeBlock));
  if (auto* block = handle ? static_cast<FilterExchangeBlock*>(GlobalLock(handle)) : nullptr) {
    block->minusOne = -1;
    block->maximum = 255;
    block->one = 1;
    block->gradients = gradients;
    block->penWidths = 1;
    block->textConversion = textConversion;
    CopyName(block->filterFile, filterFile.c_str());
    CopyName(block->outputFile, fileName);
    block->setup = setup;
    // The pointer is not to be used after this, as movable memory may move once unlocked. The job
    // is given the handle for that reason.
    GlobalUnlock(handle);
    std::unique_ptr<FilterExportJob> job = foundation::TryNew<FilterExportJob>();
    if (job) {
      // The page is borrowed. The job is destroyed at the end of this block, before the memory it
      // refers to is freed.
      job->page = &page;
      job->background = LinkedSecondPage(page);
      job->block = handle;
      job->setup = page.Setup();
      job->clipImageFill = ReadTranslationSetting("ClipImageFill", 0);
      result = RunCgmExport(&ModuleProgress, GetStatusWindow(), 0, *job);
    }
  }
  // Stands outside the block above so that memory which was allocated but could not be locked is
  // freed too.
  if (handle) GlobalFree(handle);
  DestroyFilterSetup(setup, &binding);
  setup = 0;
  EndTranslationProgress(status);
  foundation::FreeBoundLibrary(&binding);
  // A cancelled export counts as failed even when the pipeline reported success.
  return IsTranslationCancelled() ? 0 : result;
}

namespace {

// The filter's percentages through the filters' callback; 0 asks the filter to stop.
int16_t FilterImportProgress(int16_t percent) {
  // Values below 1 move no bar and just let messages through; values over 100 are cut, 150 to 100.
  // The callback's answer is turned round, because there a value other than 0 means stop and here
  // 0 does.
  if (percent < 1) return PumpTranslationMessages();
  return FilterCallback(0, 0, 0, std::min<int16_t>(percent, 100), 100, nullptr) ? 0 : 1;
}

// The filter's warnings and errors through the filters' callback; 1 asks the filter to stop.
int16_t FilterImportMessage(int16_t code, int16_t type, const int16_t* values) {
  // Passed on unchanged, since in this call 1 means stop on both sides, unlike in the progress
  // call.
  return FilterCallback(code, type, 0, 0, 0, values);
}

void LogSkippedElement(const std::string& line) {
  AppendToLog(line);
}

bool FileExists(const char* name) {
  OFSTRUCT of{};
  return OpenFile(name, &of, OF_EXIST) != HFILE_ERROR;
}

// The filter converts the file into a drawing through the drawing filter, which the drawing
// import then reads. The drawing takes a fresh temporary name, made empty before the call
// and deleted after it, so that nothing of another run is read.
std::unique_ptr<document::CPage> ImportThroughDrawing(const char* fileName,
                                                      FilterImportRequest& request,
                                                      CGraphicsFilterBinding& binding) {
  char temporary[260] = "";
  if (!GetTempFileName(0, "TIM", 0, temporary)) return nullptr;
  OFSTRUCT of{};
  // Windows creates the file when it makes up the name. With it deleted, finding the file after
  // the call shows that the filter wrote it.
  OpenFile(temporary, &of, OF_DELETE);
  CGraphicsFilterBinding drawingFilter;
  (void)foundation::RebindLibrary(kDrawingFilterFile, &drawingFilter);
  // The conversion is given the drawing filter by file name, not this set-up; the set-up and its
  // binding are held over the call and released right after it.
  const uint16_t drawingSetup = CreateFilterSetup(uint16_t(foundation::GetMessageModule()), 0, 0,
                                                  nullptr, nullptr, &drawingFilter);
  const int16_t converted =
      FilterImportFile(0, 0, kDrawingFilterFile, temporary, fileName, &request, &binding);
  DestroyFilterSetup(drawingSetup, &drawingFilter);
  foundation::FreeBoundLibrary(&drawingFilter);
  std::unique_ptr<document::CPage> page;
  // All three are needed: the filter's own success, no cancelling, and a file to read.
  if (converted && !IsTranslationCancelled() && FileExists(temporary)) {
    if (auto entry = foundation::TryNew<CDrawingTranslator>("temp", "drw", TRANSLATOR_IMPORTS)) {
      // Makes the drawing reader put a drawing over several pages on one enlarged page; the
      // default of 1 would split it and keep just the first page.
      entry->answerFlag = 0;
      page = entry->Import(temporary);
    }
  }
  // Reached whether or not the conversion or the read succeeded. The page no longer depends on the
  // file by now.
  OpenFile(temporary, &of, OF_DELETE);
  return page;
}

}  // namespace

std::unique_ptr<document::CPage> CFilterTranslator::Import(const char* fileName) {
  // 2 goes through a temporary drawing and 3 imports nothing and returns null; any other value,
  // the default 1 included, builds the page from the filter's CGM records.
  const int16_t alternate =
      int16_t(GetPrivateProfileInt("translation", "AlternateImport", 1, profileFile.c_str()));
  std::unique_ptr<CgmImportContext> context = CreateCgmImportContext();
  if (!context || !fileName) return nullptr;
  context->log = &LogSkippedElement;
  // The filters are modules of this process.
  context->producerInProcess = true;
  CGraphicsFilterBinding binding;
  (void)foundation::RebindLibrary(filterFile.c_str(), &binding);
  setup =
      CreateFilterSetup(uint16_t(foundation::GetMessageModule()), 0, 0, nullptr, nullptr, &binding);
  StartTranslationProgress(PROGRESS_FILTER_IMPORT, 100, status);
  // This record and the request are locals handed over by pointer, so they must stay in scope
  // until the filter call has returned.
  FilterCallbackRecord callbacks{};
  callbacks.statusWindow = uint16_t((uintptr_t)GetStatusWindow());
  callbacks.progress = &FilterImportProgress;
  callbacks.message = &FilterImportMessage;
  FilterImportRequest request{};
  static const char kEmpty[] = "";
  request.setup = setup;
  request.empty[0] = request.empty[1] = request.empty[2] = kEmpty;
  request.callbacks = &callbacks;
  std::unique_ptr<document::CPage> page;
  if (alternate == 2) {
    page = ImportThroughDrawing(fileName, request, binding);
  } else if (alternate != 3) {
    // Set for this path alone; on the way through a drawing the record callback stays null.
    callbacks.record = &CgmImportCallback;
    (void)FilterImportFile(0, 0, kEmpty, kEmpty, fileName, &request, &binding);
    // The filter's result is ignored: what the context has gathered decides whether there is a
    // page. It must be taken before the context is destroyed below.
    page = TakeCgmImportPage(*context);
  }
  EndTranslationProgress(status);
  DestroyFilterSetup(setup, &binding);
  setup = 0;
  // After a cancel even a finished page is dropped, so the caller gets null.
  if (IsTranslationCancelled()) page.reset();
  context.reset();
  foundation::FreeBoundLibrary(&binding);
  return page;
}

namespace {

void LogFilterLine(const char* line) {
  if (line) AppendToLog(line);
}

}  // namespace

void AddFilterTranslators(CTranslationSettings& settings) {
  const std::string profile = settings.profileFile.empty() ? "onx.ini" : settings.profileFile;
  char directory[80] = ".";
  GetPrivateProfileString(settings.section.c_str(), settings.librariesKey.c_str(), ".", directory,
                          sizeof directory, profile.c_str());
  CFilterLibraryBinding library;
  // Comes before the search, so that lines the library logs while searching reach the translation
  // log.
  SetFilterLogCallback(directory, &LogFilterLine, &library);
  uint8_t info[kFilterInfoBytes] = {};
  for (int16_t found = FindFirstFilter(info, 0, &library); found;
       found = FindNextFilter(info, 0, &library)) {
    const FilterInfoRecord r = ReadFilterInfoRecord(info);
    // An entry goes one way only: a filter that exports is not listed as an import as well.
    uint32_t flags = r.Exports() ? TRANSLATOR_EXPORTS : TRANSLATOR_IMPORTS;
    if (r.HasSetupDialog()) flags |= TRANSLATOR_OPTIONS;
    auto entry = foundation::TryNew<CFilterTranslator>(r.description, r.extension, flags,
                                                       r.fileName, profile);
    // With room reserved first, push_back need not allocate and so cannot fail. An entry that does
    // not fit is left out and the search goes on.
    if (entry && entry->IsValid() &&
        foundation::TryReserve(settings.entries, settings.entries.size() + 1))
      settings.entries.push_back(std::move(entry));
    // Cleared so that nothing of this filter's record is left in the next one.
    std::memset(info, 0, sizeof info);
  }
  // The entries hold the names of their own filter files and bind them when used, so the search
  // library can go.
  foundation::FreeBoundLibrary(&library);
}

}  // namespace translate
