// The bitmap filter library ZARAVO.DLL and its translators: bitmap files of every format the
// library lists are imported as bitmap symbols and pages exported as bitmaps rendered at
// [Translation] BitmapResolution. The library and its two helper libraries (PCDLIB.DLL and
// JPEG_DLL.DLL, loaded around every call and freed after it) are taken from the program's own
// directory only. Without the library every call answers 0 and nothing is listed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/libbinding.h"
#include "foundation/sharedobject.h"
#include "geometry/bounds.h"
#include "imaging/frameimage.h"
#include "platform/outside/bitmaplib.h"
#include "translate/translatorlist.h"
#include "win/windows.h"

namespace document {
class CSymbol;
}

namespace translate {

inline constexpr const char* kBitmapLibraryFile = "ZARAVO.DLL";
// "The page is too large to export as a bitmap at this resolution."
inline constexpr uint16_t MSG_BITMAP_TOO_LARGE = 5066;
inline constexpr const char* kPhotoCdLibraryFile = "PCDLIB.DLL";
inline constexpr const char* kJpegLibraryFile = "JPEG_DLL.DLL";

// The bitmap filter binding group: the library's eight entries and the inner bindings of its
// helper libraries.
class CBitmapLibraryBinding : public foundation::CDllBinding {
 public:
  static constexpr int kEntries = 8;
  CBitmapLibraryBinding() : CDllBinding(kBitmapLibraryFile) {}
  ~CBitmapLibraryBinding() override;
  void ClearEntryCache() override;

  FARPROC entries[kEntries] = {};  // ordinals 101 to 108
  foundation::CDllBinding photoCd{kPhotoCdLibraryFile};
  foundation::CDllBinding jpeg{kJpegLibraryFile};
};

// The process-wide group (the program frees it at exit).
CBitmapLibraryBinding& BitmapLibrary();

// The library's entries; each loads the helpers before the call and frees them after it, and
// answers 0 (null) without the library.
uint16_t OpenBitmapLibrary(HWND owner, int16_t value1, int16_t value2, int16_t* out,
                           CBitmapLibraryBinding& binding = BitmapLibrary());
int16_t CloseBitmapLibrary(uint16_t handle, CBitmapLibraryBinding& binding = BitmapLibrary());
int16_t GetBitmapFormat(uint16_t handle, int16_t index, char* description, char* extension,
                        int16_t* canImport, int16_t* canExport,
                        CBitmapLibraryBinding& binding = BitmapLibrary());
int16_t PrepareBitmapRead(uint16_t handle, const char* fileName, int16_t format,
                          ZvMessageProc message, uint8_t* info,
                          CBitmapLibraryBinding& binding = BitmapLibrary());
void* ReadBitmapFrame(uint16_t handle, const char* fileName, const uint8_t* options, int32_t value,
                      ZvProgressProc progress, ZvMessageProc message,
                      CBitmapLibraryBinding& binding = BitmapLibrary());
int16_t WriteBitmapFrame(uint16_t handle, const void* frame, const char* fileName,
                         const uint8_t* options, ZvProgressProc progress, ZvMessageProc message,
                         CBitmapLibraryBinding& binding = BitmapLibrary());
int16_t ShowBitmapOptionsBox(uint16_t handle, bool exporting, uint8_t* options, uint32_t owner,
                             CBitmapLibraryBinding& binding = BitmapLibrary());

// The library's message callback: every text goes to the translation log; kind 'A' is also
// shown and answers 0, every other kind 1.
int16_t BitmapLibraryMessage(char kind, const char* text);

// A library frame block freed with the library's own rule.
struct BitmapFrameDeleter {
  void operator()(void* frame) const { FreeBitmapFrame(frame); }
};
using BitmapFramePtr = std::unique_ptr<void, BitmapFrameDeleter>;

// The frame image of a library frame; false for a frame whose header does not agree with its
// block, or without memory.
bool FrameImageOfBitmapFrame(const void* frame, imaging::FrameImage& image);
// A library frame of a frame image (frames of four colours become RGB); null on failure.
BitmapFramePtr BitmapFrameOfFrameImage(const imaging::FrameImage& image);

// The dots per inch of the active document (96 without one).
int16_t ActiveDocumentResolution();
// [Translation] BitmapResolution of the profile file: 0 takes the active document's
// resolution and writes it back; other values are held to 10 to 2540.
int16_t BitmapResolutionSetting(const std::string& profileFile = "onx.ini");

// A bitmap symbol of the frame at the size its pixels have at the resolution; null without
// memory. The frame image is taken over.
foundation::SharedRef<document::CSymbol> MakeBitmapSymbolOf(imaging::FrameImage& image,
                                                            double unitsPerPixelX,
                                                            double unitsPerPixelY);

class CBitmapTranslator : public CTranslatorEntry {
 public:
  CBitmapTranslator(const std::string& description, const std::string& extension, uint32_t flags,
                    int16_t formatIndex);
  // The library's options box of the format (mode bit 0: export); 0.
  int16_t ShowOptions(int16_t mode, HWND owner) override;
  // Renders the page at the bitmap resolution into a 24-bit frame and has the library write
  // it; not 0 when the file was written.
  int16_t Export(const char* fileName, const document::CPage& page, int16_t value1,
                 int16_t value2) override;
  // A page of one layer holding the image as a bitmap symbol; null without an active
  // document or when no image arrived.
  std::unique_ptr<document::CPage> Import(const char* fileName) override;

  int16_t formatIndex = 0;
  uint8_t importOptions[kZvImportOptionBytes] = {};
  uint8_t exportOptions[kZvExportOptionBytes] = {};

 private:
  // The page rendered over the bounds at the resolution and written by the library.
  int16_t ExportRendered(const char* fileName, const document::CPage& page, int32_t dpi,
                         const geometry::BoundsL& bounds);
};

// Adds a bitmap translator for every format of the library; not 0 when the library is there
// and its last format was listed.
int16_t ListBitmapFormats(CTranslationSettings& settings);

// The image file named in pasted data, read as TIFF; null when it cannot be read.
BitmapFramePtr ReadBitmapFileForPaste(const char* fileName);
// What the paste of a block naming image files gave.
enum PastedFileOutcome : int16_t {
  PASTED_FILE_IMAGE = 0,          // the symbol was made
  PASTED_FILE_NOT_NAMED = 1,      // the block names no existing regular file
  PASTED_FILE_NO_IMAGE_TYPE = 2,  // no name has the extension of a bitmap format the list imports
  PASTED_FILE_UNREADABLE = 3,     // the files of such a type did not read as images
};
// "%[0]s is not an image file that can be pasted."
inline constexpr uint16_t MSG_PASTED_FILE_NOT_IMAGE = 5069;

// The bitmap translator of the list that imports files of the name's extension (JPEG, JPE and
// TIFF taken as JPG and TIF); null when none does.
CBitmapTranslator* BitmapImporterOf(const std::string& fileName, CTranslationSettings& settings);

// The bitmap symbol of the first image among the files a pasted block names. The block is a
// clipboard "FileName" block (names one after another, each ended by a NUL, the list by an
// empty one; a last name not ended inside the block is not taken), or a block of this
// program's own clipboard data (words 2, 4 and 12 telling the kind, the name at byte 16),
// whose TIFF file is read directly and sized with flag set by the document's resolution, else
// by the image's own. A name of a file list is read through the bitmap translator of its type
// as File > Import reads it (the translator list of the settings, built by the caller), at the
// size the import gives. Null when no image came; the outcome tells why, and the name is the
// first file tried.
foundation::SharedRef<document::CSymbol> MakeBitmapFromPastedFile(
    HGLOBAL block, int16_t flag, CTranslationSettings& settings, HWND owner,
    PastedFileOutcome* outcome = nullptr, std::string* name = nullptr);

}  // namespace translate
