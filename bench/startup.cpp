// Starts a main window and quits once its first frame has been painted, so
// that the process's run time is the time to the first frame.
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QMetaObject>
#include <QWidget>

#include <cstdio>

#ifndef TAVIMO_BENCH_BARE
#include "quiz.h"
#endif

namespace {

class TQuitAfterFirstPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            // Queued, so the paint handlers run to their end and the backing
            // store is flushed to the window before the loop ends.
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_painted = false;
};

#ifdef TAVIMO_BENCH_BARE
// What every Qt main window of this size costs: a menu bar with the two
// menus and an empty client area of 627x275.
class TBareWindow : public QMainWindow {
public:
    TBareWindow()
    {
        menuBar()->addMenu(QStringLiteral("Quiz"));
        menuBar()->addMenu(QStringLiteral("Help"));
        setCentralWidget(new QWidget(this));
        setWindowTitle(QStringLiteral("Bare window"));
        resize(627, 275 + menuBar()->sizeHint().height());
    }
};
#endif

} // namespace

int main(int argc, char *argv[])
{
    // Both with the program's whole Qt scale, so that at the layout's
    // resolution both client areas are 627x275.
#ifdef TAVIMO_BENCH_BARE
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Floor);
#else
    prepareScreenScaling();
#endif
    QApplication application(argc, argv);
#ifdef TAVIMO_BENCH_BARE
    TBareWindow window;
#else
    TfTavimo window;
#endif
    TQuitAfterFirstPaint quitter;
    window.installEventFilter(&quitter);
    window.show();
    const int status = QApplication::exec();
    // For the script's check that both windows come out the same size.
    std::fprintf(stderr, "window %dx%d, client area %dx%d\n", window.width(), window.height(),
                 window.centralWidget()->width(), window.centralWidget()->height());
    return status;
}
