#pragma once

class QApplication;
class QString;
class QWidget;

// In the browser Qt tells the page's accessibility tree nothing, so what a
// desktop screen reader hears goes into a live region of the page
// (web/index.html), one line a text.

// A text of the announcer's: the question, the verdict, a name chosen.
void tellPage(const QString &text);

// What a desktop screen reader learns from Qt's accessibility itself: the
// control that takes the focus, with its description; the menus' items and
// the open list's names as they are gone through.
void readOutToPage(QApplication &application);

// A dialog or menu that has just opened, as a screen reader reads it.
void tellShown(QWidget *window);
