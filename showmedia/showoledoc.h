// The show's one client document of embedded objects: registered with the OLE client library
// while a show runs or is written, and revoked afterwards with its items.
#pragma once

#include "showmedia/showoleitem.h"

namespace showmedia {

// The program's show document.
CShowClientDoc& ShowOleDocument();
// Registers the document under the class and document names (an empty text stands for
// "Untitled"); when it is registered already only the new document name is announced. A
// failure is reported and the caller goes on. Records read from a show join the document.
void RegisterShowOleDocument(const char* application, const char* document);
// Deletes the document's items and revokes it.
void RevokeShowOleDocument();

}  // namespace showmedia
