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

// Puts a window in the middle of the page's screen.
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

class TPageWindows : public QObject {
public:
    using QObject::QObject;

    void setMainWindow(QWidget *window) { m_window = window; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const auto type = event->type();
        if ((type == QEvent::Show || type == QEvent::Hide) && watched->isWidgetType()) {
            auto *shown = static_cast<QWidget *>(watched);
            if (shown->isWindow() && shown != m_window) {
                // The error dialog opens before the window it belongs to, and
                // would stand over the window's place, not in the page's middle.
                if (type == QEvent::Show && shown->parentWidget() &&
                    !shown->parentWidget()->isVisible())
                    centre(*shown);
                // Qt for WebAssembly activates no window when a dialog or menu
                // closes, so no control would have the focus and the keys would
                // reach nothing.
                if (type == QEvent::Hide)
                    QTimer::singleShot(0, this, &TPageWindows::giveFocusBack);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // To the control of the main window that had it.
    void giveFocusBack()
    {
        if (!m_window || !m_window->isVisible() || QApplication::activeModalWidget() ||
            QApplication::activePopupWidget())
            return;
        m_window->activateWindow();
    }

    QPointer<QWidget> m_window;
};

TPageWindows *pageWindows = nullptr;

} // namespace

void prepareForPage(QApplication &application)
{
    readOutToPage(application);
    pageWindows = new TPageWindows(&application);
    application.installEventFilter(pageWindows);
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
    if (pageWindows)
        pageWindows->setMainWindow(&window);
    QObject::connect(window.screen(), &QScreen::availableGeometryChanged, &window,
                     [&window] { centre(window); });
}
