// The spinner's window text, which any caller can set, used as the format of
// its value: the check, the bounded formatting (into a buffer of exactly the
// size it is given, and the same text as the platform's wsprintf writes for
// a format the check accepts), and a spinner drawing its value and filling
// its edit field with it.
//
// Input: the value (16 bits), the buffer size (8 bits), then the text (at
// most 900 bytes are used).
#include "dialoglib/spinformat.h"

#include <cstring>
#include <string>
#include <vector>

#include "buildtools/fuzz/fuzzkit.h"
#include "dialoglib/library.h"
#include "dialoglib/spinner.h"
#include "platform/module.h"
#include "win/windows.h"

namespace {

using namespace quilmar;

HWND Owner() {
  static HWND owner = [] {
    static platform::ModuleInfo info{
        platform::kModuleInfoVersion, "FUZZSPIN", nullptr, 0, nullptr, 0};
    HINSTANCE instance = platform::RegisterModule(&info);
    FUZZ_CHECK(InitControlLibrary(instance) == 1);
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "FuzzSpinOwner";
    RegisterClass(&wc);
    return CreateWindow("FuzzSpinOwner", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 60, 0, 0, 0,
                        nullptr);
  }();
  return owner;
}

void Pump() {
  MSG m;
  for (int i = 0; i < 200 && PeekMessage(&m, 0, 0, 0, PM_REMOVE); ++i) DispatchMessage(&m);
}

void Run(const uint8_t* data, size_t size) {
  fuzzkit::Input in(data, size);
  const int16_t value = in.S16();
  const size_t bufferSize = in.U8();
  // A window text of one line, up to its first NUL, and short enough that the
  // platform's wsprintf (1024 bytes) holds what it formats.
  std::string text(in.Rest().substr(0, 900));
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ' ';
  const char* format = text.c_str();

  std::vector<char> buffer(bufferSize);
  const size_t n =
      FormatSpinnerValue(format, value, bufferSize ? buffer.data() : nullptr, bufferSize);
  if (bufferSize) {
    FUZZ_CHECK(n < bufferSize);
    FUZZ_CHECK(buffer[n] == 0 && std::strlen(buffer.data()) == n);
  } else {
    FUZZ_CHECK(n == 0);
  }
  char full[1100];
  const size_t length = FormatSpinnerValue(format, value, full, sizeof full);
  if (IsSpinnerFormat(format)) {
    char expected[1100];
    wsprintf(expected, format, int(value));
    FUZZ_CHECK(std::strcmp(full, expected) == 0);
    FUZZ_CHECK(length <= std::strlen(format) + 33);
  } else {
    char expected[16];
    wsprintf(expected, "%d", int(value));
    FUZZ_CHECK(std::strcmp(full, expected) == 0);
  }

  HWND owner = Owner();
  HWND drawn = CreateWindow("QUILMAR:SPINNER", format, WS_CHILD | WS_VISIBLE | SPS_VALUE, 0, 0, 120,
                            24, owner, HMENU(1), 0, nullptr);
  HWND edited =
      CreateWindow("QUILMAR:SPINNER", format, WS_CHILD | WS_VISIBLE | SPS_VALUE | SPS_EDIT, 130, 0,
                   160, 24, owner, HMENU(2), 0, nullptr);
  FUZZ_CHECK(drawn && edited);
  for (HWND s : {drawn, edited}) {
    SendMessage(s, SPM_SETVALUE, WPARAM(value), 0);
    SendMessage(s, QCM_GETMINSIZE, 0, 0);
    UpdateWindow(s);
  }
  Pump();
  char shown[1100] = {};
  GetWindowText(GetDlgItem(edited, kSpinnerEditId), shown, sizeof shown);
  FUZZ_CHECK(std::strcmp(shown, full) == 0);
  DestroyWindow(drawn);
  DestroyWindow(edited);
  Pump();
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  const char* formats[] = {"%d", "%d mm", "%5.1d", "%-8x|", "%#lX%%",
                           "%s", "%99d",  "%d %d", "100%",  "%lu"};
  int16_t value = -7;
  for (const char* f : formats) {
    fuzzkit::Writer w;
    w.U16(uint16_t(value)).U8(12).Bytes(f);
    value = int16_t(value * -3 + 1);
    seeds.push_back({std::string("format-") + std::to_string(seeds.size()), w.Str()});
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
