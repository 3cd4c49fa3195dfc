/*
 * Turns styled text into Rich Text and writes the texts of a page, or the one being edited, to a
 * file as Rich Text or plain characters. PiecesOf cuts a styled text into one piece per run;
 * WriteRtfDocument numbers the pieces across the texts, lists their fonts in a font table and has
 * WriteRun write them under the same numbers. The pieces hold views and pointers into the styled
 * texts and run lists, which must stay alive and unmoved until the document is written.
 */
#include "text/rtfwriter.h"

#include <algorithm>
#include <cstdio>

#include "document/page.h"
#include "document/symbol.h"
#include "document/textsymbol.h"
#include "foundation/filelib.h"
#include "foundation/format.h"
#include "geometry/matrix.h"
#include "text/styledtext.h"
#include "text/textblock.h"
#include "text/texteditor.h"
#include "text/textundo.h"
#include "text/typingqueue.h"
#include "textengine/paragraph.h"
#include "textengine/styledstring.h"
#include "textengine/textrun.h"
#include "textengine/textstyle.h"
#include "win/kernel.h"

namespace text {

namespace {

using textengine::CStyledString;
using textengine::CTextRun;
using textengine::CTextRunList;

// The character that ends a paragraph in the engine's text. WriteRun and ExportFile test for it
// themselves; AppendCharacter would pass it on as a raw byte.
constexpr char kParagraphEnd = 18;

// The run of the list whose font record the styled run names; null for none.
const CTextRun* RunOfFont(const CTextRunList* runs, const graphics::FontRecord* font) {
  // Records are matched by address, not by content: runs with equal fonts stay apart, and a record
  // from outside the list finds no run, so its piece gets the default paragraph.
  for (size_t i = 0; runs && font && i < runs->Count(); ++i)
    if (const CTextRun* run = runs->At(i); run && run->m_font.get() == font) return run;
  return nullptr;
}

void AppendNumber(std::string& out, int64_t value) {
  out += std::to_string(value);
}

// A byte of text: the characters that mean something to a reader escaped, the control
// characters of the text engine written as a reader understands them.
void AppendCharacter(std::string& out, uint8_t c) {
  char hex[8];
  switch (c) {
    case '\t':
      // The space ends the control word and is swallowed by the reader; without it a following
      // letter would be read as part of the word.
      out += "\\tab ";
      return;
    case '\n':
      out += "\\line ";
      return;
    case 16:  // the engine's paragraph marker
    case 23:
    case 24:
      return;
    case 26:
      out += '-';
      return;
    case 28:
    case 29:
    case 30:
    case 31:
      out += ' ';
      return;
    default:
      break;
  }
  // Backslash and braces would be read as control characters, and bytes from 0x7F up are written
  // as hex: 0xE9 becomes \'e9.
  if (c == '\\' || c == '{' || c == '}' || c >= 0x7F) {
    std::snprintf(hex, sizeof hex, "\\'%02x", unsigned(c));
    out += hex;
  } else {
    out += char(c);
  }
}

// Face names escaped as text is.
void AppendFaceName(std::string& out, const char* face) {
  for (size_t i = 0; i < 32 && face[i]; ++i) {
    const uint8_t c = uint8_t(face[i]);
    // Dropped before AppendCharacter sees them, or a tab or line feed would put a control word
    // into the font's name.
    if (c < 32) continue;
    AppendCharacter(out, c);
  }
}

int32_t ToTwips(int64_t units) {
  // 352 units make a point and a point is 20 twips, so 4224 units give 240. The product is taken
  // in 64 bits so that a 32-bit length cannot overflow it.
  return geometry::ClampToLong(units * 20 / 352);
}

struct RunPiece {
  const graphics::FontRecord* font;
  const CTextRun* run;
  std::string_view characters;
};

void WriteHeader(std::string& out) {
  out += "{\\rtf1\\ansi \\deff0\\deflang1024\n";
}

// number is the piece's entry in the font table. newParagraph carries over between calls: true on
// entry, it has the paragraph format reset first; on return it tells whether this piece ended on a
// paragraph end.
void WriteRun(std::string& out, int32_t number, const RunPiece& piece, bool& newParagraph) {
  static const textengine::ParagraphRecord kDefaultParagraph;
  const graphics::FontRecord* font = piece.font;
  const textengine::ParagraphRecord& paragraph =
      piece.run && piece.run->m_paragraph ? *piece.run->m_paragraph : kDefaultParagraph;
  const textengine::TextStyleRecord* style = piece.run ? piece.run->m_style.get() : nullptr;
  const int32_t size = font ? font->height : 0;
  if (newParagraph) out += "\\pard ";
  // The alignment stands outside the piece's group and stays in effect after the group closes; the
  // formatting after the opening brace ends with the group.
  switch (paragraph.alignment) {
    case textengine::ALIGN_CENTRE:
      out += "\\qc ";
      break;
    case textengine::ALIGN_RIGHT_2:
    case textengine::ALIGN_RIGHT:
      out += "\\qr ";
      break;
    case textengine::ALIGN_JUSTIFY:
      out += "\\qj ";
      break;
    default:
      out += "\\ql ";
      break;
  }
  out += "{\\f";
  AppendNumber(out, number);
  out += "\\fs";
  AppendNumber(out, int16_t((size / 352) * 2));
  out += ' ';
  if (const int32_t leading = ToTwips(paragraph.leading); leading >= 0) {
    out += "\\sl";
    AppendNumber(out, leading);
    out += ' ';
  }
  // Only the spacing beyond the font size is written: 5632 units at a size of 4224 leave 1408,
  // which is 80 twips. Spacing no larger than the size writes nothing.
  if (const int32_t after = ToTwips(int64_t(paragraph.spaceAfter) - size); after > 0) {
    out += "\\sa";
    AppendNumber(out, after);
    out += ' ';
  }
  if (const int32_t before = ToTwips(int64_t(paragraph.spaceBefore) - size); before > 0) {
    out += "\\sb";
    AppendNumber(out, before);
    out += ' ';
  }
  if (font && (font->style & graphics::FONTSTYLE_ITALIC)) out += "\\i ";
  if (font && (font->style & graphics::FONTSTYLE_STRIKEOUT)) out += "\\strike ";
  if (font && (font->style & graphics::FONTSTYLE_UNDERLINE)) out += "\\ul ";
  if (font && font->weight > 500) out += "\\b ";
  if (style && (style->flags & textengine::TEXTSTYLE_SMALL_CAPS)) out += "\\scaps ";
  for (char c : piece.characters) {
    if (c == kParagraphEnd)
      out += "\\par ";
    else
      AppendCharacter(out, uint8_t(c));
  }
  out += '}';
  newParagraph = !piece.characters.empty() && piece.characters.back() == kParagraphEnd;
}

// The pieces of one text, run by run.
std::vector<RunPiece> PiecesOf(const RtfText& text) {
  std::vector<RunPiece> pieces;
  if (!text.styled) return pieces;
  const CStyledString& s = *text.styled;
  const std::string_view all = s.View();
  const int32_t n = s.RunCount();
  for (int32_t i = 0; i < n; ++i) {
    // Starts are held inside the text and an end is never before its start, so the length below
    // cannot be negative. Starts 0 and 5 in a text of 9 give 0..5 and 5..9.
    const int32_t start = std::clamp(s.Runs()[i].start, 0, s.Length());
    const int32_t end =
        i + 1 < n ? std::clamp(s.Runs()[i + 1].start, start, s.Length()) : s.Length();
    const graphics::FontRecord* font = s.Runs()[i].font;
    pieces.push_back(
        {font, RunOfFont(text.runs, font), all.substr(size_t(start), size_t(end - start))});
  }
  return pieces;
}

// Writes the bytes; false when the file took fewer.
bool WriteAll(HFILE file, const std::string& bytes) {
  for (size_t at = 0; at < bytes.size();) {
    const UINT n = UINT(std::min<size_t>(bytes.size() - at, 0x7FFF));
    if (_lwrite(file, bytes.data() + at, n) != n) return false;
    at += n;
  }
  return true;
}

// The text blocks to export: the edited one, or those of the page's text symbols in order.
std::vector<CTextBlock*> ExportedBlocks(const document::CPage& page) {
  std::vector<CTextBlock*> blocks;
  if (CTextEditor* editor = CurrentTextEditor(); editor && editor->Block()) {
    // Called for its effect: the queued typing goes into the block before the block is read.
    GetEditedTextSymbol(*editor);
    blocks.push_back(editor->Block());
    return blocks;
  }
  for (uint32_t i = 0; i < page.LayerCount(); ++i) {
    const document::CLayer* layer = page.LayerAt(i);
    if (!layer) continue;
    for (auto* n = layer->Symbols().GetHeadPosition(); n; n = document::SymbolList::Next(n)) {
      const document::CSymbol* symbol = document::SymbolList::GetAt(n);
      if (!symbol || symbol->Type() != document::SYMTYPE_TEXT) continue;
      if (const CTextBlock* block = AsTextBlock(document::GetSymbolTextBlock(symbol)))
        blocks.push_back(const_cast<CTextBlock*>(block));
    }
  }
  return blocks;
}

int16_t ExportFile(const char* fileName, const document::CPage& page, bool rtf) {
  if (!fileName) return 0;
  OFSTRUCT of{};
  const HFILE file = OpenFile(fileName, &of, OF_CREATE | OF_WRITE);
  if (file == HFILE_ERROR) return 0;
  std::string bytes;
  int32_t count = 0;
  std::vector<CStyledString> texts;
  std::vector<RtfText> parts;
  for (CTextBlock* block : ExportedBlocks(page)) {
    if (rtf) {
      CStyledString styled;
      if (!GetBlockStyledText(*block, styled)) continue;
      texts.push_back(std::move(styled));
      // The styled pointer is filled in after the loop, because texts may move its elements as it
      // grows. Both vectors grow together, so an index names the same text in each.
      parts.push_back({nullptr, block->Record().runs.get()});
    } else {
      std::string chars;
      if (block->Record().plain)
        chars = block->Record().text;
      else
        GetSymbolPlainText(block->Layout(), chars, block->Record());
      for (char c : chars) {
        if (c == kParagraphEnd || c == '\r')
          bytes += "\r\n";
        else
          bytes += c;
      }
      bytes += "\r\n";
    }
    ++count;
  }
  if (rtf && count > 0) {
    for (size_t i = 0; i < parts.size(); ++i) parts[i].styled = &texts[i];
    WriteRtfDocument(bytes, parts);
    bytes += "\r\n";
  }
  const bool written = count == 0 || WriteAll(file, bytes);
  // Closed even after a failed write, and before the deletion below, which an open file would
  // block.
  const bool closed = _lclose(file) != HFILE_ERROR;
  if (count == 0 || !written || !closed) {
    foundation::DeleteFileByName(fileName);
    foundation::ShowMessageFmt(count == 0 ? MSG_NOTHING_TO_EXPORT : MSG_EXPORT_DISK_ERROR,
                               foundation::FormatArg(), 0, MB_OK | MB_ICONEXCLAMATION, 0);
    return 0;
  }
  return 1;
}

}  // namespace

int16_t WriteRtfDocument(std::string& output, const std::vector<RtfText>& texts) {
  std::vector<std::vector<RunPiece>> pieces;
  size_t total = 0;
  for (const RtfText& text : texts) {
    pieces.push_back(PiecesOf(text));
    total += pieces.back().size();
  }
  WriteHeader(output);
  if (total > 0) {
    output += "{\\fonttbl\n";
    // The last run's font first.
    size_t number = total;
    // Counting down from total gives a piece the number that the body gives it counting up. Texts
    // of two runs and one run list f2, f1, f0 here; the body then uses f0 and f1, then f2.
    for (size_t t = pieces.size(); t-- > 0;) {
      for (size_t i = pieces[t].size(); i-- > 0;) {
        --number;
        output += "{\\f";
        AppendNumber(output, int64_t(number));
        output += "\\fnil ";
        // A piece without a font still gets an entry, with an empty name, so that the numbering
        // stays unbroken.
        if (pieces[t][i].font) AppendFaceName(output, pieces[t][i].font->faceName);
        output += ";}\n";
      }
    }
    output += "}\n";
  }
  int32_t number = 0;
  for (size_t t = 0; t < pieces.size(); ++t) {
    if (t > 0) output += "\\par ";
    bool newParagraph = true;
    for (const RunPiece& piece : pieces[t]) WriteRun(output, number++, piece, newParagraph);
  }
  output += '}';
  return 1;
}

int16_t WriteRtf(std::string& output, const CStyledString& styled, const CTextRunList* runs) {
  return WriteRtfDocument(output, {RtfText{&styled, runs}});
}

// PiecesOf cuts by runs, so a text that has characters but no run would be written as nothing; the
// single run added here covers it from position 0.
int16_t GetBlockStyledText(CTextBlock& block, CStyledString& styled) {
  if (GetStyledText(block.Layout(), styled, block.Record()) < 0) return 0;
  // A plain text is in one font: its characters are not left without one.
  if (styled.RunCount() == 0 && styled.Length() > 0 && block.Record().font &&
      textengine::AddStyledRun(styled, 0, block.Record().font.get()) != 0)
    return 0;
  return 1;
}

int16_t GetSymbolRtf(std::string& output, CTextBlock& block) {
  CStyledString styled;
  if (!GetBlockStyledText(block, styled)) return 0;
  return WriteRtf(output, styled, block.Record().runs.get());
}

int16_t ExportRtfFile(const char* fileName, const document::CPage& page, int16_t, int16_t, int16_t,
                      int16_t) {
  return ExportFile(fileName, page, true);
}

int16_t ExportTextFile(const char* fileName, const document::CPage& page, int16_t, int16_t, int16_t,
                       int16_t) {
  return ExportFile(fileName, page, false);
}

const document::CSymbol* GetEditedTextSymbol(CTextEditor& editor) {
  CTextBlock* block = editor.Block();
  if (!block) return nullptr;
  // The editor types into the block itself: what is queued goes in, and the block is the text.
  ApplyTextInput(editor);
  return block->Owner();
}

}  // namespace text
