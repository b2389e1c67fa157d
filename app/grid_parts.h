// The pieces the grid is built from: the table model that holds the texts
// and states the grid shows, the delegate that paints the current cell, and
// the drop-down list editor. Only the grid's own files include this.
#pragma once

#include <QAbstractTableModel>
#include <QBrush>
#include <QComboBox>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "editors/grid_model.h"
#include "platform/qt/qt_text.h"

namespace zrp::app {

inline bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// ---- What the table shows ------------------------------------------------------

// The cells' texts and states as last read from the grid model. Table rows
// and columns are the grid's less the header row and the label column.
class GridItems final : public QAbstractTableModel {
 public:
  GridItems(GridModel& model, QObject* parent) : QAbstractTableModel(parent), model_(model) {}

  void Load() {
    beginResetModel();
    rows_ = std::max(0, model_.RowCount() - 1);
    columns_ = std::max(0, model_.ColumnCount() - 1);
    headers_.clear();
    labels_.clear();
    corner_ = model_.ColumnCount() > 0 ? qt::TrPlain(model_.HeaderTextId(0)) : QString();
    for (int c = 1; c <= columns_; ++c) headers_.push_back(qt::TrPlain(model_.HeaderTextId(c)));
    for (int r = 1; r <= rows_; ++r) labels_.push_back(qt::Q(model_.RowLabel(r)));
    cells_.assign(static_cast<std::size_t>(rows_ * columns_), Cell{});
    for (int r = 0; r < rows_; ++r)
      for (int c = 0; c < columns_; ++c) At(r, c) = Read(r, c);
    endResetModel();
  }

  void Refresh() {
    int top = rows_, bottom = -1, left = columns_, right = -1;
    for (int r = 0; r < rows_; ++r) {
      for (int c = 0; c < columns_; ++c) {
        Cell fresh = Read(r, c);
        if (fresh == At(r, c)) continue;
        At(r, c) = std::move(fresh);
        top = std::min(top, r);
        bottom = std::max(bottom, r);
        left = std::min(left, c);
        right = std::max(right, c);
      }
    }
    if (bottom >= 0) emit dataChanged(index(top, left), index(bottom, right));
    bool labelsChanged = false;
    for (int r = 0; r < rows_; ++r) {
      QString label = qt::Q(model_.RowLabel(r + 1));
      if (label != labels_[static_cast<std::size_t>(r)]) {
        labels_[static_cast<std::size_t>(r)] = std::move(label);
        labelsChanged = true;
      }
    }
    if (labelsChanged) emit headerDataChanged(Qt::Vertical, 0, rows_ - 1);
  }

  QString Text(int gridRow, int gridColumn) const {
    if (gridRow < 1 || gridRow > rows_ || gridColumn < 1 || gridColumn > columns_) return {};
    return At(gridRow - 1, gridColumn - 1).text;
  }
  const QString& Corner() const { return corner_; }
  void SetGreyBrush(const QBrush& brush) { grey_ = brush; }

  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : rows_; }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : columns_; }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    const Cell& cell = At(index.row(), index.column());
    switch (role) {
      case Qt::DisplayRole: return cell.text;
      case Qt::BackgroundRole:
        // Disabled and greyed cells in the button-face colour.
        if (!cell.enabled || cell.greyed) return grey_;
        return {};
      default: return {};
    }
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role == Qt::DisplayRole) {
      if (orientation == Qt::Horizontal)
        return section >= 0 && section < columns_ ? headers_[static_cast<std::size_t>(section)] : QString();
      return section >= 0 && section < rows_ ? labels_[static_cast<std::size_t>(section)] : QString();
    }
    if (role == Qt::TextAlignmentRole)
      // Column labels wrap onto a second line.
      return orientation == Qt::Horizontal ? int(Qt::AlignCenter) | int(Qt::TextWordWrap) : int(Qt::AlignCenter);
    return {};
  }

  Qt::ItemFlags flags(const QModelIndex&) const override { return Qt::ItemIsEnabled | Qt::ItemIsSelectable; }

 private:
  struct Cell {
    QString text;
    bool enabled = true;
    bool greyed = false;
    bool operator==(const Cell&) const = default;
  };
  Cell Read(int r, int c) const {
    return {qt::Q(model_.CellText(r + 1, c + 1)), model_.CellEnabled(r + 1, c + 1), model_.CellGreyed(r + 1, c + 1)};
  }
  Cell& At(int r, int c) { return cells_[static_cast<std::size_t>(r * columns_ + c)]; }
  const Cell& At(int r, int c) const { return cells_[static_cast<std::size_t>(r * columns_ + c)]; }

  GridModel& model_;
  int rows_ = 0;
  int columns_ = 0;
  QString corner_;
  std::vector<QString> headers_;
  std::vector<QString> labels_;
  std::vector<Cell> cells_;
  QBrush grey_;
};

// The current cell shows in its own colours inside the selected rows, with
// the focus frame.
class GridDelegate final : public QStyledItemDelegate {
 public:
  explicit GridDelegate(QTableView* view) : QStyledItemDelegate(view), view_(view) {}

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    if (index == view_->currentIndex()) option->state &= ~QStyle::State_Selected;
  }

 private:
  QTableView* view_;
};

// A drop-down list editor that knows whether the user just chose from its
// open list (a choice there commits at once).
class GridCombo final : public QComboBox {
 public:
  using QComboBox::QComboBox;
  // True once after the open list closed (a choice there is reported right
  // after the list closes); false for keys on the closed list.
  bool TakePopupChoice() {
    const bool choice = closedPopup_;
    closedPopup_ = false;
    return choice;
  }
  void showPopup() override {
    closedPopup_ = false;
    QComboBox::showPopup();
  }
  void hidePopup() override {
    if (view()->isVisible()) closedPopup_ = true;
    QComboBox::hidePopup();
    // A list closed without a choice reports nothing: forget it once the
    // events of the closing are done.
    QTimer::singleShot(0, this, [this] { closedPopup_ = false; });
  }

 private:
  bool closedPopup_ = false;
};

}  // namespace zrp::app
