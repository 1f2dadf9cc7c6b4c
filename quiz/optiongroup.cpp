#include "optiongroup.h"

#include <QKeyEvent>
#include <QRadioButton>

#include <algorithm>

TOptionGroup::TOptionGroup(const TOptions &options, QObject *parent)
    : QObject(parent)
    , m_options(options)
{
    for (QRadioButton *option : m_options)
        option->installEventFilter(this);
}

void TOptionGroup::keepReachable()
{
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
    if (key->modifiers() & ~Qt::KeypadModifier)
        return false;
    // Qt moves by geometry, so Up and Down find nothing in one row, and it
    // selects only once an option is checked.
    if (QRadioButton *next = neighbour(int(found - m_options.begin()), step)) {
        next->setFocus(Qt::OtherFocusReason);
        next->click();
    }
    key->accept();
    return true;
}

QRadioButton *TOptionGroup::neighbour(int index, int step) const
{
    for (int i = index + step; i >= 0 && i < int(m_options.size()); i += step)
        if (!m_options[i]->isHidden())
            return m_options[i];
    return nullptr;
}
