#pragma once

class QApplication;
class TfTavimo;

// The program in a web page (web/index.html), built with Qt for WebAssembly.

// Before the window is made, since its error dialog may already show then:
// what the page's screen reader hears, the focus back in the window after a
// dialog, and the program's end with its window.
void prepareForPage(QApplication &application);

// Shows the window at its own size in the middle of the page, rather than
// stretched over it as Qt shows a first window there.
void showInPage(TfTavimo &window);
