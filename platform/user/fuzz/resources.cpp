// Bitmap, icon, cursor and accelerator resources from outside (the resources of modules the
// program loads) loaded, drawn or used, and freed: nothing is read past a resource, a drawing
// stays on its DC, and nothing is left behind, however often they are loaded.
//
// Input: the kind (0 a bitmap, 1 an icon, 2 a cursor, 3 an accelerator table), then for a
// bitmap or an accelerator table the resource; for an icon or a cursor the group directory's
// length (16 bits), the directory, then its images one after another, each a 16-bit length
// and its bytes, which are the module's images 1, 2, ... in that order.
#include <algorithm>
#include <string>
#include <vector>

#include "buildtools/fuzz/fuzzkit.h"
#include "platform/module.h"
#include "win/windows.h"

namespace {

constexpr uint16_t kBitmap = 2, kIcon = 3, kCursor = 1, kGroupIcon = 14, kGroupCursor = 12,
                   kAccelerators = 9;

// A module whose resources are those of the current input, registered for the one input and
// unregistered after it, as a library the program loads and frees.
class InputModule {
 public:
  void Add(uint16_t type, uint16_t id, std::string_view bytes) {
    m_bytes.emplace_back(bytes);
    m_entries.push_back({type, nullptr, id, nullptr, 0, nullptr, 0});
  }
  HINSTANCE Register() {
    for (size_t i = 0; i < m_entries.size(); ++i) {
      m_entries[i].data = reinterpret_cast<const uint8_t*>(m_bytes[i].data());
      m_entries[i].size = uint32_t(m_bytes[i].size());
    }
    m_info = {platform::kModuleInfoVersion, "FUZZIMAGES", m_entries.data(),
              uint32_t(m_entries.size()),   nullptr,      0};
    m_instance = platform::RegisterModule(&m_info);
    return m_instance;
  }
  ~InputModule() {
    if (m_instance) platform::UnregisterModule(m_instance);
  }

 private:
  std::vector<std::string> m_bytes;
  std::vector<platform::ResourceEntry> m_entries;
  platform::ModuleInfo m_info{};
  HINSTANCE m_instance = 0;
};

// A 64 x 64 colour bitmap selected into a memory DC, for the images to be drawn onto.
struct Canvas {
  HDC dc = CreateCompatibleDC(0);
  HBITMAP bitmap = CreateBitmap(64, 64, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  ~Canvas() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
};

void UseBitmap(HINSTANCE module) {
  HBITMAP bitmap = LoadBitmap(module, MAKEINTRESOURCE(1));
  if (!bitmap) return;
  BITMAP info{};
  FUZZ_CHECK(GetObject(bitmap, sizeof info, &info) == sizeof info);
  FUZZ_CHECK(info.bmWidth > 0 && info.bmHeight > 0);
  Canvas canvas;
  HDC source = CreateCompatibleDC(canvas.dc);
  HGDIOBJ old = SelectObject(source, bitmap);
  FUZZ_CHECK(old != 0);
  BitBlt(canvas.dc, -3, 5, 70, 70, source, 0, 0, SRCCOPY);
  // Shrunk as a preview would show it, from a corner of a size a preview takes.
  StretchBlt(canvas.dc, 0, 0, 64, 64, source, 0, 0, std::min<int>(info.bmWidth, 512),
             std::min<int>(info.bmHeight, 512), SRCCOPY);
  SelectObject(source, old);
  DeleteDC(source);
  FUZZ_CHECK(DeleteObject(bitmap));
}

void UseIcon(HINSTANCE module, bool cursor) {
  HICON image =
      cursor ? LoadCursor(module, MAKEINTRESOURCE(1)) : LoadIcon(module, MAKEINTRESOURCE(1));
  if (!image) return;
  // A second load shares the first one's handle.
  FUZZ_CHECK((cursor ? LoadCursor(module, MAKEINTRESOURCE(1))
                     : LoadIcon(module, MAKEINTRESOURCE(1))) == image);
  Canvas canvas;
  FUZZ_CHECK(DrawIcon(canvas.dc, 7, -9, image));
  if (cursor) {
    HCURSOR before = SetCursor(image);
    SetCursor(before);
  }
  FUZZ_CHECK(DestroyIcon(image) && DestroyIcon(image));
}

void UseAccelerators(HINSTANCE module) {
  HACCEL table = LoadAccelerators(module, MAKEINTRESOURCE(1));
  if (!table) return;
  HWND owner = CreateWindow("static", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  FUZZ_CHECK(owner);
  const UINT messages[] = {WM_KEYDOWN, WM_SYSKEYDOWN, WM_CHAR, WM_SYSCHAR};
  for (const UINT message : messages) {
    for (const WPARAM key :
         {WPARAM('O'), WPARAM('o'), WPARAM(VK_F1), WPARAM(VK_DELETE), WPARAM(0)}) {
      MSG msg{owner, message, key, 0, 0, {0, 0}};
      TranslateAccelerator(owner, table, &msg);
    }
  }
  // The commands it posted, and whatever else is queued, up to a bound.
  MSG msg{};
  for (int n = 0; n < 1000 && PeekMessage(&msg, 0, 0, 0, PM_REMOVE); ++n) DispatchMessage(&msg);
  DestroyWindow(owner);
  DestroyAcceleratorTable(table);
}

void Run(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  fuzzkit::Input in(data, size);
  const uint8_t kind = in.U8() & 3;
  InputModule module;
  if (kind == 0) {
    module.Add(kBitmap, 1, in.Rest());
  } else if (kind == 3) {
    module.Add(kAccelerators, 1, in.Rest());
  } else {
    const bool cursor = kind == 2;
    module.Add(cursor ? kGroupCursor : kGroupIcon, 1, in.Bytes(in.U16()));
    for (uint16_t id = 1; in.Remaining() > 0 && id < 64; ++id)
      module.Add(cursor ? kCursor : kIcon, id, in.Bytes(in.U16()));
  }
  HINSTANCE instance = module.Register();
  if (!instance) return;
  if (kind == 0) {
    UseBitmap(instance);
  } else if (kind == 3) {
    UseAccelerators(instance);
  } else {
    UseIcon(instance, kind == 2);
  }
}

// The resources of a module the build compiled from a resource script, as seeds: every
// bitmap, icon, cursor and accelerator table it holds.
void SeedsOfModule(const char* name, fuzzkit::Seeds& seeds) {
  const platform::ModuleInfo* info = platform::GetModuleInfo(platform::FindModule(name));
  if (!info) return;
  const auto find = [&](uint16_t type, uint16_t id) -> const platform::ResourceEntry* {
    for (uint32_t k = 0; k < info->resourceCount; ++k) {
      const platform::ResourceEntry& e = info->resources[k];
      if (e.typeId == type && !e.typeName && e.nameId == id && !e.name) return &e;
    }
    return nullptr;
  };
  for (uint32_t k = 0; k < info->resourceCount; ++k) {
    const platform::ResourceEntry& e = info->resources[k];
    const std::string_view bytes(reinterpret_cast<const char*>(e.data), e.size);
    const std::string label = std::string(name) + "-" + std::to_string(k);
    if (e.typeName) continue;
    if (e.typeId == kBitmap || e.typeId == kAccelerators) {
      fuzzkit::Writer w;
      w.U8(e.typeId == kBitmap ? 0 : 3).Bytes(bytes);
      seeds.push_back({label, w.Str()});
    } else if ((e.typeId == kGroupIcon || e.typeId == kGroupCursor) && e.size >= 6) {
      // The directory's images become images 1, 2, ... of the input.
      const bool cursor = e.typeId == kGroupCursor;
      std::string directory(bytes);
      const uint16_t count = uint16_t(uint8_t(directory[4]) | uint8_t(directory[5]) << 8);
      fuzzkit::Writer images;
      for (uint16_t n = 0; n < count && 6u + 14u * n + 14u <= directory.size(); ++n) {
        const size_t at = 6u + 14u * n + 12u;
        const uint16_t id = uint16_t(uint8_t(directory[at]) | uint8_t(directory[at + 1]) << 8);
        const platform::ResourceEntry* image = find(cursor ? kCursor : kIcon, id);
        if (!image) continue;
        directory[at] = char(n + 1);
        directory[at + 1] = 0;
        images.U16(uint16_t(image->size))
            .Bytes(std::string_view(reinterpret_cast<const char*>(image->data), image->size));
      }
      fuzzkit::Writer w;
      w.U8(cursor ? 2 : 1).U16(uint16_t(directory.size())).Bytes(directory).Bytes(images.Str());
      seeds.push_back({label, w.Str()});
    }
  }
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  fuzzkit::Start();
  SeedsOfModule("USERTESTS", seeds);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
