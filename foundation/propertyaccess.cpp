/*
 * Checks the caller's pointers, then gets the answer from the property list itself or from a
 * lookup in its entry map.
 */
#include "foundation/propertyaccess.h"

#include <new>

BOOL GetPropertyValue(const document::PropertyList* list, int16_t* value, uint16_t id) {
  if (!list || !value) return 0;
  if (id == document::PROP_LOCKED || id == document::PROP_SHOWN)
    return list->GetProperty(id, *value);
  return GetMappedPropertyValue(id, value, list);
}

BOOL GetMappedPropertyValue(uint16_t id, int16_t* value, const document::PropertyList* list) {
  // Entries() can be null, so it is tested before find.
  if (!list || !value || !list->Entries()) return 0;
  auto it = list->Entries()->find(id);
  // A text entry counts as missing here, and value is left untouched on each 0 result.
  if (it == list->Entries()->end() || it->second.isText) return 0;
  *value = it->second.number;
  return 1;
}

BOOL GetPropertyString(uint16_t id, std::string* text, const document::PropertyList* list) {
  if (!list || !text) return 0;
  return list->GetPropertyText(id, *text);
}

BOOL SetPropertyTextKey(document::PropertyList* list, const char* text, uint32_t id) {
  if (!list) return 0;
  try {
    // A null text goes through unchecked, because it is the request to remove id.
    return list->SetPropertyText(text, id);
  } catch (const std::bad_alloc&) {
    return 0;  // out of memory: the list keeps what it had
  }
}

BOOL SetPropertyText(document::PropertyList* list, const char* text, uint16_t id) {
  return SetPropertyTextKey(list, text, id);
}
