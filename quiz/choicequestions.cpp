/*
 * Builds the multiple-choice questions. Each set-up receives the letter that PickAminoAcid drew,
 * writes the question, captions the options and stores the expected answer in sAnswers. It then
 * unchecks the options so that the last answer does not carry over. evaluateAnswer compares
 * sAnswers with the plain caption of the checked visible radio button, or with each check box's
 * "true"/"false" state.
 */
#include "quiz.h"
#include "ui_tavimo.h"

#include "propertywords.h"
#include "random.h"

#include <QCheckBox>
#include <QRadioButton>

// A coin draw asks either the size, with fixed words, or the weight, with three weights to choose
// from. SizeWords judging strips "very " from the stored Size and "(very) " from the chosen
// caption, so "very small" and "(very) small" both become "small".
void TfTavimo::setUpSizeAndWeight(char letter)
{
    const TAminoAcid &aminoAcid = aAminoAcids[letter];
    const QString name = AsciiUpper(aminoAcid.Name);
    if (draw(2) == 0) {
        setCaption(ui->laQuestion,
                   QStringLiteral("What is the size of ") + name + QLatin1Char('?'));
        setCaption(ui->rbSelect1, QStringLiteral("(very) small"));
        setCaption(ui->rbSelect2, QStringLiteral("medium"));
        setCaption(ui->rbSelect3, QStringLiteral("(very) large"));
        placeRight(ui->rbSelect2, 144);
        sAnswers[0] = aminoAcid.Size;
    } else {
        setCaption(ui->laQuestion,
                   QStringLiteral("What is the molecular weight of ") + name + QLatin1Char('?'));
        const int right = draw(3);
        setCaption(rbSelects[right], WeightText(aminoAcid.Weight));

        // Two other amino acids; bDone plays no part, so they may have been
        // asked in this run already.
        char other1;
        char other2;
        // Redraws until both letters are defined and differ from each other and from the asked
        // one. With fewer than three defined amino acids this loop never ends.
        do {
            other1 = char('A' + draw(TAminoAcids::Count));
            other2 = char('A' + draw(TAminoAcids::Count));
        } while (!isDefined(aAminoAcids[other1]) || !isDefined(aAminoAcids[other2]) ||
                 other1 == letter || other2 == letter || other1 == other2);
        int slot1;
        int slot2;
        // With three slots and the right one excluded, slot1 and slot2 are the other two in random
        // order. For example, right 1 gives 0 and 2, or 2 and 0.
        do {
            slot1 = draw(3);
            slot2 = draw(3);
        } while (slot1 == right || slot2 == right || slot1 == slot2);
        setCaption(rbSelects[slot1], WeightText(aAminoAcids[other1].Weight));
        setCaption(rbSelects[slot2], WeightText(aAminoAcids[other2].Weight));

        placeRight(ui->rbSelect2, 130);
        sAnswers[0] = WeightText(aminoAcid.Weight);
    }
    for (int i = 0; i < 3; ++i)
        uncheck(rbSelects[i]);
}

void TfTavimo::setUpSideChain(char letter)
{
    const TAminoAcid &aminoAcid = aAminoAcids[letter];
    setCaption(ui->laQuestion,
               QStringLiteral("Which side-chain structure class ") + AsciiUpper(aminoAcid.Name) +
                   QStringLiteral(" belongs to?"));
    const QString rightClass = SideChainText(aminoAcid.SideChain);
    sAnswers[0] = rightClass;

    std::array<QString, 3> wrongClasses;
    // Redraws all three until no two wrong texts are equal.
    do {
        for (QString &wrong : wrongClasses)
            wrong = SideChainText(aminoAcid.SideChain, rightClass);
    } while (wrongClasses[0] == wrongClasses[1] || wrongClasses[0] == wrongClasses[2] ||
             wrongClasses[1] == wrongClasses[2]);

    // The right class never lands on the fourth button.
    const int right = draw(3);
    setCaption(rbSelects[right], rightClass);
    std::array<int, 3> wrongSlots;
    // The wrong classes take the three slots from 0 to 3 that do not hold the right one. Right 2
    // leaves 0, 1 and 3 in some order.
    do {
        for (int &slot : wrongSlots)
            slot = draw(4);
    } while (wrongSlots[0] == right || wrongSlots[1] == right || wrongSlots[2] == right ||
             wrongSlots[0] == wrongSlots[1] || wrongSlots[0] == wrongSlots[2] ||
             wrongSlots[1] == wrongSlots[2]);
    for (int i = 0; i < 3; ++i)
        setCaption(rbSelects[wrongSlots[i]], wrongClasses[i]);

    for (QRadioButton *button : rbSelects)
        uncheck(button);
}

void TfTavimo::setUpProperties1(char letter)
{
    const TAminoAcid &aminoAcid = aAminoAcids[letter];
    const QString name = AsciiUpper(aminoAcid.Name);
    if (draw(2) == 0) {
        ui->rbSelect4->show();
        uncheck(ui->rbSelect4);
        placeRight(ui->rbSelect4, 453);
        setCaption(ui->laQuestion,
                   QStringLiteral("What is the polarity/charge of ") + name + QLatin1Char('?'));
        setCaption(ui->rbSelect1, QStringLiteral("nonpolar"));
        setCaption(ui->rbSelect2, QStringLiteral("positive"));
        setCaption(ui->rbSelect3, QStringLiteral("negative"));
        setCaption(ui->rbSelect4, QStringLiteral("uncharged polar"));
        // Compared as it stands with the checked caption, so only a text equal to one of the four
        // captions can be answered right.
        sAnswers[0] = PolarityChargeText(aminoAcid);
    } else {
        // A hidden button keeps its check; the evaluation ignores it.
        ui->rbSelect4->hide();
        placeRight(ui->rbSelect2, 160);
        placeRight(ui->rbSelect3, 315);
        setCaption(ui->laQuestion,
                   QStringLiteral("What is the hydropathy of ") + name + QLatin1Char('?'));
        setCaption(ui->rbSelect1, QStringLiteral("hydrophobic"));
        setCaption(ui->rbSelect2, QStringLiteral("hydrophilic"));
        setCaption(ui->rbSelect3, QStringLiteral("neutral"));
        sAnswers[0] = HydropathyText(aminoAcid);
    }
    for (int i = 0; i < 3; ++i)
        uncheck(rbSelects[i]);
}

namespace {

// One property question family: its question prefix, a function drawing the word asked for, and a
// function giving an amino acid's word for that property.
struct TPropertyFamily {
    const char *question;
    QString (*randomWord)();
    QString (*wordOf)(const TAminoAcid &);
};

const TPropertyFamily PropertyFamilies[] = {
    { "Polarity: Which of these amino acids are ", RandomPolarity, PolarityText },
    { "Charge: Which of these amino acids are ", RandomCharge, ChargeText },
    { "Polarity/Charge: Which of these amino acids are ", RandomPolarityCharge,
      PolarityChargeText },
    { "Hydropathy: Which of these amino acids are ", RandomHydropathy, HydropathyText },
};

} // namespace

// The question's own amino acid is not used: four others are shown.
void TfTavimo::setUpProperties2(char)
{
    const TPropertyFamily &family = PropertyFamilies[draw(4)];
    const QString word = family.randomWord();
    setCaption(ui->laQuestion, QString::fromLatin1(family.question) + word + QLatin1Char('?'));
    // Clearing the marks lets the four shown be any defined amino acids, including the question's
    // own letter. They stay distinct because PickAminoAcid marks each one it returns.
    ResetDone();
    for (int i = 0; i < 4; ++i) {
        const TAminoAcid &shown = aAminoAcids[PickAminoAcid()];
        setCaption(cbSelects[i], shown.Name);
        // For example, with the word "hydrophobic", a shown amino acid whose HydropathyText is
        // "hydrophobic" expects its box ticked. BoxStates judging compares all four states at
        // once.
        sAnswers[i] =
            family.wordOf(shown) == word ? QStringLiteral("true") : QStringLiteral("false");
    }
    for (QCheckBox *box : cbSelects)
        uncheck(box);
}

void TfTavimo::setUpRequirement(char letter)
{
    const TAminoAcid &aminoAcid = aAminoAcids[letter];
    setCaption(ui->laQuestion,
               QStringLiteral("What is the nutritive requirement of ") +
                   AsciiUpper(aminoAcid.Name) + QStringLiteral(" for humans?"));
    setCaption(ui->rbSelect1, QStringLiteral("non-essential"));
    setCaption(ui->rbSelect2, QStringLiteral("semi-essential"));
    setCaption(ui->rbSelect3, QStringLiteral("essential"));
    for (int i = 0; i < 3; ++i)
        uncheck(rbSelects[i]);
    sAnswers[0] = RequirementText(aminoAcid);
}
