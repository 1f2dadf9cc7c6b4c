#include "keys.h"

#include <QAbstractButton>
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

// The window's controls that GNOME's and GTK's themes press or open with
// Return (QPlatformTheme::ButtonPressKeys).
const QWidget *pressedByTheme(const QObject *watched, const QWidget *window)
{
    const auto *control = qobject_cast<const QWidget *>(watched);
    if (!control || control->window() != window)
        return nullptr;
    if (qobject_cast<const QAbstractButton *>(control) || qobject_cast<const QComboBox *>(control))
        return control;
    return nullptr;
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
    const QWidget *pressed = pressedByTheme(watched, m_window);
    // With a modifier Return answers nothing, and the controls those themes
    // would press, tick or open with it never see it.
    if (key->modifiers() & ~Qt::KeypadModifier)
        return pressed != nullptr;
    // Only what the focused control left over reaches the window; an open
    // drop-down list keeps its Return to itself. The themes' press or
    // opening of a focused control answers here instead.
    if (watched != m_window && !pressed)
        return false;
    if (m_button->isEnabled())
        m_button->click();
    return true;
}
