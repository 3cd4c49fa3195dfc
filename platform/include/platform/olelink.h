// The link data of an object (the ObjectLink and OwnerLink clipboard formats): three names,
// the class, the document and the item, each ending in a zero byte.
#pragma once

#include <string>

#include "platform/platform.h"
#include "win/wintypes.h"

namespace platform {

// Class, document and item from a block of link data; a name is cut at 4096 characters and
// the next starts after its zero byte. False when the block holds no class.
PLATFORM_API bool ParseLinkData(HANDLE data, std::string& cls, std::string& topic,
                                std::string& item);

}  // namespace platform
