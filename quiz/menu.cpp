#include "quiz.h"
#include "ui_tavimo.h"

#include <QCheckBox>
#include <QRadioButton>
#include <algorithm>

namespace {

// Lefts of rbSelect2 to rbSelect4, in pixels right of rbSelect1.
constexpr int Unchanged = -1;

// Everything that differs between the quiz kinds when one is chosen.
struct TQuizKind {
    int kind;
    const char *titleSuffix;
    const char *instruction;
    bool codes; // lacode1, edCode1, lacode3, edCode3
    bool list; // cobAminoAcids
    bool formula; // edFormula
    int radioButtons; // shown, from rbSelect1 on; as many are unchecked and emptied
    bool checkBoxes;
    std::array<int, 3> lefts; // rbSelect2 to rbSelect4
};

const TQuizKind QuizKinds[] = {
    { 1,
      ": Amino acid codes (I).",
      "Find amino acid codes.",
      true,
      false,
      false,
      0,
      false,
      { Unchanged, Unchanged, Unchanged } },
    { 2,
      ": Amino acid codes (II).",
      "Find amino acid name by code.",
      false,
      true,
      false,
      0,
      false,
      { Unchanged, Unchanged, Unchanged } },
    { 3,
      ": Formulas (I).",
      "Find amino acid name by formula.",
      false,
      true,
      false,
      0,
      false,
      { Unchanged, Unchanged, Unchanged } },
    { 4,
      ": Formulas (II).",
      "Find amino acid formula.",
      false,
      false,
      true,
      0,
      false,
      { Unchanged, Unchanged, Unchanged } },
    { 6,
      ": Size and weight.",
      "Find amino acid size or molecular weight.",
      false,
      false,
      false,
      3,
      false,
      { 130, 263, Unchanged } },
    { 7,
      ": Side-chain structure.",
      "Find structure of amino acid's side-chain.",
      false,
      false,
      false,
      4,
      false,
      { 130, 263, 382 } },
    { 8,
      ": Properties (I).",
      "Find amino acid's properties.",
      false,
      false,
      false,
      3,
      false,
      { 130, 263, Unchanged } },
    { 9,
      ": Properties (II).",
      "Find amino acids with given property.",
      false,
      false,
      false,
      0,
      true,
      { Unchanged, Unchanged, Unchanged } },
    { 10,
      ": Nutritive requirement.",
      "Find amino acid's nutritive requirement for humans.",
      false,
      false,
      false,
      3,
      false,
      { 155, 315, Unchanged } },
};

} // namespace

void TfTavimo::mQuiz1Click()
{
    selectQuizKind(1);
}

void TfTavimo::mQuiz2Click()
{
    selectQuizKind(2);
}

void TfTavimo::mQuiz3Click()
{
    selectQuizKind(3);
}

void TfTavimo::mQuiz4Click()
{
    selectQuizKind(4);
}

void TfTavimo::mQuiz6Click()
{
    selectQuizKind(6);
}

void TfTavimo::mQuiz7Click()
{
    selectQuizKind(7);
}

void TfTavimo::mQuiz8Click()
{
    selectQuizKind(8);
}

void TfTavimo::mQuiz9Click()
{
    selectQuizKind(9);
}

void TfTavimo::mQuiz10Click()
{
    selectQuizKind(10);
}

void TfTavimo::selectQuizKind(int kind)
{
    const auto found = std::find_if(std::begin(QuizKinds), std::end(QuizKinds),
                                    [kind](const TQuizKind &k) { return k.kind == kind; });
    Q_ASSERT(found != std::end(QuizKinds));
    const TQuizKind &k = *found;

    ui->stTitle->setText(sTitle + QString::fromLatin1(k.titleSuffix));
    setCaption(ui->laQuestion, QString::fromLatin1(k.instruction));

    ui->lacode1->setVisible(k.codes);
    ui->lacode3->setVisible(k.codes);
    ui->edCode1->setVisible(k.codes);
    ui->edCode3->setVisible(k.codes);
    ui->cobAminoAcids->setVisible(k.list);
    ui->edFormula->setVisible(k.formula);
    for (int i = 0; i < 4; ++i)
        rbSelects[i]->setVisible(i < k.radioButtons);
    for (QCheckBox *box : cbSelects)
        box->setVisible(k.checkBoxes);

    for (int i = 0; i < k.radioButtons; ++i)
        uncheck(rbSelects[i]);
    if (k.checkBoxes)
        for (QCheckBox *box : cbSelects)
            uncheck(box);
    if (k.codes) {
        ui->edCode1->clear();
        ui->edCode3->clear();
    }
    if (k.formula)
        ui->edFormula->clear();
    for (int i = 0; i < k.radioButtons; ++i)
        setCaption(rbSelects[i], QString());
    if (k.checkBoxes)
        for (QCheckBox *box : cbSelects)
            setCaption(box, QString());

    for (int i = 0; i < 3; ++i)
        if (k.lefts[i] != Unchanged)
            placeRight(rbSelects[i + 1], k.lefts[i]);

    setCaption(ui->laNQuestion, QStringLiteral("Question"));
    ui->btAction->setText(QStringLiteral("Start"));
    ui->btAction->setEnabled(true);
    ui->edEval->clear();
    iQuiz = kind;
}

void TfTavimo::placeRight(QWidget *option, int offset) const
{
    option->move(ui->rbSelect1->x() + offset, option->y());
}

void TfTavimo::mQuizExitClick()
{
    close();
}

void TfTavimo::mHelpAboutClick()
{
    const QString text =
        QStringLiteral("Biochemistry: Amino acids quiz.\r\n"
                       "Quiz concerning amino acid codes, formulas, molecular weight and size, "
                       "side-chain structure, properties and human nutritive requirement.\r\n"
                       "\r\n"
                       "Version 1.0, August 2024.");
    showInformation(this, QStringLiteral("About \"Tavimo\""), text);
}
