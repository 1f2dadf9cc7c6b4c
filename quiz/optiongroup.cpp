/*
 * Turns key presses on four radio buttons and an action button into focus moves and selections,
 * with one object installed as event filter on all five. eventFilter sends the action button's
 * arrows to arrowFromActionButton, which resends the key to the button and then selects the option
 * the focus reached. An option's arrows go to neighbour, which steps over hidden options.
 * keepReachable restores Tab stops after a reset, and m_passingOn is the only state shared between
 * calls.
 */
#include "optiongroup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QRadioButton>
#include <QScopedValueRollback>

#include <algorithm>

TOptionGroup::TOptionGroup(const TOptions &options, QAbstractButton *actionButton, QObject *parent)
    : QObject(parent)
    , m_options(options)
    , m_actionButton(actionButton)
{
    for (QRadioButton *option : m_options)
        option->installEventFilter(this);
    m_actionButton->installEventFilter(this);
}

void TOptionGroup::keepReachable()
{
    // With an option focused, only that option gets StrongFocus; otherwise all four do. This only
    // ever grants StrongFocus and never removes it, so Qt's own Tab chain handling narrows it
    // again.
    const bool focusInGroup =
        std::any_of(m_options.begin(), m_options.end(),
                    [](const QRadioButton *option) { return option->hasFocus(); });
    for (QRadioButton *option : m_options)
        if (!focusInGroup || option->hasFocus())
            option->setFocusPolicy(Qt::StrongFocus);
}

bool TOptionGroup::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    if (watched == m_actionButton)
        return arrowFromActionButton(static_cast<QKeyEvent *>(event));
    const auto found = std::find(m_options.begin(), m_options.end(), watched);
    if (found == m_options.end())
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    int step = 0;
    switch (key->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        step = -1;
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        step = 1;
        break;
    default:
        return false;
    }
    // Shift+Right, Ctrl+Up and the like are left to Qt; a keypad arrow alone still counts.
    if (key->modifiers() & ~Qt::KeypadModifier)
        return false;
    // Qt moves by geometry, so Up and Down find nothing in one row, and it
    // selects only once an option is checked.
    if (QRadioButton *next = neighbour(int(found - m_options.begin()), step)) {
        next->setFocus(Qt::OtherFocusReason);
        next->click();
    }
    // Consumed even when neighbour finds nothing at either end of the row, so an arrow never
    // carries the focus out of the group.
    key->accept();
    return true;
}

// A button's arrows move the focus as Tab and Shift+Tab do; an option they
// land on would look chosen to the student and answer nothing, so it is
// selected.
bool TOptionGroup::arrowFromActionButton(QKeyEvent *key)
{
    switch (key->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        break;
    default:
        return false;
    }
    // While the copy sent below is in flight, m_passingOn is true, so this filter lets that copy
    // reach the button instead of recursing into itself.
    if (m_passingOn || (key->modifiers() & ~Qt::KeypadModifier))
        return false;
    {
        const QScopedValueRollback<bool> passingOn(m_passingOn, true);
        QCoreApplication::sendEvent(m_actionButton, key);
    }
    const auto landed = std::find(m_options.begin(), m_options.end(), QApplication::focusWidget());
    // A checked option is not clicked again, which would emit its clicked signal a second time.
    if (landed != m_options.end() && !(*landed)->isChecked())
        (*landed)->click();
    key->accept();
    return true;
}

QRadioButton *TOptionGroup::neighbour(int index, int step) const
{
    // For example, with index 0, step 1 and option 1 hidden, option 2 is returned; with index 0
    // and step -1, the loop never runs.
    for (int i = index + step; i >= 0 && i < int(m_options.size()); i += step)
        if (!m_options[i]->isHidden())
            return m_options[i];
    return nullptr;
}
