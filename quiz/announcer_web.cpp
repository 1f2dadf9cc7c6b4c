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

#include <algorithm>
#include <utility>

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

// The control that takes the focus is read once the program has done with
// the event at hand, and what is told after it waits for it. It is read if the
// focus is still there, as it then is: a closing menu gives the focus back
// to the control that had it just before the chosen item moves it on or
// opens a dialog, and a new kind hides the edits the focus passes through.
struct TToldLine {
    QString text;
    bool ofFocus = false; // the line of a control with the focus
    QPointer<QWidget> focused;
};
QList<TToldLine> toldLines;

void tellLater(TToldLine line);

void tellFocus(QWidget *control)
{
    // Only the control the focus went to last may be read.
    toldLines.erase(std::remove_if(toldLines.begin(), toldLines.end(),
                                   [](const TToldLine &line) { return line.ofFocus; }),
                    toldLines.end());
    tellLater({ spokenControl(control), true, control });
}

void tellNow()
{
    const QList<TToldLine> lines = std::exchange(toldLines, {});
    for (const TToldLine &line : lines) {
        QString text = line.text;
        if (line.ofFocus) {
            QWidget *control = line.focused;
            // A dialog that has opened takes the focus only once Qt has
            // activated it.
            const QWidget *modal = QApplication::activeModalWidget();
            if (!control || control != QApplication::focusWidget() || !control->isVisible() ||
                QApplication::activePopupWidget() || (modal && control->window() != modal))
                continue;
            // As it is now, for a caption changed meanwhile; a box or option
            // as it was, since its own line tells that it was ticked.
            const auto *button = qobject_cast<const QAbstractButton *>(control);
            if (!button || !button->isCheckable())
                text = spokenControl(control);
        }
        if (!text.isEmpty())
            speakInPage(reinterpret_cast<const char16_t *>(text.utf16()));
    }
}

void tellLater(TToldLine line)
{
    // With nothing waiting, a text goes at once.
    if (toldLines.isEmpty() && !line.ofFocus) {
        speakInPage(reinterpret_cast<const char16_t *>(line.text.utf16()));
        return;
    }
    if (toldLines.isEmpty())
        QTimer::singleShot(0, &tellNow);
    toldLines.append(std::move(line));
}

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
        tellFocus(now);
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
    tellLater({ text, false, nullptr });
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
