// VELARO, the slide show player. A standalone show is a copy of the player with the show's
// archive and an eight-byte trailer appended; started, the player finds the show in its own
// executable, realises the colour cube on a palette display, shows the information box on
// request, checks and centres the show on the screen, and runs it full screen, reading each
// slide from the file when the show needs it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/classlib/winapp.h"
#include "showmedia/showarchive.h"
#include "showmedia/showcontainer.h"
#include "win/windows.h"

namespace player {

// Whether the command line asks for the information box: "-i", "-I", "/i" or "/I" as its
// first two characters.
bool WantsInformation(const std::string& commandLine);

// The colour count the information box gives: the show's stored count (16 or 256), or for a
// show stored for all colours (-1), the screen's own: 1 << its bits per pixel, 16777216 from
// 24 bits up.
long InformationColours(int32_t stored, HDC screen);

// Where a show of the size stands on a screen of the size: centred (odd remainders dropped),
// or at the top left with tooLarge set when it is wider or taller than the screen.
POINT ShowOrigin(uint16_t showWidth, uint16_t showHeight, int screenWidth, int screenHeight,
                 bool* tooLarge);

// Reads the show appended to the executable at the path and runs it to its end; 1 when the
// show was loaded (a quit is then queued), 0 when it could not be (the reason was shown).
int16_t VelaroPlayerInitInstance(const std::string& executablePath, const std::string& commandLine);

// The running show's slide loader: the records of the slide (the index clamped to the show's
// slides) read from the show file, each read on its own from the file's start; null when the
// show has no slides or the records cannot be read.
std::unique_ptr<showmedia::CScriptRecList> LoadPlayerSlide(int16_t index);

// The show of a standalone file, its slides then read by LoadPlayerSlide until
// ClosePlayerShow; null (the reason shown) when the file holds no show.
std::unique_ptr<showmedia::CScriptInfo> OpenPlayerShow(const std::string& path, HDC dc);
void ClosePlayerShow();

// How many times the show file was opened (the file stays open while the show runs).
int ShowFileOpens();

class CVelaroPlayerApp : public CWinApp {
 public:
  BOOL InitInstance() override;
};

}  // namespace player
