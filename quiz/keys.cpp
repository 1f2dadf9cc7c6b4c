#include "keys.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>

TReturnKeys::TReturnKeys(QWidget *window, QPushButton *button)
    : QObject(window)
    , m_window(window)
    , m_button(button)
{
}

namespace {

bool pressedByTheme(const QObject *watched, const QWidget *window)
{
    const auto *control = qobject_cast<const QWidget *>(watched);
    if (!control || control->window() != window)
        return false;
    return qobject_cast<const QPushButton *>(control) || qobject_cast<const QCheckBox *>(control) ||
        qobject_cast<const QComboBox *>(control);
}

} // namespace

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
    if (key->modifiers() & ~Qt::KeypadModifier)
        return false;
    // Only what the focused control left over reaches the window; an open
    // drop-down list keeps its Return to itself. GNOME's and GTK's themes
    // make Return press a focused button or open a closed list, which here
    // answer with it instead.
    if (watched != m_window && !pressedByTheme(watched, m_window))
        return false;
    if (m_button->isEnabled())
        m_button->click();
    return true;
}
