// Thousands of random actions on the real window, with the run's invariants
// checked after each one. A failure names the seed and the action, so
//   TAVIMO_PLAY_SEED=<seed> tst_randomplay
// repeats it; TAVIMO_PLAY_ACTIONS sets the number of actions per table.

#include "play.h"
#include "quiz.h"
#include "testsupport.h"
#include "widgetsupport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTest>

namespace {

// Returns the fallback when the variable is unset or does not parse as an integer, so
// TAVIMO_PLAY_ACTIONS=abc runs the default 3000 actions.
int environmentNumber(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

// The letters no standard amino acid uses, filled with made-up entries.
QByteArray withSixInvented()
{
    // Appends one line after the shipped lines for each of the six letters. Every invented line
    // has the same code, formula, weight, size and flag codes, and only its letter and name
    // differ.
    QByteArray data = shippedData();
    for (const char letter : { 'B', 'J', 'O', 'U', 'X', 'Z' })
        data += dataLine(letter, "Xaa", QByteArray("invented ") + letter, "C2H5NO2", "NH2CH2COOH",
                         "7507", "medium", "NPUNNN") +
            '\n';
    return data;
}

// What the test expects of the run, kept beside the window's own state.
struct TModel {
    bool running = false; // a question is set up or answered
    // question counts the questions set up in the current run, answered counts those answered, and
    // correct counts those the window counted as right.
    int question = 0;
    int answered = 0;
    int correct = 0;
};

// Drives the window one random action at a time and tracks in m_model what the run should show.
// act changes both the window and the model, and check then compares them, so each act must be
// followed by a check.
class TPlayer {
public:
    TPlayer(TfTavimo &window, TDialogDismisser &dialogs, quint32 seed)
        : m_window(window)
        , m_dialogs(dialogs)
        , m_random(seed)
    {
    }

    // Performs one random action and returns its name.
    QString act();
    // Empty if every invariant holds, else what broke.
    QString check() const;
    // One end dialog is expected for each run whose last question was answered, so this counts
    // finished runs.
    int runsEnded() const { return int(m_expectedEndDialogs); }

private:
    template<typename T> T *control(const char *name) const
    {
        return m_window.findChild<T *>(QString::fromLatin1(name));
    }
    // Draws 0 to n-1 from the seeded generator, so the same seed repeats the same actions.
    int pick(int n) { return int(m_random.bounded(n)); }
    QString randomText();
    void answer(const QString &how);

    TfTavimo &m_window;
    TDialogDismisser &m_dialogs;
    QRandomGenerator m_random;
    TModel m_model;
    // True only for the check that directly follows a click that set up a new question.
    bool m_justSetUp = false;
    // End dialogs counted at the previous check. An end dialog's text is compared only when this
    // count has grown.
    qsizetype m_endDialogs = 0;
    qsizetype m_expectedEndDialogs = 0;
    // Set by answer when the window's count disagrees with the answer that was typed; check then
    // reports it at every later call.
    QString m_expectedEndText;
};

// Builds 0 to 5 characters from letters, digits and punctuation, so the text is sometimes empty.
QString TPlayer::randomText()
{
    static const QString alphabet = QStringLiteral("ACDEFGHIKLMNOPQRSTUVWYacdehlnorsy0123"
                                                   "456789()- .,#");
    QString text;
    for (int i = pick(6); i > 0; --i)
        text += alphabet[pick(int(alphabet.size()))];
    return text;
}

// A rise in the window's correct count marks the answer as correct in the model. When how is
// "right" or "wrong", the count must rise by exactly one or stay the same. "as it stands" leaves
// the window's verdict unchecked. Answering question QuestionsPerRun ends the run, and one more
// end dialog is then expected.
void TPlayer::answer(const QString &how)
{
    const int before = m_window.correctCount();
    clickAction(m_window);
    ++m_model.answered;
    if (m_window.correctCount() > before)
        ++m_model.correct;
    if (how == QLatin1String("right") && m_window.correctCount() != before + 1)
        m_expectedEndText = QStringLiteral("a right answer was not counted");
    if (how == QLatin1String("wrong") && m_window.correctCount() != before)
        m_expectedEndText = QStringLiteral("a wrong answer was counted");
    if (m_model.question == QuestionsPerRun) {
        ++m_expectedEndDialogs;
        m_model.running = false;
    }
}

QString TPlayer::act()
{
    // Cleared on every action, so the option check in check applies only right after a set-up.
    m_justSetUp = false;
    const QString caption = actionCaption(m_window);
    const bool enabled = control<QPushButton>("btAction")->isEnabled();
    // Kinds are chosen rarely, so that most runs reach their end.
    const int roll = pick(100);
    if (roll < 2) {
        const TfTavimo::TKindRow &row = quizKinds()[pick(int(quizKinds().size()))];
        chooseKind(m_window, row.kind);
        // A new kind means no run, so check expects an enabled Start and the plain counter.
        m_model = TModel();
        return QStringLiteral("choose ") + QLatin1String(menuItemName(m_window, row));
    }
    if (roll < 3) {
        control<QAction>("mHelpAbout")->trigger();
        return QStringLiteral("About");
    }
    if (roll < 40) {
        if (!enabled)
            return QStringLiteral("nothing (button disabled)");
        if (caption == QLatin1String("Answer")) {
            answer(QStringLiteral("as it stands"));
            return QStringLiteral("answer as it stands");
        }
        // These are taken before the click. A Start with fewer defined amino acids than the chosen
        // kind needs, or with no kind chosen, is refused and leaves the model unchanged.
        const bool fresh = caption == QLatin1String("Start");
        const int defined = m_window.aminoAcids().definedCount();
        const TfTavimo::TKindRow *row = m_window.chosenKind();
        const bool enough = row && defined >= row->aminoAcidsNeeded;
        clickAction(m_window);
        if (fresh && !enough)
            return QStringLiteral("start refused");
        if (fresh)
            m_model = TModel { true, 0, 0, 0 };
        // Start and Question both set up the next question.
        ++m_model.question;
        m_justSetUp = true;
        return QStringLiteral("click ") + caption;
    }
    switch (roll / 10) {
    case 4: {
        // pick(2) is drawn only when pick(3) is not 0, which gives each of the three fields a
        // chance of 1 in 3.
        auto *edit = control<QLineEdit>(pick(3) == 0  ? "edCode1"
                                            : pick(2) ? "edCode3"
                                                      : "edFormula");
        // A hidden field is left alone, but the action is still reported by name.
        if (edit->isVisible()) {
            edit->setFocus();
            QTest::keyClicks(edit, randomText());
        }
        return QStringLiteral("type into ") + edit->objectName();
    }
    case 5: {
        auto *list = control<QComboBox>("cobAminoAcids");
        if (list->isVisible())
            list->setCurrentIndex(pick(list->count()));
        return QStringLiteral("choose a list item");
    }
    case 6: {
        // Gives names such as "rbSelect3" or "cbSelect1": a radio or check button numbered 1 to 4.
        const QString name =
            QStringLiteral("%1Select%2").arg(pick(2) ? "rb" : "cb").arg(pick(4) + 1);
        auto *button = m_window.findChild<QAbstractButton *>(name);
        if (button->isVisible())
            QTest::mouseClick(button, Qt::LeftButton);
        return QStringLiteral("tick ") + name;
    }
    default: {
        if (caption != QLatin1String("Answer") || !enabled)
            return QStringLiteral("nothing (no question to answer)");
        const bool right = pick(2) == 0;
        // When the helper cannot give the kind of answer asked for, the answer goes in as it
        // stands and its verdict is not predicted.
        const bool given = right ? giveRightAnswer(m_window) : giveWrongAnswer(m_window);
        const QString how =
            given ? QString::fromLatin1(right ? "right" : "wrong") : QStringLiteral("as it stands");
        answer(how);
        return QStringLiteral("answer ") + how;
    }
    }
}

QString TPlayer::check() const
{
    // A miscounted answer stays the reported failure from then on, ahead of every other check.
    if (!m_expectedEndText.isEmpty())
        return m_expectedEndText;
    const QString caption = actionCaption(m_window);
    const bool enabled = control<QPushButton>("btAction")->isEnabled();
    const QString counter = control<QLabel>("laNQuestion")->text();

    // No run has begun since the last kind was chosen.
    if (!m_model.running && m_model.question == 0) {
        if (caption != QLatin1String("Start") || !enabled)
            return QStringLiteral("a chosen kind must show an enabled Start");
        if (counter != QLatin1String("Question"))
            return QStringLiteral("counter before a run: ") + counter;
    } else {
        // With 20 questions per run, question 7 must read "Question 7/20.".
        if (counter != QStringLiteral("Question %1/20.").arg(m_model.question))
            return QStringLiteral("counter %1 at question %2").arg(counter).arg(m_model.question);
        if (m_window.questionNumber() != m_model.question)
            return QStringLiteral("question number %1, expected %2")
                .arg(m_window.questionNumber())
                .arg(m_model.question);
        // Each question is answered at most once, so the counts are equal exactly when the current
        // question is answered.
        const bool answered = m_model.answered == m_model.question;
        if (!answered && (caption != QLatin1String("Answer") || !enabled))
            return QStringLiteral("an open question must show an enabled Answer");
        if (answered && caption != QLatin1String("Question"))
            return QStringLiteral("an answered question must show Question");
        // After an answer the button stays enabled except after the last question, so enabled must
        // equal "not the last question".
        if (answered && enabled == (m_model.question == QuestionsPerRun))
            return QStringLiteral("the button must be disabled exactly after question 20");
    }
    // Choosing a kind keeps the last run's counts until the next Start.
    if (m_model.question > 0 &&
        (m_window.correctCount() > m_model.answered || m_window.correctCount() != m_model.correct))
        return QStringLiteral("%1 correct of %2 answered, expected %3")
            .arg(m_window.correctCount())
            .arg(m_model.answered)
            .arg(m_model.correct);

    // A freshly set-up question must show no visible option ticked.
    if (m_justSetUp) {
        for (const char *name : { "rbSelect1", "rbSelect2", "rbSelect3", "rbSelect4", "cbSelect1",
                                  "cbSelect2", "cbSelect3", "cbSelect4" }) {
            auto *option = control<QAbstractButton>(name);
            if (option->isVisible() && option->isChecked())
                return QStringLiteral("%1 checked right after a set-up").arg(QLatin1String(name));
        }
    }

    // Every "End of quiz" box seen so far is counted, and the text of the newest one is kept.
    qsizetype ends = 0;
    QString lastEnd;
    for (const TDialogSeen &dialog : m_dialogs.seen) {
        if (dialog.title == QLatin1String("End of quiz")) {
            ++ends;
            lastEnd = dialog.text;
        }
    }
    if (ends != m_expectedEndDialogs)
        return QStringLiteral("%1 end dialogs, expected %2").arg(ends).arg(m_expectedEndDialogs);
    // Compares the text only when a new end dialog appeared and the model shows a finished run
    // with every question answered, against endOfRunText of the model's correct count.
    if (ends > 0 && ends != m_endDialogs) {
        if (!m_model.running && m_model.answered == QuestionsPerRun &&
            lastEnd != endOfRunText(m_model.correct))
            return QStringLiteral("end dialog said: ") + lastEnd;
    }
    // check is const for its callers but records the count, so the next call compares only a newer
    // end dialog.
    const_cast<TPlayer *>(this)->m_endDialogs = ends;
    return QString();
}

} // namespace

class TestRandomPlay : public QObject {
    Q_OBJECT

private slots:
    void play_data();
    void play();
};

// Runs the same play on the full shipped table, on its first 5, 19 and 20 lines, and on the
// shipped table with six invented letters added.
void TestRandomPlay::play_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::newRow("shipped data") << shippedData();
    QTest::newRow("5 defined") << firstShippedLines(5);
    QTest::newRow("19 defined") << firstShippedLines(19);
    QTest::newRow("20 defined") << firstShippedLines(20);
    QTest::newRow("26 defined") << withSixInvented();
}

void TestRandomPlay::play()
{
    QFETCH(QByteArray, table);
    // The default seed and action count apply unless the environment overrides them.
    const quint32 seed = quint32(environmentNumber("TAVIMO_PLAY_SEED", 20240801));
    const int actions = environmentNumber("TAVIMO_PLAY_ACTIONS", 3000);

    // The table becomes the data file in a working directory before the window is built.
    TWorkingDir dir;
    dir.writeDataFile(table);
    // Unscripted: the window's own draws follow a fixed seed, so a failure
    // repeats with the same test seed.
    TScriptedRandom windowRandom;
    TDialogDismisser dialogs;
    TfTavimo window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Start-up must not have shown any dialog.
    QVERIFY(dialogs.seen.isEmpty());

    TPlayer player(window, dialogs, seed);
    for (int step = 1; step <= actions; ++step) {
        const QString action = player.act();
        // The student acts again once a box that opened is closed.
        QVERIFY(dialogs.waitUntilClosed());
        // The window is checked after every single action, so a failure names the first action
        // that broke it.
        const QString broken = player.check();
        if (!broken.isEmpty())
            QFAIL(qPrintable(QStringLiteral("seed %1, action %2 (%3): %4")
                                 .arg(seed)
                                 .arg(step)
                                 .arg(action, broken)));
    }
    QVERIFY(!windowRandom.outOfRange);
    qInfo("%d actions, %d runs played to their end", actions, player.runsEnded());
    // Play that never finishes a run would check little.
    if (window.aminoAcids().definedCount() >= QuestionsPerRun)
        QVERIFY(player.runsEnded() > 0);
}

QTEST_MAIN(TestRandomPlay)
#include "tst_randomplay.moc"
