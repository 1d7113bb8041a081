// How the unattended run ends early: thrown inside the run, caught where it started.
#pragma once

#include <QString>

namespace shell {

// `message` is shown once the run has unwound; empty when the program is ending anyway or the
// user has already been told.
struct RunStop {
    QString message;
};

} // namespace shell
