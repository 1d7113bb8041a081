// The picture of the main window and the About box, drawn at start rather than shipped as an image.
#pragma once

#include <QPixmap>
#include <QSize>

namespace shell {

QPixmap drawMainPicture(QSize size);

} // namespace shell
