// Accessors of element property lists in the argument orders their callers use.
// Properties 1 and 2 are the flag bits and always exist; every other id lives in
// the list's map, which exists only while it holds entries.
#pragma once

#include <cstdint>
#include <string>

#include "document/propertylist.h"
#include "win/wintypes.h"

// Ids 1 and 2 give their flag bit; others as GetMappedPropertyValue.
BOOL GetPropertyValue(const document::PropertyList* list, int16_t* value, uint16_t id);
// 1 with the number when the map holds id as a number; 0 for a text or nothing.
BOOL GetMappedPropertyValue(uint16_t id, int16_t* value, const document::PropertyList* list);
// The text of id: a stored text, or a number in decimal.
BOOL GetPropertyString(uint16_t id, std::string* text, const document::PropertyList* list);
// Stores a copy of text under id; a null text removes id, and the map with its
// last entry.
BOOL SetPropertyTextKey(document::PropertyList* list, const char* text, uint32_t id);
BOOL SetPropertyText(document::PropertyList* list, const char* text, uint16_t id);
