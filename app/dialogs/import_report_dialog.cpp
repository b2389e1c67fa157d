/*
 * Shows an ImportReport: a heading naming the file, worded by whether anything was imported, over
 * a read-only, non-wrapping, selectable list of the report's lines. The list's minimum width
 * follows its longest line within fixed bounds. Copy All places the heading and the list on the
 * clipboard as one text.
 */
#include "app/dialogs/import_report_dialog.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextDocument>
#include <algorithm>
#include <QVBoxLayout>

#include "core/language.h"
#include "platform/qt/clipboard.h"
#include "platform/qt/qt_text.h"

namespace zrp::app {

using qt::Q;
using qt::Tr;
using qt::TrPlain;

namespace {
constexpr int kTitleText = 18140040;
constexpr int kImportedHeading = 18140041;
constexpr int kNothingHeading = 18140042;
constexpr int kCopyAllText = 18140044;
constexpr int kOkText = 10002001;
}  // namespace

ImportReportDialog::ImportReportDialog(const ImportReport& report, QWidget* parent) : QDialog(parent) {
  setObjectName("importReportDialog");
  setWindowTitle(TrPlain(kTitleText));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  auto* layout = new QVBoxLayout(this);

  // The heading is kept as a string so Heading() and CopyAll() use it without reading the label.
  heading_ = Q(FormatText(Text(report.imported ? kImportedHeading : kNothingHeading), {report.file}));
  auto* heading = new QLabel(heading_, this);
  heading->setObjectName("importReportHeading");
  heading->setWordWrap(true);
  heading->setTextFormat(Qt::PlainText);
  layout->addWidget(heading);

  list_ = new QPlainTextEdit(this);
  list_->setObjectName("importReportList");
  list_->setReadOnly(true);
  list_->setLineWrapMode(QPlainTextEdit::NoWrap);
  list_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  QStringList lines;
  for (const std::string& line : report.Lines()) lines.push_back(Q(line));
  list_->setPlainText(lines.join(u'\n'));
  // Wide enough for the longest line (within reason), so that the list
  // reads without scrolling sideways.
  const QFontMetrics metrics(list_->font());
  // The width starts at sixty 'x' characters, so a report of short lines still opens at that
  // width.
  int longest = metrics.horizontalAdvance(QString(60, u'x'));
  for (const QString& line : lines) longest = std::max(longest, metrics.horizontalAdvance(line));
  // Both frame sides, both document margins and a vertical scroll bar's width are added so the
  // text itself gets the measured width.
  const int margins = 2 * list_->frameWidth() + 2 * static_cast<int>(list_->document()->documentMargin()) +
                      list_->verticalScrollBar()->sizeHint().width();
  // Capped at 120 'x' widths: a 200-character line gives the cap plus margins and scrolls
  // sideways; the height is twelve lines.
  list_->setMinimumSize(std::min(longest, metrics.horizontalAdvance(QString(120, u'x'))) + margins,
                        metrics.lineSpacing() * 12);
  layout->addWidget(list_, 1);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  buttons->button(QDialogButtonBox::Ok)->setText(Tr(kOkText));
  QPushButton* copy = buttons->addButton(Tr(kCopyAllText), QDialogButtonBox::ActionRole);
  copy->setObjectName("importReportCopy");
  connect(copy, &QPushButton::clicked, this, [this] { CopyAll(); });
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
}

QString ImportReportDialog::Heading() const { return heading_; }
QString ImportReportDialog::ListText() const { return list_->toPlainText(); }

// Heading, newline, list text and a closing newline form one clipboard string.
void ImportReportDialog::CopyAll() { qt::SetClipboardText(qt::S(heading_ + u'\n' + ListText() + u'\n')); }

}  // namespace zrp::app
