#include "window_icon.h"

#include <QDir>
#include <QImageReader>
#include <QPixmap>

namespace longcalc {

QIcon BuiltInWindowIcon() {
  QIcon icon;
  const QDir sizes(QStringLiteral(":/window_icon"));
  for (const QString& name : sizes.entryList(QDir::Files)) {
    // Read as the PNG it is: asked to guess the format, Qt loads every image format plugin to ask
    // each whether it knows the file.
    QImageReader reader(sizes.filePath(name), "png");
    reader.setAutoDetectImageFormat(false);
    icon.addPixmap(QPixmap::fromImageReader(&reader));
  }
  return icon;
}

}  // namespace longcalc
