// The messages of OLE calls between processes: a client's broker asks a server
// program to create, run a verb on, update, rename or release an object, and the
// server answers with the object as it left it or tells of a change on its own.
// Each message is a 32-bit little-endian length and that many bytes, written
// field by field; the reader checks every length against the limits below and
// against what arrived, so a bad message ends the connection and nothing else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace platform {

enum class OleWireKind : uint8_t {
  // From the client to the server.
  kCreate = 1,
  kDoVerb = 2,
  kUpdateLink = 3,
  kClosing = 4,
  kHostNames = 5,
  kDataSet = 6,
  kBye = 7,
  // From the server to the client.
  kReply = 32,
  kNotify = 33,
};

// A clipboard format as it travels: a predefined one by number, a registered one
// by name (its number differs between processes).
struct OleWireFormat {
  uint16_t number = 0;
  std::string name;
  bool operator==(const OleWireFormat&) const = default;
};

// The object as one side knows it.
struct OleWireObject {
  std::string className, topic, item, name, clientName, clientObjectName;
  int32_t type = 0;
  uint32_t updateOption = 0;
  bool open = false;
  std::vector<uint8_t> native;
  bool hasPicture = false;
  int16_t mappingMode = 0, xExtent = 0, yExtent = 0;
  std::vector<uint8_t> bits;                                         // the presentation's metafile
  std::vector<std::pair<OleWireFormat, std::vector<uint8_t>>> data;  // the other formats
  bool operator==(const OleWireObject&) const = default;
};

struct OleWireMessage {
  OleWireKind kind = OleWireKind::kBye;
  uint32_t object = 0;   // the client's number for the object
  uint32_t value = 0;    // a verb, a status or a notification
  OleWireFormat format;  // of kDataSet
  OleWireObject state;
  bool operator==(const OleWireMessage&) const = default;
};

// What one message may hold.
inline constexpr uint32_t kOleWireMaxMessage = 96u << 20;
inline constexpr uint32_t kOleWireMaxName = 4096;
inline constexpr uint32_t kOleWireMaxBlock = 64u << 20;
inline constexpr uint32_t kOleWireMaxFormats = 64;

// The message as it goes on the wire, its length first.
PLATFORM_API std::vector<uint8_t> EncodeOleMessage(const OleWireMessage& message);
// The body of a message (without its length) into message; false when any field
// is cut short, too long, of an unknown kind, or bytes are left over.
PLATFORM_API bool DecodeOleMessage(const uint8_t* body, size_t size, OleWireMessage& message);

// Where a reader takes its bytes from: true with exactly n bytes read.
class COleWireSource {
 public:
  virtual ~COleWireSource() = default;
  virtual bool Read(void* buffer, size_t n) = 0;
};
// One message from the source: its length is checked before anything is kept, and
// the body is taken in pieces so that a length the source does not back costs no
// more than what arrived. False at the end of the source or on a bad message.
PLATFORM_API bool ReadOleMessage(COleWireSource& source, OleWireMessage& message);

}  // namespace platform
