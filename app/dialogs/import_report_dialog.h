// The report after an import: every line of the file that was left out or
// whose value the data set holds otherwise than written, as a list the user
// can select and copy.
#pragma once

#include <QDialog>

#include "editors/exchange_file.h"

class QPlainTextEdit;

namespace zrp::app {

class ImportReportDialog final : public QDialog {
 public:
  ImportReportDialog(const ImportReport& report, QWidget* parent = nullptr);

  QString Heading() const;
  // The list as shown, one note a line.
  QString ListText() const;
  // Places the whole list on the clipboard.
  void CopyAll();

 private:
  QString heading_;
  QPlainTextEdit* list_ = nullptr;
};

}  // namespace zrp::app
