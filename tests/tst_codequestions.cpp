// The codes and formulas quizzes (kinds 1 to 4), played through the window.

#include "play.h"
#include "quiz.h"
#include "testsupport.h"
#include "widgetsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>

namespace {

// What the test itself reads from the shipped file, to answer without
// asking the window.
struct TShippedEntry {
    // Upper-case letter byte taken from column 0 of a shipped line; fullRun types it as is for a
    // right answer and lower-cased for a wrong one.
    char letter;
    // Three-letter code from bytes 2 to 4, kept untrimmed, so a code with a blank keeps it.
    QString code3;
    // Molecular formula from bytes 20 to 29 with the blanks trimmed; kind 4 expects exactly this
    // text.
    QString formula;
};

// Reads the shipped file byte by byte as Latin-1 and keys each entry by its upper-cased name,
// because the window shows names in upper case (e.g. "ALANINE") and fullRun looks up the name it
// cuts out of the question. A name that appears twice keeps the later line.
QHash<QString, TShippedEntry> shippedByUpperName()
{
    QHash<QString, TShippedEntry> entries;
    for (const QByteArray &line : shippedData().split('\n')) {
        // Any piece shorter than 92 bytes is skipped, such as an empty piece after a final
        // newline, so mid() never reads past a short line.
        if (line.size() < 92)
            continue;
        const QString name = QString::fromLatin1(line.mid(6, 13).trimmed()).toUpper();
        entries.insert(name,
                       { line.at(0), QString::fromLatin1(line.mid(2, 3)),
                         QString::fromLatin1(line.mid(20, 10).trimmed()) });
    }
    return entries;
}

// Copies at most four strings into the TArray slots 0 to 3 and drops any beyond four, so a
// one-item list compares only slot 0 with a value and leaves the other slots as TArray holds them
// by default.
TArray answers(const QStringList &list)
{
    TArray array;
    for (int i = 0; i < list.size() && i < 4; ++i)
        array[i] = list[i];
    return array;
}

} // namespace

// QtTest runs each slot once for every row its matching _data slot adds and fetches that row's
// columns with QFETCH.
class TestCodeQuestions : public QObject {
    Q_OBJECT

private slots:
    void questionAndAnswers_data();
    void questionAndAnswers();
    void answerControlsReset_data();
    void answerControlsReset();
    void formulaShared_data();
    void formulaShared();
    void fullRun_data();
    void fullRun();
};

// Each row gives the quiz kind, extra data lines for the file, the scripted draws, the range of
// each draw and the question and answers the window must show. A range of 26 picks a letter and a
// range of 2 picks the molecular (0) or structural (1) formula in kind 3.
void TestCodeQuestions::questionAndAnswers_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<QByteArray>>("lines");
    QTest::addColumn<QList<int>>("script");
    QTest::addColumn<QList<int>>("requests");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("expected");

    // Mixed-case code and a name with a blank, a hyphen and a digit: the question upper-cases the
    // name ("ALPHA 2-GLY"), while kind 1 expects the code "gLy" as stored and kind 2 expects the
    // name as stored.
    const QByteArray gly = dataLine('G', "gLy", "alpha 2-gly", "C2H5NO2", "H2NCH2COOH", "7507",
                                    "very small", "LNUNNS");
    // "café-straß": toUpper() would turn the sharp s into "SS" and é into É.
    const QByteArray accented = dataLine('G', "Gl ", "caf\xc3\xa9-stra\xc3\x9f", "C2H5NO2",
                                         "H2NCH2COOH", "7507", "very small", "LNUNNS");
    // Builds a tryptophan line that differs only in its structural formula, so the three rows
    // below can test spellings of "Ph" other than the shipped one.
    const auto withStruct = [](const QByteArray &structFormula) {
        return dataLine('W', "Trp", "tryptophan", "C11H12N2O2", structFormula, "20423",
                        "very large", "RNUNOE");
    };

    QTest::newRow("1: name") << 1 << QList<QByteArray>() << QList<int> { pick('A') }
                             << QList<int> { 26 } << "What are the codes of amino acid ALANINE?"
                             << QStringList { "A", "Ala" };
    // B and Z are rejected and drawn again, each draw with range 26, until V gives a defined
    // letter; the request list must show all three draws.
    QTest::newRow("1: after undefined letters")
        << 1 << QList<QByteArray>() << QList<int> { pick('B'), pick('Z'), pick('V') }
        << QList<int> { 26, 26, 26 } << "What are the codes of amino acid VALINE?"
        << QStringList { "V", "Val" };
    QTest::newRow("1: blank, hyphen, digit; code as stored")
        << 1 << QList<QByteArray> { gly } << QList<int> { pick('G') } << QList<int> { 26 }
        << "What are the codes of amino acid ALPHA 2-GLY?" << QStringList { "G", "gLy" };
    QTest::newRow("1: bytes outside a-z; code with a blank")
        << 1 << QList<QByteArray> { accented } << QList<int> { pick('G') } << QList<int> { 26 }
        << QString::fromUtf8("What are the codes of amino acid CAF\xc3\xa9-STRA\xc3\x9f?")
        << QStringList { "G", "Gl " };
    QTest::newRow("2: letter") << 2 << QList<QByteArray>() << QList<int> { pick('K') }
                               << QList<int> { 26 } << "Which amino acid is coded by the letter K?"
                               << QStringList { "lysine" };
    QTest::newRow("2: name kept as stored")
        << 2 << QList<QByteArray> { gly } << QList<int> { pick('G') } << QList<int> { 26 }
        << "Which amino acid is coded by the letter G?" << QStringList { "alpha 2-gly" };
    QTest::newRow("3: draw 0, molecular formula")
        << 3 << QList<QByteArray>() << QList<int> { pick('L'), 0 } << QList<int> { 26, 2 }
        << "Which amino acid has the formula C6H13NO2?" << QStringList { "leucine" };
    QTest::newRow("3: draw 1, structural formula")
        << 3 << QList<QByteArray>() << QList<int> { pick('L'), 1 } << QList<int> { 26, 2 }
        << "Which amino acid has the formula (CH3)2CHCH2CH(NH2)COOH?" << QStringList { "leucine" };
    // After J, O and M are drawn, only the formula draw of range 2 follows, so it is the fourth
    // request.
    QTest::newRow("3: draw after rejected letters")
        << 3 << QList<QByteArray>() << QList<int> { pick('J'), pick('O'), pick('M'), 1 }
        << QList<int> { 26, 26, 26, 2 } << "Which amino acid has the formula CH3S(CH2)2CH(NH2)COOH?"
        << QStringList { "methionine" };
    // With draw 1, a shipped structural formula containing "Ph" is not shown; the molecular one
    // (C9H11NO2) takes its place, as with tyrosine below.
    QTest::newRow("3: draw 1, Ph at the start")
        << 3 << QList<QByteArray>() << QList<int> { pick('F'), 1 } << QList<int> { 26, 2 }
        << "Which amino acid has the formula C9H11NO2?" << QStringList { "phenylalanine" };
    QTest::newRow("3: draw 1, Ph inside")
        << 3 << QList<QByteArray>() << QList<int> { pick('Y'), 1 } << QList<int> { 26, 2 }
        << "Which amino acid has the formula C9H11NO3?" << QStringList { "tyrosine" };
    QTest::newRow("3: draw 0, Ph")
        << 3 << QList<QByteArray>() << QList<int> { pick('W'), 0 } << QList<int> { 26, 2 }
        << "Which amino acid has the formula C11H12N2O2?" << QStringList { "tryptophan" };
    // Only the exact spelling "Ph" triggers the swap: "ph", "PH" and "pH" are shown as stored even
    // at draw 1.
    QTest::newRow("3: draw 1, ph")
        << 3 << QList<QByteArray> { withStruct("ph-NH-CH=C-CH2CH(NH2)COOH") }
        << QList<int> { pick('W'), 1 } << QList<int> { 26, 2 }
        << "Which amino acid has the formula ph-NH-CH=C-CH2CH(NH2)COOH?"
        << QStringList { "tryptophan" };
    QTest::newRow("3: draw 1, PH")
        << 3 << QList<QByteArray> { withStruct("PH-NH-CH=C-CH2CH(NH2)COOH") }
        << QList<int> { pick('W'), 1 } << QList<int> { 26, 2 }
        << "Which amino acid has the formula PH-NH-CH=C-CH2CH(NH2)COOH?"
        << QStringList { "tryptophan" };
    QTest::newRow("3: draw 1, pH")
        << 3 << QList<QByteArray> { withStruct("HOOC-pH") } << QList<int> { pick('W'), 1 }
        << QList<int> { 26, 2 } << "Which amino acid has the formula HOOC-pH?"
        << QStringList { "tryptophan" };
    QTest::newRow("4: name") << 4 << QList<QByteArray>() << QList<int> { pick('M') }
                             << QList<int> { 26 } << "What is the formula of amino acid METHIONINE?"
                             << QStringList { "C5H11NO2S" };
    QTest::newRow("4: bytes outside a-z")
        << 4 << QList<QByteArray> { accented } << QList<int> { pick('G') } << QList<int> { 26 }
        << QString::fromUtf8("What is the formula of amino acid CAF\xc3\xa9-STRA\xc3\x9f?")
        << QStringList { "C2H5NO2" };
}

// The window is opened on the shipped data plus the row's lines, and the scripted draws decide the
// first question. Rows expect the added line to be the one asked for its letter.
void TestCodeQuestions::questionAndAnswers()
{
    QFETCH(int, kind);
    QFETCH(QList<QByteArray>, lines);
    QFETCH(QList<int>, script);
    QFETCH(QList<int>, requests);
    QFETCH(QString, question);
    QFETCH(QStringList, expected);

    TOpenWindow quiz(shippedWith(lines));
    TfTavimo &window = *quiz.window;
    QVERIFY(quiz.askFirstQuestion(TQuizKind(kind), script));

    QCOMPARE(questionText(window), question);
    // answers() pads the expected list to the window's four slots, so any unused slot must also
    // match.
    QCOMPARE(window.expectedAnswers(), answers(expected));
    // Checks that the whole script was consumed with the listed ranges in order, so an extra or
    // missing draw fails the row.
    CHECK_DRAWS_USED_SCRIPT(quiz.random, requests);
}

void TestCodeQuestions::answerControlsReset_data()
{
    QTest::addColumn<int>("kind");
    for (int kind = 1; kind <= 4; ++kind)
        QTest::addRow("kind %d", kind) << kind;
}

// For three questions in a row, checks that a new question clears what was typed or chosen for the
// previous one and puts focus back on the first answer control.
void TestCodeQuestions::answerControlsReset()
{
    QFETCH(int, kind);
    TOpenWindow quiz(shippedData());
    TfTavimo &window = *quiz.window;
    // The window must be shown and active, or the focus checks below would never pass.
    window.show();
    // Focus goes only to an active window.
    QVERIFY(activate(window));
    auto *edCode1 = control<QLineEdit>(window, "edCode1");
    auto *edCode3 = control<QLineEdit>(window, "edCode3");
    auto *edFormula = control<QLineEdit>(window, "edFormula");
    auto *list = control<QComboBox>(window, "cobAminoAcids");
    QPushButton *btAction = actionButton(window);
    QVERIFY(chooseKind(window, TQuizKind(kind)));

    for (int question = 1; question <= 3; ++question) {
        // The first click asks a question; the second click, after the answer is entered, grades
        // it, and the button must then read "Question" again.
        clickAction(window);
        switch (kind) {
        case 1:
            QCOMPARE(edCode1->text(), QString());
            QCOMPARE(edCode3->text(), QString());
            QTRY_COMPARE(QApplication::focusWidget(), edCode1);
            QTest::keyClicks(edCode1, QStringLiteral("Q"));
            QTest::keyClicks(edCode3, QStringLiteral("Xyz"));
            // Focus is moved away from the first field so that the next question has to move it
            // back to edCode1.
            edCode3->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), edCode3);
            break;
        case 4:
            QCOMPARE(edFormula->text(), QString());
            QTRY_COMPARE(QApplication::focusWidget(), edFormula);
            QTest::keyClicks(edFormula, QStringLiteral("C9H9"));
            // Focus is moved onto the button so the next question must return it to edFormula.
            btAction->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), btAction);
            break;
        default:
            QCOMPARE(list->currentIndex(), 0);
            QCOMPARE(list->currentText(), QStringLiteral("alanine"));
            // Chooses index 6, 7 or 8 so the list is away from index 0 before the next question,
            // which must reset it to "alanine".
            list->setCurrentIndex(5 + question);
            break;
        }
        clickAction(window);
        QCOMPARE(btAction->text(), QStringLiteral("Question"));
    }
}

// Kind 3 answered from the list. A chosen acid counts as right when the formula shown for it
// matches the one asked, even if it is not the drawn acid; the expected answer stays the drawn
// name either way.
void TestCodeQuestions::formulaShared_data()
{
    QTest::addColumn<QList<QByteArray>>("lines");
    QTest::addColumn<QList<int>>("script");
    QTest::addColumn<QString>("chosen"); // empty: the list is left as it is
    QTest::addColumn<QString>("drawn");
    QTest::addColumn<QString>("verdict");

    const QString wrongLeucine = falseAnswer(QStringLiteral("leucine"));
    // Valine given leucine's structural formula, its molecular one unchanged.
    const QList<QByteArray> valineLikeLeucine = { dataLine(
        'V', "Val", "valine", "C5H11NO2", "(CH3)2CHCH2CH(NH2)COOH", "11715", "medium", "LNUNOE") };

    // Leucine and isoleucine share the molecular formula C6H13NO2, so with draw 0 either choice is
    // correct; with draw 1 their structural formulas differ and the choice is wrong.
    QTest::newRow("isoleucine asked, leucine chosen")
        << QList<QByteArray>() << QList<int> { pick('I'), 0 } << "leucine"
        << "isoleucine" << Correct;
    QTest::newRow("leucine asked, isoleucine chosen")
        << QList<QByteArray>() << QList<int> { pick('L'), 0 } << "isoleucine"
        << "leucine" << Correct;
    QTest::newRow("leucine asked, leucine chosen")
        << QList<QByteArray>() << QList<int> { pick('L'), 0 } << "leucine"
        << "leucine" << Correct;
    QTest::newRow("structural formulas differ")
        << QList<QByteArray>() << QList<int> { pick('L'), 1 } << "isoleucine"
        << "leucine" << wrongLeucine;
    QTest::newRow("other formula") << QList<QByteArray>() << QList<int> { pick('L'), 0 } << "valine"
                                   << "leucine" << wrongLeucine;
    // An untouched list stays on its first item, alanine, so it is correct only when alanine is
    // asked.
    QTest::newRow("list untouched, first item asked")
        << QList<QByteArray>() << QList<int> { pick('A'), 1 } << QString() << "alanine" << Correct;
    QTest::newRow("list untouched") << QList<QByteArray>() << QList<int> { pick('L'), 0 }
                                    << QString() << "leucine" << wrongLeucine;
    // Valine is given leucine's structural formula but keeps C5H11NO2, so choosing it is right
    // with draw 1 and wrong with draw 0.
    QTest::newRow("same structural formula shown")
        << valineLikeLeucine << QList<int> { pick('L'), 1 } << "valine"
        << "leucine" << Correct;
    QTest::newRow("same structural formula, molecular shown")
        << valineLikeLeucine << QList<int> { pick('L'), 0 } << "valine"
        << "leucine" << wrongLeucine;
    // Phenylalanine at draw 1 is asked as C9H11NO2 because of the Ph swap, and tyrosine's C9H11NO3
    // does not match it.
    QTest::newRow("Ph formula asked by its molecular one")
        << QList<QByteArray>() << QList<int> { pick('F'), 1 } << "tyrosine"
        << "phenylalanine" << falseAnswer(QStringLiteral("phenylalanine"));
}

void TestCodeQuestions::formulaShared()
{
    QFETCH(QList<QByteArray>, lines);
    QFETCH(QList<int>, script);
    QFETCH(QString, chosen);
    QFETCH(QString, drawn);
    QFETCH(QString, verdict);

    TOpenWindow quiz(shippedWith(lines));
    TfTavimo &window = *quiz.window;
    QVERIFY(quiz.askFirstQuestion("mQuiz3", script));
    if (!chosen.isEmpty()) {
        auto *list = control<QComboBox>(window, "cobAminoAcids");
        const int index = list->findText(chosen);
        QVERIFY(index >= 0);
        list->setCurrentIndex(index);
    }
    clickAction(window);

    QCOMPARE(::verdict(window), verdict);
    // correctCount rises by one only on a correct verdict.
    QCOMPARE(window.correctCount(), verdict == Correct ? 1 : 0);
    QCOMPARE(window.expectedAnswers(), answers({ drawn }));
}

// Each score equals the right answers times 5, e.g. 13 → 65 and 1 → 5, so 20 right give 100.
void TestCodeQuestions::fullRun_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("rightAnswers");
    QTest::addColumn<int>("score");

    for (const int kind : { 1, 4 }) {
        QTest::addRow("%d: all right", kind) << kind << 20 << 100;
        QTest::addRow("%d: all wrong", kind) << kind << 0 << 0;
        QTest::addRow("%d: 13 right", kind) << kind << 13 << 65;
        QTest::addRow("%d: one right", kind) << kind << 1 << 5;
    }
}

// Plays a whole clock-seeded run with no script. The test reads each question, looks up the named
// acid in the shipped file and types its answer. The first rightAnswers questions are answered
// right and the rest are lower-cased, which the window must grade as wrong. The run then has to
// end with the summary dialog and a disabled action button.
void TestCodeQuestions::fullRun()
{
    QFETCH(int, kind);
    QFETCH(int, rightAnswers);
    QFETCH(int, score);

    const TClockSeededWindow opened;
    TfTavimo &window = *opened.window;
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *edCode1 = control<QLineEdit>(window, "edCode1");
    auto *edCode3 = control<QLineEdit>(window, "edCode3");
    auto *edFormula = control<QLineEdit>(window, "edFormula");
    const QHash<QString, TShippedEntry> shipped = shippedByUpperName();
    QVERIFY(chooseKind(window, TQuizKind(kind)));

    const QString prefix = kind == 1 ? QStringLiteral("What are the codes of amino acid ")
                                     : QStringLiteral("What is the formula of amino acid ");
    QSet<QString> asked;
    // None opens before the end of the run.
    TDialogCloser end;
    for (int question = 1; question <= QuestionsPerRun; ++question) {
        clickAction(window);
        const QString text = questionText(window);
        QVERIFY2(text.startsWith(prefix) && text.endsWith(QLatin1Char('?')), qPrintable(text));
        // Cuts off the prefix and the final '?', e.g. "What is the formula of amino acid
        // METHIONINE?" gives "METHIONINE", the key used by shippedByUpperName.
        const QString name = text.mid(prefix.size(), text.size() - prefix.size() - 1);
        QVERIFY2(shipped.contains(name), qPrintable(name));
        // Collected to prove at the end that no acid is asked twice in a run.
        asked.insert(name);

        const TShippedEntry entry = shipped.value(name);
        const QString letter(QChar::fromLatin1(entry.letter));
        const bool right = question <= rightAnswers;
        QString correction;
        if (kind == 1) {
            // A lower-cased letter is the wrong answer, while the code is still typed correctly,
            // so a wrong verdict comes from the letter alone.
            QTest::keyClicks(edCode1, right ? letter : letter.toLower());
            QTest::keyClicks(edCode3, entry.code3);
            // Expected correction text joins letter and code with " ; ", e.g. "A ; Ala".
            correction = letter + QStringLiteral(" ; ") + entry.code3;
        } else {
            QTest::keyClicks(edFormula, right ? entry.formula : entry.formula.toLower());
            correction = entry.formula;
        }
        clickAction(window);

        QCOMPARE(verdict(window), right ? Correct : falseAnswer(correction));
        // The count grows with each right answer until rightAnswers is reached, then stays there.
        QCOMPARE(window.correctCount(), qMin(question, rightAnswers));
    }

    QCOMPARE(asked.size(), QuestionsPerRun);
    // The closer, set up before the loop, must have seen and closed the end-of-run dialog by now.
    QTRY_VERIFY(end.closed());
    QCOMPARE(end.seen.title, QStringLiteral("End of quiz"));
    QCOMPARE(end.seen.text, endOfRunText(rightAnswers, score));
    // Once a run ends, the action button is disabled, so no further question can be asked.
    QVERIFY(!actionButton(window)->isEnabled());
}

QTEST_MAIN(TestCodeQuestions)
#include "tst_codequestions.moc"
