/*
 * Turns the tokens of a resource script into binary resources by recursive descent. Run picks a
 * handler from a statement's first token; the handler reads name, options and body, encodes them
 * as bytes and hands the result to the ResourceSet. The handlers share one cursor, so each has to
 * leave it exactly at the start of the next statement. Numbers go through Expression, Term and
 * Primary, which take the cursor as a parameter so that DefineValue can evaluate a define's own
 * tokens the same way. Fail reports a syntax error and ends the parse by exception, while an
 * unusable image file is reported and costs just its own statement.
 */
#include "script.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "images.h"

namespace fs = std::filesystem;

namespace rescomp {

namespace {

// Memory options that SkipOptions accepts and drops; they leave no trace in the compiled resource.
const char* const kOptions[] = {"DISCARDABLE", "MOVEABLE", "FIXED",     "PURE",
                                "IMPURE",      "PRELOAD",  "LOADONCALL"};

// True for an empty text as well, so a caller that needs digits has to check the length itself.
bool IsHexText(const std::string& s) {
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// The argument must already be a hex digit, as nothing is checked here. Setting bit 0x20 folds
// upper case to lower: 'B' (0x42) becomes 'b' (0x62) and gives 11.
int Hex(char c) {
  return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}

// A C integer literal: decimal, 0x hex or 0 octal, with an optional U/L suffix.
bool ParseInteger(const std::string& text, int64_t& value) {
  size_t end = text.size();
  // L and U are not hex digits, so stripping them from the end cannot eat part of a hex number. A
  // text of suffix letters alone leaves no digits and is refused below.
  while (end > 0 && (text[end - 1] == 'L' || text[end - 1] == 'l' || text[end - 1] == 'U' ||
                     text[end - 1] == 'u'))
    --end;
  std::string digits = text.substr(0, end);
  int base = 10;
  size_t i = 0;
  // The prefix needs a digit after it: "0x" alone falls to the octal branch and fails on the 'x'.
  // A lone "0" stays decimal, "010" is 8 and "08" is refused because 8 is no octal digit.
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    base = 16;
    i = 2;
  } else if (digits.size() > 1 && digits[0] == '0') {
    base = 8;
    i = 1;
  }
  if (i >= digits.size()) return false;
  value = 0;
  for (; i < digits.size(); ++i) {
    char c = digits[i];
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (base == 16 && IsHexText(std::string(1, c)))
      d = Hex(c);
    else
      return false;
    if (d >= base) return false;
    value = value * base + d;
    // Checked after each digit, so value stays far below the 64-bit limit however long the literal
    // is. The largest literal is 0xFFFFFFFF.
    if (value > 0xFFFFFFFFll) return false;
  }
  return true;
}

}  // namespace

// Past the last token this yields m_end, so look-ahead needs no bounds check by the caller.
const Token& TokenCursor::Peek(size_t ahead) const {
  return m_pos + ahead < m_tokens.size() ? m_tokens[m_pos + ahead] : m_end;
}

// At the end the position stays put and m_end is returned again and again, so loops have to test
// for the end themselves. Advancing moves just an index, which is why the handlers can go on using
// a token reference after later calls.
const Token& TokenCursor::Next() {
  const Token& t = Peek();
  if (m_pos < m_tokens.size()) ++m_pos;
  return t;
}

// Maps a statement's first word to its handler; a new statement needs an entry here and a method
// of the same signature. Keywords match without regard to case.
const Parser::Statement Parser::kStatements[] = {
    {"STRINGTABLE", &Parser::StringTable},
    {"RCDATA", &Parser::RcData},
    {"MENU", &Parser::Menu},
    {"ACCELERATORS", &Parser::Accelerators},
    {"DIALOG", &Parser::Dialog},
    {"BITMAP", &Parser::Bitmap},
    {"ICON", &Parser::Icon},
    {"CURSOR", &Parser::Cursor},
    {"QMTEMPLATE", &Parser::QmTemplate},
};

// Returns false after a syntax error, at which parsing stops. True means that the whole script was
// read, not that it was free of errors: an image that cannot be read is counted in the diagnostics
// and parsing continues, so the error count decides success.
bool Parser::Run() {
  try {
    while (!m_cursor.AtEnd()) {
      const Token& t = m_cursor.Peek();
      // A defined name is taken as a number even if it spells a keyword: with MENU defined as 300,
      // a line starting with MENU is raw data of type 300. Built-in names get no such treatment
      // here, so IDOK at the start of a statement is an unknown statement.
      if (t.kind == TokenKind::Identifier && !m_source.FindDefine(t.text)) {
        const Statement* statement = nullptr;
        for (const Statement& s : kStatements)
          if (IsKeyword(t, s.keyword)) statement = &s;
        if (!statement)
          Fail(t, "unknown statement " + t.text +
                      " (a named resource type is written in quotes: \"" + t.text + "\")");
        // The keyword is consumed before the handler runs, so a handler starts at the resource's
        // name, or at the options for a string table.
        m_cursor.Next();
        (this->*statement->parse)(t);
      } else if (t.kind == TokenKind::String) {
        m_cursor.Next();
        if (t.text.empty()) Fail(t, "a resource type name cannot be empty");
        RawData(ResourceName::Named(t.text), t);
      } else if (StartsExpression(t)) {
        uint16_t type = Id("resource type");
        if (type == 0) Fail(t, "resource type 0 is not allowed");
        RawData(ResourceName::Number(type), t);
      } else {
        Fail(t, "expected a statement, found " + Spell(t));
      }
    }
  } catch (const SyntaxError&) {
    return false;
  }
  return true;
}

// Does not return. The error is recorded before the throw, so the catch in Run has nothing left to
// report.
void Parser::Fail(const Token& at, const std::string& message) {
  m_diag.Error(at.at, message);
  throw SyntaxError(message);
}

bool Parser::IsKeyword(const Token& t, const char* keyword) {
  return t.kind == TokenKind::Identifier && strcasecmp(t.text.c_str(), keyword) == 0;
}

std::string Parser::Spell(const Token& t) {
  switch (t.kind) {
    case TokenKind::End:
      return "the end of the script";
    case TokenKind::String:
      return "a string";
    default:
      return "'" + t.text + "'";
  }
}

// Tells whether a number can start here without consuming anything. Callers use it to choose
// between a number and other syntax, and to give an undefined name a clearer message than Primary
// would.
bool Parser::StartsExpression(const Token& t) const {
  int64_t v;
  return t.kind == TokenKind::Number || t.IsPunct('(') || t.IsPunct('-') || t.IsPunct('~') ||
         (t.kind == TokenKind::Identifier &&
          (m_source.FindDefine(t.text) || BuiltinValue(t.text, &v)));
}

// Looks up the style and id names that scripts may use without defining them. The match is exact
// in case, unlike that of keywords, and value is left untouched when the name is not found. Some
// names share a bit because its meaning depends on the window: 0x00020000 is WS_GROUP on a control
// and WS_MINIMIZEBOX on a top-level window.
bool Parser::BuiltinValue(const std::string& name, int64_t* value) {
  static const struct {
    const char* name;
    uint32_t value;
  } kNames[] = {
      {"WS_OVERLAPPED", 0x00000000},
      {"WS_POPUP", 0x80000000},
      {"WS_CHILD", 0x40000000},
      {"WS_MINIMIZE", 0x20000000},
      {"WS_VISIBLE", 0x10000000},
      {"WS_DISABLED", 0x08000000},
      {"WS_CLIPSIBLINGS", 0x04000000},
      {"WS_CLIPCHILDREN", 0x02000000},
      {"WS_MAXIMIZE", 0x01000000},
      {"WS_CAPTION", 0x00C00000},
      {"WS_BORDER", 0x00800000},
      {"WS_DLGFRAME", 0x00400000},
      {"WS_VSCROLL", 0x00200000},
      {"WS_HSCROLL", 0x00100000},
      {"WS_SYSMENU", 0x00080000},
      {"WS_THICKFRAME", 0x00040000},
      {"WS_GROUP", 0x00020000},
      {"WS_TABSTOP", 0x00010000},
      {"WS_MINIMIZEBOX", 0x00020000},
      {"WS_MAXIMIZEBOX", 0x00010000},
      {"WS_OVERLAPPEDWINDOW", 0x00CF0000},
      {"WS_POPUPWINDOW", 0x80880000},
      {"DS_ABSALIGN", 0x01},
      {"DS_SYSMODAL", 0x02},
      {"DS_LOCALEDIT", 0x20},
      {"DS_SETFONT", 0x40},
      {"DS_MODALFRAME", 0x80},
      {"DS_NOIDLEMSG", 0x100},
      {"BS_PUSHBUTTON", 0},
      {"BS_DEFPUSHBUTTON", 1},
      {"BS_CHECKBOX", 2},
      {"BS_AUTOCHECKBOX", 3},
      {"BS_RADIOBUTTON", 4},
      {"BS_3STATE", 5},
      {"BS_AUTO3STATE", 6},
      {"BS_GROUPBOX", 7},
      {"BS_USERBUTTON", 8},
      {"BS_AUTORADIOBUTTON", 9},
      {"BS_OWNERDRAW", 11},
      {"BS_LEFTTEXT", 0x20},
      {"ES_LEFT", 0},
      {"ES_CENTER", 1},
      {"ES_RIGHT", 2},
      {"ES_MULTILINE", 4},
      {"ES_UPPERCASE", 8},
      {"ES_LOWERCASE", 0x10},
      {"ES_PASSWORD", 0x20},
      {"ES_AUTOVSCROLL", 0x40},
      {"ES_AUTOHSCROLL", 0x80},
      {"ES_NOHIDESEL", 0x100},
      {"ES_OEMCONVERT", 0x400},
      {"ES_READONLY", 0x800},
      {"ES_WANTRETURN", 0x1000},
      {"SS_LEFT", 0},
      {"SS_CENTER", 1},
      {"SS_RIGHT", 2},
      {"SS_ICON", 3},
      {"SS_BLACKRECT", 4},
      {"SS_GRAYRECT", 5},
      {"SS_WHITERECT", 6},
      {"SS_BLACKFRAME", 7},
      {"SS_GRAYFRAME", 8},
      {"SS_WHITEFRAME", 9},
      {"SS_SIMPLE", 11},
      {"SS_LEFTNOWORDWRAP", 12},
      {"SS_NOPREFIX", 0x80},
      {"LBS_NOTIFY", 1},
      {"LBS_SORT", 2},
      {"LBS_NOREDRAW", 4},
      {"LBS_MULTIPLESEL", 8},
      {"LBS_OWNERDRAWFIXED", 0x10},
      {"LBS_OWNERDRAWVARIABLE", 0x20},
      {"LBS_HASSTRINGS", 0x40},
      {"LBS_USETABSTOPS", 0x80},
      {"LBS_NOINTEGRALHEIGHT", 0x100},
      {"LBS_MULTICOLUMN", 0x200},
      {"LBS_WANTKEYBOARDINPUT", 0x400},
      {"LBS_EXTENDEDSEL", 0x800},
      {"LBS_DISABLENOSCROLL", 0x1000},
      {"LBS_STANDARD", 0xA00003},
      {"CBS_SIMPLE", 1},
      {"CBS_DROPDOWN", 2},
      {"CBS_DROPDOWNLIST", 3},
      {"CBS_OWNERDRAWFIXED", 0x10},
      {"CBS_OWNERDRAWVARIABLE", 0x20},
      {"CBS_AUTOHSCROLL", 0x40},
      {"CBS_OEMCONVERT", 0x80},
      {"CBS_SORT", 0x100},
      {"CBS_HASSTRINGS", 0x200},
      {"CBS_NOINTEGRALHEIGHT", 0x400},
      {"SBS_HORZ", 0},
      {"SBS_VERT", 1},
      {"IDOK", 1},
      {"IDCANCEL", 2},
      {"IDABORT", 3},
      {"IDRETRY", 4},
      {"IDIGNORE", 5},
      {"IDYES", 6},
      {"IDNO", 7},
  };
  for (const auto& n : kNames)
    if (name == n.name) {
      *value = n.value;
      return true;
    }
  return false;
}

// Reads a 32-bit style. Negative values down to -0x80000000 are accepted and wrap to their two's
// complement bits, so -1 becomes 0xFFFFFFFF.
uint32_t Parser::Style(const char* what) {
  const Token& first = m_cursor.Peek();
  if (!StartsExpression(first)) {
    if (first.kind == TokenKind::Identifier) Fail(first, first.text + " is not defined");
    Fail(first, std::string("expected a ") + what + ", found " + Spell(first));
  }
  int64_t v = Expression(m_cursor);
  if (v < -0x80000000ll || v > 0xFFFFFFFFll)
    Fail(first, std::string(what) + " " + std::to_string(v) + " does not fit 32 bits");
  return uint32_t(v);
}

// The three operators have equal precedence and group from the left, unlike in C: 1 | 2 + 1 is (1
// | 2) + 1 = 4 here, where C gives 3. The result is a 64-bit value; Id, Style and the dialog's
// numbers each apply their own range.
int64_t Parser::Expression(TokenCursor& c) {
  int64_t v = Term(c);
  while (c.Peek().IsPunct('+') || c.Peek().IsPunct('-') || c.Peek().IsPunct('|')) {
    char op = c.Next().text[0];
    int64_t r = Term(c);
    v = op == '+' ? v + r : op == '-' ? v - r : (v | r);
  }
  return v;
}

int64_t Parser::Term(TokenCursor& c) {
  // Nesting (parentheses, signs, names defined by names) is bounded so that no
  // script can exhaust the stack.
  struct Depth {
    int& d;
    explicit Depth(int& depth) : d(++depth) {}
    ~Depth() { --d; }
  } depth(m_depth);
  // The counter is a member and not a local, so it goes on counting when DefineValue evaluates a
  // define with a cursor of its own. The guard's destructor also lowers it when an error is
  // thrown.
  if (m_depth > 200) Fail(c.Peek(), "expression nested too deeply");
  if (c.Peek().IsPunct('-')) {
    c.Next();
    // The sign covers one term and not the rest of the expression: -2 + 5 is 3.
    return -Term(c);
  }
  if (c.Peek().IsPunct('~')) {
    c.Next();
    // The complement is cut to 32 bits and kept positive: ~0x0F gives 0xFFFFFFF0, not -16. An id
    // written as ~0 is therefore 4294967295 and out of range.
    return ~Term(c) & 0xFFFFFFFFll;
  }
  return Primary(c);
}

int64_t Parser::Primary(TokenCursor& c) {
  const Token& t = c.Next();
  if (t.kind == TokenKind::Number) {
    int64_t v;
    if (!ParseInteger(t.text, v)) Fail(t, "bad number " + t.text);
    return v;
  }
  if (t.IsPunct('(')) {
    int64_t v = Expression(c);
    if (!c.Peek().IsPunct(')')) Fail(c.Peek(), "expected ')', found " + Spell(c.Peek()));
    c.Next();
    return v;
  }
  if (t.kind == TokenKind::Identifier) return DefineValue(t);
  Fail(t, "expected a number, found " + Spell(t));
}

// Evaluates a name as a complete expression, not by pasting its tokens as the C preprocessor does:
// with N defined as 1 + 2, the expression 5 - N is 2, where pasting would give 5 - 1 + 2 = 6. A
// script's define takes precedence over a built-in name of the same spelling.
int64_t Parser::DefineValue(const Token& name) {
  const Define* d = m_source.FindDefine(name.text);
  int64_t builtin;
  if (!d && BuiltinValue(name.text, &builtin)) return builtin;
  if (!d) Fail(name, name.text + " is not defined");
  // m_evaluating holds the names being evaluated at this moment. With A defined as B and B as A,
  // evaluating A enters both and then meets A again, which is reported here as a cycle. Using one
  // name twice in an expression is fine, as it is removed after each use.
  if (m_evaluating.count(name.text)) Fail(name, name.text + " is defined in terms of itself");
  if (d->value.empty()) Fail(name, name.text + " is defined without a value");
  m_evaluating.insert(name.text);
  TokenCursor c(d->value);
  int64_t v;
  try {
    v = Expression(c);
  } catch (const SyntaxError&) {
    m_evaluating.erase(name.text);
    throw;
  }
  m_evaluating.erase(name.text);
  // Expression stops at the first token it cannot use, so a define such as 1 2 would pass as 1
  // without this test.
  if (!c.AtEnd()) Fail(name, name.text + " is not a number (defined at " + d->at.Describe() + ")");
  return v;
}

// Reads an id of 0 to 65535. Zero is let through, since string and command ids may be 0; Name and
// Run refuse it where it is not allowed.
uint16_t Parser::Id(const char* what) {
  const Token& first = m_cursor.Peek();
  if (!StartsExpression(first)) {
    if (first.kind == TokenKind::Identifier) Fail(first, first.text + " is not defined");
    Fail(first, std::string("expected a ") + what + ", found " + Spell(first));
  }
  // Evaluated in 64 bits and checked afterwards, so 65535 + 1 is reported as 65536 and does not
  // wrap to 0.
  int64_t v = Expression(m_cursor);
  if (v < 0 || v > 0xFFFF)
    Fail(first, std::string(what) + " " + std::to_string(v) + " is out of range (0 to 65535)");
  return uint16_t(v);
}

// A resource name is a quoted string or a non-zero number; a bare word has to be a define or a
// built-in name.
ResourceName Parser::Name(const char* what) {
  const Token& t = m_cursor.Peek();
  if (t.kind == TokenKind::String) {
    m_cursor.Next();
    if (t.text.empty()) Fail(t, std::string(what) + " cannot be an empty string");
    // The platform's look-up reads a name such as "#123" as the number 123, so a string name of
    // that form could not be found as a string.
    if (t.text[0] == '#') Fail(t, std::string(what) + " cannot start with '#'");
    if (t.text.find('\0') != std::string::npos)
      Fail(t, std::string(what) + " cannot hold a NUL character");
    return ResourceName::Named(t.text);
  }
  uint16_t id = Id(what);
  if (id == 0) Fail(t, std::string(what) + " 0 is not allowed");
  return ResourceName::Number(id);
}

// Stops at the first token that is no option and leaves it for the caller; having no options at
// all is fine.
void Parser::SkipOptions() {
  while (true) {
    const Token& t = m_cursor.Peek();
    bool option = false;
    for (const char* o : kOptions) option = option || IsKeyword(t, o);
    if (!option) return;
    m_cursor.Next();
  }
}

void Parser::Open(const char* what) {
  const Token& t = m_cursor.Next();
  if (!t.IsPunct('{') && !IsKeyword(t, "BEGIN"))
    Fail(t, std::string("expected '{' to start ") + what + ", found " + Spell(t));
}

// Consumes the closing token if it is next and otherwise leaves the cursor alone, which makes it
// the condition of the body loops. Failing at the end of the script matters: Next repeats the end
// token for ever, and a raw data or menu loop has to stop there with a clear message.
bool Parser::Close() {
  const Token& t = m_cursor.Peek();
  if (t.IsPunct('}') || IsKeyword(t, "END")) {
    m_cursor.Next();
    return true;
  }
  if (t.kind == TokenKind::End) Fail(t, "missing '}' at the end of the script");
  return false;
}

// The strings do not become resources here. AddString collects them, and ResourceSet::Finish,
// which has to run after the parse, builds the blocks. An empty table is accepted.
void Parser::StringTable(const Token&) {
  SkipOptions();
  Open("the string table");
  while (!Close()) {
    // Taken before the id is read, so that the string is placed at its id and not at its text.
    Location at = m_cursor.Peek().at;
    uint16_t id = Id("string id");
    if (m_cursor.Peek().IsPunct(',')) m_cursor.Next();
    const Token& text = m_cursor.Next();
    if (text.kind != TokenKind::String)
      Fail(text, "expected the text of string " + std::to_string(id) + ", found " + Spell(text));
    m_out.AddString(id, text.text, at);
  }
}

void Parser::RcData(const Token& keyword) {
  RawData(ResourceName::Number(RT_RCDATA), keyword);
}

// A menu compiles to the binary form LoadMenu reads: a header of two zero
// words, then per item its flags (MF_END on the last item of each level), its
// command id unless it opens a pop-up, and its text.
void Parser::Menu(const Token&) {
  Resource r;
  r.type = ResourceName::Number(RT_MENU);
  r.at = m_cursor.Peek().at;
  r.name = Name("menu name");
  SkipOptions();
  // The header's two zero words. A menu whose sole item is MENUITEM "Exit", 5 adds the bytes 80 00
  // 05 00 45 78 69 74 00: flags with the end mark, the id, the text and its NUL.
  r.bytes = {0, 0, 0, 0};
  Open("the menu");
  MenuItems(r.bytes, 0);
  m_out.Add(std::move(r));
}

// Collects option words in any order, with or without commas between them, and stops at the first
// other token without consuming it. GRAYED, CHECKED gives 0x0001 | 0x0008 = 0x0009.
uint16_t Parser::MenuFlags() {
  static const struct {
    const char* name;
    uint16_t flag;
  } kFlags[] = {{"GRAYED", 0x0001},       {"INACTIVE", 0x0002},  {"CHECKED", 0x0008},
                {"MENUBARBREAK", 0x0020}, {"MENUBREAK", 0x0040}, {"HELP", 0x4000}};
  uint16_t flags = 0;
  for (;;) {
    if (m_cursor.Peek().IsPunct(',')) m_cursor.Next();
    bool found = false;
    for (const auto& f : kFlags)
      if (IsKeyword(m_cursor.Peek(), f.name)) {
        flags |= f.flag;
        found = true;
      }
    if (!found) return flags;
    m_cursor.Next();
  }
}

// Encodes one level up to and including its closing token and calls itself for pop-ups. The menu
// bar is depth 0, so pop-ups may nest to depth 8; the limit also bounds the recursion.
void Parser::MenuItems(std::vector<uint8_t>& bytes, int depth) {
  if (depth > 8) Fail(m_cursor.Peek(), "menus nest at most eight deep");
  // Offset of the flags word of this level's latest item. An offset is kept because the vector may
  // move its bytes as it grows. Each recursion has its own, so after a pop-up closes it still
  // points at the pop-up's flags and not at those of its last child.
  size_t lastFlags = SIZE_MAX;
  auto word = [&bytes](uint16_t v) {
    bytes.push_back(uint8_t(v));
    bytes.push_back(uint8_t(v >> 8));
  };
  while (!Close()) {
    const Token& t = m_cursor.Next();
    if (IsKeyword(t, "MENUITEM")) {
      lastFlags = bytes.size();
      if (IsKeyword(m_cursor.Peek(), "SEPARATOR")) {
        m_cursor.Next();
        // A separator is an ordinary item with flags 0, id 0 and an empty text, five bytes in all.
        word(0);
        word(0);
        bytes.push_back(0);
        continue;
      }
      const Token& text = m_cursor.Next();
      if (text.kind != TokenKind::String)
        Fail(text, "expected the item's text, found " + Spell(text));
      if (m_cursor.Peek().IsPunct(',')) m_cursor.Next();
      uint16_t id = Id("menu item id");
      uint16_t flags = MenuFlags();
      word(flags);
      word(id);
      bytes.insert(bytes.end(), text.text.begin(), text.text.end());
      bytes.push_back(0);
    } else if (IsKeyword(t, "POPUP")) {
      lastFlags = bytes.size();
      const Token& text = m_cursor.Next();
      if (text.kind != TokenKind::String)
        Fail(text, "expected the pop-up's text, found " + Spell(text));
      // 0x0010 is MF_POPUP. It tells the reader that no id follows and that the child items come
      // straight after the text.
      uint16_t flags = uint16_t(MenuFlags() | 0x0010);
      word(flags);
      bytes.insert(bytes.end(), text.text.begin(), text.text.end());
      bytes.push_back(0);
      Open("the pop-up");
      size_t before = bytes.size();
      MenuItems(bytes, depth + 1);
      if (bytes.size() == before) Fail(text, "a pop-up needs at least one item");
    } else {
      Fail(t, "expected MENUITEM or POPUP, found " + Spell(t));
    }
  }
  // An empty inner level returns quietly, and the caller notices that no bytes were added and
  // reports the pop-up at its text. Just the outermost level reports here.
  if (lastFlags == SIZE_MAX) {
    if (depth == 0) Fail(m_cursor.Peek(), "a menu needs at least one item");
    return;
  }
  // MF_END is 0x0080 and words are stored low byte first, so the mark goes into the first byte of
  // the flags word.
  bytes[lastFlags] = uint8_t(bytes[lastFlags] | 0x80);
}

// A key is a character ("a", "^A" for Ctrl+A) or, with VIRTKEY, a virtual key
// code, which may be named by its VK_ name.
uint16_t Parser::AcceleratorKey(const Token& at, bool* isString) {
  const Token& t = m_cursor.Peek();
  *isString = t.kind == TokenKind::String;
  if (*isString) {
    m_cursor.Next();
    if (t.text.size() == 2 && t.text[0] == '^') {
      char c = char(toupper(uint8_t(t.text[1])));
      if (c < 'A' || c > 'Z') Fail(t, "^ takes a letter: " + t.text);
      // Ctrl with a letter is stored as its control character: "^A" and "^a" both give 1, "^Z"
      // gives 26.
      return uint16_t(c - 'A' + 1);
    }
    if (t.text.size() != 1) Fail(t, "an accelerator's key is one character: \"" + t.text + "\"");
    return uint8_t(t.text[0]);
  }
  static const struct {
    const char* name;
    uint16_t vk;
  } kKeys[] = {
      {"VK_BACK", 0x08},     {"VK_TAB", 0x09},      {"VK_RETURN", 0x0D}, {"VK_ESCAPE", 0x1B},
      {"VK_SPACE", 0x20},    {"VK_PRIOR", 0x21},    {"VK_NEXT", 0x22},   {"VK_END", 0x23},
      {"VK_HOME", 0x24},     {"VK_LEFT", 0x25},     {"VK_UP", 0x26},     {"VK_RIGHT", 0x27},
      {"VK_DOWN", 0x28},     {"VK_INSERT", 0x2D},   {"VK_DELETE", 0x2E}, {"VK_ADD", 0x6B},
      {"VK_SUBTRACT", 0x6D}, {"VK_MULTIPLY", 0x6A}, {"VK_DIVIDE", 0x6F}, {"VK_F1", 0x70},
      {"VK_F2", 0x71},       {"VK_F3", 0x72},       {"VK_F4", 0x73},     {"VK_F5", 0x74},
      {"VK_F6", 0x75},       {"VK_F7", 0x76},       {"VK_F8", 0x77},     {"VK_F9", 0x78},
      {"VK_F10", 0x79},      {"VK_F11", 0x7A},      {"VK_F12", 0x7B}};
  // A define of the same name wins over the table, in which case Id evaluates it. Numbers and
  // expressions take that way too.
  if (t.kind == TokenKind::Identifier && !m_source.FindDefine(t.text)) {
    for (const auto& k : kKeys)
      if (strcasecmp(k.name, t.text.c_str()) == 0) {
        m_cursor.Next();
        return k.vk;
      }
  }
  (void)at;
  return Id("accelerator key");
}

// Accelerator tables compile to five-byte entries: flags (0x80 on the last),
// the key and the command, little-endian.
void Parser::Accelerators(const Token&) {
  Resource r;
  r.type = ResourceName::Number(RT_ACCELERATOR);
  r.at = m_cursor.Peek().at;
  r.name = Name("accelerator table name");
  SkipOptions();
  Open("the accelerator table");
  static const struct {
    const char* name;
    uint8_t flag;
  } kFlags[] = {{"VIRTKEY", 0x01}, {"ASCII", 0x00},   {"NOINVERT", 0x02},
                {"SHIFT", 0x04},   {"CONTROL", 0x08}, {"ALT", 0x10}};
  size_t last = SIZE_MAX;
  while (!Close()) {
    const Token& at = m_cursor.Peek();
    bool isString = false;
    uint16_t key = AcceleratorKey(at, &isString);
    if (m_cursor.Peek().IsPunct(',')) m_cursor.Next();
    uint16_t cmd = Id("command id");
    uint8_t flags = 0;
    // The modifiers may come in any order, with commas optional. ASCII carries no bit and is
    // accepted merely as a word.
    for (;;) {
      if (m_cursor.Peek().IsPunct(',')) m_cursor.Next();
      bool found = false;
      for (const auto& f : kFlags)
        if (IsKeyword(m_cursor.Peek(), f.name)) {
          flags |= f.flag;
          found = true;
        }
      if (!found) break;
      m_cursor.Next();
    }
    // Virtual key codes of letters are their upper-case characters, so "a" with VIRTKEY becomes
    // 65. Without VIRTKEY the character keeps its case. As the sole entry, "a", 100, VIRTKEY,
    // CONTROL gives the bytes 89 41 00 64 00.
    if (isString && (flags & 0x01) && key >= 'a' && key <= 'z') key = uint16_t(key - 32);
    last = r.bytes.size();
    r.bytes.push_back(flags);
    r.bytes.push_back(uint8_t(key));
    r.bytes.push_back(uint8_t(key >> 8));
    r.bytes.push_back(uint8_t(cmd));
    r.bytes.push_back(uint8_t(cmd >> 8));
  }
  if (last == SIZE_MAX) Fail(m_cursor.Peek(), "an accelerator table needs at least one entry");
  // The table has no count; a reader finds its end by this mark. Hence an empty table, which has
  // no entry to mark, is refused above.
  r.bytes[last] = uint8_t(r.bytes[last] | 0x80);
  m_out.Add(std::move(r));
}

// A dialog compiles to the binary template the dialog manager reads: style,
// item count, position and size in dialog units, menu, class, caption and the
// font for DS_SETFONT; then per item its rectangle, id, style, class (a byte
// 0x80 to 0x85 for the standard ones), text and no creation data.
void Parser::Dialog(const Token& keyword) {
  Resource r;
  r.type = ResourceName::Number(RT_DIALOG);
  r.at = m_cursor.Peek().at;
  r.name = Name("dialog name");
  SkipOptions();
  // Reads a signed 16-bit number after an optional comma. Coordinates may be negative and are
  // later stored as their two's complement word, so -1 is written as FF FF.
  auto number = [this](const char* what) {
    if (m_cursor.Peek().IsPunct(',')) m_cursor.Next();
    int64_t v = Expression(m_cursor);
    if (v < -32768 || v > 32767) Fail(m_cursor.Peek(), std::string(what) + " is out of range");
    return int16_t(v);
  };
  int16_t x = number("x"), y = number("y"), cx = number("width"), cy = number("height");
  uint32_t style = 0x80880000;  // WS_POPUP | WS_BORDER | WS_SYSMENU
  std::string caption, face, cls;
  uint16_t points = 0, menu = 0;
  bool explicitStyle = false;
  // The clauses come in any order, and a repeated one replaces the earlier value. The first other
  // token ends the header and must then open the item list.
  for (;;) {
    const Token& t = m_cursor.Peek();
    if (IsKeyword(t, "STYLE")) {
      m_cursor.Next();
      style = Style("dialog style");
      explicitStyle = true;
    } else if (IsKeyword(t, "CAPTION")) {
      m_cursor.Next();
      const Token& s = m_cursor.Next();
      if (s.kind != TokenKind::String) Fail(s, "expected the caption, found " + Spell(s));
      caption = s.text;
      // A caption needs a title bar, so WS_CAPTION is added while the style is still the default.
      // STYLE assigns the whole value, so one that comes earlier or later decides for itself
      // whether there is a title bar.
      if (!explicitStyle) style |= 0x00C00000;
    } else if (IsKeyword(t, "FONT")) {
      m_cursor.Next();
      points = Id("point size");
      if (m_cursor.Peek().IsPunct(',')) m_cursor.Next();
      const Token& s = m_cursor.Next();
      if (s.kind != TokenKind::String) Fail(s, "expected the font's face name, found " + Spell(s));
      face = s.text;
    } else if (IsKeyword(t, "CLASS")) {
      m_cursor.Next();
      const Token& s = m_cursor.Next();
      if (s.kind != TokenKind::String) Fail(s, "expected the class name, found " + Spell(s));
      cls = s.text;
    } else if (IsKeyword(t, "MENU")) {
      m_cursor.Next();
      menu = Id("menu id");
    } else {
      break;
    }
  }
  if (!face.empty()) style |= 0x40;  // DS_SETFONT
  std::vector<uint8_t>& b = r.bytes;
  auto word = [&b](uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
  };
  auto dword = [&word](uint32_t v) {
    word(uint16_t(v));
    word(uint16_t(v >> 16));
  };
  auto text = [&b](const std::string& s) {
    b.insert(b.end(), s.begin(), s.end());
    b.push_back(0);
  };
  dword(style);
  // The item count stands before the items but is known after them, so a zero byte holds its place
  // until the end.
  size_t countAt = b.size();
  b.push_back(0);
  word(uint16_t(x));
  word(uint16_t(y));
  word(uint16_t(cx));
  word(uint16_t(cy));
  // A menu is written as 0xFF and its id, no menu as a single zero byte, so menu id 0 means none.
  if (menu) {
    b.push_back(0xFF);
    word(menu);
  } else {
    b.push_back(0);
  }
  text(cls);
  text(caption);
  // The style bit, not the FONT clause, decides whether size and face are written, because a
  // reader of the template goes by that bit to find where the items start.
  if (style & 0x40) {
    word(points);
    text(face);
  }
  // A statement's default style; a style given with it keeps the default's
  // other bits but replaces its type (the bits of typeMask) when it names one,
  // so that "COMBOBOX ..., CBS_DROPDOWN" is a drop-down and not CBS_SIMPLE's
  // bit added to it.
  struct Kind {
    const char* keyword;
    uint8_t cls;
    uint32_t style;
    bool hasText;
    uint32_t typeMask;
  };
  static const Kind kKinds[] = {
      {"LTEXT", 0x82, 0x00020000, true, 0x0F},
      {"CTEXT", 0x82, 0x00020001, true, 0x0F},
      {"RTEXT", 0x82, 0x00020002, true, 0x0F},
      {"PUSHBUTTON", 0x80, 0x00010000, true, 0x0F},
      {"DEFPUSHBUTTON", 0x80, 0x00010001, true, 0x0F},
      {"CHECKBOX", 0x80, 0x00010002, true, 0x0F},
      {"AUTOCHECKBOX", 0x80, 0x00010003, true, 0x0F},
      {"RADIOBUTTON", 0x80, 0x00000004, true, 0x0F},
      {"AUTORADIOBUTTON", 0x80, 0x00000009, true, 0x0F},
      {"GROUPBOX", 0x80, 0x00000007, true, 0x0F},
      {"EDITTEXT", 0x81, 0x00810000, false, 0x03},
      {"LISTBOX", 0x83, 0x00800001, false, 0},
      {"COMBOBOX", 0x85, 0x00010001, false, 0x03},
      {"SCROLLBAR", 0x84, 0x00000000, false, 0x01},
      {"ICON", 0x82, 0x00000003, true, 0x0F},
  };
  Open("the dialog's items");
  int count = 0;
  while (!Close()) {
    const Token& t = m_cursor.Next();
    const Kind* kind = nullptr;
    for (const Kind& k : kKinds)
      if (IsKeyword(t, k.keyword)) kind = &k;
    bool control = IsKeyword(t, "CONTROL");
    if (!kind && !control) Fail(t, "expected a control statement, found " + Spell(t));
    // The count is a single byte in the template. A dialog without items is valid, unlike a menu.
    if (++count > 255) Fail(t, "a dialog holds at most 255 items");
    std::string itemText;
    uint16_t textId = 0;
    // EDITTEXT, LISTBOX, COMBOBOX and SCROLLBAR take no text, so their first operand is the id. An
    // unquoted text operand is an id, which the template carries in place of the text.
    if (control || kind->hasText) {
      const Token& s = m_cursor.Peek();
      if (s.kind == TokenKind::String) {
        m_cursor.Next();
        itemText = s.text;
      } else {
        textId = Id("item text id");
      }
      if (m_cursor.Peek().IsPunct(',')) m_cursor.Next();
    }
    // Item ids share the signed range of the coordinates: -1, common for static items, is stored
    // as 0xFFFF.
    int16_t id = number("item id");
    std::string itemClass;
    uint8_t classByte = control ? 0 : kind->cls;
    uint32_t itemStyle = control ? 0 : kind->style;
    if (control) {
      if (m_cursor.Peek().IsPunct(',')) m_cursor.Next();
      const Token& c = m_cursor.Next();
      if (c.kind != TokenKind::String) Fail(c, "expected the control's class, found " + Spell(c));
      // The order fixes the class bytes: "button" is 0x80, "edit" 0x81 and so on to "combobox" at
      // 0x85. These have to agree with the bytes in kKinds.
      static const char* const kStandard[] = {"button",  "edit",      "static",
                                              "listbox", "scrollbar", "combobox"};
      for (int i = 0; i < 6; ++i)
        if (strcasecmp(c.text.c_str(), kStandard[i]) == 0) classByte = uint8_t(0x80 + i);
      // classByte 0 marks a class that is not standard, whose name is then written as text.
      if (!classByte) itemClass = c.text;
      if (m_cursor.Peek().IsPunct(',')) m_cursor.Next();
      itemStyle = Style("control style");
    }
    int16_t ix = number("x"), iy = number("y");
    int16_t icx = 0, icy = 0;
    bool icon = kind && IsKeyword(t, "ICON");
    // An ICON item may end after its position, in which case width and height stay 0. A comma
    // after the position announces both.
    if (!icon || m_cursor.Peek().IsPunct(',')) {
      icx = number("width");
      icy = number("height");
    }
    if (!control && m_cursor.Peek().IsPunct(',')) {
      m_cursor.Next();
      uint32_t given = Style("control style");
      // Numbered types have to be replaced and not combined: RADIOBUTTON (4) with
      // BS_AUTORADIOBUTTON (9) would otherwise become 13. If the given style has no type bits set,
      // the default type stays.
      if (given & kind->typeMask) itemStyle &= ~kind->typeMask;
      itemStyle |= given;
    }
    itemStyle |= 0x50000000;  // WS_CHILD | WS_VISIBLE
    word(uint16_t(ix));
    word(uint16_t(iy));
    word(uint16_t(icx));
    word(uint16_t(icy));
    word(uint16_t(id));
    dword(itemStyle);
    if (classByte)
      b.push_back(classByte);
    else
      text(itemClass);
    // The byte 0xFF announces a text id. Id 0 counts as no id and is written as an empty text.
    if (textId) {
      b.push_back(0xFF);
      word(textId);
    } else {
      text(itemText);
    }
    // Length of the item's creation data, of which there is none.
    b.push_back(0);
  }
  b[countAt] = uint8_t(count);
  (void)keyword;
  m_out.Add(std::move(r));
}

void Parser::RawData(const ResourceName& type, const Token& at) {
  // The standard types have their own binary forms and statements.
  bool structured =
      type.id <= RT_ACCELERATOR || type.id == RT_GROUP_CURSOR || type.id == RT_GROUP_ICON;
  // A named type has id 0 and so also counts as structured; the isNumber test is what lets it
  // pass. Of the numbers, 1 to 9, 12 and 14 are refused, while 10 (RT_RCDATA) is allowed, as
  // RcData comes through here.
  if (type.isNumber && structured)
    Fail(at, "resource type " + std::to_string(type.id) + " is written with its own statement");
  Resource r;
  r.type = type;
  r.at = m_cursor.Peek().at;
  r.name = Name("resource name");
  SkipOptions();
  Open("the resource's data");
  while (!Close()) {
    const Token& t = m_cursor.Next();
    // Commas merely separate; they add no bytes and may be repeated or left out.
    if (t.IsPunct(',')) continue;
    if (t.kind == TokenKind::String) {
      // The string's bytes go in without a closing NUL; data that needs one has to spell it out.
      r.bytes.insert(r.bytes.end(), t.text.begin(), t.text.end());
      continue;
    }
    AppendHex(t, r.bytes);
  }
  m_out.Add(std::move(r));
}

// Bare tokens are hex bytes in the order written, so 1234 gives 0x12 0x34. Pairs that start with a
// letter arrive as identifiers, which is why both kinds are accepted; a define is not looked up
// here.
void Parser::AppendHex(const Token& t, std::vector<uint8_t>& out) {
  if (t.kind != TokenKind::Number && t.kind != TokenKind::Identifier)
    Fail(t, "expected hex digits or a string, found " + Spell(t));
  if (t.text.size() > 1 && t.text[0] == '0' && (t.text[1] == 'x' || t.text[1] == 'X'))
    Fail(t, "raw data is written as pairs of hex digits without 0x: " + t.text);
  if (!IsHexText(t.text)) Fail(t, "expected hex digits or a string, found " + Spell(t));
  if (t.text.size() % 2) Fail(t, "hex digits come in pairs: " + t.text);
  for (size_t i = 0; i < t.text.size(); i += 2)
    out.push_back(uint8_t(Hex(t.text[i]) * 16 + Hex(t.text[i + 1])));
}

// An image file named by a statement, relative to the script that names it.
// Problems with the file are errors of the statement; parsing goes on.
bool Parser::ReadImageFile(const Token& name, std::vector<uint8_t>& bytes) {
  // A missing file name is a syntax error and ends the parse, unlike the problems with the file
  // itself further down.
  if (name.kind != TokenKind::String || name.raw.empty())
    Fail(name, "expected the image's file name in double quotes, found " + Spell(name));
  fs::path path(name.raw);
  if (path.is_relative() && name.at.file) path = fs::path(*name.at.file).parent_path() / path;
  std::error_code ec;
  std::string shown = path.lexically_normal().string();
  if (!fs::is_regular_file(path, ec)) {
    m_diag.Error(name.at, "cannot find image file " + shown);
    return false;
  }
  uint64_t size = fs::file_size(path, ec);
  // The size is checked before the buffer is allocated, so a huge file is refused without being
  // read.
  if (ec || size > kMaxImageFile) {
    m_diag.Error(name.at, shown + " is larger than an image file can be");
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  bytes.assign(size_t(size), 0);
  if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size))) {
    m_diag.Error(name.at, "cannot read image file " + shown);
    return false;
  }
  // Recorded as an absolute path and once per file, for the dependency list that main writes. This
  // happens before the image is decoded, so it covers files that were read even if their contents
  // are then rejected.
  std::string absolute = fs::absolute(path, ec).lexically_normal().string();
  if (std::find(m_dependencies.begin(), m_dependencies.end(), absolute) == m_dependencies.end())
    m_dependencies.push_back(absolute);
  return true;
}

void Parser::Bitmap(const Token&) {
  Resource r;
  r.type = ResourceName::Number(RT_BITMAP);
  r.at = m_cursor.Peek().at;
  r.name = Name("bitmap name");
  SkipOptions();
  const Token& file = m_cursor.Next();
  std::vector<uint8_t> bytes;
  if (!ReadImageFile(file, bytes)) return;
  std::string error;
  // The decoder's message is put after the file name as the script spells it, and the error is
  // placed at that name. The bitmap is then dropped and parsing continues.
  if (!ReadBitmapFile(bytes, r.bytes, error)) {
    m_diag.Error(file.at, file.raw + ": " + error);
    return;
  }
  m_out.Add(std::move(r));
}

void Parser::Icon(const Token&) {
  IconOrCursor(false);
}

void Parser::Cursor(const Token&) {
  IconOrCursor(true);
}

// An icon or cursor becomes one resource per image, numbered in a series of
// the module's own, and the group directory under the statement's name.
void Parser::IconOrCursor(bool cursor) {
  Resource group;
  group.type = ResourceName::Number(cursor ? RT_GROUP_CURSOR : RT_GROUP_ICON);
  group.at = m_cursor.Peek().at;
  group.name = Name(cursor ? "cursor name" : "icon name");
  SkipOptions();
  const Token& file = m_cursor.Next();
  std::vector<uint8_t> bytes;
  if (!ReadImageFile(file, bytes)) return;
  std::vector<IconImage> images;
  std::string error;
  if (!ReadIconFile(bytes, cursor, images, error)) {
    m_diag.Error(file.at, file.raw + ": " + error);
    return;
  }
  // Icons and cursors count separately. Their images have different types, so an icon image and a
  // cursor image may carry the same number without clashing. The reference makes the increment
  // below last into the next statement.
  uint16_t& next = cursor ? m_nextCursorImage : m_nextIconImage;
  // Checked for the whole file before an image is added, so that a failure leaves no images
  // without a group and the 16-bit counter cannot wrap to numbers already given out.
  if (images.size() > size_t(0xFFFF - next)) {
    m_diag.Error(file.at, "too many images in the module's icons and cursors");
    return;
  }
  std::vector<uint16_t> ids;
  for (const IconImage& img : images) {
    Resource r;
    r.type = ResourceName::Number(cursor ? RT_CURSOR : RT_ICON);
    r.name = ResourceName::Number(next);
    r.at = group.at;
    r.bytes = ImageResource(img, cursor);
    // ids runs parallel to images: the directory needs for each image the number under which it
    // was stored, so the group can be built just after this loop.
    ids.push_back(next++);
    m_out.Add(std::move(r));
  }
  group.bytes = GroupDirectory(images, cursor, ids);
  m_out.Add(std::move(group));
}

}  // namespace rescomp
