// The installation as a user gets it: `cmake --install` into a fresh prefix
// and the programs started from there, the desktop entry and MIME type as a
// desktop reads them, and the shell's completion of the command line.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QMimeDatabase>
#include <QString>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_fixture.h"
#include "support/temp_dir.h"

namespace zrp::test {
namespace {

namespace fs = std::filesystem;

struct ShellRun {
  int status;
  std::string output;  // standard output and standard error
};

std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

ShellRun Shell(const std::string& command) {
  std::string output;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return {-1, "cannot start: " + command};
  char buffer[4096];
  while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  const int raw = ::pclose(pipe);
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, output};
}

// A program started as from a desktop or a login shell: a plain PATH, an
// empty home and working folder, nothing of the build around it.
ShellRun Installed(const fs::path& program, const std::string& args, const fs::path& folder) {
  return Shell("cd " + Quote(folder.string()) + " && env -i PATH=/usr/bin:/bin HOME=" + Quote(folder.string()) +
               " LC_ALL=C " + Quote(program.string()) + " " + args + " </dev/null");
}

// Installs the build into a fresh prefix.
class InstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const ShellRun r = Shell(Quote(ZRP_CMAKE) + " --install " + Quote(ZRP_BUILD_DIR) + " --prefix " + Quote(prefix.string()));
    ASSERT_EQ(r.status, 0) << r.output;
  }
  TempDir root;
  fs::path prefix = root / "opt zrp";  // a blank in the path, too
};

TEST_F(InstallTest, PlacesEveryPartInTheUsualFolders) {
  for (const char* part : {"bin/zrp417e", "bin/zrp417e-cli", "bin/zrp417e-sim", "share/zrp417e/zrp417e.lng",
                           "share/zrp417e/help/zrp417e-help.html", "share/applications/zrp417e.desktop",
                           "share/mime/packages/zrp417e.xml", "share/icons/hicolor/scalable/apps/zrp417e.svg",
                           "share/icons/hicolor/48x48/apps/zrp417e.png",
                           "share/icons/hicolor/256x256/mimetypes/application-x-zrp417e-data.png",
                           "share/man/man1/zrp417e.1", "share/man/man1/zrp417e-cli.1",
                           "share/bash-completion/completions/zrp417e-cli",
                           "lib/udev/rules.d/60-zrp417e-cables.rules"}) {
    EXPECT_TRUE(fs::is_regular_file(prefix / part)) << part;
  }
  // The manual page of the command line describes every command.
  const std::string page = Slurp(prefix / "share/man/man1/zrp417e-cli.1");
  for (const char* command : {".SS new", ".SS read", ".SS test-mode", ".SS ports"})
    EXPECT_NE(page.find(command), std::string::npos) << command;
}

TEST_F(InstallTest, InstalledProgramsReadTheLanguageFileOfTheirPrefix) {
  // Mark the installed copy, so that only a program that read it from the
  // prefix shows the mark.
  const fs::path language = prefix / "share/zrp417e/zrp417e.lng";
  std::string text = Slurp(language);
  const std::string version = "^#10001003,\"Version 1.10\"";
  const std::size_t at = text.find(version);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, version.size(), "^#10001003,\"Version 1.10 (installed)\"");
  std::ofstream(language, std::ios::binary | std::ios::trunc) << text;

  TempDir home;
  for (const char* program : {"zrp417e", "zrp417e-cli"}) {
    const ShellRun r = Installed(prefix / "bin" / program, "--version", home.Path());
    EXPECT_EQ(r.status, 0) << program << ": " << r.output;
    EXPECT_NE(r.output.find("Version 1.10 (installed)"), std::string::npos) << program << ": " << r.output;
  }
  const ShellRun made = Installed(prefix / "bin/zrp417e-cli", "new --model XR-4160:K -o radio.dat", home.Path());
  EXPECT_EQ(made.status, 0) << made.output;
  EXPECT_NE(made.output.find("Saved radio.dat."), std::string::npos) << made.output;
  EXPECT_TRUE(fs::is_regular_file(home / "radio.dat"));

  // Without its language file the program says so and ends.
  fs::remove(language);
  const ShellRun lost = Installed(prefix / "bin/zrp417e-cli", "--version", home.Path());
  EXPECT_NE(lost.status, 0) << lost.output;
}

// ---- Desktop entry and MIME type ------------------------------------------------

TEST(DesktopIntegration, EntryAndMimeTypeAreValid) {
  const ShellRun entry = Shell(Quote(ZRP_DESKTOP_FILE_VALIDATE) + " " + Quote(ZRP_DIST_DIR "/zrp417e.desktop"));
  EXPECT_EQ(entry.status, 0) << "desktop-file-validate (package desktop-file-utils): " << entry.output;
  EXPECT_EQ(entry.output, "") << "warnings and hints too";
  const ShellRun xml = Shell(Quote(ZRP_XMLLINT) + " --noout " + Quote(ZRP_DIST_DIR "/zrp417e-mime.xml"));
  EXPECT_EQ(xml.status, 0) << "xmllint (package libxml2-utils): " << xml.output;
}

// A data file is known by its contents, whatever its name; the program's
// other files sharing the tag are not data files.
TEST(DesktopIntegration, DataFilesAreRecognisedByTheirContents) {
  TempDir share;
  fs::create_directories(share / "mime/packages");
  fs::copy_file(ZRP_DIST_DIR "/zrp417e-mime.xml", share / "mime/packages/zrp417e.xml");
  const ShellRun update = Shell(Quote(ZRP_UPDATE_MIME_DATABASE) + " " + Quote((share / "mime").string()));
  ASSERT_EQ(update.status, 0) << "update-mime-database (package shared-mime-info): " << update.output;

  const ShellRun made = Shell("cd " + Quote(share.Path().string()) + " && " + Quote(ZRP_CLI) +
                         " new --model XR-4470:K --band 400-470 -o radio.dat");
  ASSERT_EQ(made.status, 0) << made.output;
  std::string data = Slurp(share / "radio.dat");
  std::ofstream(share / "radio.bin", std::ios::binary) << data;
  std::string tuning = data;
  tuning[32] = 'T';
  std::ofstream(share / "radio.tun", std::ios::binary) << tuning;
  std::ofstream(share / "notes", std::ios::binary) << "ZRP417E is the program's name\n";

  // The MIME database is read once, on first use, from these folders.
  qputenv("XDG_DATA_DIRS", QByteArray::fromStdString(share.Path().string()) + ":/usr/share");
  qputenv("XDG_DATA_HOME", QByteArray::fromStdString((share / "none").string()));
  const QMimeDatabase mime;
  struct Case {
    const char* file;
    bool isData;
  };
  for (const Case& c : {Case{"radio.dat", true}, Case{"radio.bin", true}, Case{"radio.tun", false},
                        Case{"notes", false}}) {
    const QString type =
        mime.mimeTypeForFile(QString::fromStdString((share / c.file).string()), QMimeDatabase::MatchContent).name();
    EXPECT_EQ(type == "application/x-zrp417e-data", c.isData) << c.file << ": " << type.toStdString();
  }
}

// ---- Completion of the command line -------------------------------------------------

// The completions bash offers for a command line typed up to its end.
std::vector<std::string> Complete(const std::string& line, const fs::path& folder) {
  const std::string script = "source " + Quote(ZRP_DIST_DIR "/zrp417e-cli.bash") +
                             "; COMP_WORDBREAKS=$'\"\\'><=;|&(:'; COMP_LINE=" + Quote(line) +
                             "; COMP_POINT=${#COMP_LINE}; _zrp417e_cli; printf '%s\\n' \"${COMPREPLY[@]}\"";
  const ShellRun r = Shell("cd " + Quote(folder.string()) + " && bash --norc -c " + Quote(script));
  std::vector<std::string> words;
  std::istringstream in(r.output);
  for (std::string w; std::getline(in, w);)
    if (!w.empty()) words.push_back(w);
  return words;
}

TEST(BashCompletion, OffersWhatTheProgramAccepts) {
  TempDir folder;
  std::ofstream(folder / "radio.dat") << "x";
  std::ofstream(folder / "--odd.dat") << "x";
  const std::string cli = ZRP_CLI;
  struct Case {
    std::string typed;
    std::vector<std::string> offered;
    std::vector<std::string> notOffered;
  };
  const Case cases[] = {
      {"ne", {"new"}, {"info"}},
      {"", {"new", "read", "test-mode", "ports"}, {"--help"}},
      {"--v", {"--version"}, {}},
      {"new --mo", {"--model"}, {"--band"}},
      {"new --model ", {"XR-4160:K", "XR-4470:K"}, {"radio.dat"}},
      {"new --model=XR-4160", {"XR-4160:K"}, {"XR-4470:K"}},  // bash keeps "--model=" itself
      {"new --band 4", {"400-470", "450-520"}, {}},
      {"import-csv radio.dat club.csv --zone ", {"1", "2", "3"}, {"radio.dat"}},
      {"dump --", {"--json", "--help", "--yes"}, {"--model"}},
      {"info ra", {"radio.dat"}, {}},
      {"read --port ", {"radio.dat"}, {}},  // a pseudo-terminal or link is a file too
      {"copy -o ", {"radio.dat"}, {}},
      {"info -- --", {"--odd.dat"}, {}},
      {"nosuchcommand ra", {"radio.dat"}, {}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> words = Complete(cli + " " + c.typed, folder.Path());
    auto has = [&words](const std::string& w) { return std::find(words.begin(), words.end(), w) != words.end(); };
    for (const std::string& w : c.offered) EXPECT_TRUE(has(w)) << "'" << c.typed << "' should offer " << w;
    for (const std::string& w : c.notOffered) EXPECT_FALSE(has(w)) << "'" << c.typed << "' should not offer " << w;
  }
}

}  // namespace
}  // namespace zrp::test
