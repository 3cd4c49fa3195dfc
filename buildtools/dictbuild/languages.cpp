/*
 * Expands a language's hunspell entries into one record per distinct spelling, then sorts those
 * records into words stored whole, forms the rule words can rebuild, and compound parts.
 * BuildLanguage drives this: the expansion callback merges flags and pairs clitic forms with their
 * bases, the reach tests then decide which of those forms can be left out, and only after that are
 * the words and their info bytes written. The map of merged forms is the shared state, and later
 * steps hold pointers into it, so nothing may be erased from it once the expansion is done.
 * SuggestionTables needs only the replacement part and expands no forms.
 */
#include "languages.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "spelling/charclass.h"

namespace dictbuild {
namespace {

// French verb forms by their morphology.
enum : uint8_t {
  // The three are bits and combine: one spelling can be indicative, imperative and subjunctive at
  // once.
  TAG_FINITE = 0x01,  // indicative and conditional: the subject may follow
  TAG_IMPERATIVE = 0x02,
  TAG_OTHER_VERB = 0x04,  // infinitives, participles, subjunctives
};

// What all entries together say of one spelling. The flags are ORed in as entries are expanded, so
// a single entry that forbids a spelling forbids it for all of them, and a single free one makes
// it a word.
struct Merged {
  bool free = false;
  bool begin = false;
  bool middle = false;
  bool end = false;
  bool forbidden = false;
  // Set when another form of the same entry is this one with a clitic; the reach tests accept no
  // base without it.
  bool cliticBase = false;
  // The rules rebuild this form from a stored base, so it goes to the derived list and not to the
  // words.
  bool derived = false;
  bool folded = false;  // a compound part that a word's homographs stand for
  uint8_t tags = 0;
  // Counted from the last letter, which is 0; -1 means that no clitic form has shown it.
  int8_t stress = -1;  // Spanish: the stressed vowel's distance from the end
  // Bit e stands for elisionTexts[e]; prefixes numbered 32 and up have no bit and are not
  // recorded.
  uint32_t elisions = 0;
};

struct Clitic {
  const char* text;
  uint16_t classWord;
};

// French clitics after a verb: subject pronouns (the verb's ending must suit
// them: bit 15), pronouns of either kind, and objects after an imperative.
constexpr uint16_t kFrSubject = 256 | 1024;
// Shares 1024 with the subject class, so "-nous" and "-vous", which are both, carry 256 | 512 |
// 1024 = 0x700, while "-je" carries 0x8500 with bit 15.
constexpr uint16_t kFrObject = 512 | 1024;
constexpr Clitic kFrenchClitics[] = {
    {"-je", kFrSubject | 0x8000},
    {"-tu", kFrSubject | 0x8000},
    {"-il", kFrSubject | 0x8000},
    {"-elle", kFrSubject | 0x8000},
    {"-on", kFrSubject | 0x8000},
    {"-ils", kFrSubject | 0x8000},
    {"-elles", kFrSubject | 0x8000},
    {"-t-il", kFrSubject | 0x8000},
    {"-t-elle", kFrSubject | 0x8000},
    {"-t-on", kFrSubject | 0x8000},
    {"-t-ils", kFrSubject | 0x8000},
    {"-t-elles", kFrSubject | 0x8000},
    {"-nous", kFrSubject | kFrObject},
    {"-vous", kFrSubject | kFrObject},
    {"-ce", kFrSubject},
    {"-y", kFrObject | 0x8000},
    {"-en", kFrObject | 0x8000},
    {"-y-en", kFrObject | 0x8000},
    {"-moi", kFrObject},
    {"-toi", kFrObject},
    {"-le", kFrObject},
    {"-la", kFrObject},
    {"-les", kFrObject},
    {"-lui", kFrObject},
    {"-leur", kFrObject},
    {"-m'en", kFrObject},
    {"-t'en", kFrObject},
    {"-l'en", kFrObject},
    {"-le-moi", kFrObject},
    {"-la-moi", kFrObject},
    {"-les-moi", kFrObject},
    {"-le-lui", kFrObject},
    {"-la-lui", kFrObject},
    {"-les-lui", kFrObject},
    {"-le-leur", kFrObject},
    {"-les-leur", kFrObject},
    {"-nous-en", kFrObject},
    {"-vous-en", kFrObject},
};

// None is longer than six letters, and italianReaches relies on that: it tries no longer suffix on
// words of seven letters or more. A longer clitic added here would need that limit raised too.
constexpr const char* kItalianClitics[] = {
    "mi",   "ti",   "ci",   "vi",     "si",     "lo",     "la",     "li",    "le",   "ne",   "gli",
    "melo", "mela", "meli", "mele",   "mene",   "telo",   "tela",   "teli",  "tele", "tene", "celo",
    "cela", "celi", "cele", "cene",   "velo",   "vela",   "veli",   "vele",  "vene", "selo", "sela",
    "seli", "sele", "sene", "glielo", "gliela", "glieli", "gliele", "gliene"};

// The six-letter limit of spanishReaches holds for this list as well. Those that start with "nos"
// get an extra bit in their rule word and are refused after a base in s.
constexpr const char* kSpanishClitics[] = {
    "me",     "te",     "se",   "nos",   "os",    "lo",    "la",    "los",   "las",
    "le",     "les",    "melo", "mela",  "melos", "melas", "telo",  "tela",  "telos",
    "telas",  "selo",   "sela", "selos", "selas", "sele",  "seles", "noslo", "nosla",
    "noslos", "noslas", "oslo", "osla",  "oslos", "oslas"};

bool IsVowel(uint8_t c) {
  return spelling::HasClass(c, spelling::CC_VOWEL);
}

// Folds byte by byte, one byte to a letter, so the length and the letter positions stay as they
// were.
std::string Lower(const std::string& s) {
  std::string out = s;
  for (char& c : out) c = char(spelling::FoldLower(uint8_t(c)));
  return out;
}

// The size test comes first because the subtraction is unsigned and would wrap for a word shorter
// than the ending.
bool EndsWith(const std::string& s, const std::string& e) {
  return s.size() >= e.size() && s.compare(s.size() - e.size(), e.size(), e) == 0;
}

bool HasAcute(const std::string& s) {
  for (char c : s)
    if (spelling::HasClass(uint8_t(c), spelling::CC_ACUTE)) return true;
  return false;
}

// Changes lower-case letters only and keeps the length, which lets BuildLanguage compare an
// accented stem with its base position by position to find the stress.
std::string WithoutAcutes(const std::string& s) {
  std::string out = s;
  for (char& c : out)
    if (spelling::HasClass(uint8_t(c), spelling::CC_LOWER))
      c = char(spelling::PlainOfAcute(uint8_t(c)));
  return out;
}

// Unions the bits of all the tags a form has and ignores tags it does not know, so a form without
// verb tags gives 0. A form tagged ipre, impe and spre gives 0x01 | 0x02 | 0x04 = 0x07.
uint8_t FrenchTags(const std::set<std::string>& tags) {
  uint8_t bits = 0;
  for (const std::string& t : tags) {
    if (t == "ipre" || t == "iimp" || t == "ipsi" || t == "ifut" || t == "cond") bits |= TAG_FINITE;
    if (t == "impe") bits |= TAG_IMPERATIVE;
    if (t == "infi" || t == "ppre" || t == "ppas" || t == "spre" || t == "simp")
      bits |= TAG_OTHER_VERB;
  }
  return bits;
}

// The substitution pairs: the affix file's replacements that fit four
// letters, and each accent of a map group against its plain letter.
void Substitutions(const AffixFile& files, DictTables& t) {
  // A set, because the replacements and the map groups can give the same pair twice; it also puts
  // the pairs in a fixed order.
  std::set<std::pair<std::string, std::string>> pairs;
  for (const auto& [from, to] : files.Replacements()) {
    // Anchored replacements and those with a space (written as an underscore) are not letter
    // pairs; the loop at the end of this function looks at them instead.
    if (from.empty() || from.find_first_of("^$_") != std::string::npos ||
        to.find_first_of("^$_") != std::string::npos || from.size() > 4 || to.size() > 4)
      continue;
    pairs.insert({Lower(from), Lower(to)});
  }
  for (const std::string& group : files.MapGroups()) {
    std::string small;
    // Drops capitals and repeats, keeping the order of the group, since the first letter left is
    // taken as the plain one.
    for (char c : group)
      if (!spelling::HasClass(uint8_t(c), spelling::CC_UPPER) && small.find(c) == std::string::npos)
        small += c;
    if (small.size() < 2) continue;
    const char plain = small[0];
    // Pairs run both ways between the plain letter and each accent, but not from accent to accent:
    // a group of e, e acute and e grave gives four pairs, and none between acute and grave.
    for (size_t i = 1; i < small.size(); ++i) {
      pairs.insert({std::string(1, plain), std::string(1, small[i])});
      pairs.insert({std::string(1, small[i]), std::string(1, plain)});
    }
  }
  t.substitutions.assign(pairs.begin(), pairs.end());
  // Whole-word replacements are listed misspellings.
  for (const auto& [from, to] : files.Replacements()) {
    std::string wrong = from;
    std::string right = to;
    // Two kinds pass: those anchored at both ends, and unanchored ones whose correction holds a
    // space. "^alot$" to "a_lot" becomes the misspelling "alot" with the correction "a lot". An
    // anchor left at one end only is dropped by the test below.
    const bool anchored = !wrong.empty() && wrong.front() == '^' && wrong.back() == '$';
    if (anchored) wrong = wrong.substr(1, wrong.size() - 2);
    if (!anchored && right.find('_') == std::string::npos) continue;
    if (wrong.find_first_of("^$_") != std::string::npos ||
        right.find_first_of("^$") != std::string::npos)
      continue;
    // The correction keeps its capitals, while the misspelling is stored in lower case.
    // Misspellings are appended, not assigned like the substitutions, so a second call on the same
    // tables would list them twice.
    std::replace(right.begin(), right.end(), '_', ' ');
    if (!wrong.empty() && !right.empty() && wrong.size() <= 63 && right.size() <= 63)
      t.misspellings.emplace_back(Lower(wrong), right);
  }
}

// Chooses up to count classes of elided prefixes: each a set of prefixes,
// every set a word takes held by some class (the classes grow to hold the
// rarer sets, a word then taking a few prefixes more than its own). Gives
// each set's class, the smallest that holds it.
std::unordered_map<uint32_t, int> ElisionClasses(
    const std::unordered_map<std::string, Merged>& forms, size_t count,
    std::vector<uint32_t>& chosen) {
  // Counts words per exact set of prefixes, so that the commonest sets get a class of their own
  // first.
  std::unordered_map<uint32_t, size_t> frequency;
  for (const auto& [text, m] : forms)
    if (m.free && m.elisions) ++frequency[m.elisions];
  std::vector<std::pair<size_t, uint32_t>> ranked;
  for (const auto& [mask, n] : frequency) ranked.push_back({n, mask});
  // Equal counts are ordered by mask, because the hash map's order is unspecified and the choice
  // of classes depends on this one.
  std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : a.second < b.second;
  });
  chosen.clear();
  // True when the mask has no bit outside the set: 0b0110 is held by 0b0111 but not by 0b0011,
  // which lacks bit 2.
  auto holds = [](uint32_t set, uint32_t mask) { return (mask & ~set) == 0; };
  for (const auto& [n, mask] : ranked) {
    bool held = false;
    for (uint32_t set : chosen) held |= holds(set, mask);
    if (held) continue;
    if (chosen.size() < count) {
      chosen.push_back(mask);
      continue;
    }
    // The class that grows least, weighed by the words it holds.
    size_t best = 0;
    // The cost is the prefixes added times the words already held, plus one. With classes 0b0011
    // holding 90 words and 0b0100 holding 20, the set 0b0110 adds one prefix to either; the costs
    // are 91 and 21, so the second class grows to 0b0110. The plus one keeps a class with no words
    // from costing nothing whatever it takes in.
    size_t bestCost = SIZE_MAX;
    for (size_t c = 0; c < chosen.size(); ++c) {
      const uint32_t added = mask & ~chosen[c];
      size_t weight = 0;
      for (const auto& [m, k] : ranked)
        if (holds(chosen[c], k)) weight += m;
      const size_t cost = size_t(__builtin_popcount(added)) * (weight + 1);
      if (cost < bestCost) {
        bestCost = cost;
        best = c;
      }
    }
    // Classes only ever gain bits, so a set held once stays held, and each set has a class when
    // the loop ends. This needs a count of at least 1.
    chosen[best] |= mask;
    (void)n;
  }
  // Classes are assigned in a second pass because one chosen early may have grown since, and a
  // smaller one may now hold the same set. Between classes of equal size the earlier wins.
  std::unordered_map<uint32_t, int> classOf;
  for (const auto& [n, mask] : ranked) {
    (void)n;
    int best = -1;
    for (size_t c = 0; c < chosen.size(); ++c)
      if (holds(chosen[c], mask) &&
          (best < 0 || __builtin_popcount(chosen[c]) < __builtin_popcount(chosen[size_t(best)])))
        best = int(c);
    classOf[mask] = best;
  }
  return classOf;
}

// The most productive compound beginnings: those that begin most words of the
// dictionary whose rest may end a compound.
std::vector<std::string> ProductiveBeginnings(const std::unordered_map<std::string, Merged>& forms,
                                              size_t limit) {
  std::unordered_set<std::string> begins;
  std::unordered_set<std::string> ends;
  for (const auto& [text, m] : forms) {
    if (m.forbidden) continue;
    // A middle part can both follow and precede others, so it goes into both sets.
    if (m.begin || m.middle) begins.insert(Lower(text));
    if (m.end || m.middle) ends.insert(Lower(text));
  }
  std::unordered_map<std::string, size_t> uses;
  for (const auto& [text, m] : forms) {
    if (!m.free) continue;
    const std::string lower = Lower(text);
    // Both halves keep at least two letters: a word of five letters is cut after the second and
    // the third. Each cut whose halves both fit counts for its own beginning, so one word can add
    // to several.
    for (size_t k = 2; k + 2 <= lower.size(); ++k) {
      const std::string first = lower.substr(0, k);
      if (begins.count(first) && ends.count(lower.substr(k))) ++uses[first];
    }
  }
  std::vector<std::pair<size_t, std::string>> ranked;
  // Beginnings that no word uses rank with 0 and still fill the list when fewer than limit are
  // productive. Ties go by the alphabet to keep the result fixed.
  for (const std::string& b : begins) ranked.push_back({uses.count(b) ? uses[b] : 0, b});
  std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : a.second < b.second;
  });
  std::vector<std::string> out;
  for (size_t i = 0; i < ranked.size() && i < limit; ++i) out.push_back(ranked[i].second);
  return out;
}

// A base of a clitic form and the clitic, as the word rules will split it.
struct CliticForm {
  std::string form;
  std::string base;
  std::string clitic;
};

}  // namespace

// Unlike BuildLanguage it turns letterPairs on, and it leaves the words and the rule words of the
// tables alone.
void SuggestionTables(const AffixFile& files, uint8_t language, DictTables& tables) {
  tables.methods = DefaultMethods(language);
  tables.letterPairs = true;
  Substitutions(files, tables);
}

// Expects a fresh out, since words, rule words and totals are added to what is there. The steps
// depend on their order: bases are known only when all entries are expanded, and the derived flags
// must be final before any word is written. French gets its clitics as rule words only; the search
// for clitic forms runs for Italian, Spanish and Portuguese.
void BuildLanguage(const AffixFile& files, uint8_t language, LanguageBuild& out) {
  std::unordered_map<std::string, Merged> forms;
  std::vector<std::string> elisionTexts;
  std::unordered_map<std::string, int> elisionId;
  std::vector<CliticForm> clitics;
  std::set<std::string> cliticWords;
  forms.reserve(size_t(files.Entries()) * 12);
  switch (language) {
    case LANG_ITALIAN:
      for (const char* c : kItalianClitics) cliticWords.insert(c);
      break;
    case LANG_SPANISH:
      for (const char* c : kSpanishClitics) cliticWords.insert(c);
      break;
    case LANG_PORTUGUESE:
      for (const auto& [flag, cls] : files.Classes()) {
        (void)flag;
        if (cls.prefix) continue;
        // Takes the clitics from the suffix rules that add one hyphen, in front, and at least one
        // letter after it. "-lhe" passes, while an ending with a second hyphen, such as "-lo-ia",
        // does not.
        for (const AffixRule& r : cls.rules)
          if (r.usable && r.add.size() >= 2 && r.add[0] == '-' &&
              r.add.find('-', 1) == std::string::npos)
            cliticWords.insert(r.add);
      }
      break;
    default:
      break;
  }

  // Stays 0 when the language has no clitic words, and the callback then returns before the
  // search.
  size_t longestClitic = 0;
  for (const std::string& c : cliticWords) longestClitic = std::max(longestClitic, c.size());
  files.Expand([&](std::vector<WordForm>& entryForms) {
    // Points into entryForms, so it is good only during this call. Bases are looked up here and
    // not in all forms, so that a word that merely happens to end like a clitic is not paired with
    // an unrelated one.
    std::unordered_map<std::string, const WordForm*> inEntry;
    for (const WordForm& f : entryForms) inEntry[f.text] = &f;
    for (const WordForm& f : entryForms) {
      // The whole entry is merged before the search below, so a base found there already has its
      // record.
      Merged& m = forms[f.text];
      m.free |= f.free;
      m.begin |= f.begin;
      m.middle |= f.middle;
      m.end |= f.end;
      m.forbidden |= f.forbidden;
      if (language == LANG_FRENCH) m.tags |= FrenchTags(f.tags);
      for (const std::string& e : f.elisions) {
        // Numbers the prefixes in the order they are first met; emplace leaves the number of a
        // known one alone.
        auto [it, fresh] = elisionId.emplace(e, int(elisionTexts.size()));
        if (fresh) elisionTexts.push_back(e);
        if (it->second < 32) m.elisions |= 1u << it->second;
      }
    }
    if (cliticWords.empty()) return;
    // Forms of this entry that are another form of it with a clitic.
    for (const WordForm& f : entryForms) {
      if (!f.free) continue;
      // Each matching length is tried, so a form with two clitics can be recorded twice: once with
      // the pair, and once with the last clitic on a form that already has the first. At least one
      // letter is left for the base.
      for (size_t n = 2; n <= longestClitic && n < f.text.size(); ++n) {
        const std::string c = f.text.substr(f.text.size() - n);
        if (!cliticWords.count(c)) continue;
        const std::string written = f.text.substr(0, f.text.size() - c.size());
        std::string base;
        if (language == LANG_SPANISH) {
          // The later candidate wins, so the spelling without accents is taken as the base when
          // both are free forms of the entry.
          for (const std::string& candidate : {written, WithoutAcutes(written)})
            if (inEntry.count(candidate) && inEntry[candidate]->free) base = candidate;
        } else if (language == LANG_PORTUGUESE) {
          static const char* const kEndings[] = {"", "r", "s", "z"};
          // Before -lo and its like the verb loses its final r, s or z, and the vowel left may
          // take an accent. The accent is removed only when one of those letters is put back; the
          // empty ending tries the stem as written.
          std::string plain = written;
          const uint8_t last = plain.empty() ? 0 : uint8_t(plain.back());
          if (last == 0xEA || last == 0xF4 || last == 0xE1 || last == 0xE9)
            plain.back() = last == 0xEA ? 'e' : last == 0xF4 ? 'o' : last == 0xE1 ? 'a' : 'e';
          for (const char* e : kEndings) {
            const std::string candidate = (e[0] ? plain : written) + e;
            if (inEntry.count(candidate) && inEntry[candidate]->free) {
              base = candidate;
              break;
            }
          }
        } else {
          if (inEntry.count(written) && inEntry[written]->free) base = written;
          // Italian infinitives drop their e before a clitic: "parlarmi" leaves "parlar", whose
          // base is "parlare".
          if (base.empty() && !written.empty() && written.back() == 'r' &&
              inEntry.count(written + "e") && inEntry[written + "e"]->free)
            base = written + "e";
        }
        if (base.empty()) continue;
        clitics.push_back({f.text, base, c});
        Merged& b = forms[base];
        b.cliticBase = true;
        if (language == LANG_SPANISH && written != base) {
          // The vowel that carries the accent the clitic brings.
          for (size_t p = 0; p < written.size(); ++p)
            if (written[p] != base[p] && written.size() - 1 - p <= 15)
              b.stress = int8_t(written.size() - 1 - p);
        }
      }
    }
  });

  out.forms = forms.size();
  // Counted before compound parts are folded and derived forms set aside, so these are figures for
  // the files and not for the stored words.
  for (const auto& [text, m] : forms) {
    if (m.forbidden) ++out.forbidden;
    if (!m.free && (m.begin || m.middle || m.end)) ++out.compoundOnly;
  }

  DictTables& t = out.tables;
  t.methods = DefaultMethods(language);
  Substitutions(files, t);

  // Whether the rules reach a clitic form from what is stored, as the
  // engine's clitic search would go through its suffixes.
  // The engine finds a stem whatever its capitals: of the homographs, the
  // one written in small letters is the one a small stem gets.
  std::unordered_map<std::string, const Merged*> byLetters;
  if (!clitics.empty()) {
    // With "Arm" and "arm" both free, "arm" takes the key whichever the map yields first. The
    // records are pointed at and not copied, so a derived flag set later is seen by stored at
    // once.
    for (const auto& [text, m] : forms) {
      if (!m.free || m.forbidden) continue;
      const std::string lower = Lower(text);
      auto [it, fresh] = byLetters.emplace(lower, &m);
      if (!fresh && text == lower) it->second = &m;
    }
  }
  // A derived form counts as absent, so no form can lean on a base that is itself left out. The
  // keys are in lower case and w is not folded: a form whose stem has a capital finds nothing here
  // and stays stored whole.
  auto stored = [&](const std::string& w) {
    auto it = byLetters.find(w);
    return it != byLetters.end() && !it->second->derived;
  };
  // Gives derived forms too, and null for unknown ones; callers ask stored first and then use the
  // pointer unchecked.
  auto baseOf = [&](const std::string& w) -> const Merged* {
    auto it = byLetters.find(w);
    return it == byLetters.end() ? nullptr : it->second;
  };
  auto italianReaches = [&](const std::string& f) {
    const int length = int(f.size());
    // The longest suffix is tried first. A word of six letters or fewer may be a clitic as a
    // whole; its base is then empty and the answer is no.
    int longest = length >= 7 ? 6 : length;
    bool kept = false;
    for (int n = longest; n >= 2; --n) {
      const std::string c = f.substr(size_t(length - n));
      if (!cliticWords.count(c)) continue;
      const std::string b = f.substr(0, size_t(length - n));
      if (b.empty()) return false;
      if (stored(b)) {
        const Merged* m = baseOf(b);
        if (m->cliticBase) return !EndsWith(b, "re");
        // A stored stem that takes no clitics does not settle it after a clitic of three letters
        // or more: one further try with a shorter clitic is allowed. After that, a stem that is
        // not stored ends the search.
        if (n >= 3 && !kept) {
          kept = true;
          continue;
        }
        return false;
      }
      if (kept) return false;
      if (b.back() == 'r' && stored(b + "e")) return baseOf(b + "e")->cliticBase;
    }
    return false;
  };
  auto spanishReaches = [&](const std::string& f) {
    // At most one acute and no other accent mark: a form with more is stored whole.
    int acutes = 0;
    for (char c : f) {
      const uint8_t u = uint8_t(c);
      if (spelling::HasClass(u, spelling::CC_ACUTE)) ++acutes;
      if (spelling::HasClass(u,
                             spelling::CC_CIRCUMFLEX | spelling::CC_GRAVE | spelling::CC_DIAERESIS))
        return false;
    }
    if (acutes >= 2) return false;
    const int length = int(f.size());
    const int longest = length >= 7 ? 6 : length;
    for (int n = longest; n >= 2; --n) {
      const std::string c = f.substr(size_t(length - n));
      if (!cliticWords.count(c)) continue;
      const std::string b = f.substr(0, size_t(length - n));
      if (b.empty()) return false;
      if (stored(b)) {
        const Merged* m = baseOf(b);
        // A stem stored as it stands must carry its own acute, and "nos" is refused after a stem
        // in s.
        return m->cliticBase && HasAcute(b) && !(c.rfind("nos", 0) == 0 && b.back() == 's');
      }
      const std::string plain = WithoutAcutes(b);
      if (plain != b && stored(plain)) {
        const Merged* m = baseOf(plain);
        if (!m->cliticBase || m->stress < 0) return false;
        // Checks that the accent sits on the recorded vowel. For "dándome" the stem has 5 letters
        // and the stress is 3, so position 5 - 1 - 3 = 1 must hold an acute, and it does.
        const int p = int(b.size()) - 1 - m->stress;
        return p >= 0 && spelling::HasClass(uint8_t(b[size_t(p)]), spelling::CC_ACUTE);
      }
    }
    return false;
  };
  // The class says what a clitic may follow in portugueseReaches: 8 needs a vowel ending, 16 a
  // nasal one, 1 takes any, and 4 needs a verb that has lost its last letter. The same number goes
  // into the rule word.
  auto portugueseClass = [&](const std::string& c) -> uint16_t {
    if (c == "-o" || c == "-a" || c == "-os" || c == "-as") return 8;
    if (c == "-lo" || c == "-la" || c == "-los" || c == "-las") return 4;
    if (c == "-no" || c == "-na" || c == "-nas") return 16;
    return 1;
  };
  auto portugueseEnding = [&](const std::string& w) -> uint8_t {
    if (w.empty()) return 0;
    const uint8_t last = uint8_t(w.back());
    if (last == 's') return 1;
    if (last == 'r' || last == 'z') return 2;
    // Tested before the vowels, since the nasal endings also finish in one. The e is written as
    // \x65 because a plain e after \xF5 would be read as a further hex digit.
    if (last == 'm' || EndsWith(w, "\xE3o") || EndsWith(w, "\xF5\x65")) return 4;
    if (IsVowel(last)) return 3;
    return 0;
  };
  auto portugueseReaches = [&](const std::string& f) {
    const int length = int(f.size());
    for (int n = length; n >= 2; --n) {
      const std::string c = f.substr(size_t(length - n));
      if (c[0] != '-' || !cliticWords.count(c)) continue;
      const std::string b = f.substr(0, size_t(length - n));
      if (b.empty()) return false;
      const uint16_t cls = portugueseClass(c);
      const Merged* m = stored(b) ? baseOf(b) : nullptr;
      // A stored word that takes no clitics may only look like the shortened verb, so for class 4
      // the search goes on to put the ending back.
      if (m && !m->cliticBase && cls == 4) m = nullptr;
      if (m) {
        if (!m->cliticBase) return false;
        const uint8_t ending = portugueseEnding(b);
        if (cls == 1) return true;
        if (cls == 8) return ending == 3;
        if (cls == 16) return ending == 4;
        return false;
      }
      if (cls == 1 || cls == 8 || cls == 16) continue;
      // For "comprá-lo" the stem loses its accent and "comprar" is looked up. The first of r, s
      // and z that gives a stored word decides, and s always refuses.
      std::string plain = b;
      const uint8_t last = uint8_t(plain.back());
      if (last == 0xEA || last == 0xF4 || last == 0xE1 || last == 0xE9)
        plain.back() = last == 0xEA ? 'e' : last == 0xF4 ? 'o' : last == 0xE1 ? 'a' : 'e';
      if (stored(plain + "r")) return baseOf(plain + "r")->cliticBase;
      if (stored(plain + "s")) return false;
      if (stored(plain + "z")) return baseOf(plain + "z")->cliticBase;
      return false;
    }
    return false;
  };
  // Shorter forms first: a form's bases are decided before it.
  std::stable_sort(clitics.begin(), clitics.end(), [](const CliticForm& a, const CliticForm& b) {
    return a.form.size() < b.form.size();
  });
  for (const CliticForm& c : clitics) {
    bool reaches = false;
    if (language == LANG_ITALIAN) reaches = italianReaches(c.form);
    if (language == LANG_SPANISH) reaches = spanishReaches(c.form);
    if (language == LANG_PORTUGUESE) reaches = portugueseReaches(c.form);
    if (reaches) forms[c.form].derived = true;
  }

  // Part-of-speech classes of the elided prefixes.
  std::vector<uint32_t> chosen;
  std::unordered_map<uint32_t, int> elisionClass;
  const bool elides = language == LANG_FRENCH || language == LANG_ITALIAN;
  // The limits of 7 and 10 are the lengths of the two key tables below, which are indexed by
  // class; raising one means adding keys as well.
  if (elides) elisionClass = ElisionClasses(forms, language == LANG_FRENCH ? 7 : 10, chosen);
  if (std::getenv("DICTBUILD_VERBOSE")) {
    std::unordered_map<uint32_t, size_t> freq;
    for (const auto& [text, m] : forms)
      if (m.free && m.elisions) ++freq[m.elisions];
    std::vector<std::pair<size_t, uint32_t>> ranked;
    for (auto [mask, n] : freq) ranked.push_back({n, mask});
    std::sort(ranked.rbegin(), ranked.rend());
    for (size_t i = 0; i < ranked.size() && i < 30; ++i) {
      std::string names;
      for (size_t e = 0; e < elisionTexts.size(); ++e)
        if (ranked[i].second & (1u << e)) names += elisionTexts[e] + " ";
      std::fprintf(stderr, "%8zu class %d: %s\n", ranked[i].first, elisionClass[ranked[i].second],
                   names.c_str());
    }
  }
  static constexpr uint8_t kFrenchKeys[] = {1, 2, 3, 4, 6, 7, 8};
  static constexpr uint8_t kItalianKeys[] = {1, 2, 3, 4, 5, 6, 7, 9, 10, 11};
  if (elides) {
    for (size_t e = 0; e < elisionTexts.size() && e < 32; ++e) {
      uint16_t classWord = 0;
      // Turns the masks round, from prefixes per class to classes per prefix. With classes 0b010,
      // 0b011 and 0b100, prefix 1 is in the first two and gets 3, and prefix 2 gets 4. A prefix in
      // no class gets no rule word.
      for (size_t c = 0; c < chosen.size(); ++c)
        if (chosen[c] & (1u << e)) classWord |= uint16_t(1u << c);
      if (classWord) t.ruleWords.push_back({elisionTexts[e], classWord, true});
    }
  }
  if (language == LANG_FRENCH)
    for (const Clitic& c : kFrenchClitics) t.ruleWords.push_back({c.text, c.classWord, false});
  if (language == LANG_ITALIAN)
    for (const std::string& c : cliticWords) t.ruleWords.push_back({c, 256, false});
  if (language == LANG_SPANISH)
    for (const std::string& c : cliticWords)
      t.ruleWords.push_back({c, uint16_t(512 | (c.rfind("nos", 0) == 0 ? 1 : 0)), false});
  if (language == LANG_PORTUGUESE)
    for (const std::string& c : cliticWords)
      t.ruleWords.push_back({c, uint16_t(0x0F00 | portugueseClass(c)), false});

  const bool compounds = language == LANG_GERMAN || language == LANG_DUTCH;
  if (compounds) {
    t.compoundFilter = true;
    t.compoundBeginnings = ProductiveBeginnings(forms, 6000);
    t.linkClasses = {1};
  }
  std::unordered_set<std::string> filterWords(t.compoundBeginnings.begin(),
                                              t.compoundBeginnings.end());
  // A compound part whose letters are also a word on its own is no entry of
  // its own: the word's homographs take its compound flags (an entry known
  // only inside compounds beside them would hide them from the block scan).
  if (compounds) {
    std::unordered_map<std::string, std::vector<Merged*>> freeByLetters;
    for (auto& [text, m] : forms)
      if (m.free && !m.forbidden) freeByLetters[Lower(text)].push_back(&m);
    // Only forms that are not free give flags and only free ones receive them, so the order of the
    // map does not matter.
    for (auto& [text, m] : forms) {
      if (m.free || m.forbidden || !(m.begin || m.middle || m.end)) continue;
      auto it = freeByLetters.find(Lower(text));
      if (it == freeByLetters.end()) continue;
      for (Merged* f : it->second) {
        f->begin |= m.begin;
        f->middle |= m.middle;
        f->end |= m.end;
      }
      m.folded = true;
    }
  }

  size_t derivedCount = 0;
  for (const auto& [text, m] : forms) derivedCount += m.derived ? 1 : 0;
  out.derivedTotal = derivedCount;
  // With 1,000,000 derived forms the stride is 3 and 333,334 are kept; up to 400,000 all are.
  const size_t derivedStride = derivedCount > 400000 ? derivedCount / 400000 + 1 : 1;
  size_t derivedSeen = 0;
  for (const auto& [text, m] : forms) {
    if (m.forbidden || m.folded) continue;
    if (text.size() > 63) {
      ++out.outside;
      continue;
    }
    // Entries of punctuation alone (Portuguese lists "?" as a word) are
    // never a word of a text: the checker splits them off before it looks.
    if (std::none_of(text.begin(), text.end(), [](char c) {
          return spelling::HasClass(uint8_t(c), spelling::CC_LETTER) || (c >= '0' && c <= '9');
        }))
      continue;
    if (m.derived) {
      // A sample of them is enough for the tests.
      if (derivedSeen++ % derivedStride == 0) out.derived.push_back(text);
      continue;
    }
    const bool compoundOnly = !m.free && (m.begin || m.middle || m.end);
    // Of the forms known only inside compounds, German alone stores those that were not folded. In
    // Dutch they still count in the compound beginnings.
    if (!m.free && !(compoundOnly && language == LANG_GERMAN)) continue;
    DictWord w;
    w.text = compoundOnly ? Lower(text) : text;
    if (compoundOnly) out.partsOnly.insert(w.text);
    w.category = 0;
    if (elides) {
      // The prefix key fills the low four bits and the verb kind the bits above: key 6 on a form
      // both finite and imperative gives 0x46. Italian uses 0x10 there for a clitic base. A byte
      // of 0 is not written at all.
      uint8_t b = 0;
      auto it = elisionClass.find(m.elisions);
      if (m.elisions && it != elisionClass.end() && it->second >= 0)
        b = language == LANG_FRENCH ? kFrenchKeys[it->second] : kItalianKeys[it->second];
      if (language == LANG_FRENCH) {
        uint8_t v2 = 0;
        const bool finite = m.tags & TAG_FINITE;
        const bool imperative = m.tags & TAG_IMPERATIVE;
        if (finite && imperative)
          v2 = 4;
        else if (finite)
          v2 = 2;
        else if (imperative)
          v2 = 3;
        else if (m.tags & TAG_OTHER_VERB)
          v2 = 1;
        b = uint8_t(b | v2 << 4);
      } else if (m.cliticBase) {
        b |= 0x10;
      }
      if (b) w.info.push_back(b);
    } else if (language == LANG_SPANISH) {
      // The marker 0x10 with the stress in the low four bits: "dando" with stress 3 gives 0x13.
      if (m.cliticBase) w.info.push_back(uint8_t(0x10 | (m.stress >= 0 ? m.stress : 0)));
    } else if (language == LANG_PORTUGUESE) {
      if (m.cliticBase) w.info.push_back(portugueseEnding(text));
    } else if (compounds) {
      // There is no bit for the middle, so such a part is marked as both: one that stands only
      // inside compounds gets 0x80 | 0x10 | 0x20 = 0xB0, then the links byte.
      const bool begin = m.begin || m.middle;
      const bool end = m.end || m.middle;
      uint8_t b = 0;
      if (compoundOnly) b |= 0x80;
      if (begin) b |= 0x10;
      if (end) b |= 0x20;
      if (b) w.info.push_back(b);
      if (begin) w.info.push_back(0x7C);  // no ending class, links
    }
    out.words.push_back(std::move(w));
  }
  // The elided forms, every one of a word's prefixes in turn, as far as a
  // list for the tests needs them.
  if (elides) {
    size_t stride = 1;
    size_t total = 0;
    for (const auto& [text, m] : forms)
      if (m.free && !m.forbidden && !m.derived &&
          spelling::HasClass(uint8_t(text[0]), spelling::CC_VOWEL | spelling::CC_LETTER_H))
        total += size_t(__builtin_popcount(m.elisions));
    if (total > 400000) stride = total / 400000 + 1;
    // Counts pairs of prefix and word across all words, so the sample is spread over the whole
    // list; derivedTotal counts each pair, sampled or not.
    size_t k = 0;
    for (const auto& [text, m] : forms) {
      if (!m.free || m.forbidden || m.derived || text.size() > 54) continue;
      // Before a consonant the engine refuses an elision (hunspell's French
      // files allow it everywhere); Italian refuses it before i and a vowel,
      // and c' stands only before e and i.
      const uint8_t first = spelling::FoldLower(uint8_t(text[0]));
      const uint8_t second = text.size() > 1 ? spelling::FoldLower(uint8_t(text[1])) : 0;
      if (!spelling::HasClass(first, spelling::CC_VOWEL | spelling::CC_LETTER_H)) continue;
      if (language == LANG_ITALIAN && first == 'i' && IsVowel(second)) continue;
      for (size_t e = 0; e < elisionTexts.size() && e < 32; ++e) {
        if (!(m.elisions & (1u << e))) continue;
        if (language == LANG_ITALIAN && elisionTexts[e] == "c'" &&
            !spelling::HasClass(first, spelling::CC_LETTER_E_I))
          continue;
        ++out.derivedTotal;
        if (k++ % stride == 0) out.derived.push_back(elisionTexts[e] + text);
      }
    }
  }
  // The hash map yields forms in no fixed order, so the list is sorted here. The words in
  // out.words are left in the map's order.
  std::sort(out.derived.begin(), out.derived.end());
  (void)filterWords;
}

}  // namespace dictbuild
