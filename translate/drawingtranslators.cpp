/*
 * Moves pages in and out of drawing files by way of the native reader and writer. An export wraps
 * a copy of the page in a new one-page drawing and writes that. An import reads the whole drawing,
 * takes the first page out of a usable page list and folds its master page into it, with the
 * task's handler for the several-pages question replaced for as long as the read lasts. Text files
 * go to a call-up instead. The two functions that fill the list skip an entry they cannot make and
 * go on with the next.
 */
#include "translate/drawingtranslators.h"

#include "document/drawing.h"
#include "document/page.h"
#include "document/propertylist.h"
#include "document/selection.h"
#include "foundation/alloc.h"
#include "foundation/format.h"
#include "foundation/taskregistry.h"
#include "nativefile/drawingfile.h"
#include "nativefile/oldimport.h"
#include "printing/pagesetup.h"
#include "translate/translationlog.h"
#include "translate/upcalls.h"

namespace translate {

CDrawingTranslator::CDrawingTranslator(const std::string& d, const std::string& e, uint32_t f,
                                       int16_t v)
    : CTranslatorEntry(d, e, f), variant(v) {}

int16_t CDrawingTranslator::Export(const char* fileName, const document::CPage& page, int16_t,
                                   int16_t) {
  if (!fileName) return 0;
  document::CDrawing drawing;
  auto part = foundation::TryNew<document::CPageListPart>();
  // The part takes ownership of its page, so it is given a copy and the caller's page stays as it
  // was.
  auto copy = foundation::TryNew<document::CPage>(page);
  if (!part || !copy || !part->AppendPage(std::move(copy))) return 0;
  part->SetCurrentPage(0);
  // Import passes over page lists of any other role, so without this the written file would be
  // refused on reading back. It must be set before the part is moved into the drawing.
  if (!part->Props().SetProperty(document::PROP_PAGELIST_ROLE, 1)) return 0;
  if (!drawing.AppendPart(std::move(part))) return 0;
  (void)drawing.Props().SetPropertyText(fileName, 112);
  drawing.SetFileName(fileName);
  // Any variant other than 1 gives 0x200, not just 0.
  if (!drawing.Props().SetProperty(document::PROP_FORMAT_VERSION,
                                   int16_t(variant == 1 ? 0x100 : 0x200)))
    return 0;
  return nativefile::WriteDrawingFile(drawing, 0, nullptr, 0x3000);
}

namespace {
// The reader's question of a drawing over several pages, answered without asking: split it
// into pages (0), of which the import takes the first, or put it on one enlarged page (1).
int16_t SplitIntoPages() {
  return 0;
}
int16_t EnlargeOnePage() {
  return 1;
}

// Answers the question for the time of one read, and puts the handler before back after.
class CScopedPagesAnswer {
 public:
  // The handler in force is looked up in the initialiser, before the body replaces it; the other
  // way round the destructor would put back our own answer. Any flag but 0 picks SplitIntoPages:
  // the default answerFlag of 1 therefore answers 0, and a flag of 0 answers 1.
  explicit CScopedPagesAnswer(int16_t answerFlag)
      : m_previous(foundation::LookupTaskHandlerAs<nativefile::TilingModeQuery>(
            nativefile::kTilingModeKey)) {
    foundation::RegisterHandlerAs<nativefile::TilingModeQuery>(
        nativefile::kTilingModeKey, answerFlag ? &SplitIntoPages : &EnlargeOnePage);
  }
  ~CScopedPagesAnswer() {
    foundation::RegisterHandlerAs<nativefile::TilingModeQuery>(nativefile::kTilingModeKey,
                                                               m_previous);
  }
  // A copy would put the old handler back a second time, perhaps over one registered since.
  CScopedPagesAnswer(const CScopedPagesAnswer&) = delete;
  CScopedPagesAnswer& operator=(const CScopedPagesAnswer&) = delete;

 private:
  nativefile::TilingModeQuery m_previous;
};

// The page taken out of its drawing no longer has the master page it follows, which is drawn
// behind it: the master's symbols, every layer's in layer order, come with it as one layer
// below the page's own, so that the picture looks as it did, and the page follows none.
bool TakeInMasterPage(const document::CDrawing& drawing, document::CPage& page) {
  // False means that memory ran out or a layer could not be inserted; a page without a master is a
  // success.
  const document::CPage* master = page.MasterPage();
  // The index tells here only that there is a master; its value does not pick one, the search
  // through the drawing does.
  if (!master && page.MasterIndex() >= 0) master = printing::FindMasterPage(drawing);
  // Both links are cleared before the early return, so a page leaves without them even when no
  // master was found.
  page.SetMasterIndex(-1);
  page.SetMasterPage(nullptr);
  // A page that is its own master would otherwise show its symbols twice.
  if (!master || master == &page) return true;
  auto layer = foundation::TryNew<document::CLayer>();
  if (!layer) return false;
  for (const auto& from : master->Layers()) {
    if (!from) continue;
    for (auto* n = from->Symbols().GetHeadPosition(); n; n = document::SymbolList::Next(n)) {
      // On failure the page is already cut from its master, so Import gives it up rather than
      // return a picture with parts missing.
      if (!layer->Symbols().InsertSharedInList(nullptr, document::SymbolList::GetAt(n)))
        return false;
    }
  }
  // A master without symbols adds no empty layer to the page.
  if (layer->Symbols().IsEmpty()) return true;
  if (!page.InsertLayer(0, std::move(layer))) return false;
  // The new layer at index 0 moves the page's own layers up by one, so current layer 1 becomes 2
  // to stay the same layer. A negative index names no layer and is left alone.
  if (page.CurrentLayer() >= 0) page.SetCurrentLayer(int16_t(page.CurrentLayer() + 1));
  return true;
}
}  // namespace

std::unique_ptr<document::CPage> CDrawingTranslator::Import(const char* fileName) {
  if (!fileName) return nullptr;
  // Must stand before the read, which may ask the question, and lasts until the function returns
  // on whichever path.
  const CScopedPagesAnswer answer(answerFlag);
  document::CDrawing drawing;
  drawing.SetFileName(fileName);
  if (!nativefile::ReadDrawingFile(nullptr, 0, nullptr, 0, drawing)) {
    ShowMessage(MSG_NOT_A_DRAWING, foundation::FormatArg(), MB_ICONSTOP);
    return nullptr;
  }
  for (const auto& part : drawing.Parts()) {
    auto* pages = dynamic_cast<document::CPageListPart*>(part.get());
    if (!pages || pages->Role() != 1 || pages->PageCount() == 0) continue;
    // Removing the page hands over its ownership; the drawing and all that is left in it are
    // destroyed on return.
    std::unique_ptr<document::CPage> page = pages->RemovePage(0);
    // The master belongs to the drawing, so it has to be taken in while the drawing still exists.
    // A failure here returns null without a message.
    if (page && !TakeInMasterPage(drawing, *page)) return nullptr;
    if (page) return page;
  }
  ShowMessage(MSG_NO_PAGES, foundation::FormatArg(), MB_ICONSTOP);
  return nullptr;
}

void AddDrawingTranslators(int16_t mode, CTranslationSettings& settings) {
  struct Own {
    const char* description;
    const char* extension;
    uint32_t flags;
    int16_t variant;
    bool always;
  };
  const Own own[] = {
      {"Ornivex Drawing", "DRW", TRANSLATOR_IMPORTS, 0, true},
      {"Ornivex Inkstra 4.1", "IK4", TRANSLATOR_EXPORTS, 0, false},
      {"Ornivex Inkstra 4.x", "IK4", TRANSLATOR_IMPORTS, 0, false},
      {"Ornivex Inkstra 4.0", "IK4", TRANSLATOR_EXPORTS, 1, false},
      {"Ornivex Picture", "PIC", TRANSLATOR_IMPORTS, 0, true},
      {"Ornivex Graph", "GRF", TRANSLATOR_IMPORTS, 0, true},
      {"Ornivex ClipArt", "ONX", TRANSLATOR_IMPORTS, 0, true},
  };
  for (const Own& o : own) {
    // Only bit 0 counts: mode 1 leaves the four entries marked always, mode 2 gives all seven.
    if (!o.always && (mode & 1)) continue;
    std::unique_ptr<CTranslatorEntry> entry =
        foundation::TryNew<CDrawingTranslator>(o.description, o.extension, o.flags, o.variant);
    if (!entry || !entry->IsValid()) continue;
    (void)foundation::TryAllocate([&] { settings.entries.push_back(std::move(entry)); });
  }
}

CTextTranslator::CTextTranslator(const std::string& description, const std::string& extension,
                                 int16_t rtfFlag)
    : CTranslatorEntry(description, extension, TRANSLATOR_IMPORTS), rtf(rtfFlag) {}

std::unique_ptr<document::CPage> CTextTranslator::Import(const char* fileName) {
  return GetTranslateUpcalls().importTextFile(fileName, rtf);
}

void AddTextTranslators(CTranslationSettings& settings) {
  // Plain text comes first in the list, then Rich Text; the flag also goes to the call-up, which
  // is how one class serves both.
  for (int16_t rtf : {int16_t(0), int16_t(1)}) {
    std::unique_ptr<CTranslatorEntry> entry = foundation::TryNew<CTextTranslator>(
        rtf ? "Rich Text Format" : "ASCII Text", rtf ? "RTF" : "TXT", rtf);
    if (!entry || !entry->IsValid()) continue;
    (void)foundation::TryAllocate([&] { settings.entries.push_back(std::move(entry)); });
  }
}

}  // namespace translate
