// ZARAVO.DLL: the bitmap filter library. It lists its formats, reads a file of a format into a
// frame and writes a frame into a file, and shows the option boxes of the formats that have
// options (the JPEG quality, the TIFF compression), which it keeps in the profile file. BMP,
// PCX and TARGA are its own code; GIF, TIFF and PNG come from their libraries; JPEG files are
// read and written by JPEG_DLL.DLL and Photo CD packs read by PCDLIB.DLL, which the caller
// loads around each call: without them those formats answer with a message.
//
// Every failure is told through the caller's message callback: kind 'A' for what the user
// should see, kind 'I' for the rest.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/module.h"
#include "platform/outside/bitmaplib.h"
#include "platform/outside/zaravo/codecs.h"
#include "platform/outside/zaravo/zaravoids.h"
#include "win/windows.h"

namespace {

using zaravo::Bytes;
using zaravo::Image;

// The exports flag is what ZvWrite checks before it does any work. ZvFormat hands both flags to
// the caller as 1 or 0.
struct Format {
  const char* description;
  const char* extension;
  bool imports;
  bool exports;
};

// The ZVFORMAT_ numbers index this table directly, so the rows must stand in the order of those
// constants. ZvRead also takes the description from here for its error text.
const Format kFormats[ZVFORMAT_COUNT] = {
    {"Windows Bitmap", "BMP", true, true}, {"GIF Image", "GIF", true, true},
    {"JPEG Image", "JPG", true, true},     {"Photo CD Image", "PCD", true, false},
    {"PCX Image", "PCX", true, true},      {"TARGA Image", "TGA", true, true},
    {"TIFF Image", "TIF", true, true},     {"PNG Image", "PNG", true, true},
};

// Open handles: a handle is its slot + 1.
constexpr int kHandles = 16;
// ZvOpen takes a slot and ZvClose gives it back. A slot holds no more than this flag: the other
// calls get all they need in their arguments.
bool g_open[kHandles] = {};

// The range is tested before the slot is read, because handle 0 would otherwise index slot -1.
// Handle 16 looks at slot 15, the last one, and 17 is refused.
bool IsOpen(uint16_t handle) {
  return handle >= 1 && handle <= kHandles && g_open[handle - 1];
}

constexpr const char* kProfile = "onx.ini";
constexpr const char* kSection = "Bitmap Filters";

// A missing key and a number out of range both give 75, so a profile edited to 0 or 250 still
// yields a quality from 1 to 100.
int16_t JpegQuality() {
  const int q = GetPrivateProfileInt(kSection, "JpegQuality", 75, kProfile);
  return int16_t(q >= 1 && q <= 100 ? q : 75);
}
// The result is 0, 1 or 2, and anything else in the profile counts as 0. ShowTiffOptions relies on
// this range, since it adds the number to a control id.
int16_t TiffCompression() {
  const int c = GetPrivateProfileInt(kSection, "TiffCompression", 0, kProfile);
  return int16_t(c >= 0 && c <= 2 ? c : 0);
}
void WriteProfileNumber(const char* key, int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  WritePrivateProfileString(kSection, key, text, kProfile);
}

// The answer is the callback's own, or 1 when the caller gave none. The text lives only as long as
// the call, so a callback that wants to keep it has to copy it.
int16_t Tell(ZvMessageProc message, char kind, const std::string& text) {
  return message ? message(kind, text.c_str()) : 1;
}

// The format is the low byte first in the first two bytes of the options, so the block must hold
// at least two. Bytes 6, 0 give 6; bytes 2, 1 give 258, which is out of range and becomes -1, as a
// null pointer does.
int16_t FormatOf(const uint8_t* options) {
  if (!options) return -1;
  const int16_t format = int16_t(options[0] | options[1] << 8);
  return format >= 0 && format < ZVFORMAT_COUNT ? format : -1;
}

// A helper library's entry, when the caller has it loaded.
FARPROC HelperEntry(const char* module, const char* entry) {
  // GetModuleHandle finds a library only if it is already loaded and does not load it. A null
  // result therefore means either that the library is absent or that it lacks the entry.
  const HMODULE h = GetModuleHandle(module);
  return h ? GetProcAddress(h, entry) : nullptr;
}

bool Decode(int16_t format, const Bytes& bytes, Image& image, std::string& error) {
  const uint8_t* d = bytes.data();
  const size_t n = bytes.size();
  switch (format) {
    case ZVFORMAT_GIF:
      return zaravo::ReadGif(d, n, image, error);
    case ZVFORMAT_PCX:
      return zaravo::ReadPcx(d, n, image, error);
    case ZVFORMAT_TARGA:
      return zaravo::ReadTga(d, n, image, error);
    case ZVFORMAT_TIFF:
      return zaravo::ReadTiff(d, n, image, error);
    case ZVFORMAT_PNG:
      return zaravo::ReadPng(d, n, image, error);
    // BMP, JPEG and Photo CD would end here, but ZvRead takes them down paths of their own before
    // it calls Decode.
    default:
      error = "not readable here";
      return false;
  }
}

bool Encode(int16_t format, const Image& image, Bytes& bytes) {
  switch (format) {
    case ZVFORMAT_BMP:
      return zaravo::WriteBmp(image, bytes);
    case ZVFORMAT_GIF:
      return zaravo::WriteGif(image, bytes);
    case ZVFORMAT_PCX:
      return zaravo::WritePcx(image, bytes);
    case ZVFORMAT_TARGA:
      return zaravo::WriteTga(image, bytes);
    case ZVFORMAT_TIFF:
      // The compression is read from the profile at each write, so a choice kept by the option box
      // holds from the next file on.
      return zaravo::WriteTiff(image, TiffCompression(), bytes);
    case ZVFORMAT_PNG:
      return zaravo::WritePng(image, bytes);
    // JPEG is not encoded here because ZvWrite passes it to the helper library, and Photo CD is
    // turned away earlier by its exports flag.
    default:
      return false;
  }
}

// The option boxes: what each shows when it opens, and what OK keeps (false keeps the box
// open).
struct OptionsBox {
  uint16_t id;
  void (*show)(HWND dialog);
  // With a null function OK simply closes the box, as kNoOptionsBox does.
  bool (*keep)(HWND dialog);
};

void ShowJpegOptions(HWND dialog) {
  SetDlgItemInt(dialog, ZVCTL_QUALITY, UINT(JpegQuality()), FALSE);
}
bool KeepJpegOptions(HWND dialog) {
  BOOL valid = FALSE;
  const UINT q = GetDlgItemInt(dialog, ZVCTL_QUALITY, &valid, FALSE);
  if (!valid || q < 1 || q > 100) {
    MessageBox(dialog, "The quality is a number from 1 to 100.", "JPEG Options",
               MB_OK | MB_ICONEXCLAMATION);
    // The focus goes back to the field, and the false answer makes OptionsBoxProc leave the box
    // open for another try.
    SetFocus(GetDlgItem(dialog, ZVCTL_QUALITY));
    return false;
  }
  WriteProfileNumber("JpegQuality", int(q));
  return true;
}
void ShowTiffOptions(HWND dialog) {
  // The profile number is the offset from the first radio button, so the three control ids must
  // stay consecutive: 2 selects 120 + 2 = 122, ZVCTL_PACKBITS.
  CheckRadioButton(dialog, ZVCTL_NONE, ZVCTL_PACKBITS, ZVCTL_NONE + TiffCompression());
}
bool KeepTiffOptions(HWND dialog) {
  // With no button checked, 0 is stored, the same number TiffCompression falls back to.
  int choice = 0;
  for (int i = 0; i < 3; ++i)
    if (IsDlgButtonChecked(dialog, ZVCTL_NONE + i)) choice = i;
  WriteProfileNumber("TiffCompression", choice);
  return true;
}

const OptionsBox kJpegBox = {ZVDLG_JPEG, &ShowJpegOptions, &KeepJpegOptions};
const OptionsBox kTiffBox = {ZVDLG_TIFF, &ShowTiffOptions, &KeepTiffOptions};
const OptionsBox kNoOptionsBox = {ZVDLG_NO_OPTIONS, nullptr, nullptr};

// The box shown (one at a time: they are modal).
const OptionsBox* g_box = nullptr;

BOOL CALLBACK OptionsBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    // The box is found through g_box, as DialogBoxParam is given 0 for its parameter. It has to be
    // set before the dialog is created, because this message arrives during creation.
    if (g_box && g_box->show) g_box->show(dialog);
    return TRUE;
  }
  if (message != WM_COMMAND || (wParam != IDOK && wParam != IDCANCEL)) return FALSE;
  // Returning without EndDialog is what keeps the dialog open when its input was refused. Cancel
  // skips the keep function, so nothing is stored.
  if (wParam == IDOK && g_box && g_box->keep && !g_box->keep(dialog)) return TRUE;
  // This value comes back as the result of DialogBoxParam, where ShowOptionsBox compares it with
  // IDOK.
  EndDialog(dialog, int(wParam));
  return TRUE;
}

// The answer is 1 only when the box was closed with OK. A closed handle, an unknown format, Cancel
// and a dialog that could not be shown all give 0.
int16_t ShowOptionsBox(uint16_t handle, const uint8_t* options, bool exporting) {
  const int16_t format = FormatOf(options);
  if (!IsOpen(handle) || format < 0) return 0;
  const OptionsBox* box = &kNoOptionsBox;
  if (exporting && format == ZVFORMAT_JPEG) box = &kJpegBox;
  if (exporting && format == ZVFORMAT_TIFF) box = &kTiffBox;
  const OptionsBox* outer = g_box;
  g_box = box;
  const int result = DialogBoxParam(platform_ThisModule(), MAKEINTRESOURCE(box->id),
                                    GetActiveWindow(), &OptionsBoxProc, 0);
  // The earlier pointer is put back rather than cleared, so a box that was already up when this
  // one was asked for finds its own functions again.
  g_box = outer;
  return int16_t(result == IDOK);
}

}  // namespace

extern "C" {

int16_t ZvExportOptions(uint16_t handle, uint8_t* options, int16_t, int16_t, uint32_t) {
  return ShowOptionsBox(handle, options, true);
}

// No format has options for reading, so each one gets the box that says so.
int16_t ZvImportOptions(uint16_t handle, uint8_t* options, int16_t, int16_t, uint32_t) {
  return ShowOptionsBox(handle, options, false);
}

int16_t ZvWrite(uint16_t handle, const void* frame, int16_t, int16_t, const char* fileName,
                const uint8_t* options, ZvProgressProc progress, ZvMessageProc message) {
  const int16_t format = FormatOf(options);
  if (!IsOpen(handle) || format < 0 || !kFormats[format].exports || !fileName) return 0;
  Image image;
  // The conversion runs for JPEG too, although the helper is given the frame itself: it turns away
  // what is no frame and supplies the height for the progress calls.
  if (!zaravo::ImageFromFrame(frame, image)) {
    Tell(message, 'I', "The image to write is not a frame.");
    return 0;
  }
  // A zero answer cancels while the file is still untouched, and the user gets no message, having
  // asked for it.
  if (progress && !progress(0, image.height, 1)) return 0;
  bool written = false;
  if (format == ZVFORMAT_JPEG) {
    auto write = reinterpret_cast<JpegWriteProc>(HelperEntry("JPEG_DLL", kJpegWriteEntry));
    if (!write) {
      Tell(message, 'A', "The JPEG library JPEG_DLL.DLL is not available.");
      return 0;
    }
    written = write(frame, fileName, JpegQuality(), message) != 0;
  } else {
    Bytes bytes;
    // The whole file is built in memory first, so a failed encoding leaves a file already on the
    // disk as it was.
    written = Encode(format, image, bytes) && zaravo::WriteWholeFile(fileName, bytes);
  }
  if (!written) {
    Tell(message, 'A', std::string("Could not write the file ") + fileName + ".");
    return 0;
  }
  // The answer is ignored, since the file is complete and there is nothing left to cancel.
  if (progress) progress(image.height, image.height, 1);
  return 1;
}

int16_t ZvPrepareRead(uint16_t handle, const char* fileName, int16_t format, ZvMessageProc message,
                      uint8_t* info) {
  if (!IsOpen(handle) || !fileName || format < 0 || format >= ZVFORMAT_COUNT) return 0;
  // Clearing comes before the open, so a caller whose file cannot be opened finds zeros and no
  // leftovers.
  if (info) std::memset(info, 0, kZvInfoBytes);
  OFSTRUCT of{};
  const HFILE file = OpenFile(fileName, &of, OF_READ | OF_SHARE_DENY_WRITE);
  if (file == HFILE_ERROR) {
    Tell(message, 'A', std::string("Could not open the file ") + fileName + ".");
    return 0;
  }
  // Seeking 0 bytes from the end (origin 2) returns the position there, which is the length of the
  // file. The handle is then closed, and ZvRead opens the file again by name.
  const LONG size = _llseek(file, 0, 2);
  _lclose(file);
  if (info) {
    // Byte 1 stays 0 from the clearing, so FormatOf reads the same format back from the first two
    // bytes. The file size takes bytes 2 to 5.
    info[0] = uint8_t(format);
    std::memcpy(info + 2, &size, 4);
  }
  return 1;
}

int16_t ZvFormat(uint16_t handle, int16_t index, char* description, char* extension,
                 int16_t* canImport, int16_t* canExport) {
  if (!IsOpen(handle) || index < 0 || index >= ZVFORMAT_COUNT) return 0;
  const Format& f = kFormats[index];
  if (description) {
    // strncpy writes no terminator when the text fills the count, hence the zero set by hand in
    // the last byte. Each output pointer may be null if the caller does not want that part.
    std::strncpy(description, f.description, kZvDescriptionBytes - 1);
    description[kZvDescriptionBytes - 1] = '\0';
  }
  if (extension) {
    std::strncpy(extension, f.extension, kZvExtensionBytes - 1);
    extension[kZvExtensionBytes - 1] = '\0';
  }
  if (canImport) *canImport = f.imports ? 1 : 0;
  if (canExport) *canExport = f.exports ? 1 : 0;
  return 1;
}

// Gives back a frame that the caller then owns, or null. Progress runs in steps of 2: 0 before any
// work, 1 once the file is in memory (not for the helper formats) and 2 when the frame is ready. A
// zero answer at any of them ends the read without a message.
void* ZvRead(uint16_t handle, const char* fileName, const uint8_t* options, int32_t,
             ZvProgressProc progress, ZvMessageProc message) {
  const int16_t format = FormatOf(options);
  if (!IsOpen(handle) || format < 0 || !fileName) return nullptr;
  if (progress && !progress(0, 2, 1)) return nullptr;
  void* frame = nullptr;
  if (format == ZVFORMAT_JPEG || format == ZVFORMAT_PHOTOCD) {
    const bool jpeg = format == ZVFORMAT_JPEG;
    FARPROC entry =
        jpeg ? HelperEntry("JPEG_DLL", kJpegReadEntry) : HelperEntry("PCDLIB", kPhotoCdReadEntry);
    if (!entry) {
      Tell(message, 'A',
           jpeg ? "The JPEG library JPEG_DLL.DLL is not available."
                : "The Photo CD library PCDLIB.DLL is not available.");
      return nullptr;
    }
    // A null frame from a helper gets no message here. The helper was given the callback to report
    // with.
    frame = jpeg ? reinterpret_cast<JpegReadProc>(entry)(fileName, message)
                 : reinterpret_cast<PhotoCdReadProc>(entry)(fileName, message);
  } else {
    Bytes bytes;
    if (!zaravo::ReadWholeFile(fileName, bytes)) {
      Tell(message, 'A', std::string("Could not read the file ") + fileName + ".");
      return nullptr;
    }
    if (progress && !progress(1, 2, 1)) return nullptr;
    Image image;
    std::string error, damage;
    if (format == ZVFORMAT_BMP) {
      // Bitmaps go straight into their frame.
      frame = zaravo::ReadBmpAsFrame(bytes.data(), bytes.size(), damage, error);
    } else if (Decode(format, bytes, image, error)) {
      frame = zaravo::FrameFromImage(image, 0);
      if (!frame) error = "not enough memory";
      // Damage is no failure: the frame is kept and the text is shown further down. An error, by
      // contrast, matters only when there is no frame.
      damage = std::move(image.damage);
    }
    if (!frame) {
      Tell(message, 'A',
           std::string("The file ") + fileName + " cannot be read as " +
               kFormats[format].description + ": " + error + ".");
      return nullptr;
    }
    if (!damage.empty()) {
      // What a damaged file holds comes in, and the user hears that it may not be whole.
      Tell(message, 'A',
           std::string("The file ") + fileName + " is damaged: " + damage +
               ". What it holds was read.");
    }
  }
  // By now the frame exists and nobody else holds it, so a cancel at this last step has to free
  // it.
  if (frame && progress && !progress(2, 2, 1)) {
    FreeBitmapFrame(frame);
    return nullptr;
  }
  return frame;
}

// The number of formats is stored even when no handle is free, and it bounds the index for
// ZvFormat. The lowest free slot is taken: with slots 0 and 2 in use the handle is 2. When all 16
// are taken the answer is 0, which IsOpen refuses.
uint16_t ZvOpen(HWND, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t* out) {
  if (out) *out = ZVFORMAT_COUNT;
  for (int i = 0; i < kHandles; ++i)
    if (!g_open[i]) {
      g_open[i] = true;
      return uint16_t(i + 1);
    }
  return 0;
}

// Closing a handle twice gives 0 the second time, unless ZvOpen has handed out the same number in
// between.
int16_t ZvClose(uint16_t handle) {
  if (!IsOpen(handle)) return 0;
  g_open[handle - 1] = false;
  return 1;
}

}  // extern "C"

namespace {

using platform::AsExport;

const platform::ExportEntry kExports[] = {
    {ZVORD_EXPORT_OPTIONS, "ZVEXPORTOPTIONS", AsExport(&ZvExportOptions)},
    {ZVORD_IMPORT_OPTIONS, "ZVIMPORTOPTIONS", AsExport(&ZvImportOptions)},
    {ZVORD_WRITE, "ZVWRITE", AsExport(&ZvWrite)},
    {ZVORD_PREPARE_READ, "ZVPREPAREREAD", AsExport(&ZvPrepareRead)},
    {ZVORD_FORMAT, "ZVFORMAT", AsExport(&ZvFormat)},
    {ZVORD_READ, "ZVREAD", AsExport(&ZvRead)},
    {ZVORD_OPEN, "ZVOPEN", AsExport(&ZvOpen)},
    {ZVORD_CLOSE, "ZVCLOSE", AsExport(&ZvClose)},
};

}  // namespace

INKSTRA_MODULE_PROCS(kExports, nullptr, nullptr)
