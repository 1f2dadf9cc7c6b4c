/*
 * Test doubles for the program's random generator, plus helpers for a temporary working directory
 * and the data file. Each generator registers itself as the TRandom instance when built and clears
 * that registration when destroyed. TScriptedRandom records every bound asked for and hands out
 * scripted values, then falls back to a fixed-seed generator. TClockSeededRandom takes the seeds
 * the window gives and prints them when a test failed. TWorkingDir moves the current directory to
 * a temporary one where aa.txt is written, and the shipped-data helpers read, split, replace and
 * build the table's fixed-column lines.
 */
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <algorithm>

TScriptedRandom::TScriptedRandom(QList<int> script)
    : m_script(std::move(script))
{
    TRandom::setInstance(this);
}

TScriptedRandom::~TScriptedRandom()
{
    TRandom::setInstance(nullptr);
}

int TScriptedRandom::draw(int n)
{
    // The bound is recorded even for fallback draws. A scripted value outside 0 to n-1 sets
    // outOfRange and yields 0 instead, e.g. 26 scripted for draw(26), so the program never gets a
    // bad value and checkDrawsUsedScript fails later.
    requests.append(n);
    if (m_script.isEmpty())
        return int(m_fallback.bounded(quint32(n)));
    const int value = m_script.takeFirst();
    if (value < 0 || value >= n) {
        outOfRange = true;
        return 0;
    }
    return value;
}

void TScriptedRandom::seed(quint32 seed)
{
    // Seeds are only recorded; neither scripted nor fallback draws depend on them.
    seeds.append(seed);
}

QList<int> TScriptedRandom::takeRequests()
{
    QList<int> taken;
    // Swapping hands back the recorded bounds and leaves the list empty, so each call returns only
    // the draws made since the last one.
    taken.swap(requests);
    return taken;
}

TClockSeededRandom::TClockSeededRandom()
{
    TRandom::setInstance(this);
}

TClockSeededRandom::~TClockSeededRandom()
{
    TRandom::setInstance(nullptr);
    // Seeds are printed only when the current test failed, one line for each seed the window gave.
    if (QTest::currentTestFailed())
        for (const quint32 seed : m_seeds)
            qInfo("generator seed %u; TAVIMO_TEST_SEED=%u repeats it", seed, seed);
}

void TClockSeededRandom::seed(quint32 seed)
{
    bool replayed = false;
    // When TAVIMO_TEST_SEED holds an integer it replaces every seed the window gives, and that
    // value is what gets recorded.
    const uint replay = qEnvironmentVariableIntValue("TAVIMO_TEST_SEED", &replayed);
    if (replayed)
        seed = replay;
    m_seeds.append(seed);
    m_generator.seed(seed);
}

void checkDrawsUsedScript(TScriptedRandom &random, const QList<int> &requests)
{
    QCOMPARE(random.takeRequests(), requests);
    QCOMPARE(random.remaining(), 0);
    QVERIFY(!random.outOfRange);
}

TWorkingDir::TWorkingDir()
    : m_previous(QDir::currentPath())
{
    // The previous directory is kept so the destructor can return there before the temporary
    // directory is removed, which happens after the destructor body since m_dir is destroyed last.
    QDir::setCurrent(m_dir.path());
}

TWorkingDir::~TWorkingDir()
{
    QDir::setCurrent(m_previous);
}

void TWorkingDir::writeDataFile(const QByteArray &content) const
{
    QFile file(m_dir.filePath(QStringLiteral("aa.txt")));
    // A short write counts as a failure too; either one stops the test run.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(content) != content.size())
        qFatal("cannot write the test data file");
}

void TWorkingDir::writeShippedData() const
{
    writeDataFile(shippedData());
}

QByteArray shippedData()
{
    QFile file(QStringLiteral(TAVIMO_DATA_DIR "/aa.txt"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read the shipped data file");
    return file.readAll();
}

QList<QByteArray> shippedLines()
{
    QList<QByteArray> lines = shippedData().split('\n');
    // Empty lines, including the one after a final newline, are dropped.
    lines.removeAll(QByteArray());
    return lines;
}

QByteArray joined(const QList<QByteArray> &lines, const QByteArray &end)
{
    QByteArray data;
    for (const QByteArray &line : lines)
        data += line + end;
    return data;
}

QByteArray firstShippedLines(int count)
{
    return joined(shippedLines().mid(0, count));
}

QByteArray shippedWith(const QList<QByteArray> &lines)
{
    QByteArray table;
    for (const QByteArray &line : shippedLines()) {
        // A shipped line is left out when any given line starts with the same letter byte; the
        // given lines are then appended in their order. Comparing first bytes requires every given
        // line to be non-empty.
        const bool replaced = std::any_of(lines.begin(), lines.end(), [&line](const QByteArray &l) {
            return l.at(0) == line.at(0);
        });
        if (!replaced)
            table += line + '\n';
    }
    for (const QByteArray &line : lines)
        table += line + '\n';
    return table;
}

QByteArray dataLine(char letter, const QByteArray &code3, const QByteArray &name,
                    const QByteArray &formula, const QByteArray &structFormula,
                    const QByteArray &weight, const QByteArray &size, const QByteArray &codes)
{
    // Columns are counted from 1; each field is padded or cut to its width so later fields keep
    // their places, e.g. the name fills columns 7 to 19.
    QByteArray line(92, ' ');
    const auto put = [&line](int column, const QByteArray &field) {
        line.replace(column - 1, field.size(), field);
    };
    line[0] = letter;
    put(3, code3.leftJustified(3, ' ', true));
    put(7, name.leftJustified(13, ' ', true));
    put(21, formula.leftJustified(10, ' ', true));
    put(32, structFormula.leftJustified(32, ' ', true));
    put(65, weight.rightJustified(5, ' ', true));
    put(71, size.leftJustified(10, ' ', true));
    // codes: side chain, polarity, charge, polarity/charge, hydropathy, requirement
    for (int i = 0; i < codes.size() && i < 6; ++i)
        line[81 + 2 * i] = codes[i];
    return line;
}

const QStringList AminoAcidNames = {
    "alanine",       "arginine",  "asparagine", "aspartic acid", "cysteine",
    "glutamic acid", "glutamine", "glycine",    "histidine",     "isoleucine",
    "leucine",       "lysine",    "methionine", "phenylalanine", "proline",
    "serine",        "threonine", "tryptophan", "tyrosine",      "valine",
};

QString falseAnswer(const QString &correction)
{
    return QStringLiteral("This answer is false! Correct is: ") + correction;
}

QString falseSelection(const QString &boxes)
{
    return QStringLiteral("This answer is false! Correct selection(s): ") + boxes;
}

QString endOfRunText(int correct, int score)
{
    return QStringLiteral("All 20 questions of this quiz are done. You answered %1 questions "
                          "correctly. That is a score of %2%.")
        .arg(correct)
        .arg(score);
}

QString endOfRunText(int correct)
{
    // Five points for each right answer, e.g. 17 right gives a score of 85.
    return endOfRunText(correct, correct * 5);
}
