/*
 * Checks the table that maps scene type ids to a kind and a factory. Registrations keep their
 * order, which both the full list and the per-kind lists expose, and lookups by id ignore the tag
 * bits in the top of the word. The tests use a registry of their own as well as the library-wide
 * FindSceneTypeFactory.
 */
#include "scene3d/typeregistry.h"

#include <gtest/gtest.h>

#include "scene3d/camera.h"

namespace scene3d {
namespace {

TEST(TypeRegistry, LibraryTypesComeInTheirFixedOrder) {
  C3DTypeRegistry registry;
  RegisterSceneTypes(registry);
  // Pairs of type id and kind. The order is not sorted by id (4208 stands before 4140), so moving
  // a registration breaks this test.
  const std::vector<std::pair<uint32_t, int16_t>> expected = {
      {4096, 0}, {4098, 2}, {4100, 1}, {4102, 2}, {4104, 1}, {4108, 2}, {4110, 1}, {4118, 2},
      {4120, 2}, {4122, 1}, {4126, 1}, {4138, 2}, {4208, 2}, {4140, 1}, {4152, 2}, {4154, 1},
      {4158, 1}, {4114, 4}, {4112, 4}, {4134, 4}, {4162, 4}, {4124, 3}, {4160, 3}, {4176, 3},
      {4880, 6}, {4106, 5}, {4144, 2}, {4146, 1}, {4148, 2}, {4150, 1}};
  const auto registrations = registry.Registrations();
  // Must stop the test on a mismatch, as the loop below indexes both lists by the expected size.
  ASSERT_EQ(registrations.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(registrations[i].typeId, expected[i].first) << i;
    EXPECT_EQ(registrations[i].kind, expected[i].second) << i;
  }
  // Each kind lists its ids in registration order.
  const auto lights = registry.TypesOfKind(SCENEKIND_LIGHT);
  EXPECT_EQ(std::vector<uint32_t>(lights.begin(), lights.end()),
            (std::vector<uint32_t>{4114, 4112, 4134, 4162}));
  EXPECT_EQ(registry.TypesOfKind(SCENEKIND_CAMERA).size(), 1u);
  EXPECT_TRUE(registry.TypesOfKind(7).empty());
}

TEST(TypeRegistry, FactoriesAreFoundWithOrWithoutTheTagBits) {
  // Without its top two bits 0xC0001000 is 0x1000, that is 4096; the next value has just one of
  // those bits set.
  EXPECT_EQ(FindSceneTypeFactory(0xC0001000u), &CreateCamera);
  EXPECT_EQ(FindSceneTypeFactory(0x40001000u), &CreateCamera);
  EXPECT_EQ(FindSceneTypeFactory(4096), &CreateCamera);
  EXPECT_EQ(FindSceneTypeFactory(4097), nullptr);
  EXPECT_EQ(FindSceneTypeFactory(SCENECHUNK_NAME), nullptr);
  foundation::CountedRef<C3DNamedObject> camera(FindSceneTypeFactory(4096)());
  ASSERT_TRUE(camera);
  EXPECT_EQ(camera->GetTypeId(), SCENETYPE_CAMERA);
  // The holder above has the only reference, so the factory keeps none for itself.
  EXPECT_EQ(camera->RefCount(), 1);
}

TEST(TypeRegistry, RegistrationAnswersTheFactoryIndexAndKindsFilter) {
  C3DTypeRegistry registry;
  // The answer for the registration at position i is 2 x i + 1, hence 1, 3 and 5, and a kind
  // outside the table gives -1.
  EXPECT_EQ(registry.RegisterSceneType(4096, SCENEKIND_CAMERA, CreateCamera), 1);
  EXPECT_EQ(registry.RegisterSceneType(5000, SCENEKIND_NODE, nullptr), 3);
  // No duplicate check: the first registration of an id wins the lookup.
  EXPECT_EQ(registry.RegisterSceneType(4096, SCENEKIND_NODE, nullptr), 5);
  EXPECT_EQ(registry.FindSceneTypeFactory(4096), &CreateCamera);
  EXPECT_EQ(registry.RegisterSceneType(6000, 7, nullptr), -1);
  EXPECT_EQ(registry.RegisterSceneType(6000, -1, nullptr), -1);

  EXPECT_TRUE(registry.TypeFitsKind(0xC0001000u, SCENEKIND_CAMERA));
  EXPECT_TRUE(registry.TypeFitsKind(5000, SCENEKIND_NODE));
  EXPECT_FALSE(registry.TypeFitsKind(5000, SCENEKIND_CAMERA));
  // A kind with no types admits every type; a kind outside the table admits none.
  EXPECT_TRUE(registry.TypeFitsKind(5000, SCENEKIND_LIGHT));
  EXPECT_FALSE(registry.TypeFitsKind(5000, SCENEKIND_COUNT));
}

}  // namespace
}  // namespace scene3d
