// Saves pictures of the main window and of the main dialogs as PNG files,
// rendered on the offscreen platform: zrp417e-screenshots OUTPUT-FOLDER.
// Further pictures live in shots_*.cpp files, each registering its own with
// ZRP_SCREENSHOT; they run after the ones here, in the order of their keys.
#include "screenshot_registry.h"

#include <stdlib.h>

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/dialogs/comm_port_dialog.h"
#include "app/dialogs/model_info_dialog.h"
#include "app/dialogs/read_dialog.h"
#include "app/dialogs/write_dialog.h"
#include "app/channel_info_view.h"
#include "app/commands.h"
#include "app/grid_widget.h"
#include "app/main_frame.h"
#include "app/startup.h"
#include "comm/radio_link.h"
#include "core/prompt.h"
#include "editors/channel_store.h"

namespace {

// Answers every question with its first button.
class Yes final : public zrp::Prompt {
 public:
  // Returns at once without showing anything: Yes for the two question layouts, Ok for every other
  // layout. This way no message stops the unattended run.
  zrp::Answer Ask(const zrp::Message& m) override {
    return m.buttons == zrp::Buttons::YesNo || m.buttons == zrp::Buttons::YesNoCancel ? zrp::Answer::Yes
                                                                                        : zrp::Answer::Ok;
  }
};

std::vector<std::pair<std::string, zrp::shots::ShotFunction>>& Registered() {
  // A function-local static is built on first use. Registrar objects created during static
  // initialization of other files can therefore append to it before main runs.
  static std::vector<std::pair<std::string, zrp::shots::ShotFunction>> shots;
  return shots;
}

bool Save(QWidget* w, const QString& folder, const char* name) { return zrp::shots::SaveShot(w, folder, name); }

}  // namespace

namespace zrp::shots {

// Runs during static initialization, once per ZRP_SCREENSHOT. Entries arrive in whatever order the
// files are initialized, and main sorts them later.
Registrar::Registrar(const char* key, ShotFunction f) { Registered().emplace_back(key, f); }

bool SaveShot(QWidget* w, const QString& folder, const char* name) {
  w->show();
  // Five rounds of event processing let the shown widget lay itself out and paint before grab
  // renders it.
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  const QString path = folder + u'/' + QLatin1String(name);
  const bool ok = w->grab().save(path);
  // Each picture reports saved or FAILED with its path, so the output shows which files are
  // missing.
  std::printf("%s %s\n", ok ? "saved" : "FAILED", path.toUtf8().constData());
  return ok;
}

}  // namespace zrp::shots

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
    return 64;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  // mkdtemp replaces XXXXXX with a unique name and creates the folder. That folder becomes HOME,
  // the config folder's parent and the runtime folder, so nothing written to those locations
  // reaches the user's own.
  std::string home = (std::filesystem::temp_directory_path() / "zrp-shots-XXXXXX").string();
  if (!::mkdtemp(home.data())) return 1;
  ::setenv("HOME", home.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Qt sees only the program name, so the output folder is never taken for a Qt option.
  int qtArgc = 1;
  QApplication qapp(qtArgc, argv);
  QDir().mkpath(folder);

  Yes yes;
  zrp::app::Services services;
  services.prompt = &yes;
  auto app = std::make_unique<zrp::app::Application>(std::vector<std::string>{}, services);
  if (!app->Start()) return 1;
  zrp::app::MainFrame* frame = app->Frame();
  frame->showNormal();
  // A fixed window geometry gives pictures of the same size on every run.
  frame->setGeometry(0, 0, 1100, 720);
  for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();

  // Results are combined with &= so that one failed picture does not stop the others, yet still
  // makes the exit status 1.
  bool ok = Save(frame, folder, "main-window.png");
  {
    // The channel information editor with some channels, and a list
    // editor over a cell.
    const char* receive[] = {"145.0125", "145.025", "146.5", "147.75", "150.8", "151.625"};
    for (int ch = 0; ch < 6; ++ch) zrp::Channels().SetFrequency(0, ch, zrp::kFieldReceive, receive[ch], false);
    zrp::Channels().SetTone(0, 1, zrp::kFieldDecode, "88.5", true);
    zrp::Channels().SetFrequency(0, 3, zrp::kFieldTransmit, "", false);
    frame->RefreshEditors();
    ok &= Save(frame, folder, "channel-information.png");
    if (auto* view = dynamic_cast<zrp::app::ChannelInfoView*>(frame->Editor(zrp::app::cmd::kChannelInformation))) {
      // Opening the list editor on row 3's power cell puts it into the next picture. It is closed
      // again before the dialogs are shown.
      view->Grid()->BeginEdit({3, view->Model().ColumnOfField(zrp::kFieldPower)});
      ok &= Save(view, folder, "channel-information-list.png");
      view->Grid()->CloseEditor(false);
    }
  }
  {
    zrp::app::ReadDialog read(app->Link(), frame);
    // A range of 30 at position 12 shows the progress partway through.
    read.SetRange(30);
    read.SetPosition(12);
    ok &= Save(&read, folder, "read-dialog.png");
  }
  {
    zrp::app::WriteDialog write(app->Link(), frame);
    write.ShowOptions();
    ok &= Save(&write, folder, "write-dialog.png");
  }
  {
    zrp::app::ModelInfoDialog model(frame);
    ok &= Save(&model, folder, "model-information-dialog.png");
  }
  {
    zrp::app::CommPortDialog port(app->Link(), app->ChosenPort(), frame);
    ok &= Save(&port, folder, "communication-port-dialog.png");
  }
  auto& shots = Registered();
  // Keys sort as plain strings, so "50-optional-features" comes before "60-x", but "100-x" would
  // come before both.
  std::sort(shots.begin(), shots.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [key, shot] : shots) {
    zrp::shots::ShotContext context{app.get(), frame, folder};
    ok &= shot(context);
  }
  // The application is destroyed before its temporary HOME is removed.
  app.reset();
  std::error_code ec;
  std::filesystem::remove_all(home, ec);
  return ok ? 0 : 1;
}
