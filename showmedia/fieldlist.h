// Comma field lists and semicolon sub-lists of the slide show's text properties. "INV" (and
// "inv" in sub-lists) marks a field that has no value yet; such a field, like an absent one,
// reads as the number 0.
#pragma once

#include <cstdint>
#include <string>

namespace showmedia {

inline constexpr char kListSeparator = ',';
inline constexpr char kSubListSeparator = ';';

// "INV" n times joined by commas; "inv" n times joined by semicolons.
std::string MakeInvalidFieldList(int count);
std::string MakeInvalidSubList(int count);

// The index of the n-th separator (counted from 1); -1 when there is none, and for n = 0.
int FindFieldSeparator(const std::string& list, char separator, int n);

// Field n (from 0): empty when the list has fewer fields.
std::string GetListField(const std::string& list, int n);
std::string GetSubListField(const std::string& list, int n);

// The list with field n replaced and everything else kept. A list without field n, or one of a
// single field, comes back unchanged.
std::string SetListField(const std::string& list, const std::string& value, int n);
std::string SetSubListField(const std::string& list, const std::string& value, int n);

// A field's number: optional sign and decimal digits; anything else (the markers included)
// reads 0.
int32_t FieldNumber(const std::string& field);

// The media catalog's description of its current item: seven fields, "0", " ", "<none>",
// "<none>", " ", " ", "(null)" until the catalog fills them. Field 4 is a media type's name
// (strings 20150 "All Media" to 20153 "Movie"), read as its index without regard to case (0
// for any other text); field 6 a number, where "(null)" reads 0.
enum : int { kCatalogDescriptionFields = 7, kDescriptionMediaType = 4, kDescriptionNumber = 6 };
inline constexpr uint16_t kMediaTypeNameFirst = 20150;
inline constexpr int kMediaTypeCount = 4;
std::string MakeCatalogDescription();
int16_t DescriptionMediaType(const std::string& description);
int32_t DescriptionNumber(const std::string& description);

}  // namespace showmedia
