#pragma once

#include <QObject>

#include <array>

class QAbstractButton;
class QKeyEvent;
class QRadioButton;

// The exclusive options of the answer row, as the keyboard meets them: one
// Tab stop for the group, and all four arrows move and select as on Windows
// and GTK desktops, also from the action button into the group. Their Return
// is TReturnKeys', as every control's.
class TOptionGroup : public QObject {
public:
    using TOptions = std::array<QRadioButton *, 4>;

    TOptionGroup(const TOptions &options, QAbstractButton *actionButton, QObject *parent);

    // After every reset (a question's set-up, the choice of a kind). Qt keeps
    // only the last focused option in the Tab chain; when that one is hidden,
    // or the group is reset while the focus is elsewhere, every option is a
    // stop again, as in a new group, and the first one focused becomes the
    // only one.
    void keepReachable();

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool arrowFromActionButton(QKeyEvent *key);
    // The shown option next to the one at index, or nullptr at the end.
    QRadioButton *neighbour(int index, int step) const;

    TOptions m_options;
    QAbstractButton *m_actionButton;
    bool m_passingOn = false;
};
