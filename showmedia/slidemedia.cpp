// The slide media edits of the sorter and their undo steps.
#include "showmedia/slidemedia.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "document/mediaundo.h"
#include "foundation/byteorder.h"
#include "showmedia/fieldlist.h"
#include "showmedia/mcidevice.h"

namespace showmedia {

namespace {

// The first word of a record tells its layout: this mark for a slide's media, the next one for a
// symbol's link. PutSlideMedia picks the reader by it.
constexpr uint16_t kMediaRecordMark = 0xFFFE;
constexpr uint16_t kLinkRecordMark = 0xFFFD;
// The ids a slide's media live under: its own sound's on the list its transition comes from,
// the background sound's and the video's on the page itself.
constexpr std::array<uint16_t, 3> kSoundIds = {684, 685, 687};
// Records carry no ids, only texts in the order of these arrays. Changing the order or number of
// ids in one place changes how existing records are read back.
constexpr std::array<uint16_t, 6> kPageIds = {688, 689, 691, 700, 701, 703};
// A symbol's name, its link and the media a media link plays.
constexpr std::array<uint16_t, 7> kLinkIds = {5, 670, 671, 672, 700, 701, 703};

// Low byte first, as Le16 reads it: 0xFFFE is stored as FE FF.
void PutWord(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(uint8_t(v & 0xFF));
  out.push_back(uint8_t(v >> 8));
}

// The list the page slide's own sound is bound to: the page, or its first layer (0).
int16_t SoundListLayer(const CShowSlide& slide) {
  // The layer is found by comparing list addresses. The answer goes into the record, so that undo
  // writes the sound to the same list it was read from.
  const document::PropertyList* bound = slide.foreground.BoundList();
  if (slide.page && slide.page->LayerCount() > 0 && slide.page->LayerAt(0) &&
      bound == &slide.page->LayerAt(0)->Props())
    return 0;
  return -1;
}

// Layer 0 falls back to the page's own list when the page has no first layer.
document::PropertyList* SoundList(CShowSlide& slide, int16_t layer) {
  if (layer == 0 && slide.page && slide.page->LayerCount() > 0 && slide.page->LayerAt(0))
    return &slide.page->LayerAt(0)->Props();
  return slide.page ? &slide.page->Props() : nullptr;
}

// Each id gives a presence byte, a length word and the text. An absent text is 0, 0, 0 and an
// empty one 1, 0, 0, so undo can tell removing a property from emptying it. A null list writes
// every text as absent, and a text longer than 65535 bytes is cut there.
void PutTexts(std::vector<uint8_t>& out, const document::PropertyList* list,
              std::span<const uint16_t> ids) {
  for (uint16_t id : ids) {
    std::string text;
    const bool present = list && list->GetPropertyText(id, text);
    out.push_back(present ? 1 : 0);
    const size_t length = present ? std::min<size_t>(text.size(), 0xFFFF) : 0;
    PutWord(out, uint16_t(length));
    out.insert(out.end(), text.begin(), text.begin() + long(length));
  }
}

SlideSound ReadSound(const CMCIProps& package) {
  SlideSound sound;
  sound.type = package.GetDeviceType();
  // Without a device the other fields keep their defaults and are not read.
  if (sound.type == kMediaNone) return sound;
  sound.file = package.GetFileName();
  sound.volume = package.GetVolume();
  sound.loop = package.GetLoop() != 0;
  sound.start = package.GetStart();
  sound.end = package.GetEnd();
  sound.setting = int16_t(FieldNumber(package.GetDisplayField()));
  return sound;
}

// Numbers are brought into range on the way in: a volume of 130 is stored as 100, one of -5 as -1,
// and a negative start or end as 0.
void WriteSound(CMCIProps& package, const SlideSound& sound) {
  package.SetDeviceType(0);
  if (sound.type == kMediaNone) return;
  package.SetDeviceType(sound.type);
  // CD audio gets no file name.
  if (sound.type != kMediaCDAudio) package.SetFileName(sound.file);
  package.SetIntListField(int16_t(std::clamp<int>(sound.volume, -1, 100)));
  package.SetField(2, CMCIProps::kLoop, sound.loop ? 1 : 0);
  package.SetField(2, CMCIProps::kStart, std::max(0, sound.start));
  package.SetField(2, CMCIProps::kEnd, std::max(0, sound.end));
  package.SetField(2, CMCIProps::kDisplay, sound.setting);
}

// The slide's packages read again from its lists, and the runs laid out again.
void ReloadSlide(CShowSlideList& list, CShowSlide& slide) {
  // Dropped before the load, so that the old background package can't stay behind if the lists no
  // longer give one.
  slide.background.reset();
  LoadSlidePackages(slide, list.wholePageMode);
  SetRunEnds(list);
}

// An absent text and an empty one are different values here, as they are in the record.
struct StoredText {
  bool present = false;
  std::string text;
};

// count texts from data + at; false when the record does not hold them exactly.
bool ReadTexts(const uint8_t* data, uint32_t size, uint32_t at, size_t count,
               std::vector<StoredText>& texts) {
  for (size_t i = 0; i < count; ++i) {
    // Comparing what is left, rather than adding to the position, keeps a large length from
    // wrapping round. It relies on the start being no greater than the size, which both callers
    // check first.
    if (size - at < 3) return false;
    const bool present = data[at] != 0;
    const uint16_t length = foundation::Le16(data + at + 1);
    at += 3;
    // With the three bytes 1, 5, 0 left, the text claims 5 bytes but 0 remain, and the record is
    // refused.
    if (size - at < length) return false;
    texts.push_back({present, std::string(reinterpret_cast<const char*>(data + at), length)});
    at += length;
  }
  // Bytes left over also refuse the record. The texts read so far may then be in the vector, so
  // callers must not use it after a false.
  return at == size;
}

void PutText(document::PropertyList* list, uint16_t id, const StoredText& t) {
  // A null text stands for a property that was absent, and an empty string for one that was there
  // but empty.
  if (list) (void)list->SetPropertyText(t.present ? t.text.c_str() : nullptr, id);
}

// The index counts list nodes from 0, including nodes without a symbol, which is also how
// PageLinkSymbols numbers them.
document::CSymbol* SymbolAt(document::CPage& page, int16_t layer, int16_t index) {
  if (layer < 0 || uint32_t(layer) >= page.LayerCount()) return nullptr;
  document::CLayer* l = page.LayerAt(uint32_t(layer));
  if (!l || index < 0) return nullptr;
  auto* node = l->Symbols().FindIndex(uint32_t(index));
  // The list's own copy of the symbol: one held elsewhere too is cloned first.
  return node && node->data.Get() ? node->data.Mutable() : nullptr;
}

// Four header words, 8 bytes in all, then the seven link texts. PutSymbolLink reads the same
// layout.
std::vector<uint8_t> EncodeSymbolLink(int16_t page, int16_t layer, int16_t index,
                                      const document::CSymbol& symbol) {
  std::vector<uint8_t> out;
  PutWord(out, kLinkRecordMark);
  PutWord(out, uint16_t(page));
  PutWord(out, uint16_t(layer));
  PutWord(out, uint16_t(index));
  PutTexts(out, &symbol.Props(), kLinkIds);
  return out;
}

int16_t PutSymbolLink(CShowDocument& show, const uint8_t* data, uint32_t size) {
  if (size < 8) return 0;
  const int16_t page = int16_t(foundation::Le16(data + 2));
  const int16_t layer = int16_t(foundation::Le16(data + 4));
  const int16_t index = int16_t(foundation::Le16(data + 6));
  std::vector<StoredText> texts;
  // All texts are read before any is written, so a malformed record leaves the symbol as it was.
  if (!ReadTexts(data, size, 8, kLinkIds.size(), texts)) return 0;
  CShowSlide* slide = show.slides.PageSlide(page);
  document::CSymbol* symbol = slide && slide->page ? SymbolAt(*slide->page, layer, index) : nullptr;
  // A symbol that is gone is passed over.
  if (!symbol) return 1;
  for (size_t i = 0; i < kLinkIds.size(); ++i) PutText(&symbol->Props(), kLinkIds[i], texts[i]);
  RefreshShowSlide(show.slides, page, -1);
  if (show.refreshSorter) show.refreshSorter(-1);
  return 1;
}

}  // namespace

int16_t MediaTypeOfFile(const std::string& file) {
  // Only what follows the last dot counts: "clip.old.avi" gives AVI. A name without a dot has no
  // media type.
  const size_t dot = file.rfind('.');
  if (dot == std::string::npos) return kMediaNone;
  std::string ext = file.substr(dot + 1);
  // The cast to an unsigned byte is needed because toupper is undefined for negative char values
  // other than EOF.
  for (char& c : ext) c = char(std::toupper(uint8_t(c)));
  if (ext == "WAV") return kMediaWave;
  if (ext == "MID" || ext == "RMI") return kMediaMidi;
  if (ext == "AVI") return kMediaAVI;
  if (ext == "FLI" || ext == "FLC") return kMediaAnimation;
  return kMediaNone;
}

std::vector<LinkSymbol> PageLinkSymbols(const document::CPage& page) {
  std::vector<LinkSymbol> out;
  // Layers and symbols past 0x7FFE are left out, since their positions would not fit the 16-bit
  // indexes.
  for (uint32_t l = 0; l < page.LayerCount() && l < 0x7FFF; ++l) {
    const document::CLayer* layer = page.LayerAt(l);
    if (!layer) continue;
    int16_t index = 0;
    // The index advances over nodes without a symbol too. Skipping them in the count would make
    // SymbolAt find the wrong symbol later.
    for (auto* n = layer->Symbols().GetHeadPosition(); n && index < 0x7FFF;
         n = document::SharedList<document::CSymbol>::Next(n), ++index)
      if (n->data.Get()) out.push_back({int16_t(l), index, n->data.Get()});
  }
  return out;
}

SymbolLink ReadSymbolLink(const document::CSymbol& symbol,
                          std::span<const HyperlinkTableEntry> table) {
  // The packages take a list that isn't const, hence the cast. No property is set here.
  auto& props = const_cast<document::PropertyList&>(symbol.Props());
  CHyperlinkProps link;
  (void)link.LoadFromPropertyList(&props);
  SymbolLink out;
  out.kind = link.GetLinkKind(table);
  // The target's source depends on the kind: a slide number written as decimal text, the file name
  // of the media package on the same list, or the target text the link gives with the table.
  if (out.kind == CHyperlinkRec::kindGoTo) {
    out.target = std::to_string(link.GetTargetNumber(table));
  } else if (out.kind == CHyperlinkRec::kindMedia) {
    out.target = CMCIProps(&props).GetFileName();
  } else {
    out.target = link.GetTargetText(table);
  }
  return out;
}

int16_t ApplySymbolLink(CShowDocument& show, int16_t page, int16_t layer, int16_t index,
                        const SymbolLink& link) {
  CShowSlide* slide = show.slides.PageSlide(page);
  document::CSymbol* symbol = slide && slide->page ? SymbolAt(*slide->page, layer, index) : nullptr;
  if (!symbol) return 0;
  // Taken before the first change, as this is what undo puts back.
  const std::vector<uint8_t> before = EncodeSymbolLink(page, layer, index, *symbol);
  document::PropertyList& props = symbol->Props();
  CMCIProps media(&props);
  // The old media package goes whatever the new kind is, so a link changed from media to go-to
  // leaves no file to play behind it.
  RemoveFromPropertyList(media);
  auto put = [&](uint16_t id, const std::string& text) {
    (void)props.SetPropertyText(text.c_str(), id);
  };
  // Kind 0 removes the link's three properties and leaves the symbol's name alone.
  if (link.kind == 0) {
    for (uint16_t id : {670, 671, 672}) (void)props.SetPropertyText(nullptr, id);
  } else {
    // The link's package starts with the symbol's name: a symbol without one gets an empty one.
    std::string name;
    if (!props.GetPropertyText(5, name)) put(5, "");
    put(670, "-1");
    put(671, std::to_string(link.kind));
    put(672, link.target);
    // A media link also stores a play package with the device type found from the extension.
    // ReadSymbolLink takes the file name from that package.
    if (link.kind == CHyperlinkRec::kindMedia) {
      CMCIProps play;
      play.SetDeviceType(MediaTypeOfFile(link.target));
      play.SetFileName(link.target);
      (void)play.StoreToPropertyList(&props);
    }
  }
  RefreshShowSlide(show.slides, page, -1);
  const std::vector<uint8_t> after = EncodeSymbolLink(page, layer, index, *symbol);
  // An edit that ends with the same seven texts succeeds without adding an undo step or marking
  // the drawing modified.
  if (before == after) return 1;
  // Without an active history the edit stands but can't be undone.
  if (document::CUndoManager* history = document::GetActiveHistory()) {
    document::CUndoTransitionEffect record(page, before, after);
    record.nameId = UNDO_SYMBOL_LINK;
    (void)history->AddRecord(record);
    history->SetModified(1);
  }
  return 1;
}

// A plain package reads the device type first, which decides the class to load with. Null means
// that the page has no video of these two types.
std::unique_ptr<CMCIProps> PageVideoPackage(const document::CPage& page) {
  auto& props = const_cast<document::PropertyList&>(page.Props());
  CMCIProps probe(&props);
  const int16_t type = probe.GetDeviceType();
  std::unique_ptr<CMCIProps> package;
  if (type == kMediaAVI)
    package = std::make_unique<CAVIProps>();
  else if (type == kMediaAnimation)
    package = std::make_unique<CAnimationProps>();
  else
    return nullptr;
  (void)package->LoadFromPropertyList(&props);
  // The type is checked again after loading, and a package that came out with another type is
  // dropped.
  if (package->GetDeviceType() != type) return nullptr;
  return package;
}

SlideMediaSettings ReadSlideMedia(const CShowSlide& slide) {
  SlideMediaSettings settings;
  settings.sound = ReadSound(slide.foreground);
  if (slide.background) settings.background = ReadSound(*slide.background);
  if (slide.page)
    if (std::unique_ptr<CMCIProps> video = PageVideoPackage(*slide.page)) {
      settings.videoType = video->GetDeviceType();
      settings.videoFile = video->GetFileName();
      // Only AVI has the full-screen setting, so for an animation it is always false.
      settings.fullScreen = settings.videoType == kMediaAVI &&
                            video->GetDisplaySubField(CAVIProps::kFullScreenSubField) != 0;
    }
  return settings;
}

// Three header words, then three sound texts and six page texts, so a record with every text
// absent takes 6 + 9 * 3 = 33 bytes. A missing slide gives an empty record.
std::vector<uint8_t> EncodeSlideMedia(const CShowDocument& show, int16_t page) {
  std::vector<uint8_t> out;
  const CShowSlide* slide = show.slides.PageSlide(page);
  if (!slide || !slide->page) return out;
  const int16_t layer = SoundListLayer(*slide);
  PutWord(out, kMediaRecordMark);
  PutWord(out, uint16_t(page));
  PutWord(out, uint16_t(layer));
  PutTexts(out, SoundList(const_cast<CShowSlide&>(*slide), layer), kSoundIds);
  PutTexts(out, &slide->page->Props(), kPageIds);
  return out;
}

bool IsSlideMediaRecord(const uint8_t* data, uint32_t size) {
  return data && size >= 2 &&
         (foundation::Le16(data) == kMediaRecordMark || foundation::Le16(data) == kLinkRecordMark);
}

// Serves undo and redo by writing the recorded texts to the active show, without adding a record
// of its own.
int16_t PutSlideMedia(const uint8_t* data, uint32_t size) {
  CShowDocument* show = ActiveShowDocument();
  if (!show || !IsSlideMediaRecord(data, size) || size < 6) return 0;
  if (foundation::Le16(data) == kLinkRecordMark) return PutSymbolLink(*show, data, size);
  const int16_t page = int16_t(foundation::Le16(data + 2));
  const int16_t layer = int16_t(foundation::Le16(data + 4));
  CShowSlide* slide = show->slides.PageSlide(page);
  // A slide that is gone is passed over.
  if (!slide || !slide->page) return 1;
  std::vector<StoredText> texts;
  // The count must match exactly and is checked before any property is set, so a damaged record
  // changes nothing.
  if (!ReadTexts(data, size, 6, kSoundIds.size() + kPageIds.size(), texts)) return 0;
  auto put = PutText;
  document::PropertyList* sound = SoundList(*slide, layer);
  // The first three texts go to the sound's list and the next six to the page, in the order
  // EncodeSlideMedia wrote them.
  for (size_t i = 0; i < kSoundIds.size(); ++i) put(sound, kSoundIds[i], texts[i]);
  for (size_t i = 0; i < kPageIds.size(); ++i)
    put(&slide->page->Props(), kPageIds[i], texts[kSoundIds.size() + i]);
  // The slide's packages still hold the values from before, so they are loaded again after the
  // lists change.
  ReloadSlide(show->slides, *slide);
  if (show->refreshSorter) show->refreshSorter(-1);
  return 1;
}

int16_t ApplySlideMedia(CShowDocument& show, int16_t page, const SlideMediaSettings& settings) {
  CShowSlideList& list = show.slides;
  CShowSlide* slide = list.PageSlide(page);
  if (!slide || !slide->page) return 0;
  // Both snapshots are read from the property lists, so this one must come before the first store.
  const std::vector<uint8_t> before = EncodeSlideMedia(show, page);

  // The sound is changed in the slide's own package and then stored to the list that package is
  // bound to, which may be the page's or the first layer's.
  WriteSound(slide->foreground, settings.sound);
  (void)slide->foreground.StoreToBoundList();

  if (settings.background.type == kMediaNone) {
    DetachBackgroundSound(list, *slide);
    // After detaching, a package on the page's list is removed as well, so that the reload below
    // doesn't find it there.
    CBKSoundProps stale(&slide->page->Props());
    RemoveFromPropertyList(stale);
  } else {
    CBKSoundProps background;
    SlideSound sound = settings.background;
    // The setting is at least 1 for a background: 0 becomes 1, and 3 stays 3.
    sound.setting = int16_t(std::max<int>(1, sound.setting));
    WriteSound(background, sound);
    (void)AttachBackgroundSound(list, page, background);
  }

  document::PropertyList& props = slide->page->Props();
  CMCIProps old(&props);
  // The old video is removed in every case. With a type other than the two below, the page is left
  // without one.
  RemoveFromPropertyList(old);
  if (settings.videoType == kMediaAVI || settings.videoType == kMediaAnimation) {
    std::unique_ptr<CMCIProps> video;
    if (settings.videoType == kMediaAVI)
      video = std::make_unique<CAVIProps>();
    else
      video = std::make_unique<CAnimationProps>();
    video->SetDeviceType(settings.videoType);
    video->SetFileName(settings.videoFile);
    video->SetDisplayRectFields(RECT{0, 0, 0, 0});
    if (settings.videoType == kMediaAVI && settings.fullScreen) {
      // The full-screen flag is nested two deep: it is set inside the display field, and that
      // field is then put back into text 2.
      const std::string display =
          SetSubListField(video->GetDisplayField(), "1", CAVIProps::kFullScreenSubField);
      video->SetTextAt(2, SetListField(video->TextAt(2), display, CMCIProps::kDisplay));
    }
    (void)video->StoreToPropertyList(&props);
  }
  // The edits went to the lists, so the packages and runs are brought up to date before the second
  // snapshot.
  ReloadSlide(list, *slide);

  const std::vector<uint8_t> after = EncodeSlideMedia(show, page);
  // Settings that leave the recorded texts unchanged report success but add no undo step.
  if (before == after) return 1;
  if (document::CUndoManager* history = document::GetActiveHistory()) {
    document::CUndoTransitionEffect record(page, before, after);
    // The record type is shared with symbol links, and this id names the step as a slide media
    // edit.
    record.nameId = UNDO_SLIDE_MEDIA;
    (void)history->AddRecord(record);
    history->SetModified(1);
  }
  return 1;
}

}  // namespace showmedia
