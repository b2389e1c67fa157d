// The Communication Port dialog: the ports 1 to 20, each enabled only when
// its device opens as a serial line, and a field for a device path (a USB
// adapter, a pseudo-terminal) in place of a number.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "app/startup.h"

class QButtonGroup;
class QComboBox;
class QRadioButton;

namespace zrp {
class RadioLink;
}

namespace zrp::app {

class CommPortDialog final : public QDialog {
 public:
  CommPortDialog(RadioLink& link, const PortSelection& current, QWidget* parent);

  PortSelection Selection() const;
  QRadioButton* PortButton(int number) const;
  QRadioButton* PathButton() const { return pathButton_; }
  QComboBox* PathField() const { return path_; }
  void accept() override;

 private:
  // Tries every port number on the link; the link's port is restored after.
  void ProbePorts(RadioLink& link);

  QButtonGroup* group_;
  std::vector<QRadioButton*> ports_;
  QRadioButton* pathButton_;
  QComboBox* path_;
  int currentNumber_ = 1;
};

}  // namespace zrp::app
