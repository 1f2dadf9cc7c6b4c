/*
 * Holds the table of the nine quiz kinds, one row each. A row ties the kind to its menu action and
 * click handler, two texts, the answer controls, an option count with up to three option places,
 * the number of defined amino acids a run needs, the set-up called for each question, and the
 * judging rule. The lookups search this table by kind, and connectQuizKinds wires each row's
 * action to its handler.
 */
#include "quiz.h"
#include "ui_tavimo.h"

#include <QAction>

#include <algorithm>

// clang-format off
const std::array<TfTavimo::TKindRow, 9> TfTavimo::QuizKinds = { {
    { TQuizKind::Codes1, &Ui::TfTavimo::mQuiz1, &TfTavimo::mQuiz1Click,
      ": Amino acid codes (I).", "Find amino acid codes.",
      TAnswerControls::Codes, 0, { Unchanged, Unchanged, Unchanged },
      QuestionsPerRun, &TfTavimo::setUpCodes1, TJudgingRule::Exact },
    { TQuizKind::Codes2, &Ui::TfTavimo::mQuiz2, &TfTavimo::mQuiz2Click,
      ": Amino acid codes (II).", "Find amino acid name by code.",
      TAnswerControls::List, 0, { Unchanged, Unchanged, Unchanged },
      QuestionsPerRun, &TfTavimo::setUpCodes2, TJudgingRule::Exact },
    { TQuizKind::Formulas1, &Ui::TfTavimo::mQuiz3, &TfTavimo::mQuiz3Click,
      ": Formulas (I).", "Find amino acid name by formula.",
      TAnswerControls::List, 0, { Unchanged, Unchanged, Unchanged },
      QuestionsPerRun, &TfTavimo::setUpFormulas1, TJudgingRule::SharedFormula },
    { TQuizKind::Formulas2, &Ui::TfTavimo::mQuiz4, &TfTavimo::mQuiz4Click,
      ": Formulas (II).", "Find amino acid formula.",
      TAnswerControls::Formula, 0, { Unchanged, Unchanged, Unchanged },
      QuestionsPerRun, &TfTavimo::setUpFormulas2, TJudgingRule::Exact },
    { TQuizKind::SizeAndWeight, &Ui::TfTavimo::mQuiz6, &TfTavimo::mQuiz6Click,
      ": Size and weight.", "Find amino acid size or molecular weight.",
      TAnswerControls::RadioButtons, 3, { 130, 263, Unchanged },
      QuestionsPerRun, &TfTavimo::setUpSizeAndWeight, TJudgingRule::SizeWords },
    { TQuizKind::SideChain, &Ui::TfTavimo::mQuiz7, &TfTavimo::mQuiz7Click,
      ": Side-chain structure.", "Find structure of amino acid's side-chain.",
      TAnswerControls::RadioButtons, 4, { 130, 263, 382 },
      QuestionsPerRun, &TfTavimo::setUpSideChain, TJudgingRule::Exact },
    // The choice of the kind shows three options at these places; its set-up
    // then shows a fourth at 453 for a polarity/charge question, or moves the
    // second and third to 160 and 315 for a hydropathy one.
    { TQuizKind::Properties1, &Ui::TfTavimo::mQuiz8, &TfTavimo::mQuiz8Click,
      ": Properties (I).", "Find amino acid's properties.",
      TAnswerControls::RadioButtons, 3, { 130, 263, Unchanged },
      QuestionsPerRun, &TfTavimo::setUpProperties1, TJudgingRule::Exact },
    // Each question clears the marks and shows four: a fifth is left for the
    // question's own draw.
    { TQuizKind::Properties2, &Ui::TfTavimo::mQuiz9, &TfTavimo::mQuiz9Click,
      ": Properties (II).", "Find amino acids with given property.",
      TAnswerControls::CheckBoxes, 0, { Unchanged, Unchanged, Unchanged },
      5, &TfTavimo::setUpProperties2, TJudgingRule::BoxStates },
    { TQuizKind::Requirement, &Ui::TfTavimo::mQuiz10, &TfTavimo::mQuiz10Click,
      ": Nutritive requirement.", "Find amino acid's nutritive requirement for humans.",
      TAnswerControls::RadioButtons, 3, { 155, 315, Unchanged },
      QuestionsPerRun, &TfTavimo::setUpRequirement, TJudgingRule::Exact },
} };
// clang-format on

const TfTavimo::TKindRow *TfTavimo::findKind(TQuizKind kind)
{
    // A linear search over the rows; a kind with no row gives nullptr.
    const auto found = std::find_if(QuizKinds.begin(), QuizKinds.end(),
                                    [kind](const TKindRow &row) { return row.kind == kind; });
    return found == QuizKinds.end() ? nullptr : &*found;
}

const TfTavimo::TKindRow &TfTavimo::kindRow(TQuizKind kind)
{
    // Requires that the kind has a row; Q_ASSERT checks this in debug builds.
    const TKindRow *row = findKind(kind);
    Q_ASSERT(row);
    return *row;
}

const QAction *TfTavimo::menuItem(const TKindRow &row) const
{
    // menuItem points to a member of the generated Ui class and is applied to this window's ui
    // object to reach the action.
    return ui.get()->*row.menuItem;
}

const TfTavimo::TKindRow *TfTavimo::chosenKind() const
{
    // iQuiz holds the chosen kind as an integer. A value with no row, as when no quiz is chosen,
    // yields nullptr, which runCanStart reports.
    return findKind(TQuizKind(iQuiz));
}

void TfTavimo::connectQuizKinds()
{
    // This window is the connection's context, so the handlers are disconnected when it is
    // destroyed.
    for (const TKindRow &row : QuizKinds)
        connect(ui.get()->*row.menuItem, &QAction::triggered, this, row.handler);
}
