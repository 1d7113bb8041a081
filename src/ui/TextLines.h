// The code editor's lines as logic classes read them; the interface itself lives below the windows.
#pragma once

#include "workspace/TextLines.h"

namespace ui {

using TextLines = workspace::TextLines;

} // namespace ui
