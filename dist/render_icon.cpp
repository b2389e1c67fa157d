// Build tool: renders the program's SVG icon as PNG files for the icon
// theme's fixed sizes, as <out>/<n>x<n>/apps/<name>.png.
//   zrp417e-render-icon ICON.svg OUT-FOLDER SIZE...
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s ICON.svg OUT-FOLDER SIZE...\n", argv[0]);
    // Usage errors exit with 64, while invalid input or write failures exit with 1.
    return 64;
  }
  QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
  if (!svg.isValid()) {
    std::fprintf(stderr, "%s: not a valid SVG file\n", argv[1]);
    return 1;
  }
  const QString name = QFileInfo(QString::fromLocal8Bit(argv[1])).completeBaseName();
  for (int i = 3; i < argc; ++i) {
    // atoi gives 0 for non-numeric text, which the range check then rejects.
    const int size = std::atoi(argv[i]);
    if (size < 8 || size > 1024) {
      std::fprintf(stderr, "%s: not an icon size\n", argv[i]);
      return 64;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // The image memory is not initialised, so it is cleared to transparent first.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The SVG is scaled to fill the whole size×size image.
    svg.render(&painter);
    painter.end();
    // e.g. OUT-FOLDER "out" and size 48 give "out/48x48/apps". The file name is the SVG's base
    // name, as "zrp417e" from "zrp417e.svg".
    const QString folder = QStringLiteral("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[2])).arg(size);
    const QString file = QStringLiteral("%1/%2.png").arg(folder, name);
    // The first failure stops the run, and sizes already written stay.
    if (!QDir().mkpath(folder) || !image.save(file, "PNG")) {
      std::fprintf(stderr, "%s: cannot write the file\n", qPrintable(file));
      return 1;
    }
  }
  return 0;
}
