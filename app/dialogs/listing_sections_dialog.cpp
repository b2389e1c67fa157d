/*
 * Shows one check box per listing section in two columns and ends with the list result or the Save
 * as PDF result, but only when at least one box is ticked. The constructor ticks the boxes from
 * the choice kept earlier in the run. Finish stores the new choice in that same static, and Chosen
 * reads the ticked names in the order ListingSectionChoices gave them. Select All and Clear All
 * set every box at once. OK goes through accept, and both OK and the PDF button end in Finish.
 */
#include "app/dialogs/listing_sections_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "app/dialogs/ok_cancel.h"
#include "core/prompt.h"
#include "editors/listing_document.h"

namespace zrp::app {

using qt::Tr;
using qt::TrPlain;

namespace {

constexpr int kTitle = 18250002;
constexpr int kExplanation = 18250003;
constexpr int kSavePdfText = 18250004;
constexpr int kNothingChosen = 18250008;
constexpr int kSelectAll = 18250009;
constexpr int kClearAll = 18250010;
constexpr int kPreview = 18250011;
constexpr int kPrint = 18250012;

// The choice made last in this run; none yet: every section.
std::optional<std::vector<std::string>>& LastChoice() {
  // Function-local static, so it lasts the whole run and is shared by every dialog of this kind;
  // an empty optional means no choice has been made yet.
  static std::optional<std::vector<std::string>> choice;
  return choice;
}

}  // namespace

ListingSectionsDialog::ListingSectionsDialog(bool preview, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ListingSectionsDialog"));
  setWindowTitle(TrPlain(kTitle));
  auto* layout = new QVBoxLayout(this);
  auto* explanation = new QLabel(Tr(kExplanation), this);
  explanation->setWordWrap(true);
  layout->addWidget(explanation);

  const auto& last = LastChoice();
  auto* grid = new QGridLayout;
  const auto choices = ListingSectionChoices();
  // Half rounded up, so the first column gets the extra box: 5 sections give 3 per column, i =
  // 0..2 in column 0 and i = 3, 4 in rows 0 and 1 of column 1.
  const int perColumn = static_cast<int>((choices.size() + 1) / 2);
  for (std::size_t i = 0; i < choices.size(); ++i) {
    const std::string name(choices[i].name);
    auto* box = new QCheckBox(TrPlain(choices[i].titleId), this);
    box->setObjectName(QString::fromStdString(name));
    // Ticked when nothing is kept yet; otherwise only when its name is in the kept list, so a
    // section missing from that list starts unticked.
    box->setChecked(!last || std::find(last->begin(), last->end(), name) != last->end());
    grid->addWidget(box, static_cast<int>(i) % perColumn, static_cast<int>(i) / perColumn);
    boxes_.emplace_back(name, box);
  }
  layout->addLayout(grid);

  auto* marks = new QHBoxLayout;
  auto* all = new QPushButton(Tr(kSelectAll), this);
  auto* none = new QPushButton(Tr(kClearAll), this);
  // Captures this; the connections below use the dialog as context object, so they go away with
  // it.
  auto tickAll = [this](bool on) {
    for (auto& [name, box] : boxes_) box->setChecked(on);
  };
  connect(all, &QPushButton::clicked, this, [tickAll] { tickAll(true); });
  connect(none, &QPushButton::clicked, this, [tickAll] { tickAll(false); });
  marks->addWidget(all);
  marks->addWidget(none);
  marks->addStretch();
  layout->addLayout(marks);

  QDialogButtonBox* buttons = OkCancelButtons(this);
  buttons->button(QDialogButtonBox::Ok)->setText(Tr(preview ? kPreview : kPrint));
  savePdf_ = buttons->addButton(Tr(kSavePdfText), QDialogButtonBox::ActionRole);
  savePdf_->setObjectName(QStringLiteral("savePdf"));
  // The PDF button does not go through accept; it ends with kSavePdf (2) so the caller can tell it
  // from OK.
  connect(savePdf_, &QPushButton::clicked, this, [this] { Finish(kSavePdf); });
  layout->addWidget(buttons);
}

std::vector<std::string> ListingSectionsDialog::Chosen() const {
  std::vector<std::string> chosen;
  for (const auto& [name, box] : boxes_)
    if (box->isChecked()) chosen.push_back(name);
  return chosen;
}

QCheckBox* ListingSectionsDialog::Box(std::string_view name) const {
  for (const auto& [n, box] : boxes_)
    if (n == name) return box;
  return nullptr;
}

void ListingSectionsDialog::Finish(int result) {
  // An empty choice would list everything: say so rather than surprise.
  std::vector<std::string> chosen = Chosen();
  if (chosen.empty()) {
    ShowWarning(kNothingChosen);
    return;
  }
  // Kept only after the empty check, so a refused empty choice never replaces the one kept from
  // before.
  LastChoice() = std::move(chosen);
  done(result);
}

}  // namespace zrp::app
