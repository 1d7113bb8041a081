// The application shell's windows; this file only anchors the library until they arrive.
namespace shell {}
