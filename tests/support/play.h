#pragma once

#include "quiz.h"
#include "testsupport.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class QPushButton;

// Finds a control of the window by object name and type; a missing one ends
// the test run, as nothing after it could be checked.
template<class T = QWidget> T *control(const QWidget &window, const QString &name)
{
    T *found = window.findChild<T *>(name);
    if (!found)
        qFatal("no control %s of that type", qPrintable(name));
    return found;
}

// A window opened on a data file in a fresh working directory, not yet shown.
// The generator is scripted, and after its script it draws from a fixed seed,
// so that no test depends on the clock.
struct TOpenWindow {
    explicit TOpenWindow(const QByteArray &data = shippedData(), QList<int> script = {})
        : random(std::move(script))
    {
        dir.writeDataFile(data);
        window = std::make_unique<TfTavimo>();
    }

    // Chooses the quiz kind, scripts the draws and clicks "Start"; the
    // generator's requests then hold that question's draws only.
    bool askFirstQuestion(const char *menuItem, const QList<int> &script);
    bool askFirstQuestion(TQuizKind kind, const QList<int> &script);

    TWorkingDir dir;
    TScriptedRandom random;
    std::unique_ptr<TfTavimo> window;
};

// The same, shown.
struct TShownWindow : TOpenWindow {
    explicit TShownWindow(const QByteArray &data = shippedData(), QList<int> script = {})
        : TOpenWindow(data, std::move(script))
    {
        window->show();
    }
};

// A shown window on the shipped data file with the window's own kind of
// generator, seeded from the clock: any order of amino acids must do.
struct TClockSeededWindow {
    TClockSeededWindow()
    {
        dir.writeShippedData();
        window = std::make_unique<TfTavimo>();
        window->show();
    }

    TWorkingDir dir;
    TClockSeededRandom random;
    std::unique_ptr<TfTavimo> window;
};

// The draw(26) that makes PickAminoAcid offer the letter.
inline int pick(char letter)
{
    return letter - 'A';
}

// The quiz kinds as the window goes by them, one row a kind in menu order.
inline const auto &quizKinds()
{
    return TfTavimo::QuizKinds;
}
// The object name of the menu item that chooses a row's kind.
QByteArray menuItemName(const TfTavimo &window, const TfTavimo::TKindRow &row);

// Chooses a kind through its menu item, failing if it has none or it is
// disabled.
bool chooseKind(TfTavimo &window, TQuizKind kind);

// Playing the window as a student would, through its controls.

// Sets the answer controls to an answer the window should judge right, by
// the chosen row's answer controls and judging rule. Returns false when the
// table allows no such answer (e.g. a name that the list does not offer) or
// no kind is chosen.
bool giveRightAnswer(TfTavimo &window);
// Sets the answer controls to an answer that must be judged wrong; false when
// none can be given.
bool giveWrongAnswer(TfTavimo &window);

// The four answer options of each kind, in order.
TRadioButtons radioButtons(const TfTavimo &window);
TCheckBoxes checkBoxes(const TfTavimo &window);

QString questionText(const TfTavimo &window);
QString verdict(const TfTavimo &window);
QPushButton *actionButton(const QWidget &window);
QString actionCaption(const TfTavimo &window);
void clickAction(TfTavimo &window);
// Makes a shown window the active one, as the focus and the keys go only to
// that; false if it did not become active.
bool activate(QWidget &window);

// Clicks through the first 19 questions, answered as the controls stand,
// and asks the twentieth; false if a dialog came before its time.
bool playToLastQuestion(TfTavimo &window);

// As a list, which QCOMPARE prints in full when it differs.
QStringList strings(const TArray &array);
