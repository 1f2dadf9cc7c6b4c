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
    // The last text announced.
    QString text() const;

signals:
    // After each text, also when no screen reader listens.
    void announced(const QString &text);

private:
    TNote *m_note;
};
