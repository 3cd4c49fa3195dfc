/*
 * Reads an affix file and word list in the Hunspell format and expands each entry into the word
 * forms its affixes allow. Load must run first: it settles the encoding and the flag type, then
 * collects flags, compound rules and affix classes, and last the entries. Text passes through
 * UTF-8 on its way to Windows-1252, so stems, affixes and conditions are compared with one byte
 * per character. Expand changes nothing in the object; it builds the forms of one entry at a time,
 * merges those with equal text and hands them to a callback.
 */
#include "affixes.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "buildtools/rescomp/text.h"

namespace dictbuild {
namespace {

// Appends to lines without clearing them. The result is false only when the file cannot be opened;
// an empty file gives true and adds nothing.
bool ReadLines(const std::string& path, std::vector<std::string>& lines) {
  // Binary mode leaves line ends as stored, so the loop trims '\r' itself. Left in place it would
  // stick to the last field, and "UTF-8\r" would not equal "UTF-8".
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    lines.push_back(line);
  }
  return true;
}

// Runs of spaces and tabs count as one separator, so no field is ever empty and callers may read a
// field's first character without a test.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> out;
  std::string field;
  for (char c : line) {
    if (c == ' ' || c == '\t') {
      if (!field.empty()) out.push_back(field);
      field.clear();
    } else {
      field += c;
    }
  }
  if (!field.empty()) out.push_back(field);
  return out;
}

// Latin-1 bytes as UTF-8.
std::string Latin1ToUtf8(const std::string& text) {
  std::string out;
  for (char ch : text) {
    const uint8_t c = uint8_t(ch);
    if (c < 0x80) {
      out += ch;
    } else {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// A byte that does not decode is taken as a code point of its own, so malformed text still gives a
// result.
std::vector<uint32_t> CodePoints(const std::string& utf8) {
  std::vector<uint32_t> out;
  size_t pos = 0;
  while (pos < utf8.size()) {
    uint32_t cp = 0;
    if (!rescomp::DecodeUtf8(utf8, pos, cp)) {
      cp = uint8_t(utf8[pos]);
      ++pos;
    }
    out.push_back(cp);
  }
  return out;
}

// Splits "text/flags" at the first slash that no backslash escapes.
void SplitSlash(const std::string& s, std::string& text, std::string& flags) {
  text.clear();
  flags.clear();
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == '/') {
      text += '/';
      ++i;
      continue;
    }
    if (s[i] == '/') {
      flags = s.substr(i + 1);
      return;
    }
    text += s[i];
  }
}

// Tests one condition part against one byte, at the word's end for suffixes and at its start for
// prefixes. With the condition "[^aeiou]y" at the end, "carry" compares from byte 3: 'r' is
// outside the negated set and 'y' fits, so it matches. "play" compares from byte 2 and fails on
// 'a'. A word shorter than the condition never matches.
bool Matches(const std::vector<ConditionPart>& cond, const std::string& word, bool atEnd) {
  if (cond.empty()) return true;
  if (cond.size() > word.size()) return false;
  const size_t from = atEnd ? word.size() - cond.size() : 0;
  for (size_t i = 0; i < cond.size(); ++i) {
    const ConditionPart& part = cond[i];
    if (part.any) continue;
    const bool in = part.bytes.find(word[from + i]) != std::string::npos;
    if (in == part.negated) return false;
  }
  return true;
}

// Lower case for Windows-1252 bytes, independent of the locale. Letters from 192 to 222 lie 32
// below their small forms, as 201 and 233 do for E acute; 215 is the multiplication sign and
// stays. The three letters set by hand lie only 16 apart.
std::string Lower(const std::string& s) {
  std::string out = s;
  for (char& c : out) {
    const uint8_t b = uint8_t(c);
    if ((b >= 'A' && b <= 'Z') || (b >= 192 && b <= 222 && b != 215)) c = char(b + 32);
    if (b == 0x8C) c = char(0x9C);
    if (b == 0x8A) c = char(0x9A);
    if (b == 0x8E) c = char(0x9E);
  }
  return out;
}

}  // namespace

// On false, ansi holds the part converted so far, so a caller must drop it. Load does so by
// marking the rule unusable or by leaving out the entry, the REP pair or the MAP group.
bool Utf8ToAnsi(const std::string& utf8, std::string& ansi) {
  ansi.clear();
  size_t pos = 0;
  while (pos < utf8.size()) {
    uint32_t cp = 0;
    if (!rescomp::DecodeUtf8(utf8, pos, cp)) return false;
    // The Dutch ij as two letters, the typographic apostrophe as the plain one.
    if (cp == 0x0133) {
      ansi += "ij";
      continue;
    }
    if (cp == 0x0132) {
      ansi += "IJ";
      continue;
    }
    if (cp == 0x2019) cp = '\'';
    const int b = rescomp::ToWindows1252(cp);
    if (b < 0) return false;
    ansi += char(b);
  }
  return true;
}

// Flags after the first are ignored. Empty text gives 0, which Has treats as no flag at all.
Flag AffixFile::ParseFlag(const std::string& text) const {
  const std::vector<Flag> flags = ParseFlags(text);
  return flags.empty() ? 0 : flags[0];
}

// How text splits into flags depends on m_flagType, so the FLAG line has to be known before any
// flag is read.
std::vector<Flag> AffixFile::ParseFlags(const std::string& text) const {
  std::vector<Flag> out;
  switch (m_flagType) {
    case FlagType::Char:
      for (char c : text) out.push_back(uint8_t(c));
      break;
    case FlagType::Long:
      // Two bytes make one flag, the first in the high byte: "Ab" gives 0x4162. An odd byte at the
      // end is dropped.
      for (size_t i = 0; i + 1 < text.size(); i += 2)
        out.push_back(Flag(uint8_t(text[i])) << 8 | uint8_t(text[i + 1]));
      break;
    // Empty items are passed over, so "12,,7" gives 12 and 7.
    case FlagType::Num: {
      std::stringstream in(text);
      std::string n;
      while (std::getline(in, n, ','))
        if (!n.empty()) out.push_back(Flag(std::strtoul(n.c_str(), nullptr, 10)));
      break;
    }
    case FlagType::Utf8:
      for (uint32_t cp : CodePoints(text)) out.push_back(cp);
      break;
  }
  return out;
}

// Turns a flag back into its written form, for example 0x4162 into "Ab" with long flags.
std::string AffixFile::FlagName(Flag f) const {
  switch (m_flagType) {
    case FlagType::Long:
      return std::string(1, char(f >> 8)) + char(f & 0xFF);
    case FlagType::Num:
      return std::to_string(f);
    default:
      return f < 128 ? std::string(1, char(f)) : "U+" + std::to_string(f);
  }
}

// Zero stands for a flag that was not set, so it is never found, even in a list that contains 0.
bool AffixFile::Has(const std::vector<Flag>& flags, Flag f) const {
  return f != 0 && std::find(flags.begin(), flags.end(), f) != flags.end();
}

// Nothing is cleared at the start, so a second call on the same object adds to what the first one
// read. It fails, with error set, when either file cannot be opened or when no entry remains.
bool AffixFile::Load(const std::string& affPath, const std::string& dicPath, std::string& error) {
  std::vector<std::string> aff;
  std::vector<std::string> dic;
  if (!ReadLines(affPath, aff) || !ReadLines(dicPath, dic)) {
    error = "cannot read " + affPath + " or " + dicPath;
    return false;
  }
  // Without a SET line the files count as UTF-8. The last SET line wins, and a name other than
  // "UTF-8" selects the Latin-1 conversion.
  bool utf8 = true;
  for (const std::string& l : aff) {
    const std::vector<std::string> f = Fields(l);
    if (f.size() >= 2 && f[0] == "SET") utf8 = f[1] == "UTF-8";
  }
  auto text = [&](const std::string& raw) { return utf8 ? raw : Latin1ToUtf8(raw); };
  auto ansi = [&](const std::string& utf, std::string& out) { return Utf8ToAnsi(utf, out); };

  // Flags first: every other line reads flags by the type.
  for (const std::string& l : aff) {
    const std::vector<std::string> f = Fields(l);
    if (f.size() >= 2 && f[0] == "FLAG") {
      if (f[1] == "long") m_flagType = FlagType::Long;
      if (f[1] == "num") m_flagType = FlagType::Num;
      if (f[1] == "UTF-8") m_flagType = FlagType::Utf8;
    }
  }
  // Once aliases exist, text that starts with a digit is a position in their table, counted from
  // 1: "3" gives m_aliases[2], and a number out of range gives no flags. Affix rules are read in
  // the same pass as the AF lines, so the aliases they use must stand above them.
  auto contFlags = [&](const std::string& s) {
    if (!m_aliases.empty() && !s.empty() && std::isdigit(uint8_t(s[0]))) {
      const size_t index = std::strtoul(s.c_str(), nullptr, 10);
      return index >= 1 && index <= m_aliases.size() ? m_aliases[index - 1] : std::vector<Flag>();
    }
    return ParseFlags(s);
  };
  // The loop runs by index because an affix header moves i on over its own rule lines.
  for (size_t i = 0; i < aff.size(); ++i) {
    const std::string line = text(aff[i]);
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> f = Fields(line);
    if (f.empty()) continue;
    const std::string& key = f[0];
    auto flagOf = [&](Flag& into) {
      if (f.size() >= 2) into = ParseFlag(f[1]);
    };
    if (key == "AF" && f.size() >= 2) {
      // The first AF line, as in "AF 120", holds the number of aliases. Storing it would shift
      // every alias by one place.
      if (std::isdigit(uint8_t(f[1][0])) && m_aliases.empty() && f.size() == 2) continue;
      m_aliases.push_back(ParseFlags(f[1]));
    } else if (key == "NEEDAFFIX") {
      flagOf(m_needAffix);
    } else if (key == "ONLYINCOMPOUND") {
      flagOf(m_onlyInCompound);
    } else if (key == "FORBIDDENWORD") {
      flagOf(m_forbidden);
    } else if (key == "CIRCUMFIX") {
      flagOf(m_circumfix);
    } else if (key == "COMPOUNDFLAG") {
      flagOf(m_compoundFlag);
    } else if (key == "COMPOUNDBEGIN") {
      flagOf(m_compoundBegin);
    } else if (key == "COMPOUNDMIDDLE") {
      flagOf(m_compoundMiddle);
    } else if (key == "COMPOUNDEND") {
      flagOf(m_compoundEnd);
    } else if (key == "COMPOUNDPERMITFLAG") {
      flagOf(m_compoundPermit);
    } else if (key == "FULLSTRIP") {
      m_fullStrip = true;
    } else if (key == "COMPOUNDRULE" && f.size() >= 2 && !std::isdigit(uint8_t(f[1][0]))) {
      // (A)(B)(C) with long flags, or ABC with one-letter flags.
      std::vector<Flag> parts;
      const std::string& rule = f[1];
      for (size_t k = 0; k < rule.size();) {
        if (rule[k] == '(') {
          const size_t close = rule.find(')', k);
          // An unclosed parenthesis ends the rule; the parts found before it are kept.
          if (close == std::string::npos) break;
          parts.push_back(ParseFlag(rule.substr(k + 1, close - k - 1)));
          k = close + 1;
        } else if (rule[k] == '*' || rule[k] == '?') {
          ++k;
        } else {
          parts.push_back(ParseFlag(rule.substr(k, 1)));
          ++k;
        }
      }
      // Only the place of a flag is kept, without '*' and '?'. "ABC" puts A in the begin set, B in
      // the middle set and C in the end set; a rule with a single flag puts it in both begin and
      // end.
      for (size_t k = 0; k < parts.size(); ++k) {
        if (k == 0) m_ruleBegin.insert(parts[k]);
        if (k + 1 == parts.size()) m_ruleEnd.insert(parts[k]);
        if (k > 0 && k + 1 < parts.size()) m_ruleMiddle.insert(parts[k]);
      }
    } else if (key == "REP" && f.size() >= 3) {
      // The line that gives the number of pairs has only two fields and so does not get here. A
      // pair is dropped when either side has no Windows-1252 form.
      std::string from;
      std::string to;
      if (ansi(f[1], from) && ansi(f[2], to)) m_rep.emplace_back(from, to);
    } else if (key == "MAP" && f.size() >= 2 && !std::isdigit(uint8_t(f[1][0]))) {
      std::string group;
      if (ansi(f[1], group)) m_map.push_back(group);
    } else if ((key == "PFX" || key == "SFX") && f.size() >= 4 && (f[2] == "Y" || f[2] == "N")) {
      // A header such as "SFX A Y 3" names the flag, whether the class may combine with affixes on
      // the other side of the word, and the number of rules that follow. A later header with the
      // same flag adds its rules to the same class.
      const Flag flag = ParseFlag(f[1]);
      AffixClass& c = m_classes[flag];
      c.prefix = key == "PFX";
      c.cross = f[2] == "Y";
      const size_t count = std::strtoul(f[3].c_str(), nullptr, 10);
      size_t read = 0;
      while (read < count && i + 1 < aff.size()) {
        const std::string ruleLine = text(aff[++i]);
        const std::vector<std::string> r = Fields(ruleLine);
        // A comment inside the block is passed over without counting as a rule. Any other line
        // that is no rule of this kind ends the block early.
        if (r.size() < 4 || r[0] != key) {
          if (!r.empty() && r[0][0] == '#') continue;
          // Steps back so that the outer loop's ++i lands on this line again. Without it, a header
          // that follows a short block would be swallowed.
          --i;
          break;
        }
        ++read;
        // For "SFX A y ied/S [^aeiou]y" the rule strips "y", adds "ied", continues with flag S and
        // asks for two parts at the end, which makes "carried" of "carry".
        AffixRule rule;
        std::string add;
        std::string cont;
        SplitSlash(r[3], add, cont);
        // "0" stands for nothing to strip or to add. A rule whose text has no Windows-1252 form
        // stays in the class, but Expand passes over it.
        rule.usable =
            ansi(r[2] == "0" ? "" : r[2], rule.strip) && ansi(add == "0" ? "" : add, rule.add);
        rule.cont = contFlags(cont);
        const std::string cond = r.size() >= 5 ? r[4] : ".";
        // Goes by code points, as an accented letter takes two bytes in UTF-8 but only one in the
        // words that Matches tests.
        const std::vector<uint32_t> cps = CodePoints(cond);
        for (size_t k = 0; k < cps.size(); ++k) {
          ConditionPart part;
          if (cps[k] == '.') {
            part.any = true;
          } else if (cps[k] == '[') {
            size_t close = k + 1;
            if (close < cps.size() && cps[close] == '^') {
              part.negated = true;
              ++close;
            }
            for (; close < cps.size() && cps[close] != ']'; ++close) {
              // A character without a Windows-1252 byte can be left out of the set, since no
              // stored word contains it.
              const int b = rescomp::ToWindows1252(cps[close] == 0x2019 ? '\'' : cps[close]);
              if (b >= 0) part.bytes += char(b);
            }
            // Leaves k on the closing bracket, which the loop's ++k then passes. A set that is
            // never closed runs to the end of the condition.
            k = close;
          } else {
            const int b = rescomp::ToWindows1252(cps[k] == 0x2019 ? '\'' : cps[k]);
            // No stored word can contain this character, so the rule could never apply.
            if (b < 0) rule.usable = false;
            part.bytes += char(b < 0 ? 0 : b);
          }
          rule.condition.push_back(part);
        }
        for (size_t k = 5; k < r.size(); ++k)
          if (r[k].rfind("po:", 0) == 0) rule.tags.push_back(r[k].substr(3));
        c.rules.push_back(std::move(rule));
      }
      // A prefix class counts as elision when every rule adds text with an apostrophe after at
      // least one character, as "l'" does. One rule that adds "re" clears the mark for the whole
      // class.
      c.elision = c.prefix && !c.rules.empty();
      for (const AffixRule& rule : c.rules) {
        const size_t apostrophe = rule.add.find('\'');
        c.elision &= apostrophe != std::string::npos && apostrophe > 0;
      }
    }
  }

  // Starts at 1 because the first line of the word list holds the number of entries.
  for (size_t i = 1; i < dic.size(); ++i) {
    const std::string& raw = dic[i];
    if (raw.empty() || raw[0] == '\t' || raw[0] == '#') continue;
    const std::string line = text(raw);
    // The word runs to the first unescaped slash or white space.
    size_t end = 0;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t') {
      if (line[end] == '\\' && end + 1 < line.size()) ++end;
      ++end;
    }
    std::string wordAndFlags = line.substr(0, end);
    std::string word;
    std::string flags;
    // From "km\/h/A" this takes the word "km/h" and the flags "A".
    SplitSlash(wordAndFlags, word, flags);
    Entry e;
    // Words that Windows-1252 cannot hold are left out without an error.
    if (word.empty() || !ansi(word, e.stem)) continue;
    e.flags = contFlags(flags);
    for (const std::string& field : Fields(line.substr(end)))
      if (field.rfind("po:", 0) == 0) e.tags.push_back(field.substr(3));
    m_entries.push_back(std::move(e));
  }
  if (m_entries.empty()) {
    error = "no entries in " + dicPath;
    return false;
  }
  return true;
}

// Applies at most two suffixes and one prefix to a stem. f is called once for each entry with the
// forms in the order they were first made. The vector is cleared and reused for the next entry, so
// f may change or move its contents but must not keep references into it.
void AffixFile::Expand(const std::function<void(std::vector<WordForm>&)>& f) const {
  struct Applied {
    const AffixClass* cls;
    const AffixRule* rule;
  };
  // Holds positions in forms rather than pointers, since forms moves its elements as it grows.
  std::unordered_map<std::string, size_t> index;
  std::vector<WordForm> forms;
  for (const Entry& entry : m_entries) {
    index.clear();
    forms.clear();
    const std::vector<Flag>& root = entry.flags;
    const bool forbiddenRoot = Has(root, m_forbidden);

    // Works out what one way of building a form permits and merges that into the form with the
    // same text. The affix pointers lead into m_classes, which stays unchanged throughout.
    auto emit = [&](const std::string& text, const std::vector<const AffixRule*>& suffixes,
                    const AffixRule* prefix, const std::vector<Flag>& suffixFlags) {
      if (text.empty()) return;
      std::vector<Flag> all = root;
      for (const AffixRule* s : suffixes) all.insert(all.end(), s->cont.begin(), s->cont.end());
      if (prefix) all.insert(all.end(), prefix->cont.begin(), prefix->cont.end());
      // A form needs another affix when the root asks for one and none came,
      // or when each affix it has asks for one more.
      const size_t count = suffixes.size() + (prefix ? 1 : 0);
      size_t asking = 0;
      for (const AffixRule* s : suffixes) asking += Has(s->cont, m_needAffix) ? 1 : 0;
      if (prefix && Has(prefix->cont, m_needAffix)) ++asking;
      // A root that asks for an affix fails only while bare. One suffix that asks gives count 1
      // and asking 1, so the form cannot stand; a second suffix that does not ask gives 2 against
      // 1, and it can.
      bool needs = (count == 0 && Has(root, m_needAffix)) || (asking > 0 && count <= asking);
      // Circumfixes come in pairs.
      bool circumSuffix = false;
      for (const AffixRule* s : suffixes) circumSuffix |= Has(s->cont, m_circumfix);
      const bool circumPrefix = prefix && Has(prefix->cont, m_circumfix);
      if (circumSuffix != circumPrefix) needs = true;
      const bool onlyCompound = Has(all, m_onlyInCompound);
      // Stays true when there is no suffix, so a bare stem needs no permission.
      bool permitSuffix = true;
      for (const AffixRule* s : suffixes) permitSuffix &= Has(s->cont, m_compoundPermit);
      const bool permitPrefix = !prefix || Has(prefix->cont, m_compoundPermit);
      auto any = [&](const std::set<Flag>& set) {
        for (Flag g : all)
          if (set.count(g)) return true;
        return false;
      };
      // Inside a compound an affix may touch a joint only with the permit flag. A first part has
      // its suffixes at the joint, a last part its prefix, and a middle part both, hence the
      // different tests.
      const bool begin =
          (Has(all, m_compoundBegin) || Has(all, m_compoundFlag) || any(m_ruleBegin)) &&
          permitSuffix;
      const bool middle =
          (Has(all, m_compoundMiddle) || Has(all, m_compoundFlag) || any(m_ruleMiddle)) &&
          permitSuffix && permitPrefix;
      const bool end =
          (Has(all, m_compoundEnd) || Has(all, m_compoundFlag) || any(m_ruleEnd)) && permitPrefix;
      const bool forbidden =
          forbiddenRoot || Has(all, m_forbidden) || (prefix && Has(prefix->cont, m_forbidden));
      // For a text already seen, emplace keeps the old position, and it->second leads to the
      // existing form.
      auto [it, fresh] = index.emplace(text, forms.size());
      if (fresh) {
        forms.emplace_back();
        forms.back().text = text;
      }
      WordForm& w = forms[it->second];
      // One way of building the form is enough to set each mark. A form can thus end up both free
      // and forbidden when two ways disagree, and f has to weigh the two.
      w.free |= !needs && !onlyCompound && !forbidden;
      w.begin |= begin && !needs;
      w.middle |= middle && !needs;
      w.end |= end && !needs;
      w.forbidden |= forbidden;
      // Keeps the shortest list of suffix flags that leads to this text; among equally short ones
      // the first stays.
      if (fresh || w.suffixFlags.size() > suffixFlags.size()) w.suffixFlags = suffixFlags;
      for (const std::string& t : entry.tags) w.tags.insert(t);
      for (const AffixRule* s : suffixes)
        for (const std::string& t : s->tags) w.tags.insert(t);
      if (prefix)
        for (const std::string& t : prefix->tags) w.tags.insert(t);
      // The elided prefixes this form takes.
      if (!prefix) {
        // With no suffix this stays true, so a bare stem takes every elided prefix its flags name.
        bool crossAll = true;
        for (Flag sf : suffixFlags) {
          auto c = m_classes.find(sf);
          crossAll &= c != m_classes.end() && c->second.cross;
        }
        for (Flag g : all) {
          auto c = m_classes.find(g);
          if (c == m_classes.end() || !c->second.elision) continue;
          bool fromCont = false;
          for (const AffixRule* s : suffixes) fromCont |= Has(s->cont, g);
          // An elision flag that a suffix brings along always counts. One from the root reaches a
          // suffixed form only if its own class and all the suffix classes cross.
          if (!fromCont && !suffixes.empty() && !(c->second.cross && crossAll)) continue;
          for (const AffixRule& r : c->second.rules) {
            // The condition is tested on the finished form, so a rule "l'" with the condition
            // "[aeiou]" fits "arbre" but not "fleur".
            if (!r.usable || !Matches(r.condition, text, false)) continue;
            if (!r.strip.empty() && text.compare(0, r.strip.size(), r.strip) != 0) continue;
            const size_t apostrophe = r.add.find('\'');
            // Cuts after the apostrophe, which the elision mark guarantees is there.
            w.elisions.insert(Lower(r.add.substr(0, apostrophe + 1)));
          }
        }
      }
    };

    auto applySuffix = [&](const AffixRule& r, const std::string& word, std::string& out) {
      if (!r.usable) return false;
      // The length test must come before the compare, where the subtraction would wrap for a word
      // shorter than strip. Unless FULLSTRIP is set, a rule may not strip the whole word.
      if (word.size() < r.strip.size() ||
          (!m_fullStrip && word.size() == r.strip.size() && !r.strip.empty()))
        return false;
      if (word.compare(word.size() - r.strip.size(), r.strip.size(), r.strip) != 0) return false;
      // The condition applies to the word before stripping, so it may include the letters that are
      // about to go.
      if (!Matches(r.condition, word, true)) return false;
      out = word.substr(0, word.size() - r.strip.size()) + r.add;
      return true;
    };
    auto applyPrefix = [&](const AffixRule& r, const std::string& word, std::string& out) {
      if (!r.usable) return false;
      if (word.size() < r.strip.size() ||
          (!m_fullStrip && word.size() == r.strip.size() && !r.strip.empty()))
        return false;
      if (word.compare(0, r.strip.size(), r.strip) != 0) return false;
      if (!Matches(r.condition, word, false)) return false;
      out = r.add + word.substr(r.strip.size());
      return true;
    };

    const std::string& stem = entry.stem;
    // The stem comes first, so it is always the first form f sees, even when it may not stand
    // alone.
    emit(stem, {}, nullptr, {});
    // Prefixes that may go with a form: those of the root (crossing a
    // suffix that allows it) and those a suffix continues with.
    auto prefixesFor = [&](const std::vector<const AffixRule*>& suffixes,
                           const std::vector<const AffixClass*>& classes, const std::string& form) {
      // A single suffix class that does not cross shuts out the root's prefixes. Prefixes the
      // suffixes continue with are still tried.
      bool crossAll = true;
      for (const AffixClass* c : classes) crossAll &= c->cross;
      // A set, so that a flag named by both the root and a suffix is applied once.
      std::set<Flag> flags;
      if (crossAll)
        for (Flag g : root) flags.insert(g);
      for (const AffixRule* s : suffixes)
        for (Flag g : s->cont) flags.insert(g);
      for (Flag g : flags) {
        auto c = m_classes.find(g);
        // Elided prefixes make no forms of their own; emit lists them with the form they go
        // before.
        if (c == m_classes.end() || !c->second.prefix || c->second.elision) continue;
        const bool fromCont = [&] {
          for (const AffixRule* s : suffixes)
            if (Has(s->cont, g)) return true;
          return false;
        }();
        if (!fromCont && !c->second.cross) continue;
        for (const AffixRule& p : c->second.rules) {
          std::string out;
          // The prefix's condition holds on the root's beginning.
          if (!applyPrefix(p, stem, out)) continue;
          // The rule has to fit the suffixed form as well as the stem; the first result serves
          // only as a test.
          std::string whole;
          if (!applyPrefix(p, form, whole)) continue;
          std::vector<Flag> sf;
          emit(whole, suffixes, &p, sf);
        }
      }
    };

    for (Flag g : root) {
      auto c = m_classes.find(g);
      if (c == m_classes.end() || c->second.prefix) continue;
      for (const AffixRule& r1 : c->second.rules) {
        std::string f1;
        if (!applySuffix(r1, stem, f1)) continue;
        emit(f1, {&r1}, nullptr, {g});
        prefixesFor({&r1}, {&c->second}, f1);
        // The second suffix works on f1, so its strip and condition see the first suffix: "work"
        // gives "worker", then "workers". Suffixes named by the second one are not followed
        // further.
        for (Flag g2 : r1.cont) {
          auto c2 = m_classes.find(g2);
          if (c2 == m_classes.end() || c2->second.prefix) continue;
          for (const AffixRule& r2 : c2->second.rules) {
            std::string f2;
            if (!applySuffix(r2, f1, f2)) continue;
            emit(f2, {&r1, &r2}, nullptr, {g, g2});
            prefixesFor({&r1, &r2}, {&c->second, &c2->second}, f2);
          }
        }
      }
    }
    // Prefixes on the bare stem need no cross test, as there is no suffix to combine with.
    for (Flag g : root) {
      auto c = m_classes.find(g);
      if (c == m_classes.end() || !c->second.prefix || c->second.elision) continue;
      for (const AffixRule& p : c->second.rules) {
        std::string fp;
        if (!applyPrefix(p, stem, fp)) continue;
        emit(fp, {}, &p, {});
        // Suffixes the prefix continues with.
        for (Flag g2 : p.cont) {
          auto c2 = m_classes.find(g2);
          if (c2 == m_classes.end() || c2->second.prefix) continue;
          for (const AffixRule& r : c2->second.rules) {
            std::string fs;
            // The suffix goes on the stem first and the prefix on the result, as in "spiel",
            // "spielt", "gespielt". The root need not list the suffix flag itself, which is how a
            // prefix can bring the matching half of a circumfix.
            if (!applySuffix(r, stem, fs)) continue;
            std::string whole;
            if (!applyPrefix(p, fs, whole)) continue;
            emit(whole, {&r}, &p, {g2});
          }
        }
      }
    }
    f(forms);
  }
}

}  // namespace dictbuild
