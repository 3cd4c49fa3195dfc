// Property packages: loading, storing, fields and the media settings' application.
#include "showmedia/proppak.h"

#include <algorithm>

#include "platform/classlib/archive.h"
#include "showmedia/fieldlist.h"
#include "showmedia/mcidevice.h"
#include "showmedia/videodevices.h"

namespace showmedia {

namespace {

// Gives TextAt something lasting to refer to when the index is out of range.
const std::string kEmpty;

std::string MediaSettingsDefault() {
  return SetListField(MakeInvalidFieldList(8), "-1", 0);
}

}  // namespace

IMPLEMENT_SERIAL(CPropPak, CObject, 0)
IMPLEMENT_SERIAL(CMCIProps, CPropPak, 0)
IMPLEMENT_SERIAL(CAVIProps, CMCIProps, 0)
IMPLEMENT_SERIAL(CAnimationProps, CMCIProps, 0)
IMPLEMENT_SERIAL(CBKSoundProps, CMCIProps, 0)
IMPLEMENT_SERIAL(CFGSoundProps, CMCIProps, 0)
IMPLEMENT_SERIAL(CTransitionProps, CPropPak, 0)

void CPropPak::SetLayout(std::span<const uint16_t> ids, std::span<const char* const> texts) {
  m_ids.assign(ids.begin(), ids.end());
  m_texts.assign(texts.begin(), texts.end());
  // Missing texts become empty and extra ones are dropped. The loops that walk both arrays by one
  // index rely on their equal length.
  m_texts.resize(m_ids.size());
}

uint16_t CPropPak::IdAt(int index) const {
  return index >= 0 && index < Count() ? uint16_t(m_ids[size_t(index)]) : 0;
}

// The reference points into m_texts, so it does not outlive a load or a new layout.
const std::string& CPropPak::TextAt(int index) const {
  return index >= 0 && index < Count() ? m_texts[size_t(index)] : kEmpty;
}

// An index outside the layout is ignored, so a write can never lengthen the arrays.
void CPropPak::SetTextAt(int index, const std::string& text) {
  if (index >= 0 && index < Count()) m_texts[size_t(index)] = text;
}

std::string CPropPak::FieldText(int text, int field) const {
  return GetListField(TextAt(text), field);
}

int32_t CPropPak::FieldValue(int text, int field) const {
  return FieldNumber(FieldText(text, field));
}

// The first argument picks the text and the second the field inside it; the other fields of that
// text are carried over.
void CPropPak::SetField(int text, int field, int32_t value) {
  SetTextAt(text, SetListField(TextAt(text), std::to_string(value), field));
}

int16_t CPropPak::LoadFromPropertyList(document::PropertyList* list) {
  m_list = list;
  // No list at all is a normal case: the defaults apply and the result is 1. A list that lacks one
  // of the properties also gives the defaults, but returns 0, which makes the media constructors
  // clear the package.
  if (!list) {
    InitDefaults();
    return 1;
  }
  // The texts are gathered aside and moved in only when each one was found, so a package never
  // mixes loaded values with defaults.
  std::vector<std::string> texts(m_ids.size());
  for (size_t i = 0; i < m_ids.size(); ++i) {
    if (!list->GetPropertyText(m_ids[i], texts[i])) {
      InitDefaults();
      return 0;
    }
  }
  m_texts = std::move(texts);
  return 1;
}

int16_t CPropPak::StoreToPropertyList(document::PropertyList* list) const {
  if (!list) return 0;
  for (size_t i = 0; i < m_ids.size(); ++i)
    if (!list->SetPropertyText(m_texts[i].c_str(), m_ids[i])) return 0;
  return 1;
}

void CPropPak::Serialize(CArchive& archive) {
  if (archive.IsStoring()) {
    archive.WriteWord(uint16_t(m_ids.size()));
    for (size_t i = 0; i < m_ids.size(); ++i) {
      archive.WriteWord(uint16_t(m_ids[i]));
      archive.WriteString(m_texts[i]);
    }
    return;
  }
  // The arrays keep the class's size: a stored count beyond it is a damaged archive.
  const uint16_t count = archive.ReadWord();
  if (count > m_ids.size()) throw CArchiveException(CArchiveException::badIndex);
  // Reads into local arrays first, so an exception halfway through the archive leaves the package
  // as it was. A smaller stored count is accepted and shortens the layout.
  std::vector<uint32_t> ids(count);
  std::vector<std::string> texts(count);
  for (uint16_t i = 0; i < count; ++i) {
    ids[i] = archive.ReadWord();
    texts[i] = archive.ReadString();
  }
  m_ids = std::move(ids);
  m_texts = std::move(texts);
}

uint32_t CPropPak::EstimatedStoredSize() const {
  uint32_t size = 4 + 2 * uint32_t(m_ids.size());
  // Each text costs its length plus 2, and one more from 255 characters up: 254 characters count
  // 256, and 255 count 258.
  for (const auto& text : m_texts) size += 2 + uint32_t(text.size()) + (text.size() >= 255 ? 1 : 0);
  return size;
}

void CopyPackageValues(const CPropPak& source, CPropPak& destination) {
  // The property ids travel with the texts, so the destination will afterwards store under the
  // source's ids. The list it was loaded from is not copied.
  destination.m_ids = source.m_ids;
  destination.m_texts = source.m_texts;
}

// Media packages.

CMCIProps::CMCIProps(document::PropertyList* list) {
  // The ids must be in place before loading, because LoadFromPropertyList looks up the ids of the
  // current layout.
  CMCIProps::InitDefaults();
  if (!LoadFromPropertyList(list)) SetDeviceType(0);
}

// Fixes the order the media code counts on: text 0 is the file name, text 1 the device type and
// text 2 the settings list.
void CMCIProps::SetMediaIds(uint16_t file, uint16_t type, uint16_t settings) {
  const uint16_t ids[] = {file, type, settings};
  // Held in a named string because the array below keeps only a pointer; SetLayout copies the text
  // before this goes out of scope.
  const std::string def = MediaSettingsDefault();
  const char* const texts[] = {"", "0", def.c_str()};
  SetLayout(ids, texts);
}

void CMCIProps::InitDefaults() {
  SetMediaIds(700, 701, 703);
}

void CMCIProps::ResetMediaFields() {
  SetTextAt(2, MakeInvalidFieldList(8));
  // Packages whose class has display subfields get a nested list in the display field; the others
  // keep the plain invalid mark.
  if (const int n = DisplaySubFieldCount())
    SetTextAt(2, SetListField(TextAt(2), MakeInvalidSubList(n), kDisplay));
}

void CMCIProps::Serialize(CArchive& archive) {
  CPropPak::Serialize(archive);
  archive.ResetMap();
}

void CMCIProps::SetDeviceType(int16_t type) {
  // A nonzero type changes the type alone. Type 0 empties the package: file name, type and
  // settings are all reset.
  if (type != 0) {
    SetTextAt(1, std::to_string(type));
    return;
  }
  SetTextAt(0, "");
  SetTextAt(1, "0");
  ResetMediaFields();
  SetIntListField(-1);
}

int16_t CMCIProps::GetDeviceType() const {
  return int16_t(FieldNumber(TextAt(1)));
}

int16_t CMCIProps::GetRepeatCount() const {
  // A negative count is read as no repeats.
  return std::max<int16_t>(int16_t(FieldValue(2, kRepeat)), 0);
}

int32_t CMCIProps::GetDisplaySubField(int n) const {
  return FieldNumber(GetSubListField(GetDisplayField(), n));
}

void CMCIProps::SetDisplayRectFields(const RECT& rect) {
  std::string display = GetDisplayField();
  // An unset display field is a single mark without subfields, so it is expanded before the sides
  // are written into it.
  if (display == "INV") display = MakeInvalidSubList(DisplaySubFieldCount());
  const int32_t sides[] = {rect.left, rect.top, rect.right, rect.bottom};
  // The sides fill subfields 0 to 3 in the order GetDisplayRectFields reads them back; later
  // subfields, such as zoom, are not written here.
  for (int i = 0; i < 4; ++i) display = SetSubListField(display, std::to_string(sides[i]), i);
  SetTextAt(2, SetListField(TextAt(2), display, kDisplay));
}

RECT CMCIProps::GetDisplayRectFields() const {
  RECT r;
  // Each side is cut to 16 signed bits, so a stored 65535 is read as -1.
  r.left = int16_t(GetDisplaySubField(0));
  r.top = int16_t(GetDisplaySubField(1));
  r.right = int16_t(GetDisplaySubField(2));
  r.bottom = int16_t(GetDisplaySubField(3));
  return r;
}

CBKSoundProps::CBKSoundProps(document::PropertyList* list) {
  CBKSoundProps::InitDefaults();
  if (!LoadFromPropertyList(list)) SetDeviceType(0);
}

void CBKSoundProps::InitDefaults() {
  SetMediaIds(688, 689, 691);
}

void CFGSoundProps::InitDefaults() {
  SetMediaIds(684, 685, 687);
}

CShowMediaProps::CShowMediaProps(int slot, document::PropertyList* list) : m_slot(slot) {
  CShowMediaProps::InitDefaults();
  if (!LoadFromPropertyList(list)) SetDeviceType(0);
}

void CShowMediaProps::InitDefaults() {
  // Slots from 1 up take three ids in a row: slot 1 uses 704 to 706 and slot 2 uses 707 to 709.
  // Slot 0 or less shares the ids of CMCIProps, where 702 is skipped.
  if (m_slot <= 0) {
    SetMediaIds(700, 701, 703);
    return;
  }
  SetMediaIds(uint16_t(701 + 3 * m_slot), uint16_t(702 + 3 * m_slot), uint16_t(703 + 3 * m_slot));
}

// Transitions.

void CTransitionProps::InitDefaults() {
  static constexpr uint16_t ids[] = {682, 681, 680};
  static constexpr const char* texts[] = {"-1", "8,16384,256", "0"};
  SetLayout(ids, texts);
}

int16_t CTransitionProps::GetAdvance() const {
  return int16_t(FieldNumber(TextAt(0)));
}

uint16_t CTransitionProps::GetEffectWord() const {
  // The three parts are joined by OR and so must not share bits: 8, 16384 and 256 give 16648.
  return uint16_t(GetEffect() | GetSpeedBits() | GetDirectionBits());
}

// Hyperlinks.

void CHyperlinkProps::InitDefaults() {
  static constexpr uint16_t ids[] = {5, 670, 671, 672};
  static constexpr const char* texts[] = {"", "0", "0", ""};
  SetLayout(ids, texts);
}

const HyperlinkTableEntry* CHyperlinkProps::TableEntry(
    std::span<const HyperlinkTableEntry> table) const {
  const int16_t selector = GetSelector();
  // Selectors count from 1, so selector 3 means table[2]. Zero, negative and too large selectors
  // give null. The pointer refers to the caller's table and lasts no longer than it does.
  if (selector <= 0 || size_t(selector) > table.size()) return nullptr;
  return &table[size_t(selector) - 1];
}

bool CHyperlinkProps::HasLink(std::span<const HyperlinkTableEntry> table) const {
  // Selector -1 means the package holds the link itself and no table is needed. A table entry of
  // kind 13 counts as no link.
  if (GetSelector() == -1) return true;
  const HyperlinkTableEntry* entry = TableEntry(table);
  return entry && entry->kind != 13;
}

int16_t CHyperlinkProps::GetLinkKind(std::span<const HyperlinkTableEntry> table) const {
  if (!HasLink(table)) return 0;
  if (GetSelector() == -1) return int16_t(FieldValue(2, 0));
  // HasLink has already ruled out a null entry for selectors other than -1; the two methods below
  // lean on the same check.
  return TableEntry(table)->kind;
}

int16_t CHyperlinkProps::GetTargetNumber(std::span<const HyperlinkTableEntry> table) const {
  if (!HasLink(table)) return 0;
  // A symbol's own link to a page names the page (counted from 0) in its target text, which
  // the table keeps for table links; without it, every such link would lead to the first page.
  if (GetSelector() == -1)
    return FieldValue(2, 0) == 1 ? int16_t(std::clamp<int32_t>(FieldValue(3, 0), 0, 0x7FFF)) : 0;
  return TableEntry(table)->number;
}

std::string CHyperlinkProps::GetTargetText(std::span<const HyperlinkTableEntry> table) const {
  if (!HasLink(table)) return {};
  if (GetSelector() == -1) return TextAt(3);
  return TableEntry(table)->text;
}

void CSlideBuildProps::InitDefaults() {
  static constexpr uint16_t ids[] = {683};
  static constexpr const char* texts[] = {"0,0"};
  SetLayout(ids, texts);
}

// Applying media settings.

void ApplyMediaPackage(CMCIDevice& device, const CMCIProps& package) {
  // A package made for another media type leaves the device untouched.
  if (package.GetDeviceType() != device.GetMediaType()) return;
  device.SetFileName(package.GetFileName());
  device.SetVolume(package.GetVolume());
  device.SetRepeatCount(package.GetRepeatCount());
  device.SetLoop(package.GetLoop() != 0);
  // Start goes before end, and the setters adjust each other, so the end wins a conflict: on a
  // closed device, 5000 and 3000 leave both at 3000.
  device.SetFrom(package.GetStart());
  device.SetTo(package.GetEnd());
  device.SetFadeIn(package.GetFadeIn());
  device.SetFadeOut(package.GetFadeOut());
}

void ApplyVideoPackage(CAVIDevice& device, const CAVIProps& package) {
  // Checked again here because ApplyMediaPackage returns nothing, and a mismatch must also keep
  // the display settings from being applied.
  if (package.GetDeviceType() != device.GetMediaType()) return;
  ApplyMediaPackage(device, package);
  device.SetDisplayRect(package.GetDisplayRectFields());
  device.SetFullScreen(package.GetDisplaySubField(CAVIProps::kFullScreenSubField) != 0);
  device.SetZoom(package.GetDisplaySubField(CAVIProps::kZoomSubField) != 0, TRUE);
}

}  // namespace showmedia
