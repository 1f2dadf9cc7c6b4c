#include "optiongroup.h"
#include "quiz.h"
#include "ui_tavimo.h"
#include "version.h"

#include <QCheckBox>
#include <QRadioButton>

void TfTavimo::mQuiz1Click()
{
    selectQuizKind(TQuizKind::Codes1);
}

void TfTavimo::mQuiz2Click()
{
    selectQuizKind(TQuizKind::Codes2);
}

void TfTavimo::mQuiz3Click()
{
    selectQuizKind(TQuizKind::Formulas1);
}

void TfTavimo::mQuiz4Click()
{
    selectQuizKind(TQuizKind::Formulas2);
}

void TfTavimo::mQuiz6Click()
{
    selectQuizKind(TQuizKind::SizeAndWeight);
}

void TfTavimo::mQuiz7Click()
{
    selectQuizKind(TQuizKind::SideChain);
}

void TfTavimo::mQuiz8Click()
{
    selectQuizKind(TQuizKind::Properties1);
}

void TfTavimo::mQuiz9Click()
{
    selectQuizKind(TQuizKind::Properties2);
}

void TfTavimo::mQuiz10Click()
{
    selectQuizKind(TQuizKind::Requirement);
}

void TfTavimo::selectQuizKind(TQuizKind kind)
{
    const TKindRow &k = kindRow(kind);
    const bool codes = k.controls == TAnswerControls::Codes;
    const bool formula = k.controls == TAnswerControls::Formula;
    const bool checkBoxes = k.controls == TAnswerControls::CheckBoxes;
    const int radioButtons = k.controls == TAnswerControls::RadioButtons ? k.options : 0;

    ui->stTitle->setText(sTitle + QString::fromLatin1(k.titleSuffix));
    setCaption(ui->laQuestion, QString::fromLatin1(k.instruction));
    describeAnswerControls();

    for (const TAnswerControl &control : answerControls())
        control.widget->setVisible(control.shownBy(k));

    for (int i = 0; i < radioButtons; ++i)
        uncheck(rbSelects[i]);
    if (checkBoxes)
        for (QCheckBox *box : cbSelects)
            uncheck(box);
    if (codes) {
        ui->edCode1->clear();
        ui->edCode3->clear();
    }
    if (formula)
        ui->edFormula->clear();
    for (int i = 0; i < radioButtons; ++i)
        setCaption(rbSelects[i], QString());
    if (checkBoxes)
        for (QCheckBox *box : cbSelects)
            setCaption(box, QString());

    for (int i = 0; i < 3; ++i)
        if (k.lefts[i] != Unchanged)
            placeRight(rbSelects[i + 1], k.lefts[i]);

    setCaption(ui->laNQuestion, QStringLiteral("Question"));
    ui->btAction->setText(QStringLiteral("Start"));
    ui->btAction->setEnabled(true);
    // A control hidden while the menu is open would get the focus back when
    // it closes, and a screen reader would name it.
    if (const QWidget *focus = focusWidget(); focus && focus->isHidden())
        ui->btAction->setFocus();
    ui->edEval->clear();
    optionGroup->keepReachable();
    iQuiz = int(kind);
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
                       "Version ") +
        ProgramVersion + QStringLiteral(", August 2024.");
    showInformation(this, QStringLiteral("About \"Tavimo\""), text);
}
