#include "web.h"

#include "announcer_web.h"
#include "quiz.h"

#include <QAccessible>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QtMath>

#include <QtGui/private/qhighdpiscaling_p.h>

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>

namespace {

// Qt 6.4's own input for touch screens loses all of a word but its last
// letter, and on an iPad throws; the page types into the edits itself.
// Set before QApplication reads it.
const bool noQtInputContext = qputenv("QT_IM_MODULE", "none");

// The window is scaled down to fit a small page, but no further than this,
// where its 14 pixel text is 8 pixels high: smaller would be too small to
// read, and the page scrolls instead.
constexpr qreal SmallestScale = 0.58;

// Page pixels per design pixel.
qreal pageScale = 1;

// Scaled, Qt 6.4 keeps a window's client area below the frame's top margin
// taken in page pixels rather than design pixels: no window's frame stands
// in this band at the top of the screen (design pixels).
int hiddenBand = 0;

// What the page is told of the window and of the edit being typed into, in
// its pixels from the canvas's top left corner.
EM_JS(void, placedInPage, (int width, int height), {
    if (Module.tavimoPlaced)
        Module.tavimoPlaced(width, height);
});

EM_JS(void, editInPage,
      (int x, int y, int width, int height, const char16_t *text, int cursor, int maxLength,
       const char16_t *name),
      {
          if (Module.tavimoEdit)
              Module.tavimoEdit({
                  x,
                  y,
                  width,
                  height,
                  text : UTF16ToString(text),
                  cursor,
                  maxLength,
                  name : UTF16ToString(name)
              });
      });

EM_JS(void, noEditInPage, (), {
    if (Module.tavimoEdit)
        Module.tavimoEdit(null);
});

// What the page has in its text field; -1 without one.
EM_JS(int, typedLength, (), { return Module.tavimoTyped ? Module.tavimoTyped.text.length : -1; });

// Copies it into the buffer; returns the cursor's position in it.
EM_JS(int, typedText, (char16_t *buffer, int bytes), {
    stringToUTF16(Module.tavimoTyped.text, buffer, bytes);
    return Module.tavimoTyped.cursor;
});

// Scaled, Qt 6.4 takes a mouse's place in page pixels for one in its own,
// so that clicks miss; a touch's it takes right.
EM_JS(bool, touchScreen, (), { return navigator.maxTouchPoints > 0; });

// A window's frame around its client area, as Qt draws it in the page.
QMargins pageFrame(Qt::WindowFlags flags)
{
    QWindow probe;
    probe.setFlags(flags);
    probe.create();
    return probe.frameMargins();
}

// Scales the program down where the page of a touch screen is smaller than
// the window; elsewhere the page scrolls to all of the window. Qt
// takes its scale only while no window exists, so it is chosen once. The
// frame Qt draws keeps its size in page pixels, and the band grows as the
// scale shrinks, so the scale is tried again with what it gives.
void fitToPage(const QWidget &window)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen || !QGuiApplication::allWindows().isEmpty() || !touchScreen())
        return;
    // Kept a little smaller, so that rounding leaves no pixel to scroll to.
    const QSizeF page = QSizeF(screen->availableGeometry().size()) - QSizeF(2, 2);
    if (page.isEmpty())
        return;
    for (int round = 0; round < 4; ++round) {
        const QSize frame = window.size().grownBy(pageFrame(window.windowFlags()));
        const QSizeF needed = QSizeF(frame.width(), frame.height() + hiddenBand) * pageScale;
        const qreal fit = std::min(page.width() / needed.width(), page.height() / needed.height());
        const qreal scale = std::max(pageScale * std::min(fit, qreal(1)), SmallestScale);
        if (fit >= 1 || scale >= pageScale)
            return;
        pageScale = scale;
        QHighDpiScaling::setGlobalFactor(pageScale);
        hiddenBand = qCeil(pageFrame(window.windowFlags()).top() * (1 / pageScale - 1));
    }
}

// Puts a window in the middle of the page's screen.
void centre(QWidget &window)
{
    const QScreen *screen = window.screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry().adjusted(0, hiddenBand, 0, 0);
    QRect frame = window.frameGeometry();
    frame.moveCenter(area.center());
    // On a page smaller than the window, its title bar and menus stay in it,
    // and the page scrolls to the rest.
    window.move(keptWithin(frame, area));
}

QLineEdit *typedInto(QWidget *widget)
{
    auto *edit = qobject_cast<QLineEdit *>(widget);
    if (!edit || edit->isReadOnly() || !edit->isEnabled() || !edit->isVisible() ||
        edit->window()->windowType() == Qt::Popup)
        return nullptr;
    return edit;
}

// The page and the program in it: where the window stands, the focus back in
// it after a dialog or menu, and the text field of the page's own over the
// edit with the focus, into which an on-screen keyboard types (the canvas
// opens none) and in which screen readers take the letters for the edit.
class TPage : public QObject {
public:
    explicit TPage(QApplication &application)
        : QObject(&application)
    {
        application.installEventFilter(this);
        connect(&application, &QApplication::focusChanged, this, &TPage::focusChanged);
    }

    void setMainWindow(QWidget *window)
    {
        m_window = window;
        connect(window->screen(), &QScreen::availableGeometryChanged, this, [this] {
            if (m_window)
                centre(*m_window);
        });
        tellPlace();
    }

    // What the page's text field holds now, as if typed into the edit.
    void typed()
    {
        QLineEdit *edit = m_edit;
        const int length = typedLength();
        if (!edit || length < 0)
            return;
        QString text(length, Qt::Uninitialized);
        const int cursor = typedText(reinterpret_cast<char16_t *>(text.data()),
                                     int(sizeof(char16_t)) * (length + 1));
        if (text != edit->text()) {
            // As an input method commits it, in place of all there was: the
            // edit's length and undo hold.
            edit->deselect();
            QInputMethodEvent event;
            event.setCommitString(text, -edit->cursorPosition(), int(edit->text().size()));
            QCoreApplication::sendEvent(edit, &event);
        }
        edit->setCursorPosition(cursor);
        tellEdit();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const auto type = event->type();
        if (!watched->isWidgetType())
            return QObject::eventFilter(watched, event);
        auto *widget = static_cast<QWidget *>(watched);
        if ((type == QEvent::Move || type == QEvent::Resize) && widget == m_window) {
            tellPlace();
        } else if ((type == QEvent::Show || type == QEvent::Hide) && widget->isWindow() &&
                   widget != m_window) {
            if (type == QEvent::Show) {
                // The error dialog opens before the window it belongs to, and
                // would stand over the window's place, not in the page's middle.
                if (widget->parentWidget() && !widget->parentWidget()->isVisible())
                    centre(*widget);
                tellShown(widget);
            } else {
                // Qt for WebAssembly activates no window when a dialog or menu
                // closes, so no control would have the focus and the keys
                // would reach nothing.
                QTimer::singleShot(0, this, &TPage::giveFocusBack);
            }
        } else if (type == QEvent::WindowActivate && widget == m_window) {
            // A click on the window behind a dialog makes Qt for WebAssembly
            // activate the window, which the dialog blocks, and the keys
            // would go nowhere: they go back to the dialog.
            if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != m_window)
                QTimer::singleShot(0, modal, [modal] { modal->activateWindow(); });
        } else if ((type == QEvent::Hide || type == QEvent::EnabledChange) && widget == m_edit) {
            focusChanged(nullptr, QApplication::focusWidget());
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

    void focusChanged(QWidget *, QWidget *now)
    {
        QLineEdit *edit = typedInto(now);
        if (edit == m_edit)
            return;
        if (m_edit)
            disconnect(m_edit, nullptr, this, nullptr);
        m_edit = edit;
        if (!edit) {
            noEditInPage();
            return;
        }
        // A new question empties it.
        connect(edit, &QLineEdit::textChanged, this, &TPage::tellEdit);
        tellEdit();
    }

    void tellEdit()
    {
        QLineEdit *edit = m_edit;
        if (!edit)
            return;
        // Qt's screen stands where the canvas stood when last measured.
        const QRect place(edit->mapToGlobal(QPoint(0, 0)) - edit->screen()->geometry().topLeft(),
                          edit->size());
        const QRect inPage((QPointF(place.topLeft()) * pageScale).toPoint(),
                           (QSizeF(place.size()) * pageScale).toSize());
        const QString text = edit->text();
        QAccessibleInterface *control = QAccessible::queryAccessibleInterface(edit);
        const QString name = control ? control->text(QAccessible::Name) : QString();
        editInPage(inPage.x(), inPage.y(), inPage.width(), inPage.height(),
                   reinterpret_cast<const char16_t *>(text.utf16()), edit->cursorPosition(),
                   edit->maxLength(), reinterpret_cast<const char16_t *>(name.utf16()));
    }

    // The window's size, so that the page scrolls to all of it where the
    // window is larger than the page.
    void tellPlace()
    {
        if (!m_window)
            return;
        const QSize frame = m_window->frameGeometry().size();
        placedInPage(qCeil(frame.width() * pageScale),
                     qCeil((frame.height() + hiddenBand) * pageScale));
        tellEdit();
    }

    QPointer<QWidget> m_window;
    QPointer<QLineEdit> m_edit;
};

TPage *page = nullptr;

} // namespace

// The page hands over what its text field holds after each change.
extern "C" EMSCRIPTEN_KEEPALIVE void tavimoTyped()
{
    if (page)
        page->typed();
}

void prepareForPage(QApplication &application)
{
    Q_UNUSED(noQtInputContext);
    readOutToPage(application);
    page = new TPage(application);
    // On the desktop the program ends when its window closes. In the page the
    // event loop would only stop and leave its last picture: the module
    // ends, and the page says so.
    QObject::connect(&application, &QGuiApplication::lastWindowClosed,
                     [] { emscripten_force_exit(EXIT_SUCCESS); });
}

void showInPage(TfTavimo &window)
{
    fitToPage(window);
    // Made now, so that the frame Qt draws around it is known.
    window.winId();
    centre(window);
    // show() would make it fill the page.
    window.setVisible(true);
    window.activateWindow();
    if (page)
        page->setMainWindow(&window);
}
