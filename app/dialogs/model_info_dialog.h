// The Model Information dialog: the catalogue entry, its band, the variant
// and the two option flags of the data set. OK works out what the change
// means for the data set, asks when data would be lost, and applies it.
#pragma once

#include <QDialog>

#include "core/dataset.h"

class QComboBox;
class QListWidget;

namespace zrp::app {

class ModelInfoDialog final : public QDialog {
 public:
  explicit ModelInfoDialog(QWidget* parent);

  ModelSelection Selection() const;
  // Shows a selection in the controls.
  void Select(const ModelSelection& selection);
  void accept() override;

  QListWidget* Models() const { return models_; }
  QComboBox* Bands() const { return bands_; }
  QComboBox* Variants() const { return variants_; }
  QComboBox* OptionA() const { return optionA_; }
  QComboBox* OptionB() const { return optionB_; }

 private:
  void FillBands(int bandIndex);
  void FillVariants(std::uint8_t variant);

  QListWidget* models_;
  QComboBox* bands_;
  QComboBox* variants_;
  QComboBox* optionA_;
  QComboBox* optionB_;
};

}  // namespace zrp::app
