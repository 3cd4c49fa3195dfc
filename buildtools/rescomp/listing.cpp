/*
 * Reads compiled resources back from their bytes to list a module's strings and to find template
 * hints that have no text. CompiledStrings unpacks the string blocks and TemplateHints walks the
 * template records; ListStrings and MissingHintTexts build their text on those two. The functions
 * share no state, and resources of other types, or with a name that is not a number, are passed
 * over.
 */
#include "listing.h"

#include <algorithm>
#include <array>

#include "dialoglib/templateitem.h"

namespace rescomp {

namespace {

constexpr uint16_t kTemplateType = 256;

// The resource's name must be a number as well, because callers use name.id as a block number or
// template id.
bool IsType(const Resource& r, uint16_t type) {
  return r.type.isNumber && r.type.id == type && r.name.isNumber;
}

}  // namespace

// A '~' or '^' outranks a ';' even when the ';' comes first: "A;b~c" is Tilde.
HintForm FormOf(const std::string& text) {
  const size_t mark = text.find_first_of("~^");
  if (mark != std::string::npos) return text[mark] == '~' ? HintForm::Tilde : HintForm::Caret;
  return text.find(';') != std::string::npos ? HintForm::Semicolon : HintForm::Plain;
}

const char* FormName(HintForm form) {
  switch (form) {
    case HintForm::Tilde:
      return "tilde";
    case HintForm::Caret:
      return "caret";
    case HintForm::Semicolon:
      return "semicolon";
    case HintForm::Plain:
      break;
  }
  return "plain";
}

std::vector<StringEntry> CompiledStrings(const std::vector<Resource>& resources) {
  std::vector<StringEntry> strings;
  for (const Resource& r : resources) {
    // Block numbers start at 1: block 1873 begins at id 1872 * 16 = 29952. Block 0 would make the
    // subtraction wrap around.
    if (!IsType(r, RT_STRING) || r.name.id == 0) continue;
    // Sixteen entries, each a length byte and that many characters; a block cut short
    // ends where its bytes end.
    const uint32_t first = (uint32_t(r.name.id) - 1) * 16;
    size_t at = 0;
    for (uint32_t k = 0; k < 16 && at < r.bytes.size(); ++k) {
      const size_t length = r.bytes[at++];
      // A length that overruns the block is clipped to the bytes left, which may be none.
      const size_t n = std::min(length, r.bytes.size() - at);
      // Empty entries are skipped but still advance k, so later strings keep their ids. The upper
      // bound matters from block 4097 on, whose first id would be 65536 and would wrap to 0 in 16
      // bits.
      if (n > 0 && first + k <= 0xFFFF)
        strings.push_back({uint16_t(first + k), std::string(r.bytes.begin() + long(at),
                                                            r.bytes.begin() + long(at + n))});
      at += n;
    }
  }
  std::sort(strings.begin(), strings.end(),
            [](const StringEntry& a, const StringEntry& b) { return a.id < b.id; });
  return strings;
}

// Counts blocks by type and name alone, so one whose entries are all empty is included.
size_t StringBlockCount(const std::vector<Resource>& resources) {
  return size_t(std::count_if(resources.begin(), resources.end(),
                              [](const Resource& r) { return IsType(r, RT_STRING); }));
}

std::string ListStrings(const std::vector<Resource>& resources) {
  std::string out;
  // Indexed by HintForm's value, so its size must match the number of forms.
  std::array<size_t, 4> forms{};
  size_t longest = 0;
  const std::vector<StringEntry> strings = CompiledStrings(resources);
  for (const StringEntry& s : strings) {
    const HintForm form = FormOf(s.text);
    ++forms[size_t(form)];
    longest = std::max(longest, s.text.size());
    // Lengths are in bytes: "New document~Create a new document." under id 29954 gives "29954
    // tilde 35".
    out += std::to_string(s.id) + " " + FormName(form) + " " + std::to_string(s.text.size()) + "\n";
  }
  out += std::to_string(strings.size()) + " strings in " +
         std::to_string(StringBlockCount(resources)) +
         " blocks: " + std::to_string(forms[size_t(HintForm::Tilde)]) + " tilde, " +
         std::to_string(forms[size_t(HintForm::Caret)]) + " caret, " +
         std::to_string(forms[size_t(HintForm::Semicolon)]) + " semicolon, " +
         std::to_string(forms[size_t(HintForm::Plain)]) + " plain; longest " +
         std::to_string(longest) + "\n";
  return out;
}

std::vector<TemplateHint> TemplateHints(const std::vector<Resource>& resources) {
  std::vector<TemplateHint> hints;
  for (const Resource& r : resources) {
    if (!IsType(r, kTemplateType)) continue;
    quilmar::TemplateCursor cursor{r.bytes.data(), uint32_t(r.bytes.size())};
    quilmar::DialogTemplateItem item;
    quilmar::TemplateItemParts parts;
    uint32_t index = 0;
    // Only ReadTemplateItem can move the cursor on. When it returns false the walk of this
    // template stops, and the hints found so far are kept.
    while (cursor.remaining > 0 && quilmar::ReadTemplateItem(nullptr, cursor, item, parts)) {
      // An end record takes no index, so the numbering counts only dialogs and controls.
      if (item.kind == quilmar::TIK_END) continue;
      if (item.hintId) hints.push_back({r.name.id, index, item.id, item.hintId});
      ++index;
    }
  }
  return hints;
}

// The templates list must also contain the script's string blocks, since the script's own ids are
// read from it. An empty result means that every hint has a text; a hint carried by two items is
// reported for each.
std::vector<std::string> MissingHintTexts(const std::string& scriptName,
                                          const std::vector<Resource>& templates,
                                          const std::set<uint16_t>& libraryIds,
                                          const std::string& libraryName) {
  std::set<uint16_t> ownIds;
  for (const StringEntry& s : CompiledStrings(templates)) ownIds.insert(s.id);
  // An id is the library's when the library holds a string of its block of sixteen: the
  // library's ranges of ids lie apart by whole empty blocks.
  std::set<uint16_t> libraryBlocks;
  // With library ids 29953 and 29954 the only block is 29953 / 16 = 1872. Hint 29958 falls in it
  // too and is reported as missing from the library, even if the script has a string with that id.
  for (const uint16_t id : libraryIds) libraryBlocks.insert(uint16_t(id / 16));
  const auto inLibrary = [&](uint16_t id) { return libraryBlocks.count(uint16_t(id / 16)) > 0; };
  std::vector<std::string> missing;
  for (const TemplateHint& h : TemplateHints(templates)) {
    const std::string item = scriptName + ": template " + std::to_string(h.templateId) + ", item " +
                             std::to_string(h.item) + " (id " + std::to_string(h.itemId) +
                             "): hint " + std::to_string(h.hintId);
    if (inLibrary(h.hintId)) {
      if (!libraryIds.count(h.hintId)) missing.push_back(item + " has no text in " + libraryName);
    } else if (!ownIds.count(h.hintId)) {
      missing.push_back(item + " lies outside the ids of " + libraryName +
                        " and has no text among the script's own strings");
    }
  }
  return missing;
}

}  // namespace rescomp
