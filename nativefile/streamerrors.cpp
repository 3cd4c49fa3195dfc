/*
 * Turns the severity and kind of a stream error into a message box, except for the codes that show
 * nothing and the older-format code, which only sets a flag for the opener.
 */
#include "nativefile/streamerrors.h"

#include "foundation/format.h"
#include "foundation/taskregistry.h"
#include "stream/drawingstream.h"

namespace nativefile {
namespace {

// Stays set until ClearOlderFormatFlag, so it has to be cleared before each read it is to tell
// about.
bool g_olderFormat = false;

constexpr uint16_t kExclamationStyle = 48;

}  // namespace

StreamErrorMessage StreamErrorMessageOf(uint16_t severity, uint16_t kind) {
  switch (stream::MakeStreamError(severity, kind)) {
    // A message number of 0 makes ReportStreamError return without a box.
    case stream::STREAMERR_OLDER_FORMAT:
    case stream::STREAMERR_SKIPPED:
    case stream::STREAMERR_OLE_RESTORE:
    case stream::STREAMERR_CLOSE:
      return {0, 0};
    case stream::STREAMERR_MINOR_VERSION:
      return {28700, 20025};
    case stream::STREAMERR_UNKNOWN_METHOD:
      return {28701, 20026};
    case stream::STREAMERR_IO:
      return {28702, 20027};
    case stream::STREAMERR_MEMORY:
      return {28703, 20028};
    case stream::STREAMERR_TOO_BIG_FOR_OLE:
      return {28715, 20088};
    case stream::STREAMERR_ABORTED:
      return {28705, 20030};
    case stream::STREAMERR_NEWER_VERSION:
      return {28704, 20029};
    // A pair not named above still shows something: (2, 99) gives message 28706.
    default:
      return {28706, 20031};
  }
}

void ReportStreamError(uint16_t severity, uint16_t kind) {
  // Handled before the message is looked up, because the 0 given for this code would end the
  // report without setting the flag.
  if (stream::MakeStreamError(severity, kind) == stream::STREAMERR_OLDER_FORMAT) {
    g_olderFormat = true;
    return;
  }
  const StreamErrorMessage message = StreamErrorMessageOf(severity, kind);
  if (!message.messageId) return;
  foundation::ShowMessageFmt(message.messageId, foundation::FormatArg(),
                             static_cast<int16_t>(message.helpNumber), kExclamationStyle, 0);
}

void RegisterStreamErrorReport() {
  foundation::RegisterHandlerAs(stream::kStreamErrorKey, &ReportStreamError);
}

bool OlderFormatFlag() {
  return g_olderFormat;
}

void ClearOlderFormatFlag() {
  g_olderFormat = false;
}

void SetOlderFormatFlag() {
  g_olderFormat = true;
}

}  // namespace nativefile
