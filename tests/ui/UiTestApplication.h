// The application object that widget tests need, made once for the whole test program.
#pragma once

#include <QApplication>

namespace uitest {

// Left alive to the end of the program: a widget library may keep state across tests that
// outlives a deleted application object.
inline void ensureApplication()
{
    if (QApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "ui_tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

} // namespace uitest
