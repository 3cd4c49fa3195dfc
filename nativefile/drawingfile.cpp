#include "nativefile/drawingfile.h"

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

#include "document/metafiledata.h"
#include "document/propertystream.h"
#include "document/symbol.h"
#include "document/symbolstream.h"
#include "foundation/alloc.h"
#include "foundation/filelib.h"
#include "nativefile/itemlistpart.h"
#include "nativefile/metafilepicture.h"
#include "nativefile/multimediapart.h"
#include "nativefile/olddrawing.h"
#include "nativefile/palettepart.h"
#include "nativefile/scenelibrary.h"
#include "nativefile/streamerrors.h"
#include "nativefile/thumbnailpart.h"
#include "stream/drawingstream.h"
#include "stream/tokens.h"

namespace nativefile {
namespace {

using document::CDocumentPart;
using document::CDrawing;

constexpr FOURCC kPropertyChunk = mmioFOURCC('p', 'r', 'o', 'p');

uint16_t MethodOf(uint32_t methodAndFlags) {
  return static_cast<uint16_t>(methodAndFlags >> 16);
}
uint16_t FlagsOf(uint32_t methodAndFlags) {
  return static_cast<uint16_t>(methodAndFlags);
}

// Part filters.

bool EveryEntryDone(std::span<const PartFilterEntry> filter) {
  return std::all_of(filter.begin(), filter.end(), [](const PartFilterEntry& e) {
    return e.mode == PARTFILTER_FIRST_DONE || e.mode == PARTFILTER_FIRST_WITH_CHUNK_DONE;
  });
}

// Whether the list the stream is in (of the kind, its data at dataOffset) is to be read.
bool FilterTakesPart(std::span<PartFilterEntry> filter, uint16_t kind,
                     stream::CDrawingStream& stream, uint32_t dataOffset, bool& allDone) {
  auto entry = std::find_if(filter.begin(), filter.end(),
                            [&](const PartFilterEntry& e) { return e.kind == kind; });
  if (entry == filter.end()) {
    return std::any_of(filter.begin(), filter.end(),
                       [](const PartFilterEntry& e) { return e.mode == PARTFILTER_SKIP; });
  }
  bool take = false;
  switch (entry->mode) {
    case PARTFILTER_ALL:
      take = true;
      break;
    case PARTFILTER_FIRST:
      take = true;
      entry->mode = PARTFILTER_FIRST_DONE;
      break;
    case PARTFILTER_FIRST_WITH_CHUNK: {
      uint32_t isList = 0, id = 0;
      if (stream.DescendChunk(isList, id) == 1 && !isList && id == entry->chunk) {
        take = true;
        entry->mode = PARTFILTER_FIRST_WITH_CHUNK_DONE;
      }
      stream.AscendChunk(-1);
      // The part reads its list from the start, just behind the list type.
      if (!stream.SeekRaw(dataOffset + 4)) take = false;
      break;
    }
    default:
      break;
  }
  if (take) allDone = EveryEntryDone(filter);
  return take;
}

void ResetFilter(std::span<PartFilterEntry> filter) {
  for (PartFilterEntry& e : filter) {
    if (e.mode == PARTFILTER_FIRST_DONE) e.mode = PARTFILTER_FIRST;
    if (e.mode == PARTFILTER_FIRST_WITH_CHUNK_DONE) e.mode = PARTFILTER_FIRST_WITH_CHUNK;
  }
}

// The part of the list the stream is in, read; null when it is not kept (the stream then
// holds the error, if any).
// Whether the part is the master page's list.
bool IsMasterPageList(const CDocumentPart& part) {
  return part.Kind() == document::PARTKIND_PAGELIST &&
         static_cast<const document::CPageListPart&>(part).Role() == document::PAGELIST_MASTER;
}

void ReadPart(stream::CDrawingStream& stream, uint32_t listType, CDrawing& drawing,
              bool& masterPage) {
  const uint16_t kind = document::KindOfListType(listType);
  std::unique_ptr<CDocumentPart> part;
  if (const auto factory =
          foundation::LookupTaskHandlerAs<document::PartFactory>(PartFactoryKey(kind))) {
    part = factory(stream, listType);
  }
  if (!part) {
    if (const auto second =
            foundation::LookupTaskHandlerAs<document::PartFactory>(SecondPartFactoryKey(kind))) {
      // A second factory reads the part itself.
      if (std::unique_ptr<CDocumentPart> ready = second(stream, listType)) {
        if (!drawing.AppendPart(std::move(ready))) stream.SetError(stream::STREAMERR_MEMORY);
        return;
      }
    }
  }
  const bool raw = !part;
  if (raw) part = foundation::TryNew<CDocumentPart>(document::PARTKIND_RAW, 0);
  if (!part) {
    stream.SetError(stream::STREAMERR_MEMORY);
    return;
  }
  part->SetChunkId(listType);
  stream.ClearRanOut();
  const int16_t listDepth = stream.Depth();
  int16_t read = part->Read(stream);
  masterPage = IsMasterPageList(*part);
  // A part that wanted more than its chunk holds was cut short: keeping what it read would
  // let a save write the damaged drawing over the whole one.
  if (!raw && stream.RanOut()) stream.SetError(stream::STREAMERR_IO);
  if (!raw && !read && stream.Severity() < stream::STREAMSEV_ERROR) {
    // A part of a known kind whose body this program cannot read is kept as it stands, as a
    // part of an unknown kind is, so that the next save writes it back unchanged.
    stream.AscendChunk(listDepth);
    part = foundation::TryNew<CDocumentPart>(document::PARTKIND_RAW, 0);
    if (!part) {
      stream.SetError(stream::STREAMERR_MEMORY);
      return;
    }
    part->SetChunkId(listType);
    read = part->Read(stream);
  }
  if (read && stream.Severity() < stream::STREAMSEV_ERROR && !drawing.AppendPart(std::move(part)))
    stream.SetError(stream::STREAMERR_MEMORY);
}

// The drawing's property chunk (a plain chunk that the stream is in).
void ReadPropertyChunk(stream::CDrawingStream& stream, CDrawing& drawing) {
  uint32_t offset, size;
  if (!stream.GetChunkInfo(offset, size) || size == 0) return;
  stream.ClearRanOut();
  uint32_t token;
  if (stream::ReadToken(stream, token) && token == stream::TOKEN_PROPERTY_LIST)
    (void)document::ReadPropertyList(stream, drawing.Props());
  if (stream.RanOut()) stream.SetError(stream::STREAMERR_IO);
}

// Writes the property chunk and the parts into a stream open for writing.
int16_t WriteBody(stream::CDrawingStream& stream, const document::PropertyList& props,
                  std::span<const CDocumentPart* const> parts, DrawingFileFailure& failure) {
  failure.where = DrawingFileFailure::PROPERTIES;
  uint32_t isList = 0, id = kPropertyChunk;
  if (stream.DescendChunk(isList, id) != 1 || !document::WritePropertyList(stream, props) ||
      !stream.AscendChunk(0)) {
    return 0;
  }
  failure.where = DrawingFileFailure::PART;
  for (const CDocumentPart* part : parts) {
    if (!part) continue;
    stream.ClearReferences();
    failure.partType = ListTypeOfPart(*part);
    failure.masterPage = IsMasterPageList(*part);
    if (!part->Write(stream) || !stream.AscendChunk(0)) return 0;
  }
  failure = DrawingFileFailure{};
  return 1;
}

uint16_t VersionToWrite(const document::PropertyList& props) {
  int16_t version = 0;
  if (props.GetMappedPropertyValue(document::PROP_FORMAT_VERSION, version))
    return static_cast<uint16_t>(version);
  return stream::FORMAT_VERSION_41;
}

int16_t WriteFile(const document::PropertyList& props, std::span<const CDocumentPart* const> parts,
                  const std::string& fileName, uint32_t readerParameter,
                  uint32_t* readerParameterPointer, uint32_t methodAndFlags, HGLOBAL* blockOut,
                  DrawingFileFailure* failure = nullptr) {
  const bool memory = (FlagsOf(methodAndFlags) & stream::STREAMFLAG_MEMORY_ARG) != 0;
  int16_t wrote = 0;
  DrawingFileFailure met;
  const std::unique_ptr<stream::CDrawingStream> stream = stream::WriteNumberedByUse(
      [&]() -> std::unique_ptr<stream::CDrawingStream> {
        auto made = foundation::TryNew<stream::CDrawingStream>(
            MethodOf(methodAndFlags), FlagsOf(methodAndFlags), readerParameterPointer,
            readerParameter, VersionToWrite(props));
        if (!made || !made->AllocBuffers() ||
            !made->OpenForWrite(memory ? nullptr : fileName.c_str())) {
          met = DrawingFileFailure{};
          met.error = made && made->ErrorCode() ? made->ErrorCode() : stream::STREAMERR_MEMORY;
          return nullptr;
        }
        return made;
      },
      [&](stream::CDrawingStream& s) { return WriteBody(s, props, parts, met); }, wrote);
  if (!stream) {
    if (failure) *failure = met;
    return 0;
  }
  HGLOBAL block = 0;
  const int16_t closed = stream->Close(wrote, memory ? &block : nullptr);
  if (wrote && closed) {
    if (blockOut) *blockOut = block;
    return 1;
  }
  if (failure) {
    if (wrote) met = DrawingFileFailure{};  // the close failed
    met.error = stream->ErrorCode();
    met.place = stream->FailurePlace();
    *failure = met;
  }
  if (!memory) foundation::DeleteFileByName(fileName.c_str());
  return 0;
}

// Whether the file's form holds a top-level LIST of the type.
bool FileHasList(const std::string& fileName, uint32_t listType) {
  stream::CDrawingStream stream(0, 0, nullptr, 0, 0);
  if (!stream.OpenForRead(fileName.c_str())) return false;
  stream.AscendChunk(0);
  bool found = false;
  for (;;) {
    uint32_t isList = 0, id = 0;
    if (stream.DescendChunk(isList, id) != 1) break;
    if (isList && id == listType) found = true;
    stream.AscendChunk(0);
    if (found) break;
  }
  stream.Close(0, nullptr);
  return found;
}

// Copies count bytes of the source file at offset into the writing stream, in pieces.
int16_t CopyRaw(stream::CDrawingStream& from, uint32_t offset, uint32_t count,
                stream::CDrawingStream& to) {
  constexpr uint32_t kPiece = 65536;
  std::vector<uint8_t> buffer;
  if (!foundation::TryResize(buffer, std::min(count, kPiece))) {
    to.SetError(stream::STREAMERR_MEMORY);
    return 0;
  }
  while (count > 0) {
    const uint32_t n = std::min(count, kPiece);
    if (!from.ReadRaw(offset, buffer.data(), n) || !to.WriteRaw(buffer.data(), n)) return 0;
    offset += n;
    count -= n;
  }
  return 1;
}

// Writes the file again into a new one, with the part in place of the first list of its
// type and without the others of that type.
int16_t ReplacePartInFile(const CDocumentPart& part, uint32_t listType, const std::string& fileName,
                          const std::string& newName) {
  stream::CDrawingStream from(0, 0, nullptr, 0, 0);
  if (!from.OpenForRead(fileName.c_str())) return 0;
  stream::CDrawingStream to(stream::BLOCKMETHOD_LZW11, 0, nullptr, 0, from.GetVersion());
  if (!to.OpenForWrite(newName.c_str())) return 0;
  from.AscendChunk(0);
  int16_t ok = 1;
  bool placed = false;
  while (ok) {
    uint32_t isList = 0, id = 0;
    const int16_t entered = from.DescendChunk(isList, id);
    if (entered != 1) {
      ok = entered == 2;
      break;
    }
    uint32_t offset, size;
    ok = from.GetChunkInfo(offset, size);
    if (ok && isList && id == listType) {
      if (!placed) {
        to.ClearReferences();
        ok = part.Write(to) && to.AscendChunk(0);
        placed = true;
      }
    } else if (ok && !(!isList && id == stream::kVersionChunk)) {
      // The chunk as it stands: its header, its data and the byte that pads it.
      ok = CopyRaw(from, offset - 8, 8 + size + (size & 1), to);
    }
    from.AscendChunk(0);
  }
  from.Close(0, nullptr);
  const int16_t closed = to.Close(ok, nullptr);
  if (!ok || !closed) {
    foundation::DeleteFileByName(newName.c_str());
    return 0;
  }
  return 1;
}

// The name of a file beside the given one, with the extension "$$$".
std::string SideFileName(const std::string& fileName) {
  const size_t slash = fileName.find_last_of("\\/:");
  const size_t dot = fileName.find_last_of('.');
  const size_t stem = (dot != std::string::npos && (slash == std::string::npos || dot > slash))
                          ? dot
                          : fileName.size();
  return fileName.substr(0, stem) + ".$$$";
}

// The drawing's parts in file order; false when memory runs out.
bool PartsOf(const CDrawing& drawing, std::vector<const CDocumentPart*>& parts) {
  return foundation::TryAllocate([&] {
    for (const auto& part : drawing.Parts()) parts.push_back(part.get());
  });
}

// The page list part for a file's list "dids".
std::unique_ptr<CDocumentPart> MakePageListPart(stream::CDrawingStream&, uint32_t) {
  return foundation::TryNew<document::CPageListPart>();
}

}  // namespace

uint32_t ListTypeOfPart(const CDocumentPart& part) {
  return part.ChunkId() ? part.ChunkId() : document::ListTypeOfKind(part.Kind());
}

void RegisterDefaultFileHandlers() {
  document::RegisterSymbolStreamHandlers();
  foundation::RegisterHandlerAs(PartFactoryKey(document::PARTKIND_PAGELIST), &MakePageListPart);
  foundation::RegisterHandlerAs(PartFactoryKey(document::PARTKIND_PALETTE), &MakePalettePart);
  foundation::RegisterHandlerAs(PartFactoryKey(document::PARTKIND_THUMBNAILS), &MakeThumbnailPart);
  foundation::RegisterHandlerAs(PartFactoryKey(document::PARTKIND_MULTIMEDIA),
                                &NewNamedChunkObject);
  foundation::RegisterHandlerAs(PartFactoryKey(document::PARTKIND_ITEMLIST), &NewSettingsListPart);
  RegisterOldFormatReader();
  RegisterSceneHandlers();
  foundation::RegisterHandlerAs<document::MetafileToSymbols>(document::kMetafileConverterKey,
                                                             &ConvertMetafileToSymbols);
  document::RegisterPictureItemFactory(document::kMetafileItemKey, &document::MakeMetafileData);
}

int16_t ReadDrawingFile(PartFilterEntry* filter, uint16_t filterCount,
                        uint32_t* readerParameterPointer, uint32_t readerParameter,
                        CDrawing& drawing, HGLOBAL block, DrawingFileFailure* failure) {
  // The rendering library that the drawing's scenes loaded goes with the drawing: the next
  // drawing with scenes loads it again and warns again.
  struct FreeLibraryAtEnd {
    ~FreeLibraryAtEnd() { FreeRenderLibrary(); }
  } freeLibraryAtEnd;
  const std::span<PartFilterEntry> entries(filter, filter ? filterCount : 0);
  stream::CDrawingStream stream(0, block ? stream::STREAMFLAG_MEMORY_ARG : 0,
                                readerParameterPointer, readerParameter, 0);
  DrawingFileFailure met;
  const auto failed = [&] {
    if (!failure) return;
    *failure = met;
    failure->error = stream.ErrorCode();
    failure->place = stream.FailurePlace();
  };
  if (!stream.AllocBuffers()) {
    stream.SetError(stream::STREAMERR_MEMORY);
    failed();
    return 0;
  }
  const std::string& fileName = drawing.FileName();
  if (!stream.OpenForRead(block ? nullptr : fileName.c_str(), block)) {
    if (entries.empty() && !block) {
      if (const auto older =
              foundation::LookupTaskHandlerAs<OlderFormatReader>(kOlderFormatReaderKey)) {
        stream.SetError(stream::STREAMERR_OLDER_FORMAT);
        // The opener hears of it whether or not a stream error report is registered: the
        // drawing must not be saved over the older file under its old name.
        SetOlderFormatFlag();
        const int16_t read = older(drawing, fileName.c_str(), 0);
        if (!read) failed();
        return read;
      }
    }
    failed();
    return 0;
  }
  if (!drawing.Props().SetProperty(document::PROP_FORMAT_VERSION,
                                   static_cast<int16_t>(stream.GetVersion()))) {
    stream.SetError(stream::STREAMERR_MEMORY);
  }
  stream.AscendChunk(0);
  int16_t result = stream.Severity() < stream::STREAMSEV_ERROR;
  bool allDone = false;
  bool first = true;
  while (result && !allDone) {
    met = DrawingFileFailure{};
    stream.ClearReferences();
    uint32_t formOffset = 0, formSize = 0;
    (void)stream.GetChunkInfo(formOffset, formSize);
    const int64_t before = stream.RawPosition();
    uint32_t isList = 0, listType = 0;
    const int16_t entered = stream.DescendChunk(isList, listType);
    if (entered == 2) {
      // Bytes left in the form that make no chunk: a chunk there claims more than the form
      // holds, so the parts it and those behind it hold are not in the file whole.
      if (before < int64_t{formOffset} + formSize) stream.SetError(stream::STREAMERR_IO);
      if (stream.Severity() >= stream::STREAMSEV_ERROR) result = 0;
      break;
    }
    if (entered != 1) {
      result = 0;
      break;
    }
    uint32_t offset, size;
    // The first chunk of a file the program wrote is the drawing's properties; a file that
    // begins with a part has none.
    if (first && !isList) {
      met.where = DrawingFileFailure::PROPERTIES;
      ReadPropertyChunk(stream, drawing);
      // The version word is what the file is: a property that says otherwise would make the
      // drawing's next save claim a format it is not in.
      if (!drawing.Props().SetProperty(document::PROP_FORMAT_VERSION,
                                       static_cast<int16_t>(stream.GetVersion()))) {
        stream.SetError(stream::STREAMERR_MEMORY);
      }
    } else if (isList && stream.GetChunkInfo(offset, size)) {
      const uint16_t kind = document::KindOfListType(listType);
      met.where = DrawingFileFailure::PART;
      met.partType = listType;
      if (entries.empty() || FilterTakesPart(entries, kind, stream, offset, allDone))
        ReadPart(stream, listType, drawing, met.masterPage);
    }
    first = false;
    if (stream.Severity() >= stream::STREAMSEV_ERROR) {
      result = 0;
      break;
    }
    result = stream.AscendChunk(0);
  }
  ResetFilter(entries);
  if (result) met = DrawingFileFailure{};
  HGLOBAL kept = 0;
  const int16_t closed = stream.Close(1, block ? &kept : nullptr);
  if (!result || !closed) failed();
  return result ? closed : 0;
}

int16_t WriteDrawingFile(const CDrawing& drawing, uint32_t readerParameter,
                         uint32_t* readerParameterPointer, uint32_t methodAndFlags,
                         HGLOBAL* blockOut) {
  std::vector<const CDocumentPart*> parts;
  if (!PartsOf(drawing, parts)) return 0;
  return WriteFile(drawing.Props(), parts, drawing.FileName(), readerParameter,
                   readerParameterPointer, methodAndFlags, blockOut);
}

int16_t WriteDrawingFileAs(const CDrawing& drawing, const std::string& fileName,
                           uint32_t methodAndFlags, DrawingFileFailure* failure) {
  std::vector<const CDocumentPart*> parts;
  if (!PartsOf(drawing, parts)) {
    if (failure)
      *failure = DrawingFileFailure{DrawingFileFailure::FILE_ITSELF, stream::STREAMERR_MEMORY};
    return 0;
  }
  return WriteFile(drawing.Props(), parts, fileName, 0, nullptr,
                   methodAndFlags & ~uint32_t{stream::STREAMFLAG_MEMORY_ARG}, nullptr, failure);
}

int16_t AppendPartToDrawingFile(const CDocumentPart& part, uint32_t methodAndFlags,
                                uint32_t readerParameter, uint32_t* readerParameterPointer,
                                const CDrawing& drawing) {
  stream::CDrawingStream stream(MethodOf(methodAndFlags), FlagsOf(methodAndFlags),
                                readerParameterPointer, readerParameter,
                                VersionToWrite(drawing.Props()));
  if (!stream.AllocBuffers()) {
    stream.SetError(stream::STREAMERR_MEMORY);
    return 0;
  }
  if (!stream.OpenForAppend(drawing.FileName().c_str())) return 0;
  stream.ClearReferences();
  int16_t ok = part.Write(stream) && stream.AscendChunk(0);
  if (ok) {
    // The form grows by what was added.
    const int32_t end = stream.RawPosition();
    uint8_t size[4];
    const uint32_t formSize = static_cast<uint32_t>(end - 8);
    for (int i = 0; i < 4; ++i) size[i] = static_cast<uint8_t>(formSize >> (8 * i));
    ok = end >= 8 && stream.SeekRaw(4) && stream.WriteRaw(size, 4) &&
         stream.SeekRaw(static_cast<uint32_t>(end));
  }
  const int16_t closed = stream.Close(1, nullptr);
  return ok && closed;
}

int16_t SavePartToFile(const CDocumentPart& part, const std::string& fileName) {
  CDrawing drawing;
  drawing.SetFileName(fileName);
  const uint32_t listType = ListTypeOfPart(part);
  if (foundation::FileExists(fileName.c_str()) == 1) {
    if (!FileHasList(fileName, listType))
      return AppendPartToDrawingFile(part, uint32_t{stream::BLOCKMETHOD_LZW11} << 16, 0, nullptr,
                                     drawing);
    // The list of the part's type is replaced: the file is written anew beside the old one,
    // which the new one then replaces in one step.
    const std::string newName = SideFileName(fileName);
    if (!ReplacePartInFile(part, listType, fileName, newName)) return 0;
    const BOOL copied = foundation::CopyFileByName(newName.c_str(), fileName.c_str(), FALSE);
    foundation::DeleteFileByName(newName.c_str());
    return copied ? 1 : 0;
  }
  const CDocumentPart* parts[] = {&part};
  return WriteFile(drawing.Props(), parts, fileName, 0, nullptr,
                   uint32_t{stream::BLOCKMETHOD_LZW11} << 16, nullptr);
}

}  // namespace nativefile
