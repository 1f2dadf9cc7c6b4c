// The baseline of the page's benchmark: what any Qt main window of the quiz
// window's size costs in the browser, shown at its own size in the middle of
// the page as the quiz window is: a menu bar with the two menus and an empty
// client area of 502x220, the quiz window's layout at the page's 96 dpi.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("Quiz"));
    window.menuBar()->addMenu(QStringLiteral("Help"));
    window.setCentralWidget(new QWidget(&window));
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.resize(502, 220 + window.menuBar()->sizeHint().height());
    window.winId();
    QRect frame = window.frameGeometry();
    frame.moveCenter(window.screen()->availableGeometry().center());
    window.move(frame.topLeft());
    window.setVisible(true);
    return QApplication::exec();
}
