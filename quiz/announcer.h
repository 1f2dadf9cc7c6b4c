#pragma once

#include <QStatusBar>

class TNote;

// Tells a screen reader a text that appears while the keyboard focus stays
// where it is, as a status line would. Nothing of it is drawn: the window
// shows the same text in its own controls.
class TAnnouncer : public QStatusBar {
    Q_OBJECT

public:
    explicit TAnnouncer(QWidget *parent);

    // Shows the note with the text and, on Windows, sends it as a value
    // change too, which Qt's UI Automation bridge raises as a notification.
    void announce(const QString &text);
    // Shows the note with the text and sends no value change: for a control's
    // new value that the bridge already raises of the control itself, such
    // as a closed list's new name, so that a Windows screen reader speaks it
    // once.
    void announceWithoutValueChange(const QString &text);
    // The last text announced.
    QString text() const;

signals:
    // After each text, also when no screen reader listens.
    void announced(const QString &text);

private:
    enum class ValueChange { Sent, LeftToControl };
    void tell(const QString &text, ValueChange valueChange);

    TNote *m_note;
};
