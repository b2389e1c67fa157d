// The key image: a picture of the transceiver, drawn by the program, with
// the key of the key assignment grid's current row highlighted. The
// highlight blinks; with no row selected the bare picture shows. Beneath the
// picture the selected key's press and hold functions are written out.
#pragma once

#include <QImage>

#include "app/editor_view.h"

class QTimer;

namespace zrp::app {

class KeyImageView final : public EditorView {
 public:
  explicit KeyImageView(QWidget* parent = nullptr);

  // The key grid's row whose key is highlighted (1 AUX, 2 Side 1, 3 Side
  // 2), or 0 for none.
  void SetSelectedRow(int row);
  int SelectedRow() const { return row_; }
  // Whether the blinking highlight is in its lit phase.
  bool HighlightLit() const { return lit_; }
  // The picture with the row's key lit or not (0: the bare picture).
  QImage Picture(int row, bool lit) const;
  // Where a row's key sits in the picture.
  static QRect KeyArea(int row);

  void Refresh() override { update(); }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void Paint(QPainter& p, int row, bool lit) const;

  QTimer* blink_;
  int row_ = 0;
  bool lit_ = true;
};

// The factory of the view catalogue.
EditorView* MakeKeyImageView(QWidget* parent);

}  // namespace zrp::app
