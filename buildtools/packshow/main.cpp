// packshow: puts a standalone show on a player program. The show's slide records and its
// header are taken from a standalone show file (one Create Standalone wrote, whatever program
// it carries), and written after a copy of the player, with the slide offsets and the trailer
// moved to their new places:
//
//   packshow SHOW.EXE VELARO OUT.EXE
//
// The result runs as the player with its show. The exit status is 0 on success, 1 for a bad
// command line, 2 for a show file that holds no show, 3 when the output cannot be written.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/format.h"
#include "platform/classlib/archive.h"
#include "platform/display.h"
#include "platform/module.h"
#include "platform/platform.h"
#include "showmedia/showarchive.h"
#include "showmedia/showcontainer.h"
#include "win/kernel.h"
#include "win/user.h"

namespace {

using namespace showmedia;

// The bytes [from, to) of a file; false when they cannot all be read.
bool ReadRange(const std::string& dosPath, uint32_t from, uint32_t to, std::vector<char>& out) {
  OFSTRUCT of{};
  HFILE file = OpenFile(dosPath.c_str(), &of, OF_READ);
  if (file == HFILE_ERROR) return false;
  out.resize(to - from);
  bool whole = _llseek(file, LONG(from), 0) == LONG(from);
  size_t done = 0;
  while (whole && done < out.size()) {
    const UINT chunk = UINT(std::min<size_t>(out.size() - done, 0x7FFF));
    const UINT got = _lread(file, out.data() + done, chunk);
    if (got != chunk) whole = false;
    done += got;
  }
  _lclose(file);
  return whole;
}

int Fail(int status, const std::string& what) {
  std::fprintf(stderr, "packshow: %s\n", what.c_str());
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: packshow SHOW PLAYER OUT\n");
    return 1;
  }
  // No window: a message the show's reader gives ends up here, answered at once.
  if (!std::getenv("INKSTRA_DISPLAY")) setenv("INKSTRA_DISPLAY", "headless", 1);
  for (int i = 0; i < 4; ++i) platform::ScriptMessageBoxAnswer(IDOK);
  // The reader's messages come from this program's resources.
  foundation::SetMessageModule(platform_ThisModule());
  const std::string show = platform::HostToDosPath(argv[1]);
  const std::string player = platform::HostToDosPath(argv[2]);
  const std::string out = platform::HostToDosPath(argv[3]);
  if (show.empty() || player.empty() || out.empty()) return Fail(1, "a path names no file");

  // The show: its header, where its records begin (the first slide's) and where they end (the
  // header's own offset).
  ShowArchiveFile in;
  std::unique_ptr<CScriptInfo> header;
  if (!OpenShowArchive(show.c_str(), 0, 0, &header, in) || !header)
    return Fail(2, std::string(argv[1]) + ": no show (" + platform::LastMessageBoxText() + ")");
  const uint32_t end = in.dataOffset;
  CloseShowArchive(in);
  uint32_t start = end;
  for (int i = 0; header->Slide(i); ++i) start = std::min(start, header->Slide(i)->recordOffset);
  std::vector<char> records;
  if (!ReadRange(show, start, end, records)) return Fail(2, std::string(argv[1]) + ": cut short");

  // The player, then the records, then the header with the slides' new offsets and the trailer.
  std::vector<char> program;
  OFSTRUCT of{};
  HFILE probe = OpenFile(player.c_str(), &of, OF_READ);
  if (probe == HFILE_ERROR) return Fail(1, std::string(argv[2]) + ": cannot be read");
  const LONG programSize = _llseek(probe, 0, 2);
  _lclose(probe);
  if (programSize <= 0 || !ReadRange(player, 0, uint32_t(programSize), program))
    return Fail(1, std::string(argv[2]) + ": cannot be read");
  const uint64_t moved = uint64_t(programSize) + records.size();
  if (moved >= 0x7FFFFFF0u) return Fail(3, "the show would be too large");
  const int64_t shift = int64_t(programSize) - int64_t(start);
  for (int i = 0; header->Slide(i); ++i)
    header->Slide(i)->recordOffset = uint32_t(int64_t(header->Slide(i)->recordOffset) + shift);

  HFILE file = OpenFile(out.c_str(), &of, OF_CREATE | OF_WRITE);
  if (file == HFILE_ERROR) return Fail(3, std::string(argv[3]) + ": cannot be written");
  bool written = true;
  for (const std::vector<char>* part : {&program, &records}) {
    size_t done = 0;
    while (written && done < part->size()) {
      const UINT chunk = UINT(std::min<size_t>(part->size() - done, 0x7FFF));
      written = _lwrite(file, part->data() + done, chunk) == chunk;
      done += chunk;
    }
  }
  ShowArchiveFile container;
  container.file = file;
  container.path = out;
  container.dataOffset = uint32_t(moved);
  try {
    container.archive = std::make_unique<CArchive>(file, CArchive::store, 512);
    container.archive->WriteObject(header.get());
    CloseShowArchive(container);
  } catch (const CArchiveException&) {
    written = false;
    if (container.file != HFILE_ERROR) _lclose(container.file);
  }
  if (!written) {
    OpenFile(out.c_str(), &of, OF_DELETE);
    return Fail(3, std::string(argv[3]) + ": cannot be written");
  }
  // The player's own permissions: the result starts as a program.
  struct stat st {};
  if (stat(argv[2], &st) == 0) chmod(argv[3], st.st_mode & 07777);
  return 0;
}
