#include "announcer_web.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>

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

// The menu item or name last read, until something else is.
QString itemTold;

class TPageReader : public QObject {
public:
    explicit TPageReader(QApplication &application)
        : QObject(&application)
    {
        connect(&application, &QApplication::focusChanged, this, &TPageReader::focusChanged);
    }

    void shown(QWidget *window)
    {
        if (auto *box = qobject_cast<QMessageBox *>(window)) {
            tellPage(box->windowTitle() + QStringLiteral(", dialog"));
            tellPage(box->text());
        } else if (auto *menu = qobject_cast<QMenu *>(window)) {
            tellPage(QString(menu->title()).remove(QLatin1Char('&')) + QStringLiteral(", menu"));
            connect(menu, &QMenu::hovered, this, &TPageReader::actionHovered, Qt::UniqueConnection);
        }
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
        // Read once the focus has settled: a closing menu gives it back to
        // the control that had it just before the chosen item moves it on or
        // opens a dialog, and that control is not where the student is.
        QTimer::singleShot(0, this, [now = QPointer<QWidget>(now)] {
            if (now && now == QApplication::focusWidget() && now->isVisible() &&
                !QApplication::activePopupWidget())
                tellPage(spokenControl(now));
        });
    }

    // By Space, an arrow or the mouse; the program's own resets go unsaid.
    void buttonClicked(bool checked)
    {
        tellPage(checked ? QStringLiteral("checked") : QStringLiteral("not checked"));
    }

    void actionHovered(QAction *action) { tellItem(spokenAction(action)); }
    void nameHighlighted(const QString &name) { tellItem(name); }

    // A tap reaches an item twice, as a touch and as the mouse press the
    // browser makes of it; it is read once.
    void tellItem(const QString &item)
    {
        if (item == itemTold)
            return;
        tellPage(item);
        itemTold = item;
    }
};

TPageReader *reader = nullptr;

} // namespace

void tellPage(const QString &text)
{
    if (text.isEmpty())
        return;
    itemTold.clear();
    speakInPage(reinterpret_cast<const char16_t *>(text.utf16()));
}

void readOutToPage(QApplication &application)
{
    reader = new TPageReader(application);
}

void tellShown(QWidget *window)
{
    if (reader)
        reader->shown(window);
}
