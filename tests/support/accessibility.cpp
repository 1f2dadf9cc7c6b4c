/*
 * Records accessibility events as text lines in one list, shared through a file-level pointer. A
 * statically imported bridge plugin makes a bridge that Qt notifies of every event, and the bridge
 * appends lines only while the pointer is set. A TAccessibilityEvents object sets the pointer when
 * it is made and clears it when it is destroyed, and take hands over what has gathered so far.
 */
#include "accessibility.h"

#include <QAccessible>
#include <QAccessibleBridge>
#include <QAccessibleBridgePlugin>
#include <QCoreApplication>
#include <QtPlugin>

#include <utility>

namespace {

// Of the recorder that lives, if any.
QStringList *recorded = nullptr;

class TRecordingBridge : public QAccessibleBridge {
public:
    void setRootObject(QAccessibleInterface *) override { }

    void notifyAccessibilityUpdate(QAccessibleEvent *event) override
    {
        // Events outside a recorder's lifetime are dropped, not buffered.
        if (!recorded)
            return;
        // An event without an object, or an object without a name, records an empty OBJECT.
        const QString object = event->object() ? event->object()->objectName() : QString();
        if (event->type() == QAccessible::NameChanged) {
            // A client that keeps names reads the new one now.
            const QAccessibleInterface *renamed = event->accessibleInterface();
            *recorded << QStringLiteral("renamed %1: %2")
                             .arg(object, renamed ? renamed->text(QAccessible::Name) : QString());
        } else if (event->type() == QAccessible::ObjectShow) {
            const QAccessibleInterface *shown = event->accessibleInterface();
            *recorded << QStringLiteral("shown %1: %2")
                             .arg(object, shown ? shown->text(QAccessible::Name) : QString());
        } else if (event->type() == QAccessible::Focus) {
            const QAccessibleInterface *focused = event->accessibleInterface();
            // Unlike shown and renamed lines, a focus event without an interface records nothing
            // at all.
            if (!focused)
                return;
            QString told = focused->text(QAccessible::Name);
            if (const QString description = focused->text(QAccessible::Description);
                !description.isEmpty())
                told += QStringLiteral(". ") + description;
            *recorded << QStringLiteral("focus %1: %2").arg(object, told);
        } else if (event->type() == QAccessible::ValueChanged) {
            const QVariant value = static_cast<QAccessibleValueChangeEvent *>(event)->value();
            // Value changes carrying a number or any other non-text type are skipped.
            if (value.typeId() == QMetaType::QString)
                *recorded << QStringLiteral("value %1: %2").arg(object, value.toString());
        }
    }
};

} // namespace

// Qt hands every accessibility event to the bridges its plug-ins make, also
// while no screen reader has made QAccessible active.
class TRecordingBridgePlugin : public QAccessibleBridgePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QAccessibleBridgeFactoryInterface_iid FILE "accessibility.json")

public:
    QAccessibleBridge *create(const QString &) override
    {
        // Qt deletes the bridges only in QAccessible::cleanup(), which it
        // never calls itself.
        qAddPostRoutine(QAccessible::cleanup);
        return new TRecordingBridge;
    }
};

Q_IMPORT_PLUGIN(TRecordingBridgePlugin)

TAccessibilityEvents::TAccessibilityEvents()
{
    // All recorders would share the one pointer, so a second live one stops the test.
    if (recorded)
        qFatal("one TAccessibilityEvents at a time");
    recorded = new QStringList;
}

TAccessibilityEvents::~TAccessibilityEvents()
{
    // The pointer is cleared before the list is deleted, so the bridge sees no recorder from then
    // on.
    delete std::exchange(recorded, nullptr);
}

QStringList TAccessibilityEvents::take()
{
    // Called only while a recorder lives, since recorded is null otherwise; it leaves an empty
    // list behind for the next call.
    return std::exchange(*recorded, {});
}

#include "accessibility.moc"
