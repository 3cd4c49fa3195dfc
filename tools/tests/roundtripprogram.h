// The running program making a drawing through its tools and commands, saving it with File >
// Save As in each file version its dialog offers and with each block method a save writes
// (CompressOnFileSave on and off), and opening every file again with File > Open in a window
// of its own: the drawing read back is compared with the one made, by what it holds, by the
// bytes it saves again and by the pixels of its pages.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/documentwindow.h"
#include "app/drawview.h"
#include "app/tests/programstart.h"
#include "dialogs/filedialogbase.h"
#include "document/dimension.h"
#include "document/drawdocument.h"
#include "document/drawing.h"
#include "document/metafilesymbol.h"
#include "document/page.h"
#include "document/textsymbol.h"
#include "foundation/settings.h"
#include "foundation/upcalls.h"
#include "framework/toolcontexts.h"
#include "graphics/rendercontext.h"
#include "nativefile/drawingfile.h"
#include "nativefile/savedocument.h"
#include "platform/testkit/testkit.h"
#include "stream/drawingstream.h"
#include "text/editattributes.h"
#include "text/linelengthlabel.h"
#include "text/styledtext.h"
#include "text/textattrs.h"
#include "text/textblock.h"
#include "textengine/paragraph.h"
#include "textengine/styledstring.h"
#include "tools/tests/texttoolsprogram.h"

namespace tools {
namespace testing {

// The messages the program shows, answered as a user who wants the file opened again in a
// window of its own (Yes to "Open as untitled?").
inline std::vector<std::string> g_told;
inline int16_t RecordMessage(const char* text, int16_t, uint16_t style, HWND) {
  g_told.push_back(text ? text : "");
  return (style & 0x0F) == MB_OK ? IDOK : IDYES;
}

// A step run inside the next dialog that the frame's modal loop shows, once it is idle.
inline std::function<void(HWND)> g_onDialogIdle;
inline WNDPROC g_frameProc = nullptr;
inline LRESULT CALLBACK DialogIdleProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_ENTERIDLE && wp == MSGF_DIALOGBOX && g_onDialogIdle) {
    auto step = std::move(g_onDialogIdle);
    g_onDialogIdle = nullptr;
    step(HWND(LOWORD(lp)));
    return 0;
  }
  return CallWindowProc(g_frameProc, hwnd, msg, wp, lp);
}

inline POINT Pt(int x, int y) {
  return POINT{int16_t(x), int16_t(y)};
}

// A file version and block method of the matrix.
struct SaveChoice {
  const char* name;
  int16_t typeIndex;  // the Save As dialog's file type: 0 the 4.1 format, 1 the 4.0 format
  int16_t compress;   // CompressOnFileSave: LZW blocks, or stored blocks
  uint16_t version;
};
inline constexpr SaveChoice kSaveChoices[] = {
    {"v41lzw", 0, 1, stream::FORMAT_VERSION_41},
    {"v41raw", 0, 0, stream::FORMAT_VERSION_41},
    {"v40lzw", 1, 1, stream::FORMAT_VERSION_40},
    {"v40raw", 1, 0, stream::FORMAT_VERSION_40},
};

// What a row of the matrix may differ in once read back.
enum : uint16_t {
  // The drawing read back from a 4.0 file holds other symbols (a dimension as the picture it
  // draws), which save as themselves.
  CHANGES_IN_40 = 0x0001,
  // Composed text: the reader lays the text out again, so the layout it saves with the text
  // (line flags, measured extents) is the new layout's, of the same size.
  TEXT_LAID_OUT_AGAIN = 0x0002,
  // Scenes converted when the drawing was opened: they save as the plain pictures that show
  // them, and read back as such.
  SCENES_SAVED_AS_PICTURES = 0x0004,
};

class RoundTripProgram : public TextToolsProgram {
 protected:
  void SetUp() override {
    TextToolsProgram::SetUp();
    if (HasFatalFailure()) return;
    foundation::Upcalls calls = foundation::GetUpcalls();
    calls.messageBox = &RecordMessage;
    m_told = std::make_unique<foundation::CScopedUpcalls>(calls);
    g_told.clear();
    g_frameProc = WNDPROC(SetWindowPtr(frame, GWL_WNDPROC, LONG_PTR(&DialogIdleProc)));
  }
  void TearDown() override {
    if (IsWindow(frame)) SetWindowPtr(frame, GWL_WNDPROC, LONG_PTR(g_frameProc));
    g_onDialogIdle = nullptr;
    m_told.reset();
    foundation::WriteSettingsString(foundation::ProductSettings(), "OnxQA", nullptr, nullptr);
    // Show line length stays on for the lines drawn after it: the next test starts without.
    text::SetLineLengthShown(false);
    // and with the text attributes a fresh program has.
    text::ResetTextAttributeContexts();
    TextToolsProgram::TearDown();
  }

  // The mouse in the active view, in its client coordinates.
  POINT At(POINT p) const { return testkit::ClientPoint(ViewWindow(), p.x, p.y); }
  void Press(POINT p) {
    const POINT s = At(p);
    testkit::MouseDown(s.x, s.y, 0);
    Settle();
  }
  void Release(POINT p) {
    const POINT s = At(p);
    testkit::MouseUp(s.x, s.y, 0);
    Settle();
    // No double click with the next press.
    platform::ClockAdvance(GetDoubleClickTime() + 10);
    Settle();
  }
  void MoveTo(POINT p) {
    const POINT s = At(p);
    testkit::MouseMove(s.x, s.y);
    Settle();
  }
  void DragIn(POINT a, POINT b) {
    Press(a);
    MoveTo(Pt((a.x + b.x) / 2, (a.y + b.y) / 2));
    MoveTo(b);
    Release(b);
  }
  void ClickIn(POINT p) {
    Press(p);
    Release(p);
  }
  void Key(uint16_t vk) {
    testkit::KeyPress(vk);
    app::PumpThroughTheProgram();
    Settle();
  }

  // The control of that text among the frame's windows, clicked as the user clicks it.
  void ClickButton(const char* text) {
    HWND found = Find(frame, text);
    ASSERT_TRUE(found) << text;
    ASSERT_TRUE(IsWindowVisible(found) && IsWindowEnabled(found)) << text;
    ClickControl(found);
  }
  static HWND Find(HWND parent, const char* text) {
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      char name[64] = "";
      GetWindowText(child, name, sizeof name);
      if (std::string(name) == text && IsWindowVisible(child)) return child;
      if (HWND inner = Find(child, text)) return inner;
    }
    return 0;
  }
  // File > Import of the name, the file type picked in the dialog's list.
  void Import(const std::string& name, const char* type) {
    g_onDialogIdle = [name, type](HWND d) {
      SendDlgItemMessage(d, dialogs::FILEDLG_TYPES, CB_SELECTSTRING, WPARAM(-1), LPARAM(type));
      SendMessage(d, WM_COMMAND, dialogs::FILEDLG_TYPES,
                  MAKELONG(WORD(GetDlgItem(d, dialogs::FILEDLG_TYPES)), CBN_SELCHANGE));
      SetDlgItemText(d, dialogs::FILEDLG_NAME, name.c_str());
      SendMessage(d, WM_COMMAND, IDOK, LPARAM(GetDlgItem(d, IDOK)));
    };
    PostMessage(frame, WM_COMMAND, 337, 0);
    app::PumpThroughTheApplicationForTests();
    g_onDialogIdle = nullptr;
  }
  // A press on a ruler of the active view, a move to the view's point and the release.
  void DragFromRuler(bool horizontal, POINT to) {
    auto* view = dynamic_cast<app::CDrawView*>(framework::GetActiveToolView());
    ASSERT_NE(view, nullptr);
    HWND ruler = horizontal ? view->HorizontalRuler() : view->VerticalRuler();
    ASSERT_TRUE(ruler);
    RECT r;
    GetWindowRect(ruler, &r);
    const POINT start = Pt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    const POINT end = At(to);
    testkit::MouseDown(start.x, start.y, 0);
    Settle();
    MoveTo(Pt((to.x * 2 + 10) / 3, (to.y * 2 + 10) / 3));
    MoveTo(to);
    testkit::MouseUp(end.x, end.y, 0);
    Settle();
    platform::ClockAdvance(GetDoubleClickTime() + 10);
    Settle();
  }
  // A tool's button, then a drag with it.
  void Drag(uint16_t tool, POINT a, POINT b) {
    Command(tool);
    DragIn(a, b);
  }
  // The three-point tools: a drag to the second point, the pointer on to the third, a click.
  void ThreePoints(uint16_t tool, POINT a, POINT b, POINT c) {
    Command(tool);
    DragIn(a, b);
    MoveTo(Pt((b.x + c.x) / 2 + 3, (b.y + c.y) / 2 + 3));
    MoveTo(c);
    ClickIn(c);
  }
  // The multi-step tools: a drag per segment, then Escape (or a click) ends the shape.
  void Segments(uint16_t tool, std::initializer_list<POINT> points, bool click = false) {
    Command(tool);
    const POINT* p = points.begin();
    for (size_t i = 1; i < points.size(); ++i) DragIn(p[i - 1], p[i]);
    if (click)
      ClickIn(p[points.size() - 1]);
    else
      Key(VK_ESCAPE);
  }

  app::CMDIChildFrame* ActiveWindow() const {
    return app::DocumentWindowList().empty() ? nullptr : app::DocumentWindowList().front();
  }

  // File > Save As: the file type picked in the dialog's list, the name typed, Enter.
  void SaveAs(const std::string& name, int16_t typeIndex) {
    g_onDialogIdle = [name, typeIndex](HWND dialog) {
      SendDlgItemMessage(dialog, dialogs::FILEDLG_TYPES, CB_SETCURSEL, typeIndex, 0);
      SendMessage(dialog, WM_COMMAND, dialogs::FILEDLG_TYPES,
                  MAKELPARAM(GetDlgItem(dialog, dialogs::FILEDLG_TYPES), CBN_SELCHANGE));
      testkit::Chord({VK_CONTROL}, 'A');
      testkit::TypeText(name);
      testkit::KeyPress(VK_RETURN);
      testkit::KeyPress(VK_ESCAPE);
    };
    PostMessage(frame, WM_COMMAND, app::kSaveAsCommandId, 0);
    app::PumpThroughTheApplicationForTests();
    g_onDialogIdle = nullptr;
  }
  // File > Open on the name, the answer to "Open as untitled?" Yes: the new window.
  app::CMDIChildFrame* OpenAgain(const std::string& name) {
    const auto before = app::DocumentWindowList();
    g_onDialogIdle = [name](HWND) {
      testkit::Chord({VK_CONTROL}, 'A');
      testkit::TypeText(name);
      testkit::KeyPress(VK_RETURN);
      testkit::KeyPress(VK_ESCAPE);
    };
    PostMessage(frame, WM_COMMAND, app::kOpenCommandId, 0);
    app::PumpThroughTheApplicationForTests();
    g_onDialogIdle = nullptr;
    for (app::CMDIChildFrame* window : app::DocumentWindowList())
      if (std::find(before.begin(), before.end(), window) == before.end()) return window;
    return nullptr;
  }
  // The view paints as a background task: it runs out.
  void PaintOut(app::CMDIChildFrame* window) {
    for (int i = 0; i < 20; ++i) {
      UpdateWindow(window->View().m_hWnd);
      Settle();
    }
  }
  void CloseWindow(app::CMDIChildFrame* window) {
    if (window->Document()) window->Document()->SetModified(0);
    window->Close(0);
    Settle();
  }

  // What the drawing holds, line by line: its page lists, pages, layers and their symbols
  // (class, type, bounds, attributes, texts and what pictures hold).
  static std::string Describe(const document::CDrawing& drawing) {
    std::ostringstream out;
    for (const auto& part : drawing.Parts()) {
      if (!part) continue;
      out << "part " << part->Kind() << "\n";
      if (part->Kind() != document::PARTKIND_PAGELIST) continue;
      const auto& list = static_cast<const document::CPageListPart&>(*part);
      out << " role " << list.Role() << " pages " << list.PageCount() << "\n";
      for (uint32_t p = 0; p < list.PageCount(); ++p) {
        const document::CPage* page = list.PageAt(p);
        if (!page) continue;
        out << " page " << p << " layers " << page->LayerCount() << "\n";
        DescribeProperties(out, page->Props(), 2);
        for (uint32_t l = 0; l < page->LayerCount(); ++l) {
          out << "  layer " << l << "\n";
          DescribeProperties(out, page->LayerAt(l)->Props(), 3);
          DescribeList(out, page->LayerAt(l)->Symbols(), 3);
        }
      }
    }
    return out.str();
  }
  // The flags and entries of a property list (the slide settings of a page among them).
  static void DescribeProperties(std::ostringstream& out, const document::PropertyList& props,
                                 int depth) {
    out << std::string(size_t(depth), ' ') << "properties " << props.FlagWord();
    if (const document::PropertyList::Map* entries = props.Entries())
      for (const auto& [key, value] : *entries) {
        out << " " << std::hex << key << std::dec << "=";
        if (value.isText)
          out << "\"" << value.text << "\"";
        else
          out << value.number;
      }
    out << "\n";
  }
  static void DescribeList(std::ostringstream& out, const document::SymbolList& list, int depth) {
    for (const document::SymbolNode* n = list.GetHeadPosition(); n; n = n->next)
      if (n->data) DescribeSymbol(out, *n->data.Get(), depth);
  }
  static void DescribeSymbol(std::ostringstream& out, const document::CSymbol& s, int depth) {
    const std::string indent(size_t(depth), ' ');
    const geometry::BoundsL b = s.GetBounds();
    out << indent << "symbol type " << s.Type() << " class " << std::hex << s.ClassCode()
        << std::dec << " bounds " << b.left << "," << b.top << "," << b.right << "," << b.bottom
        << " links " << s.GetChildCount() << "\n";
    if (s.Type() == document::SYMTYPE_TEXT) {
      const text::CTextBlock* block =
          text::AsTextBlock(static_cast<const document::CTextSymbol&>(s).Block());
      if (block) {
        std::string content;
        text::GetSymbolPlainText(block->Layout(), content, block->Record());
        out << indent << " text \"" << content << "\"";
        if (const graphics::FontRecord* f = static_cast<const document::CTextSymbol&>(s).GetAttr5())
          out << " font " << f->faceName << " " << f->height << " " << f->weight << " " << f->style;
        out << "\n";
        // The paragraph attributes of its head.
        if (const textengine::ParagraphRecord* p = text::GetChainParagraph(*block))
          out << indent << " paragraph " << p->alignment << " " << p->leftMargin << " "
              << p->rightMargin << " " << p->firstIndent << " " << p->spaceBefore << " "
              << p->spaceAfter << " " << p->leading << " tabs " << p->tabCount << "\n";
        // Each run of characters with its face, size, weight and style.
        textengine::CStyledString styled;
        if (text::GetStyledText(block->Layout(), styled, block->Record()) >= 0) {
          for (int32_t r = 0; r < styled.RunCount(); ++r) {
            const textengine::StyledRun& run = styled.Runs()[r];
            out << indent << " run " << run.start;
            if (run.font)
              out << " " << run.font->faceName << " " << run.font->height << " " << run.font->weight
                  << " " << run.font->style;
            out << "\n";
          }
        }
      }
    }
    if (s.Type() == document::SYMTYPE_METAFILE)
      DescribeList(out, static_cast<const document::CMetafileSymbol&>(s).Children(), depth + 1);
    // A dimension's label with the value it shows.
    if (const auto* dimension = dynamic_cast<const document::CDimensionWithText*>(&s))
      if (dimension->Text()) DescribeSymbol(out, *dimension->Text(), depth + 1);
  }

  // The guides and the saved snap points of a window's document: kind and place of each.
  static std::string Marks(app::CMDIChildFrame* window) {
    std::ostringstream out;
    document::CDrawDocument& doc = *window->Document();
    for (graphics::CMarkList* list : {&doc.GuideMarks(), &doc.SnapPointMarks()}) {
      out << "marks " << list->Count() << "\n";
      for (uint16_t i = 0; i < list->Count(); ++i)
        out << " " << list->Kind(i) << " " << list->Position(i).x << "," << list->Position(i).y
            << "\n";
    }
    return out.str();
  }

  // Every page of every page list, drawn at 96 dots an inch on a white page.
  static std::vector<std::vector<uint32_t>> Pictures(const document::CDrawing& drawing) {
    std::vector<std::vector<uint32_t>> pictures;
    for (const auto& part : drawing.Parts()) {
      if (!part || part->Kind() != document::PARTKIND_PAGELIST) continue;
      const auto& list = static_cast<const document::CPageListPart&>(*part);
      for (uint32_t p = 0; p < list.PageCount(); ++p)
        if (const document::CPage* page = list.PageAt(p)) pictures.push_back(Picture(*page));
    }
    return pictures;
  }
  static std::vector<uint32_t> Picture(const document::CPage& page) {
    constexpr int kWidth = 816, kHeight = 1056;
    HDC screen = GetDC(0);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, kWidth, kHeight);
    ReleaseDC(0, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, kWidth, kHeight};
    FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    {
      graphics::CRenderContext ctx;
      if (ctx.InitFromDC(dc)) {
        ctx.SetUnitsPerInch(25400, false);
        (void)page.Enumerate(ctx, 0);
      }
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kWidth;
    info.bmiHeader.biHeight = -kHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
    SelectObject(dc, old);
    GetDIBits(dc, bitmap, 0, kHeight, pixels.data(), &info, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return pixels;
  }
  static size_t InkedPixels(const std::vector<std::vector<uint32_t>>& pictures) {
    size_t n = 0;
    for (const auto& picture : pictures)
      for (uint32_t p : picture) n += (p & 0xFFFFFF) != 0xFFFFFF;
    return n;
  }
  static size_t DifferentPixels(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    if (a.size() != b.size()) return std::max(a.size(), b.size());
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += (a[i] & 0xFFFFFF) != (b[i] & 0xFFFFFF);
    return n;
  }

  // The drawing of the active window saved with every choice and opened again: each time it
  // reads back as it was made, saves again as it was saved, and draws as it drew.
  void ExpectEveryChoiceRoundTrips(const std::string& row, uint16_t allowances = 0) {
    app::CMDIChildFrame* made = ActiveWindow();
    ASSERT_NE(made, nullptr);
    Command(316);  // the Pick tool: every edit ended
    PaintOut(made);
    const document::CDrawing& drawing = *made->Document()->Drawing();
    const std::string description = Describe(drawing);
    const std::string marks = Marks(made);
    const std::vector<std::vector<uint32_t>> pictures = Pictures(drawing);
    ASSERT_GT(InkedPixels(pictures), 0u) << row << ": the drawing draws nothing";
    std::filesystem::create_directories(testkit::HostPath("c:\\") + "/RT");
    for (const SaveChoice& choice : kSaveChoices) {
      SCOPED_TRACE(row + " " + choice.name);
      foundation::WriteSettingsString(foundation::ProductSettings(), "OnxQA", "CompressOnFileSave",
                                      choice.compress ? "1" : "0");
      const std::string name = std::string("c:\\rt\\") + choice.name + ".ik4";
      g_told.clear();
      SaveAs(name, choice.typeIndex);
      ASSERT_TRUE(g_told.empty()) << g_told.front();
      ASSERT_FALSE(made->Document()->Modified());
      // The save changes nothing of the drawing but the item list that keeps its guides and
      // saved points, which it adds when there are some.
      const bool keepsMarks = marks != "marks 0\nmarks 0\n";
      EXPECT_EQ(Describe(drawing), description + (keepsMarks ? "part 30\n" : ""));
      const std::string saved = testkit::ReadHostFile(testkit::HostPath(name));
      ASSERT_GE(saved.size(), 24u);
      EXPECT_EQ(uint8_t(saved[20]) | uint8_t(saved[21]) << 8, choice.version);

      app::CMDIChildFrame* opened = OpenAgain(name);
      ASSERT_NE(opened, nullptr) << (g_told.empty() ? "" : g_told.back());
      // The one question: the file is open in the window that saved it.
      ASSERT_EQ(g_told.size(), 1u) << g_told.back();
      EXPECT_EQ(g_told[0], "The file " + Upper(name) + " is already opened.  Open as untitled?");
      g_told.clear();
      ASSERT_NE(opened, made);
      PaintOut(opened);
      const document::CDrawing& back = *opened->Document()->Drawing();
      if (choice.version == stream::FORMAT_VERSION_41 || !(allowances & CHANGES_IN_40)) {
        std::string expected = Describe(drawing);
        if (allowances & SCENES_SAVED_AS_PICTURES) {
          for (const char* scene : {"class 88000090 ", "class 88000092 "})
            for (size_t at = expected.find(scene); at != std::string::npos;
                 at = expected.find(scene, at))
              expected.replace(at, std::strlen(scene), "class 80000056 ");
        }
        EXPECT_EQ(Describe(back), expected);
      }
      EXPECT_EQ(Marks(opened), marks);
      const std::vector<std::vector<uint32_t>> again = Pictures(back);
      ASSERT_EQ(again.size(), pictures.size());
      for (size_t p = 0; p < pictures.size(); ++p)
        EXPECT_EQ(DifferentPixels(again[p], pictures[p]), 0u) << "page " << p;
      // Saved again, the drawing read back writes the file it was read from.
      const std::string resaved = "c:\\rt\\again.ik4";
      ASSERT_TRUE(nativefile::WriteDrawingFileAs(back, resaved, nativefile::SaveMethodAndFlags()));
      const std::string bytes = testkit::ReadHostFile(testkit::HostPath(resaved));
      if (allowances & TEXT_LAID_OUT_AGAIN) {
        // (of the same size where the blocks are stored as they are)
        if (!choice.compress) {
          EXPECT_EQ(bytes.size(), saved.size()) << "the drawing read back saves other bytes";
        }
      } else if (choice.version == stream::FORMAT_VERSION_41 || !(allowances & CHANGES_IN_40)) {
        EXPECT_TRUE(bytes == saved) << "the drawing read back saves other bytes";
      }
      EXPECT_TRUE(g_told.empty()) << g_told.front();
      CloseWindow(opened);
      ASSERT_EQ(app::DocumentWindowList().size(), 1u);
    }
  }

  static std::string Upper(std::string text) {
    for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
  }

  std::unique_ptr<foundation::CScopedUpcalls> m_told;
};

}  // namespace testing
}  // namespace tools
