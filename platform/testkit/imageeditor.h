// A stand-in outside image editor for the OLE broker: it serves the class "BitmapImage",
// keeps the packed DIB (or bitmap file, for "Native") a client sends, and on the test's
// command inverts it and tells the client it saved, as a user editing and saving would.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/olebroker.h"

namespace testkit {

class CImageEditorStandIn : public platform::COleBrokerServer {
 public:
  // Serves the class in the broker; the destructor stops serving it.
  explicit CImageEditorStandIn(const char* className = "BitmapImage");
  ~CImageEditorStandIn() override;

  OLESTATUS CreateNew(LPOLEOBJECT object) override;
  OLESTATUS DoVerb(LPOLEOBJECT object, UINT verb) override;
  OLESTATUS UpdateLink(LPOLEOBJECT) override { return OLE_ERROR_NOT_LINK; }
  OLESTATUS DataSet(LPOLEOBJECT object, OLECLIPFORMAT format) override;

  // The user inverts every pixel's colour index or colour bits and saves: OLE_SAVED.
  bool InvertAndSave(LPOLEOBJECT object);
  // The editor's window closes: OLE_CLOSED.
  void Close(LPOLEOBJECT object);

  std::vector<std::string> calls;  // "new", "verb 0", "data 8" (the format) ...
  std::vector<LPOLEOBJECT> objects;

 private:
  std::string m_class;
};

}  // namespace testkit
