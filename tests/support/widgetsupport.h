#pragma once

#include <QFont>
#include <QList>
#include <QMessageBox>
#include <QString>

#include <functional>

class QMainWindow;

// What a closed dialog showed.
struct TDialogSeen {
    bool seen = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QMessageBox::StandardButton> buttons;
    Qt::TextFormat textFormat = Qt::AutoText;
    QFont font;
};

// Arms a timer that waits for the next modal QMessageBox, records it into
// *seen, runs whileOpen if given, and closes it with the given button. Call
// before the action that opens it.
void closeNextDialog(TDialogSeen *seen, QMessageBox::StandardButton button = QMessageBox::Ok,
                     std::function<void()> whileOpen = {});

// While it lives, closes every modal message box with its OK button and
// records what it showed; for runs whose dialogs are not the subject.
class TDialogDismisser {
public:
    TDialogDismisser();
    ~TDialogDismisser();
    QList<TDialogSeen> seen;

private:
    class QTimer *m_timer;
};

// Triggers a menu item of the window by object name, failing the test if it
// is missing or disabled.
bool triggerMenuItem(QMainWindow *window, const char *name);
