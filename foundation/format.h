// The program's own printf with positional arguments, its debugger trace line and
// the message box fed from the string table.
//
// Every argument of FormatText is passed by address ("%[1]i" reads the 16-bit
// value that argument 1 points to). Each argument also carries the size of what
// it points to, so that a format string from the string table or a file that asks
// for more than the caller passed ("%li" of a 16-bit value, "%[5]s" of two
// arguments) reads zeros instead of memory that is not the argument's.
#pragma once

#include <cstdint>
#include <type_traits>

#include "win/wintypes.h"

namespace foundation {

// One argument reference: the address of the value and the bytes it spans. Text
// (any char pointer) is zero-terminated and has no fixed size. Pass the whole
// value (a record or an array such as int16_t[2] for "%P"), not a pointer to its
// first element, so that every element is in reach.
struct FormatArg {
  static constexpr uint32_t kText = 0xFFFFFFFFu;

  const void* address = nullptr;
  uint32_t size = 0;

  constexpr FormatArg() = default;
  constexpr FormatArg(std::nullptr_t) {}
  constexpr FormatArg(const char* text) : address(text), size(kText) {}
  constexpr FormatArg(char* text) : address(text), size(kText) {}
  constexpr FormatArg(const unsigned char* text) : address(text), size(kText) {}
  constexpr FormatArg(unsigned char* text) : address(text), size(kText) {}
  constexpr FormatArg(const void* value, uint32_t bytes) : address(value), size(bytes) {}
  // The address of a value, or an array.
  template <class T>
  FormatArg(const T& value) {
    if constexpr (std::is_array_v<T>) {
      address = value;
      size = sizeof(T);
    } else if constexpr (std::is_pointer_v<T>) {
      using Pointee = std::remove_cv_t<std::remove_pointer_t<T>>;
      static_assert(!std::is_void_v<Pointee>, "give the value's type, or FormatArg(p, bytes)");
      if constexpr (std::is_function_v<Pointee>) {
        address = reinterpret_cast<const void*>(value);
      } else {
        address = value;
        size = sizeof(Pointee);
      }
    } else {
      static_assert(std::is_pointer_v<T>, "FormatText takes the address of every argument");
    }
  }
};

// Formats into buffer (size bytes with the terminating zero; size 0 means the
// caller vouches for 32767 bytes). Returns the bytes written without the zero.
// A position beyond count reads as a null reference: "(NULL)" for text, 0 for numbers.
int16_t FormatTextV(char* buffer, int16_t size, const char* format, const FormatArg* arguments,
                    int16_t count);

template <class... Args>
int16_t FormatText(char* buffer, int16_t size, const char* format, const Args&... args) {
  if constexpr (sizeof...(Args) == 0) {
    return FormatTextV(buffer, size, format, nullptr, 0);
  } else {
    const FormatArg list[] = {FormatArg(args)...};
    return FormatTextV(buffer, size, format, list, static_cast<int16_t>(sizeof...(Args)));
  }
}

// One value of a DebugTrace call, taken by value as the call's own stack would
// hold it: integers as their low bits, doubles whole, pointers as pointers.
struct TraceArg {
  enum Kind : uint8_t { TRACE_INT, TRACE_DOUBLE, TRACE_POINTER };
  Kind kind = TRACE_INT;
  int64_t integer = 0;
  double real = 0;
  FormatArg pointer;

  TraceArg() = default;
  template <class T>
  TraceArg(const T& value) {
    if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
      integer = static_cast<int64_t>(value);
    } else if constexpr (std::is_floating_point_v<T>) {
      kind = TRACE_DOUBLE;
      real = static_cast<double>(value);
    } else if constexpr (std::is_null_pointer_v<T>) {
      kind = TRACE_POINTER;
    } else if constexpr (std::is_pointer_v<T> &&
                         std::is_void_v<std::remove_cv_t<std::remove_pointer_t<T>>>) {
      kind = TRACE_POINTER;
      pointer = FormatArg(value, 0);
    } else {
      kind = TRACE_POINTER;
      pointer = FormatArg(value);
    }
  }
};

// Formats one line (at most 255 bytes, then CR LF) for the debugger output and
// returns its length; arguments are values here, not addresses.
int16_t DebugTraceV(const char* format, const TraceArg* arguments, int16_t count);

template <class... Args>
int16_t DebugTrace(const char* format, const Args&... args) {
  if constexpr (sizeof...(Args) == 0) {
    return DebugTraceV(format, nullptr, 0);
  } else {
    const TraceArg list[] = {TraceArg(args)...};
    return DebugTraceV(format, list, static_cast<int16_t>(sizeof...(Args)));
  }
}

// Loads message messageId from the string table of the message module, formats it
// with the one argument (position 0) into 256 bytes and shows it in the program's
// message box (Upcalls::messageBox) with the help context (0 for none), the MB_
// style bits and the owner. Returns the button that closed the box (1 OK, 6 Yes,
// 7 No), 0 when no box could be shown.
int16_t ShowMessageFmt(uint16_t messageId, FormatArg argument, int16_t helpContext, uint16_t style,
                       HWND owner);

// The same with any number of positional arguments ("%[0]s to %[1]s"), given as a record
// of count references (ShowFormattedMessageV): the text formatted into 256 bytes and shown with the
// style bits and the owner, without a help context. Returns the button as ShowMessageFmt does.
int16_t ShowFormattedMessageV(uint16_t messageId, uint16_t style, HWND owner,
                              const FormatArg* arguments, int16_t count);
template <class... Args>
int16_t ShowFormattedMessage(uint16_t messageId, uint16_t style, HWND owner, const Args&... args) {
  if constexpr (sizeof...(Args) == 0) {
    return ShowFormattedMessageV(messageId, style, owner, nullptr, 0);
  } else {
    const FormatArg list[] = {FormatArg(args)...};
    return ShowFormattedMessageV(messageId, style, owner, list,
                                 static_cast<int16_t>(sizeof...(Args)));
  }
}

// The module whose string table ShowMessageFmt reads (set at start-up).
void SetMessageModule(HINSTANCE module);
HINSTANCE GetMessageModule();

}  // namespace foundation
