// What a module's compiled resources hold, for people and for the build's checks:
// its strings with the form each hint text takes, and the hint ids its dialog
// templates carry.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "resources.h"

namespace rescomp {

// How a hint text splits into a title and a hint: at its first '~' or '^' (a text with
// either), at its first ';' (a text with neither), or not at all.
enum class HintForm : uint8_t { Tilde, Caret, Semicolon, Plain };
HintForm FormOf(const std::string& text);
const char* FormName(HintForm form);

// The strings of the RT_STRING blocks, by id; empty entries of a block are absent.
struct StringEntry {
  uint16_t id;
  std::string text;
};
std::vector<StringEntry> CompiledStrings(const std::vector<Resource>& resources);
size_t StringBlockCount(const std::vector<Resource>& resources);

// One line per string ("ID FORM LENGTH"), then a summary line: how many strings in how
// many blocks, how many of each form and the longest length.
std::string ListStrings(const std::vector<Resource>& resources);

// A nonzero hint id of an item of a template (resource type 256): the template's id,
// the item's place in it (0 is the dialog itself) and the item's id.
struct TemplateHint {
  uint16_t templateId;
  uint32_t item;
  uint16_t itemId;
  uint16_t hintId;
};
std::vector<TemplateHint> TemplateHints(const std::vector<Resource>& resources);

// The hints of the templates without a text where the hint line looks for it, one line each
// ("SCRIPT: template T, item N (id I): hint H has no text in LIBRARY"): a hint id in a block
// of sixteen ids that the library holds strings of is the library's; any other is a string of
// the templates' own script.
std::vector<std::string> MissingHintTexts(const std::string& scriptName,
                                          const std::vector<Resource>& templates,
                                          const std::set<uint16_t>& libraryIds,
                                          const std::string& libraryName);

}  // namespace rescomp
