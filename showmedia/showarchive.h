// The show archive: each slide's record list at an offset its slide entry records, then the
// show header with the show-level media, the preferences and the slide list. Every record that
// can stand at a slide boundary ends with a fresh object table, and every seek starts one, so
// each record carries its class names and reads alone after a seek.
//
// Readers accept only the classes that may stand at each place, refuse counts that the bytes
// left cannot hold, and throw CArchiveException on anything damaged; nothing half read is
// handed out.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/classlib/archive.h"
#include "platform/classlib/object.h"
#include "showmedia/proppak.h"
#include "showmedia/showoleitem.h"
#include "showmedia/showprefs.h"
#include "showmedia/slidepictures.h"
#include "win/windows.h"

namespace showmedia {

// One entry of the slide list: the title, the index of the page's first entry and the offset of
// the slide's record list.
class CSlideInfo : public CObject {
  DECLARE_SERIAL(CSlideInfo)

 public:
  void Serialize(CArchive& archive) override;
  std::string name;
  uint16_t slideNumber = 0;
  uint32_t recordOffset = 0;
};

// The records of one slide, in order, for each build step.
class CScriptRecList : public CObList {
  DECLARE_SERIAL(CScriptRecList)

 protected:
  std::span<const CRuntimeClass* const> ElementClasses(CArchive& archive) const override;
};

// A clickable area of a slide; kind 4 owns the media package it plays.
class CHyperlinkRec : public CObject {
  DECLARE_SERIAL(CHyperlinkRec)

 public:
  enum : int16_t { kindGoTo = 1, kindRun = 3, kindMedia = 4, kindNone = 13, kindRunAndEnd = 14 };
  void Serialize(CArchive& archive) override;
  RECT rect{};
  int16_t kind = kindNone;
  int16_t number = 0;
  std::string target;
  std::unique_ptr<CMCIProps> media;
};

// An embedded object of a slide: the client item, a second rectangle and its place on the show
// screen. Loading needs the show's client document (SetLoadDocument).
class COleRec : public CShowOleItem, public CObject {
 public:
  explicit COleRec(CShowClientDoc* document) : CShowOleItem(document) {}
  static const CRuntimeClass classCOleRec;
  static const CRuntimeClass* StaticClass() { return &classCOleRec; }
  const CRuntimeClass* GetRuntimeClass() const override { return &classCOleRec; }
  void Serialize(CArchive& archive) override;
  // The document records read from an archive join (null: none are accepted).
  static void SetLoadDocument(CShowClientDoc* document);
  RECT secondRect{};
  RECT showRect{};

 private:
  static CObject* CreateObject();
};

// The eleven show-level media slots (the key effects), bound to the drawing's multimedia table.
class CEffectArray : public CObArray {
  DECLARE_SERIAL(CEffectArray)

 public:
  CEffectArray() = default;
  explicit CEffectArray(document::PropertyList* list);
  // Whether any slot names a device.
  bool HasMedia() const;
  CMCIProps* Slot(int index) const;
  document::PropertyList* BoundList() const { return m_list; }

 protected:
  std::span<const CRuntimeClass* const> ElementClasses(CArchive& archive) const override;

 private:
  document::PropertyList* m_list = nullptr;
};

inline constexpr int kShowMediaSlots = 11;

// The show header.
class CScriptInfo : public CObject {
  DECLARE_SERIAL(CScriptInfo)

 public:
  void Serialize(CArchive& archive) override;
  int16_t reserved = 0;
  uint16_t width = 0;
  int32_t colours = 0;  // -1 above 256
  uint16_t height = 0;
  std::unique_ptr<CEffectArray> showMedia;
  std::unique_ptr<CVelaroPrefs> prefs;
  std::unique_ptr<CObArray> slides;  // of CSlideInfo
  // The colour count stored for a display of the given colours.
  static int32_t StoredColours(uint32_t displayColours);
  CSlideInfo* Slide(int index) const;
};

// Storing: flush and a fresh object table. Loading: a fresh object table too, so that both
// sides number the classes alike.
void ResetArchiveMap(CArchive& archive);
// Flush (storing) or give back the read-ahead (loading), seek the file, fresh object table;
// the new position (origin 0 begin, 1 current, 2 end), or -1.
int32_t SeekShowArchive(CArchive& archive, int32_t offset, int16_t origin);

// One object of the class at the current position (null for a null reference); throws
// CArchiveException on anything else.
std::unique_ptr<CScriptInfo> ReadScriptInfo(CArchive& archive);
std::unique_ptr<CScriptRecList> ReadScriptRecList(CArchive& archive);

// The display device context records realise their pictures with (0: none are made).
void SetShowArchiveDC(HDC dc);
HDC GetShowArchiveDC();

}  // namespace showmedia
