/*
 * Lists the backups found in a folder in a read-only table, one row per ListBackups entry in the
 * order given. The entries are kept so a selected row maps back to its file path. Open is enabled
 * only while a row is selected; Open and a double click both accept the dialog, and the caller
 * then reads Chosen and Kept. The spin box holds the count of backups to keep, from 1 to
 * kMostBackupsKept.
 */
#include "app/dialogs/restore_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/language.h"
#include "core/safe_text.h"
#include "platform/qt/qt_text.h"

namespace zrp::app {

using qt::Q;
using qt::Tr;
using qt::TrPlain;

namespace {

constexpr int kTitle = 18260031;
constexpr int kOpen = 18260032;
constexpr int kKept = 18260033;
constexpr int kFolder = 18260034;
constexpr int kNone = 18260035;
constexpr int kExplanation = 18260037;
constexpr int kDate = 18260022;
constexpr int kModel = 18260023;
constexpr int kBand = 18260036;
constexpr int kRadio = 18260024;
constexpr int kMessage = 18260025;

}  // namespace

RestoreDialog::RestoreDialog(const std::filesystem::path& folder, int kept, QWidget* parent)
    : QDialog(parent), entries_(ListBackups(folder)) {
  setObjectName("restoreDialog");
  setWindowTitle(Tr(kTitle));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  auto* layout = new QVBoxLayout(this);
  // The folder path goes through SafeText before it is put into the label text.
  auto* where = new QLabel(Q(FormatText(Text(kFolder), {SafeText(folder.string())})), this);
  where->setObjectName("folder");
  where->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(where);

  // Five columns, one for each cell the loop below fills.
  table_ = new QTableWidget(static_cast<int>(entries_.size()), 5, this);
  table_->setObjectName("backups");
  table_->setHorizontalHeaderLabels({TrPlain(kDate), TrPlain(kModel), TrPlain(kBand), TrPlain(kRadio), TrPlain(kMessage)});
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setStretchLastSection(true);
  for (int row = 0; row < static_cast<int>(entries_.size()); ++row) {
    const BackupEntry& e = entries_[static_cast<std::size_t>(row)];
    int column = 0;
    // Cells go in the order of the header labels: date, model, band, radio name, message.
    for (const std::string& cell : {e.when, e.model, e.band, e.name.radio, e.message}) {
      auto* item = new QTableWidgetItem(Q(SafeText(cell)));
      // Every cell of a row shows the backup's file name as its tool tip.
      item->setToolTip(Q(SafeText(e.path.filename().string())));
      table_->setItem(row, column++, item);
    }
  }
  table_->resizeColumnsToContents();
  table_->setMinimumWidth(640);
  layout->addWidget(table_);
  // With no backups the table has no rows and the note shows the kNone text in place of the
  // explanation.
  auto* note = new QLabel(Tr(entries_.empty() ? kNone : kExplanation), this);
  note->setObjectName("note");
  note->setWordWrap(true);
  layout->addWidget(note);

  auto* form = new QFormLayout;
  kept_ = new QSpinBox(this);
  kept_->setObjectName("kept");
  kept_->setRange(1, kMostBackupsKept);
  // The spin box clamps a kept value outside 1 to kMostBackupsKept to the nearest end of that
  // range.
  kept_->setValue(kept);
  form->addRow(Tr(kKept), kept_);
  layout->addLayout(form);

  auto* buttons = new QDialogButtonBox(this);
  open_ = buttons->addButton(Tr(kOpen), QDialogButtonBox::AcceptRole);
  open_->setObjectName("openButton");
  buttons->addButton(Tr(10002002), QDialogButtonBox::RejectRole);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // A double click on any cell accepts directly.
  connect(table_, &QTableWidget::cellDoubleClicked, this, [this] { accept(); });
  // Runs on each selection change and once below, so Open starts enabled only when a row was
  // selected.
  auto enable = [this] { open_->setEnabled(Chosen().has_value()); };
  connect(table_, &QTableWidget::itemSelectionChanged, this, enable);
  // The first entry starts selected when there is one.
  if (!entries_.empty()) table_->selectRow(0);
  enable();
}

std::optional<std::filesystem::path> RestoreDialog::Chosen() const {
  const auto rows = table_->selectionModel()->selectedRows();
  if (rows.isEmpty()) return std::nullopt;
  // Single selection, so the front row is the only selected row.
  return entries_[static_cast<std::size_t>(rows.front().row())].path;
}

int RestoreDialog::Kept() const { return kept_->value(); }

}  // namespace zrp::app
