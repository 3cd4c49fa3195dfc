#include "dictwriter.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <unordered_map>

#include "spelling/charclass.h"

namespace dictbuild {
namespace {

using spelling::CASE_ALL;
using spelling::CASE_INITIAL;
using spelling::CASE_MIXED;
using spelling::CASE_NONE;

constexpr uint32_t kCodeWidth = 12;
constexpr uint32_t kCodes = 1u << kCodeWidth;
constexpr size_t kMaxExpansion = 64;

struct Entry {
  std::string typed;  // as written
  std::string lower;  // the letters the blocks hold
  uint8_t caseClass = 0;
  uint32_t mask = 0;  // capitals of the first 32 letters, bit 31 first
  std::vector<uint8_t> info;
  uint8_t category = 0;
};

Entry MakeEntry(const std::string& w, const std::vector<uint8_t>& info, uint8_t category) {
  Entry e;
  e.typed = w;
  e.info = info;
  if (e.info.size() > 2) e.info.resize(2);
  e.category = category;
  for (char c : w) e.lower += char(spelling::FoldLower(uint8_t(c)));
  spelling::LetterMask m;
  e.caseClass = spelling::GetCaseClass(w.data(), 0, int(w.size()) - 1, m);
  e.mask = m.word[0];
  return e;
}

// The decoder's state between words of a block.
struct CaseState {
  bool marking = false;
  uint32_t mask = 0;
};

uint32_t KeptMask(int kept) {
  return kept == 0 ? 0 : (kept >= 32 ? 0xFFFFFFFFu : ~(0xFFFFFFFFu >> kept));
}

// What the engine decodes from a header and letters, as the block scan does.
void Decode(CaseState& st, int kept, uint8_t header, const std::string& letters, int from,
            uint8_t& cls, uint32_t& mask) {
  const uint32_t km = KeptMask(kept);
  if (st.marking) {
    st.mask &= km;
    if (!(header & 0x80)) st.mask &= ~0x80000000u;
  } else {
    st.mask = 0;
  }
  if (!(header & 0xC0)) {
    cls = CASE_NONE;
    st.marking = false;
  }
  if (header & 0x80) {
    cls = CASE_INITIAL;
    st.mask |= 0x80000000u;
  }
  if (header & 0x40) {
    st.marking = true;
    cls = (st.mask == km || kept == 0) ? CASE_ALL : CASE_MIXED;
  }
  for (size_t i = size_t(from); i < letters.size(); ++i) {
    const int p = int(i);
    const uint8_t c = uint8_t(letters[i]);
    if (!st.marking) continue;
    if (spelling::HasClass(c, spelling::CC_UPPER)) {
      if (p < 32) st.mask |= 0x80000000u >> p;
      if (p == 1)
        cls = (cls == CASE_NONE || cls == CASE_MIXED) ? CASE_MIXED : CASE_ALL;
      else
        cls = cls == CASE_ALL ? CASE_ALL : CASE_MIXED;
    } else if (spelling::HasClass(c, spelling::CC_LOWER) && p > 0 && cls == CASE_ALL) {
      cls = CASE_MIXED;
    }
  }
  mask = st.mask;
}

// The bytes of one word given the previous word of its block, choosing the
// longest shared prefix and header whose decoding gives the word's capitals.
std::string EncodeWord(const Entry& e, const Entry* previous, CaseState& state, bool& exact) {
  int common = 0;
  if (previous) {
    const std::string& a = previous->lower;
    const int limit = int(std::min<size_t>({a.size(), e.lower.size(), 63}));
    while (common < limit && a[size_t(common)] == e.lower[size_t(common)]) ++common;
  }
  const int previousLength = previous ? int(std::min<size_t>(previous->lower.size(), 63)) : 0;
  static constexpr uint8_t kHeaders[] = {0x00, 0x80, 0x40, 0xC0};
  std::string best;
  CaseState bestState;
  bool found = false;
  for (int kept = common; kept >= 0 && !found; --kept) {
    for (uint8_t bits : kHeaders) {
      CaseState st = state;
      // Letters are written in small letters unless marking is in force.
      const bool marks = (bits & 0x40) || (st.marking && (bits & 0xC0));
      std::string letters = e.lower;
      if (marks)
        for (size_t i = size_t(kept); i < letters.size(); ++i)
          if (i < 32 && (e.mask & (0x80000000u >> i))) letters[i] = e.typed[i];
      uint8_t cls = 0;
      uint32_t mask = 0;
      const uint8_t header = uint8_t(bits | (previousLength - kept));
      Decode(st, kept, header, letters, kept, cls, mask);
      // The mask counts for every class: the block scan stops at the match
      // whose class and mask equal the input's.
      const bool sameCase = cls == e.caseClass && mask == e.mask;
      if (!sameCase) continue;
      best.assign(1, char(header));
      best.append(letters, size_t(kept), std::string::npos);
      bestState = st;
      found = true;
      break;
    }
  }
  exact = found;
  if (!found) {
    // Capitals the coding cannot give exactly: the word keeps its letters and
    // is marked as well as the coding allows.
    CaseState st = state;
    std::string letters = e.lower;
    for (size_t i = 0; i < letters.size() && i < 32; ++i)
      if (e.mask & (0x80000000u >> i)) letters[i] = e.typed[i];
    const uint8_t header = uint8_t(0x40 | previousLength);
    uint8_t cls = 0;
    uint32_t mask = 0;
    Decode(st, 0, header, letters, 0, cls, mask);
    best.assign(1, char(header));
    best += letters;
    bestState = st;
  }
  state = bestState;
  best += char(1 + e.info.size());
  for (uint8_t b : e.info) best += char(b);
  best += char(e.category);
  return best;
}

// The code set: a terminal code per byte value, then pair codes for the most
// frequent neighbouring codes, found a batch at a time.
struct CodeSet {
  std::vector<std::string> expansion;  // by code
  std::vector<std::pair<uint16_t, uint16_t>> halves;
  uint16_t terminals = 0;
  uint16_t firstPair = 0;
  std::array<uint16_t, 256> byteCode{};
};

CodeSet BuildCodes(const std::vector<uint8_t>& stream) {
  CodeSet set;
  // Every byte gets a terminal code: a word that starts a block writes
  // letters (capitals among them) that the stream of all words may share
  // with the word before it.
  std::array<bool, 256> used{};
  (void)stream;
  used.fill(true);
  std::vector<uint8_t> bytes;
  for (int b = 0; b < 256; ++b)
    if (used[size_t(b)]) bytes.push_back(uint8_t(b));
  set.terminals = uint16_t(bytes.size());
  // Codes are numbered as they are made; the pair codes are renumbered to the
  // top of the code space at the end.
  std::vector<std::string> expansion(1);
  std::vector<std::pair<uint16_t, uint16_t>> halves(1);
  for (uint8_t b : bytes) {
    set.byteCode[b] = uint16_t(expansion.size());
    expansion.emplace_back(1, char(b));
    halves.emplace_back(0, 0);
  }
  std::vector<uint16_t> seq(stream.size());
  for (size_t i = 0; i < stream.size(); ++i) seq[i] = set.byteCode[stream[i]];

  const size_t pairBudget = kCodes - 1 - set.terminals;
  std::vector<uint32_t> counts(size_t(kCodes) * kCodes, 0);
  std::vector<uint32_t> touched;
  size_t made = 0;
  while (made < pairBudget) {
    touched.clear();
    for (size_t i = 0; i + 1 < seq.size(); ++i) {
      const uint32_t key = uint32_t(seq[i]) << kCodeWidth | seq[i + 1];
      if (counts[key]++ == 0) touched.push_back(key);
    }
    const size_t batch = std::min<size_t>(64, pairBudget - made);
    std::vector<uint32_t> chosen;
    std::partial_sort(touched.begin(), touched.begin() + long(std::min(touched.size(), batch * 4)),
                      touched.end(), [&](uint32_t a, uint32_t b) {
                        return counts[a] != counts[b] ? counts[a] > counts[b] : a < b;
                      });
    for (uint32_t key : touched) {
      if (chosen.size() >= batch || counts[key] < 4) break;
      const uint16_t a = uint16_t(key >> kCodeWidth);
      const uint16_t b = uint16_t(key & (kCodes - 1));
      if (expansion[a].size() + expansion[b].size() > kMaxExpansion) continue;
      chosen.push_back(key);
    }
    for (uint32_t key : touched) counts[key] = 0;
    if (chosen.empty()) break;
    std::unordered_map<uint32_t, uint16_t> code;
    for (uint32_t key : chosen) {
      const uint16_t a = uint16_t(key >> kCodeWidth);
      const uint16_t b = uint16_t(key & (kCodes - 1));
      code[key] = uint16_t(expansion.size());
      expansion.push_back(expansion[a] + expansion[b]);
      halves.emplace_back(a, b);
    }
    made += chosen.size();
    size_t out = 0;
    for (size_t i = 0; i < seq.size();) {
      if (i + 1 < seq.size()) {
        auto it = code.find(uint32_t(seq[i]) << kCodeWidth | seq[i + 1]);
        if (it != code.end()) {
          seq[out++] = it->second;
          i += 2;
          continue;
        }
      }
      seq[out++] = seq[i++];
    }
    seq.resize(out);
  }

  // Terminals keep codes 1..terminals; unused codes up to the pair codes are
  // empty terminals; pair codes take the top of the code space in the order
  // they were made, so their halves always have smaller numbers.
  const uint16_t pairs = uint16_t(expansion.size() - 1 - set.terminals);
  set.firstPair = uint16_t(kCodes - pairs);
  std::vector<uint16_t> renumber(expansion.size(), 0);
  for (uint16_t c = 1; c <= set.terminals; ++c) renumber[c] = c;
  for (uint16_t i = 0; i < pairs; ++i)
    renumber[size_t(set.terminals) + 1 + i] = uint16_t(set.firstPair + i);
  set.expansion.assign(kCodes, std::string());
  set.halves.assign(kCodes, {0, 0});
  for (size_t c = 1; c < expansion.size(); ++c) {
    set.expansion[renumber[c]] = expansion[c];
    if (c > set.terminals)
      set.halves[renumber[c]] = {renumber[halves[c].first], renumber[halves[c].second]};
  }
  return set;
}

// Greedy longest-match coding of bytes through a trie of every expansion.
class Coder {
 public:
  explicit Coder(const CodeSet& set) {
    m_nodes.emplace_back();
    for (uint32_t c = 1; c < kCodes; ++c) {
      const std::string& e = set.expansion[c];
      if (e.empty()) continue;
      uint32_t n = 0;
      for (char ch : e) {
        uint32_t next = m_nodes[n].next[uint8_t(ch)];
        if (!next) {
          next = uint32_t(m_nodes.size());
          m_nodes.emplace_back();
          m_nodes[n].next[uint8_t(ch)] = next;
        }
        n = next;
      }
      if (!m_nodes[n].code) m_nodes[n].code = uint16_t(c);
    }
  }
  // Appends the codes of bytes[from..] to codes (with their start offsets).
  void Code(const std::string& bytes, size_t from, std::vector<uint16_t>& codes,
            std::vector<uint32_t>& starts) const {
    size_t i = from;
    while (i < bytes.size()) {
      uint32_t n = 0;
      uint16_t best = 0;
      size_t bestLength = 0;
      for (size_t j = i; j < bytes.size(); ++j) {
        n = m_nodes[n].next[uint8_t(bytes[j])];
        if (!n) break;
        if (m_nodes[n].code) {
          best = m_nodes[n].code;
          bestLength = j - i + 1;
        }
      }
      if (bestLength == 0) break;  // every byte has a terminal code; never here
      codes.push_back(best);
      starts.push_back(uint32_t(i));
      i += bestLength;
    }
  }

 private:
  struct Node {
    std::array<uint32_t, 256> next{};
    uint16_t code = 0;
  };
  std::vector<Node> m_nodes;
};

void Put16(std::vector<uint8_t>& out, size_t at, uint16_t v) {
  out[at] = uint8_t(v >> 8);
  out[at + 1] = uint8_t(v);
}

// The rule word table: a power of two of 4-byte slots, probed as the engine
// probes it (at most eight probes).
std::vector<uint8_t> RuleTable(const std::vector<RuleWordEntry>& words, DictReport& report) {
  if (words.empty()) return {};
  uint32_t n = 16;
  while (n < words.size() * 4) n *= 2;
  std::vector<uint8_t> table(size_t(n) * 4, 0);
  for (const RuleWordEntry& w : words) {
    if (w.text.empty()) continue;
    uint16_t hash = 0;
    uint16_t check = 0;
    HashWord(w.text, hash, check);
    bool placed = false;
    for (spelling::RuleWordProbe probe(hash, check, n); probe.Left() && !placed; probe.Next()) {
      uint8_t* e = table.data() + 4 * probe.Slot();
      const bool empty = !e[0] && !e[1] && !e[2] && !e[3];
      if (!empty && (e[2] & 0x7F) == (hash >> 8) && e[3] == (hash & 0xFF)) break;  // same hash
      if (empty) {
        e[0] = uint8_t(w.classWord >> 8);
        e[1] = uint8_t(w.classWord);
        e[2] = uint8_t((w.flagged ? 0x80 : 0) | (hash >> 8));
        e[3] = uint8_t(hash & 0xFF);
        // A slot of four zero bytes reads as empty.
        if (!e[0] && !e[1] && !e[2] && !e[3]) break;
        placed = true;
        break;
      }
    }
    if (placed)
      ++report.ruleWords;
    else
      ++report.ruleWordsLost;
  }
  return table;
}

// The compound prefix filter: 8192 check bytes keyed by the running hash of
// each beginning, as the engine's search for compound beginnings probes it.
std::vector<uint8_t> PrefixFilter(const std::vector<std::string>& beginnings, uint8_t language,
                                  DictReport& report) {
  constexpr uint32_t kSize = 8192;
  std::vector<uint8_t> filter(kSize, 0);
  for (const std::string& w : beginnings) {
    if (w.empty()) continue;
    spelling::LetterMask m;
    const uint8_t cls = spelling::GetCaseClass(w.data(), 0, int(w.size()) - 1, m);
    // German is searched with a capital initial only; the other languages
    // search words with a capital initial first, then small ones.
    const bool capital = language == 6 || cls == CASE_INITIAL;
    std::string hashed;
    for (size_t i = 0; i < w.size(); ++i) {
      uint8_t c = spelling::FoldLower(uint8_t(w[i]));
      if (i == 0 && capital && spelling::HasClass(c, spelling::CC_LOWER) && c != 223)
        c = uint8_t(c - 32);
      if (c == 223) {
        hashed += "ss";
      } else {
        hashed += char(c);
      }
    }
    uint16_t hash = 0;
    uint16_t check = 0;
    HashWord(hashed, hash, check);
    const uint32_t byte = check & 0xFF;
    uint32_t slot = hash & (kSize - 1);
    int step = 3 - int(byte);
    bool placed = false;
    for (int probe = 0; probe < 50 && byte != 0; ++probe) {
      if (filter[slot] == byte) {
        placed = true;  // another beginning with this check byte: both are candidates
        break;
      }
      if (filter[slot] == 0) {
        filter[slot] = uint8_t(byte);
        placed = true;
        break;
      }
      step += 2 * int(byte);
      slot = (slot + uint32_t(step)) & (kSize - 1);
    }
    if (placed)
      ++report.beginnings;
    else
      ++report.beginningsLost;
  }
  return filter;
}

// The inventory of word beginnings: groups by the first two letters, each
// with its members (the letters 3 and 4), pair-coded.
std::vector<uint8_t> LetterPairTable(const std::vector<Entry>& list, DictReport& report) {
  std::vector<std::string> beginnings;
  for (const Entry& e : list) {
    std::string key = e.lower.substr(0, 4);
    key.resize(4, ' ');
    if (beginnings.empty() || beginnings.back() != key) beginnings.push_back(key);
  }
  auto unsignedLess = [](const std::string& x, const std::string& y) {
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(),
                                        [](char p, char q) { return uint8_t(p) < uint8_t(q); });
  };
  std::sort(beginnings.begin(), beginnings.end(), unsignedLess);
  beginnings.erase(std::unique(beginnings.begin(), beginnings.end()), beginnings.end());
  // The 254 most frequent member pairs get codes.
  std::map<std::pair<uint8_t, uint8_t>, size_t> frequency;
  for (const std::string& b : beginnings) ++frequency[{uint8_t(b[2]), uint8_t(b[3])}];
  std::vector<std::pair<size_t, std::pair<uint8_t, uint8_t>>> ranked;
  for (const auto& [pair, count] : frequency) ranked.push_back({count, pair});
  std::sort(ranked.begin(), ranked.end(), [](const auto& x, const auto& y) {
    return x.first != y.first ? x.first > y.first : x.second < y.second;
  });
  std::map<std::pair<uint8_t, uint8_t>, uint8_t> code;
  std::vector<uint8_t> codeTable(512, 0);
  for (size_t i = 0; i < ranked.size() && i < 254; ++i) {
    code[ranked[i].second] = uint8_t(i + 1);
    codeTable[i] = ranked[i].second.first;
    codeTable[256 + i] = ranked[i].second.second;
  }
  struct Group {
    uint8_t l0, l1;
    std::vector<uint8_t> members;
  };
  std::vector<Group> groups;
  for (const std::string& b : beginnings) {
    if (groups.empty() || groups.back().l0 != uint8_t(b[0]) || groups.back().l1 != uint8_t(b[1]))
      groups.push_back({uint8_t(b[0]), uint8_t(b[1]), {}});
    const auto pair = std::make_pair(uint8_t(b[2]), uint8_t(b[3]));
    auto it = code.find(pair);
    if (it != code.end()) {
      groups.back().members.push_back(it->second);
    } else {
      groups.back().members.push_back(255);
      groups.back().members.push_back(pair.first);
      groups.back().members.push_back(pair.second);
    }
  }
  // A last empty group gives the real last group its end.
  groups.push_back({255, 255, {}});
  const uint32_t q = uint32_t(groups.size());
  const uint32_t p = 7;  // the letters follow the 6-byte head
  const uint32_t r = p + 4 * q;
  std::vector<uint8_t> out(6 + 4 * q, 0);
  out.insert(out.end(), codeTable.begin(), codeTable.end());
  for (uint32_t k = 0; k < q; ++k) {
    const uint32_t start = uint32_t(out.size()) + 1;
    if (start > 0xFFFF) {
      report.problem = "letter pair table beyond 64 KB";
      return {};
    }
    out[p - 1 + k] = groups[k].l0;
    out[p - 1 + q + k] = groups[k].l1;
    out[2 * q + p - 1 + k] = uint8_t(start >> 8);
    out[2 * q + p - 1 + q + k] = uint8_t(start);
    out.insert(out.end(), groups[k].members.begin(), groups[k].members.end());
  }
  out[0] = uint8_t(p >> 8);
  out[1] = uint8_t(p);
  out[2] = uint8_t(q >> 8);
  out[3] = uint8_t(q);
  out[4] = uint8_t(r >> 8);
  out[5] = uint8_t(r);
  report.letterGroups = q - 1;
  return out;
}

std::vector<uint8_t> Padded(const std::string& text, size_t width, char pad) {
  std::vector<uint8_t> out(width, uint8_t(pad));
  for (size_t i = 0; i < text.size() && i < width; ++i) out[i] = uint8_t(text[i]);
  return out;
}

}  // namespace

void HashWord(const std::string& w, uint16_t& hash, uint16_t& check) {
  spelling::HashWord(w.c_str(), 0, int(w.size()) - 1, hash, check);
}

std::vector<uint8_t> BuildDictionary(const std::vector<std::string>& words, const DictOptions& o,
                                     DictReport& report, std::vector<std::string>& kept) {
  std::vector<DictWord> plain;
  plain.reserve(words.size());
  for (const std::string& w : words) plain.push_back(DictWord{w, {}, 0});
  DictTables tables;
  tables.letterPairs = false;
  return BuildDictionary(plain, o, tables, report, kept);
}

std::vector<uint8_t> BuildDictionary(const std::vector<DictWord>& words, const DictOptions& o,
                                     const DictTables& tables, DictReport& report,
                                     std::vector<std::string>& kept) {
  std::vector<Entry> entries;
  entries.reserve(words.size());
  for (const DictWord& w : words)
    if (!w.text.empty() && w.text.size() <= 63)
      entries.push_back(MakeEntry(w.text, w.info, w.category ? w.category : o.category));
  auto unsignedLess = [](const std::string& x, const std::string& y) {
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(),
                                        [](char p, char q) { return uint8_t(p) < uint8_t(q); });
  };
  std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
    if (a.lower != b.lower) return unsignedLess(a.lower, b.lower);
    if (a.caseClass != b.caseClass) return a.caseClass < b.caseClass;
    return unsignedLess(a.typed, b.typed);
  });
  // One entry per spelling, at most three per letters.
  std::vector<Entry> list;
  for (const Entry& e : entries) {
    if (!list.empty() && list.back().typed == e.typed) continue;
    int same = 0;
    for (size_t i = list.size(); i > 0 && list[i - 1].lower == e.lower; --i) ++same;
    if (same >= 3) {
      ++report.droppedHomographs;
      continue;
    }
    list.push_back(e);
  }
  report.words = list.size();
  kept.clear();
  for (const Entry& e : list) kept.push_back(e.typed);

  // The code set is learnt from the words coded one after another.
  std::vector<uint8_t> global;
  {
    CaseState st;
    const Entry* previous = nullptr;
    for (const Entry& e : list) {
      bool exact = true;
      const std::string bytes = EncodeWord(e, previous, st, exact);
      global.insert(global.end(), bytes.begin(), bytes.end());
      previous = &e;
    }
  }
  const CodeSet codes = BuildCodes(global);
  const Coder coder(codes);

  // Blocks: words are added while their codes fit; a word that does not fit
  // starts the next block, coded afresh without a previous word.
  const uint32_t perBlock = uint32_t(o.blockSize) * 8 / kCodeWidth;
  std::vector<std::vector<uint16_t>> blocks;
  std::vector<std::string> keys;
  // Codes the words first..end-1 as one block; false when they do not fit.
  auto packBlock = [&](size_t first, size_t end, std::vector<uint16_t>& out, size_t* inexact) {
    std::string bytes;
    std::vector<uint16_t> blockCodes;
    std::vector<uint32_t> starts;
    CaseState st;
    const Entry* previous = nullptr;
    size_t i = first;
    while (i < end) {
      CaseState next = st;
      bool exact = true;
      const std::string word = EncodeWord(list[i], previous, next, exact);
      // Recode from the last codes that the new bytes could lengthen.
      std::vector<uint16_t> trial = blockCodes;
      std::vector<uint32_t> trialStarts = starts;
      const size_t oldEnd = bytes.size();
      while (!trial.empty() && trialStarts.back() + kMaxExpansion > oldEnd) {
        trial.pop_back();
        trialStarts.pop_back();
      }
      const size_t from =
          trialStarts.empty() ? 0 : trialStarts.back() + codes.expansion[trial.back()].size();
      std::string extended = bytes + word;
      coder.Code(extended, from, trial, trialStarts);
      if (trial.size() > perBlock) break;
      if (!exact && inexact) ++*inexact;
      bytes = std::move(extended);
      blockCodes = std::move(trial);
      starts = std::move(trialStarts);
      st = next;
      previous = &list[i];
      ++i;
    }
    out = std::move(blockCodes);
    return i;
  };
  // Whether a word's capitals survive as the first word of a block, where it
  // shares no letters with a previous word.
  auto exactFirst = [&](size_t i) {
    CaseState st;
    bool exact = true;
    EncodeWord(list[i], nullptr, st, exact);
    return exact;
  };
  size_t i = 0;
  while (i < list.size()) {
    std::vector<uint16_t> blockCodes;
    size_t end = packBlock(i, list.size(), blockCodes, nullptr);
    // A word whose capitals need a shared first letter does not start a block:
    // the word before it moves to the next block with it.
    if (end < list.size() && end - i >= 2 && !exactFirst(end) &&
        list[end - 1].lower[0] == list[end].lower[0])
      end = packBlock(i, end - 1, blockCodes, nullptr);
    packBlock(i, end, blockCodes, &report.inexactCapitals);
    std::string key = list[i].lower.substr(0, 4);
    key.resize(4, ' ');
    keys.push_back(key);
    blocks.push_back(std::move(blockCodes));
    i = end;
  }
  report.blocks = blocks.size();
  report.pairCodes = kCodes - codes.firstPair;

  // The quick table: the shortest words written in small letters or with a
  // capital initial, one per letters, in at most two probes each.
  const uint32_t n = o.quickSlots;
  std::vector<uint8_t> a(n, 0), b(n, 0), c(n, 0);
  {
    std::vector<const Entry*> candidates;
    for (size_t k = 0; k < list.size(); ++k) {
      const Entry& e = list[k];
      if (k > 0 && list[k - 1].lower == e.lower) continue;
      if (e.caseClass > CASE_INITIAL || e.lower.size() > 31) continue;
      // The table holds no flags: a word that stands only inside compounds
      // or is marked otherwise is found in the blocks.
      if (!e.info.empty() && (e.info[0] & 0xC0) && tables.compoundFilter) continue;
      candidates.push_back(&e);
    }
    std::stable_sort(candidates.begin(), candidates.end(), [](const Entry* x, const Entry* y) {
      return x->lower.size() < y->lower.size();
    });
    size_t placed = 0;
    for (const Entry* e : candidates) {
      if (placed >= n / 2) break;
      uint16_t hash = 0;
      uint16_t check = 0;
      HashWord(e->lower, hash, check);
      const int low = hash & 0xFF;
      uint32_t slot = check & (n - 1);
      int step = 3 - low;
      for (int probe = 0; probe < 2; ++probe) {
        if (a[slot] == 0) {
          a[slot] = uint8_t((o.category & 0xC0) | (e->lower.size() & 31));
          b[slot] = uint8_t((e->caseClass == CASE_INITIAL ? 0x80 : 0) | (hash >> 8));
          c[slot] = uint8_t(hash & 0xFF);
          ++placed;
          break;
        }
        step += 2 * low;
        slot = (slot + uint32_t(step)) & (n - 1);
      }
    }
    report.quickWords = placed;
  }

  // The file: header, blocks, then the sections in the engine's read order.
  const uint32_t blockBytes = o.blockSize;
  std::vector<uint8_t> out(1024 + blocks.size() * blockBytes, 0);
  out[0] = 'C';
  Put16(out, 384, 6);
  out[387] = o.language;
  Put16(out, 388, 5);
  Put16(out, 392, o.blockSize);
  Put16(out, 394, uint16_t(1024 / o.blockSize));
  Put16(out, 490, uint16_t(blocks.size() * 4));
  Put16(out, 492, uint16_t(3 * n));
  out[501] = 4;
  Put16(out, 502, uint16_t(blocks.size()));
  size_t longest = 0;
  for (const Entry& e : list) longest = std::max(longest, e.lower.size());
  Put16(out, 504, uint16_t(longest));
  Put16(out, 518, codes.terminals);
  Put16(out, 520, uint16_t(kCodes * 2));
  Put16(out, 522, uint16_t(kCodes));
  Put16(out, 524, uint16_t(kCodeWidth));
  for (size_t k = 0; k < blocks.size(); ++k) {
    uint8_t* block = out.data() + 1024 + k * blockBytes;
    uint32_t bit = 0;
    for (uint16_t code : blocks[k]) {
      for (int j = int(kCodeWidth) - 1; j >= 0; --j, ++bit)
        if (code >> j & 1) block[bit >> 3] |= uint8_t(0x80 >> (bit & 7));
    }
  }
  out.insert(out.end(), a.begin(), a.end());
  out.insert(out.end(), b.begin(), b.end());
  out.insert(out.end(), c.begin(), c.end());
  std::vector<uint8_t> pool;
  std::vector<uint8_t> table(kCodes * 2, 0);
  std::vector<uint8_t> lengths(kCodes, 0);
  const uint16_t pairs = uint16_t(kCodes - codes.firstPair);
  table[0] = uint8_t(pairs >> 8);
  table[1] = uint8_t(pairs);
  for (uint32_t code = 1; code < codes.firstPair; ++code) {
    const std::string& e = codes.expansion[code];
    const uint16_t offset = uint16_t(pool.size());
    pool.insert(pool.end(), e.begin(), e.end());
    table[2 * code] = uint8_t(offset);
    table[2 * code + 1] = uint8_t(offset >> 8);
    lengths[code] = uint8_t(e.size());
  }
  for (uint32_t code = codes.firstPair; code < kCodes; ++code) {
    const auto [first, second] = codes.halves[code];
    table[2 * code] = uint8_t((first & 15) << 4 | second >> 8);
    table[2 * code + 1] = uint8_t(first >> 4);
    lengths[code] = uint8_t(second & 0xFF);
  }
  out.insert(out.end(), pool.begin(), pool.end());
  out.insert(out.end(), table.begin(), table.end());
  out.insert(out.end(), lengths.begin(), lengths.end());
  for (const std::string& key : keys) out.insert(out.end(), key.begin(), key.end());

  // The sections of the rules and the suggestions, in the engine's read order.
  std::vector<std::vector<uint8_t>> sections(10);
  if (tables.letterPairs) sections[0] = LetterPairTable(list, report);
  sections[1] = RuleTable(tables.ruleWords, report);
  if (tables.compoundFilter || !tables.compoundBeginnings.empty())
    sections[2] = PrefixFilter(tables.compoundBeginnings, o.language, report);
  for (const std::string& l : tables.linking) {
    const std::vector<uint8_t> e = Padded(l, 4, 0);
    sections[3].insert(sections[3].end(), e.begin(), e.end());
  }
  sections[4] = tables.linkClasses;
  for (const auto& three : tables.endings)
    for (const std::string& e : three) {
      const std::vector<uint8_t> b = Padded(e, 4, 0);
      sections[5].insert(sections[5].end(), b.begin(), b.end());
    }
  {
    std::vector<std::pair<std::string, std::string>> pairs = tables.substitutions;
    std::sort(pairs.begin(), pairs.end(), [](const auto& x, const auto& y) {
      return std::lexicographical_compare(x.first.begin(), x.first.end(), y.first.begin(),
                                          y.first.end(),
                                          [](char p, char q) { return uint8_t(p) < uint8_t(q); });
    });
    for (const auto& [from, to] : pairs) {
      if (from.empty() || from.size() > 4 || to.size() > 4) continue;
      const std::vector<uint8_t> f = Padded(from, 4, ' ');
      const std::vector<uint8_t> t = Padded(to, 4, ' ');
      sections[6].insert(sections[6].end(), f.begin(), f.end());
      sections[6].insert(sections[6].end(), t.begin(), t.end());
    }
  }
  for (const auto& [wrong, right] : tables.misspellings) {
    sections[7].insert(sections[7].end(), wrong.begin(), wrong.end());
    sections[7].push_back(0);
    sections[7].insert(sections[7].end(), right.begin(), right.end());
    sections[7].push_back(0);
  }
  {
    const size_t m = tables.methods.size();
    sections[8].assign(m * 13, 0);
    for (size_t r = 0; r < m; ++r)
      for (size_t c = 0; c < 13; ++c) sections[8][c * m + r] = tables.methods[r][c];
  }
  sections[9].assign(tables.freeCapitals.begin(), tables.freeCapitals.end());
  static constexpr uint16_t kSizeAt[10] = {512, 494, 496, 498, 508, 506, 510, 514, 516, 488};
  for (size_t k = 0; k < sections.size(); ++k) {
    if (sections[k].size() > 0xFFFF) {
      report.problem = "a section beyond 64 KB";
      sections[k].clear();
    }
    Put16(out, kSizeAt[k], uint16_t(sections[k].size()));
    out.insert(out.end(), sections[k].begin(), sections[k].end());
  }
  if (blocks.size() * 4 > 0xFFFF) report.problem = "more than 16383 blocks";
  report.bytes = out.size();
  return out;
}

std::vector<std::array<uint8_t, 13>> DefaultMethods(uint8_t language) {
  // fixed start, type, word edits (all, vowel, other, pair), length
  // difference, key edits (all, vowel, other, pair), short words.
  std::vector<std::array<uint8_t, 13>> m = {
      {0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  // listed misspellings
      {0, 1, 1, 1, 1, 0, 1, 1, 1, 1, 0, 1, 0},  // one edit near the start
      {0, 3, 1, 0, 0, 1, 2, 1, 0, 0, 1, 1, 0},  // substitution pairs at the start
      {2, 2, 1, 1, 1, 0, 1, 1, 1, 1, 0, 0, 0},  // one edit after two kept letters
      {3, 2, 1, 1, 1, 0, 1, 1, 1, 1, 0, 0, 0},  // one edit after three kept letters
      {0, 4, 2, 0, 0, 2, 0, 0, 0, 0, 2, 1, 0},  // accents
      {0, 2, 1, 1, 1, 0, 1, 1, 1, 1, 0, 0, 0},  // the first letter wrong
      {0, 1, 2, 2, 1, 1, 2, 1, 1, 1, 1, 0, 0},  // two edits
      {1, 7, 1, 1, 1, 0, 1, 1, 1, 1, 0, 1, 0},  // short words
      {0, 6, 2, 1, 1, 1, 2, 1, 1, 0, 1, 0, 0},  // vowel-initial substitutions
      {0, 8, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0},  // abbreviations
  };
  (void)language;
  return m;
}

}  // namespace dictbuild
