#include "optiongroup.h"
#include "quiz.h"
#include "ui_tavimo.h"
#include "version.h"

#include <QAbstractButton>
#include <QLineEdit>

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

    ui->stTitle->setText(sTitle + QString::fromLatin1(k.titleSuffix));
    setCaption(ui->laQuestion, QString::fromLatin1(k.instruction));

    const QList<TAnswerControl> controls = answerControls();
    for (const TAnswerControl &control : controls)
        control.widget->setVisible(control.shownBy(k));

    // What the kind shows starts empty, by what each control is: options and
    // boxes unchecked, then without captions, edits cleared; labels and the
    // list stay as they are.
    for (const TAnswerControl &control : controls)
        if (auto *button = qobject_cast<QAbstractButton *>(control.widget);
            button && control.shownBy(k))
            uncheck(button);
    for (const TAnswerControl &control : controls) {
        if (!control.shownBy(k))
            continue;
        if (auto *edit = qobject_cast<QLineEdit *>(control.widget))
            edit->clear();
        else if (auto *button = qobject_cast<QAbstractButton *>(control.widget))
            setCaption(button, QString());
    }
    // With the instruction, as the options have no captions yet.
    describeAnswerControls(spokenQuestion());

    for (int i = 0; i < 3; ++i)
        if (k.lefts[i] != Unchanged)
            placeRight(rbSelects[i + 1], k.lefts[i]);

    setCaption(ui->laNQuestion, QStringLiteral("Question"));
    ui->btAction->setText(QStringLiteral("Start"));
    ui->btAction->setAccessibleDescription(QString());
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
    // Scaled with the layout: left at the screen's pixels, a caption would
    // run off the window at 96 dpi and into the next one at 144.
    option->move(ui->rbSelect1->x() + qRound(offset * rDesignScale), option->y());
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
