// 3D scenes in drawings and the rendering library that converts them. A scene object (class
// 0x88000090 or 0x88000092, made by the factory under (1, 27)) is understood only by the
// rendering library TRELLIC.FLT, which the program loads for one purpose: to turn each scene
// into plain symbols, which a scene picture then holds as its children. Without a usable
// library, scenes load as hidden placeholders and are written back as they were read.
//
// The library is loaded only from the directory the program is installed in: "DA5Filter" of
// section "Inkstra 4.1" of onx.ini may name that directory, and a value naming any other is
// refused; never from the current directory or along a search path, since a file dropped
// beside a drawing must not be run. Its version is checked before any other entry is called. It is
// loaded by the first scene of a drawing and freed when the drawing has been read, so each drawing
// that holds scenes shows the conversion warning once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "document/sharedlist.h"
#include "foundation/taskregistry.h"
#include "win/windows.h"

namespace document {
class CSymbol;
class CScenePlaceholder;
}  // namespace document
namespace stream {
class CDrawingStream;
}

namespace nativefile {

inline constexpr char kRenderLibraryFile[] = "TRELLIC.FLT";
inline constexpr char kRenderVersionEntry[] = "GetONXRenderVersion";
inline constexpr char kSceneConversionEntry[] = "ReadAndConvert3DScene";
// The factory of the scene classes, and the warning the application registers.
inline constexpr uint32_t kSceneFactoryKey = foundation::MakeHandlerKey(1, 27);
inline constexpr uint32_t kSceneWarningKey = foundation::MakeHandlerKey(4, 34);
using SceneWarningHandler = int16_t (*)();
// The library's entries: its version (major in the high word, minor in the low one), and the
// conversion of a block of symbols in the clipboard form into a new block in the same form
// (0 on failure); the caller frees both blocks.
using RenderVersionEntry = uint32_t (*)();
using SceneConversionEntry = HGLOBAL (*)(HGLOBAL symbols);

// Major version 1, minor 0 or 1.
[[nodiscard]] constexpr bool IsUsableRenderVersion(uint32_t version) {
  return (version >> 16) == 1 && (version & 0xFFFF) <= 1;
}
// The directory the library is installed in: the program's own, unless another was set
// (the tests' stand-ins live elsewhere); empty puts the program's back.
[[nodiscard]] std::string RenderLibraryDirectory();
void SetRenderLibraryDirectory(const std::string& directory);
// The library file for a "DA5Filter" value: in the installation directory when the value is
// empty or names that directory (in any case, with or without a final "\"); empty for a value
// that names any other directory.
[[nodiscard]] std::string RenderLibraryPathFor(const std::string& directory);
// The same for the value onx.ini holds.
[[nodiscard]] std::string RenderLibraryPath();

// Loads the library when it was not tried since it was last freed, checks its version (a
// library of another version is freed again), calls the warning handler and answers the
// named entry; null without a usable library.
[[nodiscard]] FARPROC LoadRenderLibraryEntry(const char* name);
// Frees the library; the next scene loads it again.
void FreeRenderLibrary();
// Whether the library is loaded (0 when not).
[[nodiscard]] HINSTANCE RenderLibraryModule();

// The warning that scenes become plain symbols (message 28778), unless suppressed; it tells
// the opener (SetScenesConvertedOnRead) to make the drawing untitled, so that saving does not
// replace the file that holds the scenes. 1.
int16_t ShowSceneConversionWarning();
// Sets (non-zero) or clears the suppression; answers the flag given. The profile loader
// suppresses the warning while it reads the profile drawing, the save while it reads its file
// back.
int16_t SuppressSceneWarning(int16_t flag);
[[nodiscard]] bool SceneWarningSuppressed();

// The factory under (1, 27): a scene picture when the library can convert, otherwise a
// hidden placeholder; null for another class token, fewer than 8 bytes, or no memory.
[[nodiscard]] std::unique_ptr<document::CSymbol> CreateScenePicture(stream::CDrawingStream& stream);
// The conversion through the library: the scene, as the only symbol of a list, goes to the
// library in the clipboard form; the symbols it gives back are appended to out.
[[nodiscard]] bool ConvertSceneThroughLibrary(const document::CScenePlaceholder& scene,
                                              document::SharedList<document::CSymbol>& out);

// The factory and the conversion, for the current task.
void RegisterSceneHandlers();

}  // namespace nativefile
