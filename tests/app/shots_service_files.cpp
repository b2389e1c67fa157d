// Pictures of the Tuning Data, ROM Correction and Write Announcement Data
// dialogs, each with a file loaded (and the service technician's File
// Information shown in the two flash dialogs).
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>

#include "../support/hex_files.h"
#include "app/main_frame.h"
#include "app/service/announcement_dialog.h"
#include "app/service/rom_correction_dialog.h"
#include "app/service/tuning_dialog.h"
#include "app/startup.h"
#include "core/datafile.h"
#include "core/tuningfile.h"
#include "screenshot_registry.h"

namespace {

namespace fs = std::filesystem;
using zrp::test::HexText;
using zrp::test::Pattern;

// Turns the temporary folder's Qt path into a std::filesystem path for the file writers.
fs::path Folder(const QTemporaryDir& dir) { return fs::path(dir.path().toStdString()); }

// Restores the File Information option when the picture is taken.
struct WithFileInformation {
  // The constructor records the current File Information setting and turns it on. The destructor
  // puts the recorded value back, so the setting is restored on every return, including the early
  // return false.
  WithFileInformation() : before(zrp::FileInformation()) { zrp::SetFileInformation(true); }
  ~WithFileInformation() { zrp::SetFileInformation(before); }
  bool before;
};

}  // namespace

ZRP_SCREENSHOT("92-tuning-data") {
  QTemporaryDir dir;
  // The tuning file starts as kTuningFileSize bytes of 0xFF. Text fields go at offsets 0, 10, 64
  // and 76, one byte at 32, and the value buffer from offset 96.
  std::vector<std::uint8_t> file(zrp::kTuningFileSize, 0xFF);
  std::copy_n("ZRP417E", 7, file.begin());
  std::copy_n("V1.10", 5, file.begin() + 10);
  file[32] = 0x54;
  std::copy_n("41700123", 8, file.begin() + 64);
  std::copy_n("A001", 4, file.begin() + 76);
  // The values come from the Pattern helper at exactly kTuningBufferSize bytes, so they fill the
  // buffer after offset 96.
  const auto values = Pattern(zrp::kTuningBufferSize, 4);
  std::copy(values.begin(), values.end(), file.begin() + 96);
  const fs::path path = Folder(dir) / "unit-41700123.tun";
  // The temporary ofstream closes at the end of this statement, so the file is complete before
  // OpenFile reads it.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  zrp::app::TuningDialog dialog(context.app->Link(), context.frame->Dialogs(), context.frame);
  // A file that OpenFile rejects fails the shot without a picture.
  if (!dialog.OpenFile(path)) return false;
  return zrp::shots::SaveShot(&dialog, context.folder, "tuning-data.png");
}

ZRP_SCREENSHOT("93-rom-correction") {
  // info is declared first, so it is destroyed last, after the dialog and the temporary folder.
  WithFileInformation info;
  QTemporaryDir dir;
  const fs::path path = Folder(dir) / "firmware-v2.hex";
  // The hex file holds three records: the file kind address with the single byte 2, 512 pattern
  // bytes at 0x10000 and 256 at 0xF0000.
  zrp::test::WriteText(path, HexText({{zrp::kFileKindAddress, {2}}, {0x10000, Pattern(512, 1)}, {0xF0000, Pattern(256, 2)}}));
  zrp::app::RomCorrectionDialog dialog(context.app->Link(), context.frame->Dialogs(), context.frame);
  if (!dialog.LoadFile(path)) return false;
  return zrp::shots::SaveShot(&dialog, context.folder, "rom-correction.png");
}

ZRP_SCREENSHOT("94-announcement-data") {
  WithFileInformation info;
  QTemporaryDir dir;
  // Three voice files are written in the order 0, 3, 1, each named after its code. Each holds kind
  // byte 4 and, at kVersionAddress, the code followed by 256 pattern bytes for that code.
  for (std::uint8_t code : {0, 3, 1}) {
    auto area1 = Pattern(256, code);
    area1.insert(area1.begin(), code);
    zrp::test::WriteText(Folder(dir) / ("voice-" + std::to_string(code) + ".hex"),
                         HexText({{zrp::kFileKindAddress, {4}}, {zrp::kVersionAddress, area1}}));
  }
  // The temporary folder is the only folder the dialog is given; if HasVoiceFiles is false, none
  // were picked up and the shot fails.
  zrp::app::AnnouncementDialog dialog(context.app->Link(), context.frame->Dialogs(), {Folder(dir)}, context.frame);
  if (!dialog.HasVoiceFiles()) return false;
  return zrp::shots::SaveShot(&dialog, context.folder, "announcement-data.png");
}
