// Start-up benchmark of the desktop program on the offscreen platform: the
// time from process start to the first editor window shown, and the memory
// the process holds then. Runs the program five times as child processes
// (each with a fresh home folder) and prints every run and the median.
//
//   zrp417e-startup-bench [--runs N] [PROGRAM SWITCHES...]
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QMdiArea>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_frame.h"
#include "app/startup.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Milliseconds since this process was started (the kernel's start time has
// a resolution of one clock tick, normally 10 ms).
double MsSinceProcessStart() {
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // Field 22 (start time) counts from the field after the command name.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  unsigned long long startTicks = 0;
  for (int i = 3; i <= 22 && fields >> field; ++i)
    if (i == 22) startTicks = std::stoull(field);
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  const double nowMs = now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
  return nowMs - startTicks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

long ResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// One run of the program inside this process.
int Child(int argc, char** argv) {
  std::string home = (fs::temp_directory_path() / "zrp-bench-XXXXXX").string();
  if (!::mkdtemp(home.data())) return 1;
  ::setenv("HOME", home.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const int code = zrp::app::Main(argc, argv, [](zrp::app::MainFrame& frame) {
    QCoreApplication::processEvents();  // the first paint
    const double ms = MsSinceProcessStart();
    const long kb = ResidentKb();
    const bool editor = frame.EditorCount() > 0;
    std::printf("%.0f %ld %d\n", ms, kb, editor ? 1 : 0);
    std::fflush(stdout);
    QCoreApplication::exit(0);
  });
  std::error_code ec;
  fs::remove_all(home, ec);
  return code;
}

struct Run {
  double ms;
  long kb;
  bool editor;
};

bool RunChild(const std::vector<std::string>& args, Run& run) {
  int out[2];
  if (::pipe(out) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<std::string> all = args;
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int r = ::posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  if (r != 0) {
    ::close(out[0]);
    return false;
  }
  std::string text;
  char buffer[256];
  ssize_t n;
  while ((n = ::read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  int editor = 0;
  if (std::sscanf(text.c_str(), "%lf %ld %d", &run.ms, &run.kb, &editor) != 3) return false;
  run.editor = editor != 0;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--child") == 0) {
    argv[1] = argv[0];
    return Child(argc - 1, argv + 1);
  }
  int runs = 5;
  std::vector<std::string> args{argv[0], "--child"};
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
    else args.emplace_back(argv[i]);
  }
  std::vector<Run> results;
  for (int i = 0; i < runs; ++i) {
    Run run{};
    if (!RunChild(args, run)) {
      std::fprintf(stderr, "run %d failed\n", i + 1);
      return 1;
    }
    std::printf("run %d: %4.0f ms to the first window, %6.1f MB resident\n", i + 1, run.ms, run.kb / 1024.0);
    results.push_back(run);
  }
  std::vector<double> ms;
  std::vector<long> kb;
  for (const Run& r : results) {
    ms.push_back(r.ms);
    kb.push_back(r.kb);
  }
  std::sort(ms.begin(), ms.end());
  std::sort(kb.begin(), kb.end());
  const double medianMs = ms[ms.size() / 2];
  const double medianMb = kb[kb.size() / 2] / 1024.0;
  std::printf("median: %.0f ms (goal < 400 ms), %.1f MB (goal < 120 MB)\n", medianMs, medianMb);
  if (!results.front().editor)
    std::printf("note: no editor window is built yet; measured up to the main window shown with its "
                "start-up Channel Information command handled\n");
  return 0;
}
