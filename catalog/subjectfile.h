// Subject files (.MED): a 4-byte header {signature 1, major 2, minor 0} and records
// {data length: 16, tag: 8, data}: the subject header (10), the string table's pool (40),
// index (50) and hash (60), one file entry (20) per catalogued file followed by its symbol
// entries (30), and the end record (255). Every field is little-endian and read and written
// one by one.
//
// A loaded subject keeps its file open: read/write and denying other writers when it may be
// written, else read-only. Files come from shared catalogs and CDs, so the reader checks
// every count, id and offset and refuses what does not hold (message 20512). A save writes a
// new file beside the old one and puts it in the old one's place only once it is complete.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "catalog/catalogsubject.h"
#include "win/windows.h"

namespace catalog {

enum : uint8_t {
  TAG_SUBJECT_HEADER = 10,
  TAG_FILE_ENTRY = 20,
  TAG_SYMBOL_ENTRY = 30,
  TAG_STRING_POOL = 40,
  TAG_STRING_INDEX = 50,
  TAG_STRING_HASH = 60,
  TAG_END = 255,
};

inline constexpr uint16_t kSubjectSignature = 1;
inline constexpr uint16_t kSubjectHeaderSize = 162;
inline constexpr uint16_t kStringHashSize = 518;
inline constexpr uint16_t kFileEntrySize = 13;
inline constexpr uint16_t kSymbolEntrySize = 9;

// OpenSubjectFile's errors beside OpenFile's.
enum : int16_t {
  SUBJECT_INVALID = -1,
  SUBJECT_INCOMPATIBLE = -2,
  SUBJECT_SHORT_HEADER = -3,
};

// Opens the file with an OpenFile style. OF_CREATE makes it and writes the header of the
// version word; otherwise the header is read and checked (signature, then the version as
// (major, minor) against the program's), and the file's version goes into version. The
// handle, or HFILE_ERROR with error set.
HFILE OpenSubjectFile(const char* path, UINT style, uint16_t& version, uint16_t signature,
                      int16_t& error);
// Reads the subject (reset with its name by the caller) from path; true when the end record
// was reached and everything held. The file stays open in the subject.
bool ReadSubjectFile(CatalogSubject& subject, const char* path);
// Writes the whole subject and reopens it for reading; true when every record was written.
bool WriteSubjectFile(CatalogSubject& subject);
// Rewrites the subject header of an unmodified subject in place.
bool RewriteSubjectHeader(CatalogSubject& subject);
// The record header and data; true when length + 3 bytes were written.
bool WriteSubjectRecord(HFILE file, uint8_t tag, const uint8_t* data, uint16_t length);
void CloseSubjectFile(CatalogSubject& subject);

// The subject's file as it is written: header and records.
std::vector<uint8_t> SubjectFileBytes(CatalogSubject& subject);

enum : uint16_t { ACCESS_WRITE = 1, ACCESS_READ = 2 };
// Which of writing and reading an open (denying nothing) would be allowed.
uint16_t ProbeFileAccess(const char* path);

}  // namespace catalog
