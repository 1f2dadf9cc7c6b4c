#include "play.h"

#include "quiz.h"
#include "widgetsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

QString withoutFirst(QString text, const QString &pattern)
{
    const qsizetype at = text.indexOf(pattern);
    if (at >= 0)
        text.remove(at, pattern.size());
    return text;
}

// Whether a radio caption answers the question right, by the window's rules.
bool captionIsRight(const TfTavimo &window, const QString &caption)
{
    const QString expected = window.expectedAnswers()[0];
    if (window.quizKind() == 6)
        return withoutFirst(caption, QStringLiteral("(very) ")) ==
            withoutFirst(expected, QStringLiteral("very "));
    return caption == expected;
}

// The formula a "Formulas (I)" question shows, from its text.
QString shownFormula(const TfTavimo &window)
{
    QString text = control<QLabel>(window, "laQuestion")->text();
    text.remove(0, QStringLiteral("Which amino acid has the formula ").size());
    text.chop(1);
    return text;
}

bool nameIsRight(const TfTavimo &window, const QString &name)
{
    if (name == window.expectedAnswers()[0])
        return true;
    if (window.quizKind() != 3)
        return false;
    const QString formula = shownFormula(window);
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const TAminoAcid &entry = window.aminoAcids()[letter];
        if (isDefined(entry) && entry.Name == name &&
            (entry.Formula == formula || entry.StructFormula == formula))
            return true;
    }
    return false;
}

bool chooseName(TfTavimo &window, bool right)
{
    auto *list = control<QComboBox>(window, "cobAminoAcids");
    for (int i = 0; i < list->count(); ++i) {
        if (nameIsRight(window, list->itemText(i)) == right) {
            list->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

bool chooseRadio(TfTavimo &window, bool right)
{
    for (QRadioButton *button : radioButtons(window)) {
        if (button->isVisible() && captionIsRight(window, plainCaption(button)) == right) {
            button->setChecked(true);
            return true;
        }
    }
    return false;
}

bool giveAnswer(TfTavimo &window, bool right)
{
    const TArray &expected = window.expectedAnswers();
    switch (window.quizKind()) {
    case 1: {
        auto *code1 = control<QLineEdit>(window, "edCode1");
        auto *code3 = control<QLineEdit>(window, "edCode3");
        code3->setText(expected[1]);
        if (right) {
            code1->setText(expected[0]);
            return code1->text() == expected[0] && code3->text() == expected[1];
        }
        code1->setText(expected[0] == QLatin1String("#") ? QStringLiteral("%")
                                                         : QStringLiteral("#"));
        return true;
    }
    case 2:
    case 3:
        return chooseName(window, right);
    case 4:
        control<QLineEdit>(window, "edFormula")
            ->setText(right ? expected[0] : expected[0] + QStringLiteral("X"));
        return true;
    case 9: {
        const TCheckBoxes boxes = checkBoxes(window);
        for (int i = 0; i < 4; ++i)
            boxes[i]->setChecked(expected[i] == QLatin1String("true") ? right || i > 0
                                                                      : !right && i == 0);
        return true;
    }
    default:
        return chooseRadio(window, right);
    }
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
    return QTest::qWaitForWindowActive(&window);
}

QStringList strings(const TArray &array)
{
    return QStringList(array.begin(), array.end());
}

bool TOpenWindow::askFirstQuestion(const char *menuItem, const QList<int> &script)
{
    if (!triggerMenuItem(window.get(), menuItem))
        return false;
    random.script(script);
    random.takeRequests();
    clickAction(*window);
    return true;
}
