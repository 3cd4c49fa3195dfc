/*
 * Builds the merged property texts of a selection in one shared map. AddRegisteredProperties first
 * enters the registry's ids without text, then MergeSymbolProperties runs once per symbol and
 * narrows the texts to what the symbols agree on.
 */
#include "app/symbolproperties.h"

#include "foundation/taskregistry.h"

namespace app {

namespace {

// The properties the dialog merges: the name and the user's ids above 1000.
bool Merged(uint32_t key) {
  // The upper limit keeps the key within 16 bits, so the cast to uint16_t in the merge loses
  // nothing.
  return key == document::PROP_NAME || (key > 1000 && key <= 0xFFFF);
}

std::string TextOf(const document::PropertyList::Value& value) {
  return value.isText ? value.text : std::to_string(value.number);
}

}  // namespace

void AddRegisteredProperties(SymbolPropertyValues& values) {
  const foundation::TaskRegistry* registry = foundation::GetTaskRegistry();
  if (!registry || !registry->idToName) return;
  // try_emplace leaves an entry that is already in the map, with its text, as it was.
  for (const auto& entry : *registry->idToName) values.try_emplace(entry.first);
}

int16_t MergeSymbolProperties(const document::PropertyList& properties,
                              SymbolPropertyValues& values) {
  const document::PropertyList::Map* entries = properties.Entries();
  auto merge = [&values](uint16_t id, const std::string& text) {
    auto it = values.find(id);
    if (it == values.end() || !it->second) {
      values[id] = text;
    } else if (*it->second != text) {
      // The text is emptied, not reset to no text, so the disagreement lasts: after "A" and "B"
      // the entry is "", and a third symbol with "B" leaves it "".
      it->second->clear();
    }
  };
  if (entries) {
    if (auto name = entries->find(document::PROP_NAME); name != entries->end())
      merge(document::PROP_NAME, TextOf(name->second));
    for (const auto& [key, value] : *entries)
      if (key != document::PROP_NAME && Merged(key)) merge(uint16_t(key), TextOf(value));
  }
  // A text the symbol has no property for is emptied.
  for (auto& [id, text] : values)
    if (text && (!entries || !entries->count(id))) text->clear();
  return 1;
}

}  // namespace app
