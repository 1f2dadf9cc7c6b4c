/*
 * Data-driven Qt tests for the functions that turn an amino-acid entry's boolean flags into words,
 * draw such words at random, format weights and upper-case ASCII text. Each slot reads its rows
 * from its _data twin. entryWith builds an entry from flag names. A TScriptedRandom object, alive
 * across the call, hands out scripted values and records the range of each draw asked for, so the
 * tests check both the words and the exact sequence of draws. Weight text is checked under several
 * locales, each held in place by a TDefaultLocale.
 */
#include "propertywords.h"
#include "testsupport.h"

#include <QLocale>
#include <QStringList>
#include <QTest>

#include <cfloat>

namespace {

// An entry with exactly the named flags set; "SideChain1" to "SideChain7"
// name the side-chain flags.
TAminoAcid entryWith(const QStringList &flags)
{
    TAminoAcid entry;
    // Pairs each flag's address with its spelling, so one loop can match any name and set the
    // field through the pointer.
    const std::pair<bool *, const char *> named[] = {
        { &entry.Positive, "Positive" },         { &entry.Negative, "Negative" },
        { &entry.Uncharged, "Uncharged" },       { &entry.Polar, "Polar" },
        { &entry.Nonpolar, "Nonpolar" },         { &entry.PCPositive, "PCPositive" },
        { &entry.PCNegative, "PCNegative" },     { &entry.PCUnchargedPolar, "PCUnchargedPolar" },
        { &entry.PCNonpolar, "PCNonpolar" },     { &entry.Hydrophobic, "Hydrophobic" },
        { &entry.Hydrophilic, "Hydrophilic" },   { &entry.HydroNeutral, "HydroNeutral" },
        { &entry.Essential, "Essential" },       { &entry.SemiEssential, "SemiEssential" },
        { &entry.NonEssential, "NonEssential" },
    };
    for (const QString &flag : flags) {
        bool known = false;
        // The bound comes from the array size, so the accepted SideChainN names follow the array's
        // length.
        for (int i = 0; i < int(entry.SideChain.size()); ++i)
            if (flag == QStringLiteral("SideChain%1").arg(i + 1))
                known = entry.SideChain[i] = true;
        for (const auto &[field, name] : named)
            if (flag == QLatin1String(name))
                known = *field = true;
        // A misspelt flag would otherwise leave the entry at its defaults and quietly test the
        // wrong case, so it aborts the run instead.
        if (!known)
            qFatal("unknown flag %s", qPrintable(flag));
    }
    return entry;
}

using TPicker = QString (*)();

} // namespace

// Lets a QTest column hold a plain function pointer, which randomPickers_data needs to pass each
// picker.
Q_DECLARE_METATYPE(TPicker)

class TestPropertyWords : public QObject {
    Q_OBJECT

private slots:
    void answerWords_data();
    void answerWords();
    void sideChainAvoiding_data();
    void sideChainAvoiding();
    void randomPickers_data();
    void randomPickers();
    void weightText_data();
    void weightText();
    void asciiUpper_data();
    void asciiUpper();
};

void TestPropertyWords::answerWords_data()
{
    QTest::addColumn<QStringList>("flags");
    // Side chain, polarity, charge, polarity/charge, hydropathy, requirement.
    QTest::addColumn<QStringList>("words");

    // With no flag set every function falls back to its default word.
    QTest::newRow("no flag") << QStringList()
                             << QStringList { "neutral",  "nonpolar", "uncharged",
                                              "nonpolar", "neutral",  "semi-essential" };
    // With all flags set, the expected words show the first flag in each group winning, for
    // example Polar over Nonpolar and SideChain1's aliphatic over the later side chains.
    QTest::newRow("every flag") << QStringList {
        "SideChain1",    "SideChain2",  "SideChain3",  "SideChain4",   "SideChain5",
        "SideChain6",    "SideChain7",  "Positive",    "Negative",     "Uncharged",
        "Polar",         "Nonpolar",    "PCPositive",  "PCNegative",   "PCUnchargedPolar",
        "PCNonpolar",    "Hydrophobic", "Hydrophilic", "HydroNeutral", "Essential",
        "SemiEssential", "NonEssential"
    } << QStringList { "aliphatic", "polar", "positive", "positive", "hydrophobic", "essential" };
    QTest::newRow("the second of each")
        << QStringList { "SideChain2", "SideChain5",  "Nonpolar",    "Negative",
                         "PCNegative", "Hydrophilic", "NonEssential" }
        << QStringList { "aromatic", "nonpolar",    "negative",
                         "negative", "hydrophilic", "non-essential" };
    // The rows that follow expect NonEssential to outrank SemiEssential, giving non-essential, and
    // Hydrophilic to outrank HydroNeutral.
    QTest::newRow("the pairs that meet in the data")
        << QStringList { "SideChain6",  "SideChain7",   "Polar",         "Nonpolar",
                         "Positive",    "Negative",     "PCNegative",    "PCUnchargedPolar",
                         "Hydrophilic", "HydroNeutral", "SemiEssential", "NonEssential" }
        << QStringList { "basic", "polar", "positive", "negative", "hydrophilic", "non-essential" };
    QTest::newRow("only the flags of the defaults")
        << QStringList { "SideChain7", "Nonpolar",     "Uncharged",
                         "PCNonpolar", "HydroNeutral", "SemiEssential" }
        << QStringList {
               "neutral", "nonpolar", "uncharged", "nonpolar", "neutral", "semi-essential"
           };
    // PCUnchargedPolar alone gives the two-word uncharged polar, while PolarityText still falls
    // back to nonpolar.
    QTest::newRow("the third of each")
        << QStringList { "SideChain3", "PCUnchargedPolar", "Uncharged" }
        << QStringList { "cyclic",          "nonpolar", "uncharged",
                         "uncharged polar", "neutral",  "semi-essential" };
    // Stops at six because SideChain7 alone yields neutral, which the defaults row already covers.
    for (int i = 0; i < 6; ++i)
        QTest::addRow("side chain %d alone", i + 1)
            << QStringList { QStringLiteral("SideChain%1").arg(i + 1) }
            << QStringList { SideChainClasses[i], "nonpolar", "uncharged",
                             "nonpolar",          "neutral",  "semi-essential" };
}

void TestPropertyWords::answerWords()
{
    QFETCH(QStringList, flags);
    QFETCH(QStringList, words);

    const TScriptedRandom random;
    const TAminoAcid entry = entryWith(flags);
    QCOMPARE(
        (QStringList { SideChainText(entry.SideChain), PolarityText(entry), ChargeText(entry),
                       PolarityChargeText(entry), HydropathyText(entry), RequirementText(entry) }),
        words);
    // The words come from the flags alone, so no draw may be asked for.
    QCOMPARE(random.requests, QList<int>());
}

void TestPropertyWords::sideChainAvoiding_data()
{
    QTest::addColumn<QString>("avoid");
    QTest::addColumn<QList<int>>("script");
    QTest::addColumn<QString>("word");

    // An empty, not null, string: still nothing to avoid.
    QTest::newRow("empty word to avoid") << QString("") << QList<int>() << "aromatic";
    // Draws index into seven classes: 0 aliphatic, 1 aromatic, 2 cyclic, 3 sulfuric, 5 basic, 6
    // neutral.
    QTest::newRow("first draw differs") << "neutral" << QList<int> { 2 } << "cyclic";
    // Index 6 is neutral, the avoided word, so it is drawn again twice until 0 gives aliphatic.
    QTest::newRow("redraws while equal") << "neutral" << QList<int> { 6, 6, 0 } << "aliphatic";
    QTest::newRow("redraws the first class")
        << "aliphatic" << QList<int> { 0, 0, 0, 1 } << "aromatic";
    // Drawing 5 gives basic, which is avoided, and the redraw of 6 is accepted, so the top index
    // of the range is reachable.
    QTest::newRow("the last class is a fine answer") << "basic" << QList<int> { 5, 6 } << "neutral";
    // The comparison is exact, so neutral differs from Neutral and the first draw stands.
    QTest::newRow("other case is another word") << "Neutral" << QList<int> { 6 } << "neutral";
    QTest::newRow("trailing blank is another word") << "neutral " << QList<int> { 6 } << "neutral";
    QTest::newRow("no class word") << "polar" << QList<int> { 3 } << "sulfuric";
}

void TestPropertyWords::sideChainAvoiding()
{
    QFETCH(QString, avoid);
    QFETCH(QList<int>, script);
    QFETCH(QString, word);

    TScriptedRandom random(script);
    // The flags would say "aromatic"; with a word to avoid they do not count.
    QCOMPARE(SideChainText(entryWith({ "SideChain2" }).SideChain, avoid), word);
    // One request per scripted value, each for a range of 7, so the function must use up the
    // script exactly.
    QCOMPARE(random.requests, QList<int>(script.size(), 7));
    QVERIFY(!random.outOfRange);
}

void TestPropertyWords::randomPickers_data()
{
    QTest::addColumn<TPicker>("picker");
    QTest::addColumn<int>("n");
    QTest::addColumn<QStringList>("words");

    QTest::newRow("RandomPolarity")
        << TPicker(RandomPolarity) << 2 << QStringList { "polar", "nonpolar" };
    QTest::newRow("RandomCharge") << TPicker(RandomCharge) << 3
                                  << QStringList { "positive", "negative", "uncharged" };
    QTest::newRow("RandomPolarityCharge")
        << TPicker(RandomPolarityCharge) << 4
        << QStringList { "positive", "negative", "uncharged polar", "nonpolar" };
    QTest::newRow("RandomHydropathy")
        << TPicker(RandomHydropathy) << 2 << QStringList { "hydrophobic", "hydrophilic" };
}

void TestPropertyWords::randomPickers()
{
    QFETCH(TPicker, picker);
    QFETCH(int, n);
    QFETCH(QStringList, words);

    // Scripting the draw as index must give words[index], which pins the order of each picker's
    // list, after a single request for a range of n.
    for (int index = 0; index < n; ++index) {
        TScriptedRandom random({ index });
        QCOMPARE(picker(), words[index]);
        QCOMPARE(random.requests, QList<int> { n });
        QVERIFY(!random.outOfRange);
    }
}

void TestPropertyWords::weightText_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<double>("weight");
    QTest::addColumn<QString>("text");

    const QLocale c = QLocale::c();
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);

    QTest::newRow("89.09") << c << 8909 / 100.0 << "89.09";
    QTest::newRow("89.09, German") << german << 8909 / 100.0 << "89,09";
    // Digits are ASCII everywhere in the window; only the separator is the
    // user's.
    const QLocale arabic(QLocale::Arabic, QLocale::Egypt);
    const QLocale persian(QLocale::Persian, QLocale::Iran);
    // U+066B is the Arabic decimal separator, expected between the ASCII digits.
    QTest::newRow("89.09, Arabic") << arabic << 8909 / 100.0 << QString::fromUtf8("89\u066b09");
    QTest::newRow("89.09, Persian") << persian << 8909 / 100.0 << QString::fromUtf8("89\u066b09");
    QTest::newRow("whole, Arabic") << arabic << 500 / 100.0 << "5";
    QTest::newRow("zero, Persian") << persian << 0.0 << "0";
    // The minus sign stays ASCII under this locale as well.
    QTest::newRow("negative, Arabic") << arabic << -5 / 100.0 << QString::fromUtf8("-0\u066b05");
    QTest::newRow("one third, Persian")
        << persian << 1.0 / 3 << QString::fromUtf8("0\u066b333333333333333");
    QTest::newRow("1e23, Arabic") << arabic << 1e23 << "100000000000000000000000";
    QTest::newRow("123.45") << c << 12345 / 100.0 << "123.45";
    QTest::newRow("whole") << c << 5.0 << "5";
    QTest::newRow("whole, German") << german << 500 / 100.0 << "5";
    QTest::newRow("zero") << c << 0.0 << "0";
    // Trailing zeros are dropped, so 133.10 becomes 133.1.
    QTest::newRow("trailing zero") << c << 13310 / 100.0 << "133.1";
    QTest::newRow("hundredth") << c << 1 / 100.0 << "0.01";
    QTest::newRow("negative") << c << -5 / 100.0 << "-0.05";
    // Grouping separators never appear, even in locales that normally use them.
    QTest::newRow("no group separator") << english << 1234.5 << "1234.5";
    QTest::newRow("no group separator, German") << german << 1234.5 << "1234,5";
    // Rounding to 15 significant digits hides the binary error in 0.30000000000000004.
    QTest::newRow("0.1 + 0.2") << c << 0.1 + 0.2 << "0.3";
    QTest::newRow("0.1 + 0.2, German") << german << 0.1 + 0.2 << "0,3";
    QTest::newRow("one third") << c << 1.0 / 3 << "0.333333333333333";
    // Sixteen nines round at the fifteenth digit and carry up to a whole 1000.
    QTest::newRow("rounds up to a whole") << c << 999.9999999999999 << "1000";
    // The sixteenth digit, 6, rounds the fifteenth up from 5 to 6, and the fraction is gone.
    QTest::newRow("16 digits") << c << 123456789012345.6 << "123456789012346";
    // Small values are written out in full with no exponent.
    QTest::newRow("small") << c << 1e-7 << "0.0000001";
    QTest::newRow("1e20") << c << 1e20 << "100000000000000000000";
    QTest::newRow("1e20, English") << english << 1e20 << "100000000000000000000";
    // The doubles nearest these carry more than 15 digits of their own.
    QTest::newRow("1e23") << c << 1e23 << "100000000000000000000000";
    QTest::newRow("1.5e25, German") << german << 1.5e25 << "15000000000000000000000000";
    // DBL_MAX has 309 integer digits, so the first 15 rounded digits are followed by 294 zeros.
    QTest::newRow("largest double")
        << c << DBL_MAX << "179769313486232" + QString(309 - 15, QLatin1Char('0'));
}

void TestPropertyWords::weightText()
{
    QFETCH(QLocale, locale);
    QFETCH(double, weight);
    QFETCH(QString, text);

    // WeightText takes no locale argument, so the row's locale reaches it only through this
    // object, held across the call.
    const TDefaultLocale defaultLocale(locale);
    QCOMPARE(WeightText(weight), text);
}

void TestPropertyWords::asciiUpper_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("upper");

    // Only ASCII letters change; the digit, hyphen, blank and é pass through unchanged.
    QTest::newRow("name") << QString("aspartic acid-2 é") << QString("ASPARTIC ACID-2 é");
    QTest::newRow("empty") << QString() << QString();
    // Each of @, [, ` and { sits just outside A to Z or a to z, so these check the range ends
    // exactly.
    QTest::newRow("around a to z") << QString("@AaZz[`{") << QString("@AAZZ[`{");
    // Each of these characters has a Unicode upper-case form, yet all must stay as they are.
    QTest::newRow("beyond ASCII") << QString("ß ÿ ı ǆ µ") << QString("ß ÿ ı ǆ µ");
}

void TestPropertyWords::asciiUpper()
{
    QFETCH(QString, text);
    QFETCH(QString, upper);

    QCOMPARE(AsciiUpper(text), upper);
}

QTEST_GUILESS_MAIN(TestPropertyWords)
#include "tst_propertywords.moc"
