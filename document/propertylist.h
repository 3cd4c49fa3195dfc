// The property list of a drawing element: two flag bits (property 1 locked,
// property 2 shown) and a sparse map from a 32-bit key to a 16-bit number or a
// text. A numbered property's key is its id (high word 0); a named property's
// key is its entry in the task's name list (high word never 0). Properties 1 and
// 2 never enter the map.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace document {

enum : uint16_t {
  PROP_LOCKED = 1,
  PROP_SHOWN = 2,
  PROP_NAME = 5,
  PROP_LAYER_SKIP = 13,
  PROP_PAGELIST_ROLE = 113,
  PROP_DRAWING_OPTION = 115,
  PROP_LAYOUT_WATCH = 118,
  PROP_OVERPRINT = 119,
  PROP_FORMAT_VERSION = 133,
  PROP_PROFILE_ENTRY = 1000,
};

class PropertyList {
 public:
  struct Value {
    bool isText = false;
    int16_t number = 0;
    std::string text;  // ANSI
  };
  using Map = std::map<uint32_t, Value>;

  PropertyList() = default;
  PropertyList(const PropertyList& other) { CopyPropertyList(other, *this); }
  PropertyList& operator=(const PropertyList& other) {
    if (this != &other) CopyPropertyList(other, *this);
    return *this;
  }
  PropertyList(PropertyList&&) noexcept = default;
  PropertyList& operator=(PropertyList&&) noexcept = default;

  uint16_t FlagWord() const { return m_flagWord; }
  void SetFlagWord(uint16_t flags) { m_flagWord = flags & 3; }
  bool IsLocked() const { return m_flagWord & 1; }
  bool IsShown() const { return m_flagWord & 2; }

  // Ids 1 and 2 set their flag bit from bit 0 of the value; others store a number.
  int16_t SetProperty(uint16_t id, int16_t value);
  // Stores a number under the key, freeing a text stored there before.
  int16_t StorePropertyNumber(uint32_t key, int16_t value);
  // Stores a copy of the text; a null text removes the key (and the map once empty).
  // The flag properties 1 and 2 take no text (0); out of memory gives 0 and the
  // list keeps what it had.
  [[nodiscard]] int16_t SetPropertyText(const char* text, uint32_t key);
  // Stores a value of either kind under the key: a number as StorePropertyNumber, a text as
  // SetPropertyText (a copy), replacing (and freeing) what the key held.
  [[nodiscard]] int16_t StorePropertyValue(uint32_t key, const Value& value);

  // 1 with the number; ids 1 and 2 give their flag bit; 0 for a text or nothing.
  int16_t GetProperty(uint16_t id, int16_t& value) const;
  // The same from the map alone: ids 1 and 2 are never found there.
  int16_t GetMappedPropertyValue(uint16_t id, int16_t& value) const;
  // 1 with the text (a number in decimal) when the map holds the key; otherwise 0
  // and the text is left unchanged. Ids 1 and 2 are not in the map.
  int16_t GetPropertyText(uint32_t key, std::string& text) const;
  bool HasKey(uint32_t key) const { return m_map && m_map->count(key); }
  void RemoveKey(uint32_t key);

  // Every entry in key order (null when nothing was ever stored).
  const Map* Entries() const { return m_map.get(); }

  void FreePropertyList() { m_map.reset(); }

  // Copies both flag bits and every entry; shares nothing with the source.
  static void CopyPropertyList(const PropertyList& source, PropertyList& destination);

 private:
  Map& EnsureMap();

  uint16_t m_flagWord = 2;  // shown, not locked
  std::unique_ptr<Map> m_map;
};

}  // namespace document
