// The library's export for the editor's 3D scenes.
#include "renderlib/include/trellic.h"
#include "renderlib/sceneconvert.h"

extern "C" HGLOBAL READANDCONVERT3DSCENE(HGLOBAL symbols) {
  return renderlib::ReadAndConvertSceneBlock(symbols);
}
