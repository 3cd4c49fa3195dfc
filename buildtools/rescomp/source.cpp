#include "source.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "text.h"

namespace fs = std::filesystem;

namespace rescomp {

namespace {

bool IsIdentStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsIdentChar(char c) {
  return IsIdentStart(c) || IsDigit(c);
}
bool IsHexDigit(char c) {
  return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
// The caller must have checked IsHexDigit first. Setting bit 0x20 folds upper case to lower: 'B'
// (0x42) becomes 'b' (0x62), which gives 11.
int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  return (c | 0x20) - 'a' + 10;
}

// Compares what was lexed, not how it was laid out: 1+2 and 1 + 2 are equal, and positions do not
// count.
bool SameTokens(const std::vector<Token>& a, const std::vector<Token>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].kind != b[i].kind || a[i].text != b[i].text) return false;
  return true;
}

}  // namespace

bool Source::Load(const std::string& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    m_diag.Fatal("cannot read " + path);
    return false;
  }
  ReadFile(path, nullptr);
  Token end;
  // The end token counts as a line start, so code that stops at the next line also stops here. It
  // borrows the last token's location so that an error at the end of the script points somewhere
  // useful.
  end.kind = TokenKind::End;
  if (!m_tokens.empty()) end.at = m_tokens.back().at;
  end.lineStart = true;
  m_tokens.push_back(end);
  return true;
}

// Null means not defined; a name #defined without a value gives a Define whose token list is
// empty.
const Define* Source::FindDefine(const std::string& name) const {
  auto it = m_defines.find(name);
  return it == m_defines.end() ? nullptr : &it->second;
}

// The including file's own directory is tried first, then the include directories in the order
// given. An empty result means not found.
std::string Source::ResolveInclude(const std::string& name, const std::string& fromFile) const {
  std::error_code ec;
  std::vector<fs::path> dirs{fs::path(fromFile).parent_path()};
  for (const std::string& d : m_includeDirs) dirs.emplace_back(d);
  for (const fs::path& d : dirs) {
    fs::path p = d / name;
    if (fs::is_regular_file(p, ec)) return fs::absolute(p, ec).lexically_normal().string();
  }
  return {};
}

// from is the #include's location, and null for the script itself. The include stack is empty for
// the script, so the self-inclusion error never dereferences a null.
void Source::ReadFile(const std::string& path, const Location* from) {
  std::error_code ec;
  std::string file = fs::absolute(path, ec).lexically_normal().string();
  if (m_onceFiles.count(file)) return;
  if (std::find(m_includeStack.begin(), m_includeStack.end(), file) != m_includeStack.end()) {
    m_diag.Error(*from, "#include of " + path + " includes itself");
    return;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (from)
      m_diag.Error(*from, "cannot read " + path);
    else
      m_diag.Fatal("cannot read " + path);
    return;
  }
  if (std::find(m_files.begin(), m_files.end(), file) == m_files.end()) m_files.push_back(file);
  m_includeStack.push_back(file);

  auto name = std::make_shared<const std::string>(path);
  std::vector<Conditional> conds;
  bool inComment = false;
  std::string line;
  Location at{name, 0};
  while (std::getline(in, line)) {
    ++at.line;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Editors may start a UTF-8 file with a byte order mark.
    if (at.line == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
    bool active = Active(conds);
    std::vector<Token> tokens;
    // Lines of a region that is not used are only read for their directives.
    Tokenise(line, at, !active, inComment, tokens);
    // Directives are handled even in a skipped region, since its nested #ifdef and #endif lines
    // must still be paired. Their tokens never reach m_tokens.
    if (!tokens.empty() && tokens[0].IsPunct('#')) {
      Directive(tokens, file, conds);
      continue;
    }
    if (active) m_tokens.insert(m_tokens.end(), tokens.begin(), tokens.end());
  }
  // A comment or #ifdef cannot run on into the including file: each file has to close its own.
  if (inComment) m_diag.Error(at, "unterminated comment");
  if (!conds.empty()) m_diag.Error(conds.back().at, "#if without #endif");
  m_includeStack.pop_back();
}

void Source::Directive(const std::vector<Token>& line, const std::string& file,
                       std::vector<Conditional>& conds) {
  const Location& at = line[0].at;
  // A # alone on its line is accepted and does nothing.
  if (line.size() < 2 || line[1].kind != TokenKind::Identifier) {
    if (line.size() > 1 && Active(conds)) m_diag.Error(at, "unknown directive");
    return;
  }
  const std::string& word = line[1].text;
  bool active = Active(conds);
  auto oneName = [&](std::string& name) {
    if (line.size() < 3 || line[2].kind != TokenKind::Identifier) {
      m_diag.Error(at, "#" + word + " needs a name");
      return false;
    }
    name = line[2].text;
    return true;
  };

  if (word == "ifdef" || word == "ifndef") {
    std::string name;
    bool defined = false;
    if (active && oneName(name)) defined = m_defines.count(name) != 0;
    // Inside a skipped region the entry is pushed as inactive, so that the matching #endif has
    // something to pop.
    bool on = active && (word == "ifdef" ? defined : !defined);
    conds.push_back({on, active, false, at});
    return;
  }
  if (word == "else") {
    if (conds.empty() || conds.back().seenElse) {
      m_diag.Error(at, "#else without #ifdef");
      return;
    }
    conds.back().seenElse = true;
    // The #else part is used only if the first part was not and the enclosing region is; within a
    // skipped region both parts stay off.
    conds.back().active = conds.back().parentActive && !conds.back().active;
    return;
  }
  if (word == "endif") {
    if (conds.empty())
      m_diag.Error(at, "#endif without #ifdef");
    else
      conds.pop_back();
    return;
  }
  // The directives below have effects, so they count only in a region that is used.
  if (!active) return;

  if (word == "include") {
    if (line.size() != 3 || line[2].kind != TokenKind::String) {
      m_diag.Error(at, "#include needs a file name in double quotes");
      return;
    }
    // Uses raw because escapes are already resolved in text, where "inc\new.h" would hold a
    // newline.
    std::string target = ResolveInclude(line[2].raw, file);
    if (target.empty()) {
      m_diag.Error(at, "cannot find include file " + line[2].raw);
      return;
    }
    ReadFile(target, &at);
  } else if (word == "define") {
    std::string name;
    if (!oneName(name)) return;
    // Only a parenthesis touching the name marks a macro with arguments. In "#define F(x)" F is at
    // column 9 and '(' at 10, so it is refused; in "#define F (1)" the '(' is at 11 and starts the
    // value.
    if (line.size() > 3 && line[3].IsPunct('(') &&
        line[3].column == line[2].column + int(name.size())) {
      m_diag.Error(at, "#define of " + name + ": macros with arguments are not supported");
      return;
    }
    // The value is kept as unevaluated tokens, so names in it need not be defined yet. oneName has
    // ensured at least three tokens, which keeps begin() + 3 in range.
    Define d{std::vector<Token>(line.begin() + 3, line.end()), at};
    auto it = m_defines.find(name);
    // Repeating the same value is allowed; a different one is reported and the earlier definition
    // stays.
    if (it != m_defines.end() && !SameTokens(it->second.value, d.value)) {
      m_diag.Error(at, name + " is redefined (first defined at " + it->second.at.Describe() + ")");
      return;
    }
    m_defines[name] = std::move(d);
  } else if (word == "undef") {
    std::string name;
    if (oneName(name)) m_defines.erase(name);
  } else if (word == "pragma") {
    // Affects later includes only: the rest of the current file is still read.
    if (line.size() >= 3 && line[2].Is(TokenKind::Identifier, "once")) m_onceFiles.insert(file);
    // A script may say which code page it is written in: rescomp reads UTF-8 (65001) and
    // stores Windows-1252, and refuses a script that says it is written in anything else.
    if (line.size() >= 3 && line[2].Is(TokenKind::Identifier, "code_page") && active) {
      const bool utf8 = line.size() == 6 && line[3].IsPunct('(') && line[4].text == "65001" &&
                        line[5].IsPunct(')');
      if (!utf8)
        m_diag.Error(at,
                     "scripts are read as UTF-8: the only code page is #pragma code_page(65001)");
    }
  } else if (word == "error") {
    m_diag.Error(at, "#error");
  } else {
    m_diag.Error(at, "unsupported directive #" + word);
  }
}

// inComment carries a block comment from one line to the next. quiet silences errors in skipped
// regions, where text need not be valid, but comments are still followed there.
void Source::Tokenise(const std::string& line, const Location& at, bool quiet, bool& inComment,
                      std::vector<Token>& out) {
  size_t i = 0, n = line.size();
  while (i < n) {
    if (inComment) {
      size_t e = line.find("*/", i);
      if (e == std::string::npos) return;
      inComment = false;
      i = e + 2;
      continue;
    }
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\f' || c == '\v') {
      ++i;
      continue;
    }
    if (c == '/' && i + 1 < n && line[i + 1] == '/') return;
    if (c == '/' && i + 1 < n && line[i + 1] == '*') {
      inComment = true;
      i += 2;
      continue;
    }
    Token tok;
    tok.at = at;
    tok.column = int(i) + 1;
    // Tests the tokens rather than the column, so a token after indentation or a comment still
    // counts as first.
    tok.lineStart = out.empty();
    if (c == '"') {
      tok.kind = TokenKind::String;
      LexString(line, i, at, quiet, tok);
    } else if (IsDigit(c)) {
      // Takes letters too, so 0x1F, 0A0B and 32px are each one token. A sign is separate: -1px
      // gives '-' and 1px.
      tok.kind = TokenKind::Number;
      size_t s = i;
      while (i < n && IsIdentChar(line[i])) ++i;
      tok.text = line.substr(s, i - s);
    } else if (IsIdentStart(c)) {
      // Hex data that begins with a letter, such as FF00, arrives as an identifier.
      tok.kind = TokenKind::Identifier;
      size_t s = i;
      while (i < n && IsIdentChar(line[i])) ++i;
      tok.text = line.substr(s, i - s);
    } else if (uint8_t(c) > 0x20 && uint8_t(c) < 0x7F) {
      tok.kind = TokenKind::Punct;
      tok.text = std::string(1, c);
      ++i;
    } else {
      uint32_t cp = 0;
      size_t p = i;
      if (!quiet) {
        if (DecodeUtf8(line, p, cp))
          m_diag.Error(at, "unexpected character " + CodePointName(cp) + " outside a string");
        else
          m_diag.Error(at, "invalid UTF-8");
      }
      // Moves on by at least one byte even when decoding fails, or the loop would never end.
      i = p > i ? p : i + 1;
      continue;
    }
    out.push_back(std::move(tok));
  }
}

// A string: "" stands for one quote, as in resource scripts, and the C escapes
// \n \t \r \a \b \f \v \\ \" \' \? \ooo and \xhh give one byte each. Other
// characters are converted from UTF-8 to Windows-1252.
void Source::LexString(const std::string& line, size_t& i, const Location& at, bool quiet,
                       Token& tok) {
  auto error = [&](const std::string& m) {
    if (!quiet) m_diag.Error(at, m);
  };
  size_t n = line.size();
  // On entry i is at the opening quote; on return it is past the closing one, or at the line's end
  // if there is none.
  size_t start = ++i;
  std::string& out = tok.text;
  while (true) {
    if (i >= n) {
      error("unterminated string");
      tok.raw = line.substr(start);
      return;
    }
    char c = line[i];
    if (c == '"') {
      // Because of this, "a""b" is one string, a"b; two strings need a blank or comma between
      // them.
      if (i + 1 < n && line[i + 1] == '"') {
        out += '"';
        i += 2;
        continue;
      }
      tok.raw = line.substr(start, i - start);
      ++i;
      return;
    }
    if (c == '\\') {
      if (i + 1 >= n) {
        error("unterminated string");
        tok.raw = line.substr(start);
        i = n;
        return;
      }
      char e = line[i + 1];
      i += 2;
      switch (e) {
        case 'n':
          out += '\n';
          break;
        case 't':
          out += '\t';
          break;
        case 'r':
          out += '\r';
          break;
        case 'a':
          out += '\a';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'v':
          out += '\v';
          break;
        case '\\':
          out += '\\';
          break;
        case '"':
          out += '"';
          break;
        case '\'':
          out += '\'';
          break;
        case '?':
          out += '?';
          break;
        case 'x': {
          int v = 0, digits = 0;
          // Takes at most two digits: \x414 gives the byte 0x41 followed by the character 4.
          while (digits < 2 && i < n && IsHexDigit(line[i]))
            v = v * 16 + HexValue(line[i++]), ++digits;
          if (digits == 0) error("\\x needs hex digits");
          out += char(v);
          break;
        }
        default:
          if (e >= '0' && e <= '7') {
            int v = e - '0', digits = 1;
            // Takes up to three digits in all: \101 is 65, 'A'. \400 is 256, which is reported and
            // cut to its low byte, 0.
            while (digits < 3 && i < n && line[i] >= '0' && line[i] <= '7')
              v = v * 8 + (line[i++] - '0'), ++digits;
            if (v > 255) error("octal escape \\" + std::to_string(v) + " is larger than a byte");
            out += char(v & 0xFF);
          } else {
            error(std::string("unknown escape sequence \\") + e);
          }
      }
      continue;
    }
    if (uint8_t(c) < 0x80) {
      out += c;
      ++i;
      continue;
    }
    uint32_t cp = 0;
    size_t p = i;
    if (!DecodeUtf8(line, p, cp)) {
      error("invalid UTF-8 in a string");
      // Skips only the bad byte, so that lexing picks up again at the next character and still
      // finds the closing quote.
      ++i;
      continue;
    }
    int b = ToWindows1252(cp);
    // é is two bytes in UTF-8 and becomes the single byte 0xE9. A character with no Windows-1252
    // byte is reported and left out of the text.
    if (b < 0)
      error("character " + CodePointName(cp) + " (" + line.substr(i, p - i) +
            ") is not in Windows-1252");
    else
      out += char(b);
    i = p;
  }
}

}  // namespace rescomp
