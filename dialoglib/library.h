// Starting and ending the library: the built-in schemes, the registration of
// every window class it provides, and the version exports.
#pragma once

#include <cstdint>

#include "dialoglib/libraryreset.h"
#include "quilmar.h"

namespace quilmar {

// The library's module instance (0 before it started).
[[nodiscard]] HINSTANCE LibraryInstance();

// Makes the built-in schemes and registers the classes in their fixed order,
// stopping at the first failure; 1 when all are registered, else 0. Classes
// registered before a failure stay registered.
[[nodiscard]] int16_t InitControlLibrary(HINSTANCE instance);

// The registered name of each class the library registers, in registration
// order ("QUILMAR:PANELDLG" first).
[[nodiscard]] const char* RegisteredClassName(int index);
inline constexpr int kRegisteredClassCount = 26;

}  // namespace quilmar
