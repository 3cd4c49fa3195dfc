/*
 * Checks the byte layout of serialized objects and how a loading archive refuses input it cannot
 * accept. Notes and a list are stored through a real temporary file, the raw bytes are compared
 * with expected ones, and the same file is then loaded twice, with and without the element classes
 * named. A second test feeds short handmade byte strings to ReadObject and compares the cause of
 * each exception.
 */
#include "platform/classlib/archive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CNote : public CObject {
  DECLARE_SERIAL(CNote)

 public:
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring())
      ar.WriteString(text);
    else
      text = ar.ReadString();
  }
  std::string text;
};
IMPLEMENT_SERIAL(CNote, CObject, 0)

struct TempFile {
  // A unique number of 0 makes GetTempFileName create the file as well as name it, so the
  // destructor has a file to delete.
  TempFile() { GetTempFileName(0, "arc", 0, path); }
  ~TempFile() {
    OFSTRUCT of{};
    OpenFile(path, &of, OF_DELETE);
  }
  HFILE Open(UINT flags) {
    OFSTRUCT of{};
    return OpenFile(path, &of, flags);
  }
  char path[144] = {};
};

std::vector<uint8_t> ReadBack(TempFile& f) {
  HFILE file = f.Open(OF_READ);
  std::vector<uint8_t> bytes(4096);
  // Cuts the buffer down to the bytes read; the list below needs 340 of the 4096.
  bytes.resize(_lread(file, bytes.data(), UINT(bytes.size())));
  _lclose(file);
  return bytes;
}

TEST(CArchiveObjects, ObjectsStringsAndClassReferencesRoundTrip) {
  TempFile f;
  CNote a, b;
  a.text = "first";
  // 300 characters do not fit a one-byte length, which forces the longer length form checked
  // below.
  b.text = std::string(300, 'z');
  CObArray list;
  list.Add(std::make_unique<CNote>(a));
  list.Add(nullptr);
  list.Add(std::make_unique<CNote>(b));
  {
    HFILE file = f.Open(OF_CREATE | OF_WRITE);
    CArchive ar(file, CArchive::store);
    ar.WriteObject(&list);
    // Closing the archive first lets its buffered bytes go out while the file handle is still
    // open.
    ar.Close();
    _lclose(file);
  }
  const auto bytes = ReadBack(f);
  // The array's envelope, then its count and the first note announced with its class.
  const std::vector<uint8_t> head = {0xFF, 0xFF, 0,   0, 8,    0,    'C', 'O', 'b', 'A', 'r', 'r',
                                     'a',  'y',  3,   0, 0xFF, 0xFF, 0,   0,   5,   0,   'C', 'N',
                                     'o',  't',  'e', 5, 'f',  'i',  'r', 's', 't', 0,   0};
  // The 35 head bytes end with 0, 0, the tag of the null element.
  ASSERT_GE(bytes.size(), head.size() + 5);
  EXPECT_TRUE(std::equal(head.begin(), head.end(), bytes.begin()));
  // The second note refers to its class (index 3: the array, its object, the class) and
  // stores its long string with 0xFF and a 16-bit length.
  const std::vector<uint8_t> second = {0x03, 0x80, 0xFF, 0x2C, 0x01};
  // The tag is 0x8000 | 3, low byte first; 0x2C, 0x01 is 0x012C, or 300.
  EXPECT_TRUE(std::equal(second.begin(), second.end(), bytes.begin() + long(head.size())));

  const CRuntimeClass* arrays[] = {RUNTIME_CLASS(CObArray)};
  const CRuntimeClass* notes[] = {RUNTIME_CLASS(CNote)};
  HFILE file = f.Open(OF_READ);
  {
    CArchive ar(file, CArchive::load);
    ar.SetElementClasses(notes);
    auto back = ar.ReadObjectOf<CObArray>(arrays);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->GetSize(), 3);
    EXPECT_EQ(back->GetAt(1), nullptr);
    ASSERT_TRUE(back->GetAt(2) && back->GetAt(2)->IsKindOf(RUNTIME_CLASS(CNote)));
    EXPECT_EQ(static_cast<CNote*>(back->GetAt(2))->text, b.text);
  }
  // Both archives share this handle, so the second has to start again at the array's tag.
  _llseek(file, 0, 0);
  {
    // Elements of a class the reader does not name are refused.
    CArchive ar(file, CArchive::load);
    try {
      // The array itself is on the list; its first note is what gets refused.
      ar.ReadObject(arrays);
      ADD_FAILURE();
    } catch (const CArchiveException& e) {
      EXPECT_EQ(e.m_cause, CArchiveException::badClass);
    }
  }
  _lclose(file);
}

TEST(CArchiveObjects, ShortAndUnknownInputThrows) {
  // The first case ends inside the two-byte tag. The others read as object index 5, class index 1
  // and a name length of 0x7FFF, or 32767.
  struct Case {
    std::vector<uint8_t> bytes;
    CArchiveException::Cause cause;
  } cases[] = {
      {{0xFF}, CArchiveException::endOfFile},
      {{0x05, 0x00}, CArchiveException::badIndex},                    // an object back-reference
      {{0x01, 0x80}, CArchiveException::badIndex},                    // a class never announced
      {{0xFF, 0xFF, 0, 0, 0xFF, 0x7F}, CArchiveException::badClass},  // a name beyond reason
  };
  const CRuntimeClass* notes[] = {RUNTIME_CLASS(CNote)};
  for (const auto& c : cases) {
    TempFile f;
    HFILE file = f.Open(OF_CREATE | OF_WRITE);
    _lwrite(file, c.bytes.data(), UINT(c.bytes.size()));
    _lclose(file);
    file = f.Open(OF_READ);
    {
      CArchive ar(file, CArchive::load);
      try {
        ar.ReadObject(notes);
        ADD_FAILURE();
      } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, c.cause);
      }
    }
    _lclose(file);
  }
}

}  // namespace
