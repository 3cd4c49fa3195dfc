// The statements of a resource script. A statement starts with a keyword that
// picks its parser (STRINGTABLE, RCDATA, MENU, ACCELERATORS, DIALOG, BITMAP,
// ICON, CURSOR, QMTEMPLATE) or with a resource type, a number or a name
// #defined to one, or a string for a named type, whose data is given raw:
//
//   STRINGTABLE { IDS_TITLE, "Untitled" 28697 "Caf\xE9" }
//   RCDATA 5 { 01 02 "text" }          10 is RCDATA
//   1000 1000 { 0A0B0C0D, 0E 0F }
//   "textdata" 101 { "Line one\r\n" }
//   "PALETTE" "DefaultPalette" { 00 00 00 00 }
//   MENU 100 { POPUP "&File" { MENUITEM "&Open...", 101  MENUITEM SEPARATOR
//                              MENUITEM "E&xit", 102, GRAYED } }
//   ACCELERATORS 1 { "^S", 201  VK_F1, 202, VIRTKEY  VK_DELETE, 203, VIRTKEY, SHIFT }
//   DIALOG 2003 10, 10, 180, 60 STYLE DS_MODALFRAME | WS_CAPTION CAPTION "About"
//     FONT 8, "MS Sans Serif" { LTEXT "Text", -1, 5, 5, 100, 8
//                               DEFPUSHBUTTON "OK", IDOK, 65, 40, 50, 14 }
//   BITMAP 32767 "glyphs.bmp"   ICON 1 "app.ico"   CURSOR 14 "busy1.cur"
//
// Image files are named relative to the script that names them (images.h has
// the forms they compile to). The dialog library's templates (resource type
// 256) are trees written one item per line, each group and the dialog closed
// by an end line (template.cpp has the attributes):
//
//   QMTEMPLATE 14
//     dialog class=DIALOG arrange=row flags=OWNWINDOW|KEEPSPACE style=0x42000000
//       control class=SUPERPUSHBTN id=537 size=32px,26px gap=-1px,-1px text="U#0;D#1"
//     end
//
// The window manager's names (WS_, DS_, BS_, ES_, SS_, LBS_, CBS_, SBS_ and the
// IDOK family) are known without a #define.
//
// Raw data is a list of strings (their bytes, no terminating NUL) and runs of
// hex digit pairs, separated by blanks or commas. Braces may be written BEGIN
// and END; load and memory options (DISCARDABLE, MOVEABLE ...) are accepted and
// ignored. Ids are 16-bit numbers written as expressions of numbers, #defined
// names, + - | ~ and parentheses.
#pragma once

#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "resources.h"
#include "source.h"

namespace rescomp {

// Thrown for a syntax error, which ends the script's compilation; errors in
// values (duplicates, lengths, characters) are counted and parsing goes on.
struct SyntaxError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A position in a list of tokens: the script's own, or a #define's value.
class TokenCursor {
 public:
  explicit TokenCursor(const std::vector<Token>& tokens) : m_tokens(tokens) {}
  const Token& Peek(size_t ahead = 0) const;
  const Token& Next();
  bool AtEnd() const { return Peek().kind == TokenKind::End; }

 private:
  const std::vector<Token>& m_tokens;
  size_t m_pos = 0;
  Token m_end;
};

class Parser {
 public:
  Parser(const Source& source, ResourceSet& out, Diagnostics& diag)
      : m_source(source), m_out(out), m_diag(diag), m_cursor(source.Tokens()) {}

  // Parses every statement; false after a syntax error.
  bool Run();
  // Files the statements read (images), for the dependency file.
  const std::vector<std::string>& Dependencies() const { return m_dependencies; }

 private:
  using StatementParser = void (Parser::*)(const Token& keyword);
  struct Statement {
    const char* keyword;
    StatementParser parse;
  };
  static const Statement kStatements[];

  [[noreturn]] void Fail(const Token& at, const std::string& message);
  static bool IsKeyword(const Token& t, const char* keyword);
  static std::string Spell(const Token& t);

  // Pieces shared by the statements.
  int64_t Expression(TokenCursor& c);
  int64_t Term(TokenCursor& c);
  int64_t Primary(TokenCursor& c);
  int64_t DefineValue(const Token& name);
  bool StartsExpression(const Token& t) const;
  uint16_t Id(const char* what);
  ResourceName Name(const char* what);
  void SkipOptions();
  void Open(const char* what);
  bool Close();

  // The statements.
  void StringTable(const Token& keyword);
  void RcData(const Token& keyword);
  void Menu(const Token& keyword);
  void Accelerators(const Token& keyword);
  void MenuItems(std::vector<uint8_t>& bytes, int depth);
  void Dialog(const Token& keyword);
  uint32_t Style(const char* what);
  static bool BuiltinValue(const std::string& name, int64_t* value);
  uint16_t MenuFlags();
  uint16_t AcceleratorKey(const Token& at, bool* isString);
  void RawData(const ResourceName& type, const Token& at);
  void AppendHex(const Token& t, std::vector<uint8_t>& out);
  void Bitmap(const Token& keyword);
  void Icon(const Token& keyword);
  void Cursor(const Token& keyword);
  void IconOrCursor(bool cursor);
  bool ReadImageFile(const Token& name, std::vector<uint8_t>& bytes);

  // Templates (template.cpp).
  struct TemplateItemDraft;
  void QmTemplate(const Token& keyword);
  void TemplateAttribute(TemplateItemDraft& item, int16_t kind);
  bool AtLineEnd() const;
  void Equals(const Token& key);
  void BoxWords(const Token& key, int16_t values[2], uint8_t units[2]);
  void SpaceWords(const Token& key, int16_t values[2], uint8_t units[2]);
  int16_t UnitValue(const Token& key, bool box, uint8_t* unit);
  int16_t TemplateClass(TemplateItemDraft& item);
  void TemplateData(TemplateItemDraft& item);

  const Source& m_source;
  ResourceSet& m_out;
  Diagnostics& m_diag;
  TokenCursor m_cursor;
  std::set<std::string> m_evaluating;  // #defines being evaluated, to catch loops
  int m_depth = 0;
  std::vector<std::string> m_dependencies;
  // The ids given to the images of icons and cursors, one series per type.
  uint16_t m_nextIconImage = 1;
  uint16_t m_nextCursorImage = 1;
};

}  // namespace rescomp
