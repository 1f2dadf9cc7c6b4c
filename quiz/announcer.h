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

    void announce(const QString &text);
    // For a control's new value that Qt's UI Automation bridge raises of the
    // control itself, such as a closed list's new name: told as announce()
    // tells a text, but on Windows left to the control, so that a screen
    // reader there speaks it once.
    void announceValue(const QString &text);
    // The last text announced.
    QString text() const;

signals:
    // After each text, also when no screen reader listens.
    void announced(const QString &text);

private:
    enum class Raised { Here, ByControl };
    void tell(const QString &text, Raised raised);

    TNote *m_note;
};
