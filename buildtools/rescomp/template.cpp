// QMTEMPLATE: the dialog library's templates (resource type 256), one item a
// line. A line starts with dialog, group, control or end and holds the item's
// attributes as key=value:
//
//   class=    a built-in class by name (DIALOG, FRAME, PUSHBUTTON ... BIGRULERV,
//             and EDIT, STATIC, SCROLLBAR, LISTBOX for the system classes; the
//             variants VSCROLLBAR, VSCROLLEDIT, ICON and BLACKRECT), a class
//             word (-1 to -36), index:N (a class the module registers under
//             index N) or name:"CLASS" (the class by its name)
//   halign=   left|center|right|fillframe|fill   valign= the same, or top|bottom
//   arrange=  column|row|auto|none (dialog and group items)
//   pos=, size=     x,y and cx,cy, each a number with its unit du|metric|px, or
//                   left out (",26px") to let the layout compute it
//   gap=, margin=   x,y with px (the default), du or metric
//   font=     dialog|ansivar|ansifixed|oemfixed|systemfixed|system|inherit
//   flags=    OWNWINDOW|KEEPSPACE|TOPMOST|SAMEWIDTH|SAMEHEIGHT (CLASSNAME, MENU
//             and CREATEDATA follow from class=, menu= and data=)
//   menu=     id:N | name:"MENU"
//   data=     inline:hex(04 00 ...) | inline:words(2, 4, 100 ...) | resource:TYPE,ID
//   help=, hint=, style=, id=, text="..."
//
// Long items may continue on lines of attributes indented deeper than the item.
// The compiled template is checked by the dialog library's own counting pass;
// besides, the dialog must be the first item (an item before it would be taken
// for the dialog), nothing may follow its end, and inline creation data must
// fit the layout its control reads. An item other than the dialog that has a
// window (a class) needs WS_CHILD in its style, or the library cannot make the
// dialog: the compiler warns of one without.
#include <cctype>
#include <cstring>
#include <iterator>

#include "dialoglib/templateitem.h"
#include "script.h"

namespace rescomp {

namespace {

constexpr uint16_t kTemplateType = 256;

void Word(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}

struct Named {
  const char* name;
  int value;
};

const Named kAlign[] = {{"left", 0},  {"top", 0},    {"center", 1},    {"middle", 1},
                        {"right", 2}, {"bottom", 2}, {"fillframe", 3}, {"fill", 4}};
const Named kArrange[] = {{"column", 0}, {"row", 1}, {"auto", 2}, {"none", 3}};
const Named kFonts[] = {{"dialog", -6},      {"ansivar", -5}, {"ansifixed", -4}, {"oemfixed", -3},
                        {"systemfixed", -2}, {"system", -1},  {"inherit", 0}};
const Named kFlags[] = {{"CLASSNAME", 0x8000}, {"MENU", 0x4000},      {"CREATEDATA", 0x2000},
                        {"OWNWINDOW", 0x1000}, {"KEEPSPACE", 0x0800}, {"TOPMOST", 0x0400},
                        {"SAMEWIDTH", 0x0200}, {"SAMEHEIGHT", 0x0100}};
// Names of the built-in class words that share a system class with another word.
const Named kClassVariants[] = {
    {"VSCROLLBAR", -10}, {"VSCROLLEDIT", -14}, {"ICON", -15}, {"BLACKRECT", -16}};

bool Lookup(const Named* table, size_t n, const std::string& name, int* value) {
  for (size_t i = 0; i < n; ++i)
    if (strcasecmp(table[i].name, name.c_str()) == 0) {
      *value = table[i].value;
      return true;
    }
  return false;
}

template <size_t N>
bool Lookup(const Named (&table)[N], const std::string& name, int* value) {
  return Lookup(table, N, name, value);
}

template <size_t N>
std::string Choices(const Named (&table)[N]) {
  std::string s;
  for (size_t i = 0; i < N; ++i) s += (i ? "|" : "") + std::string(table[i].name);
  return s;
}

// A built-in class by its short name: the registered name without "QUILMAR:",
// or the system class's name; the first class word of that name wins.
bool BuiltinClassWord(const std::string& name, int16_t* word) {
  int v;
  if (Lookup(kClassVariants, name, &v)) {
    *word = int16_t(v);
    return true;
  }
  for (int16_t w = quilmar::kFirstClassWord; w >= quilmar::kLastClassWord; --w) {
    const char* full = quilmar::BuiltinClassName(w);
    const char* shortName = strncmp(full, "QUILMAR:", 8) == 0 ? full + 8 : full;
    if (strcasecmp(shortName, name.c_str()) == 0) {
      *word = w;
      return true;
    }
  }
  return false;
}

constexpr uint32_t kChildStyle = 0x40000000;  // WS_CHILD

// An item as a warning names it: its class and, when it has one, its id.
std::string DescribeItem(const std::string& className, int16_t classWord, uint16_t id) {
  std::string name;
  if (!className.empty()) {
    name = "\"" + className + "\"";
  } else if (classWord > 0) {
    name = "of class index " + std::to_string(classWord);
  } else {
    const char* full = quilmar::BuiltinClassName(classWord);
    name = full && strncmp(full, "QUILMAR:", 8) == 0 ? full + 8 : full ? full : "?";
  }
  if (id) name += " (id " + std::to_string(id) + ")";
  return name;
}

}  // namespace

struct Parser::TemplateItemDraft {
  int16_t classWord = 0;
  uint8_t hAlign = 0, vAlign = 0, arrangement = 0, spacingUnits = 0;
  uint16_t flags = 0;
  int16_t gap[2] = {0, 0}, margin[2] = {0, 0}, pos[2] = {0, 0}, size[2] = {0, 0};
  uint16_t help = 0, hint = 0, id = 0;
  int16_t font = 0;
  uint32_t style = 0;
  std::string text, className;
  bool menuById = false;
  uint16_t menuId = 0;
  std::string menuName;
  bool dataInline = false;
  std::vector<uint8_t> data;
  uint16_t dataType = 0, dataName = 0;
  std::set<std::string> seen;
};

bool Parser::AtLineEnd() const {
  const Token& t = m_cursor.Peek();
  return t.kind == TokenKind::End || t.lineStart;
}

void Parser::Equals(const Token& key) {
  const Token& t = m_cursor.Peek();
  if (!t.IsPunct('=') || t.lineStart) Fail(t, "expected '=' after " + key.text);
  m_cursor.Next();
  if (AtLineEnd()) Fail(key, key.text + "= needs a value");
}

// A number with a unit: "32px", "-1px", "(W + 2) du", "-11metric". The box
// words need their unit (a value without one would be ignored); gaps and
// margins default to pixels.
int16_t Parser::UnitValue(const Token& key, bool box, uint8_t* unit) {
  static const Named kBoxUnits[] = {{"du", 1}, {"metric", 2}, {"px", 3}};
  static const Named kSpaceUnits[] = {{"px", 0}, {"du", 1}, {"metric", 2}};
  const Token& first = m_cursor.Peek();
  bool negative = false;
  if (first.IsPunct('-') && m_cursor.Peek(1).kind == TokenKind::Number) {
    negative = true;
    m_cursor.Next();
  }
  int64_t v = 0;
  std::string unitName;
  const Token& t = m_cursor.Peek();
  size_t digits = 0;
  if (t.kind == TokenKind::Number) {
    while (digits < t.text.size() && isdigit(uint8_t(t.text[digits]))) ++digits;
  }
  if (t.kind == TokenKind::Number && digits < t.text.size() && digits > 0 &&
      !(t.text[0] == '0' && digits == 1 && (t.text[1] == 'x' || t.text[1] == 'X'))) {
    m_cursor.Next();
    unitName = t.text.substr(digits);
    // However many digits, the value stops growing once it is past every 16-bit value,
    // so that the range check below reports it.
    for (size_t i = 0; i < digits && v <= 0xFFFFF; ++i) v = v * 10 + (t.text[i] - '0');
    if (negative) v = -v;
  } else {
    v = Expression(m_cursor);
    if (negative) v = -v;
    const Token& u = m_cursor.Peek();
    if (u.kind == TokenKind::Identifier && !u.lineStart) {
      unitName = u.text;
      m_cursor.Next();
    }
  }
  int code = 0;
  if (unitName.empty()) {
    if (box) Fail(first, key.text + "= values need a unit: du, metric or px");
  } else if (!(box ? Lookup(kBoxUnits, unitName, &code) : Lookup(kSpaceUnits, unitName, &code))) {
    Fail(first, "unknown unit " + unitName + " (du, metric or px)");
  }
  if (v < -32768 || v > 32767)
    Fail(first, key.text + "= value " + std::to_string(v) + " does not fit 16 bits");
  *unit = uint8_t(code);
  return int16_t(v);
}

void Parser::BoxWords(const Token& key, int16_t values[2], uint8_t units[2]) {
  bool any = false;
  if (!m_cursor.Peek().IsPunct(',')) {
    values[0] = UnitValue(key, true, &units[0]);
    any = true;
  }
  if (!AtLineEnd() && m_cursor.Peek().IsPunct(',')) {
    m_cursor.Next();
    if (AtLineEnd()) Fail(key, key.text + "= lacks its second value after ','");
    values[1] = UnitValue(key, true, &units[1]);
    any = true;
  }
  if (!any) Fail(key, key.text + "= needs a value");
}

void Parser::SpaceWords(const Token& key, int16_t values[2], uint8_t units[2]) {
  values[0] = UnitValue(key, false, &units[0]);
  if (!AtLineEnd() && m_cursor.Peek().IsPunct(',')) {
    m_cursor.Next();
    values[1] = UnitValue(key, false, &units[1]);
  }
}

int16_t Parser::TemplateClass(TemplateItemDraft& item) {
  const Token& t = m_cursor.Peek();
  if (t.kind == TokenKind::Identifier && m_cursor.Peek(1).IsPunct(':')) {
    m_cursor.Next();
    m_cursor.Next();
    if (strcasecmp(t.text.c_str(), "index") == 0) {
      const Token& at = m_cursor.Peek();
      uint16_t v = Id("class index");
      if (v == 0 || v > 0x7FFF) Fail(at, "a class index lies between 1 and 32767");
      return int16_t(v);
    }
    if (strcasecmp(t.text.c_str(), "name") == 0) {
      const Token& s = m_cursor.Next();
      if (s.kind != TokenKind::String || s.text.empty())
        Fail(s, "class=name: takes the class name in double quotes");
      if (s.text.find('\0') != std::string::npos) Fail(s, "a class name cannot hold a NUL");
      item.className = s.text;
      item.flags |= quilmar::TIF_CLASSNAME;
      return 0;
    }
    Fail(t, "class= takes a class name, a class word, index:N or name:\"...\"");
  }
  if (t.kind == TokenKind::Identifier && !m_source.FindDefine(t.text)) {
    int16_t word;
    if (strcasecmp(t.text.c_str(), "none") == 0) {
      m_cursor.Next();
      return 0;
    }
    if (!BuiltinClassWord(t.text, &word))
      Fail(t, "unknown class " + t.text + " (a class the module registers is written index:N)");
    m_cursor.Next();
    return word;
  }
  int64_t v = Expression(m_cursor);
  if (v > 0)
    Fail(t, "a positive class word is a class index: write class=index:" + std::to_string(v));
  if (v < quilmar::kLastClassWord)
    Fail(t, "class word " + std::to_string(v) + " is not a class (-1 to -36)");
  return int16_t(v);
}

void Parser::TemplateData(TemplateItemDraft& item) {
  const Token& form = m_cursor.Next();
  if (form.kind != TokenKind::Identifier || !m_cursor.Peek().IsPunct(':'))
    Fail(form, "data= takes inline:hex(...), inline:words(...) or resource:TYPE,ID");
  m_cursor.Next();
  item.flags |= quilmar::TIF_CREATEDATA;
  if (strcasecmp(form.text.c_str(), "resource") == 0) {
    item.dataInline = false;
    item.dataType = Id("creation data's resource type");
    if (!m_cursor.Peek().IsPunct(',')) Fail(m_cursor.Peek(), "expected ',' and the resource id");
    m_cursor.Next();
    item.dataName = Id("creation data's resource id");
    return;
  }
  if (strcasecmp(form.text.c_str(), "inline") != 0)
    Fail(form, "data= takes inline:... or resource:...");
  item.dataInline = true;
  const Token& how = m_cursor.Next();
  bool hex = how.kind == TokenKind::Identifier && strcasecmp(how.text.c_str(), "hex") == 0;
  bool words = how.kind == TokenKind::Identifier && strcasecmp(how.text.c_str(), "words") == 0;
  if (!hex && !words) Fail(how, "inline creation data is hex(...) or words(...)");
  if (!m_cursor.Peek().IsPunct('(')) Fail(m_cursor.Peek(), "expected '(' after " + how.text);
  m_cursor.Next();
  // The list may continue on the following lines until its ')'.
  while (!m_cursor.Peek().IsPunct(')')) {
    const Token& t = m_cursor.Peek();
    if (t.kind == TokenKind::End) Fail(t, "missing ')' at the end of the creation data");
    if (t.IsPunct(',')) {
      m_cursor.Next();
      continue;
    }
    if (hex) {
      AppendHex(m_cursor.Next(), item.data);
    } else {
      int64_t v = Expression(m_cursor);
      if (v < -32768 || v > 65535) Fail(t, "word " + std::to_string(v) + " does not fit 16 bits");
      Word(item.data, uint16_t(v));
    }
    if (item.data.size() > 0xFFFF) Fail(t, "creation data holds at most 65535 bytes");
  }
  m_cursor.Next();
}

void Parser::TemplateAttribute(TemplateItemDraft& item, int16_t kind) {
  const Token& key = m_cursor.Next();
  if (key.kind != TokenKind::Identifier)
    Fail(key, "expected an attribute (key=value), found " + Spell(key));
  std::string k = key.text;
  for (char& c : k) c = char(tolower(uint8_t(c)));
  if (!item.seen.insert(k).second) Fail(key, key.text + "= is given twice");
  Equals(key);
  auto name = [&](const Named* table, size_t n, const std::string& choices) {
    const Token& t = m_cursor.Next();
    int v;
    if (t.kind != TokenKind::Identifier || !Lookup(table, n, t.text, &v))
      Fail(t, key.text + "= takes " + choices + ", not " + Spell(t));
    return v;
  };
  if (k == "class") {
    item.classWord = TemplateClass(item);
  } else if (k == "halign") {
    item.hAlign = uint8_t(name(kAlign, std::size(kAlign), "left|center|right|fillframe|fill"));
  } else if (k == "valign") {
    item.vAlign = uint8_t(name(kAlign, std::size(kAlign), "top|center|bottom|fillframe|fill"));
  } else if (k == "arrange") {
    if (kind == quilmar::TIK_CONTROL) Fail(key, "a control has no children to arrange");
    item.arrangement = uint8_t(name(kArrange, std::size(kArrange), Choices(kArrange)));
  } else if (k == "pos" || k == "size") {
    uint8_t units[2] = {0, 0};
    int16_t* v = k == "pos" ? item.pos : item.size;
    BoxWords(key, v, units);
    int shift = k == "pos" ? quilmar::kUnitShiftX : quilmar::kUnitShiftCx;
    item.flags = uint16_t(item.flags | (units[0] << shift) | (units[1] << (shift - 2)));
  } else if (k == "gap" || k == "margin") {
    uint8_t units[2] = {0, 0};
    SpaceWords(key, k == "gap" ? item.gap : item.margin, units);
    int shift = k == "gap" ? quilmar::kUnitShiftGapX : quilmar::kUnitShiftMarginX;
    item.spacingUnits =
        uint8_t(item.spacingUnits | (units[0] << shift) | (units[1] << (shift - 2)));
  } else if (k == "font") {
    item.font = int16_t(name(kFonts, std::size(kFonts), Choices(kFonts)));
  } else if (k == "flags") {
    for (;;) {
      int v = name(kFlags, std::size(kFlags), Choices(kFlags));
      item.flags = uint16_t(item.flags | v);
      if (AtLineEnd() || !m_cursor.Peek().IsPunct('|')) break;
      m_cursor.Next();
    }
  } else if (k == "menu") {
    const Token& form = m_cursor.Next();
    if (form.kind != TokenKind::Identifier || !m_cursor.Peek().IsPunct(':'))
      Fail(form, "menu= takes id:N or name:\"MENU\"");
    m_cursor.Next();
    item.flags |= quilmar::TIF_MENU;
    if (strcasecmp(form.text.c_str(), "id") == 0) {
      item.menuById = true;
      item.menuId = Id("menu id");
    } else if (strcasecmp(form.text.c_str(), "name") == 0) {
      const Token& s = m_cursor.Next();
      if (s.kind != TokenKind::String || s.text.empty())
        Fail(s, "menu=name: takes the menu's name in double quotes");
      if (s.text.find('\0') != std::string::npos) Fail(s, "a menu name cannot hold a NUL");
      item.menuName = s.text;
    } else {
      Fail(form, "menu= takes id:N or name:\"MENU\"");
    }
  } else if (k == "data") {
    TemplateData(item);
  } else if (k == "help") {
    item.help = Id("help value");
  } else if (k == "hint") {
    item.hint = Id("hint id");
  } else if (k == "id") {
    item.id = Id("item id");
  } else if (k == "style") {
    item.style = Style("style");
  } else if (k == "text") {
    const Token& s = m_cursor.Next();
    if (s.kind != TokenKind::String) Fail(s, "text= takes a string in double quotes");
    if (s.text.find('\0') != std::string::npos) Fail(s, "an item's text cannot hold a NUL");
    item.text = s.text;
  } else {
    Fail(key, "unknown attribute " + key.text);
  }
  if (!AtLineEnd() && !m_cursor.Peek().lineStart && m_cursor.Peek().kind == TokenKind::Punct)
    Fail(m_cursor.Peek(), "unexpected " + Spell(m_cursor.Peek()) + " after " + key.text + "=");
}

void Parser::QmTemplate(const Token&) {
  Resource r;
  r.type = ResourceName::Number(kTemplateType);
  r.at = m_cursor.Peek().at;
  r.name = Name("template name");
  SkipOptions();
  std::vector<Location> lines;  // of each record, for the counting pass's faults
  int depth = 0;
  bool seenDialog = false;
  int errorsBefore = m_diag.Count();
  static const char* const kKinds[] = {"end", "dialog", "group", "control"};
  for (;;) {
    const Token& t = m_cursor.Peek();
    int16_t kind = -1;
    for (int16_t i = 0; i < 4; ++i)
      if (IsKeyword(t, kKinds[i])) kind = i;
    if (kind < 0 || !t.lineStart) {
      if (t.kind == TokenKind::End)
        Fail(t, depth ? "the template ends before its dialog item's end line"
                      : "the template has no dialog item");
      Fail(t, "expected an item line (dialog, group, control or end), found " + Spell(t));
    }
    m_cursor.Next();
    lines.push_back(t.at);
    if (kind == quilmar::TIK_END) {
      if (!AtLineEnd()) Fail(m_cursor.Peek(), "an end line holds nothing else");
      if (depth == 0) Fail(t, "an end line with no dialog or group open");
      Word(r.bytes, 0);
      if (--depth == 0) break;
      continue;
    }
    if (kind == quilmar::TIK_DIALOG && seenDialog)
      m_diag.Error(t.at, "a template holds one dialog item");
    if (kind != quilmar::TIK_DIALOG && !seenDialog)
      m_diag.Error(t.at, std::string("a ") + kKinds[kind] +
                             " before the dialog item: the dialog item comes first, or the "
                             "dialog is built from this item");
    TemplateItemDraft item;
    // An item's attributes may go on over lines of their own, indented
    // deeper than the item.
    auto more = [&] {
      if (!AtLineEnd()) return true;
      const Token& n = m_cursor.Peek();
      return n.kind == TokenKind::Identifier && n.column > t.column &&
             m_cursor.Peek(1).IsPunct('=');
    };
    while (more()) TemplateAttribute(item, kind);
    if (item.dataInline && !(item.flags & quilmar::TIF_CLASSNAME)) {
      quilmar::CreateDataCheck check =
          quilmar::CheckCreateData(item.classWord, item.data.data(), uint16_t(item.data.size()));
      if (check.problem) {
        std::string msg = std::string("creation data of ") +
                          quilmar::BuiltinClassName(item.classWord) + " (" +
                          std::to_string(item.data.size()) + " bytes): " + check.problem;
        if (check.needed) msg += " (" + std::to_string(check.needed) + " bytes)";
        m_diag.Error(t.at, msg);
      }
    }
    // Every item but the dialog that has a window is a window inside the
    // dialog: without WS_CHILD the library cannot make it, nor the dialog.
    if (kind != quilmar::TIK_DIALOG && (item.classWord != 0 || !item.className.empty()) &&
        !(item.style & kChildStyle))
      m_diag.Warning(t.at, "template " + r.name.Describe() + ": the " + kKinds[kind] + " " +
                               DescribeItem(item.className, item.classWord, item.id) +
                               " has a window but no WS_CHILD in its style: the dialog "
                               "cannot be made");
    // The 38-byte header, the text and the optional parts.
    std::vector<uint8_t>& b = r.bytes;
    Word(b, uint16_t(kind));
    Word(b, uint16_t(item.classWord));
    b.push_back(item.hAlign);
    b.push_back(item.vAlign);
    b.push_back(item.arrangement);
    b.push_back(item.spacingUnits);
    Word(b, item.flags);
    for (int16_t v : {item.gap[0], item.gap[1], item.margin[0], item.margin[1], item.pos[0],
                      item.pos[1], item.size[0], item.size[1]})
      Word(b, uint16_t(v));
    Word(b, item.help);
    Word(b, item.hint);
    Word(b, uint16_t(item.font));
    Word(b, uint16_t(item.style));
    Word(b, uint16_t(item.style >> 16));
    Word(b, item.id);
    b.insert(b.end(), item.text.begin(), item.text.end());
    b.push_back(0);
    if (item.flags & quilmar::TIF_CLASSNAME) {
      if (item.className.empty()) Fail(t, "flags=CLASSNAME needs class=name:\"...\"");
      b.insert(b.end(), item.className.begin(), item.className.end());
      b.push_back(0);
    }
    if (item.flags & quilmar::TIF_MENU) {
      if (!item.menuById && item.menuName.empty()) Fail(t, "flags=MENU needs menu=");
      Word(b, item.menuById ? quilmar::kMenuIdTag : quilmar::kMenuNameTag);
      if (item.menuById) {
        Word(b, item.menuId);
      } else {
        b.insert(b.end(), item.menuName.begin(), item.menuName.end());
        b.push_back(0);
      }
    }
    if (item.flags & quilmar::TIF_CREATEDATA) {
      if (!item.seen.count("data")) Fail(t, "flags=CREATEDATA needs data=");
      if (item.dataInline) {
        Word(b, quilmar::kInlineDataTag);
        Word(b, uint16_t(item.data.size()));
        b.insert(b.end(), item.data.begin(), item.data.end());
      } else {
        Word(b, quilmar::kResourceDataTag);
        Word(b, item.dataType);
        Word(b, item.dataName);
      }
    }
    if (kind == quilmar::TIK_DIALOG) seenDialog = true;
    if (kind == quilmar::TIK_DIALOG || kind == quilmar::TIK_GROUP) ++depth;
  }
  const Token& after = m_cursor.Peek();
  for (const char* k : kKinds)
    if (IsKeyword(after, k) && after.lineStart)
      Fail(after, "an item after the dialog's end line would never be read");
  if (m_diag.Count() != errorsBefore) return;
  uint16_t items = 0;
  quilmar::TemplateCheck check;
  if (!quilmar::CountTemplateItems(r.bytes.data(), uint32_t(r.bytes.size()), &items, &check)) {
    const Location& at = check.record < lines.size() ? lines[check.record] : r.at;
    m_diag.Error(at,
                 std::string("invalid template: ") + quilmar::DescribeTemplateFault(check.fault));
    return;
  }
  m_out.Add(std::move(r));
}

}  // namespace rescomp
