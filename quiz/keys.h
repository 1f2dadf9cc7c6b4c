#pragma once

#include <QObject>

class QPushButton;
class QWidget;

// Return and Enter click the action button from any control that has no use
// for them, as a dialog's default button is clicked, and act once per press:
// a held key must neither play through the run nor close the dialog that
// ends it before it can be read. Installed on the application: it also takes
// Return from the controls that GNOME's and GTK's themes press with it.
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
