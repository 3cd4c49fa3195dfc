/*
 * Carries out the export and import commands for one file, and gives translators the page's symbol
 * count, bounds and drawing, each taken together with the linked second page. Both commands find
 * the translator by description, give the library its settings location, wrap the translation in
 * log and status, then release the library and report the warnings. An export writes a temporary
 * file beside the target and moves it into place only on success. While the translator runs, a
 * scope object holds both names so that the temporary one can be turned back into the target's. A
 * chunked reader with progress loads whole files into global memory.
 */
#include "translate/translatecommands.h"

#include <algorithm>

#include "document/drawing.h"
#include "document/groupsymbol.h"
#include "document/inheritedstate.h"
#include "document/page.h"
#include "document/rectshape.h"
#include "foundation/alloc.h"
#include "foundation/filelib.h"
#include "foundation/format.h"
#include "foundation/upcalls.h"
#include "graphics/interiorfill.h"
#include "graphics/stockattributes.h"
#include "translate/stream/symbollists.h"
#include "translate/translationlog.h"
#include "translate/translationstatus.h"
#include "translate/translatorlibrary.h"

namespace translate {

namespace {

// Whether the export's files can be written: the temporary file made and the target, when it
// exists, opened for writing. Otherwise message 5034 (write protected, DOS error 19) or 5036
// with the DOS error.
bool OutputWritable(const std::string& temporary, const std::string& target) {
  OFSTRUCT of{};
  int16_t error = 0;
  HFILE file = OpenFile(temporary.c_str(), &of, OF_CREATE);
  if (file == HFILE_ERROR) {
    error = int16_t(of.nErrCode);
  } else {
    // The file was made only to see whether the directory takes one, so it is closed and removed
    // again.
    _lclose(file);
    foundation::DeleteFileByName(temporary.c_str());
    OFSTRUCT exists{};
    // OF_EXIST opens and closes the file by itself, so there is no handle to close here.
    if (OpenFile(target.c_str(), &exists, OF_EXIST) != HFILE_ERROR) {
      // OF_WRITE does not truncate, so the old target keeps its content if the export fails later.
      file = OpenFile(target.c_str(), &of, OF_WRITE);
      if (file == HFILE_ERROR)
        error = int16_t(of.nErrCode);
      else
        _lclose(file);
    }
  }
  if (!error) return true;
  if (error == 19)
    ShowMessage(MSG_WRITE_PROTECTED, foundation::FormatArg(), MB_ICONSTOP);
  else
    ShowMessage(MSG_DOS_ERROR, foundation::FormatArg(&error), MB_ICONSTOP);
  return false;
}

// With [Translation] ExportPageFill set and a page fill other than none: a copy of the page
// whose first layer starts with a rectangle over the page in that fill; null otherwise.
std::unique_ptr<document::CPage> PageWithFill(const CTranslationSettings& settings,
                                              const document::CPage& page) {
  const std::string profile = settings.profileFile.empty() ? "onx.ini" : settings.profileFile;
  if (!GetPrivateProfileInt("Translation", "ExportPageFill", 0, profile.c_str())) return nullptr;
  const graphics::CInteriorFill* fill = page.GetAttr3();
  // Without a layer there is nowhere to put the rectangle.
  if (!fill || fill->Kind() == graphics::FILLKIND_NONE || page.LayerCount() == 0) return nullptr;
  std::unique_ptr<document::CPage> copy = foundation::TryNew<document::CPage>(page);
  // Here, as at each later failure, null makes the caller export the page itself, without its
  // fill.
  if (!copy || !copy->LayerAt(0)) return nullptr;
  geometry::BoundsL rect;
  PageSizeRect(rect, page.Setup());
  foundation::SharedRef<document::CSymbol> background(
      foundation::TryNewShared<document::CGroupSymbol>(
          foundation::TryNewShared<document::CRectShape>(rect)));
  if (!background) return nullptr;
  // The reference hands out a const pointer. The symbol was made just above and is in no list yet,
  // so changing it affects nothing else.
  document::CSymbol* b = const_cast<document::CSymbol*>(background.Get());
  b->SetAttr3(fill, 0);
  // Without this the rectangle could take an outline that the page does not have.
  b->SetAttr1(graphics::StockInvisibleLine(), 0);
  // A null position means the head of the list, so the rectangle is drawn first and lies behind
  // the other symbols.
  if (!copy->LayerAt(0)->Symbols().InsertSharedAfter(nullptr, b)) return nullptr;
  return copy;
}

}  // namespace

// Gathers the bounds of the symbols in each layer without looking at whether the layer is shown.
// Returns false and leaves out unchanged when nothing contributed.
bool PageExportBounds(const document::CPage& page, geometry::BoundsL& out) {
  document::ExportBoundsState state;
  for (const auto& layer : page.Layers()) {
    if (!layer) continue;
    const auto& list = layer->Symbols();
    using List = document::SharedList<document::CSymbol>;
    for (auto pos = list.GetHeadPosition(); pos; pos = List::Next(pos))
      if (const document::CSymbol* s = List::GetAt(pos))
        document::AccumulateExportBounds(*s, state);
  }
  // The first flag is still set when no symbol has added any bounds.
  if (state.first) return false;
  out = state.bounds;
  return true;
}

// Returns null both when there is no master page and when the page is its own master; otherwise
// such a page would be counted and drawn twice.
const document::CPage* LinkedSecondPage(const document::CPage& page) {
  const document::CPage* second = page.MasterPage();
  return second != &page ? second : nullptr;
}

uint32_t CountExportSymbols(const document::CPage& page) {
  const document::CPage* second = LinkedSecondPage(page);
  return document::CountPageSymbols(page) + (second ? document::CountPageSymbols(*second) : 0);
}

// The smallest rectangle around both pages' symbols. Own bounds {0, 0, 10, 10} and {5, -5, 20, 8}
// behind them give {0, -5, 20, 10}. A page without symbols must not take part, as its rectangle
// was never filled in.
bool ExportBoundsWithSecondPage(const document::CPage& page, geometry::BoundsL& out) {
  geometry::BoundsL own, behind;
  const bool hasOwn = PageExportBounds(page, own);
  const document::CPage* second = LinkedSecondPage(page);
  const bool hasBehind = second && PageExportBounds(*second, behind);
  if (!hasOwn && !hasBehind) return false;
  if (!hasOwn) {
    out = behind;
  } else if (!hasBehind) {
    out = own;
  } else {
    out = {std::min(own.left, behind.left), std::min(own.top, behind.top),
           std::max(own.right, behind.right), std::max(own.bottom, behind.bottom)};
  }
  return true;
}

int16_t DrawPageForExport(const document::CPage& page, graphics::CRenderContext& ctx) {
  // The second page is drawn first so that it lies behind. If it stops with 0, the page itself is
  // not drawn.
  if (const document::CPage* second = LinkedSecondPage(page)) {
    if (!second->Enumerate(ctx, 0)) return 0;
  }
  return page.Enumerate(ctx, 0);
}

namespace {

// The running export command's target and the temporary file it writes first.
struct ExportNames {
  std::string target, temporary;
};
ExportNames& RunningExport() {
  static ExportNames names;
  return names;
}

// The names for the time of one export command.
class CExportNamesScope {
 public:
  // The former names are saved before the body replaces them, so a nested export gives them back
  // when it ends.
  CExportNamesScope(const std::string& target, const std::string& temporary)
      : m_before(RunningExport()) {
    RunningExport() = {target, temporary};
  }
  ~CExportNamesScope() { RunningExport() = std::move(m_before); }
  // A copy would put the former names back a second time.
  CExportNamesScope(const CExportNamesScope&) = delete;
  CExportNamesScope& operator=(const CExportNamesScope&) = delete;

 private:
  ExportNames m_before;
};

}  // namespace

// The translator is given only the temporary name, so text meant for the user has to be mapped
// back. Any other name passes unchanged, and null becomes an empty string.
std::string ExportedFileName(const char* written) {
  const std::string name = written ? written : "";
  const ExportNames& running = RunningExport();
  // Outside an export the temporary name is empty; without the first test an empty argument would
  // count as a match.
  return !running.temporary.empty() && name == running.temporary ? running.target : name;
}

// Keeps the directory so that the later rename stays on the same volume. "C:\DOCS\A.TXT" gives
// "C:\DOCS\~EXPORT.TMP", "C:A.TXT" gives "C:~EXPORT.TMP", and a bare name gives a file in the
// current directory.
std::string ExportTemporaryName(const std::string& target) {
  const size_t slash = target.find_last_of("\\/:");
  const std::string dir = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  return dir + "~EXPORT.TMP";
}

int16_t RunExportCommand(CTranslationSettings& settings, HWND owner, const document::CPage& page,
                         const std::string& fileName, const std::string& description) {
  const int16_t index = FindTranslator(description, 1, 0, settings);
  CTranslatorEntry* entry = TranslatorAt(index, settings);
  if (!entry || fileName.empty() || fileName.size() > 259) return 0;
  // The old mode is put back on both ways out below.
  const UINT mode = SetErrorMode(0x8001);
  SetTranslatorSettingsLocation(settings.profileFile.c_str(), settings.section.c_str(),
                                settings.helpKey.c_str(), settings.librariesKey.c_str());
  const std::string temporary = ExportTemporaryName(fileName);
  foundation::DeleteFileByName(temporary.c_str());
  // Tested before the log and the status are opened, so this early return has only the error mode
  // to undo.
  if (!OutputWritable(temporary, fileName)) {
    SetErrorMode(mode);
    return 0;
  }
  BeginTranslationWarnings(settings.profileFile);
  WriteLogHeader(false, entry->description, fileName);
  OpenTranslationStatus(owner, fileName, false, 1, entry->status, settings.documentName);
  // The page's fill as a rectangle behind its symbols, in a copy of the page that shares
  // them: the page itself is never changed.
  std::unique_ptr<document::CPage> filled = PageWithFill(settings, page);
  int16_t result = 0;
  {
    // The names hold only while the translator runs; the log trailer below uses the target's name
    // directly.
    const CExportNamesScope names(fileName, temporary);
    result = entry->Export(temporary.c_str(), filled ? *filled : page, 0, 0);
  }
  // Closing comes first in the condition, so the status is closed even when the translation was
  // cancelled.
  if (!CloseTranslationStatus(entry->status) || IsTranslationCancelled()) result = 0;
  WriteLogTrailer(false, entry->description, fileName);
  if (result) {
    // Only a finished file takes the target's place, in one step: when it cannot, the old
    // file stays as it was.
    const bool replaced = foundation::FileExists(fileName.c_str()) != 0
                              ? foundation::ReplaceFileByName(temporary.c_str(), fileName.c_str())
                              : foundation::RenameFile(temporary.c_str(), fileName.c_str());
    if (!replaced) result = 0;
  }
  // After success the temporary name no longer exists, so only a failed export has something to
  // delete.
  if (!result) foundation::DeleteFileByName(temporary.c_str());
  ReleaseTranslatorLibrary();
  SetErrorMode(mode);
  ShowWarningReport();
  return result;
}

std::unique_ptr<document::CPage> RunImportCommand(const std::string& description,
                                                  const std::string& fileName, HWND owner,
                                                  CTranslationSettings& settings) {
  if (description.empty() || fileName.empty() || fileName.size() > 259) return nullptr;
  // A description that matches no import translator ends in a null entry.
  CTranslatorEntry* entry = TranslatorAt(FindTranslator(description, 2, 0, settings), settings);
  if (!entry) return nullptr;
  SetTranslatorSettingsLocation(settings.profileFile.c_str(), settings.section.c_str(),
                                settings.helpKey.c_str(), settings.librariesKey.c_str());
  BeginTranslationWarnings(settings.profileFile);
  WriteLogHeader(true, entry->description, fileName);
  OpenTranslationStatus(owner, fileName, true, 1, entry->status, settings.documentName);
  std::unique_ptr<document::CPage> page = entry->Import(fileName.c_str());
  // A translation cancelled, or stopped at the warning limit, keeps nothing.
  if (!CloseTranslationStatus(entry->status) || IsTranslationCancelled()) page.reset();
  WriteLogTrailer(true, entry->description, fileName);
  ReleaseTranslatorLibrary();
  ShowWarningReport();
  return page;
}

// Returns size when everything was read and 0 on any short read. With 2500 bytes the loop reads
// 1024 twice and the rest is 452; with exactly 2048 it reads once and the rest is 1024. A size of
// 0 also returns 0, so callers must rule it out first.
uint32_t ReadFileChunked(HFILE file, uint8_t* buffer, uint32_t size, TranslationStatus* status) {
  uint32_t done = 0;
  while (size - done > 1024) {
    if (_lread(file, buffer + done, 1024) != 1024) return 0;
    done += 1024;
    if (status) UpdateTranslationProgress(done, size, *status);
  }
  const UINT rest = UINT(size - done);
  if (rest && _lread(file, buffer + done, rest) != rest) return 0;
  if (status) UpdateTranslationProgress(size, size, *status);
  return size;
}

HGLOBAL ReadTranslationFile(HWND owner, const std::string& fileName, uint32_t maximum,
                            CTranslationSettings& settings) {
  TranslationStatus status;
  OpenTranslationStatus(owner, fileName, true, 1, status, settings.documentName);
  StartTranslationProgress(PROGRESS_FILE, 0, status);
  HGLOBAL block = 0;
  OFSTRUCT of{};
  const HFILE file = OpenFile(fileName.c_str(), &of, OF_READ);
  if (file != HFILE_ERROR) {
    const LONG end = _llseek(file, 0, 2);
    _llseek(file, 0, 0);
    // A failed seek gives a negative end, which is treated like an empty file.
    const uint32_t length = end > 0 ? uint32_t(end) : 0;
    const uint32_t wanted = length < maximum ? length : maximum;
    // An empty file, or a maximum of 0x1000000 or more, reads nothing, and the caller gets 0 just
    // as after a failure.
    if (wanted && maximum < 0x1000000) {
      // The 10 extra bytes stay zero, so text read into the block is always terminated.
      block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, wanted + 10);
      auto* p = block ? static_cast<uint8_t*>(GlobalLock(block)) : nullptr;
      const bool read = p && ReadFileChunked(file, p, wanted, &status) == wanted;
      if (p) GlobalUnlock(block);
      // A partly filled block is never handed out.
      if (!read && block) {
        GlobalFree(block);
        block = 0;
      }
    }
    _lclose(file);
    // Said only when a block was really read. A length of exactly maximum is not cut.
    if (block && length > maximum) {
      // A longer text is cut: said in the log and to the user.
      const std::string text =
          "Only the first " + std::to_string(maximum) + " bytes of " + fileName + " were read.";
      AppendToLog(text);
      const foundation::Upcalls& calls = foundation::GetUpcalls();
      if (calls.messageBox) calls.messageBox(text.c_str(), 0, MB_ICONINFORMATION, owner);
    }
  }
  EndTranslationProgress(status);
  CloseTranslationStatus(status);
  // The block is returned unlocked and belongs to the caller, who has to free it.
  return block;
}

}  // namespace translate
