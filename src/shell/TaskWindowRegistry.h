// The task windows that menu items, tool buttons and other windows open by name, one line per window.
#pragma once

namespace workspace {
class WindowOpeners;
}

namespace shell {

// Joins every task window to `openers` (see workspace/WindowOpeners.h for the names the main
// window opens and how). A window that has not joined leaves its menu item and tool button
// disabled. The program joins them at start; the tests of every window kind do the same.
void registerTaskWindows(workspace::WindowOpeners& openers);

} // namespace shell
