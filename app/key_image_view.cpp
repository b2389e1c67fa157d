/*
 * Draws a picture of the radio with QPainter and highlights one key, chosen by its key grid row.
 * SetSelectedRow checks the row against kKeys, restarts the highlight in its lit phase and starts
 * or stops the blink timer. While it runs, the timer flips lit_ and repaints every 500 ms. Paint
 * serves both paintEvent, which uses the widget's current row and phase, and Picture, which
 * renders any row and phase off screen, so both give the same drawing. showEvent takes the row
 * from the key assignment window when the image is shown.
 */
#include "app/key_image_view.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include "app/commands.h"
#include "app/key_assignment_view.h"
#include "app/main_frame.h"
#include "editors/key_assignment_model.h"
#include "platform/qt/qt_text.h"

namespace zrp::app {

using qt::Q;
using qt::TrPlain;

namespace {

constexpr int kBlinkMs = 500;
constexpr QSize kPictureSize(240, 380);

// Where the keys sit on the left edge of the body, by grid row: the AUX key
// above, the two side keys below it.
struct KeyPlace {
  int row;
  QRect rect;
};
// Rows 1 to 3 of the key grid; any other row counts as no key, so nothing lights and no functions
// are written.
constexpr KeyPlace kKeys[] = {
    {1, QRect(69, 76, 12, 34)},
    {2, QRect(68, 150, 13, 17)},
    {3, QRect(68, 173, 13, 17)},
};

const QColor kBody(0x3a, 0x3f, 0x44);
const QColor kBodyEdge(0x1f, 0x23, 0x26);
const QColor kKey(0x55, 0x5b, 0x61);
const QColor kLit(0xff, 0x8f, 0x00);

void DrawBody(QPainter& p) {
  // Antenna and the two knobs on top.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x26, 0x29, 0x2c));
  p.drawRoundedRect(QRectF(152, 6, 14, 72), 6, 6);
  p.setBrush(QColor(0x4a, 0x50, 0x56));
  p.drawRoundedRect(QRectF(98, 46, 22, 26), 4, 4);
  p.drawRoundedRect(QRectF(128, 54, 18, 18), 4, 4);

  // The body.
  p.setPen(QPen(kBodyEdge, 2));
  p.setBrush(kBody);
  p.drawRoundedRect(QRectF(80, 70, 110, 250), 16, 16);

  // Display.
  p.setPen(QPen(QColor(0x10, 0x12, 0x14), 1.5));
  p.setBrush(QColor(0x9c, 0xc4, 0x9a));
  p.drawRoundedRect(QRectF(96, 92, 78, 40), 4, 4);

  // Speaker grille.
  p.setPen(QPen(QColor(0x22, 0x25, 0x28), 3, Qt::SolidLine, Qt::RoundCap));
  for (int y = 150; y <= 220; y += 10) p.drawLine(QPointF(102, y), QPointF(168, y));

  // Microphone opening and the badge line.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x22, 0x25, 0x28));
  p.drawEllipse(QPointF(135, 250), 5, 5);
  p.setBrush(QColor(0x6b, 0x72, 0x79));
  p.drawRoundedRect(QRectF(110, 285, 50, 6), 3, 3);
}

void DrawKey(QPainter& p, const QRect& r, bool lit) {
  if (lit) {
    // A soft glow around the lit key.
    p.setPen(Qt::NoPen);
    QColor glow = kLit;
    glow.setAlpha(90);
    p.setBrush(glow);
    p.drawRoundedRect(QRectF(r).adjusted(-2.5, -2.5, 2.5, 2.5), 4, 4);
  }
  p.setPen(QPen(kBodyEdge, 1.5));
  p.setBrush(lit ? kLit : kKey);
  p.drawRoundedRect(QRectF(r), 3, 3);
}

}  // namespace

EditorView* MakeKeyImageView(QWidget* parent) { return new KeyImageView(parent); }

KeyImageView::KeyImageView(QWidget* parent) : EditorView(parent), blink_(new QTimer(this)) {
  setObjectName("keyImage");
  setWindowTitle(TrPlain(key_text::kImageTitle));
  // The picture is drawn at a fixed size, so the window never gets smaller than it.
  setMinimumSize(kPictureSize);
  blink_->setInterval(kBlinkMs);
  connect(blink_, &QTimer::timeout, this, [this] {
    lit_ = !lit_;
    update();
  });
}

QSize KeyImageView::sizeHint() const { return kPictureSize; }

void KeyImageView::showEvent(QShowEvent* event) {
  EditorView::showEvent(event);
  // Opened after the key assignment window: start on its current row.
  if (auto* frame = dynamic_cast<MainFrame*>(window()))
    if (auto* keys = dynamic_cast<KeyAssignmentView*>(frame->Editor(cmd::kKeyAssignment)))
      SetSelectedRow(keys->SelectedRow());
}

void KeyImageView::SetSelectedRow(int row) {
  // An unknown row falls back to 0: for example, row 5 stops the timer and leaves the bare
  // picture.
  const bool known = std::any_of(std::begin(kKeys), std::end(kKeys), [row](const KeyPlace& k) { return k.row == row; });
  row_ = known ? row : 0;
  // A new selection shows lit at once instead of continuing in whatever phase the last one had
  // reached.
  lit_ = true;
  if (row_ != 0)
    blink_->start();
  else
    blink_->stop();
  update();
}

void KeyImageView::Paint(QPainter& p, int row, bool lit) const {
  p.setRenderHint(QPainter::Antialiasing);
  // The pixels of a fresh QImage are not initialised, so this fill gives Picture a defined
  // background as well.
  p.fillRect(QRect(QPoint(0, 0), kPictureSize), palette().window());
  DrawBody(p);
  for (const KeyPlace& k : kKeys) DrawKey(p, k.rect, lit && k.row == row);

  // The key's name beside it and, for the selected key, its functions.
  p.setPen(palette().windowText().color());
  QFont small = font();
  // Labels and function lines use 85% of the widget's font size.
  small.setPointSizeF(small.pointSizeF() * 0.85);
  p.setFont(small);
  KeyGridModel keys;
  for (const KeyPlace& k : kKeys) {
    // The label spans from x 0 to 6 px left of the key, 16 px high and centred on it: for row 1
    // the key is QRect(69, 76, 12, 34), with centre y 92, so the label is QRect(0, 84, 63, 16).
    const QRect label(0, k.rect.center().y() - 8, k.rect.left() - 6, 16);
    p.drawText(label, Qt::AlignRight | Qt::AlignVCenter, Q(keys.RowLabel(k.row)));
  }
  // With no row selected only the key names are written.
  if (row == 0) return;
  const QString press = TrPlain(keys.HeaderTextId(kKeyPressColumn)) + ": " + Q(keys.CellText(row, kKeyPressColumn));
  const QString hold = TrPlain(keys.HeaderTextId(kKeyHoldColumn)) + ": " + Q(keys.CellText(row, kKeyHoldColumn));
  // The press and hold lines sit at y 328 and 348, below the body, which ends at y 320.
  p.drawText(QRect(6, 328, kPictureSize.width() - 12, 18), Qt::AlignLeft | Qt::AlignVCenter, press);
  p.drawText(QRect(6, 348, kPictureSize.width() - 12, 18), Qt::AlignLeft | Qt::AlignVCenter, hold);
}

QRect KeyImageView::KeyArea(int row) {
  for (const KeyPlace& k : kKeys)
    if (k.row == row) return k.rect;
  // An unknown row gives an empty QRect.
  return {};
}

QImage KeyImageView::Picture(int row, bool lit) const {
  // Always the fixed picture size, whatever size the widget has.
  QImage image(kPictureSize, QImage::Format_ARGB32_Premultiplied);
  QPainter p(&image);
  Paint(p, row, lit);
  return image;
}

void KeyImageView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  Paint(p, row_, lit_);
}

}  // namespace zrp::app
