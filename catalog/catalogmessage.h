// The catalog's messages: texts of the string table formatted with their arguments and shown
// in the program's message box with the catalog's caption, and the calls the catalog makes up
// to the program (the message box and the beep before a failure report).
#pragma once

#include <cstdint>
#include <string>

#include "foundation/format.h"
#include "win/wintypes.h"

namespace catalog {

// Message and text ids of the catalog's string table.
enum : uint16_t {
  IDS_CATALOG_CAPTION = 20001,
  IDS_SEARCH_RESULTS = 20003,
  IDS_SUBJECT_EXTENSION = 20004,
  IDS_TEMP_PREFIX = 20006,
  IDS_ALL_SUBJECTS = 20007,
  IDS_NO_POOL_MEMORY = 20009,
  IDS_NO_BUFFER_ACCESS = 20010,
  IDS_NO_TEMP_FILE = 20012,
  IDS_CATALOG_FILE = 20014,
  IDS_LOCATION3_FILE = 20015,
  IDS_INI_EXTENSION = 20016,
  IDS_THUMBS = 20022,
  IDS_THUMB_EXTENSION = 20023,
  IDS_MANAGER_SETTINGS = 20032,
  IDS_CD_MEDIA = 20034,
  IDS_INSTALL_HINT = 20036,
  IDS_MEDIA_PICTURES = 20160,
  IDS_FILE_TYPE_0 = 20200,
  IDS_LOCATION_NAME_0 = 20301,
  IDS_REMOVE_FILE = 20501,
  IDS_SUBJECT_WRITE_DENIED = 20507,
  IDS_SUBJECT_NOT_SAVED = 20508,
  IDS_SUBJECT_NOT_READ = 20509,
  IDS_SUBJECT_LOCKED = 20510,
  IDS_SUBJECT_INVALID = 20512,
  IDS_SUBJECT_INCOMPATIBLE = 20513,
  IDS_FILE_CATALOGUED = 20517,
  IDS_INSERT_DISK = 20523,
  IDS_FILE_UNAVAILABLE = 20524,
  IDS_CANNOT_OPEN_MEDIA = 20525,
  IDS_REPLACE_INSTALLED = 20604,
  IDS_NO_MANIFEST = 20600,
  IDS_NO_ARCHIVE = 20601,
  IDS_NOT_IN_ARCHIVE = 20602,
  IDS_INSTALL_FAILED = 20603,
};

// The text of the catalog's string table (at most 255 characters), empty when it has none.
std::string LoadCatalogText(uint16_t id);

// Sets the caption of the catalog's messages (at most 255 characters); empty gives
// "ClipArt Manager".
void SetCatalogMessageCaption(const char* text);
const std::string& CatalogMessageCaption();

// Formats message id with the argument (one text at most) and shows it with the exclamation
// icon, or the style given; the button pressed.
int16_t ShowCatalogMessage(HWND owner, uint16_t id, const char* argument = nullptr,
                           uint16_t style = 0);
// The beep that comes before a failure report.
void CatalogBeep();

}  // namespace catalog
