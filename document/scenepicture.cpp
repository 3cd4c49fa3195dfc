#include <memory>

#include "document/metafilesymbol.h"
#include "document/shapesymbol.h"
#include "foundation/alloc.h"
#include "foundation/byteorder.h"
#include "foundation/taskregistry.h"
#include "stream/drawingstream.h"

namespace document {

namespace {

// Set while a scene is converted: the symbols the library gives back are read through the
// same reader, and a scene among them is kept as it is instead of being converted again.
bool g_converting = false;

}  // namespace

int16_t CScenePicture::Read(stream::CDrawingStream& stream) {
  const uint8_t* head = stream.PeekBlock(4);
  if (!head) return 0;
  const auto number = static_cast<int32_t>(foundation::Le32(head));
  CScenePlaceholder* fresh = foundation::TryNewShared<CScenePlaceholder>();
  if (!fresh) {
    stream.SetError(stream::STREAMERR_MEMORY);
    return 0;
  }
  const foundation::SharedRef<CScenePlaceholder> scene(fresh);
  // The placeholder enters itself under the scene's number.
  if (!fresh->Read(stream)) {
    stream.DropReference(number, scene.Get());
    return 0;
  }
  m_sceneData = scene;

  SharedList<CSymbol> converted;
  bool done = false;
  const auto conversion = foundation::LookupTaskHandlerAs<SceneConversion>(kSceneConversionKey);
  if (conversion && !g_converting) {
    g_converting = true;
    done = conversion(*scene, converted);
    g_converting = false;
  }
  if (done) {
    for (auto pos = converted.GetHeadPosition(); pos; pos = SharedList<CSymbol>::Next(pos)) {
      if (!AppendChild(SharedList<CSymbol>::GetAt(pos))) {
        done = false;
        break;
      }
    }
    if (!done) EditChildren().ReleaseListItems();
  }
  if (done) {
    // Later back references to the scene name the picture that stands for it.
    if (number > 0 && !stream.StoreReference(number, this)) return 0;
    return 1;
  }
  if (!AppendChild(scene.Get())) {
    stream.SetError(stream::STREAMERR_MEMORY);
    return 0;
  }
  SetShown(0);
  return 1;
}

}  // namespace document
