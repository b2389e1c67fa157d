// Controls shared by the editor form and the grid's in-place editors: a
// validator that applies an edit's limits as the user types, and an edit
// with spin buttons whose steps are the editor model's, not a number's.
#pragma once

#include <QAbstractSpinBox>
#include <QValidator>
#include <functional>

#include "editors/editor_model.h"

class QFontMetrics;
class QLineEdit;

namespace zrp::app {

// Accepts only what the limits accept: characters of the accepted set (typed
// letters turned into capitals where asked), one decimal point where asked,
// at most the maximum length.
class LimitsValidator final : public QValidator {
 public:
  LimitsValidator(EditLimits limits, QObject* parent) : QValidator(parent), limits_(std::move(limits)) {}
  State validate(QString& input, int& pos) const override;
  void SetLimits(EditLimits limits) { limits_ = std::move(limits); }

 private:
  EditLimits limits_;
};

// Puts an edit's limits on a line edit (validator and maximum length).
void ApplyLimits(QLineEdit* edit, const EditLimits& limits);

// An edit with spin buttons: the text is whatever the owner shows; the
// buttons, the Up and Down keys and the wheel call `step` with +1 or -1.
class StepSpinBox final : public QAbstractSpinBox {
 public:
  explicit StepSpinBox(QWidget* parent = nullptr);
  std::function<void(int direction)> step;

  void stepBy(int steps) override;
  void SetText(const QString& text);
  QLineEdit* Edit() const { return lineEdit(); }
  void SetLimits(const EditLimits& limits);

 protected:
  StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
  QValidator::State validate(QString& input, int& pos) const override;
  void fixup(QString&) const override {}

 private:
  LimitsValidator* validator_;
  int maxLength_ = 32767;
};

// Dialog units of the editors' tables in pixels of a font (a horizontal
// unit is a quarter of the average character width).
int DialogUnitsToPixels(int units, const QFontMetrics& metrics);

}  // namespace zrp::app
