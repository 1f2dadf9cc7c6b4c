#pragma once

#include "random.h"

#include <QByteArray>
#include <QList>
#include <QLocale>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

// Returns the values it is given, in order, and records every n it is asked
// for. Once the script is used up it draws from a fixed-seed generator, so a
// test that scripts only a prefix still ends.
class TScriptedRandom : public TRandom {
public:
    explicit TScriptedRandom(QList<int> script = {});
    ~TScriptedRandom() override;

    int draw(int n) override;
    void seed(quint32 seed) override;

    void script(const QList<int> &values) { m_script += values; }
    int remaining() const { return int(m_script.size()); }
    QList<int> takeRequests();

    QList<int> requests;
    QList<quint32> seeds;
    bool outOfRange = false; // a scripted value was not below its n

private:
    QList<int> m_script;
    QRandomGenerator m_fallback { 12345 };
};

// The window's own kind of generator, seeded as the window seeds it, from
// the clock. A failed test names the seed; TAVIMO_TEST_SEED=<seed> replays
// it in place of the clock.
class TClockSeededRandom : public TRandom {
public:
    TClockSeededRandom();
    ~TClockSeededRandom() override;

    int draw(int n) override { return int(m_generator.bounded(quint32(n))); }
    void seed(quint32 seed) override;

private:
    QRandomGenerator m_generator;
    QList<quint32> m_seeds;
};

// Checks that the draws asked for since the last look were the given ones,
// all in range, and that the whole script was used.
void checkDrawsUsedScript(TScriptedRandom &random, const QList<int> &requests);

// Stops the test at the first failed check of the draws.
#define CHECK_DRAWS_USED_SCRIPT(random, requests)                                                  \
    do {                                                                                           \
        checkDrawsUsedScript(random, requests);                                                    \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)

// A temporary working directory for the test, removed and left afterwards.
class TWorkingDir {
public:
    TWorkingDir();
    ~TWorkingDir();
    QString path() const { return m_dir.path(); }
    // Writes "aa.txt" with the given bytes.
    void writeDataFile(const QByteArray &content) const;
    // Writes the shipped data file.
    void writeShippedData() const;

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

// The shipped data file's bytes.
QByteArray shippedData();

// Its lines, without their ends.
QList<QByteArray> shippedLines();

// The lines as a data file, each ended by end.
QByteArray joined(const QList<QByteArray> &lines, const QByteArray &end = "\n");

// A data file of the shipped table's first count lines.
QByteArray firstShippedLines(int count);

// The shipped table, each given line taking the place of the one for its
// letter.
QByteArray shippedWith(const QList<QByteArray> &lines);

// A data line with every column in its place (92 characters).
QByteArray dataLine(char letter, const QByteArray &code3, const QByteArray &name,
                    const QByteArray &formula, const QByteArray &structFormula,
                    const QByteArray &weight, const QByteArray &size, const QByteArray &codes);

// Sets the default locale for one test and puts the previous one back
// however the test ends.
class TDefaultLocale {
public:
    explicit TDefaultLocale(const QLocale &locale) { QLocale::setDefault(locale); }
    ~TDefaultLocale() { QLocale::setDefault(m_previous); }
    TDefaultLocale(const TDefaultLocale &) = delete;
    TDefaultLocale &operator=(const TDefaultLocale &) = delete;

private:
    QLocale m_previous;
};

// The names of the twenty amino acids, in the order of the drop-down list.
extern const QStringList AminoAcidNames;

// The verdict line after a right answer, and after a wrong one with its
// correction or the boxes that should have been ticked.
inline const QString Correct = QStringLiteral("This answer is correct!");
QString falseAnswer(const QString &correction);
QString falseSelection(const QString &boxes);

// What the end-of-quiz dialog says after a run with that many right answers.
QString endOfRunText(int correct, int score);
// Five points a right answer.
QString endOfRunText(int correct);
