/*
 * Sets up the code, name and formula questions that are answered by typing or from the amino acid
 * list. Each resets its input control and stores the expected text in sAnswers.
 */
#include "quiz.h"
#include "ui_tavimo.h"

#include "propertywords.h"
#include "random.h"

void TfTavimo::setUpCodes1(char letter)
{
    const TAminoAcid &aminoAcid = aAminoAcids[letter];
    setCaption(ui->laQuestion,
               QStringLiteral("What are the codes of amino acid ") + AsciiUpper(aminoAcid.Name) +
                   QLatin1Char('?'));
    ui->edCode1->clear();
    ui->edCode3->clear();
    // The one-letter code is the table's index letter itself. The filled second slot makes
    // evaluation compare both edits.
    sAnswers[0] = QChar::fromLatin1(letter);
    sAnswers[1] = aminoAcid.Code3;
}

void TfTavimo::setUpCodes2(char letter)
{
    setCaption(ui->laQuestion,
               QStringLiteral("Which amino acid is coded by the letter ") +
                   QChar::fromLatin1(letter) + QLatin1Char('?'));
    sAnswers[0] = aAminoAcids[letter].Name;
    // Returns the list to its first entry rather than keeping the last choice.
    ui->cobAminoAcids->setCurrentIndex(0);
}

void TfTavimo::setUpFormulas1(char letter)
{
    const TAminoAcid &aminoAcid = aAminoAcids[letter];
    // A benzene ring written "Ph" would not match the molecular formula's
    // atoms, so such formulas are asked by their molecular formula.
    bShownStructFormula = draw(2) != 0 && !aminoAcid.StructFormula.contains(QLatin1String("Ph"));
    // Both values are kept for isShownFormulaOf, which checks other names against the same kind of
    // formula.
    sShownFormula = bShownStructFormula ? aminoAcid.StructFormula : aminoAcid.Formula;
    setCaption(ui->laQuestion,
               QStringLiteral("Which amino acid has the formula ") + sShownFormula +
                   QLatin1Char('?'));
    sAnswers[0] = aminoAcid.Name;
    ui->cobAminoAcids->setCurrentIndex(0);
}

void TfTavimo::setUpFormulas2(char letter)
{
    const TAminoAcid &aminoAcid = aAminoAcids[letter];
    setCaption(ui->laQuestion,
               QStringLiteral("What is the formula of amino acid ") + AsciiUpper(aminoAcid.Name) +
                   QLatin1Char('?'));
    ui->edFormula->clear();
    sAnswers[0] = aminoAcid.Formula;
}
