/*
 * Turns a property list into tokens and records and back. The writer goes through the map in key
 * order and picks each entry's begin token from the kind of its key and value. The reader collects
 * an entry's key and value first and stores them at the end token, through the setters of
 * PropertyList or, for named entries, through the ByName functions, which turn a name into a key
 * of the current task. The section and block functions differ only in the tokens they put around
 * the same list.
 */
#include "document/propertystream.h"

#include "foundation/byteorder.h"
#include "foundation/taskregistry.h"
#include "stream/drawingstream.h"
#include "stream/tokens.h"

namespace document {

using stream::CDrawingStream;

namespace {

constexpr uint16_t kFlagLocked = 1;
constexpr uint16_t kFlagShown = 2;

// Shown and not locked is what a new PropertyList starts with, so leaving these flags out of the
// stream loses nothing when the list is read into a new one.
bool IsDefaultFlags(uint16_t flags) {
  return (flags & kFlagLocked) == 0 && (flags & kFlagShown) != 0;
}

int16_t WriteText(CDrawingStream& stream, uint32_t record, const std::string& text) {
  return stream::WriteRecord(stream, record, text.data(), static_cast<uint32_t>(text.size()));
}

int16_t WriteWord(CDrawingStream& stream, uint32_t record, uint16_t value) {
  uint8_t bytes[2];
  foundation::PutLe16(bytes, value);
  return stream::WriteRecord(stream, record, bytes, 2);
}

// One part of an entry: a text of the record's length, or a word at its start.
struct EntryField {
  // Set only once a usable record was read; ReadEntry drops the entry when either part lacks it.
  bool present = false;
  std::string text;
  uint16_t number = 0;
};

int16_t ReadEntryField(CDrawingStream& stream, bool isText, EntryField& field) {
  uint32_t length;
  if (!stream::ReadU32(stream, length)) return 0;
  if (isText) {
    if (!stream::ReadTextString(stream, length, field.text)) return 0;
    field.present = true;
    return 1;
  }
  // Too short for a word: the record is passed over and the field stays absent, which does not
  // count as a failure.
  if (length < 2) return stream.Skip(length);
  if (!stream::ReadU16(stream, field.number)) return 0;
  field.present = true;
  return stream::SkipRecordRest(stream, length, 2);
}

// Picks the setter by the kinds of key and value. An entry that cannot be kept, though nothing
// failed, gives 1 so that reading goes on; a 0 from a setter sets the stream's error and ends the
// reading.
int16_t StoreEntry(CDrawingStream& stream, bool named, bool isText, const EntryField& key,
                   const EntryField& value, PropertyList& list) {
  int16_t stored;
  // Without a registry there is no name list: named entries cannot be kept.
  if (named && !foundation::GetTaskRegistry()) return 1;
  if (named) {
    stored = isText ? SetPropertyTextByName(key.text, value.text.c_str(), list)
                    : SetPropertyNumberByName(key.text, static_cast<int16_t>(value.number), list);
  } else if (isText) {
    stored = list.SetPropertyText(value.text.c_str(), key.number);
    // The flag properties take no text: such an entry is passed over.
    if (key.number == PROP_LOCKED || key.number == PROP_SHOWN) stored = 1;
  } else {
    // Goes through SetProperty, so an entry with key 1 or 2 changes a flag bit and not the map.
    stored = list.SetProperty(key.number, static_cast<int16_t>(value.number));
  }
  if (!stored) stream.SetError(stream::STREAMERR_MEMORY);
  return stored;
}

// Key and value may come in either order, since nothing is stored before the end token. The begin
// token fixes both kinds: named decides how the key is read, isText how the value is read.
int16_t ReadEntry(CDrawingStream& stream, uint32_t begin, PropertyList& list) {
  const bool named =
      begin == stream::TOKEN_PROPERTY_NAMED_TEXT || begin == stream::TOKEN_PROPERTY_NAMED_NUMBER;
  const bool isText =
      begin == stream::TOKEN_PROPERTY_NAMED_TEXT || begin == stream::TOKEN_PROPERTY_ID_TEXT;
  EntryField key, value;
  uint32_t token;
  for (;;) {
    if (!stream::ReadToken(stream, token)) return 0;
    if (token == stream::EndTokenOf(begin)) break;
    if (token == stream::RECORD_PROPERTY_KEY) {
      if (!ReadEntryField(stream, named, key)) return 0;
    } else if (token == stream::RECORD_PROPERTY_VALUE) {
      if (!ReadEntryField(stream, isText, value)) return 0;
    } else {
      stream::SkipToEndToken(stream, token);
    }
  }
  if (!key.present || !value.present) return 1;
  return StoreEntry(stream, named, isText, key, value, list);
}

// Reads tokens up to end, a property list at its begin token; skips everything else.
int16_t ReadWrappedList(CDrawingStream& stream, uint32_t end, PropertyList& list) {
  uint32_t token;
  for (;;) {
    if (!stream::ReadToken(stream, token)) return 0;
    if (token == end) return 1;
    // A second list here adds to the first, as ReadPropertyList does not clear what is there; an
    // equal key replaces the earlier value.
    if (token == stream::TOKEN_PROPERTY_LIST) {
      if (!ReadPropertyList(stream, list)) return 0;
    } else {
      stream::SkipToEndToken(stream, token);
    }
  }
}

}  // namespace

int16_t WritePropertyList(CDrawingStream& stream, const PropertyList& list) {
  const PropertyList::Map* entries = list.Entries();
  const uint16_t flags = list.FlagWord();
  // Succeeds without writing a token. The section and block writers then produce just their begin
  // and end tokens, which ReadWrappedList accepts.
  if ((!entries || entries->empty()) && IsDefaultFlags(flags)) return 1;
  if (!stream::WriteToken(stream, stream::TOKEN_PROPERTY_LIST)) return 0;
  if (!IsDefaultFlags(flags) &&
      !WriteWord(stream, stream::RECORD_PROPERTY_FLAGS, flags & (kFlagLocked | kFlagShown))) {
    return 0;
  }
  if (entries) {
    for (const auto& [key, value] : *entries) {
      const bool named = (key >> 16) != 0;
      const uint32_t begin = named ? (value.isText ? stream::TOKEN_PROPERTY_NAMED_TEXT
                                                   : stream::TOKEN_PROPERTY_NAMED_NUMBER)
                                   : (value.isText ? stream::TOKEN_PROPERTY_ID_TEXT
                                                   : stream::TOKEN_PROPERTY_ID_NUMBER);
      if (!stream::WriteToken(stream, begin)) return 0;
      if (named) {
        // The key is an entry of the current task's name list, so the name itself is written and
        // the reader looks up a key of its own. A key without a name makes the write fail with the
        // list already begun.
        std::string name;
        if (!foundation::LookupTaskTable(key, name)) return 0;
        if (!WriteText(stream, stream::RECORD_PROPERTY_KEY, name)) return 0;
      } else if (!WriteWord(stream, stream::RECORD_PROPERTY_KEY, static_cast<uint16_t>(key))) {
        return 0;
      }
      const int16_t wrote = value.isText
                                ? WriteText(stream, stream::RECORD_PROPERTY_VALUE, value.text)
                                : WriteWord(stream, stream::RECORD_PROPERTY_VALUE,
                                            static_cast<uint16_t>(value.number));
      if (!wrote || !stream::WriteToken(stream, stream::EndTokenOf(begin))) return 0;
    }
  }
  return stream::WriteToken(stream, stream::TOKEN_PROPERTY_LIST_END);
}

// The begin token must have been read already. The list changes as the tokens come in, so after a
// 0 the entries read before the failure are still in it.
int16_t ReadPropertyList(CDrawingStream& stream, PropertyList& list) {
  uint32_t token;
  for (;;) {
    if (!stream::ReadToken(stream, token)) return 0;
    switch (token) {
      case stream::TOKEN_PROPERTY_LIST_END:
        return 1;
      case stream::RECORD_PROPERTY_FLAGS: {
        uint32_t length;
        if (!stream::ReadU32(stream, length)) return 0;
        uint32_t consumed = 0;
        // The first word of the record holds the flags and the rest is skipped: of 5 bytes, 2 are
        // read and 3 passed over. A shorter record leaves the flags alone.
        if (length >= 2) {
          uint16_t flags;
          if (!stream::ReadU16(stream, flags)) return 0;
          list.SetFlagWord(flags & (kFlagLocked | kFlagShown));
          consumed = 2;
        }
        if (!stream::SkipRecordRest(stream, length, consumed)) return 0;
        break;
      }
      case stream::TOKEN_PROPERTY_NAMED_TEXT:
      case stream::TOKEN_PROPERTY_NAMED_NUMBER:
      case stream::TOKEN_PROPERTY_ID_TEXT:
      case stream::TOKEN_PROPERTY_ID_NUMBER:
        if (!ReadEntry(stream, token, list)) return 0;
        break;
      default:
        stream::SkipToEndToken(stream, token);
        break;
    }
  }
}

int16_t WritePropertySection(CDrawingStream& stream, const PropertyList& list) {
  return stream::WriteToken(stream, stream::TOKEN_PART_PROPERTIES) &&
         WritePropertyList(stream, list) &&
         stream::WriteToken(stream, stream::TOKEN_PART_PROPERTIES_END);
}

int16_t ReadPropertySection(CDrawingStream& stream, PropertyList& list) {
  return ReadWrappedList(stream, stream::TOKEN_PART_PROPERTIES_END, list);
}

int16_t WritePropertyBlock(CDrawingStream& stream, const PropertyList& list) {
  return stream::WriteToken(stream, stream::TOKEN_PROPERTY_BLOCK) &&
         WritePropertyList(stream, list) &&
         stream::WriteToken(stream, stream::TOKEN_PROPERTY_BLOCK_END);
}

int16_t ReadPropertyBlock(CDrawingStream& stream, PropertyList& list) {
  return ReadWrappedList(stream, stream::TOKEN_PROPERTY_BLOCK_END, list);
}

int16_t SetPropertyTextByName(const std::string& name, const char* text, PropertyList& list) {
  const uint32_t key = foundation::FindPropertyName(name, true);
  // Key 0 stands for no key, and nothing is stored. A null text goes on to SetPropertyText, which
  // removes the property.
  return key ? list.SetPropertyText(text, key) : 0;
}

int16_t SetPropertyNumberByName(const std::string& name, int16_t number, PropertyList& list) {
  const uint32_t key = foundation::FindPropertyName(name, true);
  return key ? list.StorePropertyNumber(key, number) : 0;
}

int16_t GetPropertyTextByName(const std::string& name, std::string& text,
                              const PropertyList& list) {
  const uint32_t key = foundation::FindPropertyName(name, false);
  return key ? list.GetPropertyText(key, text) : 0;
}

bool GetPropertyKeyName(uint32_t key, std::string& name) {
  return foundation::LookupTaskTable(key, name);
}

}  // namespace document
