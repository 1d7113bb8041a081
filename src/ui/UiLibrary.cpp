// Shared widgets of the program's windows; this file only anchors the library's namespace.
namespace ui {}
