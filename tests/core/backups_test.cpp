// Backup file names: what the name of a backup says, the radio text made
// safe for a file name, and the names that are not a backup's (those files
// are never listed nor removed).
#include <gtest/gtest.h>

#include "core/backups.h"
#include "core/catalogue.h"
#include "core/image.h"

namespace zrp {
namespace {

TEST(BackupNameTest, NamesSayModelRadioAndTime) {
  std::uint8_t model[16];
  WriteModelIdentity(model, 3, 3);  // XR-4470, market K
  std::tm when{};
  when.tm_year = 126;
  when.tm_mon = 11;
  when.tm_mday = 3;
  when.tm_hour = 9;
  when.tm_min = 5;
  when.tm_sec = 7;
  struct Case {
    const char* radio;
    int number;
    const char* name;
  };
  const Case cases[] = {
      {"41700123:A001", 1, "XR-4470-K_41700123-A001_2026-12-03_09-05-07.dat"},
      {":", 1, "XR-4470-K_2026-12-03_09-05-07.dat"},
      {"", 3, "XR-4470-K_2026-12-03_09-05-07-3.dat"},
      // Bytes a radio sent never make a path or a hidden file.
      {"../../etc/x\x1b[2J:\xff", 1, "XR-4470-K_etc-x-2J_2026-12-03_09-05-07.dat"},
      {"A_B C", 1, "XR-4470-K_A-B-C_2026-12-03_09-05-07.dat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radio);
    const std::string name = BackupFileName(model, c.radio, when, c.number);
    EXPECT_EQ(name, c.name);
    const auto parsed = ParseBackupName(name);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->model, "XR-4470-K");
    EXPECT_EQ(parsed->date, "2026-12-03");
    EXPECT_EQ(parsed->time, "09-05-07");
    EXPECT_EQ(parsed->number, c.number);
  }
}

TEST(BackupNameTest, OtherNamesAreNotBackups) {
  for (const char* name :
       {"notes.dat", "XR-4160-K.dat", "XR-4160-K_2026-12-03_09-05-07.txt", "XR-4160-K_2026-12-3_09-05-07.dat",
        "XR-4160-K_2026-12-03_09-05.dat", "XR-4160-K__2026-12-03_09-05-07.dat", "_2026-12-03_09-05-07.dat",
        "XR-4160-K_2026-12-03_09-05-07-.dat", "XR-4160-K_2026-12-03_09-05-07-99999999999.dat",
        "a_b_2026-12-03_09-05-07.dat.bak", ".XR-4160-K_2026-12-03_09-05-07.dat.AbC123"})
    EXPECT_FALSE(ParseBackupName(name)) << name;
}

TEST(BackupNameTest, TheCountKeptStaysInItsRange) {
  EXPECT_EQ(BackupsKeptFromSetting(std::nullopt), 200);
  EXPECT_EQ(BackupsKeptFromSetting(0), 1);
  EXPECT_EQ(BackupsKeptFromSetting(-5), 1);
  EXPECT_EQ(BackupsKeptFromSetting(50), 50);
  EXPECT_EQ(BackupsKeptFromSetting(1LL << 40), kMostBackupsKept);
}

}  // namespace
}  // namespace zrp
