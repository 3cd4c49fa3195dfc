// Field list operations.
#include "showmedia/fieldlist.h"

#include <algorithm>
#include <cctype>

#include "foundation/units.h"

namespace showmedia {

namespace {

// The cast to uint8_t matters: tolower takes only unsigned char values or EOF, and a byte above
// 127 may be negative as a plain char.
bool SameText(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(uint8_t(a[i])) != std::tolower(uint8_t(b[i]))) return false;
  return true;
}

}  // namespace

namespace {

std::string Repeat(const char* word, char separator, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    if (i) out += separator;
    out += word;
  }
  return out;
}

// Field n runs from just after separator n to the next one, or to the end of the list. In "a,b,c"
// with n = 1 the separator is at 1, so start is 2, end is 3 and the result is "b". An absent field
// and an empty one both give an empty string.
std::string GetField(const std::string& list, char separator, int n) {
  if (n < 0) return {};
  size_t start = 0;
  if (n > 0) {
    const int at = FindFieldSeparator(list, separator, n);
    if (at < 0) return {};
    start = size_t(at) + 1;
  }
  const size_t end = list.find(separator, start);
  return list.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string SetField(const std::string& list, char separator, const std::string& value, int n) {
  if (n < 0 || list.find(separator) == std::string::npos) return list;
  size_t start = 0;
  if (n > 0) {
    const int at = FindFieldSeparator(list, separator, n);
    if (at < 0) return list;
    start = size_t(at) + 1;
  }
  // Separator n + 1 closes field n, and without one the field runs to the end. Putting "xy" into
  // field 1 of "a,b,c" joins "a,", "xy" and ",c". The value goes in as it is, so a separator
  // inside it would shift the later fields.
  const int next = FindFieldSeparator(list, separator, n + 1);
  const size_t end = next < 0 ? list.size() : size_t(next);
  return list.substr(0, start) + value + list.substr(end);
}

}  // namespace

std::string MakeInvalidFieldList(int count) {
  return Repeat("INV", kListSeparator, count);
}

std::string MakeInvalidSubList(int count) {
  return Repeat("inv", kSubListSeparator, count);
}

int FindFieldSeparator(const std::string& list, char separator, int n) {
  if (n <= 0) return -1;
  int seen = 0;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == separator && ++seen == n) return int(i);
  return -1;
}

std::string GetListField(const std::string& list, int n) {
  return GetField(list, kListSeparator, n);
}

std::string GetSubListField(const std::string& list, int n) {
  return GetField(list, kSubListSeparator, n);
}

std::string SetListField(const std::string& list, const std::string& value, int n) {
  return SetField(list, kListSeparator, value, n);
}

std::string SetSubListField(const std::string& list, const std::string& value, int n) {
  return SetField(list, kSubListSeparator, value, n);
}

int32_t FieldNumber(const std::string& field) {
  size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  bool negative = false;
  // At most one sign is consumed, so "+-5" stops at the second sign and reads 0.
  if (i < field.size() && (field[i] == '-' || field[i] == '+')) negative = field[i++] == '-';
  // The value is held at 2^32 once it gets there, so value * 10 + 9 cannot overflow 64 bits
  // however many digits follow. The result is then cut to 32 bits: "4294967295" reads -1, and
  // "4294967296" or more reads 0.
  int64_t value = 0;
  for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i)
    value = std::min<int64_t>(value * 10 + (field[i] - '0'), int64_t(1) << 32);
  return int32_t(uint32_t(negative ? -value : value));
}

std::string MakeCatalogDescription() {
  static const char* const kDefaults[kCatalogDescriptionFields] = {"0", " ", "<none>", "<none>",
                                                                   " ", " ", "(null)"};
  // The INV fields supply the separators that SetListField looks for; starting from an empty
  // string, every call in the loop would return the list unchanged.
  std::string list = MakeInvalidFieldList(kCatalogDescriptionFields);
  for (int n = 0; n < kCatalogDescriptionFields; ++n) list = SetListField(list, kDefaults[n], n);
  return list;
}

int16_t DescriptionMediaType(const std::string& description) {
  static const char* const kNames[kMediaTypeCount] = {"All Media", "Picture", "Sound", "Movie"};
  const std::string field = GetListField(description, kDescriptionMediaType);
  for (int i = 0; i < kMediaTypeCount; ++i) {
    const std::string name =
        foundation::LoadProgramString(uint16_t(kMediaTypeNameFirst + i), kNames[i]);
    // An empty name is skipped, or an empty or absent field would match it and return its index
    // instead of 0.
    if (!name.empty() && SameText(field, name)) return int16_t(i);
  }
  return 0;
}

int32_t DescriptionNumber(const std::string& description) {
  const std::string field = GetListField(description, kDescriptionNumber);
  return SameText(field, "(null)") ? 0 : FieldNumber(field);
}

}  // namespace showmedia
