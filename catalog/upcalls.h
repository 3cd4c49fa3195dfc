// The calls from the catalog up to the program's windows: one typed table in the shape of
// foundation/upcalls.h. Every member has a harmless default, so the catalog and its tests run
// without the program; the catalog manager installs the program's own.
#pragma once

#include <cstdint>

#include "foundation/upcalls.h"
#include "win/wintypes.h"

namespace catalog {

struct CatalogUpcalls {
  // The catalog's message box: the text with the catalog's caption and the MB_ style over the
  // owner; the button that closed it (default: foundation's message box, without the caption).
  int16_t (*messageBox)(const char* text, const char* caption, uint16_t style,
                        HWND owner) = nullptr;
  // The beep before a failure is reported (default: MessageBeep).
  void (*beep)() = nullptr;
};

// The table in force.
const CatalogUpcalls& GetCatalogUpcalls();
// Installs calls; a null member takes its default. Gives the table before.
CatalogUpcalls SetCatalogUpcalls(const CatalogUpcalls& calls);

using CScopedCatalogUpcalls = foundation::CScopedCalls<CatalogUpcalls, SetCatalogUpcalls>;

}  // namespace catalog
