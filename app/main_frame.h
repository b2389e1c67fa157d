// The main window: a multiple-document frame holding the editor windows (at
// most one per editor), the menus built from their tables for the current
// model, the tool bar, the status bar with the port pane, the tree bar that
// lists the editors, and the close-all rule applied whenever the data set is
// replaced.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "app/settings.h"
#include "core/dataset.h"
#include "editors/undo_history.h"

class QAction;
class QDialog;
class QDockWidget;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;
class QTreeWidget;
class QToolBar;

namespace zrp {
class FileDialogs;
}

namespace zrp::app {

class Application;
class EditorView;
struct MenuItem;

class MainFrame final : public QMainWindow, public DataSetHost {
 public:
  explicit MainFrame(Application& app);
  ~MainFrame() override;

  // Runs a menu command now; PostCommand runs it from the message loop.
  void RunCommand(int command);
  void PostCommand(int command);
  // The action of a command (menus, tool bar and keys share it).
  QAction* Action(int command);

  // ---- Editors ----
  // Activates the editor's window, or opens it; nullptr when the command
  // opens no editor (or its editor is not built).
  EditorView* OpenEditor(int command);
  QMdiSubWindow* EditorWindow(int command) const;
  EditorView* Editor(int command) const;
  int EditorCount() const;
  QMdiArea* Workspace() const { return mdi_; }
  // The two docking bars that belong to editors (0 or 1).
  QDockWidget* EditorDock(int which);
  // Tells the open editors (but `except`) to read their fields again.
  void RefreshEditors(EditorView* except = nullptr);
  // True while every editor closes because the data set is replaced.
  bool ClosingAll() const { return closingAll_; }

  // ---- DataSetHost ----
  void CloseAllEditors() override;
  void DataSetReplaced() override;
  void ResetFileNames() override;

  // ---- History of changes ----
  // Records the data set's change as one step of the history: named
  // `change`, else after the command that is running (an import, a model
  // change), else with the general name. Then the Edit menu and the title
  // follow.
  void RecordStep(const StepName& change = {});
  // Edit > Undo and Redo: the step is taken back or made again, every open
  // editor reads its fields again (a step that changed the model identity
  // reopens them as a model change does). Typing not stored yet in the
  // control with the focus is dropped first.
  void Undo();
  void Redo();
  // The Undo and Redo items name their step, or are disabled.
  void UpdateHistoryActions();

  void RebuildMenus();
  void UpdateTitle();
  void UpdateStatusPanes();
  QString PortPaneText() const;
  // A message in the status bar's message pane for `ms` milliseconds.
  void ShowStatusMessage(const QString& text, int ms);
  QString StatusMessage() const;

  // ---- Placement ----
  WindowPlacement Placement() const;
  // Without a usable placement the window shows maximised.
  void RestorePlacement(const std::optional<WindowPlacement>& placement);

  FileDialogs& Dialogs();
  // Opens a data file named outside the program (on its command line, so
  // by a file manager too) as File > Open does once its dialog has chosen
  // it: the same checks and messages; a file that cannot be opened leaves
  // the data set as it was.
  void OpenNamedFile(const std::filesystem::path& path);
  // The application: its link, settings and services.
  Application& App() const { return app_; }
  // While a transfer runs a close request stops the transfer; the program
  // ends after it.
  void SetTransferRunning(bool running) { transferRunning_ = running; }
  // After an exchange: when a stop was requested during it (a signal, or a
  // close request), offers to save a modified data set, writes the settings,
  // closes the window and ends the program with 128 + the signal (0 for a
  // close request). True in that case.
  bool EndAfterStop();
  // Runs a dialog that exchanges data with the radio: a close request
  // meanwhile stops the exchange, and the program ends after a stop. True
  // when the dialog ended with OK and the program goes on.
  bool RunTransfer(QDialog& dialog);
  // The exit status EndAfterStop ended the program with; -1 before.
  int StopExitStatus() const { return stopExitStatus_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void CreateActions();
  void CreateToolBar();
  void CreateStatusBar();
  void CreateTreeBar();
  // The history's keys and a history that starts over.
  void SetUpHistory();
  void StepHistory(bool undo);
  void DropUncommittedTyping();
  void FillMenu(QMenu* menu, const std::vector<MenuItem>& items);
  void FillTree();
  void FillWindowList();
  void NotAvailable();
  bool CloseEditorWindow(QMdiSubWindow* window);

  // Commands
  void FileNew();
  void FileOpen();
  void FileSave();
  void FileSaveAs();
  void FileImport();
  void FileExport();
  void FilePrint();
  void FilePrintPreview();
  // The section choice, then the printer, the preview or a PDF file.
  void PrintListing(bool preview);
  void SaveListingAsPdf(const std::string& html);
  void CompareWith();
  void RestoreFromBackup();
  void ModelInformation();
  void ReadFromRadio();
  void WriteToRadio();
  void RadioInformation();
  void ComputerInformation();
  void TuningData();
  void RomCorrection();
  void AnnouncementData();
  void TestMode();
  void CommunicationPort();
  void LanguageFileSetup();
  void Security();
  void ToggleTreeBar();
  void ToggleToolBar();
  void ToggleStatusBar();
  void Cascade();
  // Cut, Copy and Paste of the Edit menu, for the control that has the
  // focus: an edit field's text or a grid's rows.
  void EditClipboard(int command);
  void TileHorizontally();
  void TileVertically();
  void ArrangeIcons();
  void HelpTopics();
  void HelpTopicsAdvanced();
  void About();

  Application& app_;
  QMdiArea* mdi_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  QDockWidget* treeBar_ = nullptr;
  QTreeWidget* tree_ = nullptr;
  QDockWidget* editorDocks_[2] = {nullptr, nullptr};
  QLabel* portPane_ = nullptr;
  QLabel* messagePane_ = nullptr;
  QTimer* messageTimer_ = nullptr;
  QLabel* developerPanes_[2] = {nullptr, nullptr};
  QMenu* windowMenu_ = nullptr;
  std::vector<QAction*> windowListActions_;
  std::map<int, QAction*> actions_;
  std::map<int, QPointer<QMdiSubWindow>> editors_;
  // The step name of the menu command that is running (empty for none).
  StepName commandStep_;
  bool closingAll_ = false;
  bool transferRunning_ = false;
  bool endingAfterStop_ = false;
  int stopExitStatus_ = -1;
  bool maximizedBeforeMinimize_ = false;
};

}  // namespace zrp::app
