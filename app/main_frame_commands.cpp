// Command routing: every menu, tool-bar and tree-bar command reaches the
// frame through RunCommand, and the commands that are not editors are here.
#include "app/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <utility>

#include "app/commands.h"
#include "app/dialogs/about_dialog.h"
#include "app/dialogs/import_report_dialog.h"
#include "app/dialogs/comm_port_dialog.h"
#include "app/dialogs/computer_info_dialog.h"
#include "app/dialogs/language_setup_dialog.h"
#include "app/dialogs/model_info_dialog.h"
#include "app/dialogs/read_dialog.h"
#include "app/dialogs/restore_dialog.h"
#include "app/dialogs/security_dialog.h"
#include "app/dialogs/write_dialog.h"
#include "app/grid_widget.h"
#include "app/service/announcement_dialog.h"
#include "app/service/radio_info_dialog.h"
#include "app/service/rom_correction_dialog.h"
#include "app/service/tuning_dialog.h"
#include "app/service/test_mode_dialog.h"
#include "app/help.h"
#include "app/menus.h"
#include "app/startup.h"
#include "app/view_catalogue.h"
#include "comm/voice_writer.h"
#include "core/backups.h"
#include "core/out_of_band.h"
#include "core/datafile.h"
#include "core/prompt.h"
#include "editors/exchange_file.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/settings_store.h"
#include "platform/stop_signals.h"

namespace zrp::app {

using qt::Q;
using qt::Tr;
using qt::TrPlain;

// ---- Commands ----------------------------------------------------------------

void MainFrame::PostCommand(int command) {
  // The command runs on a zero-delay timer, so it starts only after the caller has returned to the
  // event loop. An editor command that cannot be opened is dropped silently here, where RunCommand
  // would call NotAvailable.
  QTimer::singleShot(0, this, [this, command] {
    // Posted by the program itself: an editor not built yet is no news.
    if (FindView(command)) OpenEditor(command);
    else RunCommand(command);
  });
}

// Lookup order: editor commands from the view catalogue first, then the fixed commands in the
// switch, then the handler table. Anything else ends in NotAvailable.
void MainFrame::RunCommand(int command) {
  // OpenEditor returns nullptr when the command has no factory or the factory builds no view, and
  // the user is then told the command is not available.
  if (FindView(command)) {
    if (!OpenEditor(command)) NotAvailable();
    return;
  }
  using Handler = void (MainFrame::*)();
  struct Entry {
    int command;
    Handler run;
  };
  // The table is built once and searched linearly. Only its handlers run inside a named step, so
  // each one's changes become one history step named after its command.
  static const Entry kHandlers[] = {
      {cmd::kNew, &MainFrame::FileNew},
      {cmd::kOpen, &MainFrame::FileOpen},
      {cmd::kSave, &MainFrame::FileSave},
      {cmd::kSaveAs, &MainFrame::FileSaveAs},
      {cmd::kImport, &MainFrame::FileImport},
      {cmd::kExport, &MainFrame::FileExport},
      {cmd::kCompareWith, &MainFrame::CompareWith},
      {cmd::kRestoreFromBackup, &MainFrame::RestoreFromBackup},
      {cmd::kPrint, &MainFrame::FilePrint},
      {cmd::kPrintPreview, &MainFrame::FilePrintPreview},
      {cmd::kModelInformation, &MainFrame::ModelInformation},
      {cmd::kReadFromRadio, &MainFrame::ReadFromRadio},
      {cmd::kWriteToRadio, &MainFrame::WriteToRadio},
      {cmd::kRadioInformation, &MainFrame::RadioInformation},
      {cmd::kComputerInformation, &MainFrame::ComputerInformation},
      {cmd::kTuningData, &MainFrame::TuningData},
      {cmd::kRomCorrection, &MainFrame::RomCorrection},
      {cmd::kAnnouncementData, &MainFrame::AnnouncementData},
      {cmd::kTestMode, &MainFrame::TestMode},
      {cmd::kCommunicationPort, &MainFrame::CommunicationPort},
      {cmd::kLanguageFileSetup, &MainFrame::LanguageFileSetup},
      {cmd::kSecurity, &MainFrame::Security},
      {cmd::kTreeView, &MainFrame::ToggleTreeBar},
      {cmd::kToolBar, &MainFrame::ToggleToolBar},
      {cmd::kStatusBar, &MainFrame::ToggleStatusBar},
      {cmd::kTileHorizontally, &MainFrame::TileHorizontally},
      {cmd::kTileVertically, &MainFrame::TileVertically},
      {cmd::kArrange, &MainFrame::ArrangeIcons},
      {cmd::kHelpTopics, &MainFrame::HelpTopics},
      {cmd::kHelpTopicsAdvanced, &MainFrame::HelpTopicsAdvanced},
      {cmd::kAbout, &MainFrame::About},
  };
  // These commands bypass the step naming below. Undo and Redo go through StepHistory, which
  // records any pending change under commandStep_ by itself.
  switch (command) {
    case cmd::kExit: close(); return;
    case cmd::kCascade: Cascade(); return;
    case cmd::kCut:
    case cmd::kCopy:
    case cmd::kPaste: EditClipboard(command); return;
    case cmd::kUndo: Undo(); return;
    case cmd::kRedo: Redo(); return;
    // The loop runs over a copy of editors_ because CloseEditorWindow erases entries from
    // editors_. A window that refuses to close stays open and stays in editors_.
    case cmd::kCloseAllWindows: {
      // The user's own choice: the editors are not told that the data set
      // is being replaced.
      for (auto& [c, window] : std::map<int, QPointer<QMdiSubWindow>>(editors_))
        if (window) CloseEditorWindow(window);
      return;
    }
    default: break;
  }
  // The first matching entry wins, so a command listed twice runs only its first handler.
  for (const Entry& e : kHandlers) {
    if (e.command == command) {
      // What the command changes in the data set is a step named after it.
      const StepName outer = std::exchange(commandStep_, CommandStepName(command));
      (this->*e.run)();
      // This runs while commandStep_ still holds this command's name, so a change left unrecorded
      // by the handler is filed under that name.
      RecordStep();
      // Putting back the previous name lets a handler that runs another command leave the outer
      // command's name in place for the rest of its own work.
      commandStep_ = outer;
      UpdateTitle();
      UpdateStatusPanes();
      return;
    }
  }
  NotAvailable();
}

// Cancelling either question leaves the data set untouched. The plain OK/Cancel prompt comes
// first, then the offer to save.
void MainFrame::FileNew() {
  if (!AskOkCancel(10007013)) return;
  if (!AskSaveIfModified(Dialogs())) return;
  NewDataSet();
  DataSetReplaced();
}

void MainFrame::FileOpen() { OpenCommand(Dialogs()); }

// This method is not in the handler table, so it refreshes the title and status panes itself. If
// absolute() fails, the path is used exactly as given. Otherwise a relative "sub/../a.dat" under
// the working folder /w becomes "/w/a.dat".
void MainFrame::OpenNamedFile(const std::filesystem::path& path) {
  if (!AskSaveIfModified(Dialogs())) return;
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  OpenDataFile(ec ? path : absolute.lexically_normal());
  UpdateTitle();
  UpdateStatusPanes();
}
void MainFrame::FileSave() { SaveCommand(); }
void MainFrame::FileSaveAs() { SaveAsCommand(Dialogs()); }
void MainFrame::FileImport() {
  ImportReport report;
  ImportCommand(Dialogs(), &report);
  // The report dialog appears only when the import left something to report.
  if (report.Empty()) return;
  ImportReportDialog dialog(report, this);
  dialog.exec();
}

// A focused line edit takes precedence. Otherwise the nearest enclosing GridWidget up the parent
// chain gets the key. With neither, the command does nothing.
void MainFrame::EditClipboard(int command) {
  QWidget* focus = QApplication::focusWidget();
  // An edit field (a grid's open cell editor too) works on its own text.
  if (auto* edit = qobject_cast<QLineEdit*>(focus)) {
    if (command == cmd::kCut) edit->cut();
    else if (command == cmd::kCopy) edit->copy();
    else edit->paste();
    return;
  }
  for (QWidget* w = focus; w; w = w->parentWidget()) {
    if (auto* grid = dynamic_cast<GridWidget*>(w)) {
      using Key = GridWidget::ClipboardKey;
      // Any command other than kCut or kCopy maps to Paste.
      grid->RunClipboardKey(command == cmd::kCut ? Key::Cut : command == cmd::kCopy ? Key::Copy : Key::Paste);
      return;
    }
  }
}
void MainFrame::FileExport() { ExportCommand(Dialogs()); }

void MainFrame::ModelInformation() {
  ModelInfoDialog dialog(this);
  dialog.exec();
}

// transferRunning_ is true only during the modal exec. A stop request reported by EndAfterStop
// makes the result false even if the dialog was accepted, so callers act only on a completed run.
bool MainFrame::RunTransfer(QDialog& dialog) {
  transferRunning_ = true;
  const int result = dialog.exec();
  transferRunning_ = false;
  if (EndAfterStop()) return false;
  return result == QDialog::Accepted;
}

void MainFrame::ReadFromRadio() {
  if (!AskSaveIfModified(Dialogs())) return;
  ReadDialog dialog(app_.Link(), this);
  // Read data replaces the data set only after an accepted, unstopped read.
  if (RunTransfer(dialog)) AdoptReadData();
}

void MainFrame::WriteToRadio() {
  // A frequency the channel editor kept outside the band must not reach the
  // radio unnoticed.
  if (!ConfirmOutOfBandWrite()) return;
  WriteDialog dialog(app_.Link(), this);
  RunTransfer(dialog);
  // The safety options are remembered; the other two are for this run only.
  app_.Store().WriteVerifyAfterWrite(CurrentWriteOptions().verify);
  app_.Store().WriteBackupFirst(CurrentWriteOptions().backupFirst);
  app_.Store().Sync();
}

// The number of backups kept is stored, and the backup place updated, even when the dialog is
// cancelled. Only an accepted dialog with a chosen backup opens a file.
void MainFrame::RestoreFromBackup() {
  if (!AskSaveIfModified(Dialogs())) return;
  RestoreDialog dialog(BackupsFolder(), app_.Store().ReadBackupsKept(), this);
  const bool open = dialog.exec() == QDialog::Accepted;
  app_.Store().WriteBackupsKept(dialog.Kept());
  app_.Store().Sync();
  SetBackupPlace(BackupPlace{BackupsFolder(), dialog.Kept()});
  const auto chosen = dialog.Chosen();
  if (!open || !chosen) return;
  // The folder is read before OpenDataFile so that it can be put back once the backup is open.
  const std::filesystem::path folder = CurrentFile().folder;
  if (OpenDataFile(*chosen) == OpenOutcome::Failed) return;
  // The data set has no file behind it, as after a read: a Save must never
  // change the backup.
  CurrentFile().folder = folder;
  zrp::ResetFileNames();
}

void MainFrame::ComputerInformation() {
  ComputerInfoDialog dialog(Q(App().Store().Store().FileName()), this);
  dialog.exec();
}

void MainFrame::RadioInformation() {
  RadioInfoDialog dialog(app_.Link(), this);
  RunTransfer(dialog);
}

void MainFrame::TuningData() {
  TuningDialog dialog(app_.Link(), Dialogs(), this);
  RunTransfer(dialog);
}

void MainFrame::RomCorrection() {
  RomCorrectionDialog dialog(app_.Link(), Dialogs(), this);
  RunTransfer(dialog);
}

void MainFrame::AnnouncementData() {
  AnnouncementDialog dialog(app_.Link(), Dialogs(), {ProgramFolder()}, this);
  // Without a voice file the dialog has said so and ends at once.
  if (!dialog.HasVoiceFiles()) return;
  RunTransfer(dialog);
}

void MainFrame::TestMode() {
  TestModeSession session(app_.Link());
  // For the whole session, not only while a command is on the wire: a stop
  // request while the dialog waits for the user ends test mode with the
  // transmitter off as well.
  StopSignals stop;
  // The main test dialog opens only after the opening dialog is accepted and no stop was
  // requested.
  TestModeOpeningDialog opening(session, app_.Link(), this);
  if (RunTransfer(opening)) {
    TestModeDialog dialog(session, app_.Link(), this);
    RunTransfer(dialog);
  }
  // This runs on every path, including a refused opening or a stop. StopSignals, declared later,
  // is destroyed only after this Close.
  if (session.IsRunning()) session.Close();
}

void MainFrame::CommunicationPort() {
  CommPortDialog dialog(app_.Link(), app_.ChosenPort(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  // The choice is applied in order: in memory, then to the link, then persisted as both port
  // number and device, and only on accept.
  const PortSelection chosen = dialog.Selection();
  app_.ChosenPort() = chosen;
  app_.UsePort(chosen);
  app_.Store().WriteComPort(chosen.number);
  app_.Store().WriteComDevice(chosen.device);
  app_.Store().Sync();
}

void MainFrame::LanguageFileSetup() {
  LanguageSetupDialog dialog(app_.Store(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  RebuildMenus();
}

void MainFrame::Security() {
  SecurityDialog dialog(app_.Security(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  app_.Security() = dialog.Settings();
  // The data password is set only when protecting data files is switched on. Otherwise an empty
  // string is passed.
  SetDataPassword(app_.Security().protectDataFiles ? app_.Security().password : std::string());
}

void MainFrame::HelpTopics() { OpenHelp(HelpPage::Contents); }
void MainFrame::HelpTopicsAdvanced() { OpenHelp(HelpPage::Advanced); }

void MainFrame::About() {
  AboutDialog dialog(this);
  dialog.exec();
}

}  // namespace zrp::app
