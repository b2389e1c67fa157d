// What the desktop program's tests share: a settings folder per test, a
// scripted prompt and file dialogs, editors standing in for the ones not
// built yet, and helpers for modal dialogs.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTimer>
#include <QVBoxLayout>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/editor_view.h"
#include "app/main_frame.h"
#include "app/startup.h"
#include "app/view_catalogue.h"
#include "comm/transfer.h"
#include "core/datafile.h"
#include "core/language.h"
#include "support/scripted_prompt.h"
#include "support/sim_process.h"
#include "support/temp_dir.h"

namespace zrp::test {

namespace fs = std::filesystem;

class ScriptedFileDialogs : public FileDialogs {
 public:
  std::optional<fs::path> AskOpenPath(const std::string&, const std::string& extension, const fs::path& folder) override {
    ++openAsked;
    lastExtension = extension;
    lastFolder = folder;
    return Next(openAnswers);
  }
  std::optional<fs::path> AskSavePath(const std::string&, const std::string& extension, const fs::path& folder,
                                      const std::string& proposedName) override {
    ++saveAsked;
    lastExtension = extension;
    lastFolder = folder;
    lastProposedName = proposedName;
    return Next(saveAnswers);
  }
  std::deque<std::optional<fs::path>> openAnswers, saveAnswers;
  int openAsked = 0, saveAsked = 0;
  std::string lastExtension, lastProposedName;
  fs::path lastFolder;

 private:
  static std::optional<fs::path> Next(std::deque<std::optional<fs::path>>& q) {
    if (q.empty()) return std::nullopt;
    auto a = q.front();
    q.pop_front();
    return a;
  }
};

// An editor with two fields, standing in for editors not built yet.
class FakeEditor : public app::EditorView {
 public:
  explicit FakeEditor(QWidget* parent) : EditorView(parent) {
    auto* layout = new QVBoxLayout(this);
    first = new QLineEdit(this);
    first->setObjectName("first");
    second = new QLineEdit(this);
    layout->addWidget(first);
    layout->addWidget(second);
  }
  void Refresh() override { ++refreshed; }
  void Closing(bool replacing) override { closingReplacing.push_back(replacing); }
  QLineEdit* first;
  QLineEdit* second;
  int refreshed = 0;
  std::vector<bool> closingReplacing;
};
inline app::EditorView* MakeFakeEditor(QWidget* parent) { return new FakeEditor(parent); }

// Triggers the entry of a command in a menu or its submenus; false when the
// menu has no such entry.
inline bool ChooseCommand(QMenu* menu, int command) {
  for (QAction* a : menu->actions()) {
    if (a->menu() && ChooseCommand(a->menu(), command)) return true;
    if (!a->isSeparator() && !a->menu() && a->data().toInt() == command) {
      a->trigger();
      return true;
    }
  }
  return false;
}

// Lets the message loop run until `done` holds or `ms` have passed.
inline bool WaitFor(const std::function<bool()>& done, int ms = 5000) {
  QDeadlineTimer deadline(ms);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// Runs `action` on the first modal dialog of type T that comes up (from the
// message loop of whatever runs meanwhile). The watch belongs to the
// application, so that one still waiting when the test ends (a dialog that
// rightly never came) goes with it.
template <class T>
void WhenModal(std::function<void(T*)> action, int ms = 15000) {
  auto* timer = new QTimer(qApp);
  auto deadline = std::make_shared<QDeadlineTimer>(ms);
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, action, deadline] {
    if (auto* dialog = dynamic_cast<T*>(QApplication::activeModalWidget())) {
      timer->stop();
      timer->deleteLater();
      QPointer<QDialog> guard = dialog;
      action(dialog);
      // A failed assertion left the action early: do not leave the test
      // waiting on the dialog.
      if (::testing::Test::HasFatalFailure() && guard && guard->isVisible()) guard->reject();
    } else if (deadline->hasExpired()) {
      timer->stop();
      timer->deleteLater();
    }
  });
  timer->start();
}

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(settingsDir.Path().string()));
    Language::Instance().SetSearchFolders({});
    Language::Instance().SetRememberedFolder({});
    for (int command : {app::cmd::kChannelInformation, app::cmd::kOptionalFeatures, app::cmd::kKeyAssignment})
      app::SetFactoryForTesting(command, &MakeFakeEditor);
  }
  void TearDown() override {
    sim_.reset();
    app_.reset();
    for (int command : {app::cmd::kChannelInformation, app::cmd::kOptionalFeatures, app::cmd::kKeyAssignment})
      app::SetFactoryForTesting(command, nullptr);
    Language::Instance().SetSearchFolders({});
    Language::Instance().LoadFile(ZRP_SOURCE_LANG_FILE, "English");
  }

  fs::path IniPath() const { return settingsDir.Path() / "TORVANE" / "ZRP417E.ini"; }
  void WriteSetting(const std::string& key, const QVariant& value) {
    QSettings s(QString::fromStdString(IniPath().string()), QSettings::IniFormat);
    s.setValue(QStringLiteral("Backup/") + QString::fromStdString(key), value);
    s.sync();
  }
  std::optional<std::string> ReadSetting(const std::string& key) const {
    QSettings s(QString::fromStdString(IniPath().string()), QSettings::IniFormat);
    const QVariant v = s.value(QStringLiteral("Backup/") + QString::fromStdString(key));
    if (!v.isValid()) return std::nullopt;
    if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(u',').toStdString();
    return v.toString().toStdString();
  }

  // Starts the program; the first editor command has run when it returns.
  bool Start(std::vector<std::string> args = {}) {
    app::Services services;
    services.prompt = &prompt;
    services.fileDialogs = &dialogs;
    services.onStarted = [this](app::MainFrame&) { started = true; };
    started = false;
    app_ = std::make_unique<app::Application>(std::move(args), services);
    if (!app_->Start()) return false;
    return WaitFor([this] { return started; });
  }
  app::MainFrame& Frame() { return *app_->Frame(); }
  app::Application& App() { return *app_; }
  // Closes the main window answering the exit question with OK.
  bool CloseFrame() {
    prompt.answers.push_back(Answer::Ok);
    return Frame().close();
  }
  // Starts the virtual transceiver with these options (its memory in the
  // test's folder, "radio") and points the program's port at it.
  void StartSim(std::vector<std::string> options = {}) {
    std::vector<std::string> args{"--state", (work.Path() / "radio").string()};
    args.insert(args.end(), options.begin(), options.end());
    sim_ = std::make_unique<SimProcess>(ZRP_SIM, args);
    ASSERT_FALSE(sim_->Device().empty());
    App().UsePort({1, sim_->Device()});
  }
  FakeEditor* Fake(int command) { return dynamic_cast<FakeEditor*>(Frame().Editor(command)); }
  // A menu of the menu bar as it is now (rebuilt menus are deleted later).
  QMenu* Menu(int titleId) {
    for (QAction* a : Frame().menuBar()->actions())
      if (a->menu() && a->menu()->objectName() == QStringLiteral("menu%1").arg(titleId)) return a->menu();
    return nullptr;
  }

  TempDir settingsDir;
  TempDir work;
  ScriptedPrompt prompt;
  ScriptedFileDialogs dialogs;
  bool started = false;
  std::unique_ptr<app::Application> app_;
  std::unique_ptr<SimProcess> sim_;
};

}  // namespace zrp::test
