// The About box: product name, version and the Qt version of the build.
#pragma once

#include <QDialog>

namespace zrp::app {

class AboutDialog final : public QDialog {
 public:
  explicit AboutDialog(QWidget* parent);
  QString Text() const;
};

}  // namespace zrp::app
