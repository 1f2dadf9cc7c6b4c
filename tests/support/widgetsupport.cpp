/*
 * Reads and closes the program's message boxes from timers, and triggers menu items by object
 * name. describe copies what a box shows into a TDialogSeen, and press clicks a standard button or
 * rejects the box when it has no such button. TDialogCloser polls every 10 ms for the open modal
 * box, describes it, runs its callback and closes it, once only. TDialogDismisser records each box
 * as it is shown through an application-wide event filter and closes open boxes with OK every 5
 * ms.
 */
#include "widgetsupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QTest>

namespace {

TDialogSeen describe(QMessageBox *box)
{
    TDialogSeen seen;
    seen.seen = true;
    seen.title = box->windowTitle();
    seen.text = box->text();
    seen.icon = box->icon();
    for (QAbstractButton *button : box->buttons())
        seen.buttons.append(box->standardButton(button));
    seen.textFormat = box->textFormat();
    seen.modality = box->windowModality();
    seen.font = box->font();
    return seen;
}

void press(QMessageBox *box, QMessageBox::StandardButton button)
{
    if (QAbstractButton *pressed = box->button(button))
        pressed->click();
    else
        box->reject();
}

} // namespace

QMessageBox *openMessageBox()
{
    // Looks only at the active modal widget, and returns it only when it is a visible message box.
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    return box && box->isVisible() ? box : nullptr;
}

TDialogCloser::TDialogCloser(QMessageBox::StandardButton button, std::function<void()> whileOpen)
{
    m_timer.setInterval(10);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this, button, whileOpen] {
        QMessageBox *box = openMessageBox();
        if (!box)
            return;
        // Stopping first means a closer handles exactly one box; whileOpen runs while that box is
        // still open, before the button is pressed.
        m_timer.stop();
        seen = describe(box);
        if (whileOpen)
            whileOpen();
        press(box, button);
    });
    m_timer.start();
}

TDialogDismisser::TDialogDismisser()
{
    // Recorded as it opens, so that a test sees at once whether a click
    // opened one; closed from the event loop.
    QApplication::instance()->installEventFilter(this);
    m_timer.setInterval(5);
    connect(&m_timer, &QTimer::timeout, this, [] {
        if (QMessageBox *box = openMessageBox())
            press(box, QMessageBox::Ok);
    });
    m_timer.start();
}

TDialogDismisser::~TDialogDismisser()
{
    QApplication::instance()->removeEventFilter(this);
}

bool TDialogDismisser::waitUntilClosed(int timeoutMs)
{
    return QTest::qWaitFor([] { return openMessageBox() == nullptr; }, timeoutMs);
}

bool TDialogDismisser::eventFilter(QObject *watched, QEvent *event)
{
    // Only Show events of top-level message boxes are recorded, and returning false lets every
    // event through.
    if (event->type() == QEvent::Show) {
        auto *box = qobject_cast<QMessageBox *>(watched);
        if (box && box->isWindow())
            seen.append(describe(box));
    }
    return false;
}

bool triggerMenuItem(QMainWindow *window, const char *name)
{
    auto *action = window->findChild<QAction *>(QString::fromLatin1(name));
    if (!action) {
        qWarning("no menu item %s", name);
        return false;
    }
    // A disabled action is reported as a failure rather than triggered.
    if (!action->isEnabled()) {
        qWarning("menu item %s is disabled", name);
        return false;
    }
    action->trigger();
    return true;
}
