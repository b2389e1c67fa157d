/*
 * Shows the catalogue models in a list, band and variant boxes refilled from the chosen model, and
 * two yes/no option boxes. Select puts a ModelSelection into the controls with the list's signals
 * blocked, so bands and variants are filled once from that selection. A model change by the user
 * refills the bands from the first band and keeps the variant if the new model offers it.
 * Selection reads the controls back. accept turns the selection into a change mask, asks for
 * confirmation when the change needs it, and applies it.
 */
#include "app/dialogs/model_info_dialog.h"
#include "app/dialogs/ok_cancel.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/catalogue.h"
#include "core/prompt.h"
#include "platform/qt/qt_text.h"

namespace zrp::app {

using qt::Q;
using qt::Tr;
using qt::TrPlain;

namespace {

// A variant code paired with the text id of its caption in the variants box.
struct VariantChoice {
  std::uint8_t code;
  int textId;
};
constexpr VariantChoice kVariants[] = {
    {kVariantPlain, 10200101},
    {kVariant0, 10200102},
    {kVariant2, 10200103},
};

// Variant 2 exists only for the markets with codes 1, 3 and 4: a data set
// of another market with it would fail the model check of every later load.
bool VariantOffered(std::uint8_t variant, std::uint8_t marketCode) {
  // Every variant except kVariant2 is offered for any market.
  if (variant != kVariant2) return true;
  return marketCode == 1 || marketCode == 3 || marketCode == 4;
}

QComboBox* OptionBox(QWidget* parent, const char* name) {
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  // Selection reads back the item data: index 0 holds false and index 1 holds true, which is also
  // how Select sets the boxes.
  box->addItem(Tr(10200104), false);
  box->addItem(Tr(10200105), true);
  return box;
}

}  // namespace

ModelInfoDialog::ModelInfoDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("modelInfoDialog");
  setWindowTitle(TrPlain(10200001));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  auto* layout = new QVBoxLayout(this);

  auto* modelLabel = new QLabel(TrPlain(10200002), this);
  models_ = new QListWidget(this);
  models_->setObjectName("models");
  for (int i = 0; i < kModelCount; ++i) models_->addItem(Q(ModelCaption(i)));
  // Tall enough to show every model without scrolling, taking rows as equal in height: one row's
  // height times the count, plus both frames and 4 pixels.
  models_->setFixedHeight(models_->sizeHintForRow(0) * kModelCount + 2 * models_->frameWidth() + 4);
  modelLabel->setBuddy(models_);
  layout->addWidget(modelLabel);
  layout->addWidget(models_);

  auto* form = new QFormLayout;
  bands_ = new QComboBox(this);
  bands_->setObjectName("bands");
  variants_ = new QComboBox(this);
  variants_->setObjectName("variants");
  form->addRow(TrPlain(10200003), bands_);
  form->addRow(TrPlain(10200004), variants_);
  layout->addLayout(form);

  auto* options = new QGroupBox(TrPlain(10200005), this);
  auto* optionForm = new QFormLayout(options);
  optionA_ = OptionBox(options, "optionA");
  optionB_ = OptionBox(options, "optionB");
  optionForm->addRow(TrPlain(10200007), optionA_);
  optionForm->addRow(TrPlain(10200008), optionB_);
  layout->addWidget(options);

  auto* note = new QLabel(Tr(10200006), this);
  note->setWordWrap(true);
  layout->addWidget(note);

  auto* buttons = OkCancelButtons(this);
  layout->addWidget(buttons);

  connect(models_, &QListWidget::currentRowChanged, this, [this](int row) {
    // Row -1 means no current row; the boxes are left as they are.
    if (row < 0) return;
    // -1 matches no band data, so FillBands falls back to the first band of the new model.
    FillBands(-1);
    // The current variant is read before FillVariants clears the box. It stays chosen if the new
    // model's market offers it; otherwise the first entry is chosen.
    FillVariants(static_cast<std::uint8_t>(variants_->currentData().toInt()));
  });
  Select(CurrentSelection());
  models_->setFocus();
}

void ModelInfoDialog::FillBands(int bandIndex) {
  // No current row counts as the first model.
  const int model = std::max(0, models_->currentRow());
  const ModelInfo& m = kModels[static_cast<std::size_t>(model)];
  bands_->clear();
  for (int b = m.bandFirst; b < m.bandEnd; ++b) {
    bands_->addItem(Q(std::string(BandText(b))), b);
    // Each item holds its band index as user data and BandMarketWord under UserRole + 1.
    bands_->setItemData(bands_->count() - 1, BandMarketWord(b), Qt::UserRole + 1);
  }
  const int at = bands_->findData(bandIndex);
  // A band index that is not among this model's bands selects the first band.
  bands_->setCurrentIndex(at >= 0 ? at : 0);
}

void ModelInfoDialog::FillVariants(std::uint8_t variant) {
  const int model = std::max(0, models_->currentRow());
  const std::uint8_t market = kModels[static_cast<std::size_t>(model)].marketCode;
  variants_->clear();
  for (const VariantChoice& v : kVariants)
    if (VariantOffered(v.code, market)) variants_->addItem(Tr(v.textId), v.code);
  const int at = variants_->findData(variant);
  variants_->setCurrentIndex(at >= 0 ? at : 0);
}

void ModelInfoDialog::Select(const ModelSelection& s) {
  {
    // Blocks currentRowChanged so its handler does not fill the boxes with defaults before the
    // selection's own band and variant are put in.
    const QSignalBlocker block(models_);
    models_->setCurrentRow(s.modelIndex);
  }
  FillBands(s.bandIndex);
  FillVariants(s.variant);
  // Index 1 is the true item made by OptionBox.
  optionA_->setCurrentIndex(s.optionA ? 1 : 0);
  optionB_->setCurrentIndex(s.optionB ? 1 : 0);
}

ModelSelection ModelInfoDialog::Selection() const {
  ModelSelection s;
  s.modelIndex = std::max(0, models_->currentRow());
  // The band index stored as item data by FillBands.
  s.bandIndex = bands_->currentData().toInt();
  s.variant = static_cast<std::uint8_t>(variants_->currentData().toInt());
  s.optionA = optionA_->currentData().toBool();
  s.optionB = optionB_->currentData().toBool();
  return s;
}

void ModelInfoDialog::accept() {
  const ModelSelection selection = Selection();
  const ModelChange change = WorkOutModelChange(selection);
  // Nothing changed: the data set and its file name stay as they are.
  if (change.mask == 0) {
    QDialog::accept();
    return;
  }
  // A non-zero messageId needs OK first; Cancel returns before anything is applied.
  if (change.messageId != 0 && !AskOkCancel(change.messageId)) return;  // the dialog stays open
  ApplyModelChangeMask(selection, change.mask);
  QDialog::accept();
}

}  // namespace zrp::app
