#include "widgetsupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

namespace {

QMessageBox *activeMessageBox()
{
    return qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
}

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
    seen.font = box->font();
    return seen;
}

} // namespace

void closeNextDialog(TDialogSeen *seen, QMessageBox::StandardButton button,
                     std::function<void()> whileOpen)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, seen, button, whileOpen] {
        QMessageBox *box = activeMessageBox();
        if (!box || !box->isVisible())
            return;
        *seen = describe(box);
        if (whileOpen)
            whileOpen();
        if (QAbstractButton *pressed = box->button(button))
            pressed->click();
        else
            box->reject();
        timer->deleteLater();
    });
    timer->start();
    // A dialog that never comes must not be closed, much later, into a test
    // that has returned and taken *seen with it.
    QTimer::singleShot(5000, timer, &QObject::deleteLater);
}

TDialogDismisser::TDialogDismisser()
    : m_timer(new QTimer)
{
    m_timer->setInterval(5);
    QObject::connect(m_timer, &QTimer::timeout, m_timer, [this] {
        QMessageBox *box = activeMessageBox();
        if (!box || !box->isVisible())
            return;
        seen.append(describe(box));
        if (QAbstractButton *ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->reject();
    });
    m_timer->start();
}

TDialogDismisser::~TDialogDismisser()
{
    delete m_timer;
}

bool triggerMenuItem(QMainWindow *window, const char *name)
{
    auto *action = window->findChild<QAction *>(QString::fromLatin1(name));
    if (!action) {
        qWarning("no menu item %s", name);
        return false;
    }
    if (!action->isEnabled()) {
        qWarning("menu item %s is disabled", name);
        return false;
    }
    action->trigger();
    return true;
}
