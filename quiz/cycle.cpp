#include "quiz.h"
#include "ui_tavimo.h"

#include "random.h"

#include <cmath>

namespace {

// A run draws a new amino acid for every question; "Properties (II)" only
// has to avoid the four it showed last.
int aminoAcidsNeeded(int kind)
{
    return kind == 9 ? 5 : QuestionsPerRun;
}

} // namespace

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
        ui->btAction->setText(QStringLiteral("Question"));
        if (iQuestion == QuestionsPerRun)
            endRun();
    }
}

// Without enough amino acids to draw from, PickAminoAcid would never return.
bool TfTavimo::runCanStart()
{
    QString problem;
    if (iQuiz == 0) {
        problem = QStringLiteral("No quiz is chosen. Choose one from the Quiz menu.");
    } else {
        const int held = aAminoAcids.definedCount();
        const int needed = aminoAcidsNeeded(iQuiz);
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
               QStringLiteral("Question ") + QString::number(iQuestion) + QStringLiteral("/20."));
    ui->edEval->clear();
    const char letter = PickAminoAcid();
    switch (iQuiz) {
    case 1:
        setUpCodes1(letter);
        break;
    case 2:
        setUpCodes2(letter);
        break;
    case 3:
        setUpFormulas1(letter);
        break;
    case 4:
        setUpFormulas2(letter);
        break;
    case 6:
        setUpSizeAndWeight(letter);
        break;
    case 7:
        setUpSideChain(letter);
        break;
    case 8:
        setUpProperties1(letter);
        break;
    case 9:
        setUpProperties2();
        break;
    case 10:
        setUpRequirement(letter);
        break;
    default:
        break;
    }
    ui->btAction->setText(QStringLiteral("Answer"));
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
    const QString message =
        QStringLiteral("All 20 questions of this quiz are done. You answered ") +
        QString::number(iCorrect) + QStringLiteral(" questions correctly. That is a score of ") +
        QString::number(score) + QStringLiteral("%.");
    showInformation(this, QStringLiteral("End of quiz"), message);
    ui->btAction->setEnabled(false);
}
