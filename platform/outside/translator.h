// The calling interface of the outside vector translators: the translator library
// KELMORA.DLL, the translator modules (*.KMX), the filter library FILTERS.DLL and
// the graphics filters (*.FLT). The program and the stand-ins in platform/outside
// both build on this one header, so that the two sides agree on every entry, the
// blocks handed between them and the records passed by handle.
//
// Blocks that hold pointers (the exchange blocks, the filter requests) are typed
// structs: a pointer takes 8 bytes here, so only their scalar fields keep the
// offsets of the interface. Records without pointers keep their exact bytes: they
// are read and written through the offsets below, little-endian, field by field.
#pragma once

#include <cstddef>
#include <cstdint>

#include "win/windows.h"

// ---------------------------------------------------------------------------
// KELMORA.DLL

// Ordinals by role.
enum : uint16_t {
  KMORD_OPEN_TRANSLATION = 9,    // (mode, file name) -> translation handle
  KMORD_CLOSE_TRANSLATION = 11,  // (handle) -> not 0 when it succeeded
  KMORD_COMPOSE_TRANSFORM = 30,
  KMORD_IDENTITY = 32,
  KMORD_ROTATE = 34,
  KMORD_SCALE = 35,
  KMORD_TRANSLATE = 36,
  KMORD_TRANSFORM_POINTS = 37,
  KMORD_TRANSFORM_VECTORS = 38,
  KMORD_CONVERT_STRING = 58,
  KMORD_ENUM_NODES = 79,
  KMORD_NODE_COUNT = 81,
  KMORD_INCLUDE_FILE = 85,
  KMORD_IMPORT_DEFAULTS = 86,
  KMORD_FONT_REQUEST = 98,
  KMORD_BEST_FONT = 100,
  KMORD_SET_PROGRESS = 150,
  KMORD_HELP_DIRECTORY = 151,
  KMORD_PROGRESS_FUNCTION = 155,
  KMORD_ERROR_BOX = 156,
  KMORD_MESSAGE_HOOK = 157,
  KMORD_SETTINGS_LOCATION = 158,
  // The stand-in's own entries: the modules write their output through the library,
  // which opened the file with the translation, and tests read back the last box.
  KMORD_WRITE_OUTPUT = 200,
  KMORD_OUTPUT_FILE_NAME = 201,
  KMORD_LAST_ERROR_BOX = 202,
};

// The modes of KMORD_OPEN_TRANSLATION.
enum : int16_t { KMMODE_IMPORT = 1, KMMODE_EXPORT = 2 };

// A transformation matrix: x' = m[0] x + m[1] y + m[2], y' = m[3] x + m[4] y + m[5];
// m[6], m[7], m[8] are 0, 0, 1.
struct KmMatrix {
  double m[9];
};

// Sizes of the records handed to the library.
inline constexpr uint32_t kImportAttributeRecordBytes = 368;
inline constexpr uint32_t kHelpDirectoryBytes = 128;

// The progress callback of KMORD_SET_PROGRESS and the library's own progress function
// of KMORD_PROGRESS_FUNCTION: (done, total); the callback answers 0 to stop.
typedef int16_t (*KmProgressProc)(int32_t done, int32_t total);
// The message hook: a severity (0 information, 1 warning, 2 error) and the text.
typedef int16_t (*KmMessageProc)(int16_t severity, const char* text);
// One node of a point vector (two reals of the import's size) and the caller's data;
// 0 stops the enumeration.
typedef int16_t (*KmNodeProc)(const void* node, void* data);

typedef uint16_t (*KmOpenTranslationProc)(int16_t mode, const char* fileName);
typedef int16_t (*KmCloseTranslationProc)(uint16_t translation);
typedef int16_t (*KmSettingsLocationProc)(const char* profileFile, const char* section,
                                          const char* helpKey, const char* librariesKey);
typedef int16_t (*KmMessageHookProc)(KmMessageProc hook);
typedef int16_t (*KmSetProgressProc)(int16_t interval, int32_t total, KmProgressProc callback);
typedef int16_t (*KmHelpDirectoryProc)(char* buffer, int16_t size);
typedef int16_t (*KmErrorBoxProc)(uint16_t owner, const char* text, int16_t helpContext,
                                  int16_t style, const char* helpFile);
typedef KmProgressProc (*KmProgressFunctionProc)(void);
typedef int16_t (*KmImportDefaultsProc)(uint8_t* record);
typedef void (*KmIdentityProc)(KmMatrix* matrix);
typedef void (*KmRotateProc)(KmMatrix* matrix, double degrees, double centreX, double centreY);
typedef void (*KmScaleProc)(KmMatrix* matrix, double sx, double sy, double centreX, double centreY);
typedef void (*KmTranslateProc)(KmMatrix* matrix, double x, double y);
typedef void (*KmTransformPairsProc)(const KmMatrix* matrix, double* pairs, int16_t count);
// Composes the matrix with an element transform (kElementTransformBytes).
typedef void (*KmComposeTransformProc)(KmMatrix* matrix, const uint8_t* elementTransform);
typedef int16_t (*KmConvertStringProc)(char* destination, const char* source, int16_t length);
typedef int16_t (*KmNodeCountProc)(uint16_t vector);
typedef int16_t (*KmEnumNodesProc)(uint16_t vector, int32_t position, KmNodeProc callback,
                                   void* data);
typedef int16_t (*KmIncludeFileProc)(uint16_t exchangeBlock, const char* fileName);
typedef int16_t (*KmFontRequestProc)(int16_t value, void* request);
typedef int16_t (*KmBestFontProc)(const void* request, const void* fonts, int16_t count,
                                  int16_t one);
// The stand-in's own: 1 when every byte was written; a failed write makes the close
// of the translation answer 0.
typedef int16_t (*KmWriteOutputProc)(uint16_t translation, const void* bytes, int32_t count);
typedef int16_t (*KmOutputFileNameProc)(uint16_t translation, char* buffer, int16_t size);

// What the last error box showed (KMORD_LAST_ERROR_BOX fills it; 0 when none was).
struct KmErrorBoxRecord {
  uint16_t owner;
  int16_t helpContext;
  int16_t style;
  char text[256];
  char helpFile[260];
};
typedef int16_t (*KmLastErrorBoxProc)(KmErrorBoxRecord* record);

// The point vectors, bound by name: a vector of nodes of nodeSize bytes (16: two
// doubles), filled node by node and freed by its creator.
typedef uint16_t (*NewVirtualVectorProc)(int16_t nodeSize, int16_t zero1, int16_t zero2);
typedef int16_t (*AddVectorNodeProc)(uint16_t vector, const void* node);
typedef int16_t (*FreeVirtualVectorProc)(uint16_t vector);
#define KM_NEW_VIRTUAL_VECTOR "NewVirtualVector"
#define KM_ADD_VECTOR_NODE "AddVectorNode"
#define KM_FREE_VIRTUAL_VECTOR "FreeVirtualVector"

// ---------------------------------------------------------------------------
// Translator modules (*.KMX)

enum : uint16_t {
  KMXORD_FORMAT_COUNT = 1,
  KMXORD_GET_FORMAT = 2,
  KMXORD_BEGIN = 3,
  KMXORD_FINISH = 4,
  KMXORD_OPTIONS = 6,
};
enum : int16_t { KMXOPT_SIZE = 0, KMXOPT_DIALOG = 4 };

// The job entry a module hands back from its begin call: the export's record writer
// calls it with the job value and the handle of each record block.
typedef int16_t (*KmxJobEntry)(uint16_t jobValue, uint16_t block);
// The caller's callbacks: the yield (answers 0 to stop) and the messages.
typedef int16_t (*TranslatorYieldProc)(int16_t value);

typedef int16_t (*KmxFormatCountProc)(void);
typedef int16_t (*KmxGetFormatProc)(int16_t index, uint8_t* formatRecord);
typedef int16_t (*KmxBeginProc)(uint16_t exchangeBlock, uint16_t* jobValue, KmxJobEntry* jobEntry,
                                uint16_t translation, int16_t format, uint16_t instance,
                                int16_t zero1, int16_t zero2);
typedef int16_t (*KmxFinishProc)(uint16_t jobValue, int16_t format);
typedef int16_t (*KmxOptionsProc)(uint8_t* formatRecord, int16_t mode, void* buffer);

// TranslatorFormatRecord: one format of a module, 202 bytes.
inline constexpr uint32_t kFormatRecordBytes = 202;
enum : uint32_t {
  TFR_PATH = 2,           // 129 bytes, NUL-terminated
  TFR_DIRECTION = 131,    // word: 0 imported, 1 exported
  TFR_FLAGS = 133,        // byte
  TFR_NUMBER = 134,       // word, 1-based within the module
  TFR_INSTANCE = 138,     // word
  TFR_DESCRIPTION = 140,  // 50 bytes, NUL-terminated
  TFR_EXTENSION = 190,    // 4 bytes
};
inline constexpr uint32_t kFormatPathBytes = 129;
inline constexpr uint32_t kFormatDescriptionBytes = 50;
inline constexpr uint32_t kFormatExtensionBytes = 4;
// Bits of the format flag byte.
enum : uint8_t {
  TFRFLAG_FLAG01 = 0x01,
  TFRFLAG_GRADIENTS = 0x02,
  TFRFLAG_WIDE_LINES = 0x08,
  TFRFLAG_COMPOUNDS = 0x10,
  TFRFLAG_OPTIONS = 0x20,
  TFRFLAG_EXTENDED = 0x40,
};

// The block of one module export (60 bytes of movable memory in the interface).
struct ExportExchangeBlock {
  uint16_t self;  // its own global handle
  uint16_t reserved2;
  uint16_t instance;  // the module's instance handle
  uint16_t reserved6;
  uint16_t jobValue;  // filled by the module's begin call
  uint16_t reserved10[3];
  KmxJobEntry jobEntry;  // filled by the module's begin call
  TranslatorYieldProc yield;
  KmMessageProc message;
};
static_assert(offsetof(ExportExchangeBlock, self) == 0);
static_assert(offsetof(ExportExchangeBlock, instance) == 4);
static_assert(offsetof(ExportExchangeBlock, jobValue) == 8);
static_assert(offsetof(ExportExchangeBlock, jobEntry) == 16);

// The block of one module import.
struct ImportExchangeBlock {
  uint16_t self;
  uint16_t instance;
  uint16_t reserved4;
  uint16_t jobValue;     // filled by the module
  uint16_t importState;  // the handle of the import state block
  uint16_t reserved10[3];
  int16_t (*readRecords)(uint16_t argument, uint16_t block);
  KmxJobEntry jobEntry;  // filled by the module
  TranslatorYieldProc yield;
  KmMessageProc message;
  int16_t format;
  int16_t reserved50[3];
  void* catchBuffer;
  int16_t one;  // 1
};
static_assert(offsetof(ImportExchangeBlock, self) == 0);
static_assert(offsetof(ImportExchangeBlock, instance) == 2);
static_assert(offsetof(ImportExchangeBlock, jobValue) == 6);
static_assert(offsetof(ImportExchangeBlock, importState) == 8);
static_assert(offsetof(ImportExchangeBlock, readRecords) == 16);

// ---------------------------------------------------------------------------
// The filter library FILTERS.DLL and the graphics filters (*.FLT)

enum : uint16_t {
  FLTORD_LOG_CALLBACK = 2,
  FLTORD_FIRST_FILTER = 5,
  FLTORD_NEXT_FILTER = 6,
  FLTORD_MESSAGE_FORMAT = 9,
};
typedef void (*FilterLogProc)(const char* line);
typedef int16_t (*FltLogCallbackProc)(const char* directory, FilterLogProc log);
typedef int16_t (*FltFilterInfoProc)(uint8_t* info, int16_t zero);
typedef int16_t (*FltMessageFormatProc)(int16_t code, char* buffer);

// FilterInfoRecord: one installed graphics filter, 79 bytes.
inline constexpr uint32_t kFilterInfoBytes = 79;
enum : uint32_t {
  FIR_DESCRIPTION = 0,  // 51 bytes
  FIR_EXTENSION = 51,   // 4 bytes
  FIR_FILE = 55,        // 15 bytes
  FIR_FLAGS = 70,       // byte
};
enum : uint8_t { FIRFLAG_EXPORTS = 0x01, FIRFLAG_SETUP_DIALOG = 0x04 };

#define FLT_CREATE_SETUP "CREATESETUP"
#define FLT_DESTROY_SETUP "DESTROYSETUP"
#define FLT_EDIT_SETUP "EDITSETUP"
#define FLT_IMPORT_FILE "IMPORTFILE"
// The stand-in filters' own: the settings prefix a set-up was made with.
#define FLT_SETUP_PREFIX "SETUPPREFIX"
typedef int16_t (*FltSetupPrefixProc)(uint16_t setup, char* buffer, int16_t size);

// A filter's message: the code (its text from FLTMESSAGEFORMAT), the type (1 and 2 warnings,
// 3 an error) and ten values for the text. The answer is 1 when the filter is to stop.
typedef int16_t (*FilterMessageProc)(int16_t code, int16_t type, const int16_t* values);

struct FilterCallbackRecord {
  uint16_t zero0;
  uint16_t statusWindow;
  int16_t (*progress)(int16_t percent);
  int16_t (*record)(int16_t operation, void* data, int32_t size);
  FilterMessageProc message;
  uint8_t zeros[20];
};
struct FilterImportRequest {
  uint16_t zero0;
  uint16_t setup;
  uint16_t zero4;
  const char* empty[3];
  FilterCallbackRecord* callbacks;
};
static_assert(offsetof(FilterImportRequest, setup) == 2);
static_assert(offsetof(FilterImportRequest, zero4) == 4);
static_assert(offsetof(FilterCallbackRecord, statusWindow) == 2);

// The operations of the record callback of a filter import: the filter delivers the
// picture as CGM elements.
enum : int16_t {
  CGMOP_PREPARE = 0,     // record: a CgmPrepareRecord
  CGMOP_READ_REPLY = 1,  // record: the destination, count: the bytes wanted
  CGMOP_ELEMENT = 2,     // record: the element, count: its bytes in all
  CGMOP_FINISH = -1,
  CGMOP_VERSION = -2,  // record: a word that receives the CGI library's version
};
typedef int16_t (*FilterRecordProc)(int16_t operation, void* record, int32_t count);

// What the filter hands over when it prepares an import; the program writes the sizes of
// the buffers it granted back.
struct CgmPrepareRecord {
  uint16_t reserved0[3];
  int16_t value6;
  const char* importName;
  const char* texts[4];
  uint16_t replyBytes;
  uint16_t reserved34[2];
  uint16_t secondBytes;
  uint16_t reserved40[3];
  int32_t value46;
};
static_assert(offsetof(CgmPrepareRecord, value6) == 6);
static_assert(offsetof(CgmPrepareRecord, importName) == 8);

// An element as the library lays it out: the code (class * 256 + id), the data length in
// bytes, then the data, little-endian: 16-bit integers and VDC values, colours as red, green
// and blue bytes, reals as doubles, texts as a 16-bit length and the characters.
inline constexpr uint32_t kCgmElementHeaderBytes = 4;

typedef uint16_t (*FltCreateSetupProc)(uint16_t instance, int16_t zero1, int16_t zero2,
                                       const char* title, const char* prefix);
typedef int16_t (*FltEditSetupProc)(uint16_t setup, int16_t zero1, int16_t zero2, HWND owner);
typedef int16_t (*FltDestroySetupProc)(uint16_t setup);
typedef int16_t (*FltImportFileProc)(int16_t zero1, int16_t zero2, const char* outputFilter,
                                     const char* outputFile, const char* sourceFile,
                                     FilterImportRequest* request);

// ---------------------------------------------------------------------------
// The records of the translator record stream that travel by handle

// ExportParameterRecord, 377 bytes.
inline constexpr uint32_t kExportParameterBytes = 377;
enum : uint32_t {
  EPR_PAGE_WIDTH = 0,   // six words: width, height, left, right, top, bottom margin
  EPR_EXTENTS = 12,     // four reals: left, top, right, bottom
  EPR_BACKGROUND = 44,  // red, green, blue
  EPR_WIDE_LINES = 48,
  EPR_EXTENDED = 50,
  EPR_GRADIENTS = 52,
  EPR_FLAG10 = 56,
  EPR_FLAG01 = 58,
  EPR_GRADIENT_COUNT = 60,
  EPR_GRADIENT_TABLE = 62,  // entries of 5 bytes: kind, centre x, centre y, angle word
};
inline constexpr uint16_t kGradientTableEntries = 63;
inline constexpr uint32_t kGradientEntryBytes = 5;

// LayerInfoBlock, 265 bytes.
inline constexpr uint32_t kLayerInfoBytes = 265;
enum : uint32_t {
  LIB_NUMBER = 0,
  LIB_NAME = 2,  // at most 255 characters, zero-padded
  LIB_FLAG = 257,
  LIB_VISIBLE = 259,
  LIB_SYMBOLS = 261,  // dword
};
inline constexpr uint32_t kLayerNameBytes = 255;

// SymbolNameBlock: at most 31 characters, zero-padded.
inline constexpr uint32_t kSymbolNameBytes = 31;

// BitmapBlock: 16 words.
inline constexpr uint32_t kBitmapBlockBytes = 32;
enum : uint32_t {
  BMB_BITMAP = 2,  // the word of the device bitmap's handle
  BMB_SOURCE = 3,  // words 3-6: left, top, right, bottom (inclusive)
  BMB_DEST = 7,    // words 7-10: left, top, right, bottom
  BMB_BITS_PIXEL = 11,
  BMB_ROW_BYTES = 12,
  BMB_PLANES = 13,
  BMB_HEIGHT = 14,
  BMB_WIDTH = 15,
};

// TextRunBlock, 46 bytes.
inline constexpr uint32_t kTextRunBytes = 46;
enum : uint32_t {
  TRB_X = 0,
  TRB_Y = 8,
  TRB_STYLE = 16,
  TRB_HALIGN = 18,
  TRB_VALIGN = 19,
  TRB_ANGLE = 22,  // or, with the text-bounds override, the extent's two words
  TRB_EM_HEIGHT = 30,
  TRB_WIDTH = 38,
};

// ElementTransform: a kind word and seven reals, 58 bytes.
inline constexpr uint32_t kElementTransformBytes = 58;
inline constexpr uint16_t kElementTransformKind = 0x0123;
