// Reading a resource script: the preprocessor (#include of "file", #define of
// names, #ifdef/#ifndef/#else/#endif, #undef, #pragma once, #pragma code_page(65001))
// and the tokeniser.
// The whole script with its includes becomes one list of tokens, each with the
// file and line it came from and its column, so that line-oriented statements
// (the indented template trees) can see where lines start.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "diagnostics.h"

namespace rescomp {

enum class TokenKind { End, Identifier, Number, String, Punct };

struct Token {
  TokenKind kind = TokenKind::End;
  // As written for identifiers, numbers and punctuation; for a string, its
  // Windows-1252 bytes with escapes resolved.
  std::string text;
  // A string as written between its quotes (an #include names a UTF-8 file).
  std::string raw;
  Location at;
  int column = 0;          // 1-based byte column of the token's first character
  bool lineStart = false;  // the first token on its line

  bool Is(TokenKind k, const char* s) const { return kind == k && text == s; }
  bool IsPunct(char c) const {
    return kind == TokenKind::Punct && text.size() == 1 && text[0] == c;
  }
};

struct Define {
  std::vector<Token> value;
  Location at;
};

class Source {
 public:
  Source(Diagnostics& diag, std::vector<std::string> includeDirs)
      : m_diag(diag), m_includeDirs(std::move(includeDirs)) {}

  // Reads the script and everything it includes. False when the script itself
  // cannot be read; other problems are reported and counted by the diagnostics.
  bool Load(const std::string& path);

  const std::vector<Token>& Tokens() const { return m_tokens; }
  // Every file read, the script first, as absolute paths.
  const std::vector<std::string>& Files() const { return m_files; }
  const Define* FindDefine(const std::string& name) const;

 private:
  struct Conditional {
    bool active;        // the lines under it are used
    bool parentActive;  // the enclosing region is used
    bool seenElse;
    Location at;
  };

  void ReadFile(const std::string& path, const Location* from);
  void Tokenise(const std::string& line, const Location& at, bool quiet, bool& inComment,
                std::vector<Token>& out);
  void LexString(const std::string& line, size_t& i, const Location& at, bool quiet, Token& tok);
  void Directive(const std::vector<Token>& line, const std::string& file,
                 std::vector<Conditional>& conds);
  bool Active(const std::vector<Conditional>& conds) const {
    return conds.empty() || conds.back().active;
  }
  std::string ResolveInclude(const std::string& name, const std::string& fromFile) const;

  Diagnostics& m_diag;
  std::vector<std::string> m_includeDirs;
  std::vector<Token> m_tokens;
  std::vector<std::string> m_files;
  std::vector<std::string> m_includeStack;
  std::set<std::string> m_onceFiles;
  std::map<std::string, Define> m_defines;
};

}  // namespace rescomp
