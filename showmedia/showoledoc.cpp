// The show's client document.
#include "showmedia/showoledoc.h"

#include <string>

#include "showmedia/showarchive.h"
#include "showmedia/showcontainer.h"

namespace showmedia {

namespace {

// Holds the program's single OLE client document, registers or renames it, and makes it the one
// that records loaded from a show attach to. Revoking works in the reverse order: loading is
// detached first, then the items are deleted, then the registration is given up.
enum : uint16_t { MSG_REGISTER_FAILED = 5526, MSG_CLOSE_FAILED = 5527, MSG_ITEMS_LEFT = 5528 };
constexpr uint16_t kOleModule = 8;

std::string OrUntitled(const char* text) {
  return text && *text ? std::string(text) : std::string("Untitled");
}

}  // namespace

CShowClientDoc& ShowOleDocument() {
  static CShowClientDoc document;
  return document;
}

void RegisterShowOleDocument(const char* application, const char* document) {
  CShowClientDoc& doc = ShowOleDocument();
  const std::string name = OrUntitled(document);
  if (!doc.IsOpen()) {
    if (!doc.Register(OrUntitled(application).c_str(), name.c_str()))
      ShowShowError(MSG_REGISTER_FAILED, 161, kOleModule, 0, nullptr);
  } else {
    try {
      doc.NotifyRename(name.c_str());
    } catch (const COleException&) {
    }
  }
  // This runs after a failed registration or rename too, so records can still be loaded into the
  // document.
  COleRec::SetLoadDocument(&doc);
}

void RevokeShowOleDocument() {
  CShowClientDoc& doc = ShowOleDocument();
  COleRec::SetLoadDocument(nullptr);
  doc.Close();
  if (!doc.Items().empty()) ShowShowError(MSG_ITEMS_LEFT, 367, kOleModule, 0, nullptr);
  if (doc.IsOpen()) doc.Revoke();
}

}  // namespace showmedia
