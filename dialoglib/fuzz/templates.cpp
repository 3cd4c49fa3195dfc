// Dialog templates (resource type 256) from any module: the counting pass and
// every record the reader accepts, unresolved and resolved against a module
// that names every class word, with the creation-data checks and copies. No
// read may leave the input (it is copied to a buffer of exactly its size) and
// every string handed out ends within it.
//
// Input: the template's bytes. Its seeds are templates written field by field
// as the resource compiler writes them.
#include <cstring>
#include <string>
#include <vector>

#include "buildtools/fuzz/fuzzkit.h"
#include "dialoglib/templateitem.h"

namespace {

using namespace quilmar;

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

class AnyModule : public TemplateModule {
 public:
  const char* ClassName(int16_t classWord) override {
    const char* builtin = BuiltinClassName(classWord);
    return builtin ? builtin : classWord > 0 ? "REGISTERED" : nullptr;
  }
  uint16_t FindResource(uint16_t type, uint16_t name) override { return uint16_t(type ^ name); }
};

// One record as the resource compiler writes it: the header, the text, then
// the parts the flags announce.
void Item(fuzzkit::Writer& w, int16_t kind, int16_t classWord, uint16_t flags, int16_t cx,
          int16_t cy, uint32_t style, uint16_t id, const char* text) {
  w.U16(uint16_t(kind)).U16(uint16_t(classWord)).U8(0).U8(0).U8(1).U8(0).U16(flags);
  w.U16(uint16_t(-1)).U16(uint16_t(-1)).U16(0).U16(0).U16(0).U16(0);
  w.U16(uint16_t(cx)).U16(uint16_t(cy)).U16(18601).U16(31103).U16(0).U32(style).U16(id);
  w.Text(text);
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  fuzzkit::Writer smallest;
  Item(smallest, TIK_DIALOG, -27, 0, 0, 0, 0, 0, "");
  smallest.U16(TIK_END);
  seeds.push_back({"dialog-and-end", smallest.Str()});

  // The toolbox row: eight super push buttons with creation data of kind 4.
  fuzzkit::Writer row;
  Item(row, TIK_DIALOG, -1, TIF_OWNWINDOW | TIF_KEEPSPACE, 0, 0, 0x42000000, 0, "");
  for (uint16_t i = 0; i < 8; ++i) {
    Item(row, TIK_CONTROL, -31, 0x280F, 32, 26, 0x50008012, uint16_t(537 + i), "U#0;D#1");
    row.U16(kInlineDataTag).U16(18).U16(2).U16(4).U16(1000).U16(32).U16(26).U16(i);
    row.U16(0).U16(0).U16(0);
  }
  row.U16(TIK_END);
  seeds.push_back({"toolbox-row", row.Str()});

  // Every optional part, a group and the class words that add style bits.
  fuzzkit::Writer parts;
  Item(parts, TIK_DIALOG, -1, 0, 0, 0, 0, 0, "Parts");
  Item(parts, TIK_GROUP, -2, TIF_SAMEWIDTH, 0, 0, 0, 0, "Box");
  Item(parts, TIK_CONTROL, 14, TIF_MENU, 0, 0, 0, 101, "");
  parts.U16(kMenuIdTag).U16(7);
  Item(parts, TIK_CONTROL, 0, TIF_CLASSNAME | TIF_MENU | TIF_CREATEDATA, 0, 0, 0, 102, "");
  parts.Text("ZEVIVI:PALETTE").U16(kMenuNameTag).Text("MYMENU");
  parts.U16(kResourceDataTag).U16(256).U16(2);
  Item(parts, TIK_CONTROL, -10, TIF_CREATEDATA, 0, 0, 0, 103, "");
  parts.U16(kInlineDataTag).U16(0);
  Item(parts, TIK_CONTROL, -28, TIF_CREATEDATA, 0, 0, 0, 104, "");
  parts.U16(kInlineDataTag).U16(10).U16(360).U16(0).U16(90).U16(45).U16(15);
  parts.U16(TIK_END);
  Item(parts, TIK_CONTROL, -15, 0, 0, 8, 0, 0, "");
  parts.U16(TIK_END);
  seeds.push_back({"every-part", parts.Str()});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  const std::vector<uint8_t> bytes(data, data + size);
  const uint32_t length = uint32_t(size > 0xFFFFFFFFu ? 0xFFFFFFFFu : size);
  uint16_t items = 0;
  TemplateCheck check;
  uint16_t records = CountTemplateItems(bytes.data(), length, &items, &check);
  Check(records == 0 ? check.fault != TemplateFault::None : items < records);
  AnyModule module;
  for (TemplateModule* m :
       {static_cast<TemplateModule*>(nullptr), static_cast<TemplateModule*>(&module)}) {
    TemplateCursor cursor{bytes.data(), length};
    DialogTemplateItem item;
    TemplateItemParts parts;
    uint32_t read = 0;
    while (ReadTemplateItem(m, cursor, item, parts)) {
      Check(item.size > 0 && read + item.size <= length &&
            cursor.remaining == length - read - item.size);
      read += item.size;
      Check(std::strlen(item.text) < length);
      if (parts.className) (void)std::strlen(parts.className);
      if (parts.menu.name) Check(std::strlen(parts.menu.name) < length);
      if (parts.data.isInline) {
        (void)CheckCreateData(item.classWord, parts.data.bytes, parts.data.count);
        std::vector<uint8_t> copy = CreateDataCopy(parts.data.bytes, parts.data.count);
        Check(copy.size() >= kCreateDataCopySize && copy.size() >= parts.data.count);
        Check(std::memcmp(copy.data(), parts.data.bytes, parts.data.count) == 0);
      }
    }
    Check(cursor.remaining == length - read);
  }
  return 0;
}
