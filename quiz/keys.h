#pragma once

#include <QObject>

class QPushButton;
class QWidget;

// Return and Enter click the action button from any control that has no use
// for them, as a dialog's default button is clicked, and act once per press:
// a held key must neither play through the run nor close the dialog that
// ends it before it can be read. Installed on the application.
class TReturnKeys : public QObject {
public:
    TReturnKeys(QWidget *window, QPushButton *button);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    QPushButton *m_button;
    int m_releasedKey = 0;
    quint64 m_releasedAt = 0;
};

// An arrow key among exclusive options selects the option it moves to, as on
// Windows and GTK desktops. Qt moves the focus alike but selects only once
// one of the group is checked, so Return would judge an empty answer while
// the focus frame stands on an option. Installed on each option.
class TOptionArrows : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_forwarding = false;
};
