#include "announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>

#ifdef Q_OS_WASM
#include "announcer_web.h"
#endif

// What a screen reader is shown: a notification, which Orca speaks when it
// shows, without the word "notification" when it sits in a status bar.
class TNote : public QWidget {
public:
    using QWidget::QWidget;

    // What it tells: the last text announced.
    QString text;
};

namespace {

class TAccessibleNote : public QAccessibleWidget {
public:
    explicit TAccessibleNote(TNote *note)
        : QAccessibleWidget(note, QAccessible::Notification)
        , m_note(note)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return m_note->text;
        return QAccessibleWidget::text(t);
    }

private:
    const TNote *m_note;
};

QAccessibleInterface *noteInterface(const QString &, QObject *object)
{
    if (auto *note = dynamic_cast<TNote *>(object))
        return new TAccessibleNote(note);
    return nullptr;
}

} // namespace

QString TAnnouncer::text() const
{
    return m_note->text;
}

TAnnouncer::TAnnouncer(QWidget *parent)
    : QStatusBar(parent)
    , m_note(new TNote(this))
{
    // Once for the program, however many windows it makes.
    static const bool factoryInstalled = (QAccessible::installFactory(noteInterface), true);
    Q_UNUSED(factoryInstalled);
    // Qt gives UI Automation clients these names as the ids of the elements.
    setObjectName(QStringLiteral("announcer"));
    m_note->setObjectName(QStringLiteral("note"));
    setSizeGripEnabled(false);
    setGeometry(0, 0, 0, 0);
    m_note->setGeometry(0, 0, 0, 0);
}

void TAnnouncer::announce(const QString &text)
{
    tell(text, ValueChange::Sent);
}

void TAnnouncer::announceWithoutValueChange(const QString &text)
{
    tell(text, ValueChange::LeftToControl);
}

void TAnnouncer::tell(const QString &text, ValueChange valueChange)
{
    m_note->text = text;
    // A screen reader that keeps the names it has read (Orca 48) would
    // speak the show by the text before; Orca 43 reads the name again.
    QAccessibleEvent renamed(m_note, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
    // Shown again for every text, so that each is spoken.
    QAccessibleEvent shown(m_note, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
#ifdef Q_OS_WIN
    // Qt's UI Automation bridge drops the show, but raises a value change
    // that carries a text as a notification, which Windows screen readers
    // speak. Elsewhere such an event of an object without a value is only
    // a warning of Qt's.
    if (valueChange == ValueChange::Sent) {
        QAccessibleValueChangeEvent told(m_note, text);
        QAccessible::updateAccessibility(&told);
    }
#else
    Q_UNUSED(valueChange);
#endif
#ifdef Q_OS_WASM
    tellPage(text);
#endif
    emit announced(text);
}
