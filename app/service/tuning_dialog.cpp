/*
 * Builds the tuning-data editor on top of a TransferDialog. The values live in TuningFile's shared
 * buffer. kept_ is a copy of that buffer, taken whenever data is read, opened or saved, and
 * Changed compares the two. Every path that loads or saves ends in TakeData, which resets kept_
 * and redraws through Refresh, while edits go from the spin box straight into the buffer. Open,
 * Read and closing first go through SaveChangesFirst, and the radio exchanges run through
 * RunExchange, with their result kept in result_.
 */
#include "app/service/tuning_dialog.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/help.h"
#include "comm/radio_link.h"
#include "core/language.h"
#include "core/prompt.h"
#include "core/tuningfile.h"
#include "platform/qt/qt_text.h"

namespace zrp::app {

using qt::Q;
using qt::Tr;

namespace {

constexpr int kCaption = 10406000;
constexpr int kFileLabel = 10406001;
constexpr int kSerialLabel = 10406002;
constexpr int kValuesHeading = 10406003;
constexpr int kValueLabel = 10406004;
constexpr int kAddressLabel = 10406008;
constexpr int kTuningRead = 10406007;
constexpr int kTuningWritten = 10402003;
constexpr int kNothingLoaded = 10007042;
constexpr int kHexLabel = 18220001;
constexpr int kEditHint = 18220002;

// Every read and write of the values goes through this shared buffer rather than a copy held by
// the dialog.
TuningBytes& Buffer() { return TuningFile::Instance().TuningBuffer(); }

// autoDefault is off, so pressing Enter does not press these buttons.
QPushButton* Button(int textId, const char* name, QWidget* parent) {
  auto* b = new QPushButton(Tr(textId), parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  return b;
}

}  // namespace

TuningDialog::TuningDialog(RadioLink& link, FileDialogs& dialogs, QWidget* parent)
    : TransferDialog(parent), link_(link), dialogs_(dialogs) {
  setObjectName("tuningDialog");
  setWindowTitle(Tr(kCaption));
  link_.blockSize = 256;

  // The file and the transceiver the values belong to, with the file buttons.
  head_->show();
  auto* head = new QVBoxLayout(head_);
  head->setContentsMargins(0, 0, 0, 0);
  auto* form = new QFormLayout;
  file_ = new QLineEdit(head_);
  file_->setObjectName("fileName");
  file_->setReadOnly(true);
  unitText_ = new QLineEdit(head_);
  unitText_->setObjectName("unitRecord");
  unitText_->setReadOnly(true);
  form->addRow(Tr(kFileLabel), file_);
  form->addRow(Tr(kSerialLabel), unitText_);
  head->addLayout(form);
  auto* fileButtons = new QHBoxLayout;
  open_ = Button(10002007, "openButton", head_);
  save_ = Button(10002008, "saveButton", head_);
  saveAs_ = Button(10002009, "saveAsButton", head_);
  fileButtons->addWidget(open_);
  fileButtons->addWidget(save_);
  fileButtons->addWidget(saveAs_);
  fileButtons->addStretch(1);
  head->addLayout(fileButtons);

  // The values: one row per byte, and the field that edits the selected one.
  auto* group = new QGroupBox(Tr(kValuesHeading), head_);
  auto* inGroup = new QVBoxLayout(group);
  values_ = new QTableWidget(kTuningBufferSize, 3, group);
  values_->setObjectName("tuningValues");
  values_->setHorizontalHeaderLabels({Tr(kAddressLabel), Tr(kValueLabel), Tr(kHexLabel)});
  values_->verticalHeader()->hide();
  values_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  values_->setSelectionBehavior(QAbstractItemView::SelectRows);
  values_->setSelectionMode(QAbstractItemView::SingleSelection);
  values_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  values_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  values_->verticalHeader()->setDefaultSectionSize(values_->fontMetrics().height() + 6);
  values_->setMinimumSize(300, 260);
  for (int row = 0; row < kTuningBufferSize; ++row) {
    // Column 0 shows kTuningAddress plus the row as four uppercase hex digits; ShowValue fills the
    // other two columns.
    values_->setItem(row, 0, new QTableWidgetItem(QStringLiteral("%1").arg(kTuningAddress + row, 4, 16, QChar('0')).toUpper()));
    values_->setItem(row, 1, new QTableWidgetItem);
    values_->setItem(row, 2, new QTableWidgetItem);
    for (int c = 1; c < 3; ++c) values_->item(row, c)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
  inGroup->addWidget(values_);
  auto* editRow = new QHBoxLayout;
  spin_ = new QSpinBox(group);
  spin_->setObjectName("valueSpin");
  spin_->setRange(0, 255);
  spin_->setToolTip(Tr(kEditHint));
  editRow->addWidget(new QLabel(Tr(kValueLabel), group));
  editRow->addWidget(spin_);
  editRow->addStretch(1);
  inGroup->addLayout(editRow);
  head->addWidget(group);
  extra_->hide();

  // Read is the dialog's main button; Write beside it, Cancel becomes Close.
  action_->setText(Tr(10002005));
  write_ = Button(10002006, "writeButton", this);
  buttonRow_->insertWidget(buttonRow_->indexOf(action_) + 1, write_);
  cancel_->setText(Tr(10002003));
  // Each file, edit and write control is handed to DisableWhileBusy.
  for (QWidget* control : {static_cast<QWidget*>(open_), static_cast<QWidget*>(save_),
                           static_cast<QWidget*>(saveAs_), static_cast<QWidget*>(write_),
                           static_cast<QWidget*>(values_), static_cast<QWidget*>(spin_)})
    DisableWhileBusy(control);
  SetRange(1);

  connect(open_, &QPushButton::clicked, this, [this] { Open(); });
  connect(save_, &QPushButton::clicked, this, [this] { Save(); });
  connect(saveAs_, &QPushButton::clicked, this, [this] { SaveAs(); });
  connect(action_, &QPushButton::clicked, this, [this] { Read(); });
  connect(write_, &QPushButton::clicked, this, [this] { Write(); });
  connect(help_, &QPushButton::clicked, this, [] { OpenHelp(HelpPage::Contents); });
  connect(values_, &QTableWidget::itemSelectionChanged, this, [this] { SelectionChanged(); });
  connect(spin_, &QSpinBox::valueChanged, this, [this](int value) {
    const int row = values_->currentRow();
    // Nothing is written when no data is loaded, no row is selected, or the value is unchanged.
    // Otherwise the buffer takes the value, so Changed becomes true against kept_.
    if (!loaded_ || row < 0 || Buffer()[static_cast<std::size_t>(row)] == value) return;
    Buffer()[static_cast<std::size_t>(row)] = static_cast<std::uint8_t>(value);
    ShowValue(row);
  });
  Refresh();
}

// False before anything is loaded, so an empty dialog never offers to save.
bool TuningDialog::Changed() const { return loaded_ && Buffer() != kept_; }

void TuningDialog::ShowValue(int row) {
  const std::uint8_t v = Buffer()[static_cast<std::size_t>(row)];
  // The cells stay blank until data is loaded; a value of 10 shows as 10 and 0A.
  values_->item(row, 1)->setText(loaded_ ? QString::number(v) : QString());
  values_->item(row, 2)->setText(loaded_ ? QStringLiteral("%1").arg(v, 2, 16, QChar('0')).toUpper() : QString());
}

void TuningDialog::SelectionChanged() {
  const int row = values_->currentRow();
  // The spin box is enabled only for a selected row of loaded data.
  const bool editable = loaded_ && row >= 0;
  spin_->setEnabled(editable);
  if (editable) {
    // Blocked so that showing the row's value is not taken as an edit.
    const QSignalBlocker quiet(spin_);
    spin_->setValue(Buffer()[static_cast<std::size_t>(row)]);
  }
}

void TuningDialog::Refresh() {
  file_->setText(loaded_ ? Q(TuningFile::Instance().FileName()) : QString());
  unitText_->setText(loaded_ ? Q(UnitRecordText(unit_)) : QString());
  for (int row = 0; row < kTuningBufferSize; ++row) ShowValue(row);
  save_->setEnabled(loaded_);
  saveAs_->setEnabled(loaded_);
  write_->setEnabled(loaded_);
  values_->setEnabled(loaded_);
  // Loaded data with no row selected starts at the first row, so the spin box has a value to edit.
  if (loaded_ && values_->currentRow() < 0) values_->setCurrentCell(0, 1);
  SelectionChanged();
}

void TuningDialog::TakeData() {
  loaded_ = true;
  // kept_ takes the buffer, so Changed stays false until the next edit.
  kept_ = Buffer();
  Refresh();
}

bool TuningDialog::SaveChangesFirst() {
  if (!Changed()) return true;
  Message m;
  m.textId = 10007010;
  m.text = FormatText("%s \"%s\" ?", {Text(10007010), TuningFile::Instance().FileName()});
  m.buttons = Buttons::YesNoCancel;
  m.icon = Icon::Exclamation;
  // No goes on without saving; Cancel, or any other answer, stops the caller.
  switch (CurrentPrompt().Ask(m)) {
    case Answer::Yes:
      Save();
      // Go on only when the values were really saved.
      return !Changed();
    case Answer::No: return true;
    default: return false;
  }
}

void TuningDialog::Open() {
  if (Busy() || !SaveChangesFirst()) return;
  const auto path = dialogs_.AskOpenPath(Text(10406101), "tun", TuningFile::Instance().Folder());
  // When no path is chosen, nothing happens.
  if (path) OpenFile(*path);
}

bool TuningDialog::OpenFile(const std::filesystem::path& path) {
  TuningFile& file = TuningFile::Instance();
  // A file that fails its checks leaves the buffer as it was (reported).
  const int result = file.LoadPath(path);
  if (result != kTuningLoaded) {
    // A name without the tuning extension is not taken for a tuning file.
    if (result == kTuningCancelled) ShowError(10007014);
    else file.ReportLoadFailure(result);
    return false;
  }
  // The file's information block becomes the unit record that is shown and later written back on
  // save.
  std::copy(file.InformationBlock().begin(), file.InformationBlock().end(), unit_.begin());
  TakeData();
  return true;
}

bool TuningDialog::HasData() const {
  if (!loaded_) ShowWarning(kNothingLoaded);
  return loaded_;
}

void TuningDialog::SaveWith(const std::function<int(TuningFile&)>& save) {
  if (Busy() || !HasData()) return;
  TuningFile& file = TuningFile::Instance();
  // The file carries the unit record of the transceiver the values came from.
  std::copy(unit_.begin(), unit_.end(), file.InformationBlock().begin());
  // A nonzero result, from a failed or cancelled save, leaves kept_ as it was, so the values still
  // count as changed.
  if (save(file) == 0) TakeData();
}

void TuningDialog::Save() {
  SaveWith([](TuningFile& file) { return file.SaveTuningFile(); });
}

void TuningDialog::SaveAs() {
  SaveWith([this](TuningFile& file) { return file.SaveTuningFileAs(dialogs_); });
}

void TuningDialog::Read() {
  if (Busy() || !SaveChangesFirst()) return;
  // Read into a copy: a read that fails leaves the values shown, and the
  // buffer, as they were.
  TuningBytes tuning{};
  UnitRecord unit{};
  result_ = RunExchange([&] { return ReadTuningData(link_, tuning, unit, *this); });
  SetRange(1);
  if (EndIfStopped(link_)) return;
  // 2: the values are complete; only leaving the mode or closing the port
  // failed (reported).
  if (result_ == 1) return;
  // Results 0 and 2 both take the new values; only 0 shows the done message.
  Buffer() = tuning;
  unit_ = unit;
  // Values just read belong to no file yet, so the file name is reset.
  TuningFile::Instance().ResetTuningFileName();
  TakeData();
  if (result_ == 0) ShowDone(kTuningRead, kCaption);
}

void TuningDialog::Write() {
  if (Busy() || !HasData()) return;
  // A write leaves kept_ alone, so changed values stay marked as changed until they are saved.
  result_ = RunExchange([this] { return WriteTuningData(link_, Buffer(), unit_, *this); });
  SetRange(1);
  if (EndIfStopped(link_)) return;
  if (result_ == 0) ShowDone(kTuningWritten, kCaption);
}

void TuningDialog::reject() {
  // The dialog stays open while an exchange runs, or when the user cancels the offer to save.
  if (Busy() || !SaveChangesFirst()) return;
  TransferDialog::reject();
}

}  // namespace zrp::app
