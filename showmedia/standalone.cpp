// The standalone show writer and its size estimate.
#include "showmedia/standalone.h"

#include <cmath>
#include <cstdio>

#include "document/olesymbol.h"
#include "foundation/alloc.h"
#include "foundation/filelib.h"
#include "foundation/units.h"
#include "showmedia/fieldlist.h"
#include "showmedia/showcontainer.h"
#include "showmedia/showoledoc.h"
#include "showmedia/slidemedia.h"
#include "showmedia/slidepictures.h"

namespace showmedia {

namespace {

uint32_t PackageEstimate(const CObject* object) {
  auto* package = dynamic_cast<const CPropPak*>(object);
  return package ? package->EstimatedStoredSize() : 0;
}

// The page slide's steps that make one show slide: the whole page, or a build group.
std::vector<const CShowSlide*> SlideSteps(const CShowSlide& slide) {
  std::vector<const CShowSlide*> steps;
  if (slide.parent == nullptr) {
    if (slide.steps.empty()) {
      steps.push_back(&slide);
      return steps;
    }
    // A page slide shown through its steps: its first step's group.
    return SlideSteps(*slide.steps.front());
  }
  // The group runs from the slide itself through the first step whose build position is 0 or
  // BUILD_LAST, that one included. For the first of three steps ending in BUILD_LAST it gives all
  // three, for the second the last two. A slide that its parent does not list gives an empty
  // result, which BuildSlideRecords answers with null.
  const auto& all = slide.parent->steps;
  size_t i = 0;
  while (i < all.size() && all[i].get() != &slide) ++i;
  for (; i < all.size(); ++i) {
    steps.push_back(all[i].get());
    const int16_t position = all[i]->build.GetBuildPosition();
    if (position == 0 || position == BUILD_LAST) break;
  }
  return steps;
}

// An element that is not a layer gives an empty list, and null entries are left out.
std::vector<const document::CSymbol*> SymbolsOf(const document::CDrawElement* element) {
  std::vector<const document::CSymbol*> out;
  if (auto* layer = dynamic_cast<const document::CLayer*>(element))
    for (auto* n = layer->Symbols().GetHeadPosition(); n;
         n = document::SharedList<document::CSymbol>::Next(n))
      if (n->data.Get()) out.push_back(n->data.Get());
  return out;
}

// Gives the symbol's bounds in pixels of the slide's context. The corners are sorted after the
// transform, so a matrix that turns an axis round still gives a left that is not beyond the right.
// Without a context the rectangle is empty.
RECT DeviceRect(const document::CSymbol& symbol, graphics::CRenderContext* context) {
  if (!context) return RECT{0, 0, 0, 0};
  const geometry::BoundsL& b = symbol.GetBounds(0x30);
  geometry::PointL corners[2] = {{b.left, b.top}, {b.right, b.bottom}};
  context->Transform().ObjectToDevicePoints(corners, 2);
  return {
      int16_t(std::min(corners[0].x, corners[1].x)), int16_t(std::min(corners[0].y, corners[1].y)),
      int16_t(std::max(corners[0].x, corners[1].x)), int16_t(std::max(corners[0].y, corners[1].y))};
}

// The slide's embedded objects as records: each a clone of its object in the show's client
// document, at the symbol's place. Without that document registered, none are made.
void AddObjects(CScriptRecList& records, const CShowSlide& step,
                graphics::CRenderContext* context) {
  CShowClientDoc& document = ShowOleDocument();
  if (!document.IsOpen()) return;
  for (const document::CSymbol* symbol : step.oleSymbols) {
    const auto* ole = dynamic_cast<const document::COleSymbol*>(symbol);
    auto* object = ole ? dynamic_cast<const COleClientItem*>(ole->GetItem()) : nullptr;
    if (!object) continue;
    auto record = std::make_unique<COleRec>(&document);
    // An object that cannot be cloned is left out, and the others still go in.
    if (!record->CreateCloneFrom(const_cast<COleClientItem*>(object), "Velaro Player")) continue;
    record->showRect = DeviceRect(*symbol, context);
    records.Add(std::move(record));
  }
}

void AddHyperlinks(CScriptRecList& records, const CShowSlide& step,
                   graphics::CRenderContext* context, const std::vector<int16_t>* renumber) {
  std::span<const HyperlinkTableEntry> table = ShowLinkTable();
  for (const document::CSymbol* symbol : step.hyperlinkSymbols) {
    CHyperlinkProps link;
    (void)link.LoadFromPropertyList(const_cast<document::PropertyList*>(&symbol->Props()));
    auto record = std::make_unique<CHyperlinkRec>();
    record->kind = link.GetLinkKind(table);
    record->number = link.GetTargetNumber(table);
    record->target = link.GetTargetText(table);
    // A null renumber keeps the numbers as they are. When slides 1 and 3 of five are written, the
    // table is -1, 0, -1, 1, -1: a link to slide 3 now goes to 1, and a link to slide 2 gets no
    // record.
    if (record->kind == CHyperlinkRec::kindGoTo && renumber) {
      // Only the slides written are numbered in the built show.
      if (record->number < 0 || size_t(record->number) >= renumber->size() ||
          (*renumber)[size_t(record->number)] < 0)
        continue;
      record->number = (*renumber)[size_t(record->number)];
    }
    // A media link carries a package read from the symbol's properties, besides its target text.
    if (record->kind == CHyperlinkRec::kindMedia)
      record->media =
          std::make_unique<CMCIProps>(const_cast<document::PropertyList*>(&symbol->Props()));
    if (context) record->rect = DeviceRect(*symbol, context);
    records.Add(std::move(record));
  }
}

// The page's video or animation, played over the slide's picture (or full screen).
void AddPageVideo(CScriptRecList& records, const document::CPage& page, const RECT& picture) {
  std::unique_ptr<CMCIProps> video = PageVideoPackage(page);
  if (!video) return;
  video->SetDisplayRectFields(picture);
  records.Add(std::move(video));
}

// Where the first picture of the slide lies on the show's screen.
RECT PictureRect(const SlideRecordList& images) {
  // CDimTextRec derives from CSlideRec, so a dimmed picture has to be told apart by its class.
  // With no plain picture the rectangle is empty.
  for (const auto& image : images)
    if (image && !dynamic_cast<const CDimTextRec*>(image.get()))
      return RECT{image->x, image->y, int16_t(image->x + image->width),
                  int16_t(image->y + image->height)};
  return RECT{0, 0, 0, 0};
}

}  // namespace

document::PropertyList* MultimediaTable(document::CDrawing& drawing) {
  // The first part of the multimedia kind is used. The pointer leads into the drawing, so it must
  // not outlive it; null when there is no such part.
  for (const auto& part : drawing.Parts())
    if (part && part->Kind() == document::PARTKIND_MULTIMEDIA) return &part->Props();
  return nullptr;
}

DisplayDepth ReadDisplayDepth(HDC dc) {
  DisplayDepth d;
  // Without a device context the defaults of DisplayDepth stand.
  if (!dc) return d;
  d.bitsPixel = int16_t(GetDeviceCaps(dc, BITSPIXEL));
  d.planes = int16_t(GetDeviceCaps(dc, PLANES));
  d.palette = (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) != 0;
  d.paletteSize = int16_t(GetDeviceCaps(dc, SIZEPALETTE));
  return d;
}

// Adds four bytes for each colour, the rows rounded up to 32 bits, and a fixed 60. At 640 by 480
// with 8 bits and a palette of 256 this is 1024 + 307200 + 60 = 308284.
uint32_t EstimateBitmapBytes(int32_t width, int32_t height, const DisplayDepth& display) {
  int32_t bits = display.bitsPixel;
  // Depths above 8 count as 24 bits: a 16-bit display without a palette gives 1920 * 480 + 60 =
  // 921660 for 640 by 480. One bit on four planes counts as 4 bits, which makes 16 colours.
  if (bits > 8) bits = 24;
  if (bits == 1 && display.planes == 4) bits = 4;
  uint32_t colours = 0;
  if (display.palette) {
    colours = uint32_t(std::max<int16_t>(display.paletteSize, 0));
  } else if (bits != 24) {
    colours = 1u << std::clamp(bits, 0, 16);
  }
  const uint32_t w = uint32_t(std::max(width, 0)), h = uint32_t(std::max(height, 0));
  return colours * 4 + ((w * uint32_t(bits) + 31) / 32 * 4) * h + 60;
}

uint32_t EstimateRecordListSize(const DisplayDepth& display, const CObSequence& records) {
  uint32_t total = 2;
  // The class of a record picks its share. A record of a class not named here ends the count, so a
  // new kind of record needs a branch of its own.
  for (const auto& item : records.Items()) {
    const CObject* object = item.get();
    if (auto* slide = dynamic_cast<const CSlideRec*>(object)) {
      total += EstimateBitmapBytes(slide->width, slide->height, display);
    } else if (dynamic_cast<const CPropPak*>(object)) {
      total += PackageEstimate(object);
    } else if (auto* link = dynamic_cast<const CHyperlinkRec*>(object)) {
      // A target of 10 characters makes the link 24 bytes; from 255 characters on one byte more is
      // counted, so 255 make it 270.
      total += 14 + uint32_t(link->target.size()) + (link->target.size() >= 255 ? 1 : 0);
      if (link->kind == CHyperlinkRec::kindMedia && link->media)
        total += link->media->EstimatedStoredSize();
    } else if (object && object->GetRuntimeClass() == COleRec::StaticClass()) {
      // The class is compared exactly, so a class derived from COleRec would not be counted here.
      total += 16;
    } else {
      break;
    }
  }
  return total;
}

uint32_t EstimateScriptInfoSize(const CScriptInfo& header) {
  // With no slides this gives 54, or 72 when reserved is set. A slide name of 7 characters then
  // adds 7 + 2 + 6 = 15.
  uint32_t total = 40 + (header.reserved ? 30 : 12) + 2;
  if (header.slides)
    for (int i = 0; i < header.slides->GetSize(); ++i)
      if (auto* info = dynamic_cast<const CSlideInfo*>(header.slides->GetAt(i)))
        total += uint32_t(info->name.size()) + (info->name.size() >= 255 ? 3 : 2) + 6;
  return total;
}

std::string FormatEstimate(uint32_t bytes) {
  char text[32];
  // A megabyte is 1048576 bytes here: 1572864 gives "1.50", followed by the loaded suffix.
  std::snprintf(text, sizeof text, "%.2f", double(bytes) / 1048576.0);
  return text + foundation::LoadProgramString(STR_MEGABYTES, "Mb");
}

std::string FormatScreenSize(uint16_t width, uint16_t height) {
  struct Offer {
    uint16_t w, h, id;
    const char* text;
  };
  static constexpr Offer offers[] = {{640, 480, STR_SCREEN_640, "640 x 480"},
                                     {800, 600, STR_SCREEN_800, "800 x 600"},
                                     {1024, 768, STR_SCREEN_1024, "1024 x 768"}};
  for (const Offer& o : offers)
    if (o.w == width && o.h == height) return foundation::LoadProgramString(o.id, o.text);
  std::string pattern = foundation::LoadProgramString(STR_SCREEN_OTHER, "%d x %d");
  char text[64];
  // The numbers are put in by replacing text, so the loaded pattern is never used as a format
  // string. With the default pattern, 1280 and 960 give "1280 x 960". A pattern with a single
  // placeholder shows the width alone, and one without any is returned as it is.
  const size_t a = pattern.find("%d");
  if (a == std::string::npos) return pattern;
  pattern.replace(a, 2, std::to_string(width));
  const size_t b = pattern.find("%d", a);
  if (b != std::string::npos) pattern.replace(b, 2, std::to_string(height));
  // The buffer cuts the result at 63 characters.
  std::snprintf(text, sizeof text, "%s", pattern.c_str());
  return text;
}

std::string FormatColourCount(int32_t colours) {
  // -1 stands for full colour; a count that is not listed gives an empty string.
  switch (colours) {
    case 16:
      return foundation::LoadProgramString(STR_COLOURS_16, "16");
    case 256:
      return foundation::LoadProgramString(STR_COLOURS_256, "256");
    case 32768:
      return foundation::LoadProgramString(STR_COLOURS_32K, "32K");
    case -1:
      return foundation::LoadProgramString(STR_COLOURS_ALL, "16.8M");
    default:
      return {};
  }
}

std::unique_ptr<CScriptRecList> BuildSlideRecords(const CShowDocument& show,
                                                  const CShowSlide& slide,
                                                  const ShowScreenFormat& screen,
                                                  const graphics::CRenderContext& reference,
                                                  const std::vector<int16_t>* renumber) {
  // The records go in step by step: the picture, the transition, for the first step also the
  // slide's sound, the background sound and the video, and then the step's links and objects. A
  // step that cannot be drawn gives null for the whole slide, not a shorter list.
  const std::vector<const CShowSlide*> steps = SlideSteps(slide);
  if (steps.empty() || !steps.front()->page) return nullptr;
  document::CPage* page = steps.front()->page;
  auto records = foundation::TryNew<CScriptRecList>();
  if (!records) return nullptr;

  // The pictures: the whole page, or the group's layers drawn one over the other.
  std::vector<Slide> pictures(1);
  // The vector holds this one picture and must not grow afterwards: this reference and the pointer
  // in the packaging state both lead into it.
  Slide& picture = pictures[0];
  picture.width = page->Setup().width > 0 ? page->Setup().width : document::kDefaultPageWidth;
  picture.height = page->Setup().height > 0 ? page->Setup().height : document::kDefaultPageHeight;
  const bool group = steps.front()->parent != nullptr;
  picture.element = page;
  // Any count but 0 will do; at 0 CaptureSlideArea would leave out the slide's own drawing.
  picture.objectCount = 1;
  // A page alone is drawn whole (step -1), its layers as the editor draws them; a group's
  // steps are one layer each, drawn within the attributes of their page.
  if (group)
    for (const CShowSlide* step : steps) {
      // The two lists run side by side by index: builds gives the objects whose bounds measure a
      // step's area, buildDrawings the layer and the page it is drawn with.
      picture.builds.push_back(SymbolsOf(step->element));
      picture.buildDrawings.push_back({step->element, step->page});
    }
  // The drawing's master page lies under every slide, and gives its fill to a slide without
  // one of its own.
  Slide master;
  if (const document::CPageListPart* masters =
          document::FindPageList(show.Drawing(), document::PAGELIST_MASTER)) {
    if (const document::CPage* masterPage = masters->PageAt(0)) {
      master.width = picture.width;
      master.height = picture.height;
      master.element = masterPage;
      // The count only tells whether there is something to draw: a master without symbols is
      // skipped, but its fill is still used.
      for (uint32_t i = 0; i < masterPage->LayerCount(); ++i)
        if (const document::CLayer* layer = masterPage->LayerAt(i))
          master.objectCount += layer->Symbols().GetCount();
      picture.master = &master;
    }
  }
  // One state serves the whole loop, because the context made for the first step holds the picture
  // over which the later ones are drawn.
  PackagingState state;
  state.frameWidth = int16_t(screen.width);
  state.frameHeight = int16_t(screen.height);
  state.slides = &pictures;

  for (size_t i = 0; i < steps.size(); ++i) {
    const CShowSlide& step = *steps[i];
    SlideRecordList images;
    ScriptEntry entry;
    // A group of three runs through 0, 1 and 2. Both 0 and -1 make RenderSlideStepImages start a
    // new context.
    const int16_t stepIndex = group ? int16_t(i) : int16_t(-1);
    // The entry is left at its defaults, so no dimmed picture is made and a step's objects are
    // taken from builds.
    if (!RenderSlideStepImages(state, 0, stepIndex, 0, reference, entry, images)) return nullptr;
    const RECT picture = PictureRect(images);
    for (auto& image : images) records->Add(std::move(image));
    auto transition = std::make_unique<CTransitionProps>();
    // The values go into a new package, so the changes below do not reach the show's own
    // transition.
    CopyPackageValues(step.EffectiveTransition(), *transition);
    // An advance stored as anything below -2 is the manual one.
    if (transition->GetAdvance() < -2) transition->SetAdvance(-1);
    // The later steps of a group are laid over the first one plainly.
    if (i > 0) transition->SetEffect(8);
    records->Add(std::move(transition));
    if (i == 0) {
      const CFGSoundProps& sound = step.EffectiveForeground();
      if (sound.GetDeviceType() != 0) {
        auto copy = std::make_unique<CFGSoundProps>();
        CopyPackageValues(sound, *copy);
        records->Add(std::move(copy));
      }
      if (CBKSoundProps* run = FindRunStart(step)) {
        // A background sound is written with the page on which its run starts. A page over which
        // it merely goes on playing gets no record for it.
        const CShowSlide& owner = step.parent ? *step.parent : step;
        if (owner.runStart == &owner) {
          auto copy = std::make_unique<CBKSoundProps>();
          CopyPackageValues(*run, *copy);
          records->Add(std::move(copy));
        }
      }
    }
    if (i == 0) AddPageVideo(*records, *page, picture);
    // This has to follow the rendering, which makes the context: its matrix turns the symbols'
    // bounds into pixels of the frame.
    AddHyperlinks(*records, step, state.slideContext.get(), renumber);
    AddObjects(*records, step, state.slideContext.get());
  }
  return records;
}

int16_t WriteShowArchive(CShowDocument& show, const graphics::CRenderContext& reference,
                         const StandaloneBuild& build) {
  CShowSlideList& list = show.slides;
  const int16_t count = list.CountShowSlides();
  if (count <= 0) return 0;
  // With 10 slides, first 3 and last 20 give slides 3 to 9, while first 3 and last 1 give slide 3
  // alone. A negative last means the end of the show.
  const int16_t first = std::clamp<int16_t>(build.first, 0, int16_t(count - 1));
  const int16_t last =
      build.last < 0 ? int16_t(count - 1) : std::clamp(build.last, first, int16_t(count - 1));
  // Without a path no archive is opened; the same loop then runs to add up sizes.
  const bool estimate = build.path == nullptr;
  // Marks count only when the range is open at its end and at least two slides are marked. A
  // single marked slide does not narrow the show.
  const bool markedOnly = build.last < 0 && list.CountMarked() >= 2;

  ShowArchiveFile container;
  HDC display = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  const DisplayDepth depth = ReadDisplayDepth(display);
  if (!estimate && !OpenShowArchive(build.path, 0x1001, display, nullptr, container)) {
    DeleteDC(display);
    return 0;
  }
  // The index each slide has in the built show, -1 for one left out.
  std::vector<int16_t> renumber(size_t(count), -1);
  // The table is filled before the writing starts, because a link may lead to a slide that comes
  // later.
  int16_t written = 0;
  for (int16_t i = first; i <= last; ++i) {
    const CShowSlide* s = list.GetShowSlide(i);
    const int16_t position = s ? s->build.GetBuildPosition() : 0;
    if (!s || (markedOnly && !IsMarked(*s))) continue;
    renumber[size_t(i)] = written;
    if (position != BUILD_MIDDLE && position != BUILD_LAST) ++written;
  }

  CScriptInfo header;
  header.width = build.screen.width;
  header.height = build.screen.height;
  header.colours = CScriptInfo::StoredColours(uint32_t(build.screen.colours));
  header.slides = std::make_unique<CObArray>();
  SlideListCursor cursor;
  std::vector<std::string> mediaFiles;
  bool ok = true;
  // Progress goes by the slides looked at, left-out ones included: in a range of four each moves
  // it by 25.
  const double step = 100.0 / double(last - first + 1);
  double progress = 0;
  for (int16_t i = first; i <= last && ok; ++i) {
    SlidePosition where;
    const CShowSlide* slide = list.GetShowSlide(i, -1, &where);
    if (!slide) {
      ok = false;
      break;
    }
    progress += step;
    const int16_t position = slide->build.GetBuildPosition();
    // The later steps of a group are already among the records of its first one, gathered by
    // SlideSteps, so they get no entry of their own. Progress is still reported for them, and a 0
    // from that call stops the build.
    if ((markedOnly && !IsMarked(*slide)) || position == BUILD_MIDDLE || position == BUILD_LAST) {
      if (build.progress && !build.progress(int16_t(progress), build.progressData)) ok = false;
      continue;
    }
    // Taken before the slide's records are written, so that its list entry gets the place where
    // they begin. An estimate has no archive and passes 0.
    const int32_t offset = estimate ? 0 : SeekShowArchive(*container.archive, 0, 1);
    cursor.media =
        AddSlideListEntry(i, *slide, where.page, where.step, -1, *header.slides, cursor, offset);
    std::unique_ptr<CScriptRecList> records =
        BuildSlideRecords(show, *slide, build.screen, reference, markedOnly ? &renumber : nullptr);
    // Tested before the null result, so that a cancelled build is not reported as out of memory.
    if (ShowCancelFlag()) {
      ok = false;
      break;
    }
    if (!records) {
      ShowShowError(STR_SHOW_OUT_OF_MEMORY, 1123, 4, 0, nullptr);
      ok = false;
      break;
    }
    if (estimate) {
      if (build.estimate) *build.estimate += EstimateRecordListSize(depth, *records);
    } else {
      try {
        container.archive->WriteObject(records.get());
        ResetArchiveMap(*container.archive);
      } catch (const CArchiveException&) {
        ok = false;
        break;
      }
      if (build.media && !CollectMediaFiles(*records, mediaFiles)) ok = false;
    }
    if (ok && build.progress && !build.progress(int16_t(progress), build.progressData)) ok = false;
  }
  if (ok) {
    if (estimate) {
      if (build.estimate) *build.estimate += EstimateScriptInfoSize(header) + 8;
    } else {
      // The caller's preferences are copied, since mediaAvailable is changed here to what the
      // cursor holds after the last slide.
      auto prefs = std::make_unique<CVelaroPrefs>(build.prefs ? *build.prefs : CVelaroPrefs());
      prefs->mediaAvailable = cursor.media;
      header.prefs = std::move(prefs);
      header.showMedia = std::make_unique<CEffectArray>(MultimediaTable(show.Drawing()));
      if (header.showMedia->HasMedia()) header.reserved = 1;
      // The files of the show's own media slots join those of the slides; a name already listed is
      // not added again.
      if (build.media)
        for (int k = 0; k < kShowMediaSlots; ++k)
          if (CMCIProps* slot = header.showMedia->Slot(k))
            if (HasMediaFile(*slot) && !slot->GetFileName().empty() &&
                std::find(mediaFiles.begin(), mediaFiles.end(), slot->GetFileName()) ==
                    mediaFiles.end())
              mediaFiles.push_back(slot->GetFileName());
      try {
        // The header goes behind the slides because its list holds their offsets, which are known
        // only once they are written. Its own start is noted in the container before that is
        // closed.
        container.dataOffset = uint32_t(SeekShowArchive(*container.archive, 0, 1));
        container.archive->WriteObject(&header);
      } catch (const CArchiveException&) {
        ok = false;
      }
      // The media files are copied while the archive is still open, so a failed copy leads to
      // AbandonShowArchive below and not to a closed show without its media.
      if (ok && build.media && !mediaFiles.empty())
        ok = CopyShowMediaFiles(build.path, mediaFiles, 0) != 0;
    }
    if (ok && build.progress) (void)build.progress(100, build.progressData);
  }
  if (!estimate) {
    if (ok) {
      CloseShowArchive(container);
    } else {
      AbandonShowArchive(container);
    }
  }
  if (display) DeleteDC(display);
  return ok ? 1 : 0;
}

int16_t EstimateStandaloneSize(CShowDocument& show, const graphics::CRenderContext& reference,
                               const ShowScreenFormat& screen, uint32_t& total,
                               int16_t (*progress)(int16_t percent, void* data),
                               void* progressData) {
  total = 0;
  // With no path set, WriteShowArchive adds to the total and writes no file.
  StandaloneBuild build;
  build.screen = screen;
  build.estimate = &total;
  build.progress = progress;
  build.progressData = progressData;
  if (!WriteShowArchive(show, reference, build)) return 0;
  std::string templ = foundation::LoadProgramString(STR_SHOW_TEMPLATE_NAME, "velaro.300");
  // Keeps the plain name for the message, since LocateSupportFile is given templ itself, which is
  // afterwards opened as the path.
  const std::string name = templ;
  if (!LocateSupportFile(templ)) {
    ShowShowError(STR_SHOW_NO_TEMPLATE, 0, 4, 0, name.c_str());
    return 0;
  }
  OFSTRUCT of{};
  const HFILE file = OpenFile(templ.c_str(), &of, OF_READ);
  // The template's size is part of the estimate. When the file is located but cannot be opened,
  // the total stays without it and the call still returns 1.
  if (file != HFILE_ERROR) {
    total += foundation::GetFileSize(file, nullptr);
    _lclose(file);
  }
  return 1;
}

}  // namespace showmedia
