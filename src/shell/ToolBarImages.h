// The images of the main window's tool buttons, drawn by the program, each with its greyed form for the disabled state.
#pragma once

#include <QIcon>
#include <QString>

namespace shell {

// The image of the tool button `name` ("tbConnect", "tbWorkSheet", ...); an unknown name gets a
// plain frame. The disabled form is the image in light grey, so that a disabled button is seen
// as such whatever the style.
QIcon toolBarImage(const QString& name);

} // namespace shell
