#pragma once

#include <QString>

#include <functional>

class QAbstractButton;
class QLabel;
class QWidget;

// Caption changes that keep a self-sizing control fitted to its text, which
// is shown as it stands.
void setCaption(QLabel *label, const QString &text);
void setCaption(QAbstractButton *button, const QString &text);
// A button's caption as the user reads it. Desktops such as KDE Plasma may
// insert accelerator markers; a single '&' is dropped and "&&" reads '&'.
QString plainCaption(const QAbstractButton *button);
// An application-modal information box with one OK button, its text shown as
// plain text. It returns while the box is open, without an event loop of its
// own (in the browser a nested loop cannot wait); whenClosed runs once the box
// has been closed.
void showInformation(QWidget *parent, const QString &title, const QString &text,
                     std::function<void()> whenClosed = {});
// Unchecks a button, also the checked one of an exclusive radio group.
void uncheck(QAbstractButton *button);
