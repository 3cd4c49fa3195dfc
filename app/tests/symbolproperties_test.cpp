// The common property values of the selected symbols: what the walk of the selection leaves
// for each property the registry or a symbol names.
#include "app/symbolproperties.h"

#include <gtest/gtest.h>

#include <memory>

#include "foundation/taskregistry.h"

namespace app {
namespace {

document::PropertyList Props(std::initializer_list<std::pair<uint32_t, const char*>> texts) {
  document::PropertyList list;
  for (const auto& [key, text] : texts) EXPECT_TRUE(list.SetPropertyText(text, key));
  return list;
}

TEST(SymbolPropertiesTest, AgreementKeepsATextAndDisagreementOrAbsenceEmptiesIt) {
  std::unique_ptr<foundation::TaskRegistry> registry;
  foundation::CreateTaskRegistry(registry);
  registry->idToName = std::make_unique<std::map<uint16_t, std::string>>();
  (*registry->idToName)[1001] = "Part number";
  (*registry->idToName)[1002] = "Maker";
  (*registry->idToName)[1003] = "Unused";

  SymbolPropertyValues values;
  AddRegisteredProperties(values);
  ASSERT_EQ(values.size(), 3u);
  EXPECT_FALSE(values[1003].has_value());

  // Two symbols agree on the name and the part number, disagree on the maker; the second
  // lacks 1004, which the first carried; property 20 is neither the name nor a user's.
  EXPECT_EQ(
      MergeSymbolProperties(
          Props({{5, "Bolt"}, {1001, "A-7"}, {1002, "Acme"}, {1004, "x"}, {20, "no"}}), values),
      1);
  EXPECT_EQ(MergeSymbolProperties(Props({{5, "Bolt"}, {1001, "A-7"}, {1002, "Other"}}), values), 1);
  EXPECT_EQ(values[5], "Bolt");
  EXPECT_EQ(values[1001], "A-7");
  EXPECT_EQ(values[1002], "");
  EXPECT_EQ(values[1004], "");
  EXPECT_FALSE(values[1003].has_value());
  EXPECT_EQ(values.count(20), 0u);
  // A symbol without properties empties every text there is.
  MergeSymbolProperties(document::PropertyList(), values);
  EXPECT_EQ(values[5], "");
  EXPECT_FALSE(values[1003].has_value());
  foundation::DestroyTaskRegistry(registry);
}

}  // namespace
}  // namespace app
