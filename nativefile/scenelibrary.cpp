/*
 * Turns the scene objects of a drawing into plain symbols through one library binding kept for the
 * whole process. RegisterSceneHandlers puts two functions into the registry: CreateScenePicture,
 * which picks the object to build for a scene, and ConvertSceneThroughLibrary, which passes a
 * scene through the library as a memory block. Both get the conversion entry from
 * LoadRenderLibraryEntry and keep it in the binding, so later scenes skip the lookup. After a load
 * was tried, with or without success, FreeRenderLibrary has to run before another is tried.
 */
#include "nativefile/scenelibrary.h"

#include <cstdlib>

#include "document/metafilesymbol.h"
#include "document/objectstream.h"
#include "document/shapesymbol.h"
#include "document/symbolclasses.h"
#include "foundation/alloc.h"
#include "foundation/byteorder.h"
#include "foundation/format.h"
#include "foundation/libbinding.h"
#include "nativefile/clipboarddrawing.h"
#include "nativefile/savedocument.h"
#include "stream/drawingstream.h"
#include "stream/tokens.h"

namespace nativefile {
namespace {

using document::CSymbol;
using document::SharedList;

constexpr uint16_t kWarningMessage = 28778;
constexpr int16_t kWarningHelp = 20098;
constexpr uint16_t kExclamationStyle = 48;

// The process-wide binding: the library, whether a load is to be tried, whether the exit
// handler is still to be registered, and the conversion entry once looked up.
struct RenderBinding : foundation::CDllBinding {
  RenderBinding() : CDllBinding(kRenderLibraryFile) {}
  // The entry points into the library's code, so it must not outlive the module; the next scene
  // has to look it up again.
  void ClearEntryCache() override { convert = nullptr; }
  bool loadPending = true;
  bool exitPending = true;
  SceneConversionEntry convert = nullptr;
};

RenderBinding& Binding() {
  // Built on first use, which comes before the exit handler is registered. Exit work runs in
  // reverse order, so FreeRenderLibraryAtExit still finds the binding alive.
  static RenderBinding binding;
  return binding;
}

bool g_warningSuppressed = false;

void FreeRenderLibraryAtExit() {
  FreeRenderLibrary();
}

}  // namespace

std::string RenderLibraryPathFor(const std::string& directory) {
  if (directory.empty()) {
    const std::string program = foundation::ProgramDirectory();
    // An unknown program directory gives an empty path, in which LoadRenderLibraryEntry finds no
    // backslash, so nothing is loaded.
    return program.empty() ? std::string()
                           : foundation::PathInDirectory(program, kRenderLibraryFile);
  }
  // A relative directory would be looked for from the current directory.
  return foundation::PathInDirectory(directory, kRenderLibraryFile);
}

std::string RenderLibraryPath() {
  char directory[257] = "";
  GetPrivateProfileString("Inkstra 4.1", "DA5Filter", "", directory, sizeof directory, "onx.ini");
  return RenderLibraryPathFor(directory);
}

FARPROC LoadRenderLibraryEntry(const char* name) {
  RenderBinding& binding = Binding();
  if (binding.loadPending) {
    // Cleared before the attempt, so a missing library is looked for once and not again for each
    // scene; FreeRenderLibrary sets it back.
    binding.loadPending = false;
    const std::string path = RenderLibraryPath();
    const size_t cut = path.find_last_of('\\');
    if (cut != std::string::npos) {
      binding.m_module =
          foundation::LoadLibraryFromDirectory(path.substr(0, cut + 1), path.substr(cut + 1));
    }
    if (binding.m_module && binding.exitPending) {
      binding.exitPending = false;
      std::atexit(&FreeRenderLibraryAtExit);
    }
  }
  if (!binding.m_module) return nullptr;
  // Nothing else of the library runs before its version is known to be one we speak.
  const auto version =
      reinterpret_cast<RenderVersionEntry>(GetProcAddress(binding.m_module, kRenderVersionEntry));
  // A library without the version entry counts as version 0 and is refused: 0x00010001 passes,
  // 0x00010002 does not.
  if (!IsUsableRenderVersion(version ? version() : 0)) {
    foundation::FreeBoundLibrary(&binding);
    return nullptr;
  }
  const FARPROC entry = name ? GetProcAddress(binding.m_module, name) : nullptr;
  // The warning says the scenes will change: not when the library has no such entry.
  if (entry) {
    if (const auto warn = foundation::LookupTaskHandlerAs<SceneWarningHandler>(kSceneWarningKey))
      warn();
  }
  return entry;
}

void FreeRenderLibrary() {
  RenderBinding& binding = Binding();
  // Without a try since the last call there is nothing to free, so calling this twice does no
  // harm.
  if (!binding.loadPending) foundation::FreeBoundLibrary(&binding);
  binding.loadPending = true;
}

HINSTANCE RenderLibraryModule() {
  return Binding().m_module;
}

int16_t ShowSceneConversionWarning() {
  // While suppressed, the opener is not told of a conversion either; the answer is still 1.
  if (g_warningSuppressed) return 1;
  foundation::ShowMessageFmt(kWarningMessage, foundation::FormatArg(), kWarningHelp,
                             kExclamationStyle, 0);
  SetScenesConvertedOnRead(true);
  return 1;
}

int16_t SuppressSceneWarning(int16_t flag) {
  // The answer is the new flag, not the former state; a caller that means to restore it asks
  // SceneWarningSuppressed first.
  g_warningSuppressed = flag != 0;
  return flag;
}

bool SceneWarningSuppressed() {
  return g_warningSuppressed;
}

std::unique_ptr<CSymbol> CreateScenePicture(stream::CDrawingStream& stream) {
  const uint8_t* head = stream.PeekBlock(8);
  if (!head) return nullptr;
  const uint32_t classToken = foundation::Le32(head + 4);
  if (classToken != document::CLASSCODE_SCENE_PICTURE &&
      classToken != document::CLASSCODE_SCENE_PICTURE_2) {
    return nullptr;
  }
  RenderBinding& binding = Binding();
  // LoadRenderLibraryEntry calls the warning on each successful lookup, so keeping the entry here
  // is what stops a warning for every scene.
  if (!binding.convert) {
    binding.convert =
        reinterpret_cast<SceneConversionEntry>(LoadRenderLibraryEntry(kSceneConversionEntry));
  }
  if (binding.convert) return foundation::TryNew<document::CScenePicture>(classToken);
  return foundation::TryNew<document::CScenePlaceholder>();
}

bool ConvertSceneThroughLibrary(const document::CScenePlaceholder& scene,
                                SharedList<CSymbol>& out) {
  // The scene alone is the block's list: the library converts each scene symbol of the list.
  SharedList<CSymbol> symbols;
  if (!symbols.InsertSharedInList(nullptr, &scene)) return false;
  const HGLOBAL block = WriteClipboardDrawing(symbols);
  // Done ahead of the null check, so the list lets go of the borrowed scene whether or not a block
  // was made.
  symbols.ReleaseListItems();
  if (!block) return false;
  RenderBinding& binding = Binding();
  if (!binding.convert) {
    binding.convert =
        reinterpret_cast<SceneConversionEntry>(LoadRenderLibraryEntry(kSceneConversionEntry));
  }
  bool converted = false;
  if (binding.convert) {
    const HGLOBAL result = binding.convert(block);
    // A result equal to the input counts as no conversion, and freeing it here as well would free
    // the same block twice.
    if (result && result != block) {
      converted = ReadClipboardDrawing(result, out) != 0;
      GlobalFree(result);
    }
  }
  GlobalFree(block);
  return converted;
}

void RegisterSceneHandlers() {
  document::RegisterObjectFactory(kSceneFactoryKey, &CreateScenePicture);
  foundation::RegisterHandlerAs<document::SceneConversion>(document::kSceneConversionKey,
                                                           &ConvertSceneThroughLibrary);
}

}  // namespace nativefile
