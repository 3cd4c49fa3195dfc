// OLE calls between processes. A client whose class has no server in its own
// process starts the program the registration database names for it with the
// arguments "-Embedding" and a socket name; the program connects to that socket
// and serves the broker's calls from its own in-process servers. The socket lives
// in a folder only the user may enter, and each side serves a peer only when it
// runs as the same user.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace platform {

// The server program's side: connects to the client that started it, given the
// socket name that followed "-Embedding". False (and nothing is served) when the
// name is not one the client makes, or the peer is not this user's.
PLATFORM_API bool ConnectOleClient(std::string_view socketName);
// Called once a server program's client has gone (it said goodbye, or its socket
// closed), after the program was told to close the objects it kept open for it.
PLATFORM_API void SetOleClientGoneHandler(void (*handler)());
// Whether the word is a socket name as the client passes it.
PLATFORM_API bool IsOleSocketName(std::string_view word);

// Serves the messages that arrived on every connection, waiting up to timeoutMs
// for the first (0: only what is there). A client gets its servers' notifications
// this way; a server program its client's calls (the message loop does it too
// while it waits). False when no connection is left.
PLATFORM_API bool ServeOleConnections(int timeoutMs);
// The client's side: tells each started server program to finish, and reaps it
// (ended by force when it does not finish in time).
PLATFORM_API void CloseOleConnections();
// How long a call waits for its answer before the peer counts as hung and the
// connection is closed (10 s by default); the previous value.
PLATFORM_API int SetOleCallTimeout(int milliseconds);

}  // namespace platform
