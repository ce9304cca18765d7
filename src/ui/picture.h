#pragma once

#include <QPixmap>
#include <QSize>
#include <string_view>

namespace hangar {

// A picture from the bytes of a picture file (JPEG or any format Qt reads), scaled to fit
// `box` with its aspect kept; a null pixmap when the bytes are no picture.
QPixmap PictureFromBytes(std::string_view bytes, QSize box);

}  // namespace hangar
