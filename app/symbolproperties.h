// The common property values of the selected symbols, as the Symbol Properties dialog shows
// them: a map from property id to a text, or to no text. Every property of the task's
// registry enters the map without text; each walked symbol then keeps a text where it agrees
// with it, empties it where it disagrees or lacks the property, and gives its own text to an
// entry that had none.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "document/propertylist.h"

namespace app {

using SymbolPropertyValues = std::map<uint16_t, std::optional<std::string>>;

// Every numbered property the current task's registry names enters the map without text,
// unless the map has it.
void AddRegisteredProperties(SymbolPropertyValues& values);
// One walked symbol's properties merged into the map: the name (5) and the ids above 1000.
// 1, so that a walk of the selection goes on.
int16_t MergeSymbolProperties(const document::PropertyList& properties,
                              SymbolPropertyValues& values);

}  // namespace app
