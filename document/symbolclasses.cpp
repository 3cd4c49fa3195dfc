/*
 * Makes an empty symbol object for a class code read from a drawing. A lookup goes to a map of
 * registered factories first and then to a fixed switch over the built-in codes, so registering
 * changes what later lookups create and leaves existing symbols alone.
 */
#include "document/symbolclasses.h"

#include <map>

#include "document/bitmapsymbol.h"
#include "document/groupsymbol.h"
#include "document/metafilesymbol.h"
#include "document/olesymbol.h"
#include "document/textsymbol.h"
#include "foundation/alloc.h"

namespace document {

namespace {

// Built on the first call, so a class may register from a static initialiser whatever order the
// initialisers run in.
std::map<uint32_t, SymbolFactory>& RegisteredClasses() {
  static std::map<uint32_t, SymbolFactory> classes;
  return classes;
}

template <class T, class... Args>
std::unique_ptr<CSymbol> Make(Args&&... args) {
  return foundation::TryNew<T>(std::forward<Args>(args)...);
}

// The document model's own classes, each with the values a reader starts from; null for
// another code.
std::unique_ptr<CSymbol> MakeBuiltIn(uint32_t code) {
  switch (code) {
    case CLASSCODE_METAFILE_SYMBOL:
      return Make<CMetafileSymbol>();
    case CLASSCODE_BITMAP_SYMBOL:
      return Make<CBitmapSymbol>();
    case CLASSCODE_OLE_SYMBOL:
      return Make<COleSymbol>();
    case CLASSCODE_GROUP_SYMBOL:
      return Make<CGroupSymbol>();
    case CLASSCODE_TEXT_SYMBOL:
    case CLASSCODE_TEXT_SYMBOL_VARIANT:
      // Two codes share this class; the constructor is given the code so that the object knows
      // which of them it was made for.
      return Make<CTextSymbol>(nullptr, code);
    case CLASSCODE_CLIPPED_METAFILE_SYMBOL:
      return Make<CClippedMetafileSymbol>();
    case CLASSCODE_CLIPPED_GROUP_SYMBOL:
      return Make<CClippedGroupSymbol>();
    default:
      return nullptr;
  }
}

// Must list the same codes as MakeBuiltIn: a code listed only here would be reported as known, yet
// creation would give null.
bool IsBuiltIn(uint32_t code) {
  switch (code) {
    case CLASSCODE_METAFILE_SYMBOL:
    case CLASSCODE_BITMAP_SYMBOL:
    case CLASSCODE_OLE_SYMBOL:
    case CLASSCODE_GROUP_SYMBOL:
    case CLASSCODE_TEXT_SYMBOL:
    case CLASSCODE_TEXT_SYMBOL_VARIANT:
    case CLASSCODE_CLIPPED_METAFILE_SYMBOL:
    case CLASSCODE_CLIPPED_GROUP_SYMBOL:
      return true;
    default:
      return false;
  }
}

}  // namespace

void RegisterSymbolClass(uint32_t code, SymbolFactory factory) {
  if (factory) {
    RegisteredClasses()[code] = factory;
  } else {
    // Erasing uncovers the built-in class of the code, if it has one.
    RegisteredClasses().erase(code);
  }
}

bool HasSymbolClass(uint32_t code) {
  return RegisteredClasses().count(code) != 0 || IsBuiltIn(code);
}

std::unique_ptr<CSymbol> CreateSymbolForClassCode(uint32_t code) {
  auto it = RegisteredClasses().find(code);
  // A registered factory's null is final; the built-in class is not tried after it.
  if (it != RegisteredClasses().end()) return it->second();
  return MakeBuiltIn(code);
}

}  // namespace document
