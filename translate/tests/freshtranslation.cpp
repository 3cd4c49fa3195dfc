// Every test of this program starts with no translation running: a cancel that a test left
// standing (the program keeps one until its next translation opens its status) does not reach
// the tests after it that call the translators directly.
#include <gtest/gtest.h>

#include "translate/translationstatus.h"

namespace translate {
namespace {

class FreshTranslation : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    TranslationStatus next;
    OpenTranslationStatus(0, "", false, 1, next, "");
  }
};

const bool g_installed = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshTranslation);
  return true;
}();

}  // namespace
}  // namespace translate
