/*
 * Shows the whole image as a read-only table in which each row holds kBytesPerLine byte cells in
 * hex, a text column with the printable characters of those bytes, and a column naming the blocks
 * that start on that row. MemoryMapModel keeps its own copies of the image and of the data
 * snapshot, taken in Reload. It marks each byte where the two copies differ with a background
 * brush and a tooltip. MemoryMapView puts an address field, a block list and a Refresh button
 * above the table, and a count of differing bytes below it. Refresh must reload the model before
 * recounting, because the count reads the model's copies.
 */
#include "app/memory_map_view.h"

#include <QBrush>
#include <QColor>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "app/fonts.h"
#include "core/image_places.h"
#include "core/language.h"
#include "core/prompt.h"
#include "platform/qt/qt_text.h"

namespace zrp::app {

using qt::Q;
using qt::Tr;
using qt::TrPlain;

namespace {

constexpr int kTitle = 18250040;
constexpr int kAddress = 18250041;
constexpr int kText = 18250042;
constexpr int kGoTo = 18250043;
constexpr int kRefresh = 18250044;
constexpr int kExplanation = 18250045;
constexpr int kNotAnAddress = 18250046;
constexpr int kDifferCount = 18250047;
constexpr int kGoToLabel = 18250048;
constexpr int kBlock = 18250029;

// Rows needed to cover the image, rounded up so that a partial last line still gets a row; with 16
// bytes per line, an image of 33 bytes gives 3 rows.
constexpr int kLines = (kImageSize + MemoryMapModel::kBytesPerLine - 1) / MemoryMapModel::kBytesPerLine;

// Upper-case hex, zero-padded to the given number of digits; Hex(10, 2) gives "0A", and a value
// with more digits is not cut.
QString Hex(int value, int digits) { return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper(); }

// The names of the blocks that begin on a line.
QString BlocksBeginning(int line) {
  const int first = line * MemoryMapModel::kBytesPerLine;
  QStringList names;
  for (const BlockInfo& b : kBlockTable)
    if (b.offset >= first && b.offset < first + MemoryMapModel::kBytesPerLine && b.size > 0) names << Q(std::string(b.name));
  return names.join(QStringLiteral(" / "));
}

}  // namespace

// ---- Model -------------------------------------------------------------------------

MemoryMapModel::MemoryMapModel(QObject* parent) : QAbstractTableModel(parent) { Reload(); }

void MemoryMapModel::Reload() {
  // Both copies are taken here and only here, so data() shows the image and the snapshot as they
  // were at the last Reload.
  std::copy_n(Image(), kImageSize, image_.begin());
  std::copy_n(Data().Snapshot(), kImageSize, snapshot_.begin());
  // One signal spans every cell, because any byte, its text and its highlight may have changed;
  // row and column counts never change, so no reset is needed.
  emit dataChanged(index(0, 0), index(kLines - 1, kBlockColumn));
}

// Scans the offsets in order, so the result is ascending; the view uses only its size, for the
// count.
std::vector<int> MemoryMapModel::Differing() const {
  std::vector<int> offsets;
  for (int i = 0; i < kImageSize; ++i)
    if (image_[static_cast<std::size_t>(i)] != snapshot_[static_cast<std::size_t>(i)]) offsets.push_back(i);
  return offsets;
}

// An offset outside the image gives an invalid index, which GoTo treats as nothing to do; offset
// 0x123 lands on row 0x12, byte column 3.
QModelIndex MemoryMapModel::IndexOf(int offset) const {
  if (offset < 0 || offset >= kImageSize) return {};
  return index(offset / kBytesPerLine, kFirstByteColumn + offset % kBytesPerLine);
}

// Inverse of IndexOf: the text and block columns, and cells past the image's end in a short last
// row, give -1.
int MemoryMapModel::OffsetOf(const QModelIndex& index) const {
  const int column = index.column() - kFirstByteColumn;
  if (column < 0 || column >= kBytesPerLine) return -1;
  const int offset = index.row() * kBytesPerLine + column;
  return offset < kImageSize ? offset : -1;
}

// Flat table: a valid parent has no children.
int MemoryMapModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kLines; }
int MemoryMapModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kBlockColumn + 1; }

QVariant MemoryMapModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int row = index.row();
  if (index.column() == kBlockColumn) return role == Qt::DisplayRole ? QVariant(BlocksBeginning(row)) : QVariant();
  if (index.column() == kTextColumn) {
    if (role != Qt::DisplayRole) return {};
    QString text;
    // The last row may be short, so the loop also stops at kImageSize.
    for (int i = row * kBytesPerLine; i < std::min(kImageSize, (row + 1) * kBytesPerLine); ++i) {
      const auto byte = image_[static_cast<std::size_t>(i)];
      // Bytes outside printable ASCII (0x20 to 0x7E) show as '.', which keeps the text column at
      // one character per byte.
      text += byte >= 0x20 && byte < 0x7F ? QChar(byte) : QChar('.');
    }
    return text;
  }
  const int offset = OffsetOf(index);
  // Empty cells past the end of a short last row.
  if (offset < 0) return {};
  const auto byte = image_[static_cast<std::size_t>(offset)];
  const bool differs = byte != snapshot_[static_cast<std::size_t>(offset)];
  switch (role) {
    case Qt::DisplayRole: return Hex(byte, 2);
    // Only differing bytes get a brush; an empty QVariant leaves the view's default background.
    case Qt::BackgroundRole: return differs ? QVariant(QBrush(QColor(0xff, 0xd8, 0x60))) : QVariant();
    case Qt::ToolTipRole: {
      // Tooltip: the four-digit offset and the name BlockAt gives for it, plus "old → new" when
      // the byte differs from the snapshot.
      QString tip = QStringLiteral("0x%1  %2").arg(Hex(offset, 4), Q(std::string(BlockAt(offset).name)));
      if (differs) tip += QStringLiteral("  (%1 → %2)").arg(Hex(snapshot_[static_cast<std::size_t>(offset)], 2), Hex(byte, 2));
      return tip;
    }
    case Qt::TextAlignmentRole: return Qt::AlignCenter;
    default: return {};
  }
}

QVariant MemoryMapModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  // Row headers give the offset of the row's first byte; section 3 gives 0x0030.
  if (orientation == Qt::Vertical) return QStringLiteral("0x") + Hex(section * kBytesPerLine, 4);
  if (section == kBlockColumn) return TrPlain(kBlock);
  if (section == kTextColumn) return TrPlain(kText);
  // Byte columns are headed by their single hex digit within the line, 0 to F.
  return Hex(section - kFirstByteColumn, 1);
}

// ---- View --------------------------------------------------------------------------

MemoryMapView::MemoryMapView(QWidget* parent) : EditorView(parent) {
  setObjectName(QStringLiteral("MemoryMapView"));
  setWindowTitle(TrPlain(kTitle));
  auto* layout = new QVBoxLayout(this);

  auto* bar = new QHBoxLayout;
  bar->addWidget(new QLabel(Tr(kGoToLabel), this));
  address_ = new QLineEdit(this);
  address_->setPlaceholderText(TrPlain(kAddress));
  // The limit allows a 0x prefix and six digits; GoToTyped still checks the range.
  address_->setMaxLength(8);
  blocks_ = new QComboBox(this);
  for (const BlockInfo& b : kBlockTable)
    blocks_->addItem(QStringLiteral("0x%1  %2").arg(Hex(b.offset, 4), Q(std::string(b.name))), b.offset);
  auto* go = new QPushButton(Tr(kGoTo), this);
  auto* refresh = new QPushButton(Tr(kRefresh), this);
  refresh->setObjectName(QStringLiteral("refresh"));
  bar->addWidget(address_);
  bar->addWidget(blocks_, 1);
  bar->addWidget(go);
  bar->addStretch();
  bar->addWidget(refresh);
  layout->addLayout(bar);

  model_ = new MemoryMapModel(this);
  table_ = new QTableView(this);
  table_->setModel(model_);
  table_->setFont(Fonts().fixed);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Single selection, so CurrentOffset has one cell to report.
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Fixed row height taken from the table's font, plus 4 pixels.
  table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 4);
  layout->addWidget(table_, 1);

  count_ = new QLabel(this);
  count_->setObjectName(QStringLiteral("count"));
  count_->setToolTip(Tr(kExplanation));
  layout->addWidget(count_);

  connect(address_, &QLineEdit::returnPressed, this, &MemoryMapView::GoToTyped);
  connect(go, &QPushButton::clicked, this, &MemoryMapView::GoToTyped);
  // Choosing a block clears the typed address, so a later Enter or Go follows the block list
  // instead of stale text.
  connect(blocks_, &QComboBox::activated, this, [this](int i) {
    address_->clear();
    GoTo(blocks_->itemData(i).toInt());
  });
  connect(refresh, &QPushButton::clicked, this, &MemoryMapView::Refresh);
  // The count is otherwise set only by Refresh, so it is filled once here.
  UpdateCount();
  resize(900, 520);
}

void MemoryMapView::Refresh() {
  model_->Reload();
  UpdateCount();
}

void MemoryMapView::UpdateCount() {
  // The number of differing bytes goes into the kDifferCount text, followed by the explanation
  // that is also the label's tooltip.
  count_->setText(Q(FormatText(Text(kDifferCount), {std::to_string(model_->Differing().size())})) +
                  QStringLiteral(" — ") + Tr(kExplanation));
}

void MemoryMapView::GoTo(int offset) {
  const QModelIndex index = model_->IndexOf(offset);
  if (!index.isValid()) return;
  table_->setCurrentIndex(index);
  // Brings the selected byte's row to the top of the table.
  table_->scrollTo(index, QAbstractItemView::PositionAtTop);
}

void MemoryMapView::GoToTyped() {
  QString typed = address_->text().trimmed();
  // An empty field means: go to the block chosen in the list.
  if (typed.isEmpty()) {
    GoTo(blocks_->currentData().toInt());
    return;
  }
  QString digits = typed;
  // The 0x or 0X prefix is optional; "1A0" and "0x1a0" both give offset 0x1A0.
  if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) digits = digits.mid(2);
  bool ok = false;
  const int offset = digits.toInt(&ok, 16);
  // Text that is not hex, a bare "0x", or an offset outside the image is refused, with a warning
  // quoting what was typed.
  if (!ok || digits.isEmpty() || offset < 0 || offset >= kImageSize) {
    ShowWarning(kNotAnAddress, FormatText(Text(kNotAnAddress), {qt::S(typed)}));
    return;
  }
  GoTo(offset);
}

int MemoryMapView::CurrentOffset() const {
  const QModelIndex index = table_->currentIndex();
  if (!index.isValid()) return -1;
  // Same mapping as the model's OffsetOf: the text and block columns give -1.
  const int column = index.column() - MemoryMapModel::kFirstByteColumn;
  if (column < 0 || column >= MemoryMapModel::kBytesPerLine) return -1;
  return index.row() * MemoryMapModel::kBytesPerLine + column;
}

EditorView* MakeMemoryMapView(QWidget* parent) { return new MemoryMapView(parent); }

}  // namespace zrp::app
