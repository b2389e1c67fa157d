/*
 * Builds the non-native open and save dialogs of the file commands, and the preview pane that sits
 * inside the data-file open dialog. AskOpenPath and AskSavePath wrap their one kind into the list
 * forms. The list forms set one filter per kind and take the title from the first kind's
 * extension. They return the first selected file, or nothing when cancelled. For dat files the
 * open dialog adds a DataFilePreview to its grid and feeds it every file the cursor moves to. The
 * save dialog keeps its default suffix and the typed name's extension in step with the chosen
 * filter.
 */
#include "platform/qt/qt_file_dialogs.h"

#include <QFileDialog>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <string_view>

#include "platform/qt/qt_prompt.h"
#include "platform/qt/qt_text.h"

namespace zrp::qt {

namespace fs = std::filesystem;

// A titled group holds an information group (model, band, version) and a message group of two
// fixed-font lines; every label starts empty, and the information group shows only while
// FileInformation() is on.
DataFilePreview::DataFilePreview(QWidget* parent) : QWidget(parent) {
  setObjectName("dataFilePreview");
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* box = new QGroupBox(TrPlain(10103007), this);
  auto* layout = new QVBoxLayout(box);

  info_ = new QGroupBox(TrPlain(10103006), box);
  auto* form = new QFormLayout(info_);
  model_ = new QLabel(info_);
  band_ = new QLabel(info_);
  version_ = new QLabel(info_);
  // The version comes from the file: shown as plain text, never as markup.
  for (QLabel* label : {model_, band_, version_}) label->setTextFormat(Qt::PlainText);
  form->addRow(TrPlain(10103001), model_);
  form->addRow(TrPlain(10103002), band_);
  form->addRow(TrPlain(10103003), version_);
  layout->addWidget(info_);

  auto* message = new QGroupBox(TrPlain(10103004), box);
  auto* lines = new QVBoxLayout(message);
  const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  for (QLabel*& line : lines_) {
    line = new QLabel(message);
    line->setFont(fixed);
    line->setTextFormat(Qt::PlainText);
    // The width of 32 'W' characters in the fixed font fits any 32-character line, so the pane
    // keeps its width when a file has short lines or none.
    line->setMinimumWidth(QFontMetrics(fixed).horizontalAdvance(QString(32, u'W')));
    lines->addWidget(line);
  }
  layout->addWidget(message);
  layout->addStretch(1);
  outer->addWidget(box);
  info_->setVisible(FileInformation());
}

// Every label is cleared first, so a folder, another kind of file or an unreadable file leaves the
// pane blank instead of showing the previous file; the information group's visibility is checked
// again on each call.
void DataFilePreview::ShowFile(const QString& path) {
  model_->clear();
  band_->clear();
  version_->clear();
  for (QLabel* line : lines_) line->clear();
  info_->setVisible(FileInformation());
  // Only names ending in .dat, in any case, are read: 'RADIO.DAT' is read, 'radio.itm' is not.
  if (!path.endsWith(QStringLiteral(".dat"), Qt::CaseInsensitive)) return;
  const fs::path file = path.toStdString();
  if (FileInformation()) {
    // A file that ReadDataFileInfo cannot read leaves model, band and version empty, while the
    // message lines may still be filled below.
    if (const auto info = ReadDataFileInfo(file)) {
      model_->setText(Q(info->modelCaption));
      band_->setText(Q(info->bandText));
      version_->setText(Q(info->formatVersion));
    }
  }
  if (const auto preview = ReadDataFilePreview(file)) {
    // Both lines are set, each converted as Latin-1 with one character per byte.
    for (int i = 0; i < 2; ++i) lines_[i]->setText(QString::fromLatin1((*preview)[static_cast<std::size_t>(i)]));
  }
}

QString DataFilePreview::ModelText() const { return model_->text(); }
QString DataFilePreview::BandText() const { return band_->text(); }
QString DataFilePreview::VersionText() const { return version_->text(); }
// Any line other than 0 reads the second label, so the index never leaves the two-element array.
QString DataFilePreview::MessageLine(int line) const { return lines_[line == 0 ? 0 : 1]->text(); }
// isHidden reports the group's own visibility flag, so the answer does not depend on whether the
// dialog is already on screen, as isVisible's would.
bool DataFilePreview::InformationShown() const { return !info_->isHidden(); }

namespace {

// A description 'Data file' with extension 'dat' gives 'Data file (*.dat)'.
QString FilterOf(const std::string& description, const std::string& extension) {
  return QStringLiteral("%1 (*.%2)").arg(Q(description), Q(extension));
}

// Filters keep the order of the kinds, so a filter's index is also its kind's index; the save
// dialog's filter handler relies on this.
QStringList FiltersOf(const std::vector<FileDialogs::Kind>& kinds) {
  QStringList filters;
  for (const FileDialogs::Kind& k : kinds) filters.push_back(FilterOf(k.description, k.extension));
  return filters;
}

// The kind whose extension a file name carries; the first kind otherwise.
std::size_t KindOfName(const std::vector<FileDialogs::Kind>& kinds, const QString& name) {
  // The comparison is case-insensitive and includes the dot: with kinds dat and itm, 'a.ITM' gives
  // 1, while 'a.dat', 'adat' and an empty name all give 0.
  for (std::size_t i = 0; i < kinds.size(); ++i)
    if (name.endsWith(u'.' + Q(kinds[i].extension), Qt::CaseInsensitive)) return i;
  return 0;
}

QString Folder(const fs::path& folder) { return QString::fromStdString(folder.string()); }

// The title of a file dialog: the command that asks, by file kind.
struct DialogTitle {
  std::string_view extension;
  bool save;
  int menuTextId;
};
// The lookup matches both extension and direction; any pair not listed gets an empty title.
constexpr DialogTitle kTitles[] = {
    {"dat", false, 10003102},  // Open
    {"dat", true, 10003104},   // Save As
    {"itm", false, 10003105},  // Import
    {"itm", true, 10003106},   // Export
};

QString TitleOf(const std::string& extension, bool save) {
  for (const DialogTitle& t : kTitles)
    if (t.extension == extension && t.save == save) return TrTitle(t.menuTextId);
  return {};  // the dialog's own
}

// The open dialog with a preview: the file list gets the room, the preview
// only what it needs.
void MakeRoom(QFileDialog& dialog, QWidget* preview) {
  // Only a grid layout is adjusted; with any other layout the dialog keeps its own sizes.
  auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
  if (!grid) return;
  // The preview is taken to be in the last column, where AskOpenPathOf puts it before calling
  // this.
  const int previewColumn = grid->columnCount() - 1;
  for (int c = 0; c < previewColumn; ++c) grid->setColumnStretch(c, 1);
  grid->setColumnStretch(previewColumn, 0);
  preview->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
  // The list gets twice the preview's preferred width. For example, a preview hint of 250 by 300
  // asks for at least 750 by 420, or the dialog's own hint where that is larger.
  const int listWidth = 2 * preview->sizeHint().width();
  dialog.resize(std::max(dialog.sizeHint().width(), preview->sizeHint().width() + listWidth),
                std::max(dialog.sizeHint().height(), preview->sizeHint().height() + 120));
}

}  // namespace

std::optional<fs::path> QtFileDialogs::AskOpenPath(const std::string& description, const std::string& extension,
                                                   const fs::path& folder) {
  // The single kind becomes a one-element list, so the single and list forms share one dialog.
  return AskOpenPathOf({{description, extension}}, folder);
}

std::optional<fs::path> QtFileDialogs::AskSavePath(const std::string& description, const std::string& extension,
                                                   const fs::path& folder, const std::string& proposedName) {
  return AskSavePathOf({{description, extension}}, folder, proposedName);
}

std::optional<fs::path> QtFileDialogs::AskOpenPathOf(const std::vector<Kind>& kinds, const fs::path& folder) {
  // kinds must not be empty: its first entry picks the title and decides whether the preview is
  // added.
  const std::string& extension = kinds.front().extension;
  QFileDialog dialog(MessageParent(), TitleOf(extension, false), Folder(folder));
  dialog.setNameFilters(FiltersOf(kinds));
  dialog.setObjectName("openFileDialog");
  // Qt's own dialog is used so that the grid layout and child widgets reached below exist.
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (extension == "dat") {
    auto* preview = new DataFilePreview(&dialog);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
      grid->addWidget(preview, 0, grid->columnCount(), grid->rowCount(), 1);
    MakeRoom(dialog, preview);
    // currentChanged fires as the highlighted entry moves, so the preview follows the cursor
    // before anything is accepted.
    QObject::connect(&dialog, &QFileDialog::currentChanged, preview,
                     [preview](const QString& path) { preview->ShowFile(path); });
  }
  // A cancelled dialog or an empty selection gives nullopt.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return fs::path(dialog.selectedFiles().front().toStdString());
}

std::optional<fs::path> QtFileDialogs::AskSavePathOf(const std::vector<Kind>& kinds, const fs::path& folder,
                                                     const std::string& proposedName) {
  QFileDialog dialog(MessageParent(), TitleOf(kinds.front().extension, true), Folder(folder));
  const QStringList filters = FiltersOf(kinds);
  dialog.setNameFilters(filters);
  dialog.setObjectName("saveFileDialog");
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // The proposed name picks the starting filter and default suffix. With kinds dat and itm,
  // 'set.itm' starts on the itm filter, and a name with neither extension starts on the first.
  const std::size_t first = KindOfName(kinds, Q(proposedName));
  dialog.selectNameFilter(filters[static_cast<qsizetype>(first)]);
  dialog.setDefaultSuffix(Q(kinds[first].extension));
  dialog.selectFile(Q(proposedName));
  // Another kind chosen: its extension is added, and a name typed with the
  // extension of the kind before takes the new one.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, &kinds, filters](const QString& filter) {
    // The filter's position in the copied list is its kind's index; a filter text that is not in
    // the list changes nothing.
    const qsizetype index = filters.indexOf(filter);
    if (index < 0) return;
    const QString extension = Q(kinds[static_cast<std::size_t>(index)].extension);
    dialog.setDefaultSuffix(extension);
    // Without the name field found by this object name, only the default suffix changes.
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!name) return;
    const QString typed = name->text();
    // The extension the typed name already has is swapped. With kinds dat and itm, choosing itm
    // turns 'radio.DAT' into 'radio.itm', while 'radio' is left for the default suffix to
    // complete.
    const std::size_t was = KindOfName(kinds, typed);
    const QString old = u'.' + Q(kinds[was].extension);
    if (typed.endsWith(old, Qt::CaseInsensitive)) name->setText(typed.left(typed.size() - old.size()) + u'.' + extension);
  });
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return fs::path(dialog.selectedFiles().front().toStdString());
}

}  // namespace zrp::qt
