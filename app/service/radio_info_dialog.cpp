#include "app/service/radio_info_dialog.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "app/help.h"
#include "app/print_output.h"
#include "comm/radio_link.h"
#include "core/language.h"
#include "editors/listing_document.h"
#include "platform/qt/qt_text.h"

namespace zrp::app {

using qt::Q;
using qt::Tr;
namespace t = radio_info_text;

namespace {

constexpr int kReading = 18190002;

// The texts of the fields, in the order the dialog shows them.
struct FieldRow {
  int labelId;
  const char* name;
  std::string (*text)(const RadioInformation&);
};
constexpr FieldRow kFieldRows[] = {
    {t::kModelType, "modelType", &ModelTypeText},
    {t::kFrequency, "frequency", &FrequencyText},
    {t::kSerialNumber, "serialNumber", &SerialNumberText},
    {t::kFirmwareVersion, "firmwareVersion", &FirmwareVersionText},
    {t::kChecksum, "checksum", &ChecksumText},
    {t::kBootVersion, "bootVersion", &BootVersionText},
};

// Every value is shown after two blanks.
QString Shown(const std::string& value) { return QStringLiteral("  ") + Q(value); }

}  // namespace

RadioInfoDialog::RadioInfoDialog(RadioLink& link, QWidget* parent) : TransferDialog(parent), link_(link) {
  setObjectName("radioInfoDialog");
  setWindowTitle(Tr(10404001));

  auto* form = new QFormLayout(extra_);
  form->setContentsMargins(0, 0, 0, 0);
  options_ = new QTableWidget(0, 2, extra_);
  options_->setObjectName("optionSettings");
  options_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  options_->setSelectionMode(QAbstractItemView::NoSelection);
  options_->horizontalHeader()->hide();
  options_->verticalHeader()->hide();
  options_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  options_->horizontalHeader()->setStretchLastSection(true);
  options_->setMinimumHeight(96);
  for (const FieldRow& row : kFieldRows) {
    auto* field = new QLineEdit(extra_);
    field->setObjectName(row.name);
    field->setReadOnly(true);
    fields_.emplace_back(row.labelId, field);
    form->addRow(Tr(row.labelId), field);
    // The option settings come between the checksum and the boot version.
    if (row.labelId == t::kChecksum) form->addRow(Tr(t::kOptionSettings), options_);
  }

  // Print: the records as the dialog shows them.
  action_->setText(Tr(10002010));
  connect(action_, &QPushButton::clicked, this,
          [this] { PrintHtml(this, ReportHtml(SectionOfDialog(*this, windowTitle())), windowTitle()); });
  cancel_->setText(Tr(10002003));
  cancel_->setDefault(true);
  connect(help_, &QPushButton::clicked, this, [] { OpenHelp(HelpPage::Contents); });
  text_->clear();
  bar_->setRange(0, 1);
  bar_->setValue(0);
  ShowInformation(info_);
}

QLineEdit* RadioInfoDialog::Field(int labelId) const {
  for (const auto& [id, field] : fields_)
    if (id == labelId) return field;
  return nullptr;
}

void RadioInfoDialog::ShowInformation(const RadioInformation& info) {
  for (const FieldRow& row : kFieldRows) Field(row.labelId)->setText(Shown(row.text(info)));
  const std::vector<OptionSetting> settings = OptionSettings(info);
  options_->setRowCount(static_cast<int>(settings.size()));
  for (int r = 0; r < options_->rowCount(); ++r) {
    const OptionSetting& s = settings[static_cast<std::size_t>(r)];
    options_->setItem(r, 0, new QTableWidgetItem(Tr(s.labelId)));
    options_->setItem(r, 1, new QTableWidgetItem(Shown(s.value)));
  }
  // Something to print once a read has filled the records.
  action_->setEnabled(result_ == 0 || result_ == 2);
}

void RadioInfoDialog::showEvent(QShowEvent* event) {
  TransferDialog::showEvent(event);
  if (started_) return;
  started_ = true;
  // Read once the window is on the screen, so that it shows the wait.
  QTimer::singleShot(0, this, [this] { ReadNow(); });
}

void RadioInfoDialog::ReadNow() {
  if (Busy()) return;
  text_->setText(Tr(kReading));
  bar_->setRange(0, 0);  // no steps to count: a busy bar
  text_->repaint();
  result_ = RunExchange([this] { return ReadRadioInformation(link_, info_); });
  bar_->setRange(0, 1);
  bar_->setValue(result_ == 1 ? 0 : 1);
  text_->clear();
  if (EndIfStopped(link_)) return;
  if (result_ == 1) {
    // Reported already (no port, no answer, an unknown radio, a lost line).
    QDialog::reject();
    return;
  }
  // 2: every record was read, only the end went wrong (reported): the
  // records are complete all the same.
  ShowInformation(info_);
}

}  // namespace zrp::app
