#include "keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>

TReturnKeys::TReturnKeys(QWidget *window, QPushButton *button)
    : QObject(window)
    , m_window(window)
    , m_button(button)
{
}

bool TReturnKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    if (event->type() == QEvent::KeyRelease) {
        m_releasedKey = key->key();
        m_releasedAt = key->timestamp();
        return false;
    }
    // X11 repeats a held key as a release and a press of the same time.
    // Qt marks them as repeated only when it finds the press queued
    // behind the release, which a busy program may not.
    const bool repeated = key->isAutoRepeat() ||
        (key->key() == m_releasedKey && key->timestamp() != 0 && key->timestamp() == m_releasedAt);
    if (repeated)
        return true;
    // Only what the focused control left over reaches the window; an open
    // drop-down list keeps its Return to itself.
    if (watched != m_window || (key->modifiers() & ~Qt::KeypadModifier))
        return false;
    if (m_button->isEnabled())
        m_button->click();
    return true;
}

bool TOptionArrows::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || m_forwarding)
        return false;
    switch (static_cast<QKeyEvent *>(event)->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        break;
    default:
        return false;
    }
    auto *option = qobject_cast<QRadioButton *>(watched);
    // From a checked option Qt selects the next one itself.
    if (!option || option->isChecked() || !option->autoExclusive())
        return false;

    // Let Qt move the focus first, then select where it went.
    m_forwarding = true;
    QCoreApplication::sendEvent(option, event);
    m_forwarding = false;
    auto *movedTo = qobject_cast<QRadioButton *>(QApplication::focusWidget());
    if (movedTo && movedTo != option && movedTo->parentWidget() == option->parentWidget() &&
        movedTo->autoExclusive())
        movedTo->click();
    // Delivered once already, to the option and whoever it passed it on to.
    event->accept();
    return true;
}
