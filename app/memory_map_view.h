// The memory map: the whole data set as hexadecimal bytes and text, sixteen
// to a line, with the blocks that begin on each line named beside it. Bytes that
// differ from the data set as last opened, read or saved are highlighted.
// Read-only; it follows every change an editor makes and refreshes on
// demand.
#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "app/editor_view.h"
#include "core/image.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;

namespace zrp::app {

class MemoryMapModel final : public QAbstractTableModel {
 public:
  static constexpr int kBytesPerLine = 16;
  static constexpr int kFirstByteColumn = 0;
  static constexpr int kTextColumn = kFirstByteColumn + kBytesPerLine;
  static constexpr int kBlockColumn = kTextColumn + 1;

  explicit MemoryMapModel(QObject* parent);
  // Takes the data set and its snapshot again.
  void Reload();
  // The offsets shown highlighted, ascending.
  std::vector<int> Differing() const;
  // The cell of an image offset's byte.
  QModelIndex IndexOf(int offset) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  int OffsetOf(const QModelIndex& index) const;
  ImageBytes image_{};
  ImageBytes snapshot_{};
};

class MemoryMapView final : public EditorView {
 public:
  explicit MemoryMapView(QWidget* parent);

  void Refresh() override;
  // Scrolls to an offset and selects its byte.
  void GoTo(int offset);
  // Goes to the address typed or the block chosen; an address that is not
  // one is refused with a message.
  void GoToTyped();

  MemoryMapModel* Model() const { return model_; }
  QTableView* Table() const { return table_; }
  QLineEdit* Address() const { return address_; }
  QComboBox* Blocks() const { return blocks_; }
  // The offset of the selected byte (-1: none).
  int CurrentOffset() const;

 private:
  void UpdateCount();
  MemoryMapModel* model_ = nullptr;
  QTableView* table_ = nullptr;
  QLineEdit* address_ = nullptr;
  QComboBox* blocks_ = nullptr;
  QLabel* count_ = nullptr;
};

EditorView* MakeMemoryMapView(QWidget* parent);

}  // namespace zrp::app
