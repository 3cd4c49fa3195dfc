/*
 * Extracts plain characters from Rich Text in a single pass, and separately reads Rich Text into a
 * text block by way of text::ReadRtf. The scanner in RtfPlainText tracks the group depth, the
 * depth of a group being left out and the fallback characters still to drop. All output goes
 * through its emit helper, which applies the last two and the length limit.
 */
#include "ole/rtftext.h"

#include <cctype>
#include <cstdlib>

#include "text/rtfreader.h"
#include "text/styledtext.h"
#include "text/textblock.h"
#include "textengine/layoutobject.h"
#include "textengine/textlayout.h"

namespace ole {

namespace {

// Groups whose text is no part of the document's.
bool IsDestination(std::string_view word) {
  static constexpr std::string_view kSkipped[] = {
      "fonttbl", "colortbl",  "stylesheet",        "info",    "pict",      "object",   "header",
      "footer",  "headerl",   "headerr",           "footerl", "footerr",   "footnote", "field",
      "fldinst", "listtable", "listoverridetable", "revtbl",  "themedata", "datastore"};
  for (std::string_view s : kSkipped)
    if (word == s) return true;
  return false;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string RtfPlainText(std::string_view rtf) {
  std::string out;
  int depth = 0;
  int skipFrom = 0;      // the depth of a group being left out (0: none)
  int fallback = 0;      // characters still to drop after a \u
  int fallbackSize = 1;  // \ucN
  bool groupStart = false;
  size_t i = 0;
  const auto emit = [&](char c) {
    if (fallback > 0) {
      --fallback;
      return;
    }
    if (!skipFrom && out.size() < kRtfTextLimit) out.push_back(c);
  };
  while (i < rtf.size() && out.size() < kRtfTextLimit) {
    const char c = rtf[i];
    if (c == '{') {
      if (++depth > kRtfGroupLimit) break;
      groupStart = true;
      ++i;
      continue;
    }
    if (c == '}') {
      // Compared before depth goes down, so only the brace that closes the skipped group ends the
      // skipping. In {\rtf1{\fonttbl{\f0 Arial;}}Hi} skipFrom is 2: the brace at depth 3 changes
      // nothing, the one at depth 2 resets it, and Hi is kept.
      if (skipFrom && depth <= skipFrom) skipFrom = 0;
      if (--depth <= 0) break;
      groupStart = false;
      ++i;
      continue;
    }
    // Bare line breaks only lay out the source and are not text. groupStart is left alone, so a
    // destination word may stand on the line after its brace.
    if (c == '\r' || c == '\n') {
      ++i;
      continue;
    }
    if (c != '\\') {
      emit(c);
      groupStart = false;
      ++i;
      continue;
    }
    // A control word or symbol.
    ++i;
    if (i >= rtf.size()) break;
    const char s = rtf[i];
    if (!std::isalpha(static_cast<unsigned char>(s))) {
      ++i;
      if (s == '*') {
        // \* marks a group that a reader may ignore, and here each one is left out. Inside a
        // skipped group the outer depth must stay, or skipping would end too early.
        if (groupStart && !skipFrom) skipFrom = depth;
      } else if (s == '\'') {
        const int hi = i < rtf.size() ? HexDigit(rtf[i]) : -1;
        const int lo = i + 1 < rtf.size() ? HexDigit(rtf[i + 1]) : -1;
        if (hi >= 0 && lo >= 0) {
          // For \'e9 this is 14 * 16 + 9 = 233.
          emit(char(hi * 16 + lo));
          i += 2;
        } else if (hi >= 0) {
          ++i;  // an escape cut short makes no character
        }
      } else if (s == '\\' || s == '{' || s == '}') {
        emit(s);
      } else if (s == '~') {
        emit(char(0xA0));
      } else if (s == '_') {
        emit('-');
      } else if (s == '\r' || s == '\n') {
        emit('\r');
      }
      groupStart = false;
      continue;
    }
    const size_t wordStart = i;
    while (i < rtf.size() && i - wordStart < 32 && std::isalpha(static_cast<unsigned char>(rtf[i])))
      ++i;
    const std::string_view word = rtf.substr(wordStart, i - wordStart);
    bool hasNumber = false;
    long number = 0;
    const size_t numberStart = i;
    if (i < rtf.size() && (rtf[i] == '-' || std::isdigit(static_cast<unsigned char>(rtf[i])))) {
      ++i;
      while (i < rtf.size() && i - numberStart < 10 &&
             std::isdigit(static_cast<unsigned char>(rtf[i])))
        ++i;
      // strtol needs a terminated string, which a view does not promise, hence the copy. At most
      // ten characters are taken, sign included.
      number =
          std::strtol(std::string(rtf.substr(numberStart, i - numberStart)).c_str(), nullptr, 10);
      // A lone minus sign is consumed but does not count as a number.
      hasNumber = i - numberStart > (rtf[numberStart] == '-' ? 1u : 0u);
    }
    // One space ends the control word and belongs to it; a second one is text.
    if (i < rtf.size() && rtf[i] == ' ') ++i;
    // Only the first word after the opening brace can name a destination.
    if (groupStart && !skipFrom && IsDestination(word)) skipFrom = depth;
    groupStart = false;
    if (word == "par" || word == "line" || word == "sect" || word == "page") {
      emit('\r');
    } else if (word == "tab") {
      emit('\t');
    } else if (word == "uc" && hasNumber) {
      fallbackSize = number < 0 ? 0 : number > 8 ? 8 : int(number);
    } else if (word == "u" && hasNumber) {
      // Rich Text writes codes above 32767 as negative numbers: -3913 stands for 61623, which does
      // not fit one byte and comes out as a question mark.
      const long code = number < 0 ? number + 65536 : number;
      emit(code >= 0 && code < 256 ? char(code) : '?');
      fallback = fallbackSize;
    } else if (word == "emdash" || word == "endash") {
      emit(word == "emdash" ? char(0x97) : char(0x96));
    } else if (word == "bullet") {
      emit(char(0x95));
    }
  }
  return out;
}

int16_t PasteRtfIntoTextBlock(std::string_view rtf, text::CTextBlock& block) {
  textengine::CTextLayout* layout = block.Layout();
  // The selection is drawn again over what the text became.
  const bool hidden = layout && layout->m_selection && layout->m_selectionShown;
  if (hidden) textengine::HideTextSelection(layout);
  const bool read = text::ReadRtf({rtf, &block, 0});
  // The layout is fetched again because reading may have replaced or removed the one held from
  // before.
  if (hidden && block.Layout()) textengine::ShowTextSelection(block.Layout());
  return read ? 1 : 0;
}

}  // namespace ole
