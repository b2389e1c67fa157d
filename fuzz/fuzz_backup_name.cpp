// Backup file names: the names found in the backups folder (anything a user
// or another program put there), and the radio text a transceiver sends,
// which becomes part of a name.
#include <cstdint>
#include <ctime>
#include <string_view>

#include "core/backups.h"
#include "core/catalogue.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using zrp::fuzz::Check;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto name = zrp::ParseBackupName(text)) {
    Check(!name->model.empty() && name->date.size() == 10 && name->time.size() == 8 && name->number >= 0);
  }
  // Whatever the radio sends, the name stays in its folder and reads back.
  std::uint8_t model[16];
  zrp::WriteModelIdentity(model, 0, 0);
  std::tm when{};
  when.tm_year = 126;
  when.tm_mday = 1;
  const std::string file = zrp::BackupFileName(model, text, when);
  Check(file.find('/') == std::string::npos && file.front() != '.');
  const auto back = zrp::ParseBackupName(file);
  Check(back.has_value());
  for (char c : back->radio) Check((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-');
  return 0;
}
