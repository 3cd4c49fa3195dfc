/*
 * Keeps an element's properties in two places: two flag bits in a word, and a map that exists only
 * while it has entries. Numbers and texts go in through the store methods, which create the map on
 * demand and never put the two flag ids into it. The getters look in the same two places, and a
 * removal that empties the map drops it.
 */
#include "document/propertylist.h"

#include <cstdio>

#include "foundation/alloc.h"

namespace document {

PropertyList::Map& PropertyList::EnsureMap() {
  // A map that cannot be made throws std::bad_alloc, which the callers' TryAllocate takes.
  if (!m_map) m_map = std::make_unique<Map>();
  return *m_map;
}

int16_t PropertyList::SetProperty(uint16_t id, int16_t value) {
  if (id == PROP_LOCKED) {
    // Only bit 0 of the value counts: 3 locks and 2 unlocks, and the shown bit beside it stays as
    // it was.
    m_flagWord = uint16_t((m_flagWord & ~1u) | (uint16_t(value) & 1u));
    return 1;
  }
  if (id == PROP_SHOWN) {
    m_flagWord = uint16_t((m_flagWord & ~2u) | ((uint16_t(value) & 1u) << 1));
    return 1;
  }
  return StorePropertyNumber(id, value);
}

int16_t PropertyList::StorePropertyNumber(uint32_t key, int16_t value) {
  // The flag properties live in the flag word, never in the map.
  if (key == PROP_LOCKED || key == PROP_SHOWN) return SetProperty(uint16_t(key), value);
  const bool hadMap = m_map != nullptr;
  Value* v = nullptr;
  if (!foundation::TryAllocate([&] { v = &EnsureMap()[key]; })) {
    // EnsureMap may have succeeded before the new entry failed. A map made by this call is dropped
    // again, so that no empty map stays behind.
    if (!hadMap && m_map && m_map->empty()) m_map.reset();
    return 0;
  }
  v->isText = false;
  v->text.clear();
  v->text.shrink_to_fit();
  v->number = value;
  return 1;
}

int16_t PropertyList::SetPropertyText(const char* text, uint32_t key) {
  if (key == PROP_LOCKED || key == PROP_SHOWN) return 0;
  if (!text) {
    RemoveKey(key);
    return 1;
  }
  const bool hadMap = m_map != nullptr;
  const bool stored = foundation::TryAllocate([&] {
    // Copied before the map is touched: if the copy fails, no entry has been made or changed. The
    // move at the end needs no memory.
    std::string copy = text;
    Value& v = EnsureMap()[key];
    v.isText = true;
    v.number = 0;
    v.text = std::move(copy);
  });
  if (stored) return 1;
  if (!hadMap && m_map && m_map->empty()) m_map.reset();
  return 0;
}

int16_t PropertyList::StorePropertyValue(uint32_t key, const Value& value) {
  return value.isText ? SetPropertyText(value.text.c_str(), key)
                      : StorePropertyNumber(key, value.number);
}

void PropertyList::RemoveKey(uint32_t key) {
  if (!m_map) return;
  m_map->erase(key);
  if (m_map->empty()) m_map.reset();
}

int16_t PropertyList::GetProperty(uint16_t id, int16_t& value) const {
  if (id == PROP_LOCKED || id == PROP_SHOWN) {
    // Each id is one above its bit number: id 2 is read from bit 1.
    value = int16_t((m_flagWord >> (id - 1)) & 1);
    return 1;
  }
  return GetMappedPropertyValue(id, value);
}

int16_t PropertyList::GetMappedPropertyValue(uint16_t id, int16_t& value) const {
  if (!m_map) return 0;
  auto it = m_map->find(id);
  if (it == m_map->end() || it->second.isText) return 0;
  value = it->second.number;
  return 1;
}

int16_t PropertyList::GetPropertyText(uint32_t key, std::string& text) const {
  if (!m_map) return 0;
  auto it = m_map->find(key);
  if (it == m_map->end()) return 0;
  if (it->second.isText) {
    text = it->second.text;
  } else {
    // Room for the longest 16-bit number, "-32768", which takes seven bytes with its terminator.
    char buf[8];
    std::snprintf(buf, sizeof buf, "%d", int(it->second.number));
    text = buf;
  }
  return 1;
}

void PropertyList::CopyPropertyList(const PropertyList& source, PropertyList& destination) {
  destination.m_flagWord = source.m_flagWord;
  // A copy that cannot be made leaves the destination without properties.
  destination.m_map = source.m_map ? foundation::TryNew<Map>(*source.m_map) : nullptr;
}

}  // namespace document
