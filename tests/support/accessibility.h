#pragma once

#include <QStringList>

// While it lives, records what reaches Qt's accessibility layer, in order,
// where a platform's bridge to screen readers (AT-SPI, UI Automation) takes
// it: each object shown, as "shown OBJECT: NAME" with the accessible name it
// has then; each change of a name, as "renamed OBJECT: NAME" with the name
// read then, which a client that keeps names goes by; each control that
// takes the focus, as "focus OBJECT: NAME" or, with a description,
// "focus OBJECT: NAME. DESCRIPTION"; and each value change that carries a
// text, as "value OBJECT: TEXT"; OBJECT is the object name. Offscreen, Qt
// has no bridge of its own and keeps QAccessible inactive, so an update
// handler would hear nothing; this listens as a bridge does.
class TAccessibilityEvents {
public:
    TAccessibilityEvents();
    ~TAccessibilityEvents();
    TAccessibilityEvents(const TAccessibilityEvents &) = delete;
    TAccessibilityEvents &operator=(const TAccessibilityEvents &) = delete;

    // What was recorded since the last call.
    QStringList take();
};
