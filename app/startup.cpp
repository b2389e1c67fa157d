#include "app/startup.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "app/commands.h"
#include "app/dialogs/security_dialog.h"
#include "app/fonts.h"
#include "app/main_frame.h"
#include "comm/radio_link.h"
#include "comm/transfer.h"
#include "core/backups.h"
#include "core/catalogue.h"
#include "core/convert.h"
#include "core/datafile.h"
#include "core/dataset.h"
#include "core/image.h"
#include "core/language.h"
#include "core/switches.h"
#include "editors/channel_store.h"
#include "platform/posix_serial_line.h"
#include "platform/qt/qt_file_dialogs.h"
#include "platform/qt/qt_message_pump.h"
#include "platform/qt/qt_prompt.h"
#include "platform/qt/settings_store.h"

namespace zrp::app {

namespace {

bool EqualsIgnoringCase(const std::string& a, const char* b) { return ::strcasecmp(a.c_str(), b) == 0; }

constexpr std::string_view kPortOption = "--port";
constexpr int kDesktopUsage = 18240070;

// The start-up switches: some match only in their exact case.
struct SwitchRow {
  const char* name;
  bool exactCase;
  bool StartupSwitches::*flag;
};
constexpr SwitchRow kSwitchRows[] = {
    {"SupportUtility", true, &StartupSwitches::supportUtility}, {"DEVELOPER", true, &StartupSwitches::developer},
    {"AlertSelect", true, &StartupSwitches::alertSelect},       {"demo", false, &StartupSwitches::demo},
    {"AckWaitLong", false, &StartupSwitches::ackWaitLong},      {"MultiZone", false, &StartupSwitches::multiZone},
    {"memmap", false, &StartupSwitches::memmap},
};

// True when the argument is a switch word: set when its case matches. A
// switch in the wrong case stays ignored, as it always was, and is never
// taken for a file name.
bool TakeSwitch(const std::string& a, StartupSwitches& s) {
  for (const SwitchRow& row : kSwitchRows) {
    if (!EqualsIgnoringCase(a, row.name)) continue;
    if (!row.exactCase || a == row.name) s.*row.flag = true;
    return true;
  }
  return false;
}

}  // namespace

StartupOptions ParseSwitches(const std::vector<std::string>& args) {
  StartupSwitches& s = Switches();
  s = StartupSwitches{};
  StartupOptions options;
  bool optionsEnded = false;
  auto takeFile = [&options](const std::string& a) {
    if (options.file.empty()) options.file = a;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (optionsEnded) takeFile(a);
    else if (a == "--") optionsEnded = true;
    else if (TakeSwitch(a, s)) continue;
    else if (a == kPortOption && i + 1 < args.size()) options.port = args[++i];
    else if (a.rfind(std::string(kPortOption) + "=", 0) == 0) options.port = a.substr(kPortOption.size() + 1);
    else if (!a.empty() && a.front() != '-' && !ArgumentsRequestIdDisplay({a})) takeFile(a);
  }
  return options;
}

struct Application::Parts {
  qt::SettingsStore store;
  Settings settings{store};
  PosixSerialLine line;
  PosixPortNamer namer;
  RadioLink link{line};
  qt::QtPrompt prompt;
  qt::QtFileDialogs fileDialogs;
  qt::QtMessagePump pump;
  MainFrame* frame = nullptr;  // deleted with the application
};

Application::Application(std::vector<std::string> args, Services services)
    : args_(std::move(args)), services_(std::move(services)) {}

Application::~Application() {
  if (parts_) {
    delete parts_->frame;
    parts_->frame = nullptr;
    SetHost(nullptr);
    SetRadioLink(nullptr);
    SetPortNamer(nullptr);
    SetMessagePump(nullptr);
    if (&CurrentPrompt() == &parts_->prompt) SetPrompt(nullptr);
  }
}

MainFrame* Application::Frame() const { return parts_ ? parts_->frame : nullptr; }
Settings& Application::Store() { return parts_->settings; }
RadioLink& Application::Link() { return parts_->link; }
FileDialogs& Application::Dialogs() {
  return services_.fileDialogs ? *services_.fileDialogs : parts_->fileDialogs;
}

void Application::UsePort(const PortSelection& port) {
  RadioLink& link = parts_->link;
  link.SetOpen(false);
  link.SetDevicePath(port.device);
  link.SetPortNumber(std::clamp(port.number, kFirstPort, kLastPort));
}

bool Application::Start() {
  // 1. Switches; "_db" is the language object's own.
  options_ = ParseSwitches(args_);
  Language& language = Language::Instance();
  language.SetIdDisplay(ArgumentsRequestIdDisplay(args_));

  // 2. The user's locale for decimal numbers.
  std::setlocale(LC_ALL, "");
  TakeDecimalSeparatorFromLocale();

  // 3. The settings store, under the vendor and application names.
  QCoreApplication::setOrganizationName(qt::kSettingsVendor);
  QCoreApplication::setApplicationName(qt::kSettingsApplication);
  parts_ = std::make_unique<Parts>();
  SetPrompt(services_.prompt ? services_.prompt : &parts_->prompt);
  SetMessagePump(&parts_->pump);
  Settings& settings = parts_->settings;

  // 4. The language file; without it the program ends (the loader reported).
  language.SetRememberedFolder(settings.ReadLanguageFolder());
  if (!language.LoadLanguage(LanguageRowOf(settings.ReadLanguage()).name)) return false;
  // 5. Its font.
  ApplyLanguageFont();

  // 6. An erased data set and the default file names; the options of the
  // support utility and of the Write dialog are off at every start.
  Data().ClearImage();
  ResetFileNames();
  SetEncryptMode(false);
  SetFileInformation(false);
  CurrentWriteOptions() = {};
  Channels().Reset();

  // 7. The serial port; a port on the command line is for this run only.
  chosenPort_ = {settings.ReadComPort(), settings.ReadComDevice()};
  SetPortNamer(&parts_->namer);
  SetRadioLink(&parts_->link);
  PortSelection inUse = chosenPort_;
  if (!options_.port.empty()) {
    const std::string& p = options_.port;
    if (p.find_first_not_of("0123456789") == std::string::npos && p.size() <= 2 && std::stoi(p) >= kFirstPort &&
        std::stoi(p) <= kLastPort)
      inUse = {std::stoi(p), ""};
    else if (p.find_first_not_of("0123456789") != std::string::npos)
      inUse = {chosenPort_.number, p};
  }
  UsePort(inUse);

  // 8. The data folder, and the backups folder inside the default one with
  // the Write dialog's safety options.
  CurrentFile().folder = settings.ReadLastFilePath();
  SetBackupPlace(BackupPlace{BackupsFolder(), settings.ReadBackupsKept()});
  CurrentWriteOptions().verify = settings.ReadVerifyAfterWrite();
  CurrentWriteOptions().backupFirst = settings.ReadBackupFirst();

  // 9. The last model, when it is valid, with both state flags off.
  const auto lastModel = settings.ReadLastModel();
  if (lastModel && ValidateModelBlock(lastModel->data())) {
    std::copy(lastModel->begin(), lastModel->end(), Image() + kModelBase);
    Image()[kModelBase + model_block::kState] |= 0x03;
    InitialiseDefaults(false);
  } else {
    InitialiseDefaults(true);
  }
  // 10.
  Data().TakeSnapshot();

  // 11. Fonts, security settings and the start-up password.
  CreateFonts();
  security_ = settings.ReadSecurity();
  SetDataPassword(security_.protectDataFiles ? security_.password : std::string());
  if (security_.askAtStartup && !SecurityDialog::RunCheck(security_.password)) return false;

  // 12. The main frame.
  parts_->frame = new MainFrame(*this);
  SetHost(parts_->frame);

  // 13. Its placement; maximised without one.
  parts_->frame->RestorePlacement(settings.ReadWindowPlacement());

  // 14. The channel information editor is the first window; then the data
  // file named on the command line (a local file URL too) opens in it.
  MainFrame* frame = parts_->frame;
  std::function<void(MainFrame&)> onStarted = services_.onStarted;
  QString file = QString::fromStdString(options_.file);
  if (const QUrl url(file); url.isLocalFile()) file = url.toLocalFile();
  QTimer::singleShot(0, frame, [frame, onStarted, file] {
    frame->OpenEditor(cmd::kChannelInformation);
    if (!file.isEmpty()) frame->OpenNamedFile(file.toStdString());
    if (onStarted) onStarted(*frame);
  });
  started_ = true;
  return true;
}

void Application::Finish() {
  if (!started_) return;
  Settings& settings = parts_->settings;
  settings.WriteLastModel(Image() + kModelBase);
  settings.WriteComPort(chosenPort_.number);
  settings.WriteComDevice(chosenPort_.device);
  settings.WriteLastFilePath(CurrentFile().folder);
  const Language& language = Language::Instance();
  settings.WriteLanguage(language.LanguageSettingOf(language.LanguageName(language.CurrentColumn())));
  settings.WriteSecurity(security_);
  settings.Sync();
}

int PrintWithoutDisplay(std::string_view option) {
  // A failed load reports on standard error: no message box without Qt.
  class ToStandardError final : public Prompt {
   public:
    Answer Ask(const Message& m) override {
      std::fprintf(stderr, "%s\n", m.Resolved().c_str());
      return Answer::Ok;
    }
  } report;
  SetPrompt(&report);
  const bool loaded = Language::Instance().LoadLanguage("English");
  SetPrompt(nullptr);
  if (!loaded) return 1;
  if (option == "--version") std::printf("%s %s\n", Text(10001001).c_str(), Text(10001003).c_str());
  else std::printf("%s\n", Text(kDesktopUsage).c_str());
  return 0;
}

int Main(int argc, char** argv, std::function<void(MainFrame&)> onStarted) {
  // Qt takes its own options (-platform, -style ...) out of the arguments
  // first, so that none of their values is taken for a data file.
  QApplication qapp(argc, argv);
  // The desktop entry and the installed icon of the program.
  QGuiApplication::setDesktopFileName(QStringLiteral("zrp417e"));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("zrp417e")));
  std::vector<std::string> args(argv + 1, argv + argc);
  Services services;
  services.onStarted = std::move(onStarted);
  Application app(std::move(args), std::move(services));
  if (!app.Start()) return 1;
  const int code = QApplication::exec();
  // Ended by a stop during an exchange: 128 + the signal.
  const int stopped = app.Frame() ? app.Frame()->StopExitStatus() : -1;
  app.Finish();
  return stopped >= 0 ? stopped : code;
}

}  // namespace zrp::app
