/*
 * Drives the quiz window through whole runs of questions by mouse clicks, keys and menu items. It
 * checks the action button's caption and enabled state, the question counter, the verdict line,
 * which letters are marked done, and the end-of-run message box. Each test builds the window
 * through TShownWindow, which can take its own data table and a scripted list of random draws. The
 * window's `random` member records every draw request, so a test can check how many draws of 26
 * the letter picker made. TDialogDismisser and TDialogCloser record and close the message boxes
 * that open, so a test can count them and read what they showed.
 */
#include "play.h"
#include "quiz.h"
#include "testsupport.h"
#include "widgetsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace {

// Sends a real left mouse click to the action button, so a disabled button ignores it; endOfRun
// and keyboardRun rely on that to show that nothing happens after the run ends.
void click(QWidget &window)
{
    QTest::mouseClick(actionButton(window), Qt::LeftButton);
}

// Reads the label named "laNQuestion", which reads "Question" before a run and "Question n/20."
// during one.
QString counterText(QWidget &window)
{
    return control<QLabel>(window, "laNQuestion")->text();
}

// The letter of the current question of kind 1.
char askedLetter(const TfTavimo &window)
{
    // Takes the first expected answer, which is the one-letter code, and returns its first Latin-1
    // byte; for alanine "A" gives 'A'.
    return window.expectedAnswers()[0].toLatin1().at(0);
}

// Types an answer to the question of kind 1 and clicks "Answer". A wrong
// answer has the right letter but not the right three-letter code.
void answerCodes(TfTavimo &window, bool right)
{
    // Reads the expected answers once, before any typing, so both edits are filled from the same
    // question.
    const TArray expected = window.expectedAnswers();
    QTest::keyClicks(control<QLineEdit>(window, "edCode1"), expected[0]);
    // keyClicks adds to whatever the edit already holds, so the typed codes match only if the
    // edits are empty when the question opens.
    QTest::keyClicks(control<QLineEdit>(window, "edCode3"), right ? expected[1] : QString("Xyz"));
    click(window);
}

// Puts an accelerator marker before the first letter or digit of every
// button caption that has none, as KDE Plasma's platform theme does.
void insertMarkers(QWidget &window)
{
    // findChildren walks every depth and includes hidden buttons, so options that are shown later
    // also get a marker.
    for (QAbstractButton *button : window.findChildren<QAbstractButton *>()) {
        const QString text = button->text();
        // A caption that already has a marker is skipped, so calling this after every click never
        // stacks markers: "Start" becomes "&Start" once and stays so.
        if (text.contains(QLatin1Char('&')))
            continue;
        // Finds the first letter or digit, so "(very) small" becomes "(&very) small" and "89.09"
        // becomes "&89.09".
        const auto at =
            std::find_if(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
        // A caption with no letter or digit, including an empty one, is left unchanged.
        if (at != text.end())
            button->setText(text.left(at - text.begin()) + QLatin1Char('&') +
                            text.mid(at - text.begin()));
    }
}

} // namespace

// Each private slot is one test; a slot ending in _data supplies the rows for the slot of the same
// name.
class TestCycle : public QObject {
    Q_OBJECT

private slots:
    void buttonCycle();
    void counterOverTheRun();
    void twentyDifferentLetters();
    void pickAminoAcid_data();
    void pickAminoAcid();
    void lastQuestionTakesTheOneLeft();
    void startResetsTheRun();
    void endOfRun_data();
    void endOfRun();
    void endBoxClosedAnyWay_data();
    void endBoxClosedAnyWay();
    void guard_data();
    void guard();
    void keyboardRun();
    void acceleratorMarkers_data();
    void acceleratorMarkers();
};

// Traces one Start, Answer, Question, Answer cycle. Questions move on only at the Question click,
// and each new question clears the verdict.
void TestCycle::buttonCycle()
{
    TShownWindow opened;
    TfTavimo &window = *opened.window;
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QPushButton *button = actionButton(window);
    auto *verdict = control<QLineEdit>(window, "edEval");

    QCOMPARE(button->text(), "Start");
    QCOMPARE(counterText(window), "Question");
    QCOMPARE(window.questionNumber(), 0);

    click(window);
    QCOMPARE(button->text(), "Answer");
    QVERIFY(button->isEnabled());
    QCOMPARE(counterText(window), "Question 1/20.");
    QCOMPARE(window.questionNumber(), 1);
    QCOMPARE(verdict->text(), "");

    // Nothing has been typed, so this click judges an empty answer and the verdict is false.
    click(window);
    QCOMPARE(button->text(), "Question");
    QVERIFY(button->isEnabled());
    QVERIFY(verdict->text().startsWith("This answer is false!"));
    QCOMPARE(counterText(window), "Question 1/20.");
    QCOMPARE(window.questionNumber(), 1);

    click(window);
    QCOMPARE(button->text(), "Answer");
    QCOMPARE(counterText(window), "Question 2/20.");
    QCOMPARE(window.questionNumber(), 2);
    QCOMPARE(verdict->text(), "");
}

// Over a whole run, checks the counter text and that the label is resized to fit it and stays at
// its place.
void TestCycle::counterOverTheRun()
{
    TShownWindow opened;
    TfTavimo &window = *opened.window;
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *counter = control<QLabel>(window, "laNQuestion");
    // Created before the loop so that it counts every box opened during the run.
    TDialogDismisser dismisser;

    for (int question = 1; question <= QuestionsPerRun; ++question) {
        click(window);
        QCOMPARE(counter->text(), QString("Question %1/20.").arg(question));
        QCOMPARE(counter->size(), counter->sizeHint());
        QCOMPARE(counter->pos(), QPoint(10, 56));
        click(window);
        // No box opens while questions 1 to 19 are answered; exactly one opens on the answer to
        // question 20.
        QCOMPARE(dismisser.seen.size(), question == QuestionsPerRun ? 1 : 0);
    }
    QCOMPARE(counter->text(), "Question 20/20.");
}

// Runs five clock-seeded runs. In each run the 20 asked letters must be distinct and defined in
// the table, and each must be marked done as soon as it is asked.
void TestCycle::twentyDifferentLetters()
{
    const TClockSeededWindow opened;
    TfTavimo &window = *opened.window;
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    TDialogDismisser dismisser;

    for (int run = 0; run < 5; ++run) {
        // Waits for the previous run's end box to be closed before the next run starts; before the
        // first run there is none.
        QVERIFY(dismisser.waitUntilClosed());
        QCOMPARE(actionButton(window)->text(), run == 0 ? "Start" : "Question");
        // After a run the button reads "Question" and is disabled, so choosing the kind again from
        // the menu is what lets the next click start a new run.
        if (run > 0)
            QVERIFY(triggerMenuItem(&window, "mQuiz1"));
        QSet<char> asked;
        for (int question = 1; question <= QuestionsPerRun; ++question) {
            click(window);
            const char letter = askedLetter(window);
            // The failure message is the letter itself, so a failing run names the letter it
            // asked.
            QVERIFY2(isDefined(window.aminoAcids()[letter]), QByteArray(1, letter).constData());
            QVERIFY2(!asked.contains(letter), qPrintable(QString("%1 asked twice").arg(letter)));
            QVERIFY(window.isDone(letter));
            asked.insert(letter);
            click(window);
        }
        // The shipped table has 20 defined letters and a run asks 20 distinct ones, so after a run
        // the done letters are exactly the defined ones.
        for (char letter = 'A'; letter <= 'Z'; ++letter)
            QCOMPARE(window.isDone(letter), isDefined(window.aminoAcids()[letter]));
    }
    // One end box per run, five in all.
    QCOMPARE(dismisser.seen.size(), 5);
}

// Each script entry is a draw from 0 to 25 standing for 'A' plus that number; letters lists the
// letters asked, in order.
void TestCycle::pickAminoAcid_data()
{
    QTest::addColumn<QList<int>>("script");
    QTest::addColumn<QByteArray>("letters"); // asked by questions 1, 2 ...

    // Undefined in the fixture: B (named "undef" in its line), J, O, U, X, Z.
    QTest::newRow("defined letter") << QList<int> { 0 } << QByteArray("A");
    // Draw 9 is J, which has no line, so it is rejected and draw 2 (C) is taken.
    QTest::newRow("letter without a line") << QList<int> { 9, 2 } << QByteArray("C");
    // Draw 1 is B, whose line names it "undef", so it is rejected and draw 3 (D) is taken.
    QTest::newRow("letter named undef") << QList<int> { 1, 3 } << QByteArray("D");
    // Question 2 draws A again, which is already done, so it is rejected and draw 2 (C) is taken.
    QTest::newRow("letter done") << QList<int> { 0, 0, 2 } << QByteArray("AC");
    // Traced: 24 gives Y. For question 2, 24 is done, 25 (Z) is undefined, 24 is done, 20 (U) and
    // 1 (B) are undefined, and 22 gives W.
    QTest::newRow("done and undefined in turn")
        << QList<int> { 24, 24, 25, 24, 20, 1, 22 } << QByteArray("YW");
    // Traced: 25 (Z) is undefined, then 6 gives G. Next, 23 (X) is undefined, 6 is done, and 7
    // gives H. Last, 14 (O) is undefined, 7 and 6 are done, and 11 gives L.
    QTest::newRow("three questions")
        << QList<int> { 25, 6, 23, 6, 7, 14, 7, 6, 11 } << QByteArray("GHL");
}

// Appends a line for B named "undef" to the shipped table; the window still counts 20 defined
// letters, so a line with that name does not define its letter.
void TestCycle::pickAminoAcid()
{
    QFETCH(QList<int>, script);
    QFETCH(QByteArray, letters);

    const QByteArray undefinedLine =
        dataLine('B', "Bbb", "undef", "C1", "C1", "100", "small", "LPUUON");
    TShownWindow opened(shippedData() + undefinedLine + "\r\n", script);
    TfTavimo &window = *opened.window;
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.aminoAcids().definedCount(), 20);
    QVERIFY(!isDefined(window.aminoAcids()['B']));

    QByteArray asked;
    // Question 1 takes one click to start the run. Each later question takes two: one judges the
    // empty answer and one asks the next question.
    for (int question = 1; question <= letters.size(); ++question) {
        if (question > 1)
            click(window); // the answer
        click(window);
        asked += askedLetter(window);
    }
    QCOMPARE(asked, letters);
    // Every candidate, taken or rejected, cost one draw of 26.
    QCOMPARE(opened.random.requests, QList<int>(script.size(), 26));
    // All scripted draws are used and none is left over.
    QCOMPARE(opened.random.remaining(), 0);
    QVERIFY(!opened.random.outOfRange);
    // Each letter is done exactly when it was asked, so rejected candidates are never marked.
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        QVERIFY2(window.isDone(letter) == letters.contains(letter),
                 QByteArray(1, letter).constData());
}

// For question 20, draws 0 to 24 are tried in turn. Each earlier letter is done or undefined, so
// only draw 24 (Y) is taken, after 25 draws.
void TestCycle::lastQuestionTakesTheOneLeft()
{
    // The shipped table holds exactly 20; the first 19 go in order, leaving Y.
    const QByteArray defined = "ACDEFGHIKLMNPQRSTVWY";
    QList<int> script;
    // Turns each letter into its draw, e.g. 'C' minus 'A' gives 2.
    for (int i = 0; i < 19; ++i)
        script << defined[i] - 'A';
    // Draws 0 to 24, which is 25 values.
    for (int r = 0; r <= 'Y' - 'A'; ++r)
        script << r;
    TShownWindow opened(shippedData(), script);
    TfTavimo &window = *opened.window;
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    TDialogDismisser dismisser;

    QByteArray asked;
    for (int question = 1; question <= QuestionsPerRun; ++question) {
        click(window);
        asked += askedLetter(window);
        click(window);
    }
    QCOMPARE(asked, defined);
    // 19 draws for the first 19 questions plus 25 for the last one.
    QCOMPARE(opened.random.requests.size(), 19 + 25);
    QCOMPARE(opened.random.remaining(), 0);
    QCOMPARE(dismisser.seen.size(), 1);
}

// "Question" continues a run. Choosing a kind from the menu keeps the counts, but the next click
// then starts a new run that clears the counts and the done marks.
void TestCycle::startResetsTheRun()
{
    TShownWindow opened;
    TfTavimo &window = *opened.window;
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    click(window);
    const char first = askedLetter(window);
    // Right answers to questions 1 and 2 bring the correct count to 2.
    answerCodes(window, true);
    click(window);
    const char second = askedLetter(window);
    answerCodes(window, true);
    QCOMPARE(window.correctCount(), 2);

    // "Question" carries the run on.
    click(window);
    QCOMPARE(window.questionNumber(), 3);
    QCOMPARE(window.correctCount(), 2);
    QVERIFY(window.isDone(first));
    QVERIFY(window.isDone(second));
    QVERIFY(window.isDone(askedLetter(window)));

    // Kind 9 fills all four answers; choosing kind 1 afterwards leaves them.
    QVERIFY(triggerMenuItem(&window, "mQuiz9"));
    // Choosing the kind alone changes neither count; the reset waits for the next click.
    QCOMPARE(window.correctCount(), 2);
    QCOMPARE(window.questionNumber(), 3);
    click(window);
    QCOMPARE(window.questionNumber(), 1);
    QCOMPARE(window.correctCount(), 0);
    // For kind 9 each expected answer is the state of one of the four check boxes, written as
    // "true" or "false".
    const TArray boxes = window.expectedAnswers();
    for (const QString &state : boxes)
        QVERIFY(state == "true" || state == "false");
    QVERIFY(triggerMenuItem(&window, "mQuiz1"));
    // Choosing a kind leaves the expected answers as they are until a question of that kind is
    // asked.
    QVERIFY(window.expectedAnswers() == boxes);

    // Asking a kind 1 question fills the first two expected answers and clears the last two.
    click(window);
    QCOMPARE(window.questionNumber(), 1);
    QCOMPARE(window.correctCount(), 0);
    QCOMPARE(counterText(window), "Question 1/20.");
    const TArray answers = window.expectedAnswers();
    QCOMPARE(answers[2], "");
    QCOMPARE(answers[3], "");
    // Only the letter just asked is done, so the new run dropped the done marks of the earlier
    // letters.
    int done = 0;
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        done += window.isDone(letter);
    QCOMPARE(done, 1);
    QVERIFY(window.isDone(askedLetter(window)));
}

void TestCycle::endOfRun_data()
{
    // 'R' rows are typed right and 'W' rows get the wrong three-letter code; the last character
    // decides the final verdict.
    QTest::addColumn<QByteArray>("answers"); // R right, W wrong, question by question
    QTest::addColumn<int>("correct");

    QTest::newRow("none right") << QByteArray(20, 'W') << 0;
    QTest::newRow("one right") << QByteArray("WWWWWWWWWWWWWWWWWWWR") << 1;
    // Counting the R's gives 13. The last answer is W, so the verdict must not start with Correct.
    QTest::newRow("thirteen right") << QByteArray("RWRRWRRWRRWRRWRRWRRW") << 13;
    QTest::newRow("all right") << QByteArray(20, 'R') << 20;
}

// Answers a whole run and checks the end box, the button state while the box is open and after it
// closes, and that the spent run ignores further clicks.
void TestCycle::endOfRun()
{
    QFETCH(QByteArray, answers);
    QFETCH(int, correct);

    TShownWindow opened;
    TfTavimo &window = *opened.window;
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QPushButton *button = actionButton(window);
    auto *verdict = control<QLineEdit>(window, "edEval");

    {
        // Scoped so it stops catching boxes before the last answer, which leaves the end box to
        // the closer.
        TDialogDismisser early;
        for (int question = 1; question < QuestionsPerRun; ++question) {
            click(window);
            answerCodes(window, answers[question - 1] == 'R');
        }
        QVERIFY(early.seen.isEmpty());
    }
    click(window);
    QCOMPARE(counterText(window), "Question 20/20.");
    QString captionWhileOpen;
    bool enabledWhileOpen = false;
    // The callback runs while the box is still open, which captures the button's caption and state
    // at that moment.
    TDialogCloser end(QMessageBox::Ok, [&] {
        captionWhileOpen = button->text();
        enabledWhileOpen = button->isEnabled();
    });
    // Index 19 holds the answer to the twentieth question.
    const bool lastRight = answers[QuestionsPerRun - 1] == 'R';
    answerCodes(window, lastRight);
    // The box must already be open when the answering click returns, before the closer has closed
    // it.
    QVERIFY(openMessageBox());
    QTRY_VERIFY(end.closed());
    // While the box is open the button already reads "Question" and is still enabled; it is
    // disabled only after the box closes.
    QCOMPARE(captionWhileOpen, "Question");
    QVERIFY(enabledWhileOpen);

    const TDialogSeen &seen = end.seen;
    QCOMPARE(seen.modality, Qt::ApplicationModal);
    QCOMPARE(seen.title, "End of quiz");
    QCOMPARE(seen.text, endOfRunText(correct));
    QCOMPARE(seen.icon, QMessageBox::Information);
    QCOMPARE(seen.buttons, QList<QMessageBox::StandardButton> { QMessageBox::Ok });
    QCOMPARE(window.correctCount(), correct);
    QCOMPARE(button->text(), "Question");
    QVERIFY(!button->isEnabled());
    QCOMPARE(verdict->text().startsWith(Correct), lastRight);
    QCOMPARE(counterText(window), "Question 20/20.");

    // A disabled button takes no click.
    TDialogDismisser later;
    click(window);
    // Gives any queued reaction to the click time to run before the checks.
    QTest::qWait(30);
    QCOMPARE(window.questionNumber(), 20);
    QCOMPARE(counterText(window), "Question 20/20.");
    QVERIFY(later.seen.isEmpty());
}

// Whichever way the student closes the end-of-quiz box, the run is over as
// after OK.
void TestCycle::endBoxClosedAnyWay_data()
{
    // The row name itself picks the way the box is closed in the timer below.
    QTest::addColumn<QByteArray>("way");
    for (const char *way :
         { "OK clicked", "Return", "keypad Enter", "Space on OK", "Escape", "closed by its frame" })
        QTest::newRow(way) << QByteArray(way);
}

// The window is activated rather than only exposed, so the key clicks in the timer reach the box.
void TestCycle::endBoxClosedAnyWay()
{
    QFETCH(QByteArray, way);

    TShownWindow opened;
    TfTavimo &window = *opened.window;
    QVERIFY(activate(window));
    {
        TDialogDismisser early;
        for (int question = 1; question < QuestionsPerRun; ++question) {
            click(window);
            answerCodes(window, true);
        }
        QVERIFY(early.seen.isEmpty());
    }
    click(window);

    QString title;
    QTimer closer;
    // Polls every 10 ms, because the box appears only after the answering click.
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, &window, [&] {
        QMessageBox *box = openMessageBox();
        // No box yet, so the next tick tries again.
        if (!box)
            return;
        // Stopped first so that the box is handled only once.
        closer.stop();
        title = box->windowTitle();
        QAbstractButton *ok = box->button(QMessageBox::Ok);
        if (way == "OK clicked")
            ok->click();
        else if (way == "Return")
            QTest::keyClick(box, Qt::Key_Return);
        else if (way == "keypad Enter")
            QTest::keyClick(box, Qt::Key_Enter, Qt::KeypadModifier);
        else if (way == "Space on OK")
            QTest::keyClick(ok, Qt::Key_Space);
        else if (way == "Escape")
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->close();
    });
    // Started before the answering click, so its ticks can find the box as soon as it opens.
    closer.start();
    answerCodes(window, true);
    // A captured title proves the box was found and that it was the end box.
    QTRY_COMPARE(title, QStringLiteral("End of quiz"));
    QTRY_VERIFY(!openMessageBox());

    QPushButton *button = actionButton(window);
    QVERIFY(!button->isEnabled());
    QCOMPARE(button->text(), "Question");
    // Every one of the 20 answers was typed right.
    QCOMPARE(window.correctCount(), QuestionsPerRun);
    QCOMPARE(counterText(window), "Question 20/20.");
}

void TestCycle::guard_data()
{
    QTest::addColumn<QByteArray>("item");
    QTest::addColumn<int>("lines"); // of the shipped data file
    QTest::addColumn<QString>("refusal"); // empty: the run starts

    // %1 is the number of amino acids in the table and %2 is the minimum the kind needs: 20 for
    // kinds 1 and 6, 5 for kind 9.
    const QString refusal = "The amino acid table holds %1 amino acids, but this quiz needs at "
                            "least %2. Check the data file \"aa.txt\".";
    QTest::newRow("codes, 19 amino acids") << QByteArray("mQuiz1") << 19 << refusal.arg(19).arg(20);
    QTest::newRow("size and weight, empty table")
        << QByteArray("mQuiz6") << 0 << refusal.arg(0).arg(20);
    QTest::newRow("properties (II), 4 amino acids")
        << QByteArray("mQuiz9") << 4 << refusal.arg(4).arg(5);
    // Five lines meet kind 9's minimum, so the run starts.
    QTest::newRow("properties (II), 5 amino acids") << QByteArray("mQuiz9") << 5 << QString();
    QTest::newRow("requirement, 20 amino acids") << QByteArray("mQuiz10") << 20 << QString();
}

// Loads only the first `lines` lines of the shipped table, chooses the kind, then expects either a
// refusal box on Start or three ordinary questions.
void TestCycle::guard()
{
    QFETCH(QByteArray, item);
    QFETCH(int, lines);
    QFETCH(QString, refusal);

    TShownWindow opened(firstShippedLines(lines));
    TfTavimo &window = *opened.window;
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Each loaded line defines one amino acid.
    QCOMPARE(window.aminoAcids().definedCount(), lines);
    QVERIFY(triggerMenuItem(&window, item.constData()));
    QPushButton *button = actionButton(window);
    const QString instruction = control<QLabel>(window, "laQuestion")->text();

    if (refusal.isEmpty()) {
        // A few questions, so a too small table would show as a hang here.
        TDialogDismisser dismisser;
        for (int question = 1; question <= 3; ++question) {
            click(window);
            QCOMPARE(window.questionNumber(), question);
            QCOMPARE(button->text(), "Answer");
            click(window);
        }
        QVERIFY(dismisser.seen.isEmpty());
        return;
    }

    // On refusal, the run does not start: the button still reads Start, the counter and
    // instruction are unchanged, and no draw was made.
    TDialogCloser refused;
    click(window);
    QVERIFY(openMessageBox());
    QTRY_VERIFY(refused.closed());
    const TDialogSeen &seen = refused.seen;
    QCOMPARE(seen.modality, Qt::ApplicationModal);
    QCOMPARE(seen.title, "Tavimo");
    QCOMPARE(seen.icon, QMessageBox::Information);
    QCOMPARE(seen.text, refusal);
    QCOMPARE(seen.buttons, QList<QMessageBox::StandardButton> { QMessageBox::Ok });
    QCOMPARE(button->text(), "Start");
    QVERIFY(button->isEnabled());
    QCOMPARE(counterText(window), "Question");
    QCOMPARE(control<QLabel>(window, "laQuestion")->text(), instruction);
    QCOMPARE(window.questionNumber(), 0);
    // The size check comes before any letter is picked.
    QVERIFY(opened.random.requests.isEmpty());
}

// Plays a whole run by keyboard: Return starts, keypad Enter asks the next question, Tab moves
// between the code edits, and Return answers.
void TestCycle::keyboardRun()
{
    TShownWindow opened;
    TfTavimo &window = *opened.window;
    QVERIFY(activate(window));
    QPushButton *button = actionButton(window);
    auto *verdict = control<QLineEdit>(window, "edEval");
    const auto press = [&window](Qt::Key key) {
        // With no focus widget, keys go to the window itself.
        QWidget *focus = QApplication::focusWidget();
        // Enter comes from the keypad, as on a real keyboard.
        QTest::keyClick(focus ? focus : &window, key,
                        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    };
    const auto type = [](const QString &text) {
        QVERIFY(QApplication::focusWidget());
        QTest::keyClicks(QApplication::focusWidget(), text);
    };

    // None opens before the end of the run.
    TDialogCloser end;
    for (int question = 1; question <= QuestionsPerRun; ++question) {
        // Return starts the run; later questions are asked with keypad Enter.
        press(question == 1 ? Qt::Key_Return : Qt::Key_Enter);
        QCOMPARE(window.questionNumber(), question);
        QCOMPARE(button->text(), "Answer");
        const TArray expected = window.expectedAnswers();
        // The one-letter code goes into whichever widget has the focus, so the run depends on the
        // focus sitting in the first code edit when a question opens.
        type(expected[0]);
        press(Qt::Key_Tab);
        type(expected[1]);
        press(Qt::Key_Return);
        QCOMPARE(verdict->text(), Correct);
        QCOMPARE(button->text(), "Question");
    }
    // Waits for the closer to close the end box that the twentieth answer opened.
    QTRY_VERIFY(end.closed());
    QCOMPARE(end.seen.text, endOfRunText(20));
    QVERIFY(!button->isEnabled());

    TDialogDismisser later;
    // Return after the end is ignored: the counter stays at 20 and no box opens.
    press(Qt::Key_Return);
    QTest::qWait(30);
    QCOMPARE(window.questionNumber(), 20);
    QVERIFY(later.seen.isEmpty());
}

void TestCycle::acceleratorMarkers_data()
{
    QTest::addColumn<QByteArray>("item");

    // These kinds all have button options, whose captions get markers as well.
    for (const char *item : { "mQuiz1", "mQuiz6", "mQuiz7", "mQuiz8", "mQuiz10" })
        QTest::newRow(item) << QByteArray(item);
}

// Inserts markers after every step, as the theme would. The button captions must then read
// "&Start", "&Answer" and "&Question", and giving the right answer must still be judged correct
// with marked captions.
void TestCycle::acceleratorMarkers()
{
    QFETCH(QByteArray, item);

    TShownWindow opened;
    TfTavimo &window = *opened.window;
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(triggerMenuItem(&window, item.constData()));
    insertMarkers(window);
    // The window adds no marker of its own; this one is the one inserted before 'S'.
    QCOMPARE(actionButton(window)->text(), "&Start");

    TDialogDismisser dismisser;
    for (int question = 1; question <= QuestionsPerRun; ++question) {
        click(window);
        QCOMPARE(window.questionNumber(), question);
        insertMarkers(window);
        QCOMPARE(actionButton(window)->text(), "&Answer");
        QVERIFY(giveRightAnswer(window));
        click(window);
        QCOMPARE(verdict(window), Correct);
        insertMarkers(window);
        QCOMPARE(actionButton(window)->text(), "&Question");
    }
    // One end box after 20 right answers, and its text reports all 20 as right.
    QCOMPARE(dismisser.seen.size(), 1);
    QCOMPARE(dismisser.seen.first().text, endOfRunText(QuestionsPerRun));
}

QTEST_MAIN(TestCycle)
#include "tst_cycle.moc"
