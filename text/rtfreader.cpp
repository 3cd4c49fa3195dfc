/*
 * Reads RTF source and types its text into a text block. ReadRtf checks the block and the
 * signature, then RtfReader::Run pulls tokens with NextRtfToken until the input ends. An opening
 * brace copies the current group state and a closing brace drops it, so formatting and destination
 * changes end with their group. Words go to a handler chosen by the group's destination: table
 * groups fill the font, colour and style tables, and text groups change the format. Text waits in
 * a pending run and is typed when the format changes, a piece is full or a paragraph ends. Fonts
 * and styles are looked up when their word is read, so their tables have to come before the text
 * that uses them.
 */
#include "text/rtfreader.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <unordered_map>
#include <vector>

#include "text/blockcommands.h"
#include "text/blockops.h"
#include "text/editrepaint.h"
#include "text/textblock.h"
#include "text/texteditor.h"
#include "text/textrecord.h"
#include "textengine/engineresult.h"
#include "textengine/layoutobject.h"
#include "textengine/textlayout.h"
#include "textengine/textmeasure.h"

namespace text {

namespace {

// One control word and the destination it switches its group to; RTFDEST_NONE leaves the group's
// destination as it is.
struct Keyword {
  const char* name;
  int16_t destination;
};

// In the order lookups search them; a word's code is its place in the table, from 1.
constexpr Keyword kKeywords[] = {
    {"f", RTFDEST_NONE},
    {"par", RTFDEST_NONE},
    {"fs", RTFDEST_NONE},
    {"plain", RTFDEST_NONE},
    {"pard", RTFDEST_NONE},
    {"s", RTFDEST_NONE},
    {"up", RTFDEST_NONE},
    {"tab", RTFDEST_NONE},
    {"footnote", RTFDEST_FOOTNOTE},
    {"v", RTFDEST_NONE},
    {"b", RTFDEST_NONE},
    {"li", RTFDEST_NONE},
    {"sl", RTFDEST_NONE},
    {"snext", RTFDEST_NONE},
    {"sa", RTFDEST_NONE},
    {"sbasedon", RTFDEST_NONE},
    {"page", RTFDEST_NONE},
    {"uldb", RTFDEST_NONE},
    {"sb", RTFDEST_NONE},
    {"fi", RTFDEST_NONE},
    {"froman", RTFDEST_NONE},
    {"tx", RTFDEST_NONE},
    {"fmodern", RTFDEST_NONE},
    {"ul", RTFDEST_NONE},
    {"red", RTFDEST_NONE},
    {"green", RTFDEST_NONE},
    {"blue", RTFDEST_NONE},
    {"strike", RTFDEST_NONE},
    {"brdrs", RTFDEST_NONE},
    {"fscript", RTFDEST_NONE},
    {"i", RTFDEST_NONE},
    {"cf", RTFDEST_NONE},
    {"fdecor", RTFDEST_NONE},
    {"rtf", RTFDEST_TEXT},
    {"ansi", RTFDEST_NONE},
    {"mac", RTFDEST_NONE},
    {"pc", RTFDEST_NONE},
    {"pca", RTFDEST_NONE},
    {"fonttbl", RTFDEST_FONTTABLE},
    {"fnil", RTFDEST_NONE},
    {"fswiss", RTFDEST_NONE},
    {"ftech", RTFDEST_NONE},
    {"colortbl", RTFDEST_COLOURTABLE},
    {"pict", RTFDEST_PICTURE},
    {"header", 3},
    {"headerl", 4},
    {"headerr", 5},
    {"headerf", 6},
    {"footer", 7},
    {"footerl", 8},
    {"footerr", 9},
    {"footerf", 10},
    {"ftnsep", 11},
    {"ftnsepc", 12},
    {"ftncn", 13},
    {"info", 14},
    {"stylesheet", RTFDEST_STYLESHEET},
    {"comment", RTFDEST_IGNORED},
    {"deff", RTFDEST_NONE},
    {"defformat", RTFDEST_NONE},
    {"deftab", RTFDEST_NONE},
    {"outl", RTFDEST_NONE},
    {"shad", RTFDEST_NONE},
    {"scaps", RTFDEST_NONE},
    {"caps", RTFDEST_NONE},
    {"expnd", RTFDEST_NONE},
    {"ulw", RTFDEST_NONE},
    {"uld", RTFDEST_NONE},
    {"ulnone", RTFDEST_NONE},
    {"dn", RTFDEST_NONE},
    {"revised", RTFDEST_NONE},
    {"ql", RTFDEST_NONE},
    {"qr", RTFDEST_NONE},
    {"qj", RTFDEST_NONE},
    {"qc", RTFDEST_NONE},
    {"ri", RTFDEST_NONE},
    {"intbl", RTFDEST_NONE},
    {"keep", RTFDEST_NONE},
    {"keepn", RTFDEST_NONE},
    {"sbys", RTFDEST_NONE},
    {"pagebb", RTFDEST_NONE},
    {"noline", RTFDEST_NONE},
    {"tqr", RTFDEST_NONE},
    {"tqc", RTFDEST_NONE},
    {"tqdec", RTFDEST_NONE},
    {"tb", RTFDEST_NONE},
    {"brdrt", RTFDEST_NONE},
    {"brdrb", RTFDEST_NONE},
    {"brdrl", RTFDEST_NONE},
    {"brdrr", RTFDEST_NONE},
    {"brdbar", RTFDEST_NONE},
    {"box", RTFDEST_NONE},
    {"brdrbtw", RTFDEST_NONE},
    {"brdrth", RTFDEST_NONE},
    {"brdrsh", RTFDEST_NONE},
    {"brdrdb", RTFDEST_NONE},
    {"brdrdot", RTFDEST_NONE},
    {"brdrhair", RTFDEST_NONE},
    {"brsp", RTFDEST_NONE},
    {"tldot", RTFDEST_NONE},
    {"tlhyph", RTFDEST_NONE},
    {"tlul", RTFDEST_NONE},
    {"tlth", RTFDEST_NONE},
    {"paperw", RTFDEST_NONE},
    {"paperh", RTFDEST_NONE},
    {"margl", RTFDEST_NONE},
    {"margr", RTFDEST_NONE},
    {"margt", RTFDEST_NONE},
    {"margb", RTFDEST_NONE},
    {"facingp", RTFDEST_NONE},
    {"gutter", RTFDEST_NONE},
    {"widowctrl", RTFDEST_NONE},
    {"huphhotz", RTFDEST_NONE},
    {"endnotes", RTFDEST_NONE},
    {"enddoc", RTFDEST_NONE},
    {"ftntj", RTFDEST_NONE},
    {"ftnbj", RTFDEST_NONE},
    {"ftnstart", RTFDEST_NONE},
    {"ftnrestart", RTFDEST_NONE},
    {"pgnstart", RTFDEST_NONE},
    {"linestart", RTFDEST_NONE},
    {"landscape", RTFDEST_NONE},
    {"fracwidth", RTFDEST_NONE},
    {"makebackup", RTFDEST_NONE},
    {"revisions", RTFDEST_NONE},
    {"margmirror", RTFDEST_NONE},
    {"revprop", RTFDEST_NONE},
    {"revpar", RTFDEST_NONE},
    {"sectd", RTFDEST_NONE},
    {"sbknone", RTFDEST_NONE},
    {"sbkcol", RTFDEST_NONE},
    {"sbkpage", RTFDEST_NONE},
    {"sbkeven", RTFDEST_NONE},
    {"sbkodd", RTFDEST_NONE},
    {"pgnstarts", RTFDEST_NONE},
    {"pgncont", RTFDEST_NONE},
    {"pgnrestart", RTFDEST_NONE},
    {"pgndec", RTFDEST_NONE},
    {"pgnucrm", RTFDEST_NONE},
    {"pgnucltr", RTFDEST_NONE},
    {"pgnlcltr", RTFDEST_NONE},
    {"pgnx", RTFDEST_NONE},
    {"pgny", RTFDEST_NONE},
    {"headery", RTFDEST_NONE},
    {"footery", RTFDEST_NONE},
    {"linemod", RTFDEST_NONE},
    {"linex", RTFDEST_NONE},
    {"linestarts", RTFDEST_NONE},
    {"linerestart", RTFDEST_NONE},
    {"lineppage", RTFDEST_NONE},
    {"linecont", RTFDEST_NONE},
    {"vertalt", RTFDEST_NONE},
    {"vertal", RTFDEST_NONE},
    {"vertalc", RTFDEST_NONE},
    {"cols", RTFDEST_NONE},
    {"colsx", RTFDEST_NONE},
    {"linebetcol", RTFDEST_NONE},
    {"endnhere", RTFDEST_NONE},
    {"titlepg", RTFDEST_NONE},
    {"sect", RTFDEST_NONE},
    {"line", RTFDEST_NONE},
    {"cb", RTFDEST_NONE},
    {"macpict", RTFDEST_NONE},
    {"wmetafile", RTFDEST_NONE},
    {"wbitmap", RTFDEST_NONE},
    {"picw", RTFDEST_NONE},
    {"pich", RTFDEST_NONE},
    {"picwgoal", RTFDEST_NONE},
    {"pichgoal", RTFDEST_NONE},
    {"picscalex", RTFDEST_NONE},
    {"picscaley", RTFDEST_NONE},
    {"picscaled", RTFDEST_NONE},
    {"piccropt", RTFDEST_NONE},
    {"piccropb", RTFDEST_NONE},
    {"piccropl", RTFDEST_NONE},
    {"piccropr", RTFDEST_NONE},
    {"wbmbitspixel", RTFDEST_NONE},
    {"wbmplanes", RTFDEST_NONE},
    {"wbmwidthbytes", RTFDEST_NONE},
    {"bin", RTFDEST_NONE},
    {"*", RTFDEST_IGNORED},
};
// LookupRtfKeyword loops up to kRtfKeywordCount, so a table of another length would be read past
// its end or searched in part.
static_assert(sizeof kKeywords / sizeof kKeywords[0] == kRtfKeywordCount);

// The border words and the leaders: a word sets its own flag and the ones after it.
constexpr std::string_view kBorderWords[] = {"brdrs",  "brdrt",   "brdrb",    "brdrl",  "brdrr",
                                             "brdbar", "box",     "brdrbtw",  "brdrth", "brdrsh",
                                             "brdrdb", "brdrdot", "brdrhair", "brsp"};
constexpr std::string_view kLeaderWords[] = {"tldot", "tlhyph", "tlul", "tlth"};
// The place here is the index into tabKinds, and these words cascade too: "tqc" with 1 sets
// tabKinds[1] and the flags after it and leaves tabKinds[0] alone.
constexpr std::string_view kTabKindWords[] = {"tqr", "tqc", "tqdec", "tb"};
// The place here is the index into paragraphFlags; unlike the border words, a word sets just its
// own flag.
constexpr std::string_view kParagraphFlagWords[] = {"intbl", "keep",   "keepn",
                                                    "sbys",  "pagebb", "noline"};
// The order gives the family number, which is 7 plus the place: "fswiss" stands at 2 and becomes
// 9. Moving a word changes the families handed on with the text.
constexpr std::string_view kFamilyWords[] = {"fnil",    "froman", "fswiss", "fmodern",
                                             "fscript", "fdecor", "ftech"};

// Tab stops one paragraph state keeps, and how many based-on styles a style applies.
constexpr size_t kTabLimit = 256;
// The longest piece of text typed in at once.
constexpr size_t kPieceLength = 254;
// Bounds the recursion of ApplyStyle. The count includes the style first asked for, so a chain
// applies at most 32 styles in total.
constexpr int kStyleDepthLimit = 32;

// The array length is deduced, so a word list can grow without touching the callers; they treat a
// result below 0 as "not in this list".
template <size_t N>
int IndexOf(const std::string_view (&words)[N], std::string_view word) {
  for (size_t i = 0; i < N; ++i)
    if (words[i] == word) return int(i);
  return -1;
}

// -1 for a byte that is no hex digit, which lets the tokenizer test and convert in one step.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Plain ASCII ranges, so the answer depends neither on the locale nor on whether char is signed.
bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// The state of the outermost group, which has no parent to copy from. The size is in half points,
// as the "fs" word gives it, so 24 is 12 point.
RtfGroupState DocumentDefaults() {
  RtfGroupState state;
  state.size = 24;
  return state;
}

// Sets the font number but not the face name or family that go with it, so the callers follow up
// with SelectFont for the default font.
void ResetCharacters(RtfGroupState& s) {
  s.fontNumber = s.defaultFont;
  s.size = 24;
  s.expansion = 0;
  s.superscript = 6;
  s.subscript = 6;
  s.foreground = 0;
  s.background = 0;
  s.bold = s.italic = s.strikeOut = false;
  s.outline = s.shadow = s.smallCaps = s.allCaps = s.hidden = 0;
  s.underline = s.underlineWord = s.underlineDotted = s.underlineDouble = 0;
}

// The paragraph half of a reset, done by "pard"; character formatting, the font and the group's
// destination stay as they are.
void ResetParagraph(RtfGroupState& s) {
  s.styleNumber = 0;
  s.alignLeft = 0;
  s.alignRight = s.justify = s.centre = false;
  s.firstIndent = s.leftIndent = s.rightIndent = 0;
  s.spaceBefore = s.spaceAfter = s.lineSpacing = 0;
  std::fill(std::begin(s.paragraphFlags), std::end(s.paragraphFlags), int16_t(0));
  s.tabs.clear();
  std::fill(std::begin(s.tabKinds), std::end(s.tabKinds), int16_t(0));
  std::fill(std::begin(s.borders), std::end(s.borders), int16_t(0));
  std::fill(std::begin(s.leaders), std::end(s.leaders), int16_t(0));
}

// What a style carries from the state that defined it into the state that applies it.
void CopyStyleValues(const RtfGroupState& from, RtfGroupState& to) {
  // Left out are the destination, the default font, the face name and the font family: the
  // applying group keeps its own destination, and ApplyStyle looks the face up again from the
  // copied font number.
  to.styleNumber = from.styleNumber;
  to.basedOn = from.basedOn;
  to.nextStyle = from.nextStyle;
  to.bold = from.bold;
  to.italic = from.italic;
  to.strikeOut = from.strikeOut;
  to.outline = from.outline;
  to.shadow = from.shadow;
  to.smallCaps = from.smallCaps;
  to.allCaps = from.allCaps;
  to.hidden = from.hidden;
  to.fontNumber = from.fontNumber;
  to.size = from.size;
  to.expansion = from.expansion;
  to.underline = from.underline;
  to.underlineWord = from.underlineWord;
  to.underlineDotted = from.underlineDotted;
  to.underlineDouble = from.underlineDouble;
  to.superscript = from.superscript;
  to.subscript = from.subscript;
  to.foreground = from.foreground;
  to.background = from.background;
  to.alignLeft = from.alignLeft;
  to.alignRight = from.alignRight;
  to.justify = from.justify;
  to.centre = from.centre;
  to.firstIndent = from.firstIndent;
  to.leftIndent = from.leftIndent;
  to.rightIndent = from.rightIndent;
  to.spaceBefore = from.spaceBefore;
  to.spaceAfter = from.spaceAfter;
  to.lineSpacing = from.lineSpacing;
  std::copy(std::begin(from.paragraphFlags), std::end(from.paragraphFlags), to.paragraphFlags);
  to.tabs = from.tabs;
  std::copy(std::begin(from.tabKinds), std::end(from.tabKinds), to.tabKinds);
  std::copy(std::begin(from.borders), std::end(from.borders), to.borders);
  std::copy(std::begin(from.leaders), std::end(from.leaders), to.leaders);
}

// The words whose effect is the same in the text and in the style sheet; true when the word
// was one of them.
bool ApplyFormatWord(std::string_view w, int16_t n, RtfGroupState& s, bool styleSheet) {
  if (w == "fs") {
    s.size = n;
  } else if (w == "b") {
    // A word written without a number arrives with 1, so "\b" turns bold on and "\b0" turns it
    // off; the other on/off words work the same way.
    s.bold = n != 0;
  } else if (w == "i") {
    s.italic = n != 0;
  } else if (w == "strike") {
    s.strikeOut = n != 0;
  } else if (w == "v") {
    s.hidden = n;
  } else if (w == "outl") {
    s.outline = n;
    if (!styleSheet) s.shadow = s.smallCaps = s.allCaps = n;
  } else if (w == "shad") {
    s.shadow = s.smallCaps = s.allCaps = n;
  } else if (w == "scaps") {
    s.smallCaps = s.allCaps = n;
  } else if (w == "caps") {
    s.allCaps = n;
  } else if (w == "expnd") {
    s.expansion = n;
  } else if (w == "ul") {
    s.underline = n;
  } else if (w == "ulw") {
    s.underlineWord = n;
  } else if (w == "uld") {
    s.underlineDotted = n;
  } else if (w == "uldb") {
    s.underlineDouble = n;
  } else if (w == "ulnone") {
    s.underline = s.underlineWord = s.underlineDotted = s.underlineDouble = 0;
  } else if (w == "up") {
    s.superscript = s.subscript = n;
  } else if (w == "dn") {
    s.subscript = n;
  } else if (w == "cf") {
    s.foreground = n;
  } else if (w == "cb") {
    s.background = n;
  } else if (w == "pard") {
    ResetParagraph(s);
  } else if (w == "ql") {
    s.alignLeft = n;
  } else if (w == "qr") {
    s.alignRight = s.justify = s.centre = n != 0;
  } else if (w == "qj") {
    s.justify = s.centre = n != 0;
  } else if (w == "qc") {
    s.centre = n != 0;
  } else if (w == "fi") {
    s.firstIndent = n;
  } else if (w == "li") {
    s.leftIndent = n;
  } else if (w == "ri") {
    s.rightIndent = n;
  } else if (w == "sb") {
    s.spaceBefore = n;
  } else if (w == "sa") {
    s.spaceAfter = n;
  } else if (w == "sl") {
    s.lineSpacing = n;
  } else if (w == "tx") {
    // Tab stops past the limit are dropped without notice, which bounds the vector that is copied
    // with each group and style.
    if (s.tabs.size() < kTabLimit) s.tabs.push_back(n);
  } else if (int i = IndexOf(kParagraphFlagWords, w); i >= 0) {
    s.paragraphFlags[i] = n;
  } else if (int k = IndexOf(kTabKindWords, w); k >= 0) {
    std::fill(s.tabKinds + k, std::end(s.tabKinds), n);
  } else if (int b = IndexOf(kBorderWords, w); b >= 0) {
    // For example "box" stands at 6, so its value goes into borders[6] and the flags after it,
    // while borders[0] to borders[5] keep theirs.
    std::fill(s.borders + b, std::end(s.borders), n);
  } else if (int l = IndexOf(kLeaderWords, w); l >= 0) {
    std::fill(s.leaders + l, std::end(s.leaders), n);
  } else {
    // Tells TextWord and StyleSheetWord to go on with the words they treat differently, such as
    // "f", "s" and "plain".
    return false;
  }
  return true;
}

// Names in the font table and style sheet end with a semicolon, which is no part of the name. One
// is removed at most, and text without one comes back unchanged.
std::string WithoutSemicolon(std::string_view text) {
  if (!text.empty() && text.back() == ';') text.remove_suffix(1);
  return std::string(text);
}

// One font of the font table: the number that "f" words refer to, the family number from
// FontTableWord and the face name.
struct FontEntry {
  int16_t number;
  int16_t family;
  std::string name;
};
// The components are kept as the file gave them and brought into 0 to 255 when a colour is
// resolved.
struct ColourEntry {
  int16_t index, red, green, blue;
};
// Holds the whole group state at the moment the style's name was read; CopyStyleValues picks out
// what applies to text.
struct StyleEntry {
  RtfGroupState values;
  std::string name;
};

// Holds the state of one pass over one input: the group stack, the tables gathered so far and the
// text not yet typed. Reading uses up m_input, so a reader is good for a single Run.
class RtfReader {
 public:
  // Dereferences the block pointer, so it must not be null; ReadRtf tests it first. The block is
  // held by reference and has to outlive the reader.
  explicit RtfReader(RtfInput input) : m_input(input), m_block(*input.block) {}

  void Run() {
    // Leaves 254 bytes for a token; longer text simply goes on in the next token.
    char buffer[255];
    for (;;) {
      int16_t parameter = 1;
      int16_t length = 0;
      const int16_t token = NextRtfToken(m_input, parameter, buffer, sizeof buffer, &length);
      if (token == RTFTOKEN_END) break;
      if (token == RTFTOKEN_GROUP_OPEN) {
        // Nesting past the limit ends the reading, yet the text gathered up to there is still
        // typed in after the loop.
        if (m_groups.size() >= size_t(kRtfGroupLimit)) break;
        // The copy makes a group inherit its parent's formatting and destination while its own
        // changes stay inside it.
        m_groups.push_back(m_groups.empty() ? DocumentDefaults() : m_groups.back());
      } else if (token == RTFTOKEN_GROUP_CLOSE) {
        // A closing brace without an open group is ignored, since popping an empty vector is
        // undefined.
        if (!m_groups.empty()) m_groups.pop_back();
      } else if (m_groups.empty()) {
        // Outside every group the reader has no state to apply.
      } else if (token == RTFTOKEN_WORD || token == RTFTOKEN_SYMBOL) {
        // A symbol token holds the backslash before its character; skipping it turns "\*" into
        // "*", the form in the keyword table.
        const std::string_view word(token == RTFTOKEN_SYMBOL ? buffer + 1 : buffer);
        Word(word, parameter);
      } else if (token == RTFTOKEN_TEXT) {
        // The length is passed on because the escape \'00 puts a zero byte into the text, where a
        // search for the terminator would stop early.
        Text(std::string_view(buffer, size_t(length)));
      }
    }
    // The end of the text ends its paragraph (nothing for text along a path).
    Flush();
    ParagraphEnd(true);
  }

 private:
  // Needs a group on the stack; Run passes words and text on only when there is one.
  RtfGroupState& State() { return m_groups.back(); }

  // The destination is switched before the word is dispatched, so a word such as "fonttbl" reaches
  // its own table's handler and can start the table there. Words in a destination without a
  // handler do nothing: in "{\*\foo text}" the "*" makes the group ignored, "foo" does not change
  // that, and the text is dropped as well.
  void Word(std::string_view word, int16_t n) {
    int16_t destination = RTFDEST_NONE;
    LookupRtfKeyword(word, destination);
    RtfGroupState& s = State();
    if (destination != RTFDEST_NONE) s.destination = destination;
    switch (s.destination) {
      case RTFDEST_TEXT:
      case RTFDEST_FOOTNOTE:
        TextWord(word, n, s);
        break;
      case RTFDEST_PICTURE:
        PictureWord(word, n, s);
        break;
      case RTFDEST_STYLESHEET:
        StyleSheetWord(word, n, s);
        break;
      case RTFDEST_FONTTABLE:
        FontTableWord(word, n, s);
        break;
      case RTFDEST_COLOURTABLE:
        ColourTableWord(word, n, s);
        break;
      default:
        break;
    }
  }

  void TextWord(std::string_view w, int16_t n, RtfGroupState& s) {
    // The shared words come first; what follows handles just the words that need the tables, the
    // block or the document defaults.
    if (ApplyFormatWord(w, n, s, false)) return;
    if (w == "deff") {
      // Merely notes the number: the font table normally follows this word, so there is no entry
      // to select yet. "plain" looks it up later.
      s.defaultFont = n;
    } else if (w == "deftab") {
      s.defaultTab = n;
    } else if (w == "f") {
      SelectFont(n, s);
    } else if (w == "plain") {
      ResetCharacters(s);
      SelectFont(s.defaultFont, s);
    } else if (w == "s") {
      // A fresh path for each "s" word, so the loop check covers one chain of styles and not
      // styles applied earlier.
      std::vector<int16_t> path;
      ApplyStyle(n, s, path);
    } else if (w == "par" || w == "page" || w == "line") {
      // Page and line breaks have no form of their own here and end the paragraph.
      ParagraphEnd(false);
    } else if (w == "tab") {
      // Goes through Insert like other text, so the tab joins the pending run and keeps its place
      // among the characters.
      Insert("\t");
    }
  }

  // A style is usually a group of its own, so its words change a copy. In "{\stylesheet{\s1\b
  // Head;}{\s2 Body;}}" bold is stored with style 1 and is gone again when style 2 begins.
  void StyleSheetWord(std::string_view w, int16_t n, RtfGroupState& s) {
    if (w == "stylesheet") {
      s.styleNumber = 0;
      s.nextStyle = 0;
      // 222 stands for "based on no style"; ApplyStyle tests for the same number.
      s.basedOn = 222;
      s.styleEntry = 0;
      return;
    }
    // Marks that an entry has begun, so that Text takes the next text as its name and stores the
    // style.
    s.styleEntry = 1;
    if (ApplyFormatWord(w, n, s, true)) return;
    if (w == "f") {
      // The number is enough here, because ApplyStyle looks up the face when the style is used.
      s.fontNumber = n;
    } else if (w == "plain") {
      ResetCharacters(s);
      SelectFont(s.defaultFont, s);
    } else if (w == "s") {
      s.styleNumber = n;
    } else if (w == "snext") {
      s.nextStyle = n;
    } else if (w == "sbasedon") {
      s.basedOn = n;
    }
  }

  void FontTableWord(std::string_view w, int16_t n, RtfGroupState& s) {
    if (w == "fonttbl") {
      s.fontEntry = 0;
      s.fontNumber = 0;
      // 7 is the family of "fnil", the first family word, and serves a font that names no family.
      s.fontFamily = 7;
    } else if (w == "f") {
      s.fontEntry = 1;
      s.fontNumber = n;
    } else if (int family = IndexOf(kFamilyWords, w); family >= 0) {
      s.fontEntry = 1;
      s.fontFamily = int16_t(7 + family);
    }
  }

  // Gathers the components of one colour; the entry is stored when Text meets its semicolon. In
  // "{\colortbl;\red255\green0\blue0;}" the first semicolon ends an empty entry 0 and the second
  // stores red as entry 1, so "cf1" gives red and "cf0" no colour.
  void ColourTableWord(std::string_view w, int16_t n, RtfGroupState& s) {
    if (w == "colortbl") {
      s.colourEntry = s.colourCount = 0;
      s.red = s.green = s.blue = 0;
    } else if (w == "red" || w == "green" || w == "blue") {
      s.colourEntry = 1;
      (w == "red" ? s.red : w == "green" ? s.green : s.blue) = n;
    }
  }

  void PictureWord(std::string_view w, int16_t n, RtfGroupState& s) {
    static constexpr std::string_view kWords[] = {
        "wbitmap", "picw", "pich", "wbmbitspixel", "wbmplanes", "wbmwidthbytes", "bin"};
    // The place in the list is the index into picture, so the order of the words is part of the
    // state's layout.
    if (int i = IndexOf(kWords, w); i >= 0) s.picture[i] = n;
  }

  void Text(std::string_view text) {
    RtfGroupState& s = State();
    switch (s.destination) {
      case RTFDEST_TEXT:
      case RTFDEST_FOOTNOTE:
        Insert(text);
        break;
      case RTFDEST_FONTTABLE:
        // Needs a font word since the last stored name; text without one, such as a further piece
        // of a long name, is skipped.
        if (s.fontEntry) {
          const std::string name = WithoutSemicolon(text);
          // The size is taken before the push and so is the new entry's place. When a number comes
          // twice, emplace keeps the first place and lookups go on finding the first font.
          m_fontIndex.emplace(s.fontNumber, m_fonts.size());
          m_fonts.push_back({s.fontNumber, s.fontFamily, name});
          s.fontEntry = 0;
        }
        break;
      case RTFDEST_COLOURTABLE:
        // Each ";" ends an entry, an empty one (the automatic colour) too: an entry's index
        // is the number of entries before it.
        for (char c : text) {
          if (c != ';') continue;
          // Tests the entry mark first, so an empty entry claims no index, and pushes only after a
          // successful emplace, so the list and its index stay in step.
          if (s.colourEntry && m_colourIndex.emplace(s.colourCount, m_colours.size()).second)
            m_colours.push_back({s.colourCount, s.red, s.green, s.blue});
          // Stops at the largest 16-bit number instead of wrapping to a negative index.
          if (s.colourCount < INT16_MAX) ++s.colourCount;
          s.colourEntry = 0;
          s.red = s.green = s.blue = 0;
        }
        break;
      case RTFDEST_STYLESHEET:
        if (s.styleEntry) {
          // As with fonts, the first style of a number wins.
          m_styleIndex.emplace(s.styleNumber, m_styles.size());
          m_styles.push_back({s, WithoutSemicolon(text)});
          s.styleEntry = 0;
        }
        break;
      default:
        // Pictures and the destinations the reader does not handle.
        break;
    }
  }

  // A number the table lacks leaves the font as it was, so text keeps its last known face.
  void SelectFont(int16_t number, RtfGroupState& s) {
    auto it = m_fontIndex.find(number);
    if (it == m_fontIndex.end()) return;
    const FontEntry& f = m_fonts[it->second];
    s.fontNumber = f.number;
    s.fontFamily = f.family;
    s.faceName = f.name;
    s.fontSelected = true;
  }

  // Follows the based-on chain to its end before copying, so the base comes first and the style
  // asked for is copied last and wins. An unknown style number changes nothing. The path is shared
  // by the whole recursion and is what ends a loop of styles.
  void ApplyStyle(int16_t number, RtfGroupState& s, std::vector<int16_t>& path) {
    auto it = m_styleIndex.find(number);
    if (it == m_styleIndex.end()) return;
    // A style met again on its own chain of based-on styles ends the chain there.
    if (std::find(path.begin(), path.end(), number) != path.end() ||
        path.size() >= size_t(kStyleDepthLimit))
      return;
    path.push_back(number);
    // The reference holds across the recursion because nothing is added to m_styles while a style
    // is applied.
    const StyleEntry& style = m_styles[it->second];
    const int16_t basedOn = style.values.basedOn;
    if (basedOn != style.values.styleNumber && basedOn != 222) ApplyStyle(basedOn, s, path);
    CopyStyleValues(style.values, s);
    // Has to follow the copy, which brings a new font number but leaves the old face name.
    SelectFont(s.fontNumber, s);
  }

  // Text waits until the format changes, a paragraph ends or it fills a piece, so that a run
  // of tabs or of words that change nothing is typed in at once.
  void Insert(std::string_view text) {
    if (text.empty() || m_typed >= kRtfCharacterLimit) return;
    // Text that crosses the limit is cut to what still fits; later text is dropped by the test
    // above.
    std::string chars(text.substr(0, size_t(kRtfCharacterLimit - m_typed)));
    // Control bytes other than the tab are no text.
    for (char& c : chars)
      if (uint8_t(c) < 32 && c != '\t') c = '.';
    m_typed += int32_t(chars.size());
    const RtfGroupState& s = State();
    // The waiting text must go out in its old format before m_pendingFormat is replaced below.
    if (!m_pending.empty() && !SameFormat(m_pendingFormat, s)) Flush();
    if (m_pending.empty()) m_pendingFormat = s;
    for (char c : chars) {
      m_pending += c;
      // With 100 bytes waiting and 254 more arriving, a piece goes out at 254 and 100 bytes wait
      // again. The format is kept across Flush, so the rest is typed in the same one.
      if (m_pending.size() >= kPieceLength) Flush();
    }
  }

  // Decides where a run is split. For a field not compared here, the piece carries the value it
  // had when the run began.
  static bool SameFormat(const RtfGroupState& a, const RtfGroupState& b) {
    return a.faceName == b.faceName && a.bold == b.bold && a.italic == b.italic &&
           a.foreground == b.foreground && a.strikeOut == b.strikeOut &&
           a.underline == b.underline && a.alignRight == b.alignRight && a.justify == b.justify &&
           a.centre == b.centre && a.lineSpacing == b.lineSpacing && a.size == b.size &&
           a.spaceBefore == b.spaceBefore && a.spaceAfter == b.spaceAfter;
  }

  // The colour of the text's colour index: the colour table's entry, none for an empty entry
  // (the automatic colour) or one the table lacks.
  void ResolveColour(RtfGroupState& s) const {
    // The state may be a copy that already had a colour, so a failed lookup has to clear the mark
    // first.
    s.hasColour = false;
    const auto it = m_colourIndex.find(s.foreground);
    if (it == m_colourIndex.end()) return;
    const ColourEntry& c = m_colours[it->second];
    s.hasColour = true;
    // The file may give a number outside a byte: 300 becomes 255 and -5 becomes 0, where a bare
    // cast would wrap.
    s.colour[0] = uint8_t(std::clamp<int16_t>(c.red, 0, 255));
    s.colour[1] = uint8_t(std::clamp<int16_t>(c.green, 0, 255));
    s.colour[2] = uint8_t(std::clamp<int16_t>(c.blue, 0, 255));
  }

  void Flush() {
    if (m_pending.empty()) return;
    // The state holds just an index until now; the colour table is consulted once per piece, not
    // once per word.
    ResolveColour(m_pendingFormat);
    InsertImportedText(m_pendingFormat, m_pending.data(), int32_t(m_pending.size()), m_block);
    m_pending.clear();
  }

  // Types the end of a paragraph at the block's selection. The final call, made once from Run,
  // adds nothing to text along a path.
  void ParagraphEnd(bool final) {
    // The paragraph's text has to be in the block before the end that follows it.
    Flush();
    const bool path = IsPathText(&m_block.Record());
    if (final && path) return;
    if (m_typed >= kRtfCharacterLimit) return;
    // A paragraph end counts towards the character limit like a typed character.
    ++m_typed;
    if (!m_block.EnsureLayout()) return;
    textengine::CTextLayout* layout = m_block.Layout();
    textengine::TextFrame* frame = BlockFrame(m_block);
    textengine::EngineContext* context = layout->Context();
    if (!frame || !context) return;
    textengine::CTextMeasureScope scope(layout);
    // Without a selection there is nowhere to type, so a new run is listed in the block and a
    // caret is set in the frame with it. When that fails, the paragraph end is left out and
    // reading goes on.
    if (!layout->m_selection) {
      textengine::CTextRun* run = NewListedRun(ChainRunDescription(m_block), m_block);
      textengine::TextSelection* caret = nullptr;
      if (!run ||
          textengine::SelectInEmptyFrameFor(context, frame, run, &caret) != textengine::ENGINE_OK ||
          !caret)
        return;
      layout->m_selection = caret;
    }
    textengine::TextInputEntry entry;
    // Text along a path takes a space where other text takes input code 5, so the words on both
    // sides stay apart.
    entry.inputCode = path ? uint16_t(' ') : uint16_t(5);
    textengine::FrameChange* changes = nullptr;
    if (textengine::ApplyTextInputAt(context, layout->m_selection, 1, &entry, &changes) ==
        textengine::ENGINE_OK)
      RepaintChangedFrames(layout, layout->m_editWindow, changes, &m_block, 0);
  }

  // The reader's own copy; its rtf view shrinks from the front as tokens are taken.
  RtfInput m_input;
  CTextBlock& m_block;
  std::vector<RtfGroupState> m_groups;
  std::vector<FontEntry> m_fonts;
  // From a font number to its place in m_fonts. Places, unlike pointers, stay valid when the
  // vector grows; the colour and style indexes work alike.
  std::unordered_map<int16_t, size_t> m_fontIndex;
  std::vector<ColourEntry> m_colours;
  std::unordered_map<int16_t, size_t> m_colourIndex;
  std::vector<StyleEntry> m_styles;
  std::unordered_map<int16_t, size_t> m_styleIndex;
  // Bytes and paragraph ends accepted so far, counted when they arrive and not when they are
  // flushed.
  int32_t m_typed = 0;
  std::string m_pending;
  // The state in force when the pending text began; it means something only while m_pending is not
  // empty.
  RtfGroupState m_pendingFormat;
};

}  // namespace

// A linear, case-sensitive search, which relies on NextRtfToken having lowered the letters. The
// result is the place from 1, so "f" gives 1 and "par" gives 2; the destination is set in either
// case.
int16_t LookupRtfKeyword(std::string_view word, int16_t& destination) {
  for (int16_t i = 0; i < kRtfKeywordCount; ++i) {
    if (word == kKeywords[i].name) {
      destination = kKeywords[i].destination;
      return int16_t(i + 1);
    }
  }
  destination = RTFDEST_NONE;
  return kRtfUnknownKeyword;
}

// Takes one token off the front of the input and leaves the rest for the next call. "\fs24 Hi}"
// gives the word "fs" with parameter 24, then the text "Hi", then a group close. The buffer
// receives at most size - 1 bytes and a closing zero.
int16_t NextRtfToken(RtfInput& input, int16_t& parameter, char* buffer, int16_t size,
                     int16_t* length) {
  enum State { START, ESCAPE, WORD, NUMBER, HEX1, HEX2, TEXT };
  std::string_view& in = input.rtf;
  const int limit = size > 1 ? size - 1 : 0;
  int n = 0;
  State state = START;
  int hex = 0;
  bool negative = false;
  bool digits = false;
  // Capped at 1000000 while digits are read, so that the next step, at most 10000009, still fits
  // 32 bits.
  int32_t number = 0;
  parameter = 1;
  // The zero byte stands for the end of the input, so a real zero byte ends it as well.
  const auto peek = [&](size_t at = 0) -> char { return at < in.size() ? in[at] : '\0'; };
  // Limited to what is left, because remove_prefix past the end is undefined.
  const auto take = [&](size_t count = 1) { in.remove_prefix(std::min(count, in.size())); };
  const auto finish = [&](int16_t kind) {
    // Without a digit the parameter stays 1, even after a lone minus sign. Values past 16 bits are
    // held at the limit: "\li40000" gives 32767.
    if (kind == RTFTOKEN_WORD && digits) {
      const int32_t v = negative ? -number : number;
      parameter = int16_t(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX));
    }
    buffer[n] = '\0';
    if (length) *length = int16_t(n);
    return kind;
  };
  // Lets a raw tab or an escaped line break come out as the control word of the same effect, so
  // the caller handles one form.
  const auto word = [&](const char* text) {
    n = 0;
    while (*text && n < limit) buffer[n++] = *text++;
    return finish(RTFTOKEN_WORD);
  };
  // No room for even one byte: the answer is the end token and the input is left untouched.
  if (limit == 0) {
    if (buffer && size > 0) buffer[0] = '\0';
    return RTFTOKEN_END;
  }
  for (;;) {
    const char c = peek();
    if (c == '\0') break;
    // Whatever does not fit stays in the input. The test cannot fall between \' and its digits, as
    // those steps add nothing to the buffer.
    if (n >= limit) {
      if (state == WORD || state == NUMBER) return finish(RTFTOKEN_WORD);
      return finish(RTFTOKEN_TEXT);
    }
    switch (state) {
      case START:
        if (c == '{' || c == '}') {
          take();
          return finish(c == '{' ? RTFTOKEN_GROUP_OPEN : RTFTOKEN_GROUP_CLOSE);
        }
        if (c == '\\') {
          take();
          state = ESCAPE;
        } else if (c == '\r' || c == '\n') {
          // Line breaks in the source are layout of the file and no text; a paragraph ends through
          // "\par" or an escaped line break.
          take();
        } else if (c == '\t') {
          take();
          return word("tab");
        } else {
          // The byte is not taken here, so the TEXT state sees it again and stores it.
          state = TEXT;
        }
        break;
      case ESCAPE:
        if (IsLetter(c)) {
          take();
          buffer[n++] = Lower(c);
          state = WORD;
        } else if (c == '\\' || c == '{' || c == '}') {
          take();
          // An escaped backslash or brace is a literal character and starts a text token.
          buffer[n++] = c;
          state = TEXT;
        } else if (c == '\'') {
          take();
          hex = 0;
          state = HEX1;
        } else if (c == '\r' || c == '\n') {
          take();
          return word("par");
        } else {
          take();
          buffer[0] = '\\';
          n = 1;
          // With a buffer of two bytes there is room for the backslash alone.
          if (limit > 1) buffer[n++] = c;
          return finish(RTFTOKEN_SYMBOL);
        }
        break;
      case WORD:
        if (IsLetter(c)) {
          take();
          buffer[n++] = Lower(c);
        } else if ((c >= '0' && c <= '9') || c == '-') {
          // A minus sign or digit ends the letters: "\li-720" sets the sign here and collects 720
          // in NUMBER, giving -720.
          take();
          if (c == '-') {
            negative = true;
          } else {
            number = c - '0';
            digits = true;
          }
          state = NUMBER;
        } else {
          // One space after a word merely ends it and is swallowed; a second space is text.
          // Another byte stays for the next token.
          if (c == ' ') take();
          return finish(RTFTOKEN_WORD);
        }
        break;
      case NUMBER:
        if (c >= '0' && c <= '9') {
          take();
          digits = true;
          // Far past 16 bits stays far past them.
          number = std::min<int32_t>(number * 10 + (c - '0'), 1000000);
        } else {
          if (c == ' ') take();
          return finish(RTFTOKEN_WORD);
        }
        break;
      case HEX1:
        if (int v = HexValue(c); v >= 0) {
          take();
          hex = v;
          state = HEX2;
        } else {
          // No hex digit after \' means the escape is dropped and this byte is read as ordinary
          // text.
          state = TEXT;
        }
        break;
      case HEX2:
        if (int v = HexValue(c); v >= 0) {
          take();
          // Both digits make one byte: \'e9 is 14 * 16 + 9 = 233. The text goes on in the same
          // token.
          buffer[n++] = char(hex * 16 + v);
        }
        state = TEXT;
        break;
      case TEXT:
        // The byte is left in place and becomes a token of its own in the next call.
        if (c == '{' || c == '}' || c == '\t') return finish(RTFTOKEN_TEXT);
        if (c == '\r' || c == '\n') {
          take();
        } else if (c == '\\') {
          // Looks past the backslash before taking it: escaped characters and hex bytes continue
          // this text, while a control word has to be left whole for the next call.
          const char next = peek(1);
          if (next == '\\' || next == '{' || next == '}') {
            take(2);
            buffer[n++] = next;
          } else if (next == '\'') {
            take(2);
            hex = 0;
            state = HEX1;
          } else {
            return finish(RTFTOKEN_TEXT);
          }
        } else {
          take();
          buffer[n++] = c;
        }
        break;
    }
  }
  // The end of the input.
  switch (state) {
    case WORD:
    case NUMBER:
      return finish(RTFTOKEN_WORD);
    case TEXT:
    case HEX1:
    case HEX2:
      // A text state with nothing gathered, as after a trailing \', counts as the end instead of
      // giving an empty token.
      if (n > 0) return finish(RTFTOKEN_TEXT);
      [[fallthrough]];
    default:
      n = 0;
      return finish(RTFTOKEN_END);
  }
}

// Accepts opening braces, even none, then "\rtf" in either case; what follows those four bytes is
// not looked at.
bool HasRtfSignature(std::string_view rtf) {
  size_t i = 0;
  while (i < rtf.size() && rtf[i] == '{') ++i;
  if (rtf.size() - i < 4) return false;
  const std::string_view four = rtf.substr(i, 4);
  return four[0] == '\\' && Lower(four[1]) == 'r' && Lower(four[2]) == 't' && Lower(four[3]) == 'f';
}

// Takes the input by value, so the caller's view does not move. False means that no block was
// given or the signature is missing, and then the block is untouched; true says the text was read,
// not that something was typed.
bool ReadRtf(RtfInput input) {
  if (!input.block) return false;
  // Reading stops at the first byte 0.
  if (const size_t nul = input.rtf.find('\0'); nul != std::string_view::npos)
    input.rtf = input.rtf.substr(0, nul);
  // Tested after the cut, so a zero byte inside the signature makes it fail.
  if (!HasRtfSignature(input.rtf)) return false;
  RtfReader reader(input);
  reader.Run();
  return true;
}

}  // namespace text
