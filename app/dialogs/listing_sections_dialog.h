// The choice of sections before the data set listing is printed, previewed
// or saved as PDF: a check box per section, all ticked the first time, the
// last choice kept for the rest of the run.
#pragma once

#include <QDialog>
#include <string>
#include <string_view>
#include <vector>

class QCheckBox;
class QPushButton;

namespace zrp::app {

class ListingSectionsDialog final : public QDialog {
 public:
  // What the dialog ends with besides Cancel.
  enum Result { kList = QDialog::Accepted, kSavePdf = 2 };
  // `preview`: the OK button previews instead of printing.
  ListingSectionsDialog(bool preview, QWidget* parent);

  // The ticked sections' names, in the listing's order.
  std::vector<std::string> Chosen() const;
  QCheckBox* Box(std::string_view name) const;
  QPushButton* SavePdfButton() const { return savePdf_; }

  // Ends with `result` when at least one section is ticked (and keeps the
  // choice for the run); otherwise says so and stays open.
  void Finish(int result);
  void accept() override { Finish(kList); }

 private:
  std::vector<std::pair<std::string, QCheckBox*>> boxes_;
  QPushButton* savePdf_ = nullptr;
};

}  // namespace zrp::app
