// Bad data files must never crash or hang the program: each one either loads
// or is reported, and afterwards every quiz kind either runs to its end or
// says why it cannot.

#include "play.h"
#include "quiz.h"
#include "reader.h"
#include "testsupport.h"
#include "widgetsupport.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QRandomGenerator>
#include <QTest>

namespace {

// Swaps each shipped line that starts with the letter for the replacement, so duplicates of that
// letter are all replaced. If no line starts with it, the shipped lines come back joined and
// unchanged.
QByteArray withLineReplaced(char letter, const QByteArray &replacement)
{
    QList<QByteArray> lines = shippedLines();
    for (QByteArray &line : lines)
        if (line.startsWith(letter))
            line = replacement;
    return joined(lines);
}

} // namespace

// Each row writes one data file, opens the window on it, checks whether it loaded or was refused
// with the expected message, and then plays every quiz kind against what remains loaded.
class TestHostileData : public QObject {
    Q_OBJECT

private slots:
    void loadsOrReports_data();
    void loadsOrReports();
    void folderNamedLikeTheDataFile();
};

void TestHostileData::loadsOrReports_data()
{
    QTest::addColumn<QByteArray>("content");
    // Empty: the file loads. Otherwise the start of the error message.
    QTest::addColumn<QString>("error");
    // How many amino acids the window must report as defined afterwards, including when loading
    // stops at an error.
    QTest::addColumn<int>("defined");

    const QList<QByteArray> lines = shippedLines();
    const QByteArray alanine = lines.first();

    // A fixed seed gives the same 64 KiB of garbage on every run, so a failure can be repeated.
    QRandomGenerator garbage(20240801);
    QByteArray binary(64 * 1024, Qt::Uninitialized);
    for (char &byte : binary)
        byte = char(garbage.bounded(256));
    // Random bytes may load or trip over a weight: the reader on its own
    // says which, and how many amino acids the window must then hold.
    TAminoAcids table;
    QString refusal;
    QBuffer buffer(&binary);
    buffer.open(QIODevice::ReadOnly);
    // The row's expectation is whatever the reader itself does with these bytes: the message if it
    // throws, and whatever the table had filled in before the throw.
    try {
        ParseAminoAcids(buffer, table);
    } catch (const TLoadError &error) {
        refusal = error.message();
    }
    QTest::newRow("binary garbage") << binary << refusal << table.definedCount();

    QByteArray nulPadded = shippedData();
    nulPadded.replace(' ', '\0');
    QTest::newRow("NUL for every blank") << nulPadded << QString() << 20;
    QTest::newRow("line of NUL bytes")
        << QByteArray(92, '\0') + '\n' + shippedData() << QString() << 20;

    QTest::newRow("one line of 10 MB")
        << alanine + QByteArray(10 * 1024 * 1024, 'x') << QString() << 1;

    // Each row cuts the alanine line to 1 to 91 characters. The weight sits in columns 64 to 68,
    // so at length 60 that slice is empty and an invalid-float error is expected, while at length
    // 91 it is whole.
    for (int length = 1; length <= 91; ++length) {
        const QByteArray prefix = alanine.left(length);
        const bool weightMissing = prefix.mid(64, 5).trimmed().isEmpty();
        // After the shipped table, so what loaded before it stays.
        QByteArray content = shippedData() + 'B' + prefix.mid(1) + '\n';
        QTest::addRow("line of %d characters", length)
            << content
            << (weightMissing ? QStringLiteral("\"\" is an invalid float") : QString())
            // The line's letter is filled up to its weight, even when that fails.
            << 21;
    }

    QTest::newRow("CR only") << joined(lines, "\r") << QString() << 20;
    QByteArray mixed;
    for (int i = 0; i < lines.size(); ++i)
        mixed += lines[i] + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r");
    QTest::newRow("mixed line ends") << mixed << QString() << 20;

    QByteArray ctrlZ = shippedData();
    // Skipping the first two lines and their newlines reaches the start of the third line; adding
    // 85 puts the Ctrl-Z inside it, so only 3 amino acids load.
    ctrlZ.insert(lines[0].size() + 1 + lines[1].size() + 1 + 85, '\x1a');
    QTest::newRow("Ctrl-Z in the third line") << ctrlZ << QString() << 3;

    QList<QByteArray> lowered = lines;
    // Three lines lose a valid letter: the first is lowercased, the second starts with a digit and
    // the third with a blank, which leaves 17 of 20.
    lowered[0][0] = char(lowered[0][0] + 'a' - 'A');
    lowered[1][0] = '7';
    lowered[2][0] = ' ';
    QTest::newRow("lower-case, digit and blank first characters")
        << joined(lowered) << QString() << 17;

    // The 13 replacement bytes take the place of bytes 6 to 18, so the line keeps its length and
    // its later columns stay aligned.
    QTest::newRow("name undef") << withLineReplaced(
                                       'A', alanine.left(6) + "undef        " + alanine.mid(19))
                                << QString() << 19;
    QTest::newRow("duplicate letters") << shippedData() + shippedData() << QString() << 20;
    // Two UTF-8 bytes, eight ASCII characters and three blanks make 13 bytes, the same width as
    // the field they replace.
    QTest::newRow("UTF-8 name") << withLineReplaced('A',
                                                    alanine.left(6) + "\xce\xb1-alanine   " +
                                                        alanine.mid(19))
                                << QString() << 20;
    QTest::newRow("weight with a thousands separator")
        << withLineReplaced('W',
                            dataLine('W', "Trp", "tryptophan", "C11H12N2O2", "", "2,042",
                                     "very large", "RNUNOE"))
        << QStringLiteral("\"2,042\" is an invalid float") << 19;
    QTest::newRow("19 defined") << firstShippedLines(19) << QString() << 19;
    QTest::newRow("4 defined") << firstShippedLines(4) << QString() << 4;
    QTest::newRow("5 defined") << firstShippedLines(5) << QString() << 5;
    QTest::newRow("empty file") << QByteArray() << QString() << 0;
}

void TestHostileData::loadsOrReports()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, error);
    QFETCH(int, defined);

    TWorkingDir dir;
    dir.writeDataFile(content);
    // Made before the window, so it catches any box the constructor shows while loading.
    TDialogDismisser dismisser;
    const TClockSeededRandom random;
    TfTavimo window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    if (error.isEmpty()) {
        QVERIFY2(dismisser.seen.isEmpty(), qPrintable(dismisser.seen.value(0).text));
        QCOMPARE(window.quizKind(), 1);
    } else {
        QCOMPARE(dismisser.seen.size(), 1);
        QCOMPARE(dismisser.seen.first().title, ProgramName);
        QVERIFY2(dismisser.seen.first().text.startsWith(error + QLatin1Char('.')),
                 qPrintable(dismisser.seen.first().text));
        QCOMPARE(window.quizKind(), 0);
    }
    QCOMPARE(window.aminoAcids().definedCount(), defined);

    // For each kind, the number of loaded amino acids decides whether the run starts or a box
    // refuses it and names that number.
    for (const TfTavimo::TKindRow &row : quizKinds()) {
        // The student goes on once the box is closed.
        QVERIFY(dismisser.waitUntilClosed());
        dismisser.seen.clear();
        QVERIFY(chooseKind(window, row.kind));
        const bool enough = defined >= row.aminoAcidsNeeded;
        clickAction(window);
        if (!enough) {
            QCOMPARE(actionCaption(window), QStringLiteral("Start"));
            QCOMPARE(dismisser.seen.size(), 1);
            QVERIFY(dismisser.seen.first().text.contains(QString::number(defined)));
            continue;
        }
        QVERIFY2(dismisser.seen.isEmpty(), qPrintable(dismisser.seen.value(0).text));
        for (int question = 1; question <= QuestionsPerRun; ++question) {
            QCOMPARE(window.questionNumber(), question);
            QCOMPARE(actionCaption(window), QStringLiteral("Answer"));
            // Bad data may leave no right answer to give; one that is given
            // must count.
            const int before = window.correctCount();
            const bool answerable = giveRightAnswer(window);
            clickAction(window);
            if (answerable)
                QCOMPARE(window.correctCount(), before + 1);
            // Each question except the last takes a second click to ask the next one. The answer
            // to the last question instead ends the run with a single "End of quiz" box.
            if (question < QuestionsPerRun)
                clickAction(window);
        }
        QCOMPARE(dismisser.seen.size(), 1);
        QCOMPARE(dismisser.seen.first().title, QStringLiteral("End of quiz"));
    }
}

void TestHostileData::folderNamedLikeTheDataFile()
{
    TWorkingDir dir;
    // A folder with the data file's name makes the constructor report it, and the table stays
    // empty.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("aa.txt")));
    TDialogDismisser dismisser;
    TfTavimo window;
    QCOMPARE(dismisser.seen.size(), 1);
    QCOMPARE(dismisser.seen.first().text.section(QLatin1Char('\n'), 0, 0),
             QStringLiteral("\"aa.txt\" is a folder, not a data file."));
    QCOMPARE(window.aminoAcids().definedCount(), 0);

    // Once the box is closed, Start on the first quiz is refused with one more box, and the
    // caption stays "Start".
    QVERIFY(dismisser.waitUntilClosed());
    dismisser.seen.clear();
    QVERIFY(triggerMenuItem(&window, "mQuiz1"));
    clickAction(window);
    QCOMPARE(dismisser.seen.size(), 1);
    QCOMPARE(actionCaption(window), QStringLiteral("Start"));
}

QTEST_MAIN(TestHostileData)
#include "tst_hostile.moc"
