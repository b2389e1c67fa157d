/*
 * Builds a modal About box: a 48-pixel information icon beside a selectable plain-text label that
 * joins translated program texts with the Qt versions, and one OK button that accepts. Text()
 * reads that label back.
 */
#include "app/dialogs/about_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/language.h"
#include "platform/qt/qt_text.h"

namespace zrp::app {

using qt::Tr;
using qt::TrPlain;

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("aboutDialog");
  setWindowTitle(qt::TrTitle(10003902));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  auto* icon = new QLabel(this);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
  icon->setAlignment(Qt::AlignTop);
  row->addWidget(icon);
  auto* text = new QLabel(this);
  text->setObjectName("aboutText");
  text->setTextFormat(Qt::PlainText);
  // Five parts joined by newlines, with a blank line after the second and the fourth; the fourth
  // fills a translated text with the Qt version built against and the one running.
  text->setText(QStringLiteral("%1\n%2\n\n%3\n%4\n\n%5")
                    .arg(Tr(10001001), Tr(10001003), Tr(10001002),
                         qt::Q(FormatText(zrp::Text(18600010), {QT_VERSION_STR, qVersion()})),
                         Tr(10001004)));
  text->setTextInteractionFlags(Qt::TextSelectableByMouse);
  row->addWidget(text, 1);
  layout->addLayout(row);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  buttons->button(QDialogButtonBox::Ok)->setText(Tr(10002001));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
}

// Finds the label through the object name set in the constructor, so both names must stay the
// same.
QString AboutDialog::Text() const { return findChild<QLabel*>("aboutText")->text(); }

}  // namespace zrp::app
