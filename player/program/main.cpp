// The player program: the show appended to this executable runs, and the program ends with it.
#include "player/player.h"

int main(int argc, char** argv) {
  player::CVelaroPlayerApp app;
  return AfxWinMain(app, AfxGetInstanceHandle(), AfxBuildCommandLine(argc, argv), SW_SHOWNORMAL);
}
