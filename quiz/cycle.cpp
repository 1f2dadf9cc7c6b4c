#include "quiz.h"
#include "ui_tavimo.h"

#include "announcer.h"
#include "optiongroup.h"
#include "random.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QStringList>

#include <algorithm>
#include <cmath>

void TfTavimo::btActionClick()
{
    const QString caption = plainCaption(ui->btAction);
    if (caption == QLatin1String("Start")) {
        if (runCanStart())
            setUpQuestion(true);
    } else if (caption == QLatin1String("Question")) {
        setUpQuestion(false);
    } else {
        evaluateAnswer();
        announcer->announce(ui->edEval->text());
        ui->btAction->setText(QStringLiteral("Question"));
        // The question it described is answered.
        ui->btAction->setAccessibleDescription(QString());
        if (iQuestion == QuestionsPerRun)
            endRun();
    }
}

// Without enough amino acids to draw from, PickAminoAcid would never return.
bool TfTavimo::runCanStart()
{
    QString problem;
    const TKindRow *kind = chosenKind();
    if (!kind) {
        problem = QStringLiteral("No quiz is chosen. Choose one from the Quiz menu.");
    } else {
        const int held = aAminoAcids.definedCount();
        const int needed = kind->aminoAcidsNeeded;
        if (held >= needed)
            return true;
        problem = QStringLiteral("The amino acid table holds %1 amino acids, but this quiz needs "
                                 "at least %2. Check the data file \"aa.txt\".")
                      .arg(held)
                      .arg(needed);
    }
    showInformation(this, ProgramName, problem);
    return false;
}

void TfTavimo::setUpQuestion(bool newRun)
{
    if (newRun) {
        ResetDone();
        sAnswers.fill(QString());
        iQuestion = 0;
        iCorrect = 0;
    }
    ++iQuestion;
    setCaption(ui->laNQuestion,
               QStringLiteral("Question ") + QString::number(iQuestion) + QLatin1Char('/') +
                   QString::number(QuestionsPerRun) + QLatin1Char('.'));
    ui->edEval->clear();
    const char letter = PickAminoAcid();
    const TKindRow *kind = chosenKind();
    if (kind)
        (this->*kind->setUp)(letter);
    ui->btAction->setText(QStringLiteral("Answer"));
    tellQuestion();
    // Focused after the question is told: a screen reader speaks the focus
    // in place of the note, with the told text as the control's
    // description. The same control every time, since the one the last
    // answer left may be an option now unchecked under another caption.
    if (kind)
        questionFocus(*kind)->setFocus();
    // With the focus out of the group, as in a new one.
    optionGroup->keepReachable();
}

void TfTavimo::tellQuestion()
{
    const QString told = spokenQuestion();
    describeAnswerControls(told);
    ui->btAction->setAccessibleDescription(told);
    announcer->announce(told);
}

QString TfTavimo::spokenQuestion() const
{
    QStringList options;
    for (const TAnswerControl &control : answerControls())
        if (const auto *button = qobject_cast<const QAbstractButton *>(control.widget);
            button && !button->isHidden() && !button->text().isEmpty())
            options << plainCaption(button);
    const QString question = ui->laQuestion->text();
    if (options.isEmpty())
        return question;
    return question + QLatin1Char(' ') + options.join(QStringLiteral(", ")) + QLatin1Char('.');
}

// Whichever answer control the student reaches, a screen reader reads the
// question with it.
void TfTavimo::describeAnswerControls(const QString &text)
{
    for (const TAnswerControl &control : answerControls())
        if (control.widget->focusPolicy() != Qt::NoFocus)
            control.widget->setAccessibleDescription(text);
}

QWidget *TfTavimo::questionFocus(const TKindRow &row) const
{
    // Typing starts in the kind's first edit.
    for (const TAnswerControl &control : answerControls())
        if (control.shownBy(row) && qobject_cast<QLineEdit *>(control.widget))
            return control.widget;
    // What is chosen is reached from the action button: Tab and the arrows
    // go to the list, the options or the boxes, and the arrows select the
    // option they land on (TOptionGroup).
    return ui->btAction;
}

char TfTavimo::PickAminoAcid()
{
    for (;;) {
        const char letter = char('A' + draw(TAminoAcids::Count));
        if (bDone[letter - 'A'])
            continue;
        if (!isDefined(aAminoAcids[letter]))
            continue;
        bDone[letter - 'A'] = true;
        return letter;
    }
}

void TfTavimo::ResetDone()
{
    bDone.fill(false);
}

void TfTavimo::endRun()
{
    const long score = std::lround(iCorrect * 100.0 / QuestionsPerRun);
    const QString message = QStringLiteral("All ") + QString::number(QuestionsPerRun) +
        QStringLiteral(" questions of this quiz are done. You answered ") +
        QString::number(iCorrect) + QStringLiteral(" questions correctly. That is a score of ") +
        QString::number(score) + QStringLiteral("%.");
    showInformation(this, QStringLiteral("End of quiz"), message,
                    [this] { ui->btAction->setEnabled(false); });
}
