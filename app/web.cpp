#include "web.h"

#include "announcer_web.h"
#include "quiz.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>

namespace {

// Qt for WebAssembly activates no window when a dialog or menu closes, so no
// control would have the focus and the keys would reach nothing. The main
// window takes it back, and gives it to the control that had it.
class TFocusReturn : public QObject {
public:
    using QObject::QObject;

    void watch(QWidget *window) { m_window = window; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide && m_window && watched != m_window.data() &&
            watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow())
            QTimer::singleShot(0, this, &TFocusReturn::giveBack);
        return QObject::eventFilter(watched, event);
    }

private:
    void giveBack()
    {
        if (!m_window || !m_window->isVisible() || QApplication::activeModalWidget() ||
            QApplication::activePopupWidget())
            return;
        m_window->activateWindow();
    }

    QPointer<QWidget> m_window;
};

TFocusReturn *focusReturn = nullptr;

void centre(QWidget &window)
{
    const QScreen *screen = window.screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    QRect frame = window.frameGeometry();
    frame.moveCenter(area.center());
    // On a page smaller than the window, its title bar and menus stay in it.
    window.move(std::max(frame.left(), area.left()), std::max(frame.top(), area.top()));
}

} // namespace

void prepareForPage(QApplication &application)
{
    readOutToPage(application);
    focusReturn = new TFocusReturn(&application);
    application.installEventFilter(focusReturn);
    // On the desktop the program ends when its window closes. In the page the
    // event loop would only stop and leave its last picture: the module
    // ends, and the page says so.
    QObject::connect(&application, &QGuiApplication::lastWindowClosed,
                     [] { emscripten_force_exit(EXIT_SUCCESS); });
}

void showInPage(TfTavimo &window)
{
    // Made now, so that the frame Qt draws around it is known.
    window.winId();
    centre(window);
    // show() would make it fill the page.
    window.setVisible(true);
    window.activateWindow();
    if (focusReturn)
        focusReturn->watch(&window);
    QObject::connect(window.screen(), &QScreen::availableGeometryChanged, &window,
                     [&window] { centre(window); });
}
