#include "catalog/catalogmessage.h"

#include "foundation/upcalls.h"
#include "win/windows.h"

namespace catalog {

namespace {

int16_t DefaultMessageBox(const char* text, const char*, uint16_t style, HWND owner) {
  const foundation::Upcalls& up = foundation::GetUpcalls();
  return up.messageBox ? up.messageBox(text, 0, style, owner) : 0;
}

void DefaultBeep() {
  MessageBeep(0);
}

CatalogCalls Filled(const CatalogCalls& given) {
  CatalogCalls calls;
  foundation::TakeCall(calls.messageBox, given.messageBox, &DefaultMessageBox);
  foundation::TakeCall(calls.beep, given.beep, &DefaultBeep);
  return calls;
}

CatalogCalls& Calls() {
  static CatalogCalls calls = Filled({});
  return calls;
}

std::string& Caption() {
  static std::string caption;
  return caption;
}

}  // namespace

const CatalogCalls& GetCatalogCalls() {
  return Calls();
}

CatalogCalls SetCatalogCalls(const CatalogCalls& calls) {
  CatalogCalls before = Calls();
  Calls() = Filled(calls);
  return before;
}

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

int16_t ShowCatalogMessage(HWND owner, uint16_t id, const char* argument, uint16_t style) {
  const std::string format = LoadCatalogText(id);
  char text[256] = {};
  foundation::FormatText(text, sizeof text, format.c_str(), argument ? argument : "");
  return Calls().messageBox(text, CatalogMessageCaption().c_str(),
                            style ? style : uint16_t(MB_ICONEXCLAMATION), owner);
}

void CatalogBeep() {
  Calls().beep();
}

}  // namespace catalog
