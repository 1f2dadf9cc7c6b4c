#pragma once

#include "random.h"

#include <QByteArray>
#include <QFont>
#include <QList>
#include <QLocale>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

class QMainWindow;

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

// What a closed dialog showed.
struct TDialogSeen {
    bool seen = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QMessageBox::StandardButton> buttons;
    Qt::TextFormat textFormat = Qt::AutoText;
    QFont font;
};

// Arms a timer that waits for the next modal QMessageBox, records it into
// *seen, runs whileOpen if given, and closes it with the given button. Call
// before the action that opens it.
void closeNextDialog(TDialogSeen *seen, QMessageBox::StandardButton button = QMessageBox::Ok,
                     std::function<void()> whileOpen = {});

// While it lives, closes every modal message box with its OK button and
// records what it showed; for runs whose dialogs are not the subject.
class TDialogDismisser {
public:
    TDialogDismisser();
    ~TDialogDismisser();
    QList<TDialogSeen> seen;

private:
    class QTimer *m_timer;
};

// Triggers a menu item of the window by object name, failing the test if it
// is missing or disabled.
bool triggerMenuItem(QMainWindow *window, const char *name);
