// One run of the template reader over outside bytes, as the fuzz target and
// the replay of its findings run it: the counting pass, then every record the
// reader accepts, resolved against a module that names every class word.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "dialoglib/templateitem.h"

namespace quilmartest {

class AnyModule : public quilmar::TemplateModule {
 public:
  const char* ClassName(int16_t classWord) override {
    const char* builtin = quilmar::BuiltinClassName(classWord);
    return builtin ? builtin : classWord > 0 ? "REGISTERED" : nullptr;
  }
  uint16_t FindResource(uint16_t type, uint16_t name) override { return uint16_t(type ^ name); }
};

// Touches every byte a read handed out, so that one past the input is caught.
inline uint32_t FuzzTemplateReader(const uint8_t* data, size_t size) {
  // An exact copy: the sanitizer sees a read one byte past it.
  std::vector<uint8_t> bytes(data, data + size);
  const uint32_t length = uint32_t(size > 0xFFFFFFFFu ? 0xFFFFFFFFu : size);
  uint32_t sum = 0;
  uint16_t items = 0;
  quilmar::TemplateCheck check;
  sum += quilmar::CountTemplateItems(bytes.data(), length, &items, &check);
  sum += items + check.record;
  AnyModule module;
  for (quilmar::TemplateModule* m : {static_cast<quilmar::TemplateModule*>(nullptr),
                                     static_cast<quilmar::TemplateModule*>(&module)}) {
    quilmar::TemplateCursor cursor{bytes.data(), length};
    quilmar::DialogTemplateItem item;
    quilmar::TemplateItemParts parts;
    while (quilmar::ReadTemplateItem(m, cursor, item, parts) && item.size > 0) {
      sum += uint32_t(std::strlen(item.text)) + item.style + item.size;
      if (parts.className) sum += uint32_t(std::strlen(parts.className));
      if (parts.menu.name) sum += uint32_t(std::strlen(parts.menu.name));
      if (parts.data.isInline) {
        for (uint16_t i = 0; i < parts.data.count; ++i) sum += parts.data.bytes[i];
        quilmar::CreateDataCheck c =
            quilmar::CheckCreateData(item.classWord, parts.data.bytes, parts.data.count);
        if (c.problem) sum += c.needed;
        sum += uint32_t(quilmar::CreateDataCopy(parts.data.bytes, parts.data.count).size());
      }
    }
  }
  return sum;
}

}  // namespace quilmartest
