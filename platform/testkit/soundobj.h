// A test server class for the OLE broker: "SoundObj" (described as "Sound",
// verbs "&Play" and "&Edit"), whose objects a test drives from the server's
// side: it gives them a presentation, changes and closes them, and puts one on
// the clipboard as another program would after Copy.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/olebroker.h"

namespace testkit {

class CSoundObjServer : public platform::COleBrokerServer {
 public:
  // Registers the class with the broker and enters it in the registration
  // database; the destructor takes it out of the broker.
  CSoundObjServer();
  ~CSoundObjServer() override;

  OLESTATUS CreateNew(LPOLEOBJECT object) override;
  OLESTATUS DoVerb(LPOLEOBJECT object, UINT verb) override;
  // A link's source is a file whose bytes are the sound: missing, OLE_ERROR_OPEN.
  OLESTATUS UpdateLink(LPOLEOBJECT object) override;
  void Closing(LPOLEOBJECT object) override;

  // The server's user draws the sound at xExtent x yExtent hundredths of a
  // millimetre: the object gets the presentation and its client OLE_CHANGED.
  void Edit(LPOLEOBJECT object, int16_t xExtent, int16_t yExtent);
  // The server's window closes: OLE_CLOSED.
  void Close(LPOLEOBJECT object);
  // Puts an object on the clipboard as the server would: "Native", "OwnerLink",
  // the picture and, with a document, "ObjectLink" naming it. TRUE on success.
  bool CopyToClipboard(HWND owner, const std::string& native, int16_t xExtent, int16_t yExtent,
                       const std::string& document = "");

  // The picture of a sound: a loudspeaker in the box (0, 0, xExtent, yExtent).
  static HMETAFILE MakePicture(int16_t xExtent, int16_t yExtent);

  // What was asked of the server, "verb 0" ... and "closing".
  std::vector<std::string> calls;
  OLESTATUS verbStatus = OLE_OK;
};

}  // namespace testkit
