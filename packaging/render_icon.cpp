// Build tool: an icon design at a size of the desktop's icon theme, enlarged pixel for pixel
// (each pixel a square block), as PNG.
//
//   render_icon IN.xpm OUT.png SIZE
#include <QImage>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: render_icon IN.xpm OUT.png SIZE\n");
    return 2;
  }
  const QImage icon(QString::fromLocal8Bit(argv[1]));
  const int size = std::atoi(argv[3]);
  if (icon.isNull() || size <= 0 || size % icon.width() != 0) {
    std::fprintf(stderr, "render_icon: cannot read %s, or %d is no multiple of its size\n", argv[1],
                 size);
    return 1;
  }
  const QImage big = icon.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  return big.save(QString::fromLocal8Bit(argv[2]), "PNG") ? 0 : 1;
}
