/*
 * Reads and writes symbols as framed objects in a drawing stream, singly or in lists. ReadObject
 * peeks at the head of a frame, resolves a back reference or makes an object for the class token,
 * and lets the object read itself. FinishObjectRead then settles the links that DeferLink queued
 * for that object's number while it was being read. The queue is shared by all streams, so entries
 * are matched by stream and number together.
 */
#include "document/objectstream.h"

#include <set>
#include <vector>

#include "document/shapesymbol.h"
#include "document/symbol.h"
#include "document/symbolclasses.h"
#include "document/symbolstream.h"
#include "foundation/alloc.h"
#include "foundation/byteorder.h"
#include "stream/drawingstream.h"
#include "stream/tokens.h"

namespace document {

using stream::CDrawingStream;

namespace {

// A key stays in the set when its factory is removed. The set only tells which keys belong to
// object factories; the factory itself comes from the task registry.
std::set<uint32_t>& ObjectFactoryKeys() {
  static std::set<uint32_t> keys;
  return keys;
}

// The stream pointer is only compared, never followed. The holder is kept by a counted reference
// so that it lives until the link is settled.
struct PendingLink {
  const CDrawingStream* stream;
  int32_t number;
  foundation::SharedRef<CSymbol> holder;
};

std::vector<PendingLink>& PendingLinks() {
  static std::vector<PendingLink> links;
  return links;
}

// Makes (read) or drops the links deferred to the object numbered number.
bool SettleLinks(const CDrawingStream& stream, int32_t number, CSymbol* read) {
  auto& pending = PendingLinks();
  bool ok = true;
  // The index moves on only past entries that stay, since erasing brings the next one into the
  // same place. A link that fails is erased too, and the loop goes on, so nothing for this number
  // remains queued.
  for (size_t i = 0; i < pending.size();) {
    if (pending[i].stream != &stream || pending[i].number != number) {
      ++i;
      continue;
    }
    if (read) {
      // The holder itself, however many hold it: the link is its own.
      CSymbol* holder = const_cast<CSymbol*>(pending[i].holder.Get());
      if (!holder || !AppendLinkAsRead(*holder, read)) ok = false;
    }
    pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
  }
  return ok;
}

using foundation::Le32;

}  // namespace

void RegisterObjectFactory(uint32_t key, ObjectFactory factory) {
  if (factory) {
    // The key is recorded first. If memory runs out for it, the factory is not registered either,
    // as FindObjectFactory would never return it.
    if (!foundation::TryAllocate([&] { ObjectFactoryKeys().insert(key); })) return;
  }
  foundation::RegisterHandlerAs(key, factory);
}

ObjectFactory FindObjectFactory(uint32_t key) {
  if (!ObjectFactoryKeys().count(key)) return nullptr;
  return foundation::LookupTaskHandlerAs<ObjectFactory>(key);
}

// False means that there was no memory to queue the link.
bool DeferLink(CDrawingStream& stream, CSymbol& holder, int32_t number) {
  return foundation::TryAllocate([&] {
    PendingLinks().push_back({&stream, number, foundation::SharedRef<CSymbol>(&holder)});
  });
}

int16_t ReadObject(CDrawingStream& stream, foundation::SharedRef<CSymbol>& out) {
  out.Release();
  // The reference value, then the class token and (for a factory's class) the factory key,
  // each looked at only when the object has it: a short object may end its chunk before.
  const uint8_t* head = stream.PeekBlock(4);
  if (!head) return 0;
  const auto number = static_cast<int32_t>(Le32(head));
  // A back reference has no body to read, so the rest of its frame is skipped. The result is 1
  // even when out stays null.
  if (number < 0) {
    out.Set(stream.GetFinishedReference<CSymbol>(number));
    stream::SkipToEndToken(stream, stream::TOKEN_OBJECT);
    return 1;
  }
  head = stream.PeekBlock(8);
  if (!head) return 0;
  const uint32_t classToken = Le32(head + 4);
  uint32_t factoryKey = 0;
  if (IsFactoryClassCode(classToken)) {
    head = stream.PeekBlock(12);
    if (!head) return 0;
    factoryKey = Le32(head + 8);
  }
  // From here on each way out must call LeaveObject once, or the nesting would stay one too deep.
  if (!stream.EnterObject(number)) {
    // Nested deeper than any drawing the program makes: the file is refused.
    stream.SetError(stream::STREAMERR_IO);
    return 0;
  }
  std::unique_ptr<CSymbol> made;
  if (IsFactoryClassCode(classToken)) {
    if (const ObjectFactory factory = FindObjectFactory(factoryKey)) made = factory(stream);
  } else {
    made = CreateSymbolForClassCode(classToken);
  }
  // An object of a class the program does not know is kept as it was read.
  if (!made) made = foundation::TryNew<CShapeSymbol>(stream::TOKEN_OBJECT);
  if (!made) {
    stream.LeaveObject();
    stream.SetError(stream::STREAMERR_MEMORY);
    return 0;
  }
  CSymbol* object = made.release();
  // Held before Read, so that references taken and dropped during the reading cannot destroy the
  // object. When reading fails, this reference lets go of it on return.
  foundation::SharedRef<CSymbol> hold(object);
  const int16_t read = object->Read(stream);
  // The entry is left before the links are settled, because they may only be made to an object
  // that is no longer being read.
  stream.LeaveObject();
  if (!FinishObjectRead(stream, number, *object, read)) {
    stream.NoteFailedObject(classToken, object->Type());
    return 0;
  }
  out = hold;
  return 1;
}

int16_t FinishObjectRead(CDrawingStream& stream, int32_t number, CSymbol& object, int16_t read) {
  // Without a positive number nothing can refer to the object, so there are no links to settle and
  // no table entry to drop.
  if (number <= 0) return read;
  if (!SettleLinks(stream, number, read ? &object : nullptr)) {
    stream.SetError(stream::STREAMERR_MEMORY);
    // A failed link fails the whole object, which then leaves the reference table below.
    read = 0;
  }
  if (!read) stream.DropReference(number, &object);
  return read;
}

int16_t ReadSymbolList(CDrawingStream& stream, SharedList<CSymbol>& list) {
  uint32_t token;
  for (;;) {
    if (!stream::ReadToken(stream, token)) return 0;
    if (token == stream::TOKEN_SYMBOL_LIST_END) return 1;
    if (token != stream::TOKEN_OBJECT) {
      stream::SkipToEndToken(stream, token);
      continue;
    }
    foundation::SharedRef<CSymbol> symbol;
    if (!ReadObject(stream, symbol)) return 0;
    // A back reference that names nothing adds no entry, and the list goes on.
    if (!symbol) continue;
    if (!list.InsertSharedInList(nullptr, const_cast<CSymbol*>(symbol.Get()))) {
      stream.SetError(stream::STREAMERR_MEMORY);
      return 0;
    }
  }
}

int16_t WriteSymbolList(CDrawingStream& stream, const SharedList<CSymbol>& list) {
  if (!stream::WriteToken(stream, stream::TOKEN_SYMBOL_LIST)) return 0;
  for (auto pos = list.GetHeadPosition(); pos; pos = SharedList<CSymbol>::Next(pos)) {
    const CSymbol* symbol = SharedList<CSymbol>::GetAt(pos);
    // Null entries write nothing, yet the callback below still runs for them. A symbol that fails
    // ends the writing without the list's end token.
    if (symbol && !symbol->Write(stream)) {
      stream.NoteFailedObject(symbol->ClassCode(), symbol->Type());
      return 0;
    }
    if (const auto written =
            foundation::LookupTaskHandlerAs<SymbolWrittenCallback>(kSymbolWrittenKey))
      written();
  }
  return stream::WriteToken(stream, stream::TOKEN_SYMBOL_LIST_END);
}

}  // namespace document
