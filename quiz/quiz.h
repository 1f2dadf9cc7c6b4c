#pragma once

#include "aminoacid.h"
#include "controls.h"

#include <QList>
#include <QMainWindow>
#include <QString>

#include <array>
#include <memory>

class QAction;
class QCheckBox;
class QRadioButton;
class QShowEvent;
class TAnnouncer;
class TOptionGroup;

namespace Ui {
class TfTavimo;
}

// The answers of one question, expected or given, by index 0 to 3.
using TArray = std::array<QString, 4>;
using TRadioButtons = std::array<QRadioButton *, 4>;
using TCheckBoxes = std::array<QCheckBox *, 4>;

// The caption of the last visible, checked radio button; empty if none.
QString SelectedRadioText(const TRadioButtons &radioButtons);
// "true" or "false" for each box, whether it is shown or not.
TArray CheckBoxStates(const TCheckBoxes &checkBoxes);

// Before the application object: how Qt scales the window to the screen.
void prepareScreenScaling();

inline constexpr int QuestionsPerRun = 20;
inline const QString ProgramName = QStringLiteral("Tavimo");

// The quiz kinds, numbered in the order of the Quiz menu; 5 belongs to an
// item that is never enabled.
enum class TQuizKind : int {
    Codes1 = 1,
    Codes2 = 2,
    Formulas1 = 3,
    Formulas2 = 4,
    SizeAndWeight = 6,
    SideChain = 7,
    Properties1 = 8,
    Properties2 = 9,
    Requirement = 10,
};

// The controls a kind answers with, which are also where its answer is read.
enum class TAnswerControls { Codes, List, Formula, RadioButtons, CheckBoxes };

// What the judging of a kind adds to comparing the answer with the expected
// one, exactly.
enum class TJudgingRule {
    Exact,
    SizeWords, // "(very) small" is right for small and very small alike
    SharedFormula, // a name whose formula is the one shown is right too
    BoxStates, // all four boxes must agree; the feedback names the boxes
};

// The main window: its controls, the amino acid table and the quiz run.
class TfTavimo : public QMainWindow {
    Q_OBJECT

public:
    explicit TfTavimo(QWidget *parent = nullptr);
    ~TfTavimo() override;

    // Read-only views of the run, for tests and tools.
    int quizKind() const { return iQuiz; }
    int questionNumber() const { return iQuestion; }
    int correctCount() const { return iCorrect; }
    const TArray &expectedAnswers() const { return sAnswers; }
    const TAminoAcids &aminoAcids() const { return aAminoAcids; }
    bool isDone(char letter) const { return bDone[letter - 'A']; }

    // Everything that differs between the quiz kinds. Public and read-only,
    // so that the tests go by the same rows.
    struct TKindRow {
        TQuizKind kind;
        QAction *Ui::TfTavimo::*menuItem;
        void (TfTavimo::*handler)();
        const char *titleSuffix;
        const char *instruction;
        TAnswerControls controls;
        int options; // radio buttons shown, from rbSelect1 on
        std::array<int, 3> lefts; // of rbSelect2 to rbSelect4, right of rbSelect1
        int aminoAcidsNeeded; // defined ones, for a run to find a new one each time
        void (TfTavimo::*setUp)(char letter);
        TJudgingRule judging;
    };
    // One row a kind, in the order of the Quiz menu.
    static const std::array<TKindRow, 9> QuizKinds;
    // A left that the choice of the kind leaves as it is.
    static constexpr int Unchanged = -1;

    // The row of a kind; every kind has one.
    static const TKindRow &kindRow(TQuizKind kind);
    // The menu item that chooses a row's kind.
    const QAction *menuItem(const TKindRow &row) const;
    // The row of the chosen kind; nullptr before the first choice.
    const TKindRow *chosenKind() const;

    // One control of the answer row, and which kinds show it.
    struct TAnswerControl {
        QWidget *widget;
        TAnswerControls controls; // the kinds that answer with these show it
        int option = 0; // a radio button's place, for kinds showing fewer than four

        bool shownBy(const TKindRow &row) const;
    };
    // The fourteen controls of the answer row, in the order they are shown:
    // what the choice of a kind shows, hides and empties, and what a screen
    // reader reads the question with. Public, so that the tests go by it.
    QList<TAnswerControl> answerControls() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Handlers; each ignores who sent it.
    void FormCreate();
    void mQuiz1Click();
    void mQuiz2Click();
    void mQuiz3Click();
    void mQuiz4Click();
    void mQuiz6Click();
    void mQuiz7Click();
    void mQuiz8Click();
    void mQuiz9Click();
    void mQuiz10Click();
    void mQuizExitClick();
    void mHelpAboutClick();
    void btActionClick();

    // Start-up (tavimo.cpp)
    void connectHandlers();
    void reportLoadFailure(const QString &message);

    // Quiz kinds (kinds.cpp)
    static const TKindRow *findKind(TQuizKind kind);
    void connectQuizKinds();

    // Menu (menu.cpp)
    void selectQuizKind(TQuizKind kind);

    // Question cycle (cycle.cpp)
    bool runCanStart();
    void setUpQuestion(bool newRun);
    char PickAminoAcid();
    void ResetDone();
    void endRun();
    // Tells a screen reader the question, which appears away from the focus,
    // and describes the answer controls and the action button with it.
    void tellQuestion();
    // The question with the captions of the shown options or boxes, if any,
    // as a screen reader is told it.
    QString spokenQuestion() const;
    void describeAnswerControls(const QString &text);
    // Where the focus goes once a question of the kind is told.
    QWidget *questionFocus(const TKindRow &row) const;

    // Question set-up by kind (codequestions.cpp, choicequestions.cpp)
    void setUpCodes1(char letter);
    void setUpCodes2(char letter);
    void setUpFormulas1(char letter);
    void setUpFormulas2(char letter);
    void setUpSizeAndWeight(char letter);
    void setUpSideChain(char letter);
    void setUpProperties1(char letter);
    void setUpProperties2(char letter);
    void setUpRequirement(char letter);
    // The left of an option, a number of design pixels right of rbSelect1.
    void placeRight(QWidget *option, int offset) const;

    // Evaluation (evaluation.cpp)
    void evaluateAnswer();
    TArray givenAnswer(const TKindRow &row) const;
    bool isRightAnswer(const TKindRow &row, const TArray &given) const;
    bool isShownFormulaOf(const QString &name) const;

    std::unique_ptr<Ui::TfTavimo> ui;
    // Speaks, through a screen reader, what changes away from the focus.
    TAnnouncer *announcer = nullptr;
    // The radio buttons' keys: Tab, the arrows and Return.
    TOptionGroup *optionGroup = nullptr;

    int iQuiz = 0;
    int iQuestion = 0;
    int iCorrect = 0;
    QString sTitle;
    TArray sAnswers;
    std::array<bool, TAminoAcids::Count> bDone {};
    TAminoAcids aAminoAcids;
    TRadioButtons rbSelects {};
    TCheckBoxes cbSelects {};
    // The formula a "Formulas (I)" question showed, and whether it was the
    // structural one: a name with the same formula is a right answer too.
    QString sShownFormula;
    bool bShownStructFormula = false;
    // Whether the first show has kept the window within its screen.
    bool bPlaced = false;
    // Screen pixels per design pixel, taken when the window was made.
    qreal rDesignScale = 1;
};

// Where the least move puts a frame so that it lies within an area; one
// larger than the area keeps its top left corner in it.
QPoint keptWithin(const QRect &frame, const QRect &area);
