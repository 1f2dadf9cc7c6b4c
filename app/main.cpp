#include "quiz.h"
#include "version.h"

#include <QApplication>
#include <QDialog>

#include <cstdio>
#include <cstdlib>

#ifdef Q_OS_WASM
#include "web.h"
#endif

// The program's main window.
TfTavimo *fTavimo = nullptr;

namespace {

// Qt aborts with several lines of plugin diagnostics when there is no
// display at all; one plain line says more.
bool displayMissing()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS) && !defined(Q_OS_WASM)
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
    prepareScreenScaling();
    QApplication application(argc, argv);
    QApplication::setApplicationName(ProgramName);
    QApplication::setApplicationVersion(ProgramVersion);
#ifdef Q_OS_WASM
    prepareForPage(application);
#endif

    TfTavimo window;
    fTavimo = &window;
    const auto open = [&window] {
#ifdef Q_OS_WASM
        showInPage(window);
#else
        window.show();
#endif
    };
    // A failed load leaves its box open over a window not yet shown. The
    // window opens once OK has closed it; Abort has ended the program before.
    if (auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
        QObject::connect(box, &QDialog::finished, &window, open);
    else
        open();
    return QApplication::exec();
}
