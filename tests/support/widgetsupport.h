#pragma once

#include <QFont>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class QMainWindow;

// What a dialog showed.
struct TDialogSeen {
    bool seen = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QMessageBox::StandardButton> buttons;
    Qt::TextFormat textFormat = Qt::AutoText;
    Qt::WindowModality modality = Qt::NonModal;
    QFont font;
};

// The modal message box that is open, if any.
QMessageBox *openMessageBox();

// The program's dialogs do not wait in an event loop of their own: the call
// that opens one returns while it is open. These helpers read and close them
// from a timer that lives as long as the helper, which the test owns; the
// test waits in the event loop (QTRY_*) for a box to be closed.

// Reads the next modal message box once it is shown, runs whileOpen if
// given, and closes it with the given button. Make it before the action that
// opens the box, then wait for closed().
class TDialogCloser {
public:
    explicit TDialogCloser(QMessageBox::StandardButton button = QMessageBox::Ok,
                           std::function<void()> whileOpen = {});
    Q_DISABLE_COPY_MOVE(TDialogCloser)

    bool closed() const { return seen.seen; }
    TDialogSeen seen;

private:
    QTimer m_timer;
};

// While it lives, closes every modal message box with its OK button, and
// records each one as it opens; for runs whose dialogs are not the subject.
class TDialogDismisser : public QObject {
public:
    TDialogDismisser();
    ~TDialogDismisser() override;
    Q_DISABLE_COPY_MOVE(TDialogDismisser)

    // Waits in the event loop until no message box is open; false if one
    // still is after the time-out.
    [[nodiscard]] bool waitUntilClosed(int timeoutMs = 5000);
    QList<TDialogSeen> seen;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTimer m_timer;
};

// Triggers a menu item of the window by object name, failing the test if it
// is missing or disabled.
bool triggerMenuItem(QMainWindow *window, const char *name);
