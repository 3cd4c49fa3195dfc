#include "dialoglib/templateitem.h"

#include <cstring>

namespace quilmar {

namespace {

int16_t I16(const uint8_t* p) {
  return int16_t(uint16_t(p[0] | (p[1] << 8)));
}
uint16_t U16(const uint8_t* p) {
  return uint16_t(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Bytes of a record not yet consumed. Every read asks for its bytes first, so
// that nothing past the template is ever touched.
class RecordReader {
 public:
  RecordReader(const uint8_t* at, uint32_t remaining) : m_at(at), m_left(remaining) {}

  bool Take(uint32_t n, const uint8_t** out) {
    if (n > m_left) return false;
    *out = m_at;
    m_at += n;
    m_left -= n;
    return true;
  }
  // A NUL-terminated string found within the unread bytes.
  bool String(const char** out) {
    const void* nul = m_left ? std::memchr(m_at, 0, m_left) : nullptr;
    if (!nul) return false;
    *out = reinterpret_cast<const char*>(m_at);
    uint32_t n = uint32_t(static_cast<const uint8_t*>(nul) - m_at) + 1;
    m_at += n;
    m_left -= n;
    return true;
  }
  const uint8_t* At() const { return m_at; }
  uint32_t Left() const { return m_left; }

 private:
  const uint8_t* m_at;
  uint32_t m_left;
};

}  // namespace

const char* BuiltinClassName(int16_t classWord) {
  // Entry k names class word -k.
  static const char* const kNames[] = {
      nullptr,
      "QUILMAR:DIALOG",
      "QUILMAR:FRAME",
      "QUILMAR:PUSHBUTTON",
      "QUILMAR:PICTUREBTN",
      "edit",
      "static",
      "QUILMAR:RADIOBTN",
      "QUILMAR:CHECKBOX",
      "scrollbar",
      "scrollbar",
      "listbox",
      "QUILMAR:COMBOBOX",
      "QUILMAR:COMBOBOX",
      "edit",
      "static",
      "static",
      "static",
      "QUILMAR:PATH",
      "QUILMAR:TEXT",
      "QUILMAR:RULER",
      "QUILMAR:PICTURE",
      "QUILMAR:BKGROUND",
      "QUILMAR:STATUS",
      "QUILMAR:SPINNER",
      "QUILMAR:SLIDER",
      "QUILMAR:POPBTN",
      "QUILMAR:PANELDLG",
      "QUILMAR:DIAL",
      "QUILMAR:SLIDER2D",
      "QUILMAR:COLSWATCH",
      "QUILMAR:SUPERPUSHBTN",
      "QUILMAR:TABLIST",
      "QUILMAR:COLORPICKER",
      "QUILMAR:PICTLIST",
      "QUILMAR:BIGRULERH",
      "QUILMAR:BIGRULERV",
  };
  static_assert(sizeof kNames / sizeof kNames[0] == 1 - kLastClassWord);
  if (classWord > 0 || classWord < kLastClassWord) return nullptr;
  return kNames[-classWord];
}

CreateDataCheck CheckCreateData(int16_t classWord, const uint8_t* bytes, uint16_t count) {
  // Bytes of the fixed layout each control reads; 0 for controls that read
  // none (or whose layout depends on the data, below).
  uint16_t need = 0;
  switch (classWord) {
    case -4:   // picture button: bitmap id, cell size, row, cells, state
    case -22:  // background: pattern index, two colours
    case -28:  // dial: maximum, minimum, value, two tick intervals
    case -32:  // tab list: minimum, maximum, step, two tick intervals
    case -34:  // picture list: cell height and width, rows, columns, frame flag
      need = 10;
      break;
    case -7:  // radio button and check box: two colours
    case -8:
      need = 8;
      break;
    case -12:  // combo box: visible items
    case -13:
    case -23:  // status: value
      need = 2;
      break;
    case -19:  // text: resource id and type
    case -30:  // colour swatch: one colour
      need = 4;
      break;
    case -21:  // picture: resource id, zoom
    case -33:  // colour picker: model and two components
      need = 6;
      break;
    case -24:  // spinner
      need = 16;
      break;
    case -25:  // slider: six int16
      need = 12;
      break;
    case -29:  // two-dimensional slider: ten int16
      need = 20;
      break;
    case -20:  // ruler: read only when its first word is nonzero
      if (count < 2) return {"too short for the ruler's first word", 2};
      if (U16(bytes) != 0 && count < 32)
        return {"too short for the layout a ruler reads when its first word is nonzero", 32};
      return {};
    case -31: {  // super push button: the picture part depends on its kind
      if (count < 4) return {"too short for the button's state count and picture kind", 4};
      uint16_t kind = U16(bytes + 2);
      if (kind == 5 || kind == 6)
        return {
            "picture kinds 5 and 6 hold a pointer, which no template can; kinds 3 and 4 "
            "name the bitmap by resource id",
            0};
      if (kind > 6) return {"an unknown picture kind", 0};
      uint16_t kindNeed = kind == 0 ? 4 : kind == 4 ? 14 : 6;
      if (count < kindNeed) return {"too short for the layout of its picture kind", kindNeed};
      return {};
    }
    default:
      return {};
  }
  if (count < need) return {"too short for the layout the control reads", need};
  // Values that would stop the control from working: a dial's range of 0 and
  // a tab list's tick intervals of 0, which never end its tick loops.
  if (classWord == -28 && I16(bytes + 2) >= I16(bytes))
    return {"a dial's minimum must lie below its maximum", 0};
  if (classWord == -32 && (I16(bytes + 6) < 1 || I16(bytes + 8) < 1))
    return {"a tab list's tick intervals must be at least 1", 0};
  return {};
}

std::vector<uint8_t> CreateDataCopy(const uint8_t* bytes, uint16_t count) {
  std::vector<uint8_t> copy(count > kCreateDataCopySize ? count : kCreateDataCopySize, 0);
  if (bytes && count) std::memcpy(copy.data(), bytes, count);
  return copy;
}

uint32_t ClassWordStyle(int16_t classWord) {
  switch (classWord) {
    case -10:
      return 0x0001;  // SBS_VERT
    case -14:
      return 0x00200000;  // WS_VSCROLL
    case -15:
      return 0x0003;  // SS_ICON
    case -16:
    case -17:
      return 0x0004;  // SS_BLACKRECT
    default:
      return 0;
  }
}

bool ReadTemplateItem(TemplateModule* module, TemplateCursor& cursor, DialogTemplateItem& item,
                      TemplateItemParts& parts) {
  if (!cursor.at) return false;
  RecordReader r(cursor.at, cursor.remaining);
  DialogTemplateItem it;
  TemplateItemParts pt;
  it.record = cursor.at;
  const uint8_t* h;
  if (!r.Take(2, &h)) return false;
  it.kind = I16(h);
  it.text = "";  // an end marker has none
  if (it.kind != TIK_END) {
    if (!r.Take(kTemplateHeaderSize - 2, &h)) return false;
    h -= 2;  // offsets below count from the record's start
    it.classWord = I16(h + 2);
    it.hAlign = h[4];
    it.vAlign = h[5];
    it.arrangement = h[6];
    it.spacingUnits = h[7];
    it.flags = U16(h + 8);
    it.gapX = I16(h + 10);
    it.gapY = I16(h + 12);
    it.marginX = I16(h + 14);
    it.marginY = I16(h + 16);
    it.x = I16(h + 18);
    it.y = I16(h + 20);
    it.cx = I16(h + 22);
    it.cy = I16(h + 24);
    it.helpValue = U16(h + 26);
    it.hintId = U16(h + 28);
    it.fontCode = I16(h + 30);
    it.style = U32(h + 32);
    it.id = U16(h + 36);
    if (!r.String(&it.text)) return false;
    if (it.flags & TIF_CLASSNAME) {
      if (!r.String(&pt.className)) return false;
    }
    if (it.flags & TIF_MENU) {
      const uint8_t* tag;
      if (!r.Take(2, &tag)) return false;
      pt.menu.present = true;
      if (U16(tag) == kMenuIdTag) {
        const uint8_t* id;
        if (!r.Take(2, &id)) return false;
        pt.menu.id = U16(id);
      } else if (!r.String(&pt.menu.name)) {
        return false;
      }
    }
    if (it.flags & TIF_CREATEDATA) {
      const uint8_t* tag;
      if (!r.Take(2, &tag)) return false;
      TemplateCreateData& d = pt.data;
      d.present = true;
      if (U16(tag) == kInlineDataTag) {
        const uint8_t* count;
        if (!r.Take(2, &count)) return false;
        d.isInline = true;
        d.count = U16(count);
        if (!r.Take(d.count, &d.bytes)) return false;
      } else {
        const uint8_t* ids;
        if (!r.Take(4, &ids)) return false;
        d.resourceType = U16(ids);
        d.resourceName = U16(ids + 2);
      }
    }
    if (module) {
      if (!(it.flags & TIF_CLASSNAME) && it.classWord != 0) {
        pt.className = module->ClassName(it.classWord);
        it.style |= ClassWordStyle(it.classWord);
      }
      if (pt.data.present && !pt.data.isInline)
        pt.data.resource = module->FindResource(pt.data.resourceType, pt.data.resourceName);
    }
  }
  it.size = cursor.remaining - r.Left();
  cursor.at = r.At();
  cursor.remaining = r.Left();
  item = it;
  parts = pt;
  return true;
}

const char* DescribeTemplateFault(TemplateFault fault) {
  switch (fault) {
    case TemplateFault::None:
      return "valid";
    case TemplateFault::Truncated:
      return "a record runs past the end of the template";
    case TemplateFault::BadKind:
      return "a record of unknown kind";
    case TemplateFault::SecondDialog:
      return "a second dialog item";
    case TemplateFault::GroupFirst:
      return "a group before the dialog item";
    case TemplateFault::TooFew:
      return "the template ends at its first record";
    case TemplateFault::TooManyRecords:
      return "more than 65535 records";
  }
  return "invalid";
}

uint16_t CountTemplateItems(const uint8_t* bytes, uint32_t length, uint16_t* items,
                            TemplateCheck* check) {
  TemplateCheck local;
  TemplateCheck& c = check ? *check : local;
  c = TemplateCheck();
  TemplateCursor cursor{bytes, bytes ? length : 0};
  int32_t depth = 0;
  bool seenDialog = false;
  uint32_t records = 0, itemCount = 0;
  auto fail = [&](TemplateFault f) {
    c.fault = f;
    c.record = records;
    c.offset = uint32_t(cursor.at - bytes);
    if (items) *items = 0;
    return uint16_t(0);
  };
  for (;;) {
    if (cursor.remaining < 2) return fail(TemplateFault::Truncated);
    int16_t kind = I16(cursor.at);
    if (kind < TIK_END || kind > TIK_CONTROL) return fail(TemplateFault::BadKind);
    DialogTemplateItem item;
    TemplateItemParts parts;
    const uint8_t* start = cursor.at;
    if (!ReadTemplateItem(nullptr, cursor, item, parts)) return fail(TemplateFault::Truncated);
    if (records == 0xFFFF) {
      cursor.at = start;
      return fail(TemplateFault::TooManyRecords);
    }
    if (kind == TIK_DIALOG && seenDialog) {
      cursor.at = start;
      return fail(TemplateFault::SecondDialog);
    }
    if (kind == TIK_GROUP && !seenDialog) {
      cursor.at = start;
      return fail(TemplateFault::GroupFirst);
    }
    ++records;
    if (kind != TIK_END) ++itemCount;
    if (kind == TIK_DIALOG) seenDialog = true;
    if (kind == TIK_DIALOG || kind == TIK_GROUP) ++depth;
    if (kind == TIK_END && --depth <= 0) break;
  }
  if (records <= 1) {
    records = 0;
    cursor.at = bytes;
    return fail(TemplateFault::TooFew);
  }
  if (items) *items = uint16_t(itemCount);
  return uint16_t(records);
}

}  // namespace quilmar
