/*
 * Lets the user pick the interface language and the folder searched for language files, and shows
 * the path of the language file in use. Only languages the loaded file has a column for are
 * offered, each item carrying its settings value. accept() checks the folder and stores it in the
 * settings and in Language. When a language was offered, it also switches the column, stores the
 * choice and reapplies the language font, then syncs the settings.
 */
#include "app/dialogs/language_setup_dialog.h"
#include "app/dialogs/ok_cancel.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/fonts.h"
#include "app/settings.h"
#include "core/language.h"
#include "core/prompt.h"
#include "platform/qt/qt_text.h"

namespace zrp::app {

using qt::Q;
using qt::Tr;
using qt::TrPlain;

namespace {
constexpr int kNoSuchFolderText = 18140051;
}  // namespace

LanguageSetupDialog::LanguageSetupDialog(Settings& settings, QWidget* parent) : QDialog(parent), settings_(settings) {
  setObjectName("languageSetupDialog");
  setWindowTitle(TrPlain(10602001));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  layout->addLayout(form);

  const Language& language = Language::Instance();
  languages_ = new QComboBox(this);
  languages_->setObjectName("languages");
  const std::string current = language.LanguageName(language.CurrentColumn());
  for (const LanguageRow& row : kLanguageTable) {
    if (language.ColumnOf(row.name) < 0) continue;  // the file has no such column
    languages_->addItem(Tr(row.displayTextId), row.settingValue);
    // The running language is preselected by name; if none matches, the combo box keeps its first
    // item.
    if (row.name == current) languages_->setCurrentIndex(languages_->count() - 1);
  }
  form->addRow(TrPlain(10602002), languages_);

  // Shown read-only but selectable, so the path can be copied.
  file_ = new QLabel(Q(language.FilePath().string()), this);
  file_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  form->addRow(TrPlain(18600003), file_);

  auto* folderRow = new QHBoxLayout;
  folder_ = new QLineEdit(Q(settings_.ReadLanguageFolder().string()), this);
  folder_->setObjectName("languageFolder");
  folder_->setMinimumWidth(280);
  auto* browse = new QPushButton(Tr(10002011), this);
  folderRow->addWidget(folder_, 1);
  folderRow->addWidget(browse);
  form->addRow(TrPlain(18600005), folderRow);
  connect(browse, &QPushButton::clicked, this, [this] {
    // Qt's own folder dialog, not the native one, opening at the folder currently typed;
    // cancelling leaves the field unchanged.
    const QString chosen = QFileDialog::getExistingDirectory(this, TrPlain(18600005), folder_->text(),
                                                             QFileDialog::DontUseNativeDialog);
    if (!chosen.isEmpty()) folder_->setText(chosen);
  });

  auto* buttons = OkCancelButtons(this);
  layout->addWidget(buttons);
}

void LanguageSetupDialog::accept() {
  Language& language = Language::Instance();
  // Surrounding spaces are trimmed; an empty folder passes the check below and is stored as empty.
  const std::filesystem::path folder = folder_->text().trimmed().toStdString();
  std::error_code error;
  // The error_code form of is_directory does not throw, so a path that cannot be examined counts
  // as no folder.
  if (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
    // A folder that is not there would only be searched in vain.
    ShowError(kNoSuchFolderText, FormatText(zrp::Text(kNoSuchFolderText), {folder.string()}));
    folder_->setFocus(Qt::OtherFocusReason);
    folder_->selectAll();
    return;
  }
  // Nothing is stored until the folder check has passed, and the folder is stored before the
  // language choice.
  settings_.WriteLanguageFolder(folder);
  language.SetRememberedFolder(folder);
  // With no language offered there is nothing to select, and the language setting stays as it was.
  if (languages_->count() > 0) {
    const int setting = languages_->currentData().toInt();
    // The stored integer is mapped back to its table row, whose name selects the column.
    language.SelectColumn(LanguageRowOf(setting).name);
    settings_.WriteLanguage(setting);
    ApplyLanguageFont();
  }
  // Writes the settings out before the dialog closes.
  settings_.Sync();
  QDialog::accept();
}

}  // namespace zrp::app
