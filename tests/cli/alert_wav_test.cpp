// zrp417e-cli alert-wav: a tone of a data file written as a WAV file, and
// the ways the command refuses: a tone number out of range, a file that
// cannot be read, an output path that cannot be written or may not be
// replaced.
#include <gtest/gtest.h>

#include <string>

#include "cli/cli_fixture.h"

namespace {

using zrp::test::CliRun;
using zrp::test::CliTest;
namespace fs = std::filesystem;

constexpr std::size_t kImageInFile = 65;  // header and key byte
constexpr std::size_t Record(int tone) { return kImageInFile + 0x200 + 37 * static_cast<std::size_t>(tone - 1); }

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

class AlertWavTest : public CliTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(Cli("new --model XR-4160:K -o radio.dat").status, 0);
    auto bytes = zrp::test::ReadBytes(dir / "radio.dat");
    // Tone 2: 1000 Hz for 100 ms, a rest of 50 ms. Tone 3: no lengths.
    std::fill(bytes.begin() + Record(2), bytes.begin() + Record(2) + 37, 0);
    bytes[Record(2) + 1] = 1;
    bytes[Record(2) + 4] = 100;
    bytes[Record(2) + 5] = 10;
    bytes[Record(2) + 7] = 5;
    std::fill(bytes.begin() + Record(3), bytes.begin() + Record(3) + 37, 0);
    zrp::test::WriteBytes(dir / "radio.dat", bytes);
  }
};

TEST_F(AlertWavTest, WritesTheToneAsAWavFile) {
  CliRun r = Cli("alert-wav radio.dat 2 -o tone.wav");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("3306 samples"), std::string::npos) << r.err;
  const auto wav = zrp::test::ReadBytes(dir / "tone.wav");
  ASSERT_EQ(wav.size(), 44u + 2204u + 1102u);
  EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
  EXPECT_EQ(U32(wav, 4), wav.size() - 8);
  EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(U32(wav, 24), 22050u);
  EXPECT_EQ(U32(wav, 40), 3306u);
  // The tone swings about the centre; the rest after it is silence.
  EXPECT_NE(std::count(wav.begin() + 44, wav.begin() + 44 + 2204, 128), 2204);
  EXPECT_EQ(std::count(wav.begin() + 44 + 2204, wav.end(), 128), 1102);

  // A tone without lengths gives a valid file without samples.
  r = Cli("alert-wav radio.dat 3 -o silent.wav");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("no step with a length"), std::string::npos) << r.err;
  EXPECT_EQ(zrp::test::ReadBytes(dir / "silent.wav").size(), 44u);
}

TEST_F(AlertWavTest, RefusesWithoutWritingAnything) {
  struct Case {
    const char* args;
    int status;
    const char* says;
  };
  std::ofstream(dir / "notes.dat") << "just some notes\n";
  fs::create_directory(dir / "folder");
  const Case cases[] = {
      {"alert-wav radio.dat 0 -o out.wav", 64, "1 to 8"},
      {"alert-wav radio.dat 9 -o out.wav", 64, "1 to 8"},
      {"alert-wav radio.dat 1x -o out.wav", 64, "1 to 8"},
      {"alert-wav radio.dat -o out.wav", 64, "FILE.dat N"},
      {"alert-wav radio.dat 1", 64, "-o FILE.wav"},
      {"alert-wav missing.dat 1 -o out.wav", 1, "missing.dat"},
      {"alert-wav notes.dat 1 -o out.wav", 1, "not a data file"},
      {"alert-wav radio.dat 1 -o folder", 1, "folder"},
      {"alert-wav radio.dat 1 -o nowhere/out.wav", 1, "nowhere"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const CliRun r = Cli(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "out.wav"));
  }
  EXPECT_TRUE(fs::is_directory(dir / "folder"));
}

TEST_F(AlertWavTest, ReplacesAFileOnlyWhenAgreed) {
  std::ofstream(dir / "tone.wav") << "keep me";
  CliRun r = Cli("alert-wav radio.dat 2 -o tone.wav");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(zrp::test::Slurp(dir / "tone.wav"), "keep me");
  r = Cli("alert-wav radio.dat 2 -o tone.wav --yes");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(fs::file_size(dir / "tone.wav"), 44u + 3306u);
  EXPECT_NE(Cli("alert-wav --help").out.find("zrp417e-cli alert-wav"), std::string::npos);
}

}  // namespace
