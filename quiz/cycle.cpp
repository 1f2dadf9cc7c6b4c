#include "quiz.h"
#include "ui_tavimo.h"

#include "announcer.h"
#include "optiongroup.h"
#include "random.h"

#include <QRadioButton>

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
    optionGroup->keepReachable();
    tellQuestion();
    // Typing starts in the first edit. Focused after the question is told,
    // so that a screen reader reads the question and then the edit.
    if (kind && kind->controls == TAnswerControls::Codes)
        ui->edCode1->setFocus();
    else if (kind && kind->controls == TAnswerControls::Formula)
        ui->edFormula->setFocus();
}

void TfTavimo::tellQuestion()
{
    describeAnswerControls();
    announcer->announce(ui->laQuestion->text());
}

// Whichever answer control the student reaches, a screen reader reads the
// question with it.
void TfTavimo::describeAnswerControls()
{
    const QString question = ui->laQuestion->text();
    for (const TAnswerControl &control : answerControls())
        if (control.widget->focusPolicy() != Qt::NoFocus)
            control.widget->setAccessibleDescription(question);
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
