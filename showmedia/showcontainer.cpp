// The standalone container, its support files and the slide show's error box.
#include "showmedia/showcontainer.h"

#include <cstdio>
#include <cstring>

#include "foundation/alloc.h"
#include "foundation/filelib.h"
#include "foundation/units.h"
#include "platform/classlib/winapp.h"

namespace showmedia {

namespace {

constexpr uint16_t kModuleContainer = 14;
constexpr uint16_t kModeCreate = 0x1000;
std::string g_supportDirectory;

// A directory given through SetSupportDirectory wins; otherwise the result is the drive and
// directory of the running module, so the current directory plays no part.
std::string ProgramDirectory() {
  if (!g_supportDirectory.empty()) return g_supportDirectory;
  char module[260] = {};
  GetModuleFileName(AfxGetInstanceHandle(), module, sizeof module);
  char drive[8] = {}, dir[260] = {};
  foundation::SplitPath(module, drive, dir, nullptr, nullptr);
  return std::string(drive) + dir;
}

std::string NameAndExtension(const std::string& path) {
  char name[260] = {}, ext[260] = {};
  foundation::SplitPath(path.c_str(), nullptr, nullptr, name, ext);
  return std::string(name) + ext;
}

std::string DirectoryOf(const std::string& path) {
  char drive[8] = {}, dir[260] = {};
  foundation::SplitPath(path.c_str(), drive, dir, nullptr, nullptr);
  return std::string(drive) + dir;
}

std::string JoinPath(const std::string& directory, const std::string& name) {
  char out[300] = {};
  foundation::AppendBackslash(out, directory.c_str(), name.c_str());
  return out;
}

// Common way out of a failed open: reports the error, releases the archive before the handle it
// works on, and returns 0 for the caller to pass on. The file itself stays on disk.
int16_t Fail(ShowArchiveFile& container, uint16_t message, uint16_t location, const char* detail) {
  ShowShowError(message, location, kModuleContainer, 0, detail);
  container.archive.reset();
  if (container.file != HFILE_ERROR) _lclose(container.file);
  container.file = HFILE_ERROR;
  container.path.clear();
  SetShowArchiveDC(0);
  return 0;
}

// The class library's file modes as the kernel's open flags.
UINT OpenFlags(uint16_t mode) {
  // The low two bits choose the access: 1 writes, 2 reads and writes, 0 and 3 read. 0x1001 gives
  // OF_WRITE with OF_CREATE.
  UINT flags = (mode & 3) == 1 ? OF_WRITE : (mode & 3) == 2 ? OF_READWRITE : OF_READ;
  if (mode & kModeCreate) flags |= OF_CREATE;
  return flags;
}

bool IsProgramSupportFile(const std::string& name) {
  // The directory and the letter case do not count, so a full path ending in VELARO.300 still
  // matches a template named velaro.300.
  const std::string base = NameAndExtension(name);
  return lstrcmpi(base.c_str(),
                  foundation::LoadProgramString(STR_SHOW_TEMPLATE_NAME, "velaro.300").c_str()) ==
             0 ||
         lstrcmpi(base.c_str(),
                  foundation::LoadProgramString(STR_SHOW_LOADER_NAME, "loadshow.100").c_str()) == 0;
}

}  // namespace

int16_t ShowShowError(uint16_t messageId, uint16_t location, uint16_t module, HWND owner,
                      const char* detail) {
  // A message id without a string shows no box and gives 0. Otherwise the detail and the codes
  // follow the text, module first: module 14 and location 478 add " (14:478)".
  std::string text = foundation::LoadProgramString(messageId, "");
  if (text.empty()) return 0;
  if (detail) text += std::string(" ") + detail;
  char codes[32];
  std::snprintf(codes, sizeof codes, " (%u:%u)", unsigned(module), unsigned(location));
  text += codes;
  const std::string caption = foundation::LoadProgramString(STR_SHOW_CAPTION, "Velaro");
  return int16_t(MessageBox(owner, text.c_str(), caption.c_str(), MB_ICONEXCLAMATION));
}

void SetSupportDirectory(const std::string& directory) {
  g_supportDirectory = directory;
}

int16_t LocateSupportFile(std::string& name) {
  // Keeps Windows from putting up its own box for, say, a drive without a disk while paths are
  // tried; the previous mode is restored before either return.
  const UINT mode = SetErrorMode(1);
  std::string found;
  // The program's directory is tried first with the bare file name, so a copy there wins over the
  // path the caller gave. The caller's name changes only when a file is found.
  const std::string beside = JoinPath(ProgramDirectory(), NameAndExtension(name));
  if (foundation::FileExists(beside.c_str()) == 1) {
    found = beside;
  } else if (!IsProgramSupportFile(name)) {
    // The program's own template and loader come from its directory only; a media file may
    // also be named by its path or found along the search path.
    if (foundation::FileExists(name.c_str()) == 1) {
      found = name;
    } else {
      OFSTRUCT of{};
      if (OpenFile(name.c_str(), &of, OF_EXIST) != HFILE_ERROR) found = of.szPathName;
    }
  }
  SetErrorMode(mode);
  if (found.empty()) return 0;
  name = found;
  return 1;
}

int16_t OpenShowArchive(const char* path, uint16_t mode, HDC dc,
                        std::unique_ptr<CScriptInfo>* header, ShowArchiveFile& container) {
  container = ShowArchiveFile{};
  SetShowArchiveDC(dc);
  if (mode != 0) {
    std::string templ = foundation::LoadProgramString(STR_SHOW_TEMPLATE_NAME, "velaro.300");
    const std::string templName = templ;
    if (!LocateSupportFile(templ))
      return Fail(container, STR_SHOW_NO_TEMPLATE, 394, templName.c_str());
    if (!foundation::CopyFileByName(templ.c_str(), path, FALSE))
      return Fail(container, STR_SHOW_COPY_TEMPLATE, 388, templName.c_str());
    // The create flag would truncate the template just copied to path, so it is removed before the
    // file is opened.
    mode &= uint16_t(~kModeCreate);
  }
  OFSTRUCT of{};
  container.file = OpenFile(path, &of, OpenFlags(mode));
  if (container.file == HFILE_ERROR) return Fail(container, STR_SHOW_OPEN_FILE, 509, path);
  container.path = path;
  // Storing starts behind the template's bytes, so the copied part stays whole.
  if (mode != 0) _llseek(container.file, 0, 2);
  container.archive =
      std::make_unique<CArchive>(container.file, mode != 0 ? CArchive::store : CArchive::load, 512);
  if (mode != 0) return 1;

  // The trailer must lie within the file and point before itself.
  const LONG size = _llseek(container.file, 0, 2);
  _llseek(container.file, 0, 0);
  // The trailer is 8 bytes, the header's offset and a 4-byte mark; a file of 10000 bytes has it at
  // 9992, and offsets from 1 to 9992 pass the check below.
  if (size < 8) return Fail(container, STR_SHOW_INVALID, 478, nullptr);
  CArchive& archive = *container.archive;
  // A return inside the lambda leaves only the lambda, so the outcome travels in this variable; a
  // CArchiveException is dealt with inside, and running out of memory shows in the result of
  // TryAllocate.
  int16_t opened = 1;
  const bool whole = foundation::TryAllocate([&] {
    try {
      SeekShowArchive(archive, size - 8, 0);
      const uint32_t offset = archive.ReadDWord();
      char magic[4];
      archive.ReadExact(magic, 4);
      if (std::memcmp(magic, kStandaloneMagic, 4) != 0 || offset == 0 ||
          offset > uint32_t(size - 8)) {
        opened = Fail(container, STR_SHOW_INVALID, 478, nullptr);
        return;
      }
      SeekShowArchive(archive, int32_t(offset), 0);
      // No show header where the trailer points, or one that does not read, is a damaged
      // show; only memory running out (below) is told as that.
      auto info = ReadScriptInfo(archive);
      if (!info) {
        opened = Fail(container, STR_SHOW_INVALID, 478, nullptr);
        return;
      }
      container.dataOffset = offset;
      if (header) *header = std::move(info);
    } catch (const CArchiveException&) {
      opened = Fail(container, STR_SHOW_INVALID, 478, nullptr);
    }
  });
  return whole ? opened : Fail(container, STR_SHOW_OUT_OF_MEMORY, 470, nullptr);
}

void CloseShowArchive(ShowArchiveFile& container) {
  if (container.archive) {
    if (container.archive->IsStoring()) {
      // When storing, the caller must have put the show header's position in dataOffset by now,
      // since OpenShowArchive later reads the header from there.
      container.archive->WriteDWord(container.dataOffset);
      container.archive->Write(kStandaloneMagic, 4);
    }
    container.archive->Close();
    container.archive.reset();
  }
  if (container.file != HFILE_ERROR) _lclose(container.file);
  container.file = HFILE_ERROR;
  container.path.clear();
  SetShowArchiveDC(0);
}

void AbandonShowArchive(ShowArchiveFile& container) {
  // Copied because the container's path is cleared before the file is deleted, and the delete
  // waits until the handle is closed. An empty path deletes nothing; a show opened for loading
  // would be deleted too.
  const std::string path = container.path;
  if (container.archive) container.archive->Close();
  container.archive.reset();
  if (container.file != HFILE_ERROR) _lclose(container.file);
  container.file = HFILE_ERROR;
  container.path.clear();
  SetShowArchiveDC(0);
  if (!path.empty()) foundation::DeleteFileByName(path.c_str());
}

// A missing file and a refused overwrite are passed over, and the result can still be 1; a failed
// copy stops at once with 0 and leaves the earlier copies in place.
int16_t CopyShowMediaFiles(const char* standalonePath, const std::vector<std::string>& files,
                           HWND owner) {
  const std::string targetDir = DirectoryOf(standalonePath);
  for (const std::string& source : files) {
    if (foundation::FileExists(source.c_str()) != 1) {
      char text[400];
      std::snprintf(
          text, sizeof text,
          foundation::LoadProgramString(STR_SHOW_NOT_FOUND, "Unable to find file %s").c_str(),
          source.c_str());
      MessageBox(owner, text, foundation::LoadProgramString(STR_SHOW_CAPTION, "Velaro").c_str(),
                 0x30);
      continue;
    }
    // Directories are dropped, so two sources with the same file name share one target and the
    // second asks to overwrite the first.
    const std::string target = JoinPath(targetDir, NameAndExtension(source));
    if (foundation::FileExists(target.c_str()) == 1) {
      char text[400];
      std::snprintf(
          text, sizeof text,
          foundation::LoadProgramString(STR_SHOW_OVERWRITE, "File %s already exists.  Overwrite?")
              .c_str(),
          target.c_str());
      if (MessageBox(owner, text, foundation::LoadProgramString(STR_SHOW_CAPTION, "Velaro").c_str(),
                     0x34) != IDYES)
        continue;
    }
    if (!foundation::CopyFileByName(source.c_str(), target.c_str(), FALSE)) return 0;
  }
  return 1;
}

}  // namespace showmedia
