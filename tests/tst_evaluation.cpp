// Reading the answer controls and judging answers of every quiz kind.

#include "play.h"
#include "quiz.h"
#include "testsupport.h"
#include "widgetsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Every answer control and label the student sees, with what it shows, and
// the expected answers; the verdict line and the action button left out.
QStringList windowState(TfTavimo &window)
{
    // Each entry reads "name shown|hidden x,y text", e.g. "rbSelect1 shown x,y medium [x]";
    // widgets of other types are skipped.
    QStringList state;
    for (QWidget *widget : window.findChildren<QWidget *>()) {
        const QString name = widget->objectName();
        // These two are left out because judging is expected to change them.
        if (name == QLatin1String("edEval") || name == QLatin1String("btAction"))
            continue;
        QString text;
        if (auto *label = qobject_cast<QLabel *>(widget))
            text = label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            text = button->text() + (button->isChecked() ? " [x]" : " [ ]");
        else if (auto *edit = qobject_cast<QLineEdit *>(widget))
            text = edit->text();
        else if (auto *list = qobject_cast<QComboBox *>(widget))
            text = list->currentText();
        else
            continue;
        state << QStringLiteral("%1 %2 %3,%4 %5")
                     .arg(name, widget->isHidden() ? "hidden" : "shown")
                     .arg(widget->x())
                     .arg(widget->y())
                     .arg(text);
    }
    // The expected answers are included, so judging must not change them either.
    state << strings(window.expectedAnswers());
    return state;
}

// Puts the answer into the controls of the kind as a student would: codes
// or a formula typed, a name chosen, the option with a caption checked, or
// check boxes ticked by a mask like "1010". An empty list leaves them alone.
bool giveAnswer(TfTavimo &window, int kind, const QStringList &answer)
{
    // Returns true at once, leaving the controls as the question set them.
    if (answer.isEmpty())
        return true;
    switch (kind) {
    case 1:
        // value() gives an empty string for a missing entry, so a one-item list leaves the
        // three-letter edit empty.
        control<QLineEdit>(window, "edCode1")->setText(answer.value(0));
        control<QLineEdit>(window, "edCode3")->setText(answer.value(1));
        return true;
    case 2:
    case 3: {
        auto *list = control<QComboBox>(window, "cobAminoAcids");
        // findText gives -1 for a name not in the list; setCurrentIndex(-1) then clears the choice
        // and false is returned.
        const int index = list->findText(answer[0]);
        list->setCurrentIndex(index);
        return index >= 0;
    }
    case 4:
        control<QLineEdit>(window, "edFormula")->setText(answer[0]);
        return true;
    case 9:
        // Mask "1010" ticks cbSelect1 and cbSelect3; the mask needs at least four characters.
        for (int i = 0; i < 4; ++i) {
            auto *box =
                control<QCheckBox>(window, qPrintable(QStringLiteral("cbSelect%1").arg(i + 1)));
            box->setChecked(answer[0].at(i) == QLatin1Char('1'));
        }
        return true;
    default:
        // Clicks the first visible option whose caption equals the answer exactly. It returns
        // false if none matches, and it only compares raw captions, so it does not handle
        // accelerator markers.
        for (QRadioButton *button : window.findChildren<QRadioButton *>()) {
            if (button->isVisible() && button->text() == answer[0]) {
                button->click();
                return button->isChecked();
            }
        }
        return false;
    }
}

// Creates four radio buttons captioned "one" to "four", owned by parent. The i-th character of
// `visible` and of `checked` ('1' or '0') sets that button's state.
void makeRadioButtons(QWidget *parent, std::array<QRadioButton *, 4> &buttons,
                      const QString &visible, const QString &checked)
{
    static const char *const captions[] = { "one", "two", "three", "four" };
    for (int i = 0; i < 4; ++i) {
        buttons[i] = new QRadioButton(QString::fromLatin1(captions[i]), parent);
        // Lets the test check several at once, which an exclusive group
        // would refuse.
        buttons[i]->setAutoExclusive(false);
        buttons[i]->setChecked(checked.at(i) == QLatin1Char('1'));
        // Hidden buttons stay hidden when the parent is shown; the others become visible with it.
        buttons[i]->setVisible(visible.at(i) == QLatin1Char('1'));
    }
}

} // namespace

// Each private slot is one test; a slot ending in _data supplies the rows for the slot of the same
// name.
class TestEvaluation : public QObject {
    Q_OBJECT

private slots:
    void selectedRadioText_data();
    void selectedRadioText();
    void checkBoxStates_data();
    void checkBoxStates();
    void judging_data();
    void judging();
    void emptyThreeLetterCode_data();
    void emptyThreeLetterCode();
    void hiddenCheckedOption();
    void codesUntrimmed_data();
    void codesUntrimmed();
    void plainCaption_data();
    void plainCaption();
};

// text is the caption SelectedRadioText should give: the last visible checked option, or empty if
// none.
void TestEvaluation::selectedRadioText_data()
{
    QTest::addColumn<QString>("visible");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QString>("text");

    QTest::newRow("none checked") << "1111"
                                  << "0000" << QString();
    QTest::newRow("one checked") << "1111"
                                 << "0100"
                                 << "two";
    QTest::newRow("first checked") << "1111"
                                   << "1000"
                                   << "one";
    // Options one and three are both checked and "three" wins, so the search keeps the last match.
    QTest::newRow("last of two wins") << "1111"
                                      << "1010"
                                      << "three";
    QTest::newRow("all checked") << "1111"
                                 << "1111"
                                 << "four";
    // Only the hidden fourth option is checked, which gives no text: hidden options never count.
    QTest::newRow("hidden checked") << "1110"
                                    << "0001" << QString();
    QTest::newRow("hidden one after a visible one") << "1101"
                                                    << "0110"
                                                    << "two";
    // The first option is checked but hidden, so the checked visible fourth option gives "four".
    QTest::newRow("hidden one before a visible one") << "0111"
                                                     << "1001"
                                                     << "four";
    QTest::newRow("all hidden, all checked") << "0000"
                                             << "1111" << QString();
}

void TestEvaluation::selectedRadioText()
{
    QFETCH(QString, visible);
    QFETCH(QString, checked);
    QFETCH(QString, text);

    QWidget parent;
    // The braces set all four pointers to null before makeRadioButtons fills them.
    TRadioButtons buttons {};
    makeRadioButtons(&parent, buttons, visible, checked);
    // isVisible is true only once the parent is shown, so the window must be exposed before any
    // option can count.
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));

    QCOMPARE(SelectedRadioText(buttons), text);
}

// states is one "true" or "false" per box, in order.
void TestEvaluation::checkBoxStates_data()
{
    QTest::addColumn<QString>("visible");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QStringList>("states");

    QTest::newRow("none checked") << "1111"
                                  << "0000" << QStringList { "false", "false", "false", "false" };
    QTest::newRow("two checked") << "1111"
                                 << "1010" << QStringList { "true", "false", "true", "false" };
    QTest::newRow("all checked") << "1111"
                                 << "1111" << QStringList { "true", "true", "true", "true" };
    // Boxes 1 and 2 are checked while 1 is hidden and 2 shown; both read "true", so visibility
    // does not matter here.
    QTest::newRow("hidden ones count")
        << "0101"
        << "1100" << QStringList { "true", "true", "false", "false" };
}

void TestEvaluation::checkBoxStates()
{
    QFETCH(QString, visible);
    QFETCH(QString, checked);
    QFETCH(QStringList, states);

    QWidget parent;
    TCheckBoxes boxes {};
    for (int i = 0; i < 4; ++i) {
        // Owned by parent and deleted with it.
        boxes[i] = new QCheckBox(QStringLiteral("box"), &parent);
        boxes[i]->setChecked(checked.at(i) == QLatin1Char('1'));
        boxes[i]->setVisible(visible.at(i) == QLatin1Char('1'));
    }
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));

    QCOMPARE(strings(CheckBoxStates(boxes)), states);
}

// script holds the scripted draws, starting with pick for the asked letter. For kinds 6 and 8 the
// second draw picks the sub-question, as the row names show. verdict is the exact text of the
// verdict line.
void TestEvaluation::judging_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<int>>("script");
    QTest::addColumn<QStringList>("answer");
    QTest::addColumn<QString>("verdict");

    const QList<int> alanine = { pick('A') };
    // The false verdict for kind 1 names both codes joined by " ; ".
    const QString alanineCodes = falseAnswer(QStringLiteral("A ; Ala"));
    QTest::newRow("1: both codes right") << 1 << alanine << QStringList { "A", "Ala" } << Correct;
    // Codes are compared case-sensitively, so "a", "ALA" and "ala" all fail.
    QTest::newRow("1: one-letter code in lower case")
        << 1 << alanine << QStringList { "a", "Ala" } << alanineCodes;
    QTest::newRow("1: three-letter code in capitals")
        << 1 << alanine << QStringList { "A", "ALA" } << alanineCodes;
    QTest::newRow("1: three-letter code in lower case")
        << 1 << alanine << QStringList { "A", "ala" } << alanineCodes;
    QTest::newRow("1: three-letter code missing")
        << 1 << alanine << QStringList { "A", "" } << alanineCodes;
    QTest::newRow("1: one-letter code missing")
        << 1 << alanine << QStringList { "", "Ala" } << alanineCodes;
    // An empty list leaves the edits empty, which is judged false.
    QTest::newRow("1: nothing typed") << 1 << alanine << QStringList() << alanineCodes;

    QTest::newRow("2: right name")
        << 2 << QList<int> { pick('K') } << QStringList { "lysine" } << Correct;
    QTest::newRow("2: wrong name") << 2 << QList<int> { pick('K') } << QStringList { "leucine" }
                                   << falseAnswer(QStringLiteral("lysine"));
    // The list starts on alanine, so leaving it untouched is right when alanine is asked and wrong
    // when lysine is.
    QTest::newRow("2: list untouched, first item asked")
        << 2 << alanine << QStringList() << Correct;
    QTest::newRow("2: list untouched")
        << 2 << QList<int> { pick('K') } << QStringList() << falseAnswer(QStringLiteral("lysine"));

    QTest::newRow("4: right formula") << 4 << alanine << QStringList { "C3H7NO2" } << Correct;
    QTest::newRow("4: lower case")
        << 4 << alanine << QStringList { "c3h7no2" } << falseAnswer(QStringLiteral("C3H7NO2"));
    // The formula is not trimmed, so a trailing blank makes the answer false.
    QTest::newRow("4: trailing blank")
        << 4 << alanine << QStringList { "C3H7NO2 " } << falseAnswer(QStringLiteral("C3H7NO2"));
    QTest::newRow("4: empty") << 4 << alanine << QStringList()
                              << falseAnswer(QStringLiteral("C3H7NO2"));

    struct TSize {
        char letter;
        const char *size;
        const char *rightCaption;
    };
    // "very small" and "small" share the "(very) small" option and "large" and "very large" share
    // "(very) large", while a false verdict names the exact size.
    const TSize sizes[] = { { 'A', "very small", "(very) small" },
                            { 'C', "small", "(very) small" },
                            { 'E', "medium", "medium" },
                            { 'I', "large", "(very) large" },
                            { 'F', "very large", "(very) large" } };
    for (const TSize &size : sizes) {
        for (const char *caption : { "(very) small", "medium", "(very) large" }) {
            const bool right = qstrcmp(caption, size.rightCaption) == 0;
            // Five sizes times three captions gives 15 rows, one right per size.
            QTest::addRow("6: %s, %s", size.size, caption)
                << 6 << QList<int> { pick(size.letter), 0 } << QStringList { caption }
                << (right ? Correct : falseAnswer(QString::fromLatin1(size.size)));
        }
    }
    QTest::newRow("6: size, nothing checked") << 6 << QList<int> { pick('A'), 0 } << QStringList()
                                              << falseAnswer(QStringLiteral("very small"));

    // Captions 89.09 (alanine), 121.15 (cysteine), 133.1 (aspartic acid).
    const QList<int> weights = { pick('A'), 1, 0, pick('C'), pick('D'), 1, 2 };
    QTest::newRow("6: right weight") << 6 << weights << QStringList { "89.09" } << Correct;
    QTest::newRow("6: wrong weight")
        << 6 << weights << QStringList { "133.1" } << falseAnswer(QStringLiteral("89.09"));
    QTest::newRow("6: weight, nothing checked")
        << 6 << weights << QStringList() << falseAnswer(QStringLiteral("89.09"));

    // Alanine: aromatic, aliphatic, cyclic, sulfuric.
    const QList<int> sideChain = { pick('A'), 1, 2, 3, 1, 0, 2, 3 };
    QTest::newRow("7: right class") << 7 << sideChain << QStringList { "aliphatic" } << Correct;
    QTest::newRow("7: wrong class in the fourth option")
        << 7 << sideChain << QStringList { "sulfuric" } << falseAnswer(QStringLiteral("aliphatic"));
    QTest::newRow("7: nothing checked")
        << 7 << sideChain << QStringList() << falseAnswer(QStringLiteral("aliphatic"));

    QTest::newRow("8: right polarity/charge")
        << 8 << QList<int> { pick('K'), 0 } << QStringList { "positive" } << Correct;
    QTest::newRow("8: wrong polarity/charge in the fourth option")
        << 8 << QList<int> { pick('K'), 0 } << QStringList { "uncharged polar" }
        << falseAnswer(QStringLiteral("positive"));
    QTest::newRow("8: right hydropathy")
        << 8 << QList<int> { pick('K'), 1 } << QStringList { "hydrophilic" } << Correct;
    QTest::newRow("8: wrong hydropathy")
        << 8 << QList<int> { pick('K'), 1 } << QStringList { "neutral" }
        << falseAnswer(QStringLiteral("hydrophilic"));
    // Glycine is asked here, so the expected hydropathy is "neutral".
    QTest::newRow("8: hydropathy, nothing checked")
        << 8 << QList<int> { pick('G'), 1 } << QStringList()
        << falseAnswer(QStringLiteral("neutral"));

    // Polarity, "polar": none, the first and third, or all four of them.
    const QList<int> nonePolar = { pick('A'), 0, 0, pick('A'), pick('F'), pick('G'), pick('I') };
    const QList<int> somePolar = { pick('A'), 0, 0, pick('C'), pick('A'), pick('D'), pick('F') };
    const QList<int> allPolar = { pick('A'), 0, 0, pick('C'), pick('D'), pick('E'), pick('H') };
    // falseSelection lists the numbers of the options that should be ticked, or "none".
    QTest::newRow("9: none expected, none checked")
        << 9 << nonePolar << QStringList { "0000" } << Correct;
    QTest::newRow("9: none expected, one checked")
        << 9 << nonePolar << QStringList { "0100" } << falseSelection(QStringLiteral("none"));
    QTest::newRow("9: none expected, all checked")
        << 9 << nonePolar << QStringList { "1111" } << falseSelection(QStringLiteral("none"));
    QTest::newRow("9: 1 and 3 expected and checked")
        << 9 << somePolar << QStringList { "1010" } << Correct;
    QTest::newRow("9: 1 and 3 expected, 1 checked")
        << 9 << somePolar << QStringList { "1000" } << falseSelection(QStringLiteral("1, 3"));
    QTest::newRow("9: 1 and 3 expected, 2 and 4 checked")
        << 9 << somePolar << QStringList { "0101" } << falseSelection(QStringLiteral("1, 3"));
    QTest::newRow("9: 1 and 3 expected, all checked")
        << 9 << somePolar << QStringList { "1111" } << falseSelection(QStringLiteral("1, 3"));
    // The boxes are left as the question set them, and that is not "1010".
    QTest::newRow("9: 1 and 3 expected, none checked")
        << 9 << somePolar << QStringList() << falseSelection(QStringLiteral("1, 3"));
    QTest::newRow("9: all expected and checked")
        << 9 << allPolar << QStringList { "1111" } << Correct;
    QTest::newRow("9: all expected, three checked")
        << 9 << allPolar << QStringList { "1101" } << falseSelection(QStringLiteral("1, 2, 3, 4"));

    QTest::newRow("10: right requirement")
        << 10 << QList<int> { pick('H') } << QStringList { "essential" } << Correct;
    QTest::newRow("10: wrong requirement")
        << 10 << QList<int> { pick('H') } << QStringList { "semi-essential" }
        << falseAnswer(QStringLiteral("essential"));
    QTest::newRow("10: nothing checked") << 10 << QList<int> { pick('C') } << QStringList()
                                         << falseAnswer(QStringLiteral("semi-essential"));
}

// Chooses the kind, scripts the draws and asks one question, which must use every draw. It then
// gives the answer and snapshots the window, and clicking Answer must change only the verdict and
// the count.
void TestEvaluation::judging()
{
    QFETCH(int, kind);
    QFETCH(QList<int>, script);
    QFETCH(QStringList, answer);
    QFETCH(QString, verdict);

    TShownWindow quiz(shippedData());
    TfTavimo &window = *quiz.window;
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(chooseKind(window, TQuizKind(kind)));
    quiz.random.script(script);
    QPushButton *btAction = actionButton(window);
    btAction->click();
    QCOMPARE(quiz.random.remaining(), 0);
    QVERIFY(giveAnswer(window, kind, answer));

    const QStringList before = windowState(window);
    btAction->click();

    QCOMPARE(control<QLineEdit>(window, "edEval")->text(), verdict);
    QCOMPARE(window.correctCount(), verdict == Correct ? 1 : 0);
    QCOMPARE(windowState(window), before);
    // Judging makes no draw: the requests still match the script in number.
    QCOMPARE(quiz.random.requests.size(), script.size());
}

void TestEvaluation::emptyThreeLetterCode_data()
{
    QTest::addColumn<QString>("code1");
    QTest::addColumn<QString>("code3");
    QTest::addColumn<QString>("verdict");

    // With an empty stored three-letter code only the letter is judged: "K" passes with "Lys" or
    // with nothing, and "k" fails with a verdict naming only "K".
    QTest::newRow("right letter, any code") << "K"
                                            << "Lys" << Correct;
    QTest::newRow("right letter, no code") << "K" << QString() << Correct;
    QTest::newRow("wrong letter") << "k"
                                  << "" << falseAnswer(QStringLiteral("K"));
}

// A line cut short after its letter leaves its entry with an empty name and
// an empty three-letter code, as the reader keeps what it read before the
// weight failed.
void TestEvaluation::emptyThreeLetterCode()
{
    QFETCH(QString, code1);
    QFETCH(QString, code3);
    QFETCH(QString, verdict);

    // Created before the window, so it catches and closes the box about the cut-short line while
    // the table loads.
    TDialogCloser loadFailure(QMessageBox::Ok);
    TShownWindow quiz(shippedData() + "K\n");
    TfTavimo &window = *quiz.window;
    QTRY_VERIFY(loadFailure.closed());
    QCOMPARE(window.aminoAcids()['K'].Code3, QString());

    QVERIFY(triggerMenuItem(&window, "mQuiz1"));
    quiz.random.script({ pick('K') });
    clickAction(window);
    // The expected answers are the letter and three empty strings.
    QCOMPARE(strings(window.expectedAnswers()), QStringList({ "K", "", "", "" }));
    QVERIFY(giveAnswer(window, 1, { code1, code3 }));
    clickAction(window);

    QCOMPARE(control<QLineEdit>(window, "edEval")->text(), verdict);
    QCOMPARE(window.correctCount(), verdict == Correct ? 1 : 0);
}

// A fourth option checked for a polarity/charge question stays checked when
// the hydropathy question hides it, and must not count as an answer.
void TestEvaluation::hiddenCheckedOption()
{
    TShownWindow quiz(shippedData());
    TfTavimo &window = *quiz.window;
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QPushButton *btAction = actionButton(window);
    auto *rbSelect4 = control<QRadioButton>(window, "rbSelect4");
    QVERIFY(triggerMenuItem(&window, "mQuiz8"));
    // Cysteine with draw 0 asks polarity/charge; alanine with draw 1 asks hydropathy.
    quiz.random.script({ pick('C'), 0, pick('A'), 1 });

    btAction->click();
    // For cysteine the right option, "uncharged polar", is the fourth one, rbSelect4.
    QVERIFY(giveAnswer(window, 8, { "uncharged polar" }));
    btAction->click();
    QCOMPARE(control<QLineEdit>(window, "edEval")->text(), Correct);

    btAction->click();
    QVERIFY(rbSelect4->isHidden());
    QVERIFY(rbSelect4->isChecked());
    btAction->click();
    // The hidden option still checked is ignored, so the verdict is false and names "hydrophobic".
    QCOMPARE(control<QLineEdit>(window, "edEval")->text(),
             falseAnswer(QStringLiteral("hydrophobic")));
    QCOMPARE(window.correctCount(), 1);
    // Judging leaves the hidden option checked.
    QVERIFY(rbSelect4->isChecked());
}

void TestEvaluation::codesUntrimmed_data()
{
    QTest::addColumn<QString>("code3");
    QTest::addColumn<QString>("verdict");

    // The stored code is "Gl " with a trailing blank; only that exact text is right, and the false
    // verdict shows the blank too.
    QTest::newRow("with the blank") << "Gl " << Correct;
    QTest::newRow("blank dropped") << "Gl" << falseAnswer(QStringLiteral("E ; Gl "));
    QTest::newRow("blank in front") << " Gl" << falseAnswer(QStringLiteral("E ; Gl "));
}

// A stored three-letter code is compared as it stands, blanks and all.
void TestEvaluation::codesUntrimmed()
{
    QFETCH(QString, code3);
    QFETCH(QString, verdict);

    QByteArray glutamate;
    // The last line that starts with 'E' is kept.
    for (const QByteArray &line : shippedData().split('\n'))
        if (line.startsWith('E'))
            glutamate = line;
    QVERIFY(!glutamate.isEmpty());
    // Overwrites the three bytes from index 2 with "Gl "; the check of expectedAnswers()[1] below
    // confirms that these bytes were the three-letter code.
    glutamate.replace(2, 3, "Gl ");
    TShownWindow quiz(shippedWith({ glutamate }));
    TfTavimo &window = *quiz.window;
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(triggerMenuItem(&window, "mQuiz1"));
    quiz.random.script({ pick('E') });
    clickAction(window);
    QCOMPARE(window.expectedAnswers()[1], "Gl ");
    QVERIFY(giveAnswer(window, 1, { "E", code3 }));
    // The edit keeps the blanks as typed, so the judge sees code3 unchanged.
    QCOMPARE(control<QLineEdit>(window, "edCode3")->text(), code3);
    clickAction(window);

    QCOMPARE(control<QLineEdit>(window, "edEval")->text(), verdict);
}

void TestEvaluation::plainCaption_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("plain");

    // A single '&' is dropped, "&&" reads back as one '&', and a lone '&' at the end is dropped.
    QTest::newRow("no marker") << "medium"
                               << "medium";
    QTest::newRow("marker in front") << "&Start"
                                     << "Start";
    QTest::newRow("marker inside") << "Ans&wer"
                                   << "Answer";
    QTest::newRow("marker before a digit") << "8&9.09"
                                           << "89.09";
    QTest::newRow("escaped ampersand") << "R&&D"
                                       << "R&D";
    QTest::newRow("marker and escaped ampersand") << "&R&&D"
                                                  << "R&D";
    QTest::newRow("lone marker at the end") << "end&"
                                            << "end";
    QTest::newRow("empty") << QString() << QString();
}

void TestEvaluation::plainCaption()
{
    QFETCH(QString, caption);
    QFETCH(QString, plain);

    // The constructor stores the caption exactly as given, markers included.
    QRadioButton button(caption);
    // The leading :: calls the free function rather than this class's slot of the same name.
    QCOMPARE(::plainCaption(&button), plain);
    // What the window writes reads back as it was written.
    setCaption(&button, plain);
    QCOMPARE(::plainCaption(&button), plain);
}

QTEST_MAIN(TestEvaluation)
#include "tst_evaluation.moc"
