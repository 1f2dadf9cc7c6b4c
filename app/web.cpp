#include "web.h"

#include "announcer_web.h"
#include "controls.h"
#include "quiz.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QBackingStore>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QtMath>

#include <QtGui/private/qhighdpiscaling_p.h>
#include <qpa/qplatformwindow.h>

#include <emscripten.h>

#include <algorithm>
#include <cmath>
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

// The scale of a window at its own size once it has been scaled down.
constexpr qreal AlmostWhole = 0.9999;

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

// Where the page scrolls to a window larger than it, a part of the window
// the student must see, in page pixels from the canvas's top left corner.
EM_JS(void, keepInView, (int x, int y, int width, int height), {
    if (Module.tavimoInView)
        Module.tavimoInView({ x, y, width, height });
});

// A window's frame around its client area, as Qt draws it in the page.
QMargins pageFrame(Qt::WindowFlags flags)
{
    QWindow probe;
    probe.setFlags(flags);
    probe.create();
    return probe.frameMargins();
}

// The page's width when the window was last fitted to it.
int fittedWidth = 0;

// The page's own size, without the part the canvas grows past it to hold a
// larger window, nor a zoom the browser chose to show all of that.
EM_JS(int, pageWidth, (), { return document.documentElement.clientWidth; });
EM_JS(int, pageHeight, (), { return document.documentElement.clientHeight; });

// The largest scale at which the window and the frame Qt draws around it fit
// the page, at most its own size and never below the floor. The frame keeps
// its size in page pixels, and Qt 6.4 adds a band above it that grows as the
// scale shrinks (hiddenBand), so the scale is tried again with what it gives.
qreal scaleToFit(const QSizeF &page, const QSize &window, const QMarginsF &frame)
{
    qreal scale = 1;
    for (int round = 0; round < 4; ++round) {
        const qreal band = scale * qCeil(frame.top() / scale * (1 / scale - 1));
        const QSizeF needed(window.width() * scale + frame.left() + frame.right(),
                            window.height() * scale + frame.top() + frame.bottom() + band);
        const qreal fit = std::min(page.width() / needed.width(), page.height() / needed.height());
        if (fit >= 1)
            break;
        scale *= fit;
    }
    return std::max(scale, SmallestScale);
}

// Qt warns that a scale is meant to be set before any window exists; the
// windows are given their new sizes right after.
QtMessageHandler passedOn = nullptr;
void withoutScaleWarning(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!message.startsWith(QLatin1String("QHighDpiScaling::setFactor")) && passedOn)
        passedOn(type, context, message);
}

// Every window's picture made anew at the scale and painted whole: a
// window keeps its size in design pixels, so nothing else would renew it.
void redrawWhole()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (!widget->windowHandle() || !widget->windowHandle()->handle())
            continue;
        if (QBackingStore *store = widget->backingStore())
            store->resize(widget->size());
        widget->update();
    }
}

// Each window at its own size in design pixels, drawn again at the new scale.
void setPageScale(qreal scale, Qt::WindowFlags flags)
{
    // Qt 6.4 stops scaling at a factor of exactly 1 and from then on draws
    // the windows made while it scaled garbled: once they exist, a hair less.
    pageScale = QGuiApplication::allWindows().isEmpty() ? scale : std::min(scale, AlmostWhole);
    passedOn = qInstallMessageHandler(withoutScaleWarning);
    QHighDpiScaling::setGlobalFactor(pageScale);
    qInstallMessageHandler(passedOn);
    hiddenBand = qCeil(pageFrame(flags).top() * (1 / pageScale - 1));
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (QWindow *window = widget->windowHandle(); window && window->handle())
            window->handle()->setGeometry(
                QHighDpi::toNativeWindowGeometry(widget->geometry(), window));
    }
    redrawWhole();
    // Qt 6.4 makes a window's picture anew when it finds its pixel ratio
    // changed, at a paint of any part of it, and leaves the rest of it
    // unpainted: drawn whole again once the change has gone through.
    QTimer::singleShot(0, qApp, redrawWhole);
    QTimer::singleShot(300, qApp, redrawWhole);
}

// Scales the program to the page of a touch screen: down where the page is
// smaller than the window, back up where it has grown, as when a phone is
// turned. Elsewhere the page scrolls to all of the window: Qt 6.4 misplaces
// a mouse's clicks in a scaled window.
bool fitToPage(const QWidget &window)
{
    if (!touchScreen())
        return false;
    // Kept a little smaller, so that rounding leaves no pixel to scroll to.
    fittedWidth = pageWidth();
    const QSizeF page = QSizeF(fittedWidth, pageHeight()) - QSizeF(2, 2);
    if (page.isEmpty())
        return false;
    if (QGuiApplication::allWindows().isEmpty()) {
        // Before the first window Qt takes a scale as it is: tried again
        // with the frame and band it gives, down from the window's own size.
        for (int round = 0; round < 4; ++round) {
            const QSize frame = window.size().grownBy(pageFrame(window.windowFlags()));
            const QSizeF needed = QSizeF(frame.width(), frame.height() + hiddenBand) * pageScale;
            const qreal fit =
                std::min(page.width() / needed.width(), page.height() / needed.height());
            const qreal scale = std::max(pageScale * std::min(fit, qreal(1)), SmallestScale);
            if (fit >= 1 || scale >= pageScale)
                break;
            setPageScale(scale, window.windowFlags());
        }
        return pageScale < 1;
    }
    const QMarginsF frame = QMarginsF(pageFrame(window.windowFlags())) * pageScale;
    const qreal scale = scaleToFit(page, window.size(), frame);
    if (std::abs(scale - pageScale) < 0.001)
        return false;
    setPageScale(scale, window.windowFlags());
    return true;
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

// Where a control, or a window with its frame, is in the page: in page
// pixels from the canvas's top left corner, as Qt's screen stood there when
// last measured.
QRect placeInPage(const QWidget &widget)
{
    const QRect global = widget.isWindow() ? widget.frameGeometry()
                                           : QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
    const QRect place = global.translated(-widget.screen()->geometry().topLeft());
    return { (QPointF(place.topLeft()) * pageScale).toPoint(),
             (QSizeF(place.size()) * pageScale).toSize() };
}

void showInView(const QWidget &widget)
{
    const QRect place = placeInPage(widget);
    keepInView(place.x(), place.y(), place.width(), place.height());
}

// Whether the program does something with a wheel turned over this point of
// the page: a list, open or closed, or what scrolls of its own.
bool takesWheel(const QPoint &inPage)
{
    if (QApplication::activePopupWidget())
        return true;
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return false;
    const QPoint global = (QPointF(inPage) / pageScale).toPoint() + screen->geometry().topLeft();
    for (QWidget *widget = QApplication::widgetAt(global); widget;
         widget = widget->parentWidget()) {
        if (qobject_cast<QComboBox *>(widget) || qobject_cast<QAbstractScrollArea *>(widget) ||
            qobject_cast<QAbstractSlider *>(widget) || qobject_cast<QAbstractSpinBox *>(widget))
            return true;
        if (widget->isWindow())
            break;
    }
    return false;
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
        // The page's width changes, as when a phone is turned: the window is
        // fitted to it again, and the page told its new size. A page only
        // made lower is an on-screen keyboard, under which the edit stays
        // where it was and the page scrolls.
        connect(window->screen(), &QScreen::availableGeometryChanged, this, [this] {
            if (!m_window || m_fitting)
                return;
            m_fitting = true;
            if (pageWidth() != fittedWidth && fitToPage(*m_window))
                tellPlace();
            centre(*m_window);
            m_fitting = false;
        });
        tellPlace();
        // The verdict is seen with the control that has the focus.
        if (auto *verdict = window->findChild<QLineEdit *>(QStringLiteral("edEval")))
            connect(verdict, &QLineEdit::textChanged, this, [verdict](const QString &text) {
                if (text.isEmpty())
                    return;
                showInView(*verdict);
                if (QWidget *focus = QApplication::focusWidget())
                    showInView(*focus);
            });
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
                showInView(*widget);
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
        if (now && now->isVisible())
            showInView(*now);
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
    bool m_fitting = false;
};

TPage *page = nullptr;
QPointer<TfTavimo> mainWindow;

// Between a run's Start and its last verdict: what leaving the page loses.
bool runUnderWay()
{
    const TfTavimo *window = mainWindow;
    if (!window)
        return false;
    const auto *action = window->findChild<QPushButton *>(QStringLiteral("btAction"));
    if (!action || !action->isEnabled() || window->questionNumber() == 0)
        return false;
    const QString caption = plainCaption(action);
    return caption != QLatin1String("Start") &&
        !(caption == QLatin1String("Question") && window->questionNumber() == QuestionsPerRun);
}

} // namespace

// The page asks before it is left (tavimo-page.js, beforeunload).
extern "C" EMSCRIPTEN_KEEPALIVE int tavimoRunUnderWay()
{
    return runUnderWay() ? 1 : 0;
}

// The page asks where a wheel is turned over the canvas (tavimo-page.js).
extern "C" EMSCRIPTEN_KEEPALIVE int tavimoTakesWheel(int x, int y)
{
    return takesWheel(QPoint(x, y)) ? 1 : 0;
}

// The page hands over what its text field holds after each change.
extern "C" EMSCRIPTEN_KEEPALIVE void tavimoTyped()
{
    if (page)
        page->typed();
}

void prepareForPage(QApplication &application)
{
    Q_UNUSED(noQtInputContext);
    // Qt 6.4 warns of every touch whose window closed under the finger, as a
    // menu does when an item is tapped: ordinary input, and no fault.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.pointer.dispatch.warning=false"));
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
    mainWindow = &window;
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
