#include "tools/spellingcheck.h"

#include <algorithm>

#include "app/drawview.h"
#include "document/compoundshape.h"
#include "document/drawing.h"
#include "document/groupsymbol.h"
#include "document/metafilesymbol.h"
#include "document/page.h"
#include "document/selection.h"
#include "document/undohistory.h"
#include "document/undorecords.h"
#include "document/viewrecord.h"
#include "foundation/upcalls.h"
#include "spelling/speller.h"
#include "spelling/spellertext.h"
#include "text/blockcommands.h"
#include "text/editselection.h"
#include "text/styledtext.h"
#include "text/textblock.h"
#include "text/textchain.h"
#include "text/textdraw.h"
#include "text/texteditor.h"
#include "text/textundo.h"
#include "text/typingqueue.h"
#include "textengine/styledstring.h"
#include "tools/runstate.h"
#include "tools/textsession.h"
#include "tools/upcalls.h"
#include "win/kernel.h"
#include "win/user.h"

namespace tools {

using spelling::SpellingFrontEnd;

namespace {

// The message strings that make one suggestion come first.
constexpr uint16_t kOtherMakerName = 217;
constexpr uint16_t kOwnMakerName = 218;
// The answer Yes to the question whether to go on.
constexpr uint16_t kAnswerYes = IDYES;

// What this file keeps for the run, in the program's state.
struct SpellingCheckKept : framework::CStatePart {
  SpellingDialogState dialogState;
  CSpellingCommand command;
};

SpellingCheckKept& Kept() {
  return RunState<SpellingCheckKept>(RunPart::kSpellingCheck);
}

std::string LoadText(uint16_t id) {
  char buffer[256] = {};
  const int n = LoadString(AfxGetInstanceHandle(), id, buffer, sizeof buffer);
  return n > 0 ? std::string(buffer, size_t(n)) : std::string();
}

// Waits through the scheduler's yield until the bit is set; false when the wait was given
// up: the yield answered 0 (the task is stopped), the dialog went, or nobody can answer (the
// check runs outside a task).
bool WaitForAnswer(const uint8_t& flags, uint8_t bit) {
  while (!(flags & bit)) {
    if (!GetToolUpcalls().spellingDialogOpen()) return false;
    if (!printing::CurrentBackgroundTask()) return false;
    if (!printing::PollAbortProc()) return false;
  }
  return true;
}

// The text's characters from start to end become the replacement: with keepRuns the
// replaced characters' runs go on over it, else it continues the runs before it.
bool ReplaceCharacters(textengine::CStyledString& text, int32_t start, int32_t end,
                       const std::string& replacement, bool keepRuns) {
  start = std::clamp<int32_t>(start, 0, text.Length());
  end = std::clamp<int32_t>(end, start, text.Length());
  textengine::CStyledString left, middle, right;
  if (textengine::StyledLeft(left, text, start) != 0 ||
      textengine::StyledMidToEnd(right, text, end) != 0)
    return false;
  if (keepRuns) {
    if (textengine::StyledMid(middle, text, start, end - start) != 0 ||
        textengine::AssignStyledText(middle, replacement.c_str(), int32_t(replacement.size())) != 0)
      return false;
    textengine::TrimStyledRuns(middle);
  } else if (textengine::InitStyledString(middle, replacement.c_str(),
                                          int32_t(replacement.size())) != 0) {
    return false;
  }
  if (textengine::AppendStyledString(left, middle) != 0 ||
      textengine::AppendStyledString(left, right) != 0)
    return false;
  text = std::move(left);
  return true;
}

// The speller's suggestions for a word it did not accept.
std::vector<std::string> SuggestionsFor(const std::string& word, void* owner) {
  std::vector<std::string> found;
  auto* session = static_cast<spelling::SpellerSession*>(owner);
  if (!session || spelling::CheckWord(word.c_str(), int(word.size()), *session)) return found;
  spelling::GetSuggestions(
      word.c_str(), 0,
      [](const char*, const char* const* list, int count, int32_t, void* out, void*) {
        for (int i = 0; i < count; ++i)
          static_cast<std::vector<std::string>*>(out)->emplace_back(list[i]);
        return 1;
      },
      &found, nullptr, *session);
  return found;
}

// The word walk's handler: the walk's text is the one checked.
int16_t WordStep(const char* word, int32_t length, int32_t start, int32_t end, void* state) {
  auto* walk = static_cast<text::WordWalkState*>(state);
  SpellingDialogState& dialog = GetSpellingDialogState();
  SpellingFrontEnd& record = spelling::GetSpellingFrontEnd();
  textengine::CStyledString* saved = dialog.text;
  if (walk && walk->text) dialog.text = walk->text;
  const uint8_t before = record.flagsA & spelling::SPFA_TEXT_CHANGED;
  record.flagsA &= uint8_t(~spelling::SPFA_TEXT_CHANGED);
  const std::string text(word, size_t(length));
  const int16_t result = CheckSpellingWord(
      text.c_str(), SuggestionsFor(text, walk ? walk->owner : nullptr), start, end, record);
  if (walk && (record.flagsA & spelling::SPFA_TEXT_CHANGED)) walk->flags |= text::WORDWALK_CHANGED;
  if (walk && !result) walk->flags |= text::WORDWALK_STOP;
  record.flagsA |= before;
  dialog.text = saved;
  return result;
}

text::WordWalkState& NewWalk() {
  text::WordWalkState& walk = GetSpellingDialogState().walk;
  walk = text::WordWalkState{};
  walk.handler = &WordStep;
  SpellingFrontEnd& record = spelling::GetSpellingFrontEnd();
  walk.owner = record.spellerCell ? record.spellerCell->session.get() : nullptr;
  return walk;
}

void RepaintBlock(app::CDrawView& view, text::CTextBlock& block) {
  geometry::BoundsL bounds = geometry::kEmptyBounds;
  text::ComputeTextBounds(view.DisplayContext(), block, 1, 0, bounds);
  if (const document::CSymbol* owner = block.Owner()) {
    const_cast<document::CSymbol*>(owner)->MarkModified();
    geometry::UnionBounds(bounds, owner->GetBounds(), bounds);
  }
  view.InvalidateChangedArea(bounds, 0);
}

// The edited text: all of it at a caret (which goes to its start), else the selected words.
void CheckEditedText(TextEditSession& session, app::CDrawView& view, SpellingFrontEnd& record) {
  text::CTextEditor& editor = *session.editor;
  text::CTextBlock* block = session.block ? session.block : editor.Block();
  if (!block) return;
  text::CTextBlock& head = text::ChainHeadOf(*block);
  text::ApplyTextInput(editor);
  int32_t start = 0, end = 0;
  const bool caret = text::EditorHasCaretOnly(editor) ||
                     !text::GetSelectionTextRange(editor, start, end) || start == end;
  text::WordWalkState& walk = NewWalk();
  textengine::CStyledString whole;
  if (caret) {
    text::CollectBlockTextForWords(walk, head, whole);
    if (walk.flags & text::WORDWALK_CHANGED) {
      text::RecordTextUndo(kUndoSpellCheck, 1, false);
      text::SetTextFromStyledString(head.Layout(), whole, head.Record());
      record.flagsA |= spelling::SPFA_TEXT_CHANGED;
      RepaintBlock(view, head);
    }
    text::SelectRangeByIndexes(0, 0, 0, 0, editor);
    return;
  }
  if (text::GetStyledText(head.Layout(), whole, head.Record()) < 0) return;
  textengine::CStyledString part;
  if (textengine::StyledMid(part, whole, start, end - start) != 0) return;
  walk.text = &part;
  walk.flags &= uint16_t(~text::WORDWALK_CHANGED);
  text::WalkWordsOfText(part, &WordStep, walk, walk.owner);
  if (!(walk.flags & text::WORDWALK_CHANGED)) return;
  textengine::CStyledString left, right;
  if (textengine::StyledLeft(left, whole, start) != 0 ||
      textengine::StyledMidToEnd(right, whole, end) != 0 ||
      textengine::AppendStyledString(left, part) != 0 ||
      textengine::AppendStyledString(left, right) != 0)
    return;
  text::RecordTextUndo(kUndoSpellCheck, 1, false);
  text::SetTextFromStyledString(head.Layout(), left, head.Record());
  record.flagsA |= spelling::SPFA_TEXT_CHANGED;
  RepaintBlock(view, head);
}

// One text symbol at its place in a layer: its words walked, and when they changed, one undo
// record that puts the text as it was back.
bool CheckSymbolAt(document::SymbolList& list, int32_t index, const document::CSymbol* symbol) {
  if (document::GetSymbolType(symbol) != document::SYMTYPE_TEXT) return true;
  text::WordWalkState& walk = GetSpellingDialogState().walk;
  document::CUndoSymbolSwap before(&list, index, symbol, kUndoSpellCheck);
  int16_t unchanged = 1;
  text::CheckTextSymbolWords(*const_cast<document::CSymbol*>(symbol), walk, &unchanged);
  if (!unchanged) {
    document::AddToActiveHistory(before);
    spelling::GetSpellingFrontEnd().flagsA |= spelling::SPFA_TEXT_CHANGED;
  }
  return !(walk.flags & text::WORDWALK_STOP);
}

// Whether the symbol holds a text among its members at any depth: a picture's children or a
// compound shape's member symbols.
bool HoldsMemberText(const document::CSymbol* symbol) {
  const document::SharedList<document::CSymbol>* members = document::GetGroupMembers(symbol);
  if (!members) return false;
  using List = document::SharedList<document::CSymbol>;
  for (auto pos = members->GetHeadPosition(); pos; pos = List::Next(pos)) {
    const document::CSymbol* member = List::GetAt(pos);
    if (document::GetSymbolType(member) == document::SYMTYPE_TEXT || HoldsMemberText(member))
      return true;
  }
  return false;
}

// The members of a symbol held by its checker alone, to change: a picture's children, or the
// member symbols of its compound shape once that shape is private to it. Null for others.
document::SharedList<document::CSymbol>* EditMembersOf(document::CSymbol& holder) {
  if (auto* picture = dynamic_cast<document::CMetafileSymbol*>(&holder))
    return &picture->EditChildren();
  auto* group = dynamic_cast<document::CGroupSymbol*>(&holder);
  if (!group || !group->Shape() || !group->Shape()->AsCompound()) return nullptr;
  document::CShape* shape = group->MutableShape();
  document::CCompoundShape* compound = shape ? shape->AsCompound() : nullptr;
  return compound ? &compound->EditMembers() : nullptr;
}

// The texts among a symbol's members, depth first, their words walked; changed is set when
// one of them changed. A member still held elsewhere (members are shared between copies of a
// compound) is first made private, so only the checked holder changes. False once the walk
// stops.
bool CheckMemberTexts(document::CSymbol& holder, bool& changed) {
  document::SharedList<document::CSymbol>* members = EditMembersOf(holder);
  if (!members) return true;
  text::WordWalkState& walk = GetSpellingDialogState().walk;
  using List = document::SharedList<document::CSymbol>;
  for (auto pos = members->GetHeadPosition(); pos; pos = List::Next(pos)) {
    const document::CSymbol* member = List::GetAt(pos);
    const bool isText = document::GetSymbolType(member) == document::SYMTYPE_TEXT;
    if (!isText && !HoldsMemberText(member)) continue;
    document::CSymbol* own = List::RefAt(pos).Mutable();
    if (!own) continue;
    if (!isText) {
      if (!CheckMemberTexts(*own, changed)) return false;
      own->MarkModified();
      continue;
    }
    int16_t unchanged = 1;
    text::CheckTextSymbolWords(*own, walk, &unchanged);
    if (!unchanged) changed = true;
    if (walk.flags & text::WORDWALK_STOP) return false;
  }
  return true;
}

// A selected picture or compound shape holding texts: checked in a copy that takes its place
// in the layer and the selection, one undo record putting it as it was back when a word
// changed. False once the walk stops.
bool CheckSelectedGroup(document::CSelection& selection, document::SymbolList& list, int32_t index,
                        const document::CSymbol* symbol) {
  // The record shares the symbol as it stands, so the walk's own copy is what changes.
  document::CUndoSymbolSwap before(&list, index, symbol, kUndoSpellCheck);
  document::CSymbol* own = document::ReplaceCurrentSymbol(selection);
  if (!own || own == symbol) return !(GetSpellingDialogState().walk.flags & text::WORDWALK_STOP);
  bool changed = false;
  const bool going = CheckMemberTexts(*own, changed);
  if (changed) {
    own->MarkModified();
    document::AddToActiveHistory(before);
    spelling::GetSpellingFrontEnd().flagsA |= spelling::SPFA_TEXT_CHANGED;
  }
  return going;
}

// Every text of every page of the view's drawing, inside one undo group.
void CheckWholeDrawing(document::CViewRecord& view) {
  document::CDrawing* drawing = view.position.drawing;
  document::CPageListPart* pages =
      drawing ? document::FindPageList(*drawing, document::PAGELIST_PAGES) : nullptr;
  document::CUndoManager* history = document::GetActiveHistory();
  if (history) history->BeginUndoGroup();
  document::SetNextGroupNameId(kUndoSpellCheck);
  NewWalk();
  bool going = true;
  std::vector<document::CPage*> all;
  for (uint32_t p = 0; pages && p < pages->PageCount(); ++p) all.push_back(pages->PageAt(p));
  if (all.empty() && view.Page()) all.push_back(view.Page());
  for (document::CPage* page : all) {
    for (uint32_t l = 0; going && page && l < page->LayerCount(); ++l) {
      document::SymbolList& list = page->LayerAt(l)->Symbols();
      int32_t index = 0;
      for (auto* n = list.GetHeadPosition(); going && n;
           n = document::SymbolList::Next(n), ++index) {
        const document::CSymbol* symbol = n->data.Get();
        if (!HoldsMemberText(symbol)) {
          going = CheckSymbolAt(list, index, symbol);
          continue;
        }
        // A selected group was checked with the selection, and keeps its place in it.
        if (view.selection.IsSelected(symbol)) continue;
        document::CUndoSymbolSwap before(&list, index, symbol, kUndoSpellCheck);
        document::CSymbol* own = n->data.Mutable();
        if (!own || own == symbol) continue;
        bool changed = false;
        going = CheckMemberTexts(*own, changed);
        if (changed) {
          own->MarkModified();
          document::AddToActiveHistory(before);
          spelling::GetSpellingFrontEnd().flagsA |= spelling::SPFA_TEXT_CHANGED;
        }
      }
    }
  }
  if (history) {
    history->EndUndoGroup();
    history->UpdateUndoState();
  }
  view.InvalidateChangedArea(geometry::kEmptyBounds, 0);
}

}  // namespace

SpellingDialogState& GetSpellingDialogState() {
  return Kept().dialogState;
}

void ShowWordWithoutDialog(SpellingFrontEnd& record, SpellingDialogState& state) {
  state.reported.push_back(state.word);
  record.lastAction = SPELL_IGNORE;
  record.flagsA |= spelling::SPFA_ACTION;
}

void AskContinueWithoutDialog(SpellingFrontEnd& record) {
  const TextEditSession* session = CurrentTextEditSession();
  if (session && session->editor) {
    record.answer = IDNO;
  } else {
    const std::string text = LoadText(kContinueWholeDrawingMessage);
    record.answer = uint16_t(
        foundation::GetUpcalls().messageBox(text.c_str(), 0, MB_YESNO | MB_ICONQUESTION, 0));
  }
  record.flagsB |= spelling::SPFB_ANSWERED;
}

void EndCheckWithoutDialog(SpellingFrontEnd& record) {
  const std::string text = LoadText(record.endMessage);
  if (!text.empty())
    foundation::GetUpcalls().messageBox(text.c_str(), int16_t(record.endMessageHelp),
                                        MB_OK | MB_ICONINFORMATION, 0);
}

bool HasDigit(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool HasNoLowerCase(const std::string& text) {
  return std::none_of(text.begin(), text.end(), [](char c) { return IsCharLower(c) != 0; });
}

int16_t CheckSpellingWord(const char* chars, const std::vector<std::string>& suggestions,
                          int32_t start, int32_t end, SpellingFrontEnd& record) {
  SpellingDialogState& state = GetSpellingDialogState();
  const std::string word = chars ? chars : "";
  if ((state.skipCapitals && HasNoLowerCase(word)) || (state.skipDigits && HasDigit(word)))
    return 1;
  // A word changed with Change All before is changed again without asking.
  for (size_t i = 0; i < record.changedWords.size() && i < record.replacements.size(); ++i) {
    if (record.changedWords[i] != word) continue;
    if (state.text && ReplaceCharacters(*state.text, start, end, record.replacements[i], false))
      record.flagsA |= spelling::SPFA_TEXT_CHANGED;
    return 1;
  }
  state.word = word;
  state.suggestions.clear();
  const std::string other = LoadText(kOtherMakerName);
  if (!other.empty() && other == word) state.suggestions.push_back(LoadText(kOwnMakerName));
  for (const std::string& s : suggestions) state.suggestions.push_back(s);
  state.changeEnabled = !state.suggestions.empty();
  state.replacement = state.changeEnabled ? state.suggestions.front() : std::string();
  record.flagsA &= uint8_t(~spelling::SPFA_ACTION);
  GetToolUpcalls().showSpellingWord(record, state);
  // A dialog that went, or a stopped task, stops the check.
  const uint16_t answer = WaitForAnswer(record.flagsA, spelling::SPFA_ACTION)
                              ? record.lastAction
                              : uint16_t(SPELL_STOP);
  switch (answer) {
    case SPELL_STOP:
      return 0;
    case SPELL_IGNORE_ALL:
      if (record.checkList) record.checkList->AddWord(word.c_str(), spelling::WordAttributes{});
      break;
    case SPELL_CHANGE_ALL:
      record.changedWords.push_back(word);
      record.replacements.push_back(state.replacement);
      [[fallthrough]];
    case SPELL_CHANGE:
      if (state.text && ReplaceCharacters(*state.text, start, end, state.replacement, true))
        record.flagsA |= spelling::SPFA_TEXT_CHANGED;
      break;
    case SPELL_ADD:
      if (record.userChecker) {
        record.userChecker->AddWord(word.c_str(), spelling::WordAttributes{});
        record.flagsA |= spelling::SPFA_USER_CHANGED;
      }
      break;
    default:
      break;
  }
  return 1;
}

void SpellCheckSelectedSymbols(document::CSelection* selection, SpellingFrontEnd& record) {
  record.flagsA |= spelling::SPFA_WHOLE_DRAWING;
  if (!selection || document::CountSelected(*selection) == 0) return;
  document::CViewRecord* view = document::GetActiveView();
  document::CSelection* marks = view ? view->SuspendSelectionMarks() : nullptr;
  framework::CToolBase* tool = framework::GetCurrentTool();
  if (tool) tool->SuspendFeedback(0);
  document::CUndoManager* history = document::GetActiveHistory();
  if (history) history->BeginUndoGroup();
  document::SetNextGroupNameId(kUndoSpellCheck);
  NewWalk();
  document::EnumSelection(
      [](document::CSelection& s, const document::CSymbol* symbol) -> int16_t {
        document::SymbolList* list = document::GetSelectionLayer(s);
        if (!list) return 1;
        const int32_t index = list->IndexOf(s.curLayerNode);
        // The texts of a picture or a compound shape are checked one by one.
        if (HoldsMemberText(symbol)) return CheckSelectedGroup(s, *list, index, symbol) ? 1 : 0;
        return CheckSymbolAt(*list, index, symbol) ? 1 : 0;
      },
      *selection);
  if (history) {
    history->EndUndoGroup();
    history->UpdateUndoState();
  }
  if (tool) tool->ResumeFeedback(0);
  if (view) {
    view->InvalidateChangedArea(geometry::kEmptyBounds, 0);
    view->ResumeSelectionMarks(marks);
  }
}

void SpellCheckEditedText(SpellingFrontEnd& record) {
  record.flagsA &= uint8_t(~(spelling::SPFA_USER_CHANGED | spelling::SPFA_ASK_CONTINUE));
  int16_t stage = 1;
  bool done = false;
  auto* view = dynamic_cast<app::CDrawView*>(document::GetActiveView());
  if (!view) {
    stage = 0;
    done = true;
  }
  while (!done) {
    TextEditSession* session = CurrentTextEditSession();
    if (session && session->editor && stage == 1) {
      CheckEditedText(*session, *view, record);
    } else if (stage == 1 && document::CountSelected(view->selection) > 0) {
      SpellCheckSelectedSymbols(&view->selection, record);
    } else {
      record.flagsA |= spelling::SPFA_WHOLE_DRAWING;
      record.flagsA &= uint8_t(~spelling::SPFA_TASK);
      CheckWholeDrawing(*view);
      done = true;
      stage = (record.flagsA & spelling::SPFA_TASK) ? 1 : 0;
    }
    if (done || (GetSpellingDialogState().walk.flags & text::WORDWALK_STOP)) break;
    // The first stage ended: the user says whether the whole drawing follows.
    record.flagsA |= spelling::SPFA_ASK_CONTINUE;
    record.flagsB &= uint8_t(~spelling::SPFB_ANSWERED);
    GetToolUpcalls().askSpellingContinue(record);
    const bool answered = WaitForAnswer(record.flagsB, spelling::SPFB_ANSWERED);
    record.flagsA &= uint8_t(~spelling::SPFA_ASK_CONTINUE);
    if (answered && record.answer == kAnswerYes) {
      stage = 0;
    } else {
      break;
    }
  }
  if (stage == 0) record.endMessageHelp = kWholeDrawingDetail;
  if ((record.flagsA & spelling::SPFA_USER_CHANGED) && record.userDrawing)
    spelling::WriteDictionaryFile(record.dictionaryDirectory, *record.userDrawing);
  record.endMessage = kSpellingCompleteMessage;
  record.flagsA |= spelling::SPFA_FINISHED;
  record.flagsA &= uint8_t(~spelling::SPFA_RUNNING);
}

namespace {

void SpellingTask(uintptr_t) {
  SpellingFrontEnd& record = spelling::GetSpellingFrontEnd();
  SpellCheckEditedText(record);
  GetToolUpcalls().spellingCheckEnded(record);
}

}  // namespace

int16_t StartSpellingCheck() {
  SpellingDialogState& state = GetSpellingDialogState();
  if (state.task.task || !document::GetActiveView()) return 0;
  if (!spelling::LoadSpellingLanguage()) return 0;
  SpellingFrontEnd& record = spelling::GetSpellingFrontEnd();
  // The words ignored with Ignore All are known for the rest of the program's checks.
  if (!record.checkList && record.spellerCell) {
    record.checkList = spelling::CreateSpellCheckerPart();
    if (record.checkList)
      record.checkListId = spelling::AttachSpellChecker(*record.checkList, *record.spellerCell);
  }
  record.flagsA &= uint8_t(~(spelling::SPFA_FINISHED | spelling::SPFA_TEXT_CHANGED));
  record.endMessage = 0;
  record.endMessageHelp = 0;
  state.reported.clear();
  const bool started =
      printing::CreateBackgroundTask(0, &SpellingTask, 0, &state.task, kSpellingTaskStack) != 0;
  if (started)
    record.flagsA |= spelling::SPFA_RUNNING;
  else
    record.flagsA &= uint8_t(~spelling::SPFA_RUNNING);
  return started ? 1 : 0;
}

int16_t CSpellingCommand::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                      framework::CEventRouter* sender) {
  if (code != framework::EVT_EXECUTE && code != framework::EVT_QUERY)
    return CEventTarget::HandleEvent(id, code, control, sender);
  if (!document::GetActiveView() || GetSpellingDialogState().task.task) return 0;
  if (code == framework::EVT_QUERY) return 1;
  return StartSpellingCheck();
}

CSpellingCommand& SpellingCommand() {
  return Kept().command;
}

}  // namespace tools
