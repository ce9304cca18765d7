#include "ui/picture.h"

namespace hangar {

QPixmap PictureFromBytes(std::string_view bytes, QSize box) {
  QPixmap picture;
  if (bytes.empty() || !picture.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                                             static_cast<uint>(bytes.size()))) {
    return {};
  }
  return picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

}  // namespace hangar
