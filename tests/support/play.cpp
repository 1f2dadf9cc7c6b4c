/*
 * Drives a TfTavimo window through its own controls for the tests. giveRightAnswer and
 * giveWrongAnswer look up the chosen kind row and, by its answer controls, fill the code fields,
 * pick a list name, type a formula, tick boxes or check an option. They judge each candidate by
 * the row's rule against expectedAnswers. The other functions fetch named controls, click the
 * action button, choose kinds through menu items by object name, and play a run to its last
 * question while a TDialogDismisser records any box. askFirstQuestion adds its script only after
 * the kind is chosen and clears the requests before Start, so the requests then hold that
 * question's draws alone.
 */
#include "play.h"

#include "quiz.h"
#include "widgetsupport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Removes only the first occurrence and returns the text unchanged when there is none, e.g.
// "(very) large" without "(very) " gives "large".
QString withoutFirst(QString text, const QString &pattern)
{
    const qsizetype at = text.indexOf(pattern);
    if (at >= 0)
        text.remove(at, pattern.size());
    return text;
}

// The row of the chosen kind; a window without one cannot be answered.
const TfTavimo::TKindRow *chosenRow(const TfTavimo &window)
{
    const TfTavimo::TKindRow *row = window.chosenKind();
    if (!row)
        qWarning("no quiz kind is chosen");
    return row;
}

// Whether a radio caption answers the question right, by the row's rule.
bool captionIsRight(const TfTavimo::TKindRow &row, const TfTavimo &window, const QString &caption)
{
    // Only the first expected answer counts. Under SizeWords a caption may read "(very) small"
    // where the answer reads "very small", so both are stripped to "small" before comparing. The
    // other rules fall through to an exact match.
    const QString expected = window.expectedAnswers()[0];
    switch (row.judging) {
    case TJudgingRule::SizeWords:
        return withoutFirst(caption, QStringLiteral("(very) ")) ==
            withoutFirst(expected, QStringLiteral("very "));
    case TJudgingRule::Exact:
    case TJudgingRule::SharedFormula:
    case TJudgingRule::BoxStates:
        break;
    }
    return caption == expected;
}

// The formula a "Formulas (I)" question shows, from its text.
QString shownFormula(const TfTavimo &window)
{
    QString text = control<QLabel>(window, "laQuestion")->text();
    // Cuts the fixed lead-in by its length and then the last character, leaving just the formula;
    // this relies on the question text having exactly that form.
    text.remove(0, QStringLiteral("Which amino acid has the formula ").size());
    text.chop(1);
    return text;
}

// A name equal to the expected answer is always right. Only under SharedFormula is any other
// defined amino acid also right when its plain or structural formula is the one shown, so acids
// that share a formula all count.
bool nameIsRight(const TfTavimo::TKindRow &row, const TfTavimo &window, const QString &name)
{
    if (name == window.expectedAnswers()[0])
        return true;
    switch (row.judging) {
    case TJudgingRule::SharedFormula:
        break;
    case TJudgingRule::Exact:
    case TJudgingRule::SizeWords:
    case TJudgingRule::BoxStates:
        return false;
    }
    const QString formula = shownFormula(window);
    // Walks the table by letter from A to Z; letters without a defined entry are skipped.
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const TAminoAcid &entry = window.aminoAcids()[letter];
        if (isDefined(entry) && entry.Name == name &&
            (entry.Formula == formula || entry.StructFormula == formula))
            return true;
    }
    return false;
}

// Selects the first list entry whose judgement equals the wanted one, so a wrong answer is the
// first name that nameIsRight rejects; false when every entry is judged the other way.
bool chooseName(const TfTavimo::TKindRow &row, TfTavimo &window, bool right)
{
    auto *list = control<QComboBox>(window, "cobAminoAcids");
    for (int i = 0; i < list->count(); ++i) {
        if (nameIsRight(row, window, list->itemText(i)) == right) {
            list->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

bool chooseRadio(const TfTavimo::TKindRow &row, TfTavimo &window, bool right)
{
    for (QRadioButton *button : radioButtons(window)) {
        // Hidden options are skipped, as they can keep the captions of the kind chosen before; the
        // first visible option judged as wanted gets checked.
        if (button->isVisible() && captionIsRight(row, window, plainCaption(button)) == right) {
            button->setChecked(true);
            return true;
        }
    }
    return false;
}

bool giveAnswer(TfTavimo &window, bool right)
{
    const TfTavimo::TKindRow *row = chosenRow(window);
    if (!row)
        return false;
    const TArray &expected = window.expectedAnswers();
    switch (row->controls) {
    case TAnswerControls::Codes: {
        auto *code1 = control<QLineEdit>(window, "edCode1");
        auto *code3 = control<QLineEdit>(window, "edCode3");
        // The three-letter code is always set right, so a wrong answer differs only in the
        // one-letter code: "%" when "#" is expected, otherwise "#".
        code3->setText(expected[1]);
        if (right) {
            code1->setText(expected[0]);
            // False if either field does not read back the text that was set.
            return code1->text() == expected[0] && code3->text() == expected[1];
        }
        code1->setText(expected[0] == QLatin1String("#") ? QStringLiteral("%")
                                                         : QStringLiteral("#"));
        return true;
    }
    case TAnswerControls::List:
        return chooseName(*row, window, right);
    case TAnswerControls::Formula:
        control<QLineEdit>(window, "edFormula")
            ->setText(right ? expected[0] : expected[0] + QStringLiteral("X"));
        return true;
    case TAnswerControls::CheckBoxes: {
        // Every box must agree; one box wrong makes the answer wrong.
        const TCheckBoxes boxes = checkBoxes(window);
        for (int i = 0; i < 4; ++i)
            boxes[i]->setChecked(expected[i] == QLatin1String("true") ? right || i > 0
                                                                      : !right && i == 0);
        return true;
    }
    case TAnswerControls::RadioButtons:
        return chooseRadio(*row, window, right);
    }
    // Reached only for an answer-controls value that no case above handles.
    qWarning("no way to answer with these controls");
    return false;
}

} // namespace

bool giveRightAnswer(TfTavimo &window)
{
    return giveAnswer(window, true);
}

bool giveWrongAnswer(TfTavimo &window)
{
    return giveAnswer(window, false);
}

TRadioButtons radioButtons(const TfTavimo &window)
{
    return { control<QRadioButton>(window, "rbSelect1"), control<QRadioButton>(window, "rbSelect2"),
             control<QRadioButton>(window, "rbSelect3"),
             control<QRadioButton>(window, "rbSelect4") };
}

TCheckBoxes checkBoxes(const TfTavimo &window)
{
    return { control<QCheckBox>(window, "cbSelect1"), control<QCheckBox>(window, "cbSelect2"),
             control<QCheckBox>(window, "cbSelect3"), control<QCheckBox>(window, "cbSelect4") };
}

QString questionText(const TfTavimo &window)
{
    return control<QLabel>(window, QStringLiteral("laQuestion"))->text();
}

QString verdict(const TfTavimo &window)
{
    return control<QLineEdit>(window, QStringLiteral("edEval"))->text();
}

QPushButton *actionButton(const QWidget &window)
{
    return control<QPushButton>(window, "btAction");
}

QString actionCaption(const TfTavimo &window)
{
    return actionButton(window)->text();
}

void clickAction(TfTavimo &window)
{
    actionButton(window)->click();
}

bool activate(QWidget &window)
{
    window.activateWindow();
    // Waits in the event loop until the window becomes active or QTest's default time-out passes.
    return QTest::qWaitForWindowActive(&window);
}

bool playToLastQuestion(TfTavimo &window)
{
    TDialogDismisser early;
    // Questions 1 to 19 each take two clicks, one to ask and one to judge the controls as they
    // stand; the last click asks question 20 unanswered, so any dialog seen by then came early.
    for (int question = 1; question < QuestionsPerRun; ++question) {
        clickAction(window);
        clickAction(window);
    }
    clickAction(window);
    return early.seen.isEmpty() && window.questionNumber() == QuestionsPerRun;
}

QStringList strings(const TArray &array)
{
    return QStringList(array.begin(), array.end());
}

QByteArray menuItemName(const TfTavimo &window, const TfTavimo::TKindRow &row)
{
    const QAction *item = window.menuItem(row);
    // An empty name when the row has no menu item, which makes triggerMenuItem warn and fail.
    return item ? item->objectName().toLatin1() : QByteArray();
}

bool chooseKind(TfTavimo &window, TQuizKind kind)
{
    return triggerMenuItem(&window, menuItemName(window, TfTavimo::kindRow(kind)).constData());
}

bool TOpenWindow::askFirstQuestion(TQuizKind kind, const QList<int> &script)
{
    return askFirstQuestion(menuItemName(*window, TfTavimo::kindRow(kind)).constData(), script);
}

bool TOpenWindow::askFirstQuestion(const char *menuItem, const QList<int> &script)
{
    if (!triggerMenuItem(window.get(), menuItem))
        return false;
    // The script is appended after the kind is chosen, and the requests recorded so far are
    // dropped, so checks after the Start click see only its draws.
    random.script(script);
    random.takeRequests();
    clickAction(*window);
    return true;
}
