// Shared widgets of the program's windows; this file only anchors the library until they arrive.
namespace ui {}
