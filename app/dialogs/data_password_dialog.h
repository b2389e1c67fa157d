// The data password dialog of the optional features: the read password, the
// overwrite password and its confirmation, up to six digits each. The
// confirmation is open only while an overwrite password is entered; OK
// stores both passwords when the confirmation matches.
#pragma once

#include <QDialog>

class QLineEdit;

namespace zrp::app {

class DataPasswordDialog final : public QDialog {
 public:
  explicit DataPasswordDialog(QWidget* parent = nullptr);

  QLineEdit* ReadField() const { return read_; }
  QLineEdit* OverwriteField() const { return overwrite_; }
  QLineEdit* ConfirmationField() const { return confirmation_; }
  void accept() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* read_;
  QLineEdit* overwrite_;
  QLineEdit* confirmation_;
};

}  // namespace zrp::app
