/*
 * Judges an answer. givenAnswer reads the chosen kind's controls into a TArray, and isRightAnswer
 * compares it with sAnswers under the kind's judging rule. evaluateAnswer then writes the verdict,
 * counting a right answer in iCorrect and otherwise appending the expected answer. Radio answers
 * are read as plain captions and check boxes as "true"/"false", the same forms the set-ups store.
 */
#include "quiz.h"
#include "ui_tavimo.h"

#include <QCheckBox>
#include <QRadioButton>

// Yields the last visible checked button's caption, or an empty string when none is checked. A
// hidden button's leftover check is skipped.
QString SelectedRadioText(const TRadioButtons &radioButtons)
{
    QString text;
    for (const QRadioButton *button : radioButtons)
        if (button->isVisible() && button->isChecked())
            text = plainCaption(button);
    return text;
}

TArray CheckBoxStates(const TCheckBoxes &checkBoxes)
{
    TArray states;
    for (int i = 0; i < 4; ++i)
        states[i] = checkBoxes[i]->isChecked() ? QStringLiteral("true") : QStringLiteral("false");
    return states;
}

namespace {

// The size buttons say "(very) small" and "(very) large" for two sizes each.
QString withoutFirst(QString text, QLatin1String pattern)
{
    // Only the first occurrence is removed; text without the pattern comes back unchanged.
    const qsizetype at = text.indexOf(pattern);
    if (at >= 0)
        text.remove(at, pattern.size());
    return text;
}

} // namespace

TArray TfTavimo::givenAnswer(const TKindRow &row) const
{
    TArray given;
    switch (row.controls) {
    case TAnswerControls::Codes:
        given[0] = ui->edCode1->text();
        given[1] = ui->edCode3->text();
        break;
    case TAnswerControls::List:
        given[0] = ui->cobAminoAcids->currentText();
        break;
    case TAnswerControls::Formula:
        given[0] = ui->edFormula->text();
        break;
    case TAnswerControls::RadioButtons:
        given[0] = SelectedRadioText(rbSelects);
        break;
    case TAnswerControls::CheckBoxes:
        given = CheckBoxStates(cbSelects);
        break;
    }
    return given;
}

void TfTavimo::evaluateAnswer()
{
    // An answer is only asked for once a kind is chosen.
    const TKindRow *kind = chosenKind();
    Q_ASSERT(kind);
    if (isRightAnswer(*kind, givenAnswer(*kind))) {
        ui->edEval->setText(QStringLiteral("This answer is correct!"));
        ++iCorrect;
        return;
    }

    // Built on the line itself, piece by piece.
    ui->edEval->setText(QStringLiteral("This answer is false!"));
    const auto append = [this](const QString &piece) {
        ui->edEval->setText(ui->edEval->text() + piece);
    };
    // Lists the 1-based numbers of the boxes that should be ticked. {true,false,true,false} gives
    // " Correct selection(s): 1, 3" once the trailing ", " is chopped; with no true box the list
    // reads "none".
    if (kind->judging == TJudgingRule::BoxStates) {
        append(QStringLiteral(" Correct selection(s): "));
        for (int i = 0; i < 4; ++i)
            if (sAnswers[i] == QLatin1String("true"))
                append(QString::number(i + 1) + QStringLiteral(", "));
        QString text = ui->edEval->text();
        if (text.endsWith(QLatin1String(", "))) {
            text.chop(2);
            ui->edEval->setText(text);
        } else {
            append(QStringLiteral("none"));
        }
    } else {
        append(QStringLiteral(" Correct is: ") + sAnswers[0]);
        // A second expected part, such as the three-letter code, follows after " ; ".
        if (!sAnswers[1].isEmpty())
            append(QStringLiteral(" ; ") + sAnswers[1]);
    }
}

bool TfTavimo::isRightAnswer(const TKindRow &row, const TArray &given) const
{
    if (row.judging == TJudgingRule::BoxStates)
        return given == sAnswers;

    // The second slot is compared only when a second expected value was stored.
    const int compared = sAnswers[1].isEmpty() ? 1 : 2;
    for (int i = 0; i < compared; ++i) {
        QString expected = sAnswers[i];
        QString answer = given[i];
        if (row.judging == TJudgingRule::SizeWords) {
            expected = withoutFirst(expected, QLatin1String("very "));
            answer = withoutFirst(answer, QLatin1String("(very) "));
        }
        if (expected == answer)
            continue;
        // A differing name in the first slot still counts when that amino acid has the formula
        // that was shown.
        if (row.judging == TJudgingRule::SharedFormula && i == 0 && isShownFormulaOf(answer))
            continue;
        return false;
    }
    return true;
}

// Leucine and isoleucine share a molecular formula: whichever of them the
// student names for it is right.
bool TfTavimo::isShownFormulaOf(const QString &name) const
{
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const TAminoAcid &aminoAcid = aAminoAcids[letter];
        if (!isDefined(aminoAcid) || aminoAcid.Name != name)
            continue;
        // The same formula field that was shown is compared, so a structural formula is matched
        // only against structural formulas.
        const QString &formula = bShownStructFormula ? aminoAcid.StructFormula : aminoAcid.Formula;
        if (formula == sShownFormula)
            return true;
    }
    return false;
}
