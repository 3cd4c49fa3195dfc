/*
 * Loads the catalog's texts from the string table and passes finished messages and beeps to the
 * program through its upcalls. The caption is shared state kept in a function-local static, filled
 * from the string table when it is read while empty.
 */
#include "catalog/catalogmessage.h"

#include "catalog/upcalls.h"
#include "win/windows.h"

namespace catalog {

namespace {

std::string& Caption() {
  static std::string caption;
  return caption;
}

}  // namespace

std::string LoadCatalogText(uint16_t id) {
  char buffer[256] = {};
  const int n = LoadString(foundation::GetMessageModule(), id, buffer, sizeof buffer);
  return n > 0 ? std::string(buffer, size_t(n)) : std::string();
}

void SetCatalogMessageCaption(const char* text) {
  std::string caption = text ? std::string(text).substr(0, 255) : std::string();
  if (caption.empty()) caption = LoadCatalogText(IDS_CATALOG_CAPTION);
  Caption() = caption;
}

const std::string& CatalogMessageCaption() {
  if (Caption().empty()) SetCatalogMessageCaption(nullptr);
  return Caption();
}

// A style of 0 stands for the default, so MB_OK alone, whose value is 0, also gets the exclamation
// icon.
int16_t ShowCatalogMessage(HWND owner, uint16_t id, const char* argument, uint16_t style) {
  const std::string format = LoadCatalogText(id);
  char text[256] = {};
  foundation::FormatText(text, sizeof text, format.c_str(), argument ? argument : "");
  return GetCatalogUpcalls().messageBox(text, CatalogMessageCaption().c_str(),
                                        style ? style : uint16_t(MB_ICONEXCLAMATION), owner);
}

void CatalogBeep() {
  GetCatalogUpcalls().beep();
}

}  // namespace catalog
