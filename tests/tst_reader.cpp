/*
 * Tests the amino-acid reader by feeding it data-file content through a device that hands out
 * bytes in chosen piece lengths, or through the data file in a working directory. Each of the 26
 * entries, A to Z, is rendered as one summary line and compared with the expected text. The
 * data-driven slots cover line breaks, Ctrl-Z, the byte order mark, read-block boundaries, fixed
 * field columns, flag codes, text encodings and locale-dependent weights. The remaining slots
 * check that each failure reports a message and what it leaves in the table.
 */
#include "piecesdevice.h"
#include "reader.h"
#include "testsupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMap>
#include <QStringList>
#include <QTest>

#include <tuple>

namespace {

// Parses the bytes as the content of a data file, read in pieces of the
// given lengths (see TPiecesDevice); returns the failure's message, or an
// empty string when the whole content loaded.
QString parse(const QByteArray &content, TAminoAcids &table, const QList<int> &pieces = {})
{
    // With no piece lengths the content is handed out whole. With { 1 } it comes byte by byte.
    TPiecesDevice device(content, pieces);
    try {
        ParseAminoAcids(device, table);
    } catch (const TLoadError &error) {
        return error.message();
    }
    return QString();
}

// Reads the data file through ReadAminoAcids rather than a device, so the caller must set up the
// working directory first.
QString readDataFile(TAminoAcids &table)
{
    try {
        ReadAminoAcids(table);
    } catch (const TLoadError &error) {
        return error.message();
    }
    return QString();
}

// Lists the defined letters in alphabetical order, so "ACD" is expected whatever order the lines
// came in.
QByteArray definedLetters(const TAminoAcids &table)
{
    QByteArray letters;
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        if (isDefined(table[letter]))
            letters += letter;
    return letters;
}

// Side chains are named from 1, so SideChain[0] prints as SideChain1. The other flags follow the
// fixed order below, not the order of the columns they are read from.
QString setFlags(const TAminoAcid &entry)
{
    QStringList names;
    for (int i = 0; i < int(entry.SideChain.size()); ++i)
        if (entry.SideChain[i])
            names << QStringLiteral("SideChain%1").arg(i + 1);
    const std::pair<bool, const char *> flags[] = {
        { entry.Positive, "Positive" },         { entry.Negative, "Negative" },
        { entry.Uncharged, "Uncharged" },       { entry.Polar, "Polar" },
        { entry.Nonpolar, "Nonpolar" },         { entry.PCPositive, "PCPositive" },
        { entry.PCNegative, "PCNegative" },     { entry.PCUnchargedPolar, "PCUnchargedPolar" },
        { entry.PCNonpolar, "PCNonpolar" },     { entry.Hydrophobic, "Hydrophobic" },
        { entry.Hydrophilic, "Hydrophilic" },   { entry.HydroNeutral, "HydroNeutral" },
        { entry.Essential, "Essential" },       { entry.SemiEssential, "SemiEssential" },
        { entry.NonEssential, "NonEssential" },
    };
    for (const auto &[set, name] : flags)
        if (set)
            names << QLatin1String(name);
    return names.join(QLatin1Char(' '));
}

// Every field of an entry on one line, so that a mismatch shows all of it.
QString summary(const TAminoAcid &entry)
{
    // The weight is printed with up to 15 significant digits, so 89.09 shows as "89.09" and 0 as
    // "0".
    return QStringList { entry.Code3,
                         entry.Name,
                         entry.Formula,
                         entry.StructFormula,
                         QString::number(entry.Weight, 'g', 15),
                         entry.Size,
                         setFlags(entry) }
        .join(QLatin1Char('|'));
}

// The arguments are the letter, three-letter code, name, formula, structural formula, weight
// field, size and flag codes.
const QByteArray alanine =
    dataLine('A', "Ala", "alanine", "C3H7NO2", "CH3CH(NH2)COOH", "8909", "very small", "LNUNOE");
const QByteArray cysteine =
    dataLine('C', "Cys", "cysteine", "C3H7NO2S", "HSCH2CH(NH2)COOH", "12115", "small", "SPUUOS");
const QByteArray aspartate = dataLine('D', "Asp", "aspartic acid", "C4H7NO4", "HOOCCH2CH(NH2)COOH",
                                      "13310", "small", "AP--IN");

// The weight fields of the lines above are hundredths: "8909" becomes 89.09 and "13310" becomes
// 133.1.
const QMap<char, QString> fixture = {
    { 'A',
      "Ala|alanine|C3H7NO2|CH3CH(NH2)COOH|89.09|very small|"
      "SideChain1 Uncharged Nonpolar PCNonpolar Hydrophobic Essential" },
    { 'C',
      "Cys|cysteine|C3H7NO2S|HSCH2CH(NH2)COOH|121.15|small|"
      "SideChain4 Uncharged Polar PCUnchargedPolar Hydrophobic SemiEssential" },
    { 'D',
      "Asp|aspartic acid|C4H7NO4|HOOCCH2CH(NH2)COOH|133.1|small|"
      "SideChain5 Negative Polar PCNegative Hydrophilic NonEssential" },
};

// An undefined entry has the name undef, a weight of 0 and no flags at all, not even the Uncharged
// that a defined line with blank codes gets.
const QString undefinedSummary = QStringLiteral("|undef|||0||");

// Checks that the content, read in pieces of the given lengths, loads the
// fixture's entries of the letters, whole, and leaves the others undefined.
void checkLoadsFixture(const QByteArray &content, const QList<int> &pieces,
                       const QByteArray &letters)
{
    // Every letter is compared, so an entry that should have stayed undefined cannot pass
    // unnoticed.
    TAminoAcids table;
    QCOMPARE(parse(content, table, pieces), QString());
    QCOMPARE(definedLetters(table), letters);
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        QCOMPARE(summary(table[letter]),
                 letters.contains(letter) ? fixture.value(letter) : undefinedSummary);
}

// Stops the test at the first failed check.
#define CHECK_LOADS_FIXTURE(...)                                                                   \
    do {                                                                                           \
        checkLoadsFixture(__VA_ARGS__);                                                            \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)

// Hands out its bytes, then fails every further read.
class TFailingDevice : public QIODevice {
public:
    // Unbuffered, so each read of the reader reaches readData directly.
    explicit TFailingDevice(const QByteArray &data)
        : m_data(data)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    // Sequential, so the reader cannot seek or ask for a size and must read until the failure.
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // Once the bytes are handed out, every further read fails with this error string instead
        // of reporting the end of the data.
        if (m_data.isEmpty()) {
            setErrorString(QStringLiteral("Input/output error"));
            return -1;
        }
        // A single read can take all the bytes when maxSize allows it.
        const qint64 size = qMin(maxSize, qint64(m_data.size()));
        memcpy(data, m_data.constData(), size_t(size));
        m_data.remove(0, size);
        return size;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_data;
};

// Missing leaves no data file, Folder makes a directory of that name, and Unreadable writes a file
// that cannot be opened for reading.
enum class TOpenFailure { Missing, Folder, Unreadable };

} // namespace

// Lets TOpenFailure be a test column.
Q_DECLARE_METATYPE(TOpenFailure)

class TestReader : public QObject {
    Q_OBJECT

private slots:
    void lineStructure_data();
    void lineStructure();
    void byteOrderMark_data();
    void byteOrderMark();
    void blockBoundary_data();
    void blockBoundary();
    void fields_data();
    void fields();
    void codes_data();
    void codes();
    void lastLineWins_data();
    void lastLineWins();
    void names_data();
    void names();
    void textEncoding_data();
    void textEncoding();
    void weights_data();
    void weights();
    void failureKeepsEarlierEntries();
    void shortLineFails_data();
    void shortLineFails();
    void readFailure();
    void readsDataFileFromWorkingDirectory();
    void openFailure_data();
    void openFailure();
    void hugeLine();
};

// Each row gives the content and the defined letters it must yield. Every loaded entry must match
// the fixture.
void TestReader::lineStructure_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("letters");

    const QByteArray a = alanine, c = cysteine, d = aspartate;
    QTest::newRow("LF") << a + "\n" + c + "\n" + d + "\n" << QByteArray("ACD");
    QTest::newRow("CR LF") << a + "\r\n" + c + "\r\n" + d + "\r\n" << QByteArray("ACD");
    QTest::newRow("lone CR") << a + "\r" + c + "\r" + d + "\r" << QByteArray("ACD");
    QTest::newRow("mixed") << a + "\r\n" + c + "\r" + d + "\n" << QByteArray("ACD");
    // An LF followed by a CR makes an empty line between records, and that empty line is skipped.
    QTest::newRow("LF CR is two breaks") << a + "\n\r" + c + "\n\r" + d << QByteArray("ACD");
    QTest::newRow("last line without break") << a + "\n" + c + "\n" + d << QByteArray("ACD");
    QTest::newRow("last line without break after CR")
        << a + "\r" + c + "\r" + d << QByteArray("ACD");
    QTest::newRow("any order") << d + "\n" + a + "\n" + c << QByteArray("ACD");
    QTest::newRow("empty file") << QByteArray() << QByteArray();
    // Line breaks alone define nothing and do not fail.
    QTest::newRow("only line breaks") << QByteArray("\r\n\n\r\r\n") << QByteArray();
    QTest::newRow("empty lines between records") << "\n\r\n" + a + "\n\n\r\n\r\r" + c + "\r\n\n" +
            d + "\n\n" << QByteArray("ACD");

    // Ctrl-Z ends the data wherever it stands: on its own line, right after a record, or far past
    // the columns that are read.
    QTest::newRow("Ctrl-Z on its own line") << a + "\n" + c + "\n\x1a\n" + d + "\n"
                                            << QByteArray("AC");
    QTest::newRow("Ctrl-Z ends a record") << a + "\n" + c + "\x1a" + d + "\n" << QByteArray("AC");
    QTest::newRow("Ctrl-Z past column 92") << a + QByteArray(30, 'N') + "\x1a\n" + c + "\n"
                                           << QByteArray("A");
    QTest::newRow("Ctrl-Z after CR") << a + "\r\x1a\n" + c << QByteArray("A");
    QTest::newRow("Ctrl-Z first") << "\x1a" + a + "\n" << QByteArray();

    // These would fail on their short weight field if they were read.
    QTest::newRow("lower-case letter") << "a short\n" + c << QByteArray("C");
    QTest::newRow("digit") << "1 short\n" + c << QByteArray("C");
    QTest::newRow("blank") << " short\n" + c << QByteArray("C");
    QTest::newRow("tab") << "\tshort\n" + c << QByteArray("C");
    QTest::newRow("NUL") << QByteArray("\0short\n", 7) + c << QByteArray("C");
    QTest::newRow("before A") << "@ short\n" + c << QByteArray("C");
    QTest::newRow("after Z") << "[ short\n" + c << QByteArray("C");
    // The first byte of any line outside A to Z, including bytes above 127, makes the whole line
    // skipped.
    QTest::newRow("byte above 127") << "\xc3\x84 short\n" + c << QByteArray("C");
    // A full, valid record is skipped too when its letter is lower case.
    QTest::newRow("full record, lower-case letter") << "c" + d.mid(1) + "\n" + a << QByteArray("A");
}

void TestReader::lineStructure()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, letters);

    // Whole, byte by byte, and in pieces that cut CR LF pairs both ways.
    for (const QList<int> &pieces : { QList<int>(), QList<int> { 1 }, QList<int> { 2, 3 } }) {
        // The macro leaves at the first failing piece pattern, so the report names one pattern.
        CHECK_LOADS_FIXTURE(content, pieces, letters);
    }
}

void TestReader::byteOrderMark_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QList<int>>("pieces");
    QTest::addColumn<QByteArray>("letters");

    // The UTF-8 byte order mark.
    const QByteArray bom = "\xef\xbb\xbf";
    const QByteArray a = alanine, c = cysteine;
    const QList<int> whole;
    QTest::newRow("before the first record") << bom + a + "\r\n" + c << whole << QByteArray("AC");
    QTest::newRow("read byte by byte")
        << bom + a + "\n" + c << QList<int> { 1 } << QByteArray("AC");
    // { 1, 65536 } hands out the mark's first byte alone and then the rest, so the mark must be
    // recognised across reads.
    QTest::newRow("cut after its first byte")
        << bom + a + "\n" + c << QList<int> { 1, 65536 } << QByteArray("AC");
    QTest::newRow("cut after its second byte")
        << bom + a + "\n" + c << QList<int> { 2, 65536 } << QByteArray("AC");
    QTest::newRow("cut after it") << bom + a + "\n" + c << QList<int> { 3, 65536 }
                                  << QByteArray("AC");
    // The first piece is the mark plus the letter A.
    QTest::newRow("ends with the first letter")
        << bom + a + "\n" + c << QList<int> { 4, 65536 } << QByteArray("AC");
    QTest::newRow("then an empty line") << bom + "\r\n" + a << whole << QByteArray("A");
    QTest::newRow("then Ctrl-Z") << bom + "\x1a" + a << QList<int> { 1 } << QByteArray();
    QTest::newRow("alone") << bom << QList<int> { 1 } << QByteArray();

    // Only one mark, and only at the start, is left out of the lines.
    QTest::newRow("two marks") << bom + bom + a + "\n" + c << whole << QByteArray("C");
    // A mark before the second line makes that line start with a byte above 127, so the line is
    // skipped.
    QTest::newRow("before the second line") << a + "\n" + bom + c << whole << QByteArray("A");
    QTest::newRow("after an empty line") << "\n" + bom + a + "\n" + c << whole << QByteArray("C");
    // A mark begun but not completed stays in the first line.
    QTest::newRow("two of its bytes")
        << "\xef\xbb" + a + "\n" + c << QList<int> { 1 } << QByteArray("C");
    // An incomplete mark is an ordinary byte above 127 at the start of the first line, so that
    // line is skipped.
    QTest::newRow("one of its bytes") << "\xef" + a + "\n" + c << whole << QByteArray("C");
    QTest::newRow("its last two bytes") << "\xbb\xbf" + a + "\n" + c << whole << QByteArray("C");
}

void TestReader::byteOrderMark()
{
    QFETCH(QByteArray, content);
    QFETCH(QList<int>, pieces);
    QFETCH(QByteArray, letters);

    CHECK_LOADS_FIXTURE(content, pieces, letters);
}

// Uses the reader's own ReadBlockSize to put alanine's line at chosen places around the end of the
// first block.
void TestReader::blockBoundary_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("letters");

    const QByteArray a = alanine, c = cysteine;
    // Line breaks up to the given position of the first block.
    const auto filler = [](qsizetype end) {
        // One newline for each byte before the record, all of them skipped as empty lines.
        return QByteArray(end, '\n');
    };
    // The record starts 40 bytes before the block ends, so its first 40 columns come in the first
    // block.
    QTest::newRow("record crosses the boundary")
        << filler(ReadBlockSize - 40) + a + "\n" + c << QByteArray("AC");
    // The record starts 66 bytes before the block ends, so its weight in columns 65 to 69 is split
    // between two blocks.
    QTest::newRow("weight cut by the boundary")
        << filler(ReadBlockSize - 66) + a + "\n" + c << QByteArray("AC");
    QTest::newRow("record ends at the boundary")
        << filler(ReadBlockSize - a.size()) + a + "\n" + c << QByteArray("AC");
    QTest::newRow("record starts at the boundary")
        << filler(ReadBlockSize) + a + "\n" + c << QByteArray("AC");
    // The CR is the last byte of the first block and the LF the first byte of the next. They must
    // still make one break, not two.
    QTest::newRow("CR LF cut by the boundary")
        << filler(ReadBlockSize - 1 - a.size()) + a + "\r\n" + c << QByteArray("AC");
    QTest::newRow("CR ends the block, next record after it")
        << filler(ReadBlockSize - 1 - a.size()) + a + "\r" + c << QByteArray("AC");
    QTest::newRow("LF CR cut by the boundary")
        << filler(ReadBlockSize - 1 - a.size()) + a + "\n\r" + c << QByteArray("AC");
    // The LF ends the first block, and the Ctrl-Z that opens the second still stops the reading
    // before cysteine.
    QTest::newRow("Ctrl-Z starts the second block")
        << filler(ReadBlockSize - 1 - a.size()) + a + "\n\x1a" + c << QByteArray("A");
}

void TestReader::blockBoundary()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, letters);

    CHECK_LOADS_FIXTURE(content, {}, letters);
}

// Columns are counted from 1. The letter is column 1, Code3 is 3-5, the name 7-19, the formula
// 21-30, the structural formula 32-63, the weight 65-69, the size 71-80, and single flag codes sit
// at 82, 84, 86, 88, 90 and 92.
void TestReader::fields_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("expected");

    // Every field as wide as its columns, and every column between them
    // holding a character that would count if it were read.
    QByteArray packed =
        dataLine('W', "Xyz", "abcdefghijklm", "0123456789", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345",
                 "12345", "very large", "RP+UIS");
    // N is a flag code that counts wherever it is read, so a separator column read by mistake
    // would change the summary.
    for (int column : { 2, 6, 20, 31, 64, 70, 81, 83, 85, 87, 89, 91 })
        packed[column - 1] = 'N';
    // Bytes past column 92 are ignored.
    packed += "NNNNNNNN";
    QTest::newRow("fields fill their columns")
        << packed
        << "Xyz|abcdefghijklm|0123456789|ABCDEFGHIJKLMNOPQRSTUVWXYZ012345|123.45|very large|"
           "SideChain2 Positive Polar PCUnchargedPolar Hydrophilic SemiEssential";

    // Leading and trailing bytes up to the blank are trimmed from these fields, while inner
    // blanks, tabs and a trailing 0x7F are kept.
    QTest::newRow("control characters trimmed, inner blanks kept")
        << dataLine('W', "Gly", QByteArray("\0\t asp  acid\x1f", 13),
                    "\x02\x03"
                    "C3 H7\x0b",
                    "\x1f\x01(CH2)2 \t NH2\x7f", "\x01 7\x02", "\x20\x1fsmall\x0c", "")
        << "Gly|asp  acid|C3 H7|(CH2)2 \t NH2\x7f|0.07|small|Uncharged";
    // Code3 is the one field kept as written, with its blank and control characters.
    QTest::newRow("Code3 two letters and a blank")
        << dataLine('W', "Gl ", "x", "", "", "100", "", "") << "Gl |x|||1||Uncharged";
    QTest::newRow("Code3 untrimmed")
        << dataLine('W', " \tG", "x", "", "", "100", "", "") << " \tG|x|||1||Uncharged";
    // A blank weight would fail, so the weight is given as "1", which reads as 0.01.
    QTest::newRow("blank fields") << dataLine('W', "", "", "", "", "1", "", "")
                                  << "   ||||0.01||Uncharged";

    // The codes LP+UOE read as SideChain1, Polar, Positive, PCUnchargedPolar, Hydrophobic and
    // Essential.
    const QByteArray full =
        dataLine('W', "Trp", "tryptophan", "C11H12N2O2", "Ph", "20423", "very large", "LP+UOE");
    const QString texts = "Trp|tryptophan|C11H12N2O2|Ph|204.23|";
    // A line ending early leaves the later fields blank and its flags at Uncharged.
    QTest::newRow("ends after the weight") << full.left(69) << texts + "|Uncharged";
    QTest::newRow("ends inside the size") << full.left(73) << texts + "ver|Uncharged";
    QTest::newRow("ends before column 82") << full.left(81) << texts + "very large|Uncharged";
    QTest::newRow("ends at column 82")
        << full.left(82) << texts + "very large|SideChain1 Uncharged";
    QTest::newRow("ends before column 86")
        << full.left(85) << texts + "very large|SideChain1 Uncharged Polar";
    // Column 86 holds '+', which replaces Uncharged with Positive.
    QTest::newRow("ends at column 86")
        << full.left(86) << texts + "very large|SideChain1 Positive Polar";
    QTest::newRow("ends before column 92")
        << full.left(91)
        << texts + "very large|SideChain1 Positive Polar PCUnchargedPolar Hydrophobic";
    QTest::newRow("columns past 92 not read")
        << full + "  E N S + - U"
        << texts + "very large|SideChain1 Positive Polar PCUnchargedPolar Hydrophobic Essential";
}

void TestReader::fields()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, expected);

    TAminoAcids table;
    QCOMPARE(parse(line + "\n", table), QString());
    QCOMPARE(summary(table['W']), expected);
    QCOMPARE(definedLetters(table), QByteArray("W"));
}

void TestReader::codes_data()
{
    // Columns 82, 84, 86, 88, 90 and 92, in this order.
    QTest::addColumn<QByteArray>("codes");
    QTest::addColumn<QString>("flags");

    QTest::newRow("all blank") << QByteArray("      ") << "Uncharged";
    QTest::newRow("set 1") << QByteArray("LP+-OE")
                           << "SideChain1 Positive Polar PCNegative Hydrophobic Essential";
    QTest::newRow("set 2") << QByteArray("RN-+IS")
                           << "SideChain2 Negative Nonpolar PCPositive Hydrophilic SemiEssential";
    QTest::newRow("set 3") << QByteArray("C UUNN")
                           << "SideChain3 Uncharged PCUnchargedPolar HydroNeutral NonEssential";
    QTest::newRow("set 4") << QByteArray("S  N  ") << "SideChain4 Uncharged PCNonpolar";
    QTest::newRow("side chain A") << QByteArray("A") << "SideChain5 Uncharged";
    QTest::newRow("side chain B") << QByteArray("B") << "SideChain6 Uncharged";
    QTest::newRow("side chain N") << QByteArray("N") << "SideChain7 Uncharged";
    // Codes are case-sensitive. Only the '+' in column 86 is read, because it is no letter.
    QTest::newRow("lower case sets nothing") << QByteArray("lp+uoe") << "Positive";
    QTest::newRow("lower case, minus") << QByteArray("rn-nis") << "Negative";
    QTest::newRow("other characters") << QByteArray("Xx*0?Z") << "Uncharged";
    QTest::newRow("control characters") << QByteArray("\t\x01\x02\x1f\x7f\t") << "Uncharged";
    // The same letter means different flags in different columns.
    QTest::newRow("N everywhere")
        << QByteArray("NNNNNN")
        << "SideChain7 Uncharged Nonpolar PCNonpolar HydroNeutral NonEssential";
    // Only column 86 and column 88 take signs.
    QTest::newRow("signs everywhere") << QByteArray("+-+-+-") << "Positive PCNegative";
    QTest::newRow("E everywhere") << QByteArray("EEEEEE") << "Uncharged Essential";
}

void TestReader::codes()
{
    QFETCH(QByteArray, codes);
    QFETCH(QString, flags);

    TAminoAcids table;
    QCOMPARE(parse(dataLine('Q', "Gln", "glutamine", "", "", "14615", "medium", codes), table),
             QString());
    QCOMPARE(setFlags(table['Q']), flags);
}

void TestReader::lastLineWins_data()
{
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<QString>("expected");

    // A later line for the same letter replaces the whole earlier entry, flags included, so none
    // of BP++IE survives.
    QTest::newRow("codes that set nothing")
        << dataLine('K', "Xaa", "other", "", "", "100", "", "") << "Xaa|other|||1||Uncharged";
    QTest::newRow("other codes")
        << dataLine('K', "Lys", "lysine", "C6H14N2O2", "H2N(CH2)4CH(NH2)COOH", "14619", "large",
                    "LN-NNN")
        << "Lys|lysine|C6H14N2O2|H2N(CH2)4CH(NH2)COOH|146.19|large|"
           "SideChain1 Negative Nonpolar PCNonpolar HydroNeutral NonEssential";
    // A line that ends after its weight clears the earlier size and flags instead of keeping them.
    QTest::newRow("ends after the weight")
        << dataLine('K', "Lys", "lysine", "", "", "14619", "large", "BP++IE").left(69)
        << "Lys|lysine|||146.19||Uncharged";
    // The name undef still takes the line's other fields.
    QTest::newRow("name undef") << dataLine('K', "Lys", "undef", "C6H14N2O2", "", "14619", "large",
                                            "BP++IE")
                                << "Lys|undef|C6H14N2O2||146.19|large|"
                                   "SideChain6 Positive Polar PCPositive Hydrophilic Essential";
}

void TestReader::lastLineWins()
{
    QFETCH(QByteArray, second);
    QFETCH(QString, expected);

    // Alanine's line between the two K lines must keep its own entry.
    const QByteArray first = dataLine('K', "Lys", "lysine", "C6H14N2O2", "H2N(CH2)4CH(NH2)COOH",
                                      "14619", "large", "BP++IE");
    TAminoAcids table;
    QCOMPARE(parse(first + "\n" + alanine + "\n" + second + "\n", table), QString());
    QCOMPARE(summary(table['K']), expected);
    QCOMPARE(summary(table['A']), fixture.value('A'));
}

void TestReader::names_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("defined");

    // Only the exact, case-sensitive name undef, after trimming, leaves an entry undefined. A
    // blank name counts as defined.
    QTest::newRow("undef") << QByteArray("undef") << "undef" << false;
    QTest::newRow("undef between blanks") << QByteArray("    undef") << "undef" << false;
    QTest::newRow("undef between controls") << QByteArray("\t\x01undef\x1f") << "undef" << false;
    QTest::newRow("Undef") << QByteArray("Undef") << "Undef" << true;
    QTest::newRow("undefined") << QByteArray("undefined") << "undefined" << true;
    QTest::newRow("un def") << QByteArray("un def") << "un def" << true;
    QTest::newRow("blank") << QByteArray() << "" << true;
}

void TestReader::names()
{
    QFETCH(QByteArray, field);
    QFETCH(QString, name);
    QFETCH(bool, defined);

    TAminoAcids table;
    QCOMPARE(parse(dataLine('G', "Gly", field, "C2H5NO2", "", "7507", "very small", ""), table),
             QString());
    QCOMPARE(table['G'].Name, name);
    QCOMPARE(isDefined(table['G']), defined);
    QCOMPARE(table.definedCount(), defined ? 1 : 0);
}

void TestReader::textEncoding_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("expected");

    // Valid UTF-8 in a field is decoded as UTF-8.
    QTest::newRow("UTF-8") << dataLine('E', "\xc3\x9cl", "\xc3\x84pfels\xc3\xa4ure",
                                       "C\xe2\x82\x85", "\xce\xb1-COOH", "14713", "gro\xc3\x9f", "")
                           << QString::fromUtf8(
                                  "Ül|Äpfelsäure|C\u2085|\u03b1-COOH|147.13|groß|Uncharged");
    // When a field is not valid UTF-8, each byte becomes the character with the byte's value, so
    // the byte 0xDC gives Ü.
    QTest::newRow("Windows-1252")
        << dataLine('E', "\xdclu", "\xc4pfels\xe4ure", "C\xb3", "\xb5-COOH", "14713", "gro\xdf", "")
        << QString::fromUtf8("Ülu|Äpfelsäure|C\u00b3|\u00b5-COOH|147.13|groß|Uncharged");
    // Each field is read on its own: a byte that is no UTF-8 in one field
    // leaves the others alone, and takes its whole field to one byte a
    // character.
    QTest::newRow("one field each way")
        << dataLine('E', "Glu", "\xc3\x84pfels\xc3\xa4ure", "C\xb3", "", "14713", "", "")
        << QString::fromUtf8("Glu|Äpfelsäure|C\u00b3||147.13||Uncharged");
    // The valid two-byte sequence is read byte by byte too, because the stray byte puts the whole
    // field back to one character per byte.
    QTest::newRow("UTF-8 and a stray byte in one field")
        << dataLine('E', "Glu", "\xc3\xa4 \xe4", "", "", "14713", "", "")
        << QString::fromUtf8("Glu|\u00c3\u00a4 \u00e4|||147.13||Uncharged");
    QTest::newRow("UTF-8 sequence cut at the end")
        << dataLine('E', "Glu", "Glutamins\xc3", "", "", "14713", "", "")
        << QString::fromUtf8("Glu|Glutamins\u00c3|||147.13||Uncharged");
    // An encoded surrogate and an overlong sequence are not accepted as UTF-8, so they fall back
    // to one character per byte.
    QTest::newRow("encoded surrogate")
        << dataLine('E', "\xed\xa0\x80", "", "", "", "14713", "", "")
        << QString::fromUtf8("\u00ed\u00a0\u0080||||147.13||Uncharged");
    QTest::newRow("overlong slash") << dataLine('E', "Glu", "", "HO\xc0\xafH", "", "14713", "", "")
                                    << QString::fromUtf8("Glu||HO\u00c0\u00afH||147.13||Uncharged");
    // A byte order mark inside a field is kept as the character U+FEFF.
    QTest::newRow("mark inside a name")
        << dataLine('E', "Glu", "glu\xef\xbb\xbftamate", "", "", "14713", "", "")
        << QString::fromUtf8("Glu|glu\ufefftamate|||147.13||Uncharged");
}

void TestReader::textEncoding()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, expected);

    TAminoAcids table;
    QCOMPARE(parse(line, table), QString());
    QCOMPARE(summary(table['E']), expected);
}

void TestReader::weights_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<double>("weight");
    // The failure message quotes the field after trimming, for example " 12a " as "12a".
    QTest::addColumn<QString>("message"); // empty when the field is a number

    const QLocale c = QLocale::c();
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);

    // The number read is divided by 100, so 12345 gives 123.45.
    QTest::newRow("12345") << c << QByteArray("12345") << 123.45 << "";
    QTest::newRow("500 right") << c << QByteArray("  500") << 5.0 << "";
    QTest::newRow("500 left") << c << QByteArray("500  ") << 5.0 << "";
    QTest::newRow("controls around") << c << QByteArray("\x01 7\x02") << 0.07 << "";
    QTest::newRow("leading zeros") << c << QByteArray("00001") << 0.01 << "";
    QTest::newRow("zero") << c << QByteArray("0") << 0.0 << "";
    // Signs are allowed, so -100 gives -1.
    QTest::newRow("minus") << c << QByteArray("-100") << -1.0 << "";
    QTest::newRow("plus") << c << QByteArray("+250") << 2.5 << "";
    // An exponent is applied before the division: 1e3 is 1000, which gives 10.
    QTest::newRow("exponent") << c << QByteArray("1e3") << 10.0 << "";
    QTest::newRow("point") << c << QByteArray("12.5") << 0.125 << "";
    QTest::newRow("leading point") << c << QByteArray(".5") << 0.005 << "";
    QTest::newRow("English point") << english << QByteArray("12.5") << 0.125 << "";
    QTest::newRow("German comma") << german << QByteArray("12,5") << 0.125 << "";
    // A German decimal comma is accepted: 12,5 gives 0.125, and 1,5e2 is 150, which gives 1.5.
    QTest::newRow("German whole") << german << QByteArray("8909") << 89.09 << "";
    QTest::newRow("German exponent") << german << QByteArray("1,5e2") << 1.5 << "";

    QTest::newRow("blank") << c << QByteArray() << 0.0 << "\"\" is an invalid float";
    QTest::newRow("blank, German") << german << QByteArray() << 0.0 << "\"\" is an invalid float";
    QTest::newRow("controls only")
        << c << QByteArray("\t\x01\x1f") << 0.0 << "\"\" is an invalid float";
    QTest::newRow("letters") << c << QByteArray("abc") << 0.0 << "\"abc\" is an invalid float";
    QTest::newRow("inner blank") << c << QByteArray("1 2") << 0.0 << "\"1 2\" is an invalid float";
    // The field is trimmed before the number is read, so trailing letters still fail.
    QTest::newRow("trailing letter")
        << c << QByteArray(" 12a ") << 0.0 << "\"12a\" is an invalid float";
    QTest::newRow("hex") << c << QByteArray("0x10") << 0.0 << "\"0x10\" is an invalid float";
    QTest::newRow("lone exponent") << c << QByteArray("1e") << 0.0 << "\"1e\" is an invalid float";
    QTest::newRow("inf") << c << QByteArray("inf") << 0.0 << "\"inf\" is an invalid float";
    QTest::newRow("-inf") << c << QByteArray("-inf") << 0.0 << "\"-inf\" is an invalid float";
    QTest::newRow("nan") << c << QByteArray("nan") << 0.0 << "\"nan\" is an invalid float";
    QTest::newRow("overflow") << c << QByteArray("9e999") << 0.0 << "\"9e999\" is an invalid float";
    QTest::newRow("comma, C") << c << QByteArray("1,234") << 0.0 << "\"1,234\" is an invalid float";
    QTest::newRow("comma, English")
        << english << QByteArray("1,234") << 0.0 << "\"1,234\" is an invalid float";
    // Group separators are refused in every locale, and so is a point where the locale's decimal
    // sign is a comma.
    QTest::newRow("group, German")
        << german << QByteArray("1.234") << 0.0 << "\"1.234\" is an invalid float";
    QTest::newRow("point, German")
        << german << QByteArray("12.5") << 0.0 << "\"12.5\" is an invalid float";
    // The bad byte shows in the message as the character of its value.
    QTest::newRow("Windows-1252 byte")
        << c
        << QByteArray("8\xb0"
                      "09")
        << 0.0 << QString::fromUtf8("\"8\u00b009\" is an invalid float");
    QTest::newRow("UTF-8 cut short, German")
        << german << QByteArray("89\xc2") << 0.0
        << QString::fromUtf8("\"89\u00c2\" is an invalid float");
    QTest::newRow("UTF-8 degree sign")
        << c
        << QByteArray("8\xc2\xb0"
                      "09")
        << 0.0 << QString::fromUtf8("\"8\u00b009\" is an invalid float");

    // The same rules in locales whose own exponent is no 'e', and in two
    // whose own is.
    const QLocale locales[] = {
        c,
        german,
        QLocale(QLocale::Swedish, QLocale::Sweden),
        QLocale(QLocale::Estonian, QLocale::Estonia),
        QLocale(QLocale::Lithuanian, QLocale::Lithuania),
        QLocale(QLocale::Ukrainian, QLocale::Ukraine),
        QLocale(QLocale::NorthernSami, QLocale::Norway),
    };
    // For each locale, rows are built from its own decimal sign and group separator, and each row
    // is named after the locale.
    for (const QLocale &locale : locales) {
        const QByteArray point = QString(locale.decimalPoint()).toUtf8();
        const QByteArray group = QString(locale.groupSeparator()).toUtf8();
        const QByteArray name = locale.name().toLatin1();
        const auto number = [&](const char *what, const QByteArray &field, double weight) {
            QTest::addRow("%s, %s", what, name.constData()) << locale << field << weight << "";
        };
        const auto refused = [&](const char *what, const QByteArray &field) {
            QTest::addRow("%s, %s", what, name.constData())
                << locale << field << 0.0
                << QString("\"%1\" is an invalid float").arg(QString::fromUtf8(field));
        };
        number("whole", "8909", 89.09);
        number("exponent e", "891e1", 89.1);
        number("exponent E", "891E1", 89.1);
        number("exponent e+", "89e+2", 89.0);
        // 9e-1 is 0.9, which gives 0.009 after the division by 100.
        number("exponent e-", "9e-1", 0.009);
        number("minus and exponent", "-89e2", -89.0);
        // With the locale's own decimal sign, 8.9e3 is 8900, which gives 89.
        number("decimals and exponent", "8" + point + "9e3", 89.0);
        refused("group separator", "1" + group + "00");
        // In the C locale the point is the decimal sign, so the refusal only applies to other
        // locales.
        if (point != ".")
            refused("point", "12.5");
        refused("blank", "");
        refused("lone exponent", "1e");
        refused("exponent without digits", "1e+");
        refused("exponent first", "e2");
        refused("two exponents", "1e2e3");
        refused("inf", "inf");
        refused("nan", "nan");
        refused("overflow", "9e999");
    }
    // Arabic and Persian write their own exponent with letters of their own,
    // which Qt's releases spell differently; a weight of five bytes can hold
    // only an E.
    const QLocale ownScripts[] = {
        QLocale(QLocale::Arabic, QLocale::Egypt),
        QLocale(QLocale::Persian, QLocale::Iran),
    };
    for (const QLocale &locale : ownScripts) {
        const QByteArray name = locale.name().toLatin1();
        // These locales are checked only with the five-byte fields that a Latin e or E allows.
        for (const auto &[what, field, weight] : {
                 std::tuple("whole", "8909", 89.09),
                 std::tuple("exponent e", "891e1", 89.1),
                 std::tuple("exponent E", "891E1", 89.1),
                 std::tuple("minus and exponent", "-89e2", -89.0),
             })
            QTest::addRow("%s, %s", what, name.constData())
                << locale << QByteArray(field) << weight << "";
        // A lone exponent, two exponents, or an exponent with no digits before it is refused here
        // too.
        for (const char *field : { "1e", "1e2e3", "e2" })
            QTest::addRow("refused %s, %s", field, name.constData())
                << locale << QByteArray(field) << 0.0
                << QString("\"%1\" is an invalid float").arg(field);
    }
    // The field's bytes hold the locale's own exponent sign. 89 times 10 squared is 8900, which
    // gives 89.
    QTest::newRow("own exponent, uk_UA") << QLocale(QLocale::Ukrainian, QLocale::Ukraine)
                                         << QByteArray("89\xd0\x95"
                                                       "2")
                                         << 89.0 << "";
}

void TestReader::weights()
{
    QFETCH(QLocale, locale);
    QFETCH(QByteArray, field);
    QFETCH(double, weight);
    QFETCH(QString, message);

    // The locale stays in force for the rest of the function, including the parse.
    const TDefaultLocale defaultLocale(locale);
    TAminoAcids table;
    QCOMPARE(parse(dataLine('G', "Gly", "glycine", "", "", field, "small", "L"), table), message);
    // Weight and size are compared only when the field is accepted, because a failed line stops
    // before them.
    if (message.isEmpty()) {
        QCOMPARE(table['G'].Weight, weight);
        QCOMPARE(table['G'].Size, QString("small"));
    }
}

void TestReader::failureKeepsEarlierEntries()
{
    // The weight x1 is not a number, so parsing stops at this line.
    const QByteArray cystine =
        dataLine('C', "Cyx", "cystine", "C6H12S2", "(SCH2CH(NH2)COOH)2", "x1", "large", "RN-+IS");
    const QByteArray glutamate = dataLine('E', "Glu", "glutamic acid", "C5H9NO4",
                                          "HOOC(CH2)2CH(NH2)COOH", "14713", "medium", "AP--IN");
    TAminoAcids table;
    // The error message is returned instead of an empty string, and the entries read before it
    // stay in the table.
    QCOMPARE(parse(alanine + "\n" + cysteine + "\n" + aspartate + "\n" + cystine + "\n" +
                       glutamate + "\n",
                   table),
             QString("\"x1\" is an invalid float"));

    // C is still defined from cysteine's line, and E is never reached.
    QCOMPARE(definedLetters(table), QByteArray("ACD"));
    QCOMPARE(summary(table['A']), fixture.value('A'));
    QCOMPARE(summary(table['D']), fixture.value('D'));
    // The new text fields, the earlier weight, size and flags.
    QCOMPARE(summary(table['C']),
             QString("Cyx|cystine|C6H12S2|(SCH2CH(NH2)COOH)2|121.15|small|"
                     "SideChain4 Uncharged Polar PCUnchargedPolar Hydrophobic SemiEssential"));
    // Glutamate's line comes after the failure, so it is never read.
    QCOMPARE(summary(table['E']), undefinedSummary);
}

void TestReader::shortLineFails_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("expected");

    // Each of these lines ends before any weight digits, so its weight field is blank and reported
    // as "".
    QTest::newRow("ends before the weight")
        << alanine.left(64) << "Ala|alanine|C3H7NO2|CH3CH(NH2)COOH|0||";
    QTest::newRow("ends in the structural formula")
        << alanine.left(40) << "Ala|alanine|C3H7NO2|CH3CH(NH2|0||";
    // The text fields up to the point where the line ends are already in the entry when the weight
    // fails.
    QTest::newRow("ends in the name") << QByteArray("A Ala alan") << "Ala|alan|||0||";
    QTest::newRow("ends in Code3") << QByteArray("A Gl") << "Gl||||0||";
    QTest::newRow("letter only") << QByteArray("A") << "||||0||";
    // Ctrl-Z and CR both end the line in the middle of the name, so the rest of alanine's columns
    // are never read.
    QTest::newRow("Ctrl-Z in the name") << "A Ala ala\x1a" + alanine.mid(9) << "Ala|ala|||0||";
    QTest::newRow("CR in the name") << "A Ala ala\r" + alanine.mid(9) << "Ala|ala|||0||";
}

void TestReader::shortLineFails()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, expected);

    TAminoAcids table;
    // Cysteine before the short line loads, and aspartate after it is never read.
    QCOMPARE(parse(cysteine + "\n" + line + "\n" + aspartate + "\n", table),
             QString("\"\" is an invalid float"));
    QCOMPARE(summary(table['A']), expected);
    QCOMPARE(summary(table['C']), fixture.value('C'));
    QCOMPARE(summary(table['D']), undefinedSummary);
}

void TestReader::readFailure()
{
    // The device hands out both lines in its first read and fails on the next, so both entries
    // load before the error.
    TFailingDevice device(alanine + "\r\n" + cysteine + "\r\n");
    TAminoAcids table;
    try {
        ParseAminoAcids(device, table);
        QFAIL("a failed read went unnoticed");
    } catch (const TLoadError &error) {
        QCOMPARE(error.message(), QString("Input/output error"));
    }
    // Both complete lines stay in the table after the read error.
    QCOMPARE(definedLetters(table), QByteArray("AC"));
    QCOMPARE(summary(table['C']), fixture.value('C'));
}

void TestReader::readsDataFileFromWorkingDirectory()
{
    const TWorkingDir dir;
    // The Ctrl-Z after aspartate ends the data, so the garbage is never read. Aspartate's line has
    // no line break after it.
    dir.writeDataFile(cysteine + "\r\n\r\n" + alanine + "\r\n" + aspartate + "\x1a" + "garbage");
    TAminoAcids table;
    QCOMPARE(readDataFile(table), QString());
    QCOMPARE(definedLetters(table), QByteArray("ACD"));
    // The empty line between cysteine and alanine is skipped.
    for (char letter : { 'A', 'C', 'D' })
        QCOMPARE(summary(table[letter]), fixture.value(letter));
}

void TestReader::openFailure_data()
{
    QTest::addColumn<TOpenFailure>("failure");
    QTest::addColumn<QString>("message");

    // The folder message names the data file as "aa.txt".
    QTest::newRow("missing") << TOpenFailure::Missing << "File not found";
    QTest::newRow("folder") << TOpenFailure::Folder << "\"aa.txt\" is a folder, not a data file";
    QTest::newRow("unreadable") << TOpenFailure::Unreadable << "Access denied";
}

void TestReader::openFailure()
{
    QFETCH(TOpenFailure, failure);
    QFETCH(QString, message);

    const TWorkingDir dir;
    // Filled before, so that the failure has something to undo.
    TAminoAcids table;
    // Fills the table first so that the failure has entries to clear.
    QCOMPARE(parse(alanine + "\n" + cysteine + "\n" + aspartate, table), QString());

    switch (failure) {
    case TOpenFailure::Missing:
        break;
    case TOpenFailure::Folder:
        QVERIFY(QDir(dir.path()).mkdir("aa.txt"));
        break;
    case TOpenFailure::Unreadable:
        dir.writeDataFile(alanine);
        // The owner may only write, so opening the file for reading should fail.
        QVERIFY(
            QFile::setPermissions(QDir(dir.path()).filePath("aa.txt"), QFileDevice::WriteOwner));
        // If the file still opens, the denied-access case cannot be produced here.
        if (QFile(QDir(dir.path()).filePath("aa.txt")).open(QIODevice::ReadOnly))
            QSKIP("the file stays readable: root reads any file, and on Windows Qt's permissions "
                  "only toggle the read-only attribute");
        break;
    }

    // Every open failure reports its message and clears every entry to undefined, with no earlier
    // data left.
    QCOMPARE(readDataFile(table), message);
    QCOMPARE(table.definedCount(), 0);
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const TAminoAcid &entry = table[letter];
        QCOMPARE(entry.Name, UndefinedName);
        QVERIFY(entry.Code3.isEmpty() && entry.Formula.isEmpty() && entry.StructFormula.isEmpty() &&
                entry.Size.isEmpty());
    }
}

void TestReader::hugeLine()
{
    const TWorkingDir dir;
    // Only the first 92 columns of the 10 MB line count.
    dir.writeDataFile(alanine + QByteArray(10 * 1024 * 1024, 'N') + "\r\n" + cysteine + "\n");
    TAminoAcids table;
    // The 10 MB line must be read through to its end without failing, so that cysteine's line
    // after it is found.
    QCOMPARE(readDataFile(table), QString());
    QCOMPARE(definedLetters(table), QByteArray("AC"));
    QCOMPARE(summary(table['A']), fixture.value('A'));
    QCOMPARE(summary(table['C']), fixture.value('C'));
}

QTEST_GUILESS_MAIN(TestReader)
#include "tst_reader.moc"
