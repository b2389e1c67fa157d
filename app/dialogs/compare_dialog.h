// What differs between the current data set and another data file: the
// settings the editors show with another value (editor, setting, both
// values, machine name), then the byte ranges no editor shows, with their
// blocks. Copy puts the same as tab-separated text on the clipboard.
#pragma once

#include <QDialog>
#include <string>

#include "editors/data_set_compare.h"

class QLabel;
class QTableWidget;

namespace zrp::app {

class CompareDialog final : public QDialog {
 public:
  CompareDialog(Comparison comparison, const std::string& otherFile, QWidget* parent);

  // The comparison as tab-separated lines, one per difference.
  std::string Text() const;
  QTableWidget* Settings() const { return settings_; }
  QTableWidget* Bytes() const { return bytes_; }
  QLabel* Summary() const { return summary_; }

 private:
  Comparison comparison_;
  QTableWidget* settings_ = nullptr;
  QTableWidget* bytes_ = nullptr;
  QLabel* summary_ = nullptr;
};

}  // namespace zrp::app
