// The object frame's writer and reader shared by the symbol classes' stream forms, and the
// door through which they restore a symbol's own fields. Internal to the symbol streams.
#pragma once

#include <cstdint>
#include <memory>

#include "document/objectstream.h"
#include "document/symbol.h"
#include "document/symbolstream.h"
#include "stream/drawingstream.h"
#include "stream/tokens.h"

namespace document {

// The symbol's own fields as the reader restores them.
struct SymbolStreamAccess {
  static geometry::TransformRecord& Transform(CSymbol& s) { return s.m_transform; }
  static const geometry::BoundsL& CachedBounds(const CSymbol& s) { return s.m_bounds; }
  static void SetShapeBounds(CSymbol& s, const geometry::BoundsL& r) {
    s.m_shapeBounds = r;
    s.m_flags &= uint16_t(~SYMFLAG_SHAPE_BOUNDS_STALE);
  }
  static void SetBounds(CSymbol& s, const geometry::BoundsL& r) {
    s.m_bounds = r;
    s.m_flags &= uint16_t(~SYMFLAG_BOUNDS_STALE);
  }
  static void SetLinksBit(CSymbol& s, bool on) {
    if (on) {
      s.m_flags |= SYMFLAG_HAS_LINKS;
    } else {
      s.m_flags &= uint16_t(~SYMFLAG_HAS_LINKS);
    }
  }
  static std::unique_ptr<CSymbol::LinkList>& Links(CSymbol& s) { return s.m_links; }

  // What the body read of the cached rectangles, put back after the rest of the class's
  // body (setting attributes, a shape or an image marks them stale).
  struct Cache {
    uint16_t flags;
    geometry::BoundsL shapeBounds;
    geometry::BoundsL bounds;
  };
  static Cache Take(const CSymbol& s) { return {s.m_flags, s.m_shapeBounds, s.m_bounds}; }
  static void Put(const CSymbol& s, const Cache& c) {
    s.m_flags = c.flags;
    s.m_shapeBounds = c.shapeBounds;
    s.m_bounds = c.bounds;
  }
};

// The frame around a class's body; a shared symbol is numbered, and written in full only the
// first time.
template <class Body>
int16_t WriteSymbolFrame(stream::CDrawingStream& stream, const CSymbol& symbol, uint32_t classToken,
                         uint32_t endToken, Body&& body) {
  int32_t number;
  if (!stream.NumberShared(symbol, number)) return 0;
  if (!stream::WriteToken(stream, stream::TOKEN_OBJECT) ||
      !stream::WriteU32(stream, static_cast<uint32_t>(number)) ||
      !stream::WriteToken(stream, classToken)) {
    return 0;
  }
  if (number >= 0 && !body()) return 0;
  return stream::WriteToken(stream, endToken) &&
         stream::WriteToken(stream, stream::TOKEN_OBJECT_END);
}

// The class's body and what follows it, up to and including 0xC0000051 (ReadSymbolFrame).
template <class IsClass, class Take>
int16_t ReadSymbolFrameBody(stream::CDrawingStream& stream, CSymbol& symbol, IsClass&& isClass,
                            uint32_t endToken, Take&& take) {
  bool bodyRead = false;
  uint32_t token;
  for (;;) {
    if (!stream::ReadToken(stream, token)) return 0;
    if (token == stream::TOKEN_OBJECT_END) return 1;
    if (bodyRead || !isClass(token)) {
      stream::SkipToEndToken(stream, token);
      continue;
    }
    bodyRead = true;
    bool hasCache = false;
    SymbolStreamAccess::Cache cache{};
    for (;;) {
      if (!stream::ReadToken(stream, token)) return 0;
      if (token == endToken) break;
      int16_t taken;
      if (token == TOKEN_SYMBOL_BODY) {
        taken = ReadObjectAttributes(stream, symbol);
        cache = SymbolStreamAccess::Take(symbol);
        hasCache = true;
      } else {
        taken = take(token);
      }
      if (taken == 0) return 0;
      if (taken < 0) stream::SkipToEndToken(stream, token);
    }
    if (hasCache) SymbolStreamAccess::Put(symbol, cache);
  }
}

// From the reference value up to and including 0xC0000051. The first class token that
// isClass accepts opens the body, read up to endToken: the default body is read here, every
// other token goes to take (1 read, 0 failed, -1 not taken: skipped whole). Tokens outside
// the body, and a second body, are skipped whole. A numbered object that is not read as an
// object of its own (a dimension's text inside the dimension) is entered here, so that a back
// reference to it from inside is known to name an object still being read.
template <class IsClass, class Take>
int16_t ReadSymbolFrame(stream::CDrawingStream& stream, CSymbol& symbol, IsClass&& isClass,
                        uint32_t endToken, Take&& take) {
  uint32_t raw;
  if (!stream::ReadU32(stream, raw)) return 0;
  const auto number = static_cast<int32_t>(raw);
  if (number > 0 && !stream.StoreReference(number, &symbol)) {
    stream.SetError(stream::STREAMERR_MEMORY);
    return 0;
  }
  const bool entered = number > 0 && stream.ReadingObject() != number;
  if (entered && !stream.EnterObject(number)) {
    stream.SetError(stream::STREAMERR_IO);
    stream.DropReference(number, &symbol);
    return 0;
  }
  const int16_t read = ReadSymbolFrameBody(stream, symbol, isClass, endToken, take);
  if (!entered) return read;
  stream.LeaveObject();
  return FinishObjectRead(stream, number, symbol, read);
}

}  // namespace document
