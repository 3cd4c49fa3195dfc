// The standalone show: the player template, each slide's record list, the show header and an
// eight-byte trailer (the header's absolute offset, then "KVTP"). ShowArchiveFile is one open
// container; the error box names the failing step by module and location.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/classlib/archive.h"
#include "showmedia/showarchive.h"
#include "win/windows.h"

namespace showmedia {

enum : uint16_t {
  STR_SHOW_CAPTION = 5500,
  STR_SHOW_COPY_TEMPLATE = 5502,
  STR_SHOW_OPEN_FILE = 5503,
  STR_SHOW_INVALID = 5504,
  STR_SHOW_NO_TEMPLATE = 5506,
  STR_SHOW_OUT_OF_MEMORY = 5507,
  STR_SHOW_TEMPLATE_NAME = 5508,
  STR_SHOW_NEED_DRIVE = 5513,
  STR_SHOW_NO_MASTER = 5514,
  STR_SHOW_CLOSE_PIECE = 5515,
  STR_SHOW_OPEN_PIECE = 5516,
  STR_SHOW_DISK_INFO = 5517,
  STR_SHOW_NO_ROOM = 5518,
  STR_SHOW_WRITE_PIECE = 5519,
  STR_SHOW_INSERT_DISK = 5520,
  STR_SHOW_LOADER_NAME = 5521,
  STR_SHOW_LOAD_STRING = 5522,
  STR_SHOW_OVERWRITE = 5524,
  STR_SHOW_NOT_FOUND = 5533,
  STR_SHOW_EXE_TYPES = 952,
  STR_SHOW_CREATING_ARCHIVE = 956,
  STR_SHOW_SPLITTING_ARCHIVE = 957,
};

inline constexpr char kStandaloneMagic[4] = {'K', 'V', 'T', 'P'};

// The message of the id, a blank and the detail when there is one, then " (module:location)",
// in a box titled "Velaro" with the exclamation icon. The box's result, 0 without the text.
int16_t ShowShowError(uint16_t messageId, uint16_t location, uint16_t module, HWND owner,
                      const char* detail);

struct StandaloneTrailer {
  uint32_t headerOffset = 0;
  char magic[4] = {'K', 'V', 'T', 'P'};
};

// One open container. While it is open the display context it was opened with is the one the
// records realise their pictures with.
struct ShowArchiveFile {
  uint32_t dataOffset = 0;
  std::unique_ptr<CArchive> archive;
  HFILE file = HFILE_ERROR;
  std::string path;
};

// Mode 0 reads (the header comes back in header); any other mode writes over a copy of the
// player template, with the class library's open flags (0x1001 create and write). 0 on any
// failure, with the message shown and the container closed.
int16_t OpenShowArchive(const char* path, uint16_t mode, HDC dc,
                        std::unique_ptr<CScriptInfo>* header, ShowArchiveFile& container);
// Storing: the trailer from the data offset. Then everything is closed.
void CloseShowArchive(ShowArchiveFile& container);
// A failed build: closed without a trailer and the file deleted.
void AbandonShowArchive(ShowArchiveFile& container);

// A support file (the player template, the diskette loader, a media file) found beside the
// program, else by its own path; the name becomes the path found.
int16_t LocateSupportFile(std::string& name);
// Where the program's own support files are looked for (tests point it elsewhere).
void SetSupportDirectory(const std::string& directory);

// Every file of the list copied into the standalone program's directory; an existing target is
// replaced only when the user says so. 0 when a copy fails.
int16_t CopyShowMediaFiles(const char* standalonePath, const std::vector<std::string>& files,
                           HWND owner);

}  // namespace showmedia
