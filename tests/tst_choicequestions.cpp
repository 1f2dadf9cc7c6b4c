// The choice quizzes (kinds 6 to 10): every draw of their set-up, the
// options they show, and whole runs answered from the shipped data file.

#include "play.h"
#include "quiz.h"
#include "testsupport.h"
#include "widgetsupport.h"

#include <QCheckBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTest>

namespace {

// The expected answers of a kind that only uses the first entry.
QStringList only(const QString &answer)
{
    // Four entries, to match the full expected-answer list as strings() gives it. The unused three
    // are left empty, so a kind that filled any of them would fail the comparison.
    return { answer, QString(), QString(), QString() };
}

// The radio buttons shown, their captions in order, none of them checked,
// and the lefts of rbSelect2 to rbSelect4 relative to rbSelect1 (a negative
// number: not compared).
void checkRadioOptions(TfTavimo &window, const QStringList &captions, const QList<int> &lefts)
{
    // Indexed 0 to 3 below, so the list must hold the four radio buttons with rbSelect1 first. The
    // offsets in lefts are taken against buttons[0].
    const auto buttons = radioButtons(window);
    QStringList shown;
    for (int i = 0; i < 4; ++i) {
        // A button is visible exactly at the positions that have a caption. With three captions,
        // buttons[3] must be hidden and buttons[0] to [2] shown.
        QCOMPARE(buttons[i]->isHidden(), i >= captions.size());
        // Hidden buttons are neither read nor checked for their state. A hidden button may keep a
        // check from an earlier question, as propertiesSequence relies on.
        if (buttons[i]->isHidden())
            continue;
        shown << buttons[i]->text();
        // A check left over from the last answer would be taken as a choice for the new question.
        // Every visible option must therefore start unchecked.
        QVERIFY2(!buttons[i]->isChecked(), qPrintable(buttons[i]->objectName()));
        // Wider than designed, and shown whole.
        QVERIFY2(buttons[i]->width() >= buttons[i]->sizeHint().width(),
                 qPrintable(buttons[i]->objectName()));
    }
    // Compared after the loop so the whole ordered list is reported in one failure. Because only
    // visible captions were collected, an extra shown button also fails here.
    QCOMPARE(shown, captions);
    // lefts.value(i, -1) gives -1 past the end of the list. So { 144, 263 } compares rbSelect2 and
    // rbSelect3 and never looks at rbSelect4, and negative entries are skipped the same way.
    for (int i = 0; i < 3; ++i)
        if (lefts.value(i, -1) >= 0)
            QCOMPARE(buttons[i + 1]->x() - buttons[0]->x(), lefts[i]);
}

// Stops the test at the first failed check of the options.
#define CHECK_OPTIONS(...)                                                                         \
    do {                                                                                           \
        checkRadioOptions(__VA_ARGS__);                                                            \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)

// What the test itself reads from the shipped file, to know the right
// answers without asking the window.
struct TFacts {
    // Letter of the amino acid, read from the first byte of its line.
    char letter = 0;
    // Size text exactly as the file has it, such as "very small". The question's captions group it
    // through sizeCaption.
    QString size;
    // Weight in hundredths, so 8909 stands for 89.09. A field that does not parse gives 0.
    int hundredths = 0;
    // One byte per group, kept in TGroup order so that codes.at(group) picks the right column.
    QByteArray codes; // side chain, polarity, charge, polarity/charge, hydropathy, requirement
};

// The values double as indices into TFacts::codes, so their order must follow the columns that
// shippedFacts reads.
enum TGroup { SideChain, Polarity, Charge, PolarityCharge, Hydropathy, Requirement };

// By the name in capitals, as the questions show it.
QHash<QString, TFacts> shippedFacts()
{
    // Keyed by the upper-cased name, which is how the radio questions name the amino acid.
    // Checkbox captions are upper-cased before lookup.
    QHash<QString, TFacts> facts;
    for (const QByteArray &line : shippedData().split('\n')) {
        // The last byte read is index 91, so a shorter line would overrun in at(). Blank and short
        // lines are skipped instead.
        if (line.size() < 92)
            continue;
        TFacts entry;
        entry.letter = line.at(0);
        // Ten columns starting at 70, with the padding trimmed off.
        entry.size = QString::fromLatin1(line.mid(70, 10).trimmed());
        // Five columns starting at 64. toInt() yields 0 if the trimmed text is not a whole number.
        entry.hundredths = line.mid(64, 5).trimmed().toInt();
        // Columns 82, 84 and so on up to 92 read bytes 81, 83 and so on up to 91, giving six codes
        // in TGroup order.
        for (int column = 82; column <= 92; column += 2)
            entry.codes += line.at(column - 1);
        // Thirteen columns starting at 6, trimmed and upper-cased. A repeated name replaces the
        // earlier entry, because QHash::insert overwrites.
        facts.insert(QString::fromLatin1(line.mid(6, 13).trimmed()).toUpper(), entry);
    }
    return facts;
}

// Turns a group code into the word the window shows for it. fullRun compares this word with
// captions and with the asked word of kind 9.
QString word(const TFacts &facts, TGroup group)
{
    // at() requires all six codes. shippedFacts guarantees them by reading six columns from every
    // line it keeps.
    const char code = facts.codes.at(group);
    switch (group) {
    case SideChain: {
        static const QHash<char, QString> classes = {
            { 'L', "aliphatic" }, { 'R', "aromatic" }, { 'C', "cyclic" },
            { 'S', "sulfuric" },  { 'A', "acidic" },   { 'B', "basic" },
        };
        // Any code missing from the table counts as neutral, the seventh class of the draw(7)
        // order.
        return classes.value(code, QStringLiteral("neutral"));
    }
    case Polarity:
        // Only 'P' is polar; any other code reads as nonpolar.
        return code == 'P' ? QStringLiteral("polar") : QStringLiteral("nonpolar");
    case Charge:
        // '+' and '-' give a sign, and every other code counts as uncharged.
        return code == '+' ? QStringLiteral("positive")
            : code == '-'  ? QStringLiteral("negative")
                           : QStringLiteral("uncharged");
    case PolarityCharge:
        // Shares the sign codes with Charge. 'U' marks uncharged polar, and anything else is
        // nonpolar.
        return code == '+' ? QStringLiteral("positive")
            : code == '-'  ? QStringLiteral("negative")
            : code == 'U'  ? QStringLiteral("uncharged polar")
                           : QStringLiteral("nonpolar");
    case Hydropathy:
        // Codes other than 'O' and 'I' read as neutral. The kind 9 family table in fullRun has no
        // neutral, so it never asks for that word.
        return code == 'O' ? QStringLiteral("hydrophobic")
            : code == 'I'  ? QStringLiteral("hydrophilic")
                           : QStringLiteral("neutral");
    case Requirement:
        // Anything other than 'E' and 'N' reads as semi-essential.
        return code == 'E' ? QStringLiteral("essential")
            : code == 'N'  ? QStringLiteral("non-essential")
                           : QStringLiteral("semi-essential");
    }
    // Only a value outside the six groups reaches this line, and it yields a null string.
    return QString();
}

QString weightText(int hundredths)
{
    // 'g' with 15 significant digits drops trailing zeros: 8909 gives "89.09", 13310 gives
    // "133.1", and 13300 gives "133" with no separator. The point is then swapped for the default
    // locale's separator, so German gives "89,09".
    return QString::number(hundredths / 100.0, 'g', 15)
        .replace(QLatin1Char('.'), QLocale().decimalPoint());
}

QString sizeCaption(const QString &size)
{
    // File sizes ending in "small", such as "small" and "very small", share one caption, and
    // likewise for "large". The expected answer keeps the file's own text, as the ALANINE row with
    // "very small" shows.
    if (size.endsWith(QLatin1String("small")))
        return QStringLiteral("(very) small");
    if (size.endsWith(QLatin1String("large")))
        return QStringLiteral("(very) large");
    return size;
}

// The text between a question's fixed parts, or a null string.
QString between(const QString &text, const QString &before, const QString &after)
{
    // A null result, not an empty one, tells callers the pattern failed. They test isNull(), so a
    // question with nothing between the fixed parts still counts as a match.
    if (!text.startsWith(before) || !text.endsWith(after))
        return QString();
    // For "What is the size of ALANINE?" with before "What is the size of " and after "?", this
    // gives "ALANINE".
    return text.mid(before.size(), text.size() - before.size() - after.size());
}

} // namespace

// Qt Test runs each private slot as a test function in turn. A slot with a matching _data slot
// runs once per row that the _data slot adds.
class TestChoiceQuestions : public QObject {
    Q_OBJECT

private slots:
    void radioQuestion_data();
    void radioQuestion();
    void weightQuestion_data();
    void weightQuestion();
    void sizeAndWeightSequence();
    void equalWeights_data();
    void equalWeights();
    void weightsInLocale_data();
    void weightsInLocale();
    void propertiesSequence();
    void propertiesTwoQuestion_data();
    void propertiesTwoQuestion();
    void propertiesTwoSequence();
    void fullRun_data();
    void fullRun();
};

void TestChoiceQuestions::radioQuestion_data()
{
    // The values the stub generator returns, in order: each pick() is a letter draw and each plain
    // number is the value of a bounded draw.
    QTest::addColumn<QList<int>>("script");
    // The bound the window must ask for on each draw, in order. 26 is a letter draw, and the small
    // numbers are the ranges of the choices that follow it.
    QTest::addColumn<QList<int>>("requests");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QString>("answer");
    // Object name of the menu action that selects the quiz kind before the first question.
    QTest::addColumn<QByteArray>("menuItem");
    // of rbSelect2 to rbSelect4 right of rbSelect1; fewer: not compared
    QTest::addColumn<QList<int>>("lefts");

    // Size and weight, a size question: rbSelect2 moves right.
    {
        const QStringList sizeCaptions = { "(very) small", "medium", "(very) large" };
        // The letter comes first, then a draw of 2 in which 0 picks the size question; the weight
        // rows use 1. The size options themselves take no draw.
        QTest::newRow("very small")
            << QList<int> { pick('A'), 0 } << QList<int> { 26, 2 } << "What is the size of ALANINE?"
            << sizeCaptions << "very small" << QByteArray("mQuiz6") << QList<int> { 144, 263 };
        QTest::newRow("medium") << QList<int> { pick('E'), 0 } << QList<int> { 26, 2 }
                                << "What is the size of GLUTAMIC ACID?" << sizeCaptions << "medium"
                                << QByteArray("mQuiz6") << QList<int> { 144, 263 };
        // Letters with no data line are drawn again, each with a new request of 26, until one has
        // an entry.
        QTest::newRow("very large, after undefined letters")
            << QList<int> { pick('X'), pick('U'), pick('F'), 0 } << QList<int> { 26, 26, 26, 2 }
            << "What is the size of PHENYLALANINE?" << sizeCaptions << "very large"
            << QByteArray("mQuiz6") << QList<int> { 144, 263 };
    }

    // Side-chain structure.
    {
        // Classes by draw(7): 0 aliphatic, 1 aromatic, 2 cyclic, 3 sulfuric,
        // 4 acidic, 5 basic, 6 neutral. Alanine is aliphatic.
        const int A = pick('A');
        const QString alanine =
            QStringLiteral("Which side-chain structure class ALANINE belongs to?");
        // Expected order when the wrong classes are aromatic, cyclic and sulfuric, the right class
        // takes slot 1, and the others take slots 0, 2 and 3.
        const QStringList usual = { "aromatic", "aliphatic", "cyclic", "sulfuric" };
        // The letter, three wrong classes from 7, the right class's slot from 3, then one slot
        // from 4 for each wrong class. The right class can therefore never land in the fourth
        // slot.
        const QList<int> usualRequests = { 26, 7, 7, 7, 3, 4, 4, 4 };
        // A bad triple of slots costs three more draws of 4, since all three are drawn again.
        const QList<int> slotRetried = { 26, 7, 7, 7, 3, 4, 4, 4, 4, 4, 4 };
        QTest::newRow("first attempts")
            << QList<int> { A, 1, 2, 3, 1, 0, 2, 3 } << usualRequests << alanine << usual
            << "aliphatic" << QByteArray("mQuiz7") << QList<int> { 130, 263, 382 };
        // A wrong class equal to the right one is redrawn on its own, so one extra draw of 7
        // follows before the triple is complete.
        QTest::newRow("first wrong class drawn as the right one")
            << QList<int> { A, 0, 1, 2, 3, 1, 0, 2, 3 } << QList<int> { 26, 7, 7, 7, 7, 3, 4, 4, 4 }
            << alanine << usual << "aliphatic" << QByteArray("mQuiz7")
            << QList<int> { 130, 263, 382 };
        QTest::newRow("every wrong class drawn as the right one")
            << QList<int> { A, 0, 1, 0, 2, 0, 3, 1, 0, 2, 3 }
            << QList<int> { 26, 7, 7, 7, 7, 7, 7, 3, 4, 4, 4 } << alanine << usual << "aliphatic"
            << QByteArray("mQuiz7") << QList<int> { 130, 263, 382 };
        // When two wrong classes repeat each other, all three are drawn again, which makes six
        // draws of 7 in all.
        QTest::newRow("first and second class equal")
            << QList<int> { A, 1, 1, 2, 1, 2, 3, 1, 0, 2, 3 }
            << QList<int> { 26, 7, 7, 7, 7, 7, 7, 3, 4, 4, 4 } << alanine << usual << "aliphatic"
            << QByteArray("mQuiz7") << QList<int> { 130, 263, 382 };
        QTest::newRow("first and third class equal")
            << QList<int> { A, 1, 2, 1, 1, 2, 3, 1, 0, 2, 3 }
            << QList<int> { 26, 7, 7, 7, 7, 7, 7, 3, 4, 4, 4 } << alanine << usual << "aliphatic"
            << QByteArray("mQuiz7") << QList<int> { 130, 263, 382 };
        QTest::newRow("second and third class equal")
            << QList<int> { A, 1, 2, 2, 1, 2, 3, 1, 0, 2, 3 }
            << QList<int> { 26, 7, 7, 7, 7, 7, 7, 3, 4, 4, 4 } << alanine << usual << "aliphatic"
            << QByteArray("mQuiz7") << QList<int> { 130, 263, 382 };
        // Both retry rules in one row. The triple 1, 1, 2 repeats and is redrawn, and within the
        // new triple the 0 (aliphatic) is redrawn singly as 6, leaving acidic, basic and neutral
        // in slots 0, 2 and 3.
        QTest::newRow("retried classes still avoid the right one")
            << QList<int> { A, 1, 1, 0, 2, 4, 5, 0, 6, 1, 0, 2, 3 }
            << QList<int> { 26, 7, 7, 7, 7, 7, 7, 7, 7, 3, 4, 4, 4 } << alanine
            << QStringList { "acidic", "aliphatic", "basic", "neutral" } << "aliphatic"
            << QByteArray("mQuiz7") << QList<int> { 130, 263, 382 };
        // The first triple of slots, 1, 2, 3, hits the right class's slot 1, so all three are
        // drawn again as 0, 2, 3.
        QTest::newRow("first slot is the right one")
            << QList<int> { A, 1, 2, 3, 1, 1, 2, 3, 0, 2, 3 } << slotRetried << alanine << usual
            << "aliphatic" << QByteArray("mQuiz7") << QList<int> { 130, 263, 382 };
        QTest::newRow("second slot is the right one")
            << QList<int> { A, 1, 2, 3, 1, 0, 1, 3, 0, 2, 3 } << slotRetried << alanine << usual
            << "aliphatic" << QByteArray("mQuiz7") << QList<int> { 130, 263, 382 };
        QTest::newRow("third slot is the right one")
            << QList<int> { A, 1, 2, 3, 1, 0, 2, 1, 0, 2, 3 } << slotRetried << alanine << usual
            << "aliphatic" << QByteArray("mQuiz7") << QList<int> { 130, 263, 382 };
        QTest::newRow("first and second slot equal")
            << QList<int> { A, 1, 2, 3, 1, 0, 0, 2, 0, 2, 3 } << slotRetried << alanine << usual
            << "aliphatic" << QByteArray("mQuiz7") << QList<int> { 130, 263, 382 };
        QTest::newRow("first and third slot equal")
            << QList<int> { A, 1, 2, 3, 1, 0, 2, 0, 0, 2, 3 } << slotRetried << alanine << usual
            << "aliphatic" << QByteArray("mQuiz7") << QList<int> { 130, 263, 382 };
        QTest::newRow("second and third slot equal")
            << QList<int> { A, 1, 2, 3, 1, 0, 3, 3, 0, 2, 3 } << slotRetried << alanine << usual
            << "aliphatic" << QByteArray("mQuiz7") << QList<int> { 130, 263, 382 };
        // A right-class slot of 0 pushes every wrong class one place right with no retry, giving
        // the four classes in draw order.
        QTest::newRow("right class first")
            << QList<int> { A, 1, 2, 3, 0, 1, 2, 3 } << usualRequests << alanine
            << QStringList { "aliphatic", "aromatic", "cyclic", "sulfuric" } << "aliphatic"
            << QByteArray("mQuiz7") << QList<int> { 130, 263, 382 };
        QTest::newRow("right class third")
            << QList<int> { A, 1, 2, 3, 2, 3, 0, 1 } << usualRequests << alanine
            << QStringList { "cyclic", "sulfuric", "aliphatic", "aromatic" } << "aliphatic"
            << QByteArray("mQuiz7") << QList<int> { 130, 263, 382 };
        // Serine's class is 6, so the first draw of 6 is rejected as the right class. Neutral then
        // takes slot 0 ahead of the three drawn wrong classes.
        QTest::newRow("neutral class")
            << QList<int> { pick('S'), 6, 0, 1, 2, 0, 1, 2, 3 }
            << QList<int> { 26, 7, 7, 7, 7, 3, 4, 4, 4 }
            << "Which side-chain structure class SERINE belongs to?"
            << QStringList { "neutral", "aliphatic", "aromatic", "cyclic" } << "neutral"
            << QByteArray("mQuiz7") << QList<int> { 130, 263, 382 };
        // Lysine is class 5, so the first draw is rejected. The triple neutral, aliphatic, acidic
        // goes to slots 3, 0 and 1 around basic in slot 2.
        QTest::newRow("basic class")
            << QList<int> { pick('K'), 5, 6, 0, 4, 2, 3, 0, 1 }
            << QList<int> { 26, 7, 7, 7, 7, 3, 4, 4, 4 }
            << "Which side-chain structure class LYSINE belongs to?"
            << QStringList { "aliphatic", "acidic", "basic", "neutral" } << "basic"
            << QByteArray("mQuiz7") << QList<int> { 130, 263, 382 };
    }

    // Properties (I).
    {
        const QStringList polarityCharge = { "nonpolar", "positive", "negative",
                                             "uncharged polar" };
        // Three options only, so rbSelect4 must be hidden for a hydropathy question.
        const QStringList hydropathy = { "hydrophobic", "hydrophilic", "neutral" };
        // Before any hydropathy question rbSelect2 and 3 stand where the menu
        // put them.
        const QList<int> polarityChargeLefts = { 130, 263, 453 };
        const QList<int> hydropathyLefts = { 160, 315 };
        // The draw of 2 after the letter picks the question: 0 asks for polarity/charge and 1 for
        // hydropathy. The options always come in this fixed order.
        QTest::newRow("polarity/charge, positive")
            << QList<int> { pick('K'), 0 } << QList<int> { 26, 2 }
            << "What is the polarity/charge of LYSINE?" << polarityCharge << "positive"
            << QByteArray("mQuiz8") << polarityChargeLefts;
        QTest::newRow("polarity/charge, negative")
            << QList<int> { pick('D'), 0 } << QList<int> { 26, 2 }
            << "What is the polarity/charge of ASPARTIC ACID?" << polarityCharge << "negative"
            << QByteArray("mQuiz8") << polarityChargeLefts;
        QTest::newRow("polarity/charge, uncharged polar")
            << QList<int> { pick('C'), 0 } << QList<int> { 26, 2 }
            << "What is the polarity/charge of CYSTEINE?" << polarityCharge << "uncharged polar"
            << QByteArray("mQuiz8") << polarityChargeLefts;
        QTest::newRow("polarity/charge, nonpolar")
            << QList<int> { pick('A'), 0 } << QList<int> { 26, 2 }
            << "What is the polarity/charge of ALANINE?" << polarityCharge << "nonpolar"
            << QByteArray("mQuiz8") << polarityChargeLefts;
        QTest::newRow("hydropathy, hydrophobic")
            << QList<int> { pick('A'), 1 } << QList<int> { 26, 2 }
            << "What is the hydropathy of ALANINE?" << hydropathy << "hydrophobic"
            << QByteArray("mQuiz8") << hydropathyLefts;
        QTest::newRow("hydropathy, hydrophilic")
            << QList<int> { pick('K'), 1 } << QList<int> { 26, 2 }
            << "What is the hydropathy of LYSINE?" << hydropathy << "hydrophilic"
            << QByteArray("mQuiz8") << hydropathyLefts;
        QTest::newRow("hydropathy, neutral")
            << QList<int> { pick('G'), 1 } << QList<int> { 26, 2 }
            << "What is the hydropathy of GLYCINE?" << hydropathy << "neutral"
            << QByteArray("mQuiz8") << hydropathyLefts;
    }

    // Nutritive requirement.
    {
        const QStringList requirement = { "non-essential", "semi-essential", "essential" };
        // The letter is the only draw. The three options come in a fixed order, and nothing is
        // drawn to place them.
        QTest::newRow("essential")
            << QList<int> { pick('H') } << QList<int> { 26 }
            << "What is the nutritive requirement of HISTIDINE for humans?" << requirement
            << "essential" << QByteArray("mQuiz10") << QList<int> { 155, 315 };
        QTest::newRow("non-essential")
            << QList<int> { pick('D') } << QList<int> { 26 }
            << "What is the nutritive requirement of ASPARTIC ACID for "
               "humans?"
            << requirement << "non-essential" << QByteArray("mQuiz10") << QList<int> { 155, 315 };
        QTest::newRow("semi-essential")
            << QList<int> { pick('C') } << QList<int> { 26 }
            << "What is the nutritive requirement of CYSTEINE for humans?" << requirement
            << "semi-essential" << QByteArray("mQuiz10") << QList<int> { 155, 315 };
    }
}

void TestChoiceQuestions::radioQuestion()
{
    QFETCH(QList<int>, script);
    QFETCH(QList<int>, requests);
    QFETCH(QString, question);
    QFETCH(QStringList, captions);
    QFETCH(QString, answer);
    QFETCH(QByteArray, menuItem);
    QFETCH(QList<int>, lefts);

    // A fresh window per row, so no draw, mark or position is carried over from another row.
    TShownWindow quiz;
    TfTavimo &window = *quiz.window;
    // Selects the kind through the menu item and answers the window's draws from script.
    QVERIFY(quiz.askFirstQuestion(menuItem.constData(), script));

    CHECK_DRAWS_USED_SCRIPT(quiz.random, requests);
    QCOMPARE(questionText(window), question);
    CHECK_OPTIONS(window, captions, lefts);
    // A radio kind fills only the first expected answer, with the file's text for the right
    // option.
    QCOMPARE(strings(window.expectedAnswers()), only(answer));
}

void TestChoiceQuestions::weightQuestion_data()
{
    // The letter, a draw of 2 (1 means weight), the right answer's slot from 3, two letters for
    // the other amino acids, then one slot from 3 for each of them.
    QTest::addColumn<QList<int>>("script");
    QTest::addColumn<QList<int>>("requests");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<int>("right");

    // Alanine asked; cysteine and aspartic acid the others.
    const int A = pick('A');
    // No data line exists for this letter.
    const int B = pick('B'); // undefined
    const int C = pick('C');
    const int D = pick('D');
    const int J = pick('J'); // undefined
    // Alanine, cysteine and aspartic acid, in that order, when the right answer takes slot 0 and
    // the others slots 1 and 2.
    const QStringList usual = { "89.09", "121.15", "133.1" };

    QTest::newRow("right in the first slot") << QList<int> { A, 1, 0, C, D, 1, 2 }
                                             << QList<int> { 26, 2, 3, 26, 26, 3, 3 } << usual << 0;
    QTest::newRow("right in the second slot")
        << QList<int> { A, 1, 1, C, D, 0, 2 } << QList<int> { 26, 2, 3, 26, 26, 3, 3 }
        << QStringList { "121.15", "89.09", "133.1" } << 1;
    QTest::newRow("right in the third slot")
        << QList<int> { A, 1, 2, C, D, 1, 0 } << QList<int> { 26, 2, 3, 26, 26, 3, 3 }
        << QStringList { "133.1", "121.15", "89.09" } << 2;
    // The two other letters are drawn as a pair. The whole pair is redrawn if either has no entry,
    // is the asked amino acid, or both are the same.
    QTest::newRow("first other undefined")
        << QList<int> { A, 1, 0, B, C, C, D, 1, 2 } << QList<int> { 26, 2, 3, 26, 26, 26, 26, 3, 3 }
        << usual << 0;
    QTest::newRow("second other undefined")
        << QList<int> { A, 1, 0, C, J, C, D, 1, 2 } << QList<int> { 26, 2, 3, 26, 26, 26, 26, 3, 3 }
        << usual << 0;
    QTest::newRow("first other is the asked one")
        << QList<int> { A, 1, 0, A, C, C, D, 1, 2 } << QList<int> { 26, 2, 3, 26, 26, 26, 26, 3, 3 }
        << usual << 0;
    QTest::newRow("second other is the asked one")
        << QList<int> { A, 1, 0, C, A, C, D, 1, 2 } << QList<int> { 26, 2, 3, 26, 26, 26, 26, 3, 3 }
        << usual << 0;
    QTest::newRow("others equal") << QList<int> { A, 1, 0, C, C, C, D, 1, 2 }
                                  << QList<int> { 26, 2, 3, 26, 26, 26, 26, 3, 3 } << usual << 0;
    // Six pairs in a row: undefined, undefined, asked, asked, equal, and finally C with D.
    QTest::newRow("every retry of the others")
        << QList<int> { A, 1, 0, B, C, C, J, A, C, C, A, D, D, C, D, 1, 2 }
        << QList<int> { 26, 2, 3, 26, 26, 26, 26, 26, 26, 26, 26, 26, 26, 26, 26, 3, 3 } << usual
        << 0;
    // The pair of slots is redrawn whole if either equals the right answer's slot or the two are
    // equal.
    QTest::newRow("first slot is the right one")
        << QList<int> { A, 1, 0, C, D, 0, 1, 1, 2 } << QList<int> { 26, 2, 3, 26, 26, 3, 3, 3, 3 }
        << usual << 0;
    QTest::newRow("second slot is the right one")
        << QList<int> { A, 1, 0, C, D, 1, 0, 1, 2 } << QList<int> { 26, 2, 3, 26, 26, 3, 3, 3, 3 }
        << usual << 0;
    QTest::newRow("slots equal") << QList<int> { A, 1, 0, C, D, 2, 2, 1, 2 }
                                 << QList<int> { 26, 2, 3, 26, 26, 3, 3, 3, 3 } << usual << 0;
    // Right answer in slot 2. The pairs (2, 0) and (1, 2) hit it and (0, 0) repeats, so only (0,
    // 1) stands, putting cysteine first and aspartic acid second.
    QTest::newRow("every retry of the slots")
        << QList<int> { A, 1, 2, C, D, 2, 0, 1, 2, 0, 0, 0, 1 }
        << QList<int> { 26, 2, 3, 26, 26, 3, 3, 3, 3, 3, 3, 3, 3 }
        << QStringList { "121.15", "133.1", "89.09" } << 2;
}

void TestChoiceQuestions::weightQuestion()
{
    QFETCH(QList<int>, script);
    QFETCH(QList<int>, requests);
    QFETCH(QStringList, captions);
    QFETCH(int, right);

    TShownWindow quiz;
    TfTavimo &window = *quiz.window;
    QVERIFY(quiz.askFirstQuestion("mQuiz6", script));

    CHECK_DRAWS_USED_SCRIPT(quiz.random, requests);
    QCOMPARE(questionText(window), QStringLiteral("What is the molecular weight of ALANINE?"));
    CHECK_OPTIONS(window, captions, { 130, 263 });
    QCOMPARE(strings(window.expectedAnswers()), only(QStringLiteral("89.09")));
    // The button at index right must carry exactly the text of the expected answer, not just some
    // equal-looking caption.
    QCOMPARE(radioButtons(window)[right]->text(), window.expectedAnswers()[0]);
    // The other amino acids are not marked as asked.
    QVERIFY(!window.isDone('C'));
    // The distractors must stay unmarked, so they can still be asked later in the run.
    QVERIFY(!window.isDone('D'));
}

// Each variant places rbSelect2 anew, and the other amino acids of a weight
// question may be ones already asked.
void TestChoiceQuestions::sizeAndWeightSequence()
{
    TShownWindow quiz;
    TfTavimo &window = *quiz.window;
    const auto buttons = radioButtons(window);
    // Only selects the kind. Each clickAction below then alternates between asking a question and
    // judging the answer.
    QVERIFY(triggerMenuItem(&window, "mQuiz6"));
    const QStringList sizes = { "(very) small", "medium", "(very) large" };

    quiz.random.script({ pick('A'), 0 });
    clickAction(window);
    CHECK_OPTIONS(window, sizes, { 144, 263 });
    // "(very) large" is wrong for alanine. Only the layout of the next question is checked after
    // this answer.
    buttons[2]->click();
    clickAction(window);

    // Cysteine is asked. Alanine, already asked, is accepted as a distractor at once, since its
    // pair is not redrawn.
    quiz.random.script({ pick('C'), 1, 1, pick('A'), pick('D'), 0, 2 });
    // Discards the bounds recorded during the first question, so the comparison below covers only
    // this one.
    quiz.random.takeRequests();
    clickAction(window);
    // The same sequence as a first weight question: 26, 2, 3, then 26 twice for the pair and 3
    // twice for their slots.
    QCOMPARE(quiz.random.takeRequests(), QList<int>({ 26, 2, 3, 26, 26, 3, 3 }));
    CHECK_OPTIONS(window, { "89.09", "121.15", "133.1" }, { 130, 263 });
    QCOMPARE(strings(window.expectedAnswers()), only(QStringLiteral("121.15")));
    // Cysteine's 121.15 sits in slot 1, as the right-slot draw of 1 placed it.
    buttons[1]->click();
    clickAction(window);
    QCOMPARE(verdict(window), Correct);

    quiz.random.script({ pick('E'), 0 });
    clickAction(window);
    // After the weight question's 130, the size question puts rbSelect2 back at 144.
    CHECK_OPTIONS(window, sizes, { 144, 263 });
    QCOMPARE(strings(window.expectedAnswers()), only(QStringLiteral("medium")));
}

void TestChoiceQuestions::equalWeights_data()
{
    QTest::addColumn<int>("chosen");
    QTest::newRow("leucine's own") << 0;
    QTest::newRow("isoleucine's") << 1;
}

// Leucine and isoleucine weigh the same: either button with that number is
// right.
void TestChoiceQuestions::equalWeights()
{
    QFETCH(int, chosen);

    TShownWindow quiz;
    TfTavimo &window = *quiz.window;
    // Leucine in slot 0, isoleucine in slot 1 and cysteine in slot 2. Both of the first two
    // captions read "131.18".
    QVERIFY(quiz.askFirstQuestion("mQuiz6", { pick('L'), 1, 0, pick('I'), pick('C'), 1, 2 }));
    CHECK_OPTIONS(window, { "131.18", "131.18", "121.15" }, { 130, 263 });

    radioButtons(window)[chosen]->click();
    clickAction(window);
    QCOMPARE(verdict(window), Correct);
    // One correct answer counted, whichever of the two equal buttons was chosen.
    QCOMPARE(window.correctCount(), 1);
}

void TestChoiceQuestions::weightsInLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QStringList>("captions");

    QTest::newRow("C") << QLocale::c() << QStringList { "89.09", "121.15", "133" };
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany)
                            << QStringList { "89,09", "121,15", "133" };
    QTest::newRow("French") << QLocale(QLocale::French, QLocale::France)
                            << QStringList { "89,09", "121,15", "133" };
}

void TestChoiceQuestions::weightsInLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(QStringList, captions);

    // Sets the default locale for the whole test. QLocale() inside the window and in weightText
    // then use this locale's separator.
    const TDefaultLocale defaultLocale(locale);
    // Aspartic acid at a whole 133 g/mol, which shows no separator.
    TShownWindow quiz(shippedWith({ dataLine('D', "Asp", "aspartic acid", "C4H7NO4",
                                             "HOOCCH2CH(NH2)COOH", "13300", "small", "AP--IN") }));
    TfTavimo &window = *quiz.window;
    QVERIFY(quiz.askFirstQuestion("mQuiz6", { pick('A'), 1, 0, pick('C'), pick('D'), 1, 2 }));

    CHECK_OPTIONS(window, captions, { 130, 263 });
    // The expected answer is formatted with the same separator, so it matches the caption exactly.
    QCOMPARE(strings(window.expectedAnswers()), only(captions[0]));
    radioButtons(window)[0]->click();
    clickAction(window);
    QCOMPARE(verdict(window), Correct);
}

// Positions and the fourth option carry over from one question to the next.
void TestChoiceQuestions::propertiesSequence()
{
    TShownWindow quiz;
    TfTavimo &window = *quiz.window;
    const auto buttons = radioButtons(window);
    const QStringList polarityCharge = { "nonpolar", "positive", "negative", "uncharged polar" };
    const QStringList hydropathy = { "hydrophobic", "hydrophilic", "neutral" };
    QVERIFY(triggerMenuItem(&window, "mQuiz8"));
    // Four questions: alanine hydropathy, cysteine polarity/charge, aspartic acid hydropathy, and
    // glutamic acid polarity/charge.
    quiz.random.script({ pick('A'), 1, pick('C'), 0, pick('D'), 1, pick('E'), 0 });

    clickAction(window);
    CHECK_OPTIONS(window, hydropathy, { 160, 315 });
    // "neutral" is wrong for alanine. It is clicked only to get past the question.
    buttons[2]->click();
    clickAction(window);

    clickAction(window);
    // rbSelect2 and rbSelect3 keep the places the hydropathy question gave them, not the 130 and
    // 263 of a first polarity/charge question.
    CHECK_OPTIONS(window, polarityCharge, { 160, 315, 453 });
    // "uncharged polar" is the right answer for cysteine.
    buttons[3]->click();
    clickAction(window);
    QCOMPARE(verdict(window), Correct);

    clickAction(window);
    CHECK_OPTIONS(window, hydropathy, { 160, 315 });
    // The hidden fourth button keeps the check from the previous answer, and its place stays
    // unchanged.
    QVERIFY(buttons[3]->isChecked());
    QCOMPARE(buttons[3]->x() - buttons[0]->x(), 453);
    // Submitted without checking anything visible, only to move on to the next question.
    clickAction(window);

    clickAction(window);
    CHECK_OPTIONS(window, polarityCharge, { 160, 315, 453 });
    QCOMPARE(strings(window.expectedAnswers()), only(QStringLiteral("negative")));
}

void TestChoiceQuestions::propertiesTwoQuestion_data()
{
    // The letter, then a family from 4 (polarity, charge, polarity/charge, hydropathy), then the
    // asked word from that family's count (2, 3, 4 or 2), then four letters for the boxes.
    QTest::addColumn<QList<int>>("script");
    QTest::addColumn<QList<int>>("requests");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("answers");
    // Letters the window must mark as done afterwards, in any order. The letter drawn first is not
    // among them unless it is also shown.
    QTest::addColumn<QByteArray>("done");

    const int A = pick('A');
    // The first letter A is shown again as the second box. Being drawn for the question does not
    // keep it off the boxes.
    QTest::newRow("polarity, polar")
        << QList<int> { A, 0, 0, pick('C'), A, pick('D'), pick('F') }
        << QList<int> { 26, 4, 2, 26, 26, 26, 26 }
        << "Polarity: Which of these amino acids are polar?"
        << QStringList { "cysteine", "alanine", "aspartic acid", "phenylalanine" }
        << QStringList { "true", "false", "true", "false" } << QByteArray("ACDF");
    QTest::newRow("polarity, nonpolar")
        << QList<int> { A, 0, 1, pick('C'), A, pick('D'), pick('F') }
        << QList<int> { 26, 4, 2, 26, 26, 26, 26 }
        << "Polarity: Which of these amino acids are nonpolar?"
        << QStringList { "cysteine", "alanine", "aspartic acid", "phenylalanine" }
        << QStringList { "false", "true", "false", "true" } << QByteArray("ACDF");
    // Lysine is drawn first but not shown, so K must stay unmarked.
    QTest::newRow("polarity, none")
        << QList<int> { pick('K'), 0, 0, A, pick('F'), pick('G'), pick('I') }
        << QList<int> { 26, 4, 2, 26, 26, 26, 26 }
        << "Polarity: Which of these amino acids are polar?"
        << QStringList { "alanine", "phenylalanine", "glycine", "isoleucine" }
        << QStringList { "false", "false", "false", "false" } << QByteArray("AFGI");
    QTest::newRow("polarity, all")
        << QList<int> { A, 0, 0, pick('C'), pick('D'), pick('E'), pick('H') }
        << QList<int> { 26, 4, 2, 26, 26, 26, 26 }
        << "Polarity: Which of these amino acids are polar?"
        << QStringList { "cysteine", "aspartic acid", "glutamic acid", "histidine" }
        << QStringList { "true", "true", "true", "true" } << QByteArray("CDEH");
    QTest::newRow("charge, positive")
        << QList<int> { A, 1, 0, pick('K'), pick('R'), pick('H'), pick('D') }
        << QList<int> { 26, 4, 3, 26, 26, 26, 26 }
        << "Charge: Which of these amino acids are positive?"
        << QStringList { "lysine", "arginine", "histidine", "aspartic acid" }
        << QStringList { "true", "true", "false", "false" } << QByteArray("DHKR");
    // The draw of 2 from 3 picks "uncharged", the third word of the charge family.
    QTest::newRow("charge, uncharged")
        << QList<int> { A, 1, 2, pick('K'), pick('H'), pick('D'), A }
        << QList<int> { 26, 4, 3, 26, 26, 26, 26 }
        << "Charge: Which of these amino acids are uncharged?"
        << QStringList { "lysine", "histidine", "aspartic acid", "alanine" }
        << QStringList { "false", "true", "false", "true" } << QByteArray("ADHK");
    QTest::newRow("polarity/charge, uncharged polar")
        << QList<int> { A, 2, 2, pick('C'), pick('N'), pick('K'), pick('G') }
        << QList<int> { 26, 4, 4, 26, 26, 26, 26 }
        << "Polarity/Charge: Which of these amino acids are uncharged polar?"
        << QStringList { "cysteine", "asparagine", "lysine", "glycine" }
        << QStringList { "true", "true", "false", "false" } << QByteArray("CGKN");
    QTest::newRow("polarity/charge, negative")
        << QList<int> { A, 2, 1, A, pick('D'), pick('K'), pick('E') }
        << QList<int> { 26, 4, 4, 26, 26, 26, 26 }
        << "Polarity/Charge: Which of these amino acids are negative?"
        << QStringList { "alanine", "aspartic acid", "lysine", "glutamic acid" }
        << QStringList { "false", "true", "false", "true" } << QByteArray("ADEK");
    QTest::newRow("polarity/charge, nonpolar")
        << QList<int> { A, 2, 3, A, pick('D'), pick('K'), pick('G') }
        << QList<int> { 26, 4, 4, 26, 26, 26, 26 }
        << "Polarity/Charge: Which of these amino acids are nonpolar?"
        << QStringList { "alanine", "aspartic acid", "lysine", "glycine" }
        << QStringList { "true", "false", "false", "true" } << QByteArray("ADGK");
    QTest::newRow("hydropathy, hydrophobic")
        << QList<int> { A, 3, 0, A, pick('K'), pick('G'), pick('I') }
        << QList<int> { 26, 4, 2, 26, 26, 26, 26 }
        << "Hydropathy: Which of these amino acids are hydrophobic?"
        << QStringList { "alanine", "lysine", "glycine", "isoleucine" }
        << QStringList { "true", "false", "false", "true" } << QByteArray("AGIK");
    QTest::newRow("hydropathy, hydrophilic")
        << QList<int> { A, 3, 1, pick('G'), pick('D'), pick('E'), pick('S') }
        << QList<int> { 26, 4, 2, 26, 26, 26, 26 }
        << "Hydropathy: Which of these amino acids are hydrophilic?"
        << QStringList { "glycine", "aspartic acid", "glutamic acid", "serine" }
        << QStringList { "false", "true", "true", "false" } << QByteArray("DEGS");
    // C again (just marked), B and J undefined.
    QTest::newRow("picks retried") << QList<int> { A,         0, 0,         pick('C'), pick('C'),
                                                   pick('B'), A, pick('J'), pick('D'), pick('F') }
                                   << QList<int> { 26, 4, 2, 26, 26, 26, 26, 26, 26, 26 }
                                   << "Polarity: Which of these amino acids are polar?"
                                   << QStringList { "cysteine", "alanine", "aspartic acid",
                                                    "phenylalanine" }
                                   << QStringList { "true", "false", "true", "false" }
                                   << QByteArray("ACDF");
}

void TestChoiceQuestions::propertiesTwoQuestion()
{
    QFETCH(QList<int>, script);
    QFETCH(QList<int>, requests);
    QFETCH(QString, question);
    QFETCH(QStringList, names);
    QFETCH(QStringList, answers);
    QFETCH(QByteArray, done);

    TShownWindow quiz;
    TfTavimo &window = *quiz.window;
    // Kind 9 uses check boxes instead of radio buttons.
    QVERIFY(quiz.askFirstQuestion("mQuiz9", script));

    CHECK_DRAWS_USED_SCRIPT(quiz.random, requests);
    QCOMPARE(questionText(window), question);
    // Collects the captions in box order. Names are shown in lower case, as the file has them.
    QStringList captions;
    for (QCheckBox *box : checkBoxes(window)) {
        QVERIFY(!box->isHidden());
        QVERIFY(!box->isChecked());
        QVERIFY2(box->width() >= box->sizeHint().width(), qPrintable(box->text()));
        captions << box->text();
    }
    QCOMPARE(captions, names);
    // One "true" or "false" per box, in box order.
    QCOMPARE(strings(window.expectedAnswers()), answers);
    // Checks every letter, so any extra mark fails as well as any missing one.
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        QVERIFY2(window.isDone(letter) == done.contains(letter), QByteArray(1, letter).constData());
}

// Every question clears the marks, so amino acids shown before may come
// again, while the one drawn for the question itself is free once more.
void TestChoiceQuestions::propertiesTwoSequence()
{
    TShownWindow quiz;
    TfTavimo &window = *quiz.window;
    QVERIFY(triggerMenuItem(&window, "mQuiz9"));
    const int A = pick('A');
    const int C = pick('C');
    const int D = pick('D');
    const int F = pick('F');
    // Polarity asked as "polar" for cysteine, alanine, aspartic acid and phenylalanine.
    quiz.random.script({ A, 0, 0, C, A, D, F });
    clickAction(window);
    // Checks every box, so the two nonpolar ones make the answer wrong.
    for (QCheckBox *box : checkBoxes(window))
        box->click();
    clickAction(window);
    // The correction lists the right boxes, 1-based: cysteine and aspartic acid.
    QCOMPARE(verdict(window), falseSelection(QStringLiteral("1, 3")));

    quiz.random.takeRequests();
    // C is drawn first while still marked from the last question, so the letter is drawn again as
    // G. Hydropathy and "hydrophilic" follow, then four boxes that were all shown before.
    quiz.random.script({ C, pick('G'), 3, 1, F, D, A, C });
    clickAction(window);
    // Two letter draws precede the family draw of 4, the word draw of 2 and the four box letters.
    QCOMPARE(quiz.random.takeRequests(), QList<int>({ 26, 26, 4, 2, 26, 26, 26, 26 }));
    QCOMPARE(questionText(window),
             QStringLiteral("Hydropathy: Which of these amino acids are hydrophilic?"));
    QStringList captions;
    for (QCheckBox *box : checkBoxes(window)) {
        QVERIFY(!box->isChecked());
        QVERIFY2(box->width() >= box->sizeHint().width(), qPrintable(box->text()));
        captions << box->text();
    }
    QCOMPARE(captions, QStringList({ "phenylalanine", "aspartic acid", "alanine", "cysteine" }));
    QCOMPARE(strings(window.expectedAnswers()), QStringList({ "false", "true", "false", "false" }));
    // G, drawn only for the question and not shown, is left unmarked.
    QVERIFY(!window.isDone('G'));
    for (const char letter : { 'A', 'C', 'D', 'F' })
        QVERIFY(window.isDone(letter));
}

void TestChoiceQuestions::fullRun_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("answerRight");
    // Ten rows: each kind answered right throughout, and wrong throughout.
    for (const int kind : { 6, 7, 8, 9, 10 }) {
        QTest::addRow("%d: right", kind) << kind << true;
        QTest::addRow("%d: wrong", kind) << kind << false;
    }
}

// The program's own generator and the shipped file; the right answers come
// from the file as the test reads it.
void TestChoiceQuestions::fullRun()
{
    QFETCH(int, kind);
    QFETCH(bool, answerRight);

    // Uses the program's own generator, so the test reads every question back instead of scripting
    // it.
    const TClockSeededWindow opened;
    TfTavimo &window = *opened.window;
    // Waits until the window is on screen, so visibility and geometry are real before they are
    // checked.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QHash<QString, TFacts> facts = shippedFacts();
    // Every weight caption the file can yield under the current locale. A weight option must be
    // one of these.
    QSet<QString> weights;
    for (const TFacts &entry : facts)
        weights.insert(weightText(entry.hundredths));
    const auto buttons = radioButtons(window);
    const auto boxes = checkBoxes(window);
    QVERIFY(chooseKind(window, TQuizKind(kind)));

    // Names of the amino acids asked by the radio kinds. No name may come twice in one run.
    QSet<QString> asked;
    // None opens before the end of the run.
    TDialogCloser end;
    for (int question = 1; question <= QuestionsPerRun; ++question) {
        // Asks the next question. The clickAction after the answer judges it.
        clickAction(window);
        const QString text = questionText(window);
        QString correction;

        if (kind == 9) {
            struct TFamily {
                const char *question;
                TGroup group;
                QStringList words;
            };
            // Each kind 9 question opens with one of these prefixes. The word after it must be one
            // of that family's words.
            const TFamily families[] = {
                { "Polarity: Which of these amino acids are ", Polarity, { "polar", "nonpolar" } },
                { "Charge: Which of these amino acids are ",
                  Charge,
                  { "positive", "negative", "uncharged" } },
                { "Polarity/Charge: Which of these amino acids are ",
                  PolarityCharge,
                  { "positive", "negative", "uncharged polar", "nonpolar" } },
                { "Hydropathy: Which of these amino acids are ",
                  Hydropathy,
                  { "hydrophobic", "hydrophilic" } },
            };
            const TFamily *family = nullptr;
            QString askedWord;
            for (const TFamily &f : families) {
                // The asked word is whatever lies between the family prefix and the closing "?".
                // The first prefix that matches decides the family.
                askedWord = between(text, QString::fromLatin1(f.question), QStringLiteral("?"));
                if (!askedWord.isNull()) {
                    family = &f;
                    break;
                }
            }
            // Fails on a text that matches no family, or on a word the family does not offer.
            QVERIFY2(family && family->words.contains(askedWord), qPrintable(text));

            QSet<char> shown;
            QList<bool> expected;
            for (int i = 0; i < 4; ++i) {
                QVERIFY(!boxes[i]->isHidden());
                QVERIFY(!boxes[i]->isChecked());
                // Captions are lower case, while facts is keyed by the upper-case name.
                const QString upper = boxes[i]->text().toUpper();
                QVERIFY2(facts.contains(upper), qPrintable(boxes[i]->text()));
                const TFacts entry = facts.value(upper);
                shown.insert(entry.letter);
                // A box is right when its amino acid's word for the family equals the asked word.
                expected << (word(entry, family->group) == askedWord);
                if (expected.last())
                    correction += (correction.isEmpty() ? "" : ", ") + QString::number(i + 1);
            }
            // Four distinct amino acids, and exactly those are marked done.
            QCOMPARE(shown.size(), 4);
            for (char letter = 'A'; letter <= 'Z'; ++letter)
                QCOMPARE(window.isDone(letter), shown.contains(letter));
            for (QRadioButton *button : buttons)
                QVERIFY(button->isHidden());

            // Clicks every right box. When answering wrong, the box at question % 4 gets the
            // opposite state; at question 6 that is box 2.
            for (int i = 0; i < 4; ++i)
                if (expected[i] != (!answerRight && i == question % 4))
                    boxes[i]->click();
            if (correction.isEmpty())
                correction = QStringLiteral("none");
            correction = falseSelection(correction);
        } else {
            struct TQuestion {
                int kind;
                const char *before;
                const char *after;
                int options;
                int group; // -1 size, -2 weight
            };
            // Kinds 6 and 8 have two forms each. A form counts only when its kind is the one
            // chosen.
            const TQuestion questions[] = {
                { 6, "What is the size of ", "?", 3, -1 },
                { 6, "What is the molecular weight of ", "?", 3, -2 },
                { 7, "Which side-chain structure class ", " belongs to?", 4, SideChain },
                { 8, "What is the polarity/charge of ", "?", 4, PolarityCharge },
                { 8, "What is the hydropathy of ", "?", 3, Hydropathy },
                { 10, "What is the nutritive requirement of ", " for humans?", 3, Requirement },
            };
            const TQuestion *found = nullptr;
            QString name;
            for (const TQuestion &q : questions) {
                name = between(text, QString::fromLatin1(q.before), QString::fromLatin1(q.after));
                // name is overwritten on each pass, so it is read only once found is set.
                if (q.kind == kind && !name.isNull()) {
                    found = &q;
                    break;
                }
            }
            QVERIFY2(found && facts.contains(name), qPrintable(text));
            // Fails as soon as an amino acid comes a second time in one run.
            QVERIFY2(!asked.contains(name), qPrintable(name));
            asked.insert(name);
            const TFacts entry = facts.value(name);
            QString right;
            // The caption to click is the grouped size, while the correction names the file's own
            // size text.
            if (found->group == -1) {
                right = sizeCaption(entry.size);
                correction = entry.size;
            } else if (found->group == -2) {
                right = weightText(entry.hundredths);
                correction = right;
            } else {
                right = word(entry, TGroup(found->group));
                correction = right;
            }
            // For a radio kind the correction names the right answer, not the option that was
            // clicked.
            correction = falseAnswer(correction);

            QList<int> rightOptions;
            QSet<QString> captions;
            for (int i = 0; i < 4; ++i) {
                // Size, weight, hydropathy and requirement show three options; side chain and
                // polarity/charge show four.
                QCOMPARE(buttons[i]->isHidden(), i >= found->options);
                if (buttons[i]->isHidden())
                    continue;
                QVERIFY2(!buttons[i]->isChecked(), qPrintable(buttons[i]->objectName()));
                captions.insert(buttons[i]->text());
                // Collects every option equal to the right answer. For a weight question that can
                // be two buttons.
                if (buttons[i]->text() == right)
                    rightOptions << i;
                if (found->group == -2)
                    QVERIFY2(weights.contains(buttons[i]->text()), qPrintable(buttons[i]->text()));
            }
            // Only two amino acids share a weight; every other option is unique.
            QVERIFY2(rightOptions.size() == 1 || (found->group == -2 && rightOptions.size() == 2),
                     qPrintable(text));
            // Apart from weights, no caption may repeat.
            if (found->group != -2)
                QCOMPARE(captions.size(), found->options);
            // The right class's slot comes from a draw of 3, so it is never the fourth button.
            if (kind == 7)
                QVERIFY(!rightOptions.contains(3));

            if (answerRight) {
                // With two equal right weights, the question number alternates which of them is
                // clicked.
                buttons[rightOptions[question % rightOptions.size()]]->click();
            } else if (question % 5 != 0) {
                // Starts at the last visible option and steps down past any right ones. With three
                // options and the right one at index 2, this clicks index 1.
                int wrong = found->options - 1;
                while (rightOptions.contains(wrong))
                    --wrong;
                buttons[wrong]->click();
            }
        }

        clickAction(window);
        // A wrong answer must show the correction worked out above.
        QCOMPARE(verdict(window), answerRight ? Correct : correction);
        // All right means one more per question; all wrong keeps the count at 0.
        QCOMPARE(window.correctCount(), answerRight ? question : 0);
    }

    // No name was asked twice, and one question was asked per round.
    if (kind != 9)
        QCOMPARE(asked.size(), QuestionsPerRun);
    // Waits until the dialog has opened and been closed before its recorded texts are read.
    QTRY_VERIFY(end.closed());
    QCOMPARE(end.seen.title, QStringLiteral("End of quiz"));
    // The end text must report 20 right answers, or 0 when every answer was wrong.
    QCOMPARE(end.seen.text, endOfRunText(answerRight ? 20 : 0));
}

QTEST_MAIN(TestChoiceQuestions)
#include "tst_choicequestions.moc"
