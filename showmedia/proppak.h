// Property packages: a fixed set of property ids of one drawing element's property list with
// their texts side by side, loaded from the list, edited through typed fields, written back and
// stored in the show archive. A package never owns its list; one read from an archive is never
// bound to one. The ids and texts always have exactly the package's count of entries.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "document/propertylist.h"
#include "platform/classlib/object.h"
#include "win/windows.h"

namespace showmedia {

class CMCIDevice;
class CAVIDevice;

class CPropPak : public CObject {
  DECLARE_SERIAL(CPropPak)

 public:
  CPropPak() = default;
  // Same binding, count, ids and texts.
  CPropPak(const CPropPak& other) = default;
  CPropPak& operator=(const CPropPak&) = default;

  // The class's ids, count and default texts; nothing on the base class.
  virtual void InitDefaults() {}

  // Binds the package to the list and reads every id's text; at the first missing id the
  // package takes its defaults and the result is 0. A null list gives the defaults and 1.
  int16_t LoadFromPropertyList(document::PropertyList* list);
  // Writes every (id, text) pair; 0 for a null list.
  int16_t StoreToPropertyList(document::PropertyList* list) const;
  int16_t StoreToBoundList() const { return StoreToPropertyList(m_list); }
  document::PropertyList* BoundList() const { return m_list; }

  void Serialize(CArchive& archive) override;

  int Count() const { return int(m_ids.size()); }
  uint16_t IdAt(int index) const;
  // Empty outside the package.
  const std::string& TextAt(int index) const;
  void SetTextAt(int index, const std::string& text);
  // Field n of text k, and the same as a number ("INV", "inv" and absent fields read 0).
  std::string FieldText(int text, int field) const;
  int32_t FieldValue(int text, int field) const;
  void SetField(int text, int field, int32_t value);

  // 4 + 2 x count + for each text 2 + its length (+1 from 255 characters on).
  uint32_t EstimatedStoredSize() const;

 protected:
  void SetLayout(std::span<const uint16_t> ids, std::span<const char* const> texts);

 private:
  friend void CopyPackageValues(const CPropPak& source, CPropPak& destination);
  document::PropertyList* m_list = nullptr;
  std::vector<uint32_t> m_ids;
  std::vector<std::string> m_texts;
};

// Count, ids and texts of the source; the destination keeps its binding.
void CopyPackageValues(const CPropPak& source, CPropPak& destination);

// One media object's settings: text 0 the file name, text 1 the device type, text 2 the eight
// settings fields (volume, repeat count, loop, start, end, fade-in, fade-out, display).
class CMCIProps : public CPropPak {
  DECLARE_SERIAL(CMCIProps)

 public:
  enum { kVolume, kRepeat, kLoop, kStart, kEnd, kFadeIn, kFadeOut, kDisplay };
  CMCIProps() { CMCIProps::InitDefaults(); }
  // Loaded from the list; when an id is missing, the media defaults.
  explicit CMCIProps(document::PropertyList* list);
  void InitDefaults() override;
  // Text 2 becomes eight "INV" fields (video and animation then put their sub-list in field 7).
  virtual void ResetMediaFields();
  void Serialize(CArchive& archive) override;

  void SetFileName(const std::string& name) { SetTextAt(0, name); }
  const std::string& GetFileName() const { return TextAt(0); }
  // 0 gives the media defaults: no file, type 0, settings reset, volume -1.
  void SetDeviceType(int16_t type);
  int16_t GetDeviceType() const;
  // The volume field.
  void SetIntListField(int16_t volume) { SetField(2, kVolume, volume); }
  int16_t GetVolume() const { return int16_t(FieldValue(2, kVolume)); }
  int16_t GetRepeatCount() const;
  int16_t GetLoop() const { return int16_t(FieldValue(2, kLoop)); }
  int32_t GetStart() const { return FieldValue(2, kStart); }
  int32_t GetEnd() const { return FieldValue(2, kEnd); }
  int32_t GetFadeIn() const { return FieldValue(2, kFadeIn); }
  int32_t GetFadeOut() const { return FieldValue(2, kFadeOut); }
  std::string GetDisplayField() const { return FieldText(2, kDisplay); }
  int32_t GetDisplaySubField(int n) const;

  // Field 7 becomes the class's sub-list first when it is "INV"; then sub-fields 0 to 3 hold
  // the rectangle.
  void SetDisplayRectFields(const RECT& rect);
  RECT GetDisplayRectFields() const;

 protected:
  // The sub-fields of field 7 (0: field 7 is not a sub-list).
  virtual int DisplaySubFieldCount() const { return 0; }
  void SetMediaIds(uint16_t file, uint16_t type, uint16_t settings);
};

class CAVIProps : public CMCIProps {
  DECLARE_SERIAL(CAVIProps)

 public:
  enum { kFullScreenSubField = 13, kZoomSubField = 14 };
  CAVIProps() = default;

 protected:
  int DisplaySubFieldCount() const override { return 15; }
};

class CAnimationProps : public CMCIProps {
  DECLARE_SERIAL(CAnimationProps)

 public:
  CAnimationProps() = default;

 protected:
  int DisplaySubFieldCount() const override { return 9; }
};

// Field 7 holds the number of pages the sound plays over.
class CBKSoundProps : public CMCIProps {
  DECLARE_SERIAL(CBKSoundProps)

 public:
  CBKSoundProps() { CBKSoundProps::InitDefaults(); }
  explicit CBKSoundProps(document::PropertyList* list);
  void InitDefaults() override;
};

// Field 7 holds the phase: 0 before the slide's transition, 1 after it.
class CFGSoundProps : public CMCIProps {
  DECLARE_SERIAL(CFGSoundProps)

 public:
  CFGSoundProps() { CFGSoundProps::InitDefaults(); }
  void InitDefaults() override;
};

// A show-level media slot (slot 0 the ids 700, 701, 703; slot k the ids 701 + 3k, 702 + 3k,
// 703 + 3k). It is stored under the class name "CMCIProps" and read back as one.
class CShowMediaProps : public CMCIProps {
 public:
  CShowMediaProps(int slot, document::PropertyList* list);
  const CRuntimeClass* GetRuntimeClass() const override { return RUNTIME_CLASS(CMCIProps); }
  void InitDefaults() override;

 private:
  int m_slot;
};

// How a slide is entered and left: text 0 the advance (-1 manual, else seconds), text 1 the
// effect, speed bits and direction bits, text 2 "0".
class CTransitionProps : public CPropPak {
  DECLARE_SERIAL(CTransitionProps)

 public:
  CTransitionProps() { CTransitionProps::InitDefaults(); }
  void InitDefaults() override;

  int16_t GetAdvance() const;
  int16_t GetEffect() const { return int16_t(FieldValue(1, 0)); }
  uint16_t GetSpeedBits() const { return uint16_t(FieldValue(1, 1)); }
  uint16_t GetDirectionBits() const { return uint16_t(FieldValue(1, 2)); }
  // The three fields OR-ed into one effect word.
  uint16_t GetEffectWord() const;
  void SetAdvance(int16_t seconds) { SetTextAt(0, std::to_string(seconds)); }
  void SetEffect(int16_t effect) { SetField(1, 0, effect); }
  void SetSpeedBits(uint16_t bits) { SetField(1, 1, bits); }
  void SetDirectionBits(uint16_t bits) { SetField(1, 2, bits); }
};

// An entry of the show's shared link table.
struct HyperlinkTableEntry {
  int16_t kind = 13;
  int16_t number = 0;
  std::string text;
};

// The hyperlink of one symbol: text 0 its name, text 1 the selector (0 none, n entry n of the
// link table, -1 the symbol's own link), text 2 its own kind, text 3 its own target.
class CHyperlinkProps : public CPropPak {
 public:
  CHyperlinkProps() { CHyperlinkProps::InitDefaults(); }
  void InitDefaults() override;

  int16_t GetSelector() const { return int16_t(FieldValue(1, 0)); }
  bool HasLink(std::span<const HyperlinkTableEntry> table) const;
  int16_t GetLinkKind(std::span<const HyperlinkTableEntry> table) const;
  int16_t GetTargetNumber(std::span<const HyperlinkTableEntry> table) const;
  std::string GetTargetText(std::span<const HyperlinkTableEntry> table) const;

 private:
  const HyperlinkTableEntry* TableEntry(std::span<const HyperlinkTableEntry> table) const;
};

// A slide's build kind (field 0) and build position (field 1).
class CSlideBuildProps : public CPropPak {
 public:
  CSlideBuildProps() { CSlideBuildProps::InitDefaults(); }
  void InitDefaults() override;
  int16_t GetBuildKind() const { return int16_t(FieldValue(0, 0)); }
  int16_t GetBuildPosition() const { return int16_t(FieldValue(0, 1)); }
  void SetBuildKind(int16_t kind) { SetField(0, 0, kind); }
  void SetBuildPosition(int16_t position) { SetField(0, 1, position); }
};

// The package's settings reach the media object when its type is the object's own.
void ApplyMediaPackage(CMCIDevice& device, const CMCIProps& package);
// The same, then the display rectangle, full-screen play and double size.
void ApplyVideoPackage(CAVIDevice& device, const CAVIProps& package);

}  // namespace showmedia
