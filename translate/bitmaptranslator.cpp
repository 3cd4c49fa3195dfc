/*
 * Imports, exports and pastes bitmap files through a filter library called by ordinal. Each
 * wrapper such as ReadBitmapFrame loads the library if needed, calls one cached entry and frees
 * the two helper libraries afterwards. Reading turns a library frame into a FrameImage and then a
 * bitmap symbol; export renders the page into a FrameImage, copies that into a library frame and
 * writes it. A library handle must be opened before a read or write and closed after it. Progress
 * callbacks find their run through the shared g_progressStatus.
 */
#include "translate/bitmaptranslator.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "document/bitmapsymbol.h"
#include "document/drawdocument.h"
#include "document/drawing.h"
#include "document/page.h"
#include "foundation/alloc.h"
#include "foundation/byteorder.h"
#include "foundation/filelib.h"
#include "foundation/format.h"
#include "foundation/upcalls.h"
#include "graphics/colorrecord.h"
#include "graphics/imagedevice.h"
#include "graphics/rendercontext.h"
#include "imaging/imagerefs.h"
#include "translate/translatecommands.h"
#include "translate/translationlog.h"
#include "translate/translationstatus.h"

namespace translate {

namespace {

// The library and its helpers come from the program's directory and nowhere else: a drawing's
// folder or the search path must not decide which code runs.
bool LoadFromProgramDirectory(foundation::CDllBinding& binding) {
  if (binding.IsLoaded()) return true;
  const HINSTANCE h =
      foundation::LoadLibraryFromDirectory(foundation::ProgramDirectory(), binding.m_fileName);
  // Values up to 31 are Windows error codes, not module handles, so they are stored as 0, which
  // counts as not loaded.
  binding.m_module = h > 31 ? h : 0;
  return binding.IsLoaded();
}

void FreeHelper(foundation::CDllBinding& binding) {
  if (binding.IsLoaded()) FreeLibrary(binding.m_module);
  // Clearing the module makes a second call harmless and lets the next LoadFromProgramDirectory
  // load it again.
  binding.m_module = 0;
}

// The entry of the ordinal, the helpers loaded; null without the library.
FARPROC Entry(uint16_t ordinal, CBitmapLibraryBinding& b) {
  if (ordinal < ZVORD_EXPORT_OPTIONS || ordinal > ZVORD_CLOSE) return nullptr;
  // The slots follow the ordinals from ZVORD_EXPORT_OPTIONS on, so the range test above also
  // bounds the index.
  FARPROC& slot = b.entries[ordinal - ZVORD_EXPORT_OPTIONS];
  if (!slot) {
    if (!LoadFromProgramDirectory(b)) return nullptr;
    slot = foundation::GetDllProcByOrdinal(ordinal, &b);
    if (!slot) return nullptr;
  }
  // The helpers are loaded for each call, since HelperRelease frees them after the one before.
  // Their results are ignored: a missing helper does not stop the entry from being returned.
  LoadFromProgramDirectory(b.photoCd);
  LoadFromProgramDirectory(b.jpeg);
  return slot;
}

// Frees the helpers after a call.
struct HelperRelease {
  // Must be declared before the library call in each wrapper: its destructor then runs after the
  // call has returned, when the helpers are no longer in use. The main library stays loaded, so
  // the cached entries remain valid.
  CBitmapLibraryBinding& b;
  ~HelperRelease() {
    FreeHelper(b.photoCd);
    FreeHelper(b.jpeg);
  }
};

template <class Proc>
Proc EntryAs(uint16_t ordinal, CBitmapLibraryBinding& b) {
  return reinterpret_cast<Proc>(Entry(ordinal, b));
}

// The status of the running bitmap translation, for the library's progress callback.
TranslationStatus* g_progressStatus = nullptr;

// Reports library progress to the status set by ProgressScope and answers 0 once the run is
// cancelled. With flag set the answer depends on cancelling alone; without it,
// UpdateTranslationProgress decides.
int16_t BitmapProgress(int32_t done, int32_t total, int16_t flag) {
  if (!g_progressStatus) return IsTranslationCancelled() ? 0 : 1;
  // Negative counts become 0 first; cast directly they would turn into huge unsigned numbers.
  const int16_t updated = UpdateTranslationProgress(
      uint32_t(std::max(done, 0)), uint32_t(std::max(total, 0)), *g_progressStatus);
  if (flag) return IsTranslationCancelled() ? 0 : 1;
  return updated;
}

struct ProgressScope {
  // Scopes do not nest: the destructor sets null, not the status that was there before. The status
  // must outlive the scope.
  explicit ProgressScope(TranslationStatus& status) { g_progressStatus = &status; }
  ~ProgressScope() { g_progressStatus = nullptr; }
};

void ShowText(const char* text) {
  const auto& calls = foundation::GetUpcalls();
  if (calls.messageBox) calls.messageBox(text, 0, MB_ICONSTOP, 0);
}

int16_t NotCancelled(graphics::CRenderContext*) {
  return IsTranslationCancelled() ? 0 : 1;
}

HWND ActiveOwner() {
  return GetActiveWindow();
}

// Clears the whole record, then stores the format low byte first: 258 would give the bytes 2 and
// 1.
void SetFormatNumber(uint8_t* record, uint32_t size, int16_t format) {
  std::memset(record, 0, size);
  record[0] = uint8_t(format);
  record[1] = uint8_t(uint16_t(format) >> 8);
}

}  // namespace

// The helpers go before the library itself. Handles opened through this binding have to be closed
// by then.
CBitmapLibraryBinding::~CBitmapLibraryBinding() {
  FreeHelper(photoCd);
  FreeHelper(jpeg);
  FreeHelper(*this);
}

// The cached addresses hold only while the module stays loaded; once cleared, Entry looks each
// ordinal up again on its next use.
void CBitmapLibraryBinding::ClearEntryCache() {
  for (FARPROC& e : entries) e = nullptr;
}

// Built on the first call and kept until the program ends, so the entries found are shared between
// callers.
CBitmapLibraryBinding& BitmapLibrary() {
  static CBitmapLibraryBinding s_binding;
  return s_binding;
}

uint16_t OpenBitmapLibrary(HWND owner, int16_t value1, int16_t value2, int16_t* out,
                           CBitmapLibraryBinding& b) {
  // Set before the library is tried, so the caller reads a defined 0 even if it cannot be loaded.
  if (out) *out = 0;
  HelperRelease release{b};
  auto open = EntryAs<ZvOpenProc>(ZVORD_OPEN, b);
  return open ? open(owner, 0, 0, 0, 0, value1, value2, out) : 0;
}

int16_t CloseBitmapLibrary(uint16_t handle, CBitmapLibraryBinding& b) {
  HelperRelease release{b};
  auto close = EntryAs<ZvCloseProc>(ZVORD_CLOSE, b);
  // A handle of 0, as a failed open returns, is never passed on; the result is then 0.
  return close && handle ? close(handle) : 0;
}

int16_t GetBitmapFormat(uint16_t handle, int16_t index, char* description, char* extension,
                        int16_t* canImport, int16_t* canExport, CBitmapLibraryBinding& b) {
  HelperRelease release{b};
  auto format = EntryAs<ZvFormatProc>(ZVORD_FORMAT, b);
  return format ? format(handle, index, description, extension, canImport, canExport) : 0;
}

int16_t PrepareBitmapRead(uint16_t handle, const char* fileName, int16_t format,
                          ZvMessageProc message, uint8_t* info, CBitmapLibraryBinding& b) {
  HelperRelease release{b};
  auto prepare = EntryAs<ZvPrepareReadProc>(ZVORD_PREPARE_READ, b);
  return prepare ? prepare(handle, fileName, format, message, info) : 0;
}

// The caller owns the returned frame; the callers here put it into a BitmapFramePtr at once. Null
// also stands for a library or entry that could not be loaded.
void* ReadBitmapFrame(uint16_t handle, const char* fileName, const uint8_t* options, int32_t value,
                      ZvProgressProc progress, ZvMessageProc message, CBitmapLibraryBinding& b) {
  HelperRelease release{b};
  auto read = EntryAs<ZvReadProc>(ZVORD_READ, b);
  return read ? read(handle, fileName, options, value, progress, message) : nullptr;
}

int16_t WriteBitmapFrame(uint16_t handle, const void* frame, const char* fileName,
                         const uint8_t* options, ZvProgressProc progress, ZvMessageProc message,
                         CBitmapLibraryBinding& b) {
  HelperRelease release{b};
  auto write = EntryAs<ZvWriteProc>(ZVORD_WRITE, b);
  return write ? write(handle, frame, 0, 0, fileName, options, progress, message) : 0;
}

int16_t ShowBitmapOptionsBox(uint16_t handle, bool exporting, uint8_t* options, uint32_t owner,
                             CBitmapLibraryBinding& b) {
  HelperRelease release{b};
  auto show = EntryAs<ZvOptionsProc>(exporting ? ZVORD_EXPORT_OPTIONS : ZVORD_IMPORT_OPTIONS, b);
  return show ? show(handle, options, 0, 0, owner) : 0;
}

// Logs each message, with null text as an empty line. Only kind 'A' is also shown in a box and
// answered with 0; other kinds get 1.
int16_t BitmapLibraryMessage(char kind, const char* text) {
  const std::string line = text ? text : "";
  AppendToLog(line);
  if (kind != 'A') return 1;
  ShowText(line.c_str());
  return 0;
}

// Checks the header's claims against each other and against the real memory block before a row is
// copied. The result is built in a local image, so the caller's image is untouched on failure.
bool FrameImageOfBitmapFrame(const void* frame, imaging::FrameImage& image) {
  if (!frame) return false;
  const int16_t depth = ZvFrameDepth(frame);
  const int32_t width = ZvFrameWidth(frame), height = ZvFrameHeight(frame);
  const int32_t rowBytes = ZvRowBytesFor(depth, width);
  // A row size of 0 means a depth or width that is not accepted. The frame's own row size must
  // match the computed one, because the rows are copied by it.
  if (!rowBytes || rowBytes != ZvFrameRowBytes(frame) || height < 1 || height > kZvMaxHeight)
    return false;
  // GlobalHandle returns the handle in its low word. The size of the block, not the header,
  // decides how many rows may be read; the sum is made in 64 bits so large values cannot wrap.
  const DWORD block = GlobalSize(HGLOBAL(GlobalHandle(frame) & 0xFFFF));
  if (uint64_t(kZvFrameRowsAt) + uint64_t(rowBytes) * uint64_t(height) > block) return false;
  imaging::FrameImage made;
  const int16_t resolution = ZvFrameResolution(frame);
  if (!imaging::CreateFrameImage(depth, width, height, resolution > 0 ? resolution : 0, made))
    return false;
  // Whole rows are copied, so both frame kinds must use the same number of bytes per row, padding
  // included.
  if (imaging::FrameBytesPerRowFor(depth, width) != rowBytes) return false;
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* row = imaging::LoadFrameLine(made.frame.get(), 0, y, true);
    if (!row) return false;
    std::memcpy(row, ZvFrameRow(frame, y), size_t(rowBytes));
  }
  if (depth == ZVDEPTH_INDEXED) {
    imaging::FrameColorTablePtr table = imaging::NewFrameColorTable();
    if (!table) return false;
    const uint16_t colours = ZvFrameColours(frame);
    // A count outside 1 to 256 is taken as 256: 16 stays 16, while 0 or 300 becomes 256. The
    // palette is copied whole whatever the count.
    table->count = colours >= 1 && colours <= 256 ? colours : 256;
    std::memcpy(table->entries, ZvFramePalette(frame), sizeof table->entries);
    if (!imaging::SetFrameColorTable(made.frame.get(), *table)) return false;
  }
  // Tested after the last row and the colour table, so a frame damaged on the way is not handed
  // out.
  if (imaging::IsFrameDamaged(made.frame.get())) return false;
  image = std::move(made);
  return true;
}

// The way back from FrameImageOfBitmapFrame, used for export. A CMYK image is converted to RGB
// first; other types keep their depth. Null means that some step failed, never a half-filled
// frame.
BitmapFramePtr BitmapFrameOfFrameImage(const imaging::FrameImage& source) {
  imaging::FrameImage rgb;
  const imaging::FrameImage* image = &source;
  if (source.depthType == imaging::FRAMETYPE_CMYK) {
    // The converted copy lives in rgb, which must last as long as image points to it.
    if (!imaging::ConvertFrameImageType(source, imaging::FRAMETYPE_RGB, rgb)) return nullptr;
    image = &rgb;
  }
  imaging::FrameHeader* frame = image->frame.get();
  if (!frame || imaging::IsFrameDamaged(frame)) return nullptr;
  const int16_t depth = image->depthType;
  const int32_t width = imaging::GetFrameWidth(frame), height = imaging::GetFrameHeight(frame);
  BitmapFramePtr out(NewBitmapFrame(depth, width, height, image->resolution));
  if (!out || ZvRowBytesFor(depth, width) != imaging::GetFrameBytesPerRow(frame)) return nullptr;
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* row = imaging::LoadFrameLine(frame, 0, y, false);
    if (!row) return nullptr;
    std::memcpy(ZvFrameRow(out.get(), y), row, ZvFrameRowBytes(out.get()));
  }
  if (depth == imaging::FRAMETYPE_INDEXED) {
    // An indexed image without a colour table is no failure: the new frame then keeps the palette
    // it was made with.
    if (const imaging::FrameColorTable* table = imaging::GetFrameColorTable(frame)) {
      SetZvFrameField(out.get(), kZvFrameColoursAt, int16_t(table->count));
      std::memcpy(ZvFramePalette(out.get()), table->entries, sizeof table->entries);
    }
  }
  if (imaging::IsFrameDamaged(frame)) return nullptr;
  return out;
}

// Falls back to 96 when no document is active, so callers can divide by the result without looking
// for a document first.
int16_t ActiveDocumentResolution() {
  const document::CDrawDocument* doc = document::GetActiveDocument();
  return doc ? doc->Resolution() : int16_t(96);
}

int16_t BitmapResolutionSetting(const std::string& profileFile) {
  const int value = GetPrivateProfileInt("Translation", "BitmapResolution", 0, profileFile.c_str());
  // 0 stands for a missing entry as well as a stored 0. The document's resolution is then written
  // to the profile, so later calls use it even if another document is active.
  if (value == 0) {
    const int16_t dpi = ActiveDocumentResolution();
    WritePrivateProfileString("Translation", "BitmapResolution", std::to_string(dpi).c_str(),
                              profileFile.c_str());
    // The profile receives the number before clamping; the next read clamps it to the same result.
    // A stored 5 counts as 10 and 5000 as 2540.
    return std::clamp<int16_t>(dpi, 10, 2540);
  }
  return int16_t(std::clamp(value, 10, 2540));
}

// Wraps the image in a bitmap symbol sized in drawing units, 25400 to the inch. At 254 dpi a pixel
// is 100 units, so an image 300 pixels wide becomes 30000 units wide. An empty reference means
// there was no frame or an allocation failed.
foundation::SharedRef<document::CSymbol> MakeBitmapSymbolOf(imaging::FrameImage& image,
                                                            double unitsPerPixelX,
                                                            double unitsPerPixelY) {
  imaging::FrameHeader* frame = image.frame.get();
  if (!frame) return {};
  const int32_t width = imaging::GetFrameWidth(frame), height = imaging::GetFrameHeight(frame);
  // The source rectangle names the last pixel, not the one past it, hence the minus 1.
  const geometry::BoundsL source = {0, 0, width - 1, height - 1};
  // At least 1 unit each way, so a tiny image at a high resolution does not shrink to nothing.
  const geometry::BoundsL size = {0, 0, std::max(int32_t(float(unitsPerPixelX) * float(width)), 1),
                                  std::max(int32_t(float(unitsPerPixelY) * float(height)), 1)};
  foundation::SharedRef<imaging::CImageData> data(
      foundation::TryNewShared<imaging::CImageData>(image, true));
  if (!data || !data->Image().image) return {};
  // The symbol takes a non-const pointer while Get gives a const one, so the const is cast away
  // here.
  foundation::SharedRef<document::CSymbol> symbol(foundation::TryNewShared<document::CBitmapSymbol>(
      const_cast<imaging::CImageData*>(data.Get()), source, size, document::kRopSourceCopy));
  return symbol;
}

// The index is the position in the library's format list, and it doubles as the format number
// passed to reads and writes.
CBitmapTranslator::CBitmapTranslator(const std::string& description, const std::string& extension,
                                     uint32_t flags, int16_t index)
    : CTranslatorEntry(description, extension, flags), formatIndex(index) {}

int16_t CBitmapTranslator::ShowOptions(int16_t mode, HWND) {
  (void)BitmapResolutionSetting();
  const uint16_t handle = OpenBitmapLibrary(ActiveOwner(), 85, 100, nullptr);
  if (!handle) return 0;
  // Bit 0 of mode picks the export options; without it the import options are shown.
  if (mode & 1) {
    SetFormatNumber(exportOptions, sizeof exportOptions, formatIndex);
    (void)ShowBitmapOptionsBox(handle, true, exportOptions, 0);
  } else {
    SetFormatNumber(importOptions, sizeof importOptions, formatIndex);
    (void)ShowBitmapOptionsBox(handle, false, importOptions, 0);
  }
  // Every handle goes back to the library: it has only so many.
  CloseBitmapLibrary(handle);
  return 0;
}

// Reads the file into a frame, makes a symbol of it and returns a new page with one layer holding
// that symbol. Null means failure or cancelling; the caller owns the page.
std::unique_ptr<document::CPage> CBitmapTranslator::Import(const char* fileName) {
  if (!document::GetActiveDocument() || !fileName) return nullptr;
  const uint16_t handle = OpenBitmapLibrary(ActiveOwner(), 85, 100, nullptr);
  if (!handle) return nullptr;
  // Started after the early returns, so from here on each path reaches EndTranslationProgress and
  // CloseBitmapLibrary below.
  StartTranslationProgress(PROGRESS_BITMAP, 0, status);
  ProgressScope scope(status);
  SetFormatNumber(importOptions, sizeof importOptions, formatIndex);
  uint8_t info[kZvInfoBytes] = {};
  BitmapFramePtr frame;
  // The frame is read only if the library accepts the file as this format; otherwise frame stays
  // null and no page is made.
  if (PrepareBitmapRead(handle, fileName, formatIndex, &BitmapLibraryMessage, info))
    frame.reset(ReadBitmapFrame(handle, fileName, importOptions, 0, &BitmapProgress,
                                &BitmapLibraryMessage));
  std::unique_ptr<document::CPage> page;
  imaging::FrameImage image;
  // A frame that arrived before the user cancelled is dropped here too.
  if (frame && !IsTranslationCancelled() && FrameImageOfBitmapFrame(frame.get(), image)) {
    // GIF, PCX and TARGA files carry no resolution worth the name: they take the document's.
    // The others keep their own, or the document's when they give none.
    const int16_t own = ZvFrameResolution(frame.get());
    const bool documents = formatIndex == ZVFORMAT_GIF || formatIndex == ZVFORMAT_PCX ||
                           formatIndex == ZVFORMAT_TARGA || own <= 0;
    // A TIFF file marked 300 dpi gives 25400 / 300, about 84.7 units per pixel; a GIF file in a 96
    // dpi document gives about 264.6.
    const double dpi = documents ? ActiveDocumentResolution() : own;
    foundation::SharedRef<document::CSymbol> symbol =
        MakeBitmapSymbolOf(image, 25400.0 / dpi, 25400.0 / dpi);
    page = foundation::TryNew<document::CPage>();
    std::unique_ptr<document::CLayer> layer = foundation::TryNew<document::CLayer>();
    // The tests run in order and stop at the first failure, so the layer is moved into the page
    // only once it holds the symbol. A failure yields null, not an empty page.
    if (!symbol || !page || !layer ||
        !layer->Symbols().InsertSharedAfter(nullptr,
                                            const_cast<document::CSymbol*>(symbol.Get())) ||
        !page->AppendLayer(std::move(layer)))
      page.reset();
  }
  EndTranslationProgress(status);
  CloseBitmapLibrary(handle);
  return page;
}

int16_t CBitmapTranslator::Export(const char* fileName, const document::CPage& page, int16_t,
                                  int16_t) {
  if (!fileName) return 0;
  const int32_t dpi = BitmapResolutionSetting();
  geometry::BoundsL b;
  if (!ExportBoundsWithSecondPage(page, b)) return 0;
  // Two steps: the rendering, then the writing, which takes a step of its own nested in the
  // status of the run.
  const HWND owner = GetStatusOwner();
  // Without a status owner the export runs directly, with no nested status to open or close.
  if (!owner) return ExportRendered(fileName, page, dpi, b);
  TranslationStatus writing;
  OpenTranslationStatus(owner, fileName, false, 1, writing, "");
  const int16_t result = ExportRendered(fileName, page, dpi, b);
  // The nested status is closed whatever the result was; if closing it answers 0, the export
  // counts as failed.
  return CloseTranslationStatus(writing) ? result : 0;
}

// Draws the page into an RGB image in memory, then converts that and writes it with the library.
// Returns 1 only if the write succeeded and the run was not cancelled.
int16_t CBitmapTranslator::ExportRendered(const char* fileName, const document::CPage& page,
                                          int32_t dpi, const geometry::BoundsL& b) {
  StartTranslationProgress(PROGRESS_STREAM, CountExportSymbols(page), status);
  // Converts units to pixels in 64 bits, left and top cut off, right and bottom rounded up so that
  // a partly covered pixel is kept. At 96 dpi a right edge of 25400 gives 96, and 25401 gives 97.
  const int64_t left = int64_t(dpi) * b.left / 25400, top = int64_t(dpi) * b.top / 25400;
  const int64_t right = (int64_t(dpi) * b.right + 25399) / 25400;
  const int64_t bottom = (int64_t(dpi) * b.bottom + 25399) / 25400;
  // Both edge pixels belong to the image: from 0 to 96 makes a width of 97.
  const int64_t width = right - left + 1, height = bottom - top + 1;
  // The library takes frames of its own limits: told before anything is drawn.
  imaging::FrameImage frame;
  // The order matters: sizes below 1 go first, so the unsigned product is meaningful. The width is
  // capped before it is narrowed to 32 bits, where a huge one could wrap, but the byte total uses
  // the full width.
  if (width < 1 || height < 1 || height > kZvMaxHeight ||
      !ZvRowBytesFor(ZVDEPTH_RGB, int32_t(std::min<int64_t>(width, 32767))) ||
      uint64_t(width) * uint64_t(height) * 3 > kZvMaxPixelBytes ||
      !imaging::CreateFrameImage(imaging::FRAMETYPE_RGB, int32_t(width), int32_t(height), dpi,
                                 frame)) {
    EndTranslationProgress(status);
    foundation::ShowMessageFmt(MSG_BITMAP_TOO_LARGE, foundation::FormatArg(), 0, MB_ICONSTOP, 0);
    return 0;
  }
  int16_t result = 0;
  {
    // The context lives in this inner block; device and the image taken from it are used only
    // inside.
    graphics::CRenderContext ctx;
    if (ctx.InitForImage(imaging::NewFrameImageRef(frame, true), dpi, dpi)) {
      auto* device = static_cast<graphics::CImageDevice*>(ctx.Device());
      // The page is drawn over white, so places without symbols come out white in the file.
      graphics::FillImageRect(device->Image(), graphics::MakeRgbColor(255, 255, 255),
                              {0, 0, int32_t(width) - 1, int32_t(height) - 1});
      // Shifts by the whole-pixel left and top rather than by the bounds, which keeps the page on
      // the pixel grid. At 96 dpi a left bound of 1000 gives pixel 3, a shift of 793.75 units, and
      // the bound lands 206.25 units inside the first pixel.
      ctx.SetWorldToView({1, 0, 0, 1, -double(left) * 25400.0 / dpi, -double(top) * 25400.0 / dpi});
      ctx.SetUnitsPerInch(25400, false);
      ctx.SwapHookField(&NotCancelled);
      (void)DrawPageForExport(page, ctx);
      if (!IsTranslationCancelled()) {
        // Ends the progress counted in symbols before the one for writing starts, as both use the
        // same status.
        EndTranslationProgress(status);
        StartTranslationProgress(PROGRESS_BITMAP, 0, status);
        ProgressScope scope(status);
        const auto* rendered =
            dynamic_cast<const imaging::FrameImage*>(device->Image().image.get());
        BitmapFramePtr out = rendered ? BitmapFrameOfFrameImage(*rendered) : nullptr;
        // The library is opened only when there is a frame to write, so a failed conversion leaves
        // no handle to close.
        const uint16_t handle = out ? OpenBitmapLibrary(ActiveOwner(), 85, 100, nullptr) : 0;
        if (handle) {
          SetFormatNumber(exportOptions, sizeof exportOptions, formatIndex);
          // Whatever nonzero value the library returns is made 1.
          result = WriteBitmapFrame(handle, out.get(), fileName, exportOptions, &BitmapProgress,
                                    &BitmapLibraryMessage)
                       ? 1
                       : 0;
          CloseBitmapLibrary(handle);
        }
      }
    }
  }
  // Ends whichever progress is still running: the writing, or the drawing if the run was cancelled
  // or the context could not be set up.
  EndTranslationProgress(status);
  return IsTranslationCancelled() ? 0 : result;
}

int16_t ListBitmapFormats(CTranslationSettings& settings) {
  int16_t count = 0;
  const uint16_t handle = OpenBitmapLibrary(ActiveOwner(), 80, 100, &count);
  if (!handle) return 0;
  int16_t listed = 0;
  for (int16_t i = 0; i < count; ++i) {
    // One byte more than the library's field, so the terminator set after the call always has room
    // even if the field is filled completely.
    char description[kZvDescriptionBytes + 1] = {};
    char extension[kZvExtensionBytes + 1] = {};
    int16_t canImport = 0, canExport = 0;
    // The first format the library cannot describe ends the listing; entries added before it stay.
    if (!GetBitmapFormat(handle, i, description, extension, &canImport, &canExport)) break;
    description[kZvDescriptionBytes] = extension[kZvExtensionBytes] = '\0';
    uint32_t flags = TRANSLATOR_OPTIONS;
    if (canImport) flags |= TRANSLATOR_IMPORTS;
    if (canExport) flags |= TRANSLATOR_EXPORTS;
    std::unique_ptr<CTranslatorEntry> entry =
        foundation::TryNew<CBitmapTranslator>(description, extension, flags, i);
    listed = entry && entry->IsValid() && (canImport || canExport) ? 1 : 0;
    if (listed && !foundation::TryAllocate([&] { settings.entries.push_back(std::move(entry)); }))
      listed = 0;
  }
  CloseBitmapLibrary(handle);
  return count > 0 ? listed : 0;
}

// Reads the file as TIFF whatever its name says, without progress reports. Messages still go to
// the log and, for kind 'A', to a box. The caller owns the frame.
BitmapFramePtr ReadBitmapFileForPaste(const char* fileName) {
  if (!fileName) return nullptr;
  const uint16_t handle = OpenBitmapLibrary(ActiveOwner(), 50, 512, nullptr);
  if (!handle) return nullptr;
  uint8_t options[kZvImportOptionBytes] = {};
  SetFormatNumber(options, sizeof options, ZVFORMAT_TIFF);
  uint8_t info[kZvInfoBytes] = {};
  BitmapFramePtr frame;
  if (PrepareBitmapRead(handle, fileName, ZVFORMAT_TIFF, &BitmapLibraryMessage, info))
    frame.reset(ReadBitmapFrame(handle, fileName, options, 0, nullptr, &BitmapLibraryMessage));
  CloseBitmapLibrary(handle);
  return frame;
}

CBitmapTranslator* BitmapImporterOf(const std::string& fileName, CTranslationSettings& settings) {
  const size_t slash = fileName.find_last_of("/\\");
  const size_t dot = fileName.rfind('.');
  // A dot before the last slash belongs to a folder: "scans.old\page" has no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return nullptr;
  std::string extension = fileName.substr(dot + 1);
  // The cast to uint8_t is needed because toupper is undefined for negative char values.
  for (char& c : extension) c = char(std::toupper(uint8_t(c)));
  // Longer spellings are brought to the three-letter form before comparing, so "photo.jpeg" looks
  // for "JPG".
  if (extension == "JPEG" || extension == "JPE") extension = "JPG";
  if (extension == "TIFF") extension = "TIF";
  if (extension.empty()) return nullptr;
  for (const std::unique_ptr<CTranslatorEntry>& e : settings.entries) {
    // The list may hold translators of other kinds, which the cast skips. The first valid match
    // that can import wins.
    auto* bitmap = dynamic_cast<CBitmapTranslator*>(e.get());
    if (bitmap && bitmap->IsValid() && (bitmap->flags & TRANSLATOR_IMPORTS) &&
        bitmap->extension == extension)
      return bitmap;
  }
  return nullptr;
}

namespace {

// The file of a block of this program's own clipboard data; "" for any other block.
std::string OwnBlockFileName(const uint8_t* p, DWORD size) {
  // Only what this program put on the clipboard names a file to open.
  const HWND owner = GetClipboardOwner();
  if (!owner || !IsWindow(owner) || GetWindowTask(owner) != GetCurrentTask()) return {};
  // The size test must come first: it guards the reads of the 16-byte header. The word at 4 has to
  // be 0 or 1 and the one at 12 exactly 1.
  if (size <= 16 || (p[2] | p[3]) == 0 || foundation::Le16(p + 4) > 1 ||
      foundation::Le16(p + 12) != 1)
    return {};
  const auto* start = reinterpret_cast<const char*>(p + 16);
  // The name must end within the block and within 260 bytes, so it has at most 259 characters; an
  // unended one gives "".
  const void* end = std::memchr(start, 0, std::min<DWORD>(size - 16, 260));
  return end ? std::string(start, static_cast<const char*>(end)) : std::string();
}

// The names of a "FileName" block, each ended inside the block, up to the empty one.
std::vector<std::string> FileNamesOfBlock(const uint8_t* p, DWORD size) {
  std::vector<std::string> names;
  const auto* chars = reinterpret_cast<const char*>(p);
  size_t at = 0;
  // For "A.TIF", "B.GIF" and an empty name, at goes 0, 6, 12 and two names result. A last name
  // without its terminator is dropped, and 256 names are the limit.
  while (at < size && names.size() < 256) {
    const void* nul = std::memchr(chars + at, 0, size - at);
    if (!nul) break;
    const size_t length = size_t(static_cast<const char*>(nul) - (chars + at));
    if (length == 0) break;
    names.emplace_back(chars + at, length);
    at += length + 1;
  }
  return names;
}

bool IsRegularFile(const std::string& name) {
  return !name.empty() && foundation::FileExists(name.c_str()) &&
         !foundation::DirectoryExists(name.c_str());
}

// The bitmap symbol of the first layer of an imported page.
foundation::SharedRef<document::CSymbol> FirstBitmapOf(const document::CPage* page) {
  if (!page || page->LayerCount() == 0 || !page->LayerAt(0)) return {};
  using Symbols = document::SharedList<document::CSymbol>;
  // Looks only at the head of the list, so a bitmap further down is not found. The returned
  // reference keeps the symbol alive after the page is destroyed.
  const auto head = page->LayerAt(0)->Symbols().GetHeadPosition();
  if (!head || !Symbols::GetAt(head) || Symbols::GetAt(head)->Type() != document::SYMTYPE_BITMAP)
    return {};
  return Symbols::RefAt(head);
}

}  // namespace

foundation::SharedRef<document::CSymbol> MakeBitmapFromPastedFile(HGLOBAL block, int16_t flag,
                                                                  CTranslationSettings& settings,
                                                                  HWND owner,
                                                                  PastedFileOutcome* outcome,
                                                                  std::string* name) {
  // Takes the outcome when the caller wants none, so the code below can set result without testing
  // for null.
  PastedFileOutcome local = PASTED_FILE_NOT_NAMED;
  PastedFileOutcome& result = outcome ? *outcome : local;
  result = PASTED_FILE_NOT_NAMED;
  if (name) name->clear();
  if (!block) return {};
  const DWORD size = GlobalSize(block);
  const auto* p = static_cast<const uint8_t*>(GlobalLock(block));
  if (!p) return {};
  // The names are copied into strings while the block is locked, so it can be unlocked before
  // files are opened or an import runs.
  const std::string own = OwnBlockFileName(p, size);
  const std::vector<std::string> names =
      own.empty() ? FileNamesOfBlock(p, size) : std::vector<std::string>{};
  GlobalUnlock(block);
  if (!own.empty()) {
    // The outcome is still PASTED_FILE_NOT_NAMED and the name empty here, as for a block that
    // names nothing.
    if (!IsRegularFile(own)) return {};
    if (name) *name = own;
    // Set ahead of the read, so a failure in any of the next steps reports it without further
    // code.
    result = PASTED_FILE_UNREADABLE;
    BitmapFramePtr frame = ReadBitmapFileForPaste(own.c_str());
    imaging::FrameImage image;
    if (!frame || !FrameImageOfBitmapFrame(frame.get(), image)) return {};
    const int16_t resolution = ZvFrameResolution(frame.get());
    // A nonzero flag forces the document's resolution even if the file has its own.
    const double dpi = flag || resolution <= 0 ? ActiveDocumentResolution() : resolution;
    foundation::SharedRef<document::CSymbol> symbol =
        MakeBitmapSymbolOf(image, 25400.0 / dpi, 25400.0 / dpi);
    if (symbol) result = PASTED_FILE_IMAGE;
    return symbol;
  }
  // Tries the files in order until one gives a bitmap. With an existing "notes.txt" and then
  // "pic.tif", the first sets PASTED_FILE_NO_IMAGE_TYPE; the second, if a TIF importer is listed,
  // sets PASTED_FILE_UNREADABLE and, once its symbol is found, PASTED_FILE_IMAGE.
  for (const std::string& file : names) {
    if (!IsRegularFile(file)) continue;
    if (name && name->empty()) *name = file;
    if (result == PASTED_FILE_NOT_NAMED) result = PASTED_FILE_NO_IMAGE_TYPE;
    CBitmapTranslator* importer = BitmapImporterOf(file, settings);
    if (!importer) continue;
    // The first file with an importer replaces the name of one without. Later files that fail do
    // not replace it, because the outcome has moved on by then.
    if (result == PASTED_FILE_NO_IMAGE_TYPE && name) *name = file;
    result = PASTED_FILE_UNREADABLE;
    std::unique_ptr<document::CPage> page =
        RunImportCommand(importer->description, file, owner, settings);
    foundation::SharedRef<document::CSymbol> symbol = FirstBitmapOf(page.get());
    if (symbol) {
      result = PASTED_FILE_IMAGE;
      if (name) *name = file;
      return symbol;
    }
  }
  // None of the names was an existing file, so the first is reported to give the caller something
  // to show.
  if (name && name->empty() && !names.empty()) *name = names.front();
  return {};
}

}  // namespace translate
