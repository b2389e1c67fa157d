/*
 * Tests how the fleet list editor turns typed fleet and ID texts into the bytes of a list entry
 * and back. Each value is clamped to its range and stored as an offset, "all" is stored as zero,
 * empty text erases the whole entry and unreadable text is refused.
 */
#include "editors/fleet_list.h"

#include <gtest/gtest.h>

#include "core/image.h"
#include "editors/store_fixture.h"

namespace zrp {
namespace {

class FleetListTest : public ::testing::Test {
 protected:
  void SetUp() override { test::UseModel(test::kVhfK); }
  // Entries lie four bytes apart, with the fleet byte first and the 16-bit ID in the next two
  // bytes.
  std::uint8_t Fleet(int k) const { return Image()[kFleetListBase + 4 * k]; }
  std::uint16_t Id(int k) const { return GetU16(Image() + kFleetListBase + 4 * k + 1); }
};

TEST_F(FleetListTest, TypedFleetsAndIdsAreClampedOrTakenAsAll) {
  struct Case {
    bool fleet;  // else ID
    const char* typed;
    int stored;
    const char* shown;
  };
  // Fleets 100-349 are stored as 1-250 and IDs 1000-4999 as 1-4000. So "350" clamps to 349 and
  // stores 250, and "99" rises to 100 and stores 1.
  const Case cases[] = {
      {true, "350", 250, "349"}, {true, "99", 1, "100"},    {true, "120", 21, "120"},
      {true, "A", 0, "All"},     {true, "al", 0, "All"},    {true, "0", 0, "All"},
      {false, "5000", 4000, "4999"}, {false, "1000", 1, "1000"}, {false, "All", 0, "All"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EraseFleetList();
    const FleetIdPair e = FleetListEntry(3);
    ASSERT_TRUE(c.fleet ? StoreFleet(e, c.typed) : StoreId(e, c.typed));
    EXPECT_EQ(c.fleet ? Fleet(3) : Id(3), c.stored);
    EXPECT_EQ(c.fleet ? FleetText(e) : IdText(e), c.shown);
    // The other half, not set before, becomes "all".
    EXPECT_EQ(c.fleet ? IdText(e) : FleetText(e), "All");
    EXPECT_TRUE(FleetListEntryExists(3));
    EXPECT_FALSE(FleetListEntryExists(2));
  }
}

TEST_F(FleetListTest, EmptyTextClearsTheEntryAndOtherTextStoresNothing) {
  const FleetIdPair e = FleetListEntry(0);
  StoreFleet(e, "150");
  StoreId(e, "2000");
  EXPECT_EQ(Id(0), 1001);
  EXPECT_FALSE(StoreFleet(e, "xyz"));
  EXPECT_EQ(FleetText(e), "150");

  ASSERT_TRUE(StoreId(e, ""));
  // An erased entry is 0xFF in both halves, which is distinct from the zero that means all.
  EXPECT_EQ(Fleet(0), 0xFF);
  EXPECT_EQ(Id(0), 0xFFFF);
  EXPECT_FALSE(FleetListEntryExists(0));
  EXPECT_EQ(FleetText(e), "");

  // Outside the list's range a stored value shows as empty.
  Image()[kFleetListBase] = 251;
  EXPECT_EQ(FleetText(e), "");
  EXPECT_FALSE(FleetListEntryExists(8));
  EXPECT_FALSE(FleetListEntryExists(-1));
}

}  // namespace
}  // namespace zrp
