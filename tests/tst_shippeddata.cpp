// Checks the shipped data/aa.txt for the facts a student learns from it.

#include "aminoacid.h"
#include "reader.h"
#include "testsupport.h"

#include <QFile>
#include <QMap>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

using AtomCounts = QMap<QChar, int>;

// IUPAC conventional atomic weights, the values data/README.md states.
const QMap<QChar, double> AtomicWeights = {
    { QLatin1Char('C'), 12.011 }, { QLatin1Char('H'), 1.008 }, { QLatin1Char('N'), 14.007 },
    { QLatin1Char('O'), 15.999 }, { QLatin1Char('S'), 32.06 },
};

// Ordered from smallest to largest, so a word's index is its rank in sizeGrowsWithVolume; a Size
// that is not one of these words has index -1 and fails that test.
const QStringList SizeWords = { QStringLiteral("very small"), QStringLiteral("small"),
                                QStringLiteral("medium"), QStringLiteral("large"),
                                QStringLiteral("very large") };

// Residue volumes in cubic angstroms as IMGT lists them (Zamyatnin 1972).
const QMap<char, double> Volumes = {
    { 'A', 88.6 },  { 'R', 173.4 }, { 'N', 114.1 }, { 'D', 111.1 }, { 'C', 108.5 },
    { 'Q', 143.8 }, { 'E', 138.4 }, { 'G', 60.1 },  { 'H', 153.2 }, { 'I', 166.7 },
    { 'L', 166.7 }, { 'K', 168.6 }, { 'M', 162.9 }, { 'F', 189.9 }, { 'P', 112.7 },
    { 'S', 89.0 },  { 'T', 116.1 }, { 'W', 227.8 }, { 'Y', 193.6 }, { 'V', 140.0 },
};

// Side-chain pKa values of the free amino acids (Lehninger); acid marks the
// groups that lose a proton rather than gain one.
struct TIonisable {
    double pKa;
    bool acid;
};
// A letter missing from this map has no ionisable side chain, so chargeFollowsPKa requires both
// its Positive and Negative flags to be false.
const QMap<char, TIonisable> IonisableSideChains = {
    { 'D', { 3.65, true } },   { 'E', { 4.25, true } },  { 'H', { 6.00, false } },
    { 'C', { 8.18, true } },   { 'Y', { 10.07, true } }, { 'K', { 10.53, false } },
    { 'R', { 12.48, false } },
};
// An acid group counts as negative when its pKa is below this value, and a base counts as positive
// when its pKa is above it.
const double PhysiologicalPH = 7.4;

// Counts the true values; the flags test requires a count of exactly 1 to show that a group of
// flags is mutually exclusive and complete.
int flagCount(std::initializer_list<bool> flags)
{
    return int(std::count(flags.begin(), flags.end(), true));
}

// Reads one count after position pos, 1 when no digits follow.
int readCount(const QString &text, qsizetype &pos)
{
    // On return pos rests on the first non-digit, where the caller continues. An explicit "0"
    // returns 0, not 1, which parseMolecular rejects.
    int count = 0;
    bool any = false;
    while (pos < text.size() && text[pos].isDigit()) {
        count = count * 10 + text[pos].digitValue();
        any = true;
        ++pos;
    }
    return any ? count : 1;
}

// Atoms of a condensed structural formula. "Ph" is counted under the key
// 'P' and adds no atoms; bonds and blanks are skipped. ok turns false on any
// character the notation does not know.
AtomCounts parseGroup(const QString &text, qsizetype &pos, bool &ok, int depth)
{
    AtomCounts counts;
    // Stops at the end of the text, on the first error, or on a ')' that the caller must consume.
    while (pos < text.size() && ok) {
        const QChar c = text[pos];
        // A parenthesised group is parsed recursively and multiplied by the count that follows,
        // e.g. "(CH2)3" adds C3 H6.
        if (c == QLatin1Char('(')) {
            ++pos;
            const AtomCounts inner = parseGroup(text, pos, ok, depth + 1);
            // A group that reaches the end without its ')' is an error.
            if (pos >= text.size() || text[pos] != QLatin1Char(')')) {
                ok = false;
                break;
            }
            ++pos;
            const int n = readCount(text, pos);
            for (auto it = inner.cbegin(); it != inner.cend(); ++it)
                counts[it.key()] += it.value() * n;
        } else if (c == QLatin1Char(')')) {
            // At depth 0 a ')' has no opening partner. Deeper down, the loop returns and the
            // enclosing call checks and skips the ')'.
            ok = depth > 0;
            break;
        } else if (text.mid(pos, 2) == QLatin1String("Ph")) {
            pos += 2;
            counts[QLatin1Char('P')] += readCount(text, pos);
        } else if (AtomicWeights.contains(c)) {
            ++pos;
            counts[c] += readCount(text, pos);
        } else if (c == QLatin1Char('-') || c == QLatin1Char('=') || c == QLatin1Char(' ')) {
            ++pos;
        } else {
            // pos is not advanced, but the loop condition sees ok turn false and stops.
            ok = false;
        }
    }
    return counts;
}

AtomCounts parseStructural(const QString &text, bool &ok)
{
    ok = true;
    qsizetype pos = 0;
    AtomCounts counts = parseGroup(text, pos, ok, 0);
    // The whole text must be consumed, so trailing text after a stray ')' at the top level also
    // fails.
    ok = ok && pos == text.size();
    return counts;
}

// Atoms of a molecular formula; ok is true only if the text is written in
// Hill order (C, H, then the rest alphabetically), each element once, no
// count of 1 written out.
AtomCounts parseMolecular(const QString &text, bool &ok)
{
    AtomCounts counts;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const QChar element = text[pos++];
        const qsizetype digitsAt = pos;
        const int n = readCount(text, pos);
        // A count is accepted only when no digits are written, or when it is above 1 without a
        // leading zero; "H1", "C0" and "C03" all fail.
        const bool countOk = pos == digitsAt || (n > 1 && text[digitsAt] != QLatin1Char('0'));
        // A repeated element such as "CHC" or a letter outside the five known elements fails at
        // once, returning the partial counts.
        if (!AtomicWeights.contains(element) || counts.contains(element) || !countOk) {
            ok = false;
            return counts;
        }
        counts[element] = n;
    }
    // The formula is rebuilt in Hill order and compared with the input. QMap iterates keys in
    // ascending order, so the elements after C and H come out alphabetically. For example,
    // "C6H14O2N4" rebuilds as "C6H14N4O2" and fails.
    QString hill;
    const auto append = [&](QChar element) {
        hill += element;
        if (counts.value(element) > 1)
            hill += QString::number(counts.value(element));
    };
    for (const QChar first : { QLatin1Char('C'), QLatin1Char('H') })
        if (counts.contains(first))
            append(first);
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.key() != QLatin1Char('C') && it.key() != QLatin1Char('H'))
            append(it.key());
    // Empty text would rebuild as an empty string and match, so it is rejected explicitly.
    ok = !text.isEmpty() && hill == text;
    return counts;
}

// Writes every count, including 1s, in key order, e.g. "C3 H7 N1 O2". This lets two maps be
// compared with a readable failure message.
QString atomsText(const AtomCounts &counts)
{
    QStringList parts;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        parts << QStringLiteral("%1%2").arg(it.key()).arg(it.value());
    return parts.join(QLatin1Char(' '));
}

} // namespace

// initTestCase loads the data file once, both as raw lines and through the program's parser. The
// data functions then build rows from what it read.
class TestShippedData : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void layout_data();
    void layout();
    void namesAndCodes_data();
    void namesAndCodes();
    void onlyTheTwentyAreDefined();
    void weight_data();
    void weight();
    void structuralFormula_data();
    void structuralFormula();
    void sizeGrowsWithVolume();
    void flags_data();
    void flags();
    void chargeFollowsPKa_data();
    void chargeFollowsPKa();
    void essentialSet();

private:
    // One row per code letter found in the file. This works because QTest runs initTestCase before
    // any data function.
    void addRowPerEntry();

    TAminoAcids m_table;
    QList<QByteArray> m_lines;
    QList<char> m_letters;
};

void TestShippedData::initTestCase()
{
    QFile file(QStringLiteral(TAVIMO_DATA_DIR "/aa.txt"));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString()));
    const QByteArray raw = file.readAll();
    // chopped(1) drops the final LF so that split does not yield a trailing empty line; "a\nb\n"
    // gives two lines, not three.
    QVERIFY2(raw.endsWith('\n'), "the last line must end with LF");
    m_lines = raw.chopped(1).split('\n');

    // readAll left the file at its end, and the program's parser must read it from the start.
    QVERIFY(file.seek(0));
    try {
        ParseAminoAcids(file, m_table);
    } catch (const TLoadError &error) {
        QFAIL(qPrintable(error.message()));
    }

    // Lines are kept in file order. A line whose first character is not a code letter adds no
    // letter, and the layout test reports it.
    for (const QByteArray &line : std::as_const(m_lines))
        if (!line.isEmpty() && isCodeLetter(line[0]))
            m_letters << line[0];
}

void TestShippedData::addRowPerEntry()
{
    QTest::addColumn<char>("letter");
    for (char letter : std::as_const(m_letters))
        QTest::newRow(QByteArray(1, letter).constData()) << letter;
}

void TestShippedData::layout_data()
{
    QTest::addColumn<QByteArray>("line");
    // Every line gets a row, including lines that have no code letter.
    for (qsizetype i = 0; i < m_lines.size(); ++i)
        QTest::addRow("line %lld", qlonglong(i + 1)) << m_lines[i];
}

void TestShippedData::layout()
{
    QFETCH(QByteArray, line);
    QCOMPARE(line.size(), 92);
    for (char c : line)
        QVERIFY2(c >= ' ' && c <= '~', "only printable ASCII, no CR or tab");
    QVERIFY(isCodeLetter(line[0]));
    // Columns are 1-based, hence column - 1; these are the separator blanks between fields.
    for (int column : { 2, 6, 20, 31, 64, 70, 81, 83, 85, 87, 89, 91 })
        QVERIFY2(line[column - 1] == ' ', qPrintable(QStringLiteral("column %1").arg(column)));
    // Fields of 10 and more columns must not run into the separator blank.
    for (int start : { 7, 21, 32, 71 })
        QVERIFY2(line[start - 1] != ' ', "left-aligned field starts with a blank");

    // Columns 65 to 69 hold the weight in hundredths, e.g. " 8909" for 89.09 g/mol.
    const QByteArray weight = line.mid(64, 5);
    const QByteArray digits = weight.trimmed();
    QVERIFY2(!digits.isEmpty() && weight.endsWith(digits), "weight must be right-aligned");
    QVERIFY2(std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }),
             "weight must be a whole number of hundredths");

    const TAminoAcid &aa = m_table[line[0]];
    // Columns 3 to 5 hold the three-letter code, and columns 7 to 19 hold the name, padded with
    // blanks.
    QCOMPARE(aa.Code3, QString::fromLatin1(line.mid(2, 3)));
    QCOMPARE(aa.Name, QString::fromLatin1(line.mid(6, 13).trimmed()));
    QCOMPARE(aa.Weight, digits.toInt() / 100.0);

    // The six one-character fields at columns 82 to 92 are each checked against their allowed
    // letters.
    QVERIFY(QByteArray("LRCSABN").contains(line[81]));
    QVERIFY(QByteArray("PN").contains(line[83]));
    QVERIFY(QByteArray("+-U").contains(line[85]));
    QVERIFY(QByteArray("+-UN").contains(line[87]));
    QVERIFY(QByteArray("OIN").contains(line[89]));
    QVERIFY(QByteArray("ESN").contains(line[91]));
}

void TestShippedData::namesAndCodes_data()
{
    QTest::addColumn<char>("letter");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("code3");

    const struct {
        char letter;
        const char *name;
        const char *code3;
    } rows[] = {
        { 'A', "alanine", "Ala" },    { 'R', "arginine", "Arg" },
        { 'N', "asparagine", "Asn" }, { 'D', "aspartic acid", "Asp" },
        { 'C', "cysteine", "Cys" },   { 'E', "glutamic acid", "Glu" },
        { 'Q', "glutamine", "Gln" },  { 'G', "glycine", "Gly" },
        { 'H', "histidine", "His" },  { 'I', "isoleucine", "Ile" },
        { 'L', "leucine", "Leu" },    { 'K', "lysine", "Lys" },
        { 'M', "methionine", "Met" }, { 'F', "phenylalanine", "Phe" },
        { 'P', "proline", "Pro" },    { 'S', "serine", "Ser" },
        { 'T', "threonine", "Thr" },  { 'W', "tryptophan", "Trp" },
        { 'Y', "tyrosine", "Tyr" },   { 'V', "valine", "Val" },
    };
    for (const auto &row : rows)
        QTest::newRow(row.name) << row.letter << QString::fromLatin1(row.name)
                                << QString::fromLatin1(row.code3);
}

void TestShippedData::namesAndCodes()
{
    QFETCH(char, letter);
    QFETCH(QString, name);
    QFETCH(QString, code3);
    QCOMPARE(m_table[letter].Name, name);
    QCOMPARE(m_table[letter].Code3, code3);
}

void TestShippedData::onlyTheTwentyAreDefined()
{
    // Exactly twenty lines, twenty entries that the parser defines, and twenty distinct letters in
    // ascending order.
    QCOMPARE(m_lines.size(), 20);
    QCOMPARE(m_table.definedCount(), 20);
    QCOMPARE(QSet<char>(m_letters.cbegin(), m_letters.cend()).size(), 20);
    QVERIFY2(std::is_sorted(m_letters.cbegin(), m_letters.cend()), "lines in code order");

    // The set of names must equal AminoAcidNames, whatever the order, so no name is duplicated,
    // missing or extra.
    QStringList names;
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        if (isDefined(m_table[letter]))
            names << m_table[letter].Name;
    names.sort();
    QStringList expected = AminoAcidNames;
    expected.sort();
    QCOMPARE(names, expected);
}

void TestShippedData::weight_data()
{
    addRowPerEntry();
}

void TestShippedData::weight()
{
    QFETCH(char, letter);
    const TAminoAcid &aa = m_table[letter];
    bool hill = false;
    const AtomCounts atoms = parseMolecular(aa.Formula, hill);
    QVERIFY2(hill, qPrintable(aa.Formula + QStringLiteral(" is not a Hill formula")));
    QVERIFY(atoms.value(QLatin1Char('C')) > 0 && atoms.value(QLatin1Char('N')) > 0);

    // For example, C3H7NO2 gives 3×12.011 + 7×1.008 + 14.007 + 2×15.999 = 89.094, within 0.01 of
    // 89.09. The extra 1e-9 absorbs floating-point rounding.
    double computed = 0;
    for (auto it = atoms.cbegin(); it != atoms.cend(); ++it)
        computed += AtomicWeights.value(it.key()) * it.value();
    QVERIFY2(std::abs(aa.Weight - computed) <= 0.01 + 1e-9,
             qPrintable(QStringLiteral("%1: %2 g/mol, formula gives %3")
                            .arg(aa.Formula)
                            .arg(aa.Weight)
                            .arg(computed, 0, 'f', 3)));
}

void TestShippedData::structuralFormula_data()
{
    addRowPerEntry();
}

void TestShippedData::structuralFormula()
{
    QFETCH(char, letter);
    const TAminoAcid &aa = m_table[letter];
    bool ok = false;
    const AtomCounts molecular = parseMolecular(aa.Formula, ok);
    QVERIFY(ok);
    // parseStructural resets ok to true itself, so ok holding the earlier result does no harm.
    AtomCounts structural = parseStructural(aa.StructFormula, ok);
    QVERIFY2(ok, qPrintable(aa.StructFormula + QStringLiteral(" does not parse")));
    QVERIFY(aa.StructFormula.endsWith(QLatin1String("COOH")));

    // take removes the ring count, so atomsText never shows the 'P' key; it returns 0 when there
    // is no ring.
    const int rings = structural.take(QLatin1Char('P'));
    if (rings == 0) {
        QCOMPARE(atomsText(structural), atomsText(molecular));
        return;
    }
    // A benzene ring carries one or two substituents (fused counts as two).
    QCOMPARE(rings, 1);
    // A ring adds six carbons. Its hydrogens are whatever the molecular formula has left over: 5
    // for one substituent, 4 for two. For example, Ph-CH2-CH(NH2)-COOH parses to C3 H6 N1 O2,
    // becomes C9 with the ring, and leaves 11 - 6 = 5 H.
    structural[QLatin1Char('C')] += 6;
    const int ringH = molecular.value(QLatin1Char('H')) - structural.value(QLatin1Char('H'));
    QVERIFY2(ringH == 4 || ringH == 5, qPrintable(QStringLiteral("ring with %1 H").arg(ringH)));
    structural[QLatin1Char('H')] += ringH;
    QCOMPARE(atomsText(structural), atomsText(molecular));
}

void TestShippedData::sizeGrowsWithVolume()
{
    // Every letter needs a volume, or letters without one would escape the ordering check.
    QCOMPARE(Volumes.size(), 20);
    for (auto a = Volumes.cbegin(); a != Volumes.cend(); ++a) {
        const qsizetype rankA = SizeWords.indexOf(m_table[a.key()].Size);
        QVERIFY2(rankA >= 0, qPrintable(m_table[a.key()].Size));
        for (auto b = Volumes.cbegin(); b != Volumes.cend(); ++b) {
            const qsizetype rankB = SizeWords.indexOf(m_table[b.key()].Size);
            if (rankA < rankB)
                QVERIFY2(
                    a.value() < b.value(),
                    qPrintable(QStringLiteral("%1 is %2 but %3 is %4")
                                   .arg(QString(QLatin1Char(a.key())), m_table[a.key()].Size,
                                        QString(QLatin1Char(b.key())), m_table[b.key()].Size)));
        }
    }
    // Every class is used, or a whole range of volumes got one word.
    QSet<QString> used;
    // Collects the size words the file actually uses; all five must appear.
    for (char letter : std::as_const(m_letters))
        used.insert(m_table[letter].Size);
    QCOMPARE(used.size(), SizeWords.size());
}

void TestShippedData::flags_data()
{
    addRowPerEntry();
}

void TestShippedData::flags()
{
    QFETCH(char, letter);
    const TAminoAcid &aa = m_table[letter];
    const auto &side = aa.SideChain;

    // Exactly one side-chain class must be set.
    QCOMPARE(int(std::count(side.begin(), side.end(), true)), 1);
    QCOMPARE(flagCount({ aa.Positive, aa.Negative, aa.Uncharged }), 1);
    QCOMPARE(flagCount({ aa.Polar, aa.Nonpolar }), 1);
    QCOMPARE(flagCount({ aa.PCPositive, aa.PCNegative, aa.PCUnchargedPolar, aa.PCNonpolar }), 1);
    QCOMPARE(flagCount({ aa.Hydrophobic, aa.Hydrophilic, aa.HydroNeutral }), 1);
    QCOMPARE(flagCount({ aa.Essential, aa.SemiEssential, aa.NonEssential }), 1);

    // An ion is never nonpolar, and the four-way class follows the other two.
    if (!aa.Uncharged)
        QVERIFY(aa.Polar);
    QCOMPARE(aa.PCPositive, aa.Positive);
    QCOMPARE(aa.PCNegative, aa.Negative);
    QCOMPARE(aa.PCUnchargedPolar, aa.Uncharged && aa.Polar);
    QCOMPARE(aa.PCNonpolar, aa.Nonpolar);

    // The side-chain class must agree with the chemistry in the formulas.
    enum { Aliphatic, Aromatic, Cyclic, Sulfuric, Acidic, Basic, Neutral };
    // A sulfur-containing class must match an S in the molecular formula, in both directions.
    QCOMPARE(side[Sulfuric], aa.Formula.contains(QLatin1Char('S')));
    QCOMPARE(side[Acidic], aa.Negative);
    if (aa.Positive)
        QVERIFY(side[Basic]);
    if (side[Aromatic])
        QVERIFY(aa.StructFormula.contains(QLatin1String("Ph")));
    // An aliphatic side chain must be nonpolar and hold no N, O or S beyond the backbone's one N
    // and two O.
    if (side[Aliphatic]) {
        // Only the amino and carboxyl groups may hold heteroatoms.
        bool ok = false;
        const AtomCounts atoms = parseMolecular(aa.Formula, ok);
        QVERIFY(aa.Nonpolar);
        QCOMPARE(atoms.value(QLatin1Char('N')), 1);
        QCOMPARE(atoms.value(QLatin1Char('O')), 2);
        QVERIFY(!atoms.contains(QLatin1Char('S')));
    }
}

void TestShippedData::chargeFollowsPKa_data()
{
    addRowPerEntry();
}

// The charge listed is the one most molecules carry at physiological pH.
void TestShippedData::chargeFollowsPKa()
{
    QFETCH(char, letter);
    const TAminoAcid &aa = m_table[letter];
    const auto group = IonisableSideChains.constFind(letter);
    const bool ionisable = group != IonisableSideChains.cend();
    // For example, D (3.65, acid) is below 7.4 and so must be negative. H (6.00, base) is not
    // above 7.4 and so must not be positive. C (8.18, acid) is not below 7.4 and so must not be
    // negative.
    QCOMPARE(aa.Negative, ionisable && group->acid && group->pKa < PhysiologicalPH);
    QCOMPARE(aa.Positive, ionisable && !group->acid && group->pKa > PhysiologicalPH);
}

void TestShippedData::essentialSet()
{
    // Letters are appended from A to Z, so the expected string is in alphabetical order.
    QString essential;
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        if (isDefined(m_table[letter]) && m_table[letter].Essential)
            essential += QLatin1Char(letter);
    QCOMPARE(essential, QStringLiteral("FHIKLMTVW"));
}

// No application object is created, because these tests use no GUI.
QTEST_APPLESS_MAIN(TestShippedData)
#include "tst_shippeddata.moc"
