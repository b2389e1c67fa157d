/*
 * Builds the two test-mode windows around a TestModeSession and a RadioLink. The opening dialog
 * shows a busy bar, starts session_.Open() once it is visible, and ends Accepted only on a zero
 * result. The main dialog mirrors the session's state in its controls. Each user change becomes
 * one command queued on queue_, so commands reach the radio one after another. After each command,
 * ShowState rewrites every control from the session and AfterExchange ends the dialog if the
 * session has closed. A 50 ms timer looks for stop requests between exchanges, and ended_ keeps
 * the closing path to a single run.
 */
#include "app/service/test_mode_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include "app/help.h"
#include "app/print_output.h"
#include "app/service/alignment_page_dialog.h"
#include "app/service/test_mode_widgets.h"
#include "comm/alignment.h"
#include "comm/interrupt.h"
#include "comm/radio_link.h"
#include "comm/test_mode.h"
#include "core/catalogue.h"
#include "core/dataset.h"
#include "core/language.h"
#include "editors/listing_document.h"
#include "platform/qt/qt_text.h"

namespace zrp::app {

using qt::Q;
using qt::Tr;

namespace {

// Text ids for this dialog's own messages; each refusal text gets the number the user typed first
// and the number the radio kept second.
constexpr int kOpening = 18225001;
constexpr int kOpenPage = 18225003;
constexpr int kItemsHint = 18225004;
constexpr int kChannelRefused = 18225005;     // "%s": typed, "%s": kept
constexpr int kSignallingRefused = 18225006;  // "%s": typed, "%s": kept

constexpr int kTitle = 10407000;
using namespace test_mode_text;
constexpr int kAdjustmentItems = 10407013;
constexpr int kStopTransmitting = 10407015;
constexpr int kClose = 10002003;
constexpr int kHelp = 10002004;
constexpr int kPrint = 10002010;

// How often a stop request (a signal, the main window told to close) is
// looked for while the dialog waits for the user.
constexpr int kStopWatchMs = 50;

// Fills a combo box from a ListEntry table and stores each entry's value as item data, so the
// handlers and Select work with values rather than positions. Entries that an `offered` filter
// rejects are left out, so a box index need not match its table index.
template <std::size_t N>
QComboBox* ListBox(const std::array<ListEntry, N>& list, const char* name, QWidget* parent,
                   bool (*offered)(int value) = nullptr) {
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  for (const ListEntry& e : list)
    if (!offered || offered(e.value)) box->addItem(Tr(e.textId), e.value);
  return box;
}

// The spacing entries depend on the model in ModelView(), so the spacing box can hold fewer
// entries than kSpacingList.
bool SpacingOffered(int spacing) { return SpacingSelectable(spacing, ModelView()); }

// A display-only field: it is read-only and takes no focus, so Tab skips it.
QLineEdit* ReadOnlyField(const char* name, QWidget* parent) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(name);
  field->setReadOnly(true);
  field->setFocusPolicy(Qt::NoFocus);
  return field;
}

// Shows the entry whose data equals value without emitting currentIndexChanged, so showing the
// state sends no command. A value not in the box gives index -1, which leaves no entry selected.
void Select(QComboBox* box, int value) {
  const QSignalBlocker block(box);
  box->setCurrentIndex(box->findData(value));
}

}  // namespace

// ---- Opening ------------------------------------------------------------------

TestModeOpeningDialog::TestModeOpeningDialog(TestModeSession& session, RadioLink& link, QWidget* parent)
    : TransferDialog(parent), session_(session), link_(link) {
  setObjectName("testModeOpening");
  setWindowTitle(Tr(kTitle));
  text_->setText(Tr(kOpening));
  text_->setWordWrap(true);
  bar_->setRange(0, 0);  // no steps worth counting: a busy bar
  action_->hide();
  cancel_->hide();
  connect(help_, &QPushButton::clicked, this, [] { OpenHelp(HelpPage::Contents); });
}

// showEvent can come again after the window is hidden; started_ keeps the opening to one run.
void TestModeOpeningDialog::showEvent(QShowEvent* event) {
  TransferDialog::showEvent(event);
  if (started_) return;
  started_ = true;
  // Open once the window is on the screen, so that it shows the wait.
  QTimer::singleShot(0, this, [this] { OpenNow(); });
}

void TestModeOpeningDialog::OpenNow() {
  // result_ holds what the opening returned; 0 means test mode runs.
  result_ = RunExchange([this] { return session_.Open(); });
  // A stop that came after the last step: the mode is left before the
  // state of the radio is reported.
  if (InterruptReason() != 0 && session_.IsRunning()) session_.Close();
  // When EndIfStopped returns true, this method ends before done() is called.
  if (EndIfStopped(link_)) return;
  // A failure was reported by the opening (no port, no answer, another
  // model, other test channels or test frequencies).
  done(result_ == 0 ? QDialog::Accepted : QDialog::Rejected);
}

// ---- The test-mode dialog -----------------------------------------------------

TestModeDialog::TestModeDialog(TestModeSession& session, RadioLink& link, QWidget* parent)
    : QDialog(parent), session_(session), link_(link) {
  setObjectName("testModeDialog");
  setWindowTitle(Tr(kTitle));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  auto* controls = new QGroupBox(this);
  auto* form = new QFormLayout(controls);

  // The spin boxes count from 1 while the session's channel and signalling count from 0; ShowState
  // and the refusal texts add 1.
  channel_ = new TypedSpinBox(controls);
  channel_->setObjectName("channel");
  channel_->setRange(1, kTestChannelCount);
  receive_ = ReadOnlyField("receiveFrequency", controls);
  transmitFrequency_ = ReadOnlyField("transmitFrequency", controls);
  signalling_ = new TypedSpinBox(controls);
  signalling_->setObjectName("signalling");
  signalling_->setRange(1, kSignallingChoices);
  signallingName_ = ReadOnlyField("signallingName", controls);
  auto* signallingRow = new QHBoxLayout;
  signallingRow->addWidget(signalling_);
  signallingRow->addWidget(signallingName_, 1);
  spacing_ = ListBox(kSpacingList, "channelSpacing", controls, &SpacingOffered);
  msk_ = ListBox(kMskList, "mskBaud", controls);
  squelch_ = new TypedSpinBox(controls);
  squelch_->setObjectName("squelch");
  squelch_->setRange(0, kSquelchMax);
  power_ = ListBox(kPowerList, "transmitPower", controls);
  beatShift_ = new QCheckBox(controls);
  beatShift_->setObjectName("beatShift");
  compander_ = new QCheckBox(controls);
  compander_->setObjectName("compander");

  form->addRow(Tr(kTestChannel), channel_);
  form->addRow(Tr(kReceive), receive_);
  form->addRow(Tr(kTransmitFrequency), transmitFrequency_);
  form->addRow(Tr(kTestSignalling), signallingRow);
  form->addRow(Tr(kChannelSpacing), spacing_);
  form->addRow(Tr(kMskBaud), msk_);
  form->addRow(Tr(kSquelchLevel), squelch_);
  form->addRow(Tr(kTransmitPower), power_);
  form->addRow(Tr(kBeatShift), beatShift_);
  form->addRow(Tr(kCompander), compander_);

  auto* itemsBox = new QGroupBox(Tr(kAdjustmentItems), this);
  auto* itemsLayout = new QVBoxLayout(itemsBox);
  items_ = new QListWidget(itemsBox);
  items_->setObjectName("adjustmentItems");
  items_->setMinimumWidth(280);
  // Each listed row keeps its index into kAdjustmentRows under Qt::UserRole, where
  // OpenSelectedItem reads it back. Which rows are listed depends on the model.
  for (int row : ListedRows(ModelView())) {
    auto* item = new QListWidgetItem(Tr(kAdjustmentRows[static_cast<std::size_t>(row)].nameId), items_);
    item->setData(Qt::UserRole, row);
  }
  // Starting on the first row lets Open Page work without a click. On an empty list no item is
  // current, and OpenSelectedItem then does nothing.
  items_->setCurrentRow(0);
  auto* hint = new QLabel(Tr(kItemsHint), itemsBox);
  hint->setWordWrap(true);
  openItem_ = new QPushButton(Tr(kOpenPage), itemsBox);
  openItem_->setObjectName("openItem");
  openItem_->setAutoDefault(false);
  itemsLayout->addWidget(items_, 1);
  itemsLayout->addWidget(hint);
  itemsLayout->addWidget(openItem_, 0, Qt::AlignRight);

  auto* columns = new QHBoxLayout;
  columns->addWidget(controls);
  columns->addWidget(itemsBox, 1);

  status_ = new QLabel(this);
  status_->setObjectName("statusLine");
  status_->setWordWrap(true);

  transmit_ = new QPushButton(Tr(kTransmit), this);
  transmit_->setObjectName("transmit");
  // Checkable so the button shows whether the radio transmits; ShowState sets the check from the
  // session, not from the click.
  transmit_->setCheckable(true);
  transmit_->setAutoDefault(false);
  transmit_->setMinimumHeight(36);
  print_ = new QPushButton(Tr(kPrint), this);
  print_->setObjectName("printButton");
  print_->setAutoDefault(false);
  // Print: the test settings as the dialog shows them.
  connect(print_, &QPushButton::clicked, this,
          [this] { PrintHtml(this, ReportHtml(SectionOfDialog(*this, windowTitle())), windowTitle()); });
  close_ = new QPushButton(Tr(kClose), this);
  close_->setObjectName("closeButton");
  close_->setAutoDefault(false);
  help_ = new QPushButton(Tr(kHelp), this);
  help_->setObjectName("helpButton");
  help_->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(transmit_, 1);
  buttons->addStretch(1);
  buttons->addWidget(print_);
  buttons->addWidget(close_);
  buttons->addWidget(help_);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns, 1);
  layout->addWidget(status_);
  layout->addLayout(buttons);

  // The controls send their commands as the user changes them.
  connect(channel_, &QSpinBox::valueChanged, this, [this](int number) {
    const QString typed = QString::number(number);
    Exchange([this, number, typed] {
      const TestOutcome r = session_.SelectChannel(number);
      if (r == TestOutcome::Refused)
        Refused(Q(FormatText(Text(kChannelRefused), {typed.toStdString(), std::to_string(session_.State().channel + 1)})));
      return r;
    });
  });
  connect(signalling_, &QSpinBox::valueChanged, this, [this](int number) {
    Exchange([this, number] {
      const TestOutcome r = session_.SelectSignalling(number);
      if (r == TestOutcome::Refused)
        Refused(Q(FormatText(Text(kSignallingRefused),
                             {std::to_string(number), std::to_string(session_.State().signalling + 1)})));
      return r;
    });
  });
  // Each combo handler sends the entry's item data rather than its index, because a filtered box
  // does not line up with its table.
  connect(spacing_, &QComboBox::currentIndexChanged, this, [this](int index) {
    const int spacing = spacing_->itemData(index).toInt();
    Exchange([this, spacing] { return session_.SelectSpacing(spacing); });
  });
  connect(msk_, &QComboBox::currentIndexChanged, this, [this](int index) {
    const int value = msk_->itemData(index).toInt();
    Exchange([this, value] { return session_.SelectMskBaud(value); });
  });
  connect(squelch_, &QSpinBox::valueChanged, this,
          [this](int level) { Exchange([this, level] { return session_.SetSquelch(level); }); });
  connect(power_, &QComboBox::currentIndexChanged, this, [this](int index) {
    const int value = power_->itemData(index).toInt();
    Exchange([this, value] { return session_.SelectTransmitPower(value); });
  });
  connect(beatShift_, &QCheckBox::toggled, this,
          [this](bool on) { Exchange([this, on] { return session_.SetBeatShift(on); }); });
  connect(compander_, &QCheckBox::toggled, this,
          [this](bool on) { Exchange([this, on] { return session_.SetCompander(on); }); });
  // A click flips the check at once; the ShowState call after the exchange sets it back to the
  // session's transmitting state.
  connect(transmit_, &QPushButton::clicked, this,
          [this] { Exchange([this] { return session_.ToggleTransmit(); }); });
  connect(items_, &QListWidget::itemActivated, this, [this] { OpenSelectedItem(); });
  connect(openItem_, &QPushButton::clicked, this, [this] { OpenSelectedItem(); });
  connect(close_, &QPushButton::clicked, this, &TestModeDialog::reject);
  connect(help_, &QPushButton::clicked, this, [] { OpenHelp(HelpPage::Contents); });

  // Started here and stopped only in EndClosed, so stop requests are watched for as long as the
  // dialog lives.
  stopWatch_ = new QTimer(this);
  stopWatch_->setInterval(kStopWatchMs);
  connect(stopWatch_, &QTimer::timeout, this, [this] { WatchForStop(); });
  stopWatch_->start();

  // Fills every control before the dialog is shown; the signal blockers in ShowState keep this
  // from sending commands.
  ShowState();
}

TestModeDialog::~TestModeDialog() = default;

void TestModeDialog::ShowState() {
  const TestModeState& s = session_.State();
  {
    // Blocked so that setting values does not fire the handlers above, which would send the shown
    // state back to the radio as new commands.
    const QSignalBlocker a(channel_), b(signalling_), c(squelch_), d(beatShift_), e(compander_), f(transmit_);
    channel_->setValue(s.channel + 1);
    signalling_->setValue(s.signalling + 1);
    squelch_->setValue(s.squelchLevel);
    beatShift_->setChecked(s.beatShift);
    compander_->setChecked(s.compander);
    transmit_->setChecked(s.transmitting);
  }
  // The frequency fields and the signalling name are looked up from the 0-based state values.
  receive_->setText(Q(GetTestFrequency(s.channel, Direction::Receive)));
  transmitFrequency_->setText(Q(GetTestFrequency(s.channel, Direction::Transmit)));
  signallingName_->setText(Tr(SignallingTextId(s.signalling)));
  Select(spacing_, s.channelSpacing);
  Select(msk_, s.mskBaud);
  // Any nonzero power selects the entry with data 1; zero selects the one with data 0.
  Select(power_, s.transmitPower != 0 ? 1 : 0);
  transmit_->setText(Tr(s.transmitting ? kStopTransmitting : kTransmit));
}

void TestModeDialog::Refused(const QString& text) { status_->setText(text); }

void TestModeDialog::Exchange(const std::function<TestOutcome()>& command) {
  // Queued behind the running exchange. By the time it runs, the dialog may have ended or the
  // session may have closed, and then the command is dropped.
  queue_.Run([this, command] {
    if (ended_ || !session_.IsRunning()) return;
    // Clears an earlier refusal text before the new command can set one.
    status_->clear();
    command();
    // A refused entry returns to the state kept; a done one shows it.
    ShowState();
    AfterExchange();
  });
}

void TestModeDialog::AfterExchange() {
  if (!session_.IsRunning()) EndClosed();
}

void TestModeDialog::EndClosed() {
  // reject, WatchForStop and AfterExchange can each reach this method; ended_ makes every call
  // after the first do nothing.
  if (ended_) return;
  ended_ = true;
  stopWatch_->stop();
  if (page_) page_->EndNow();
  // Cancel and a lost line were reported as they happened; a stop request
  // is reported here, with the state the radio was left in.
  if (InterruptReason() != 0) ReportInterrupt(link_);
  // Calls QDialog::reject rather than the override, which would queue yet another close.
  QDialog::reject();
}

void TestModeDialog::WatchForStop() {
  // Returns while the dialog has ended or the queue is busy; the timer's next tick, 50 ms later,
  // checks again.
  if (ended_ || !InterruptPending() || queue_.Busy()) return;
  // Transmitter off, mode left, port closed, with the ordinary waits.
  queue_.Run([this] {
    if (session_.IsRunning()) session_.Close();
    EndClosed();
  });
}

void TestModeDialog::reject() {
  // Close, Escape and the window's close button: after the running
  // exchange, the transmitter off and test mode left.
  queue_.Run([this] {
    // A reject queued after the dialog has ended, such as a second press of Close, does nothing.
    if (ended_) return;
    if (session_.IsRunning()) session_.Close();
    EndClosed();
  });
}

void TestModeDialog::OpenSelectedItem() {
  const QListWidgetItem* item = items_->currentItem();
  if (!item) return;
  OpenPage(item->data(Qt::UserRole).toInt());
}

void TestModeDialog::OpenPage(int row) {
  // One page at a time, and none once the dialog has ended or the session has closed.
  if (page_ || ended_ || !session_.IsRunning()) return;
  if (queue_.Busy()) {
    // Asked for while a command is on the wire: once it is done.
    QTimer::singleShot(kStopWatchMs, this, [this, row] { OpenPage(row); });
    return;
  }
  AlignmentPage page(session_, row);
  TestOutcome opened = TestOutcome::Closed;
  // opened stays Closed unless page.Open() ran and returned another outcome; only Done leads to
  // the page dialog.
  queue_.Run([&] { opened = page.Open(); });
  // The page's opening may have changed the radio's state, so the controls are refreshed in either
  // case.
  ShowState();
  if (opened == TestOutcome::Done) {
    AlignmentPageDialog dialog(page, queue_, this);
    // page_ lets EndClosed end the page when the session closes while the page is open.
    page_ = &dialog;
    dialog.exec();
    page_ = nullptr;
    ShowState();
  }
  // A session that closed while the page was open, or while it was opening, ends this dialog too.
  AfterExchange();
}

}  // namespace zrp::app
