// The diskette archive writer and splitter.
#include "showmedia/diskettes.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "foundation/byteorder.h"
#include "foundation/cancelrequest.h"
#include "foundation/crc32.h"
#include "foundation/filelib.h"
#include "foundation/units.h"
#include "showmedia/proppak.h"
#include "showmedia/showarchive.h"
#include "showmedia/showcontainer.h"
#include "stream/lzhcoder.h"

namespace showmedia {

namespace {

constexpr uint16_t kModuleDiskettes = 6;
constexpr char kArchiveMagic[10] = {'P', 'K', 'D', ' ', ' ', '2', '.', '0', 0x1A, 0};
constexpr char kMemberMagic[4] = {'R', 'S', 'W', '!'};
// Stands where the next member header would begin. It also serves as the provisional signature of
// a member still being written.
constexpr char kEndMarker[4] = {'N', 'O', 'M', 'O'};
constexpr uint32_t kCopyBufferSize = 2048;

bool WriteAll(HFILE file, const void* bytes, uint32_t count) {
  // A count of zero must not reach _lwrite, which would cut or extend the file at its current
  // position.
  return count == 0 || _lwrite(file, bytes, UINT(count)) == UINT(count);
}
bool ReadAll(HFILE file, void* bytes, uint32_t count) {
  // A short read at the end of the file counts as failure, just as a read error does.
  return _lread(file, bytes, UINT(count)) == UINT(count);
}

HFILE OpenFlags(const char* path, UINT flags) {
  OFSTRUCT of{};
  return OpenFile(path, &of, flags);
}

// Besides the magic and format, bytes 12 hold the member count, 14 the offset of the end marker,
// 18 the name of a continuing piece and 31 the sum of uncompressed sizes. A new archive has no
// members, so its end lies right behind the header.
void NewArchiveHeader(ArchiveHeader& h) {
  h.fill(0);
  std::memcpy(h.data(), kArchiveMagic, 10);
  foundation::PutLe16(&h[10], kArchiveFormat);
  foundation::PutLe32(&h[14], kArchiveHeaderSize);
}

bool ValidArchiveHeader(const ArchiveHeader& h) {
  // Compares nine of the ten magic bytes; the closing zero is not checked.
  return std::memcmp(h.data(), kArchiveMagic, 9) == 0 && foundation::Le16(&h[10]) == kArchiveFormat;
}

std::string Message(uint16_t id, const char* builtin) {
  return foundation::LoadProgramString(id, builtin);
}

void Report(uint16_t id, uint16_t location, const DisketteJob& job, const char* detail = nullptr) {
  ShowShowError(id, location, kModuleDiskettes, job.owner, detail);
}

// Carries the job to the coder's callbacks, which capture nothing and receive it as their context
// pointer.
struct EncodeState {
  DisketteJob* job;
  bool failed = false;
};

}  // namespace

// Called between blocks of work so that the progress dialog repaints and a cancel request is
// noticed. It only raises the flag; the running loops test it and stop themselves.
void PumpDialogMessages(HWND dialog) {
  MSG msg;
  if (!dialog) {
    // Without a dialog the queue is merely peeked at, and its messages stay there for their owner.
    PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE);
    return;
  }
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // PM_REMOVE has taken the quit message out of the queue, so it is posted again for the outer
      // message loop. Returning at once keeps this loop from fetching it a second time.
      PostQuitMessage(int(msg.wParam));
      ShowCancelFlag() = 1;
      return;
    }
    // Escape is caught ahead of IsDialogMessage, so it cancels whichever window has the focus.
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
      ShowCancelFlag() = 1;
      continue;
    }
    const bool input = (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) ||
                       (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST);
    // Keyboard and mouse input for windows other than the dialog and its children is dropped,
    // which makes the dialog act as modal while work goes on. If the dialog is gone, all such
    // input is dropped.
    if (input && !IsWindow(dialog)) continue;
    if (input && msg.hwnd != dialog && !IsChild(dialog, msg.hwnd)) continue;
    if (IsWindow(dialog) && IsDialogMessage(dialog, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

void SetProgress(uint32_t percent, HWND dialog) {
  if (dialog && IsWindow(dialog))
    SendDlgItemMessage(dialog, 10, 0x613, WPARAM(std::min<uint32_t>(percent, 100)), 1);
}

// A zero stringId shows the title kept from the last nonzero call. Every call also resets the bar
// and clears the cancel flag, so a caller must test for a pending cancel before starting a new
// phase with it.
void SetProgressTitle(uint16_t stringId, HWND dialog) {
  static uint16_t kept = 0;
  if (stringId) kept = stringId;
  if (dialog && IsWindow(dialog) && kept) {
    const std::string title = foundation::LoadProgramString(kept, "");
    if (!title.empty()) SetWindowText(dialog, title.c_str());
  }
  SetProgress(0, dialog);
  ShowCancelFlag() = 0;
}

int16_t& ShowCancelFlag() {
  return foundation::CancelRequestFlag();
}

// With 2048-byte clusters, 5000 bytes become 3 clusters or 6144 bytes. A cluster size of 0 returns
// the size unchanged rather than dividing by zero.
uint32_t RoundUpToCluster(uint32_t size, uint32_t clusterSize) {
  if (clusterSize == 0) return size;
  return (size + clusterSize - 1) / clusterSize * clusterSize;
}

std::string ArchivePieceName(const char* directory, const char* baseName, uint16_t disk) {
  char name[32];
  // The base name is cut to eight characters and the disk number becomes the extension:
  // "presentation" and disk 2 give "presenta.002".
  std::snprintf(name, sizeof name, "%.8s.%03u", baseName, unsigned(disk));
  char out[300] = {};
  foundation::AppendBackslash(out, directory, name);
  return out;
}

// On success the caller owns the open handle, positioned behind the end marker; on failure it is
// already closed. The optional header receives a copy of what was written.
HFILE CreateMasterArchive(const char* path, ArchiveHeader* header) {
  HFILE file = OpenFlags(path, OF_CREATE | OF_READWRITE);
  if (file == HFILE_ERROR) return HFILE_ERROR;
  ArchiveHeader h;
  NewArchiveHeader(h);
  if (!WriteAll(file, h.data(), kArchiveHeaderSize) || !WriteAll(file, kEndMarker, 4)) {
    _lclose(file);
    return HFILE_ERROR;
  }
  if (header) *header = h;
  return file;
}

// Compresses input from its current position to output's, then fills size and checksum into
// job.memberHeader. The caller must write that header itself, and both handles stay open. The
// job's per-member state is reset here, while bytesRead runs on across files.
bool StoreMemberData(HFILE input, HFILE output, uint16_t* error, DisketteJob& job) {
  job.input = input;
  job.output = output;
  job.crc = 0;
  job.outputCount = 0;
  job.errorCode = 0;
  job.outputBuffer.clear();
  job.outputBuffer.reserve(kEncodeBufferSize);
  EncodeState state{&job};
  const bool encoded = stream::EncodeLZHBlock(
      [](uint8_t* buffer, uint32_t count, void* context) -> int32_t {
        auto* s = static_cast<EncodeState*>(context);
        DisketteJob& j = *s->job;
        const UINT n = _lread(j.input, buffer, UINT(std::min<uint32_t>(count, 0xFFFF)));
        if (n == UINT(HFILE_ERROR)) {
          j.errorCode = DISKERR_READ;
          return -1;
        }
        j.bytesRead += n;
        // The checksum covers the source bytes before compression.
        j.crc = foundation::UpdateCrc32(j.crc, buffer, n);
        if (j.totalSize)
          SetProgress(uint32_t(uint64_t(j.bytesRead) * 100 / j.totalSize), j.progressDialog);
        PumpDialogMessages(j.progressDialog);
        // Returning -1 stops the coder; the code set here lets the caller tell a cancel from a
        // read error.
        if (ShowCancelFlag()) {
          j.errorCode = DISKERR_CANCELLED;
          return -1;
        }
        return int32_t(n);
      },
      [](uint8_t byte, int16_t flag, void* context) -> int16_t {
        auto* s = static_cast<EncodeState*>(context);
        DisketteJob& j = *s->job;
        // A nonzero flag means flush: the byte is not data, and whatever is still buffered is
        // written even though the buffer is not full.
        if (!flag) j.outputBuffer.push_back(byte);
        if (j.outputBuffer.size() >= kEncodeBufferSize || (flag && !j.outputBuffer.empty())) {
          if (!WriteAll(j.output, j.outputBuffer.data(), uint32_t(j.outputBuffer.size()))) {
            j.errorCode = DISKERR_WRITE;
            return 0;
          }
          j.outputCount += uint32_t(j.outputBuffer.size());
          j.outputBuffer.clear();
        }
        return 1;
      },
      int16_t(job.coderParameter), &state);
  job.outputBuffer = {};
  if (!encoded) {
    // A failure that neither callback explained is recorded as a write error, so the caller never
    // gets a failure with code 0.
    if (!job.errorCode) job.errorCode = DISKERR_WRITE;
    if (error) *error = job.errorCode;
    return false;
  }
  // The end marker signature is replaced by the member one only now that all data has been
  // written.
  std::memcpy(job.memberHeader.data(), kMemberMagic, 4);
  foundation::PutLe32(&job.memberHeader[4], job.outputCount);
  foundation::PutLe16(&job.memberHeader[8], 1);
  foundation::PutLe32(&job.memberHeader[10], job.crc);
  // The marker follows the data directly, where the archive header's new end offset will point.
  if (!WriteAll(output, kEndMarker, 4)) {
    job.errorCode = DISKERR_WRITE;
    if (error) *error = job.errorCode;
    return false;
  }
  return true;
}

// Adds one file to the master archive, creating the archive if it does not exist, and returns the
// offset of the member's header. 0 means failure, which is unambiguous because members start
// behind the archive header. Data goes in first, then the finished member header, and the archive
// header last.
uint32_t AppendArchiveFile(const char* archivePath, const char* filePath, uint16_t* error,
                           DisketteJob& job) {
  char name[260] = {}, ext[260] = {};
  foundation::SplitPath(filePath, nullptr, nullptr, name, ext);
  const std::string memberName = std::string(name) + ext;
  // A member's name is a DOS name of at most twelve characters.
  if (memberName.empty() || memberName.size() > 12) {
    if (error) *error = DISKERR_READ;
    return 0;
  }
  MemberHeader& mh = job.memberHeader;
  mh.fill(0);
  // Until the data is complete the member carries the end marker as its signature, so the place
  // still reads as the end of the archive.
  std::memcpy(mh.data(), kEndMarker, 4);
  // Byte 14 is the part number and 15 the following part's, equal when no part follows. An unsplit
  // member is therefore 1 and 1; WriteDisketteArchive renumbers them.
  mh[14] = 1;
  mh[15] = 1;
  mh[26] = uint8_t(memberName.size());
  foundation::FileStamp stamp{};
  // If the file's date cannot be read, the stamp fields stay zero and the file is stored all the
  // same.
  if (foundation::GetFileDateTime(filePath, &stamp) == 0) {
    mh[20] = stamp.hour;
    mh[21] = stamp.minute;
    foundation::PutLe16(&mh[22], stamp.year);
    mh[24] = stamp.month;
    mh[25] = stamp.day;
  }
  HFILE input = OpenFlags(filePath, OF_READ);
  if (input == HFILE_ERROR) {
    if (error) *error = DISKERR_READ;
    return 0;
  }
  // Seeking to the end yields the uncompressed size; the rewind is needed because StoreMemberData
  // reads from the current position.
  const LONG size = _llseek(input, 0, 2);
  _llseek(input, 0, 0);
  foundation::PutLe32(&mh[16], uint32_t(size));

  ArchiveHeader header;
  HFILE archive = foundation::FileExists(archivePath) == 1
                      ? OpenFlags(archivePath, OF_READWRITE)
                      : CreateMasterArchive(archivePath, nullptr);
  uint32_t offset = 0;
  if (archive != HFILE_ERROR) {
    const LONG archiveSize = _llseek(archive, 0, 2);
    _llseek(archive, 0, 0);
    // The next member goes where the end marker stands: after the header, within the file.
    if (!ReadAll(archive, header.data(), kArchiveHeaderSize) || !ValidArchiveHeader(header) ||
        foundation::Le32(&header[14]) < kArchiveHeaderSize ||
        foundation::Le32(&header[14]) > uint32_t(archiveSize)) {
      if (error) *error = DISKERR_BAD_ARCHIVE;
    } else {
      offset = foundation::Le32(&header[14]);
      bool ok = _llseek(archive, LONG(offset), 0) == LONG(offset) &&
                WriteAll(archive, mh.data(), kMemberHeaderSize) &&
                WriteAll(archive, memberName.data(), uint32_t(memberName.size())) &&
                StoreMemberData(input, archive, error, job);
      // The header goes out a second time, now with the compressed size and checksum that
      // StoreMemberData put into it.
      ok = ok && _llseek(archive, LONG(offset), 0) == LONG(offset) &&
           WriteAll(archive, mh.data(), kMemberHeaderSize);
      if (ok) {
        foundation::PutLe32(&header[14], offset + kMemberHeaderSize + uint32_t(memberName.size()) +
                                             foundation::Le32(&mh[4]));
        foundation::PutLe16(&header[12], uint16_t(foundation::Le16(&header[12]) + 1));
        foundation::PutLe32(&header[31], foundation::Le32(&header[31]) + uint32_t(size));
        // This write makes the member count: until it happens, the header on disk still names the
        // old end.
        ok = _llseek(archive, 0, 0) == 0 && WriteAll(archive, header.data(), kArchiveHeaderSize);
      }
      if (!ok) {
        // A code stored by StoreMemberData is kept. A nonzero value passed in would be kept too,
        // so the caller zeroes error before each call.
        if (error && !*error) *error = job.errorCode ? job.errorCode : uint16_t(DISKERR_WRITE);
        // The header still names the old end: the end marker goes back there.
        if (_llseek(archive, LONG(offset), 0) == LONG(offset)) {
          WriteAll(archive, kEndMarker, 4);
          // Cuts off the bytes of the unfinished member behind the restored marker.
          foundation::TruncateFileAtPosition(archive);
        }
        offset = 0;
      }
    }
    _lclose(archive);
  } else if (error) {
    *error = DISKERR_WRITE;
  }
  _lclose(input);
  return offset;
}

// Adds a file to the job once and its size to the total. A file that cannot be located is reported
// to the user, but one that cannot be opened returns false silently.
bool AddDisketteFile(const std::string& path, DisketteJob& job) {
  std::string found = path;
  if (!LocateSupportFile(found)) {
    char text[400];
    std::snprintf(text, sizeof text, Message(STR_SHOW_NOT_FOUND, "Unable to find file %s").c_str(),
                  path.c_str());
    MessageBox(job.owner, text, Message(STR_SHOW_CAPTION, "Velaro").c_str(), MB_ICONEXCLAMATION);
    return false;
  }
  // Compared without case and after locating, so media used on several slides is stored and
  // counted once. A repeat is a success.
  for (const std::string& known : job.files)
    if (lstrcmpi(known.c_str(), found.c_str()) == 0) return true;
  HFILE file = OpenFlags(found.c_str(), OF_READ);
  if (file == HFILE_ERROR) return false;
  job.files.push_back(found);
  // A failed seek answers -1, which would add about 4 GB to the total if it were not raised to 0.
  job.totalSize += uint32_t(std::max<LONG>(_llseek(file, 0, 2), 0));
  _lclose(file);
  return true;
}

namespace {

// One split's state: the open piece, its header and free room.
struct Splitter {
  // WriteDisketteArchive fills the first five fields by position, so their order matters. The job
  // is held by reference and must outlive the split.
  DisketteJob& job;
  std::string directory;
  std::string baseName;
  char drive;
  bool removable;
  // HFILE_ERROR means no piece is open; OpenNext and ClosePiece keep this in step.
  HFILE piece = HFILE_ERROR;
  ArchiveHeader header{};
  // Room left for member headers, names and data, with the archive header, loader and end marker
  // already set aside.
  uint32_t freeSpace = 0;
  uint16_t disk = 0;
  std::vector<uint8_t> buffer;

  bool Prompt(uint16_t number) {
    if (!removable) return true;
    char text[200];
    std::snprintf(text, sizeof text,
                  Message(STR_SHOW_INSERT_DISK, "Please insert disk %d into drive %c:").c_str(),
                  int(number), drive);
    return MessageBox(job.owner, text, Message(STR_SHOW_CAPTION, "Velaro").c_str(), 0x31) == IDOK;
  }

  // With the header, the end marker and the final count, end offset and continuation name are
  // written, which are not known until the piece is full. Without it, the piece is just closed, as
  // for an abandoned split.
  bool ClosePiece(bool withHeader) {
    bool ok = true;
    if (withHeader) {
      const uint32_t next = foundation::Le32(&header[14]);
      ok = _llseek(piece, LONG(next), 0) == LONG(next) && WriteAll(piece, kEndMarker, 4) &&
           _llseek(piece, 0, 0) == 0 && WriteAll(piece, header.data(), kArchiveHeaderSize);
    }
    // The close comes first in the expression so that the handle is released even when a write
    // failed.
    ok = _lclose(piece) != HFILE_ERROR && ok;
    piece = HFILE_ERROR;
    return ok;
  }

  // Opens the piece of the next disk; false ends the split (its message shown).
  bool OpenNext(const ArchiveHeader& master) {
    // Raised once, outside the loop, so that a retry with another disk asks for the same number.
    // The first piece is 1.
    ++disk;
    for (;;) {
      if (!Prompt(disk)) return false;
      const std::string path = ArchivePieceName(directory.c_str(), baseName.c_str(), disk);
      if (foundation::FileExists(path.c_str()) == 1) {
        char text[400];
        std::snprintf(text, sizeof text,
                      Message(STR_SHOW_OVERWRITE, "File %s already exists.  Overwrite?").c_str(),
                      path.c_str());
        if (MessageBox(job.owner, text, Message(STR_SHOW_CAPTION, "Velaro").c_str(), 0x34) !=
            IDYES) {
          // Another disk can be put in a removable drive; a fixed one stays as it is.
          if (removable) continue;
          return false;
        }
      }
      // Creating the file before measuring free space empties an old piece of that name, so its
      // room counts as free.
      piece = OpenFlags(path.c_str(), OF_CREATE | OF_READWRITE);
      if (piece == HFILE_ERROR) {
        Report(STR_SHOW_OPEN_PIECE, 1445, job);
        return false;
      }
      const char root[4] = {drive, ':', '\\', 0};
      uint32_t sectors = 0, bytes = 0, freeClusters = 0, total = 0;
      if (!foundation::GetDiskFreeSpaceInfo(root, &sectors, &bytes, &freeClusters, &total)) {
        Report(STR_SHOW_DISK_INFO, 1477, job);
        ClosePiece(false);
        return false;
      }
      // Multiplied in 64 bits and capped at 2147483647, the largest offset a signed LONG can hold.
      // 600000 clusters of 8 sectors of 512 bytes are 2457600000 bytes and are capped.
      const uint64_t freeBytes =
          std::min<uint64_t>(uint64_t(freeClusters) * sectors * bytes, 0x7FFFFFFF);
      const uint32_t cluster = sectors * bytes;
      uint32_t reserve = 0;
      std::string loader;
      // Only the first disk carries the loader program. Its size is rounded to whole clusters
      // because that is the space a file takes up on disk.
      if (disk == 1) {
        loader = Message(STR_SHOW_LOADER_NAME, "");
        if (loader.empty()) {
          Report(STR_SHOW_LOAD_STRING, 1524, job);
          ClosePiece(false);
          return false;
        }
        // LocateSupportFile may rewrite loader, so the name asked for is kept for the message.
        const std::string named = loader;
        if (!LocateSupportFile(loader)) {
          Report(STR_SHOW_NO_TEMPLATE, 1513, job, named.c_str());
          ClosePiece(false);
          return false;
        }
        HFILE file = OpenFlags(loader.c_str(), OF_READ);
        if (file == HFILE_ERROR) {
          Report(STR_SHOW_OPEN_FILE, 1540, job, loader.c_str());
          ClosePiece(false);
          return false;
        }
        reserve = RoundUpToCluster(uint32_t(std::max<LONG>(_llseek(file, 0, 2), 0)), cluster);
        _lclose(file);
      }
      // The longest member name is assumed, since the next member's name is not known here.
      const uint32_t nameLength = 12;
      if (freeBytes < uint64_t(reserve) + nameLength + kPieceReserve + kArchiveHeaderSize + 4) {
        Report(STR_SHOW_NO_ROOM, 1578, job);
        // The piece is closed before it is deleted. A removable drive then gets another try with
        // the same disk number, while a fixed one ends the split.
        if (!ClosePiece(false)) Report(STR_SHOW_CLOSE_PIECE, 1589, job);
        foundation::DeleteFileByName(path.c_str());
        if (removable) continue;
        return false;
      }
      if (disk == 1) {
        char fileName[260] = {};
        foundation::SplitPath(loader.c_str(), nullptr, nullptr, fileName, nullptr);
        char target[300] = {};
        foundation::AppendBackslash(target, directory.c_str(),
                                    (std::string(fileName) + ".exe").c_str());
        if (!foundation::CopyFileByName(loader.c_str(), target, FALSE)) {
          Report(STR_SHOW_COPY_TEMPLATE, 1616, job, loader.c_str());
          ClosePiece(false);
          return false;
        }
      }
      // Format and total size come from the master, while count, end offset and continuation name
      // start afresh. This first write holds the place until ClosePiece writes the final values.
      header = master;
      foundation::PutLe16(&header[12], 0);
      foundation::PutLe32(&header[14], kArchiveHeaderSize);
      std::memset(&header[18], 0, 13);
      if (!WriteAll(piece, header.data(), kArchiveHeaderSize)) {
        Report(STR_SHOW_WRITE_PIECE, 1642, job);
        ClosePiece(false);
        return false;
      }
      // The loader's room is still subtracted because freeBytes was measured before it was copied.
      freeSpace = uint32_t(freeBytes - kArchiveHeaderSize - reserve - 4);
      return true;
    }
  }
};

}  // namespace

// Cuts the master archive into numbered pieces that fill the target drive's disks. Member data is
// copied as stored, without recompression; a member too large for the room left continues in the
// next piece under its own header.
bool WriteDisketteArchive(const char* masterPath, const char* baseName, const char* targetPath,
                          DisketteJob& job) {
  std::string target = targetPath ? targetPath : "";
  if (target.size() < 2 || !std::isalpha(uint8_t(target[0])) || target[1] != ':') {
    Report(STR_SHOW_NEED_DRIVE, 1197, job);
    return false;
  }
  // Upper case is needed before the drive index is formed below: 'b' becomes 'B', which gives 1.
  for (char& c : target) c = char(std::toupper(uint8_t(c)));
  Splitter split{job, target, baseName, target[0],
                 GetDriveType(target[0] - 'A') == DRIVE_REMOVABLE};
  HFILE master = OpenFlags(masterPath, OF_READ);
  ArchiveHeader masterHeader;
  if (master == HFILE_ERROR || !ReadAll(master, masterHeader.data(), kArchiveHeaderSize)) {
    if (master != HFILE_ERROR) _lclose(master);
    Report(STR_SHOW_NO_MASTER, 1211, job);
    return false;
  }
  split.buffer.resize(kCopyBufferSize);
  bool ok = true;
  uint32_t copied = 0;
  for (;;) {
    MemberHeader mh;
    // The end marker is shorter than a member header, so a short read here is the normal end of
    // the master and leaves ok true.
    if (!ReadAll(master, mh.data(), kMemberHeaderSize) ||
        std::memcmp(mh.data(), kMemberMagic, 4) != 0)
      break;
    const uint8_t nameLength = mh[26];
    if (nameLength == 0 || nameLength > 12) break;
    char name[13] = {};
    if (!ReadAll(master, name, nameLength)) break;
    uint32_t remaining = foundation::Le32(&mh[4]);
    uint8_t part = 0;
    // True while the open piece holds a part of this member. If the piece is closed then, the
    // member continues, and the next piece's name goes into its header.
    bool partInPiece = false;
    while (ok && remaining) {
      if (split.piece != HFILE_ERROR && split.freeSpace < nameLength + kPieceReserve) {
        if (partInPiece) {
          const std::string next = ArchivePieceName("", baseName, uint16_t(split.disk + 1));
          const std::string file = next.substr(next.find_last_of('\\') + 1);
          std::memset(&split.header[18], 0, 13);
          // At most 12 of the 13 cleared bytes are filled, so the name stays zero-terminated.
          std::memcpy(&split.header[18], file.data(), std::min<size_t>(file.size(), 12));
        }
        if (!split.ClosePiece(true)) {
          Report(STR_SHOW_CLOSE_PIECE, 1343, job);
          ok = false;
          break;
        }
        partInPiece = false;
      }
      if (split.piece == HFILE_ERROR && !split.OpenNext(masterHeader)) {
        ok = false;
        break;
      }
      split.freeSpace -= kMemberHeaderSize + nameLength;
      // With 2000000 bytes remaining and room for 1400000, the parts are 1400000 and 600000 bytes.
      // Their part bytes are 1 and 2, then 2 and 2, as byte 15 is left alone on the last part.
      const uint32_t partSize = std::min(remaining, split.freeSpace);
      mh[14] = ++part;
      if (remaining > partSize) mh[15] = uint8_t(part + 1);
      // The size becomes that of this part, whereas the checksum and uncompressed size still
      // describe the whole member.
      foundation::PutLe32(&mh[4], partSize);
      bool written = WriteAll(split.piece, mh.data(), kMemberHeaderSize) &&
                     WriteAll(split.piece, name, nameLength);
      for (uint32_t left = partSize; written && left;) {
        const uint32_t n = std::min<uint32_t>(left, kCopyBufferSize);
        written = ReadAll(master, split.buffer.data(), n) &&
                  WriteAll(split.piece, split.buffer.data(), n);
        left -= n;
        copied += n;
        if (job.progressDone)
          SetProgress(uint32_t(uint64_t(copied) * 100 / job.progressDone), job.progressDialog);
        PumpDialogMessages(job.progressDialog);
        // Leaves written true, so a cancel shows no write error; the test after the bookkeeping
        // ends the split.
        if (ShowCancelFlag()) break;
      }
      if (!written) {
        Report(STR_SHOW_WRITE_PIECE, 1727, job);
        ok = false;
        break;
      }
      split.freeSpace -= partSize;
      remaining -= partSize;
      partInPiece = true;
      foundation::PutLe16(&split.header[12], uint16_t(foundation::Le16(&split.header[12]) + 1));
      foundation::PutLe32(&split.header[14], foundation::Le32(&split.header[14]) +
                                                 kMemberHeaderSize + nameLength + partSize);
      if (ShowCancelFlag()) {
        ok = false;
        break;
      }
    }
    if (!ok) break;
  }
  SetProgress(100, job.progressDialog);
  // After an error or cancel the piece is closed without its final header, and a failing close
  // adds no second message.
  if (split.piece != HFILE_ERROR && !split.ClosePiece(ok)) {
    if (ok) Report(STR_SHOW_CLOSE_PIECE, 1343, job);
    ok = false;
  }
  _lclose(master);
  return ok;
}

namespace {

// Media types that play a file (CD audio has none).
bool UsesFile(int16_t type) {
  return type == 1 || type == 3 || type == 4 || type == 5;
}

bool CollectPackage(const CMCIProps& package, DisketteJob& job) {
  // A package that plays no file succeeds without adding anything.
  return !UsesFile(package.GetDeviceType()) || AddDisketteFile(package.GetFileName(), job);
}

// Every media file the show plays, then the show itself.
bool CollectShowFiles(ShowArchiveFile& container, const CScriptInfo& header,
                      const std::string& standalone, DisketteJob& job) {
  const int slides = header.slides ? header.slides->GetSize() : 0;
  for (int i = 0; i < slides; ++i) {
    const CSlideInfo* slide = header.Slide(i);
    if (!slide) return false;
    std::unique_ptr<CScriptRecList> list;
    // The slide's records are read from the container at the offset kept in its slide info. A bad
    // archive, or a missing or empty list, fails the whole collection, since media might otherwise
    // be left out unnoticed.
    try {
      SeekShowArchive(*container.archive, int32_t(slide->recordOffset), 0);
      list = ReadScriptRecList(*container.archive);
    } catch (const CArchiveException&) {
      return false;
    }
    if (!list || list->IsEmpty()) return false;
    for (const auto& item : list->Items()) {
      if (!item) continue;
      // Animations play a file as videos do: they are carried too.
      if (item->IsKindOf(RUNTIME_CLASS(CMCIProps))) {
        if (!CollectPackage(static_cast<const CMCIProps&>(*item), job)) return false;
      } else if (item->IsKindOf(RUNTIME_CLASS(CHyperlinkRec))) {
        const auto& link = static_cast<const CHyperlinkRec&>(*item);
        if (link.kind != CHyperlinkRec::kindMedia) continue;
        if (!link.media || !CollectPackage(*link.media, job)) return false;
      }
    }
  }
  if (header.showMedia)
    for (int i = 0; i < header.showMedia->GetSize(); ++i)
      if (const CMCIProps* slot = header.showMedia->Slot(i); slot && !CollectPackage(*slot, job))
        return false;
  return AddDisketteFile(standalone, job);
}

}  // namespace

// Runs the whole job: collects the show and its media, appends them to a temporary master archive,
// and splits that onto the target's disks. Failures fall through to the end, where the temporary
// archive is deleted and the show closed.
bool PackShowForDiskettes(const char* standalonePath, const char* targetPath, HWND owner,
                          HWND progressDialog) {
  DisketteJob job;
  job.owner = owner;
  job.progressDialog = progressDialog;
  SetProgressTitle(STR_SHOW_CREATING_ARCHIVE, progressDialog);
  char temp[144] = {};
  GetTempFileName(0, "SAV", 0, temp);
  // GetTempFileName with a zero number creates an empty file. It has to go, because
  // AppendArchiveFile would open it as an existing archive and reject its missing header.
  foundation::DeleteFileByName(temp);
  ShowArchiveFile container;
  std::unique_ptr<CScriptInfo> header;
  bool ok = OpenShowArchive(standalonePath, 0, 0, &header, container) != 0;
  if (ok) {
    job.slideCount = uint16_t((header->slides ? header->slides->GetSize() : 0) + 1);
    ok = CollectShowFiles(container, *header, standalonePath, job);
  }
  for (size_t i = 0; ok && i < job.files.size(); ++i) {
    uint16_t error = 0;
    const uint32_t offset = AppendArchiveFile(temp, job.files[i].c_str(), &error, job);
    if (!offset) {
      job.errorCode = error;
      // Cancelled: the run ends without a message.
      if (error != DISKERR_CANCELLED && !ShowCancelFlag())
        Report(STR_SHOW_WRITE_PIECE, 1100, job, job.files[i].c_str());
      ok = false;
      break;
    }
    // Sums the compressed sizes, which WriteDisketteArchive uses as the full length of its
    // progress bar.
    job.progressDone += foundation::Le32(&job.memberHeader[4]);
  }
  // Tested before SetProgressTitle below, which would clear a cancel that came in after the last
  // file.
  if (ok && ShowCancelFlag()) ok = false;
  if (ok) {
    SetProgress(100, progressDialog);
    SetProgressTitle(STR_SHOW_SPLITTING_ARCHIVE, progressDialog);
    char name[260] = {};
    foundation::SplitPath(standalonePath, nullptr, nullptr, name, nullptr);
    ok = WriteDisketteArchive(temp, name, targetPath, job);
  }
  foundation::DeleteFileByName(temp);
  CloseShowArchive(container);
  return ok;
}

}  // namespace showmedia
