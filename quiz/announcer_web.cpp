#include "announcer_web.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QMenu>
#include <QMessageBox>
#include <QStringList>

#include <emscripten.h>

namespace {

// The page sets the hook before the program starts; without it, as in a
// page of someone else's, the text goes nowhere.
EM_JS(void, speakInPage, (const char16_t *text), {
    if (Module.tavimoSpeak)
        Module.tavimoSpeak(UTF16ToString(text));
});

// What a screen reader says after a control's name.
QString roleWord(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::EditableText:
        return QStringLiteral("edit");
    case QAccessible::ComboBox:
        return QStringLiteral("combo box");
    case QAccessible::RadioButton:
        return QStringLiteral("radio button");
    case QAccessible::CheckBox:
        return QStringLiteral("check box");
    case QAccessible::Button:
        return QStringLiteral("button");
    default:
        return QString();
    }
}

// A control as a screen reader reads it when it takes the focus: its name,
// its kind, its state or value, then its description (the question).
QString spokenControl(QWidget *widget)
{
    QAccessibleInterface *control = QAccessible::queryAccessibleInterface(widget);
    if (!control)
        return QString();
    const QAccessible::State state = control->state();
    // Qt names a list on Linux by its current item, as AT-SPI wants.
    const QString name = widget->accessibleName();
    QStringList parts { name.isEmpty() ? control->text(QAccessible::Name) : name,
                        roleWord(control->role()) };
    if (state.checkable)
        parts << (state.checked ? QStringLiteral("checked") : QStringLiteral("not checked"));
    else
        parts << control->text(QAccessible::Value);
    if (state.disabled)
        parts << QStringLiteral("unavailable");
    parts.removeAll(QString());
    QString spoken = parts.join(QStringLiteral(", "));
    const QString description = control->text(QAccessible::Description);
    if (!description.isEmpty())
        spoken += QStringLiteral(". ") + description;
    return spoken;
}

QString spokenAction(const QAction *action)
{
    QString spoken = QString(action->text()).remove(QLatin1Char('&'));
    if (!action->isEnabled())
        spoken += QStringLiteral(", unavailable");
    return spoken;
}

class TPageReader : public QObject {
public:
    explicit TPageReader(QApplication &application)
        : QObject(&application)
    {
        connect(&application, &QApplication::focusChanged, this, &TPageReader::focusChanged);
        application.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *box = qobject_cast<QMessageBox *>(watched)) {
                tellPage(box->windowTitle() + QStringLiteral(", dialog"));
                tellPage(box->text());
            } else if (auto *menu = qobject_cast<QMenu *>(watched)) {
                tellPage(QString(menu->title()).remove(QLatin1Char('&')) +
                         QStringLiteral(", menu"));
                connect(menu, &QMenu::hovered, this, &TPageReader::actionHovered,
                        Qt::UniqueConnection);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void focusChanged(QWidget *, QWidget *now)
    {
        // In a menu or an open list the items are read as they are gone
        // through, not the popup that holds them.
        if (!now || now->window()->windowType() == Qt::Popup)
            return;
        if (auto *list = qobject_cast<QComboBox *>(now))
            connect(list, &QComboBox::textHighlighted, this, &TPageReader::nameHighlighted,
                    Qt::UniqueConnection);
        if (auto *button = qobject_cast<QAbstractButton *>(now); button && button->isCheckable())
            connect(button, &QAbstractButton::clicked, this, &TPageReader::buttonClicked,
                    Qt::UniqueConnection);
        tellPage(spokenControl(now));
    }

    // By Space, an arrow or the mouse; the program's own resets go unsaid.
    void buttonClicked(bool checked)
    {
        tellPage(checked ? QStringLiteral("checked") : QStringLiteral("not checked"));
    }

    void actionHovered(QAction *action) { tellPage(spokenAction(action)); }
    void nameHighlighted(const QString &name) { tellPage(name); }
};

} // namespace

void tellPage(const QString &text)
{
    if (text.isEmpty())
        return;
    speakInPage(reinterpret_cast<const char16_t *>(text.utf16()));
}

void readOutToPage(QApplication &application)
{
    new TPageReader(application);
}
