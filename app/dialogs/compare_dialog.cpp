/*
 * Shows a Comparison in two read-only tables under a summary line: the settings that differ
 * (editor, setting, both values, machine name) and the differing byte ranges (from, to, block).
 * Values the comparison marks as not shown are replaced by one translated text, both in the tables
 * and in Text(). Text() rebuilds the same rows as tab-separated lines for the Copy button. The
 * comparison is moved into the dialog and kept, so Text() can run at any time after construction.
 */
#include "app/dialogs/compare_dialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cstdio>
#include <filesystem>
#include <initializer_list>

#include "core/language.h"
#include "platform/qt/clipboard.h"
#include "platform/qt/qt_text.h"

namespace zrp::app {

using qt::Q;
using qt::Tr;
using qt::TrPlain;

namespace {

constexpr int kTitle = 18250020;
constexpr int kEditor = 18250021;
constexpr int kSetting = 18250022;
constexpr int kThisDataSet = 18250023;
constexpr int kOtherFile = 18250024;
constexpr int kSettingsHeading = 18250025;
constexpr int kBytesHeading = 18250026;
constexpr int kFrom = 18250027;
constexpr int kTo = 18250028;
constexpr int kBlock = 18250029;
constexpr int kCopy = 18250030;
constexpr int kSame = 18250031;
constexpr int kCount = 18250032;
constexpr int kNotShown = 18250033;
constexpr int kMachineName = 18250034;
constexpr int kClose = 10002001;  // OK

// Substitutes the translated not-shown text when the flag is false, so a hidden value appears
// neither in the tables nor in the copied text.
std::string Shown(const std::string& value, bool shown) { return shown ? value : zrp::Text(kNotShown); }

// Makes a read-only table with one column per heading id and the given row count, selecting whole
// rows, without row numbers, its last column stretched to the width.
QTableWidget* MakeTable(QWidget* parent, std::initializer_list<int> headings, int rows) {
  auto* table = new QTableWidget(rows, static_cast<int>(headings.size()), parent);
  QStringList labels;
  for (int id : headings) labels << TrPlain(id);
  table->setHorizontalHeaderLabels(labels);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->verticalHeader()->hide();
  table->horizontalHeader()->setStretchLastSection(true);
  return table;
}

// Fills one row from the left, one new item per string; the table takes ownership of each item.
void Put(QTableWidget* table, int row, std::initializer_list<std::string> cells) {
  int column = 0;
  for (const std::string& cell : cells) table->setItem(row, column++, new QTableWidgetItem(Q(cell)));
}

}  // namespace

CompareDialog::CompareDialog(Comparison comparison, const std::string& otherFile, QWidget* parent)
    : QDialog(parent), comparison_(std::move(comparison)) {
  setObjectName(QStringLiteral("CompareDialog"));
  setWindowTitle(Q(FormatText(zrp::Text(kTitle), {otherFile})));
  auto* layout = new QVBoxLayout(this);
  const Comparison& c = comparison_;
  summary_ = new QLabel(this);
  summary_->setWordWrap(true);
  // The summary either names the other file as equal or fills the count text: with 3 setting
  // differences and 2 byte ranges it receives "3" and "2".
  summary_->setText(Q(c.Equal() ? FormatText(zrp::Text(kSame), {otherFile})
                                : FormatText(zrp::Text(kCount), {std::to_string(c.settings.size()),
                                                                 std::to_string(c.bytes.size())})));
  layout->addWidget(summary_);

  layout->addWidget(new QLabel(Tr(kSettingsHeading), this));
  settings_ = MakeTable(this, {kEditor, kSetting, kThisDataSet, kOtherFile, kMachineName},
                        static_cast<int>(c.settings.size()));
  for (std::size_t i = 0; i < c.settings.size(); ++i) {
    const SettingDifference& d = c.settings[i];
    Put(settings_, static_cast<int>(i),
        {d.sectionTitle, d.label, Shown(d.ours, d.oursShown), Shown(d.theirs, d.theirsShown), d.name});
  }
  settings_->resizeColumnsToContents();
  // Stretch factors 3 and 1 split the spare height between the two tables in that ratio.
  layout->addWidget(settings_, 3);

  layout->addWidget(new QLabel(Tr(kBytesHeading), this));
  bytes_ = MakeTable(this, {kFrom, kTo, kBlock}, static_cast<int>(c.bytes.size()));
  for (std::size_t i = 0; i < c.bytes.size(); ++i) {
    const ByteRangeDifference& b = c.bytes[i];
    Put(bytes_, static_cast<int>(i), {AddressText(b.first), AddressText(b.last), std::string(b.block)});
  }
  layout->addWidget(bytes_, 1);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  buttons->button(QDialogButtonBox::Ok)->setText(Tr(kClose));
  QPushButton* copy = buttons->addButton(Tr(kCopy), QDialogButtonBox::ActionRole);
  copy->setObjectName(QStringLiteral("copy"));
  // Copy places the result of Text(), not the table selection, on the clipboard.
  connect(copy, &QPushButton::clicked, this, [this] { qt::SetClipboardText(Text()); });
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
  resize(760, 520);
}

std::string CompareDialog::Text() const {
  // Joins cells with tabs and ends the line with a newline: {"a", "b"} gives "a\tb\n".
  auto line = [](std::initializer_list<std::string> cells) {
    std::string text;
    for (const std::string& cell : cells) text += (text.empty() ? "" : "\t") + cell;
    return text + "\n";
  };
  // The settings header line is written even when no setting differs.
  std::string text = line({zrp::Text(kEditor), zrp::Text(kSetting), zrp::Text(kThisDataSet), zrp::Text(kOtherFile),
                           zrp::Text(kMachineName)});
  for (const SettingDifference& d : comparison_.settings)
    text += line({d.sectionTitle, d.label, Shown(d.ours, d.oursShown), Shown(d.theirs, d.theirsShown), d.name});
  // The byte section, with its own header after a blank line, is added only when there are byte
  // ranges.
  if (!comparison_.bytes.empty()) {
    text += "\n" + line({zrp::Text(kFrom), zrp::Text(kTo), zrp::Text(kBlock)});
    for (const ByteRangeDifference& b : comparison_.bytes) text += line({AddressText(b.first), AddressText(b.last), std::string(b.block)});
  }
  return text;
}

}  // namespace zrp::app
