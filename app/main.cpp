#include "quiz.h"
#include "version.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

// The program's main window.
TfTavimo *fTavimo = nullptr;

namespace {

// Qt aborts with several lines of plugin diagnostics when there is no
// display at all; one plain line says more.
bool displayMissing()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const auto unset = [](const char *name) {
        return qEnvironmentVariableIsEmpty(name);
    };
    return unset("QT_QPA_PLATFORM") && unset("DISPLAY") && unset("WAYLAND_DISPLAY");
#else
    return false;
#endif
}

} // namespace

int main(int argc, char *argv[])
{
    if (displayMissing()) {
        std::fputs("tavimo: no display found (DISPLAY and WAYLAND_DISPLAY are unset); start it "
                   "in a desktop session or under xvfb-run.\n",
                   stderr);
        return EXIT_FAILURE;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(ProgramName);
    QApplication::setApplicationVersion(ProgramVersion);

    TfTavimo window;
    fTavimo = &window;
    window.show();
    return QApplication::exec();
}
