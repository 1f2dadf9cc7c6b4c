#include "reader.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cmath>

TLoadError::TLoadError(const QString &message)
    : std::runtime_error(message.toStdString())
    , m_message(message)
{
}

namespace {

// Columns past 92 are never read, so a line keeps only its first 92 bytes.
constexpr int UsedColumns = 92;
constexpr char CtrlZ = 26;

// Columns first to last (1-based), as many of them as the line has.
QByteArray columns(const QByteArray &line, int first, int last)
{
    return line.mid(first - 1, last - first + 1);
}

// Blank and control characters (codes 0 to 32) go from both ends.
QByteArray trimmed(const QByteArray &field)
{
    qsizetype begin = 0;
    qsizetype end = field.size();
    while (begin < end && quint8(field[begin]) <= 32)
        ++begin;
    while (end > begin && quint8(field[end - 1]) <= 32)
        --end;
    return field.mid(begin, end - begin);
}

QString text(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes);
}

// A code column beyond the end of the line reads as a blank.
char column(const QByteArray &line, int position)
{
    return position <= line.size() ? line[position - 1] : ' ';
}

double weightOf(const QByteArray &field)
{
    const QString number = text(trimmed(field));
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
    bool ok = false;
    const double hundredths = locale.toDouble(number, &ok);
    // "inf" and "nan" parse, but are no weight anyone could be asked about.
    if (!ok || !std::isfinite(hundredths))
        throw TLoadError(QLatin1Char('"') + number + QStringLiteral("\" is an invalid float"));
    return hundredths / 100;
}

void readRecord(const QByteArray &line, TAminoAcids &aminoAcids)
{
    const char letter = line[0];
    // Such a line has no entry in the table.
    if (!isCodeLetter(letter))
        return;
    TAminoAcid &entry = aminoAcids[letter];
    entry.Code3 = text(columns(line, 3, 5));
    entry.Name = text(trimmed(columns(line, 7, 19)));
    entry.Formula = text(trimmed(columns(line, 21, 30)));
    entry.StructFormula = text(trimmed(columns(line, 32, 63)));
    entry.Weight = weightOf(columns(line, 65, 69));
    entry.Size = text(trimmed(columns(line, 71, 80)));

    entry.SideChain.fill(false);
    static constexpr char sideChainCodes[] = "LRCSABN";
    for (int i = 0; i < int(entry.SideChain.size()); ++i)
        if (column(line, 82) == sideChainCodes[i])
            entry.SideChain[i] = true;

    const char polarity = column(line, 84);
    entry.Polar = polarity == 'P';
    entry.Nonpolar = polarity == 'N';

    const char charge = column(line, 86);
    entry.Positive = charge == '+';
    entry.Negative = charge == '-';
    entry.Uncharged = !entry.Positive && !entry.Negative;

    const char polarityCharge = column(line, 88);
    entry.PCPositive = polarityCharge == '+';
    entry.PCNegative = polarityCharge == '-';
    entry.PCUnchargedPolar = polarityCharge == 'U';
    entry.PCNonpolar = polarityCharge == 'N';

    const char hydropathy = column(line, 90);
    entry.Hydrophobic = hydropathy == 'O';
    entry.Hydrophilic = hydropathy == 'I';
    entry.HydroNeutral = hydropathy == 'N';

    const char requirement = column(line, 92);
    entry.Essential = requirement == 'E';
    entry.SemiEssential = requirement == 'S';
    entry.NonEssential = requirement == 'N';
}

// Splits the input into lines ended by CR LF, LF or a lone CR and stops at
// Ctrl-Z. Reads in blocks so that time stays linear however long a line is.
class LineSplitter {
public:
    explicit LineSplitter(TAminoAcids &aminoAcids)
        : m_aminoAcids(aminoAcids)
    {
    }

    // Returns false once Ctrl-Z has ended the input.
    bool feed(const char *data, qsizetype size)
    {
        for (qsizetype i = 0; i < size; ++i) {
            const char c = data[i];
            if (c == '\n' && m_afterCR) {
                m_afterCR = false;
                continue;
            }
            m_afterCR = c == '\r';
            if (c == '\r' || c == '\n') {
                endLine();
            } else if (c == CtrlZ) {
                endLine();
                return false;
            } else {
                if (m_line.size() < UsedColumns)
                    m_line.append(c);
                m_empty = false;
            }
        }
        return true;
    }

    void endLine()
    {
        if (!m_empty)
            readRecord(m_line, m_aminoAcids);
        m_line.clear();
        m_empty = true;
    }

private:
    TAminoAcids &m_aminoAcids;
    QByteArray m_line;
    bool m_empty = true;
    bool m_afterCR = false;
};

QString openErrorMessage(const QFile &file)
{
    const QFileInfo info(file.fileName());
    if (!info.exists())
        return QStringLiteral("File not found");
    if (info.isDir())
        return QStringLiteral("\"%1\" is a folder, not a data file").arg(file.fileName());
    if (file.error() == QFileDevice::PermissionsError || !info.isReadable())
        return QStringLiteral("Access denied");
    return file.errorString();
}

// Weights and flags are left alone: the table is filled only once, when they
// are still zero.
void markAllUndefined(TAminoAcids &aminoAcids)
{
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        TAminoAcid &entry = aminoAcids[letter];
        entry.Code3.clear();
        entry.Formula.clear();
        entry.StructFormula.clear();
        entry.Size.clear();
        entry.Name = UndefinedName;
    }
}

} // namespace

void ParseAminoAcids(QIODevice &input, TAminoAcids &aminoAcids)
{
    markAllUndefined(aminoAcids);
    LineSplitter splitter(aminoAcids);
    QByteArray block(64 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 got = input.read(block.data(), block.size());
        if (got < 0)
            throw TLoadError(input.errorString());
        if (got == 0) {
            splitter.endLine();
            return;
        }
        if (!splitter.feed(block.constData(), got))
            return;
    }
}

void ReadAminoAcids(TAminoAcids &aminoAcids)
{
    QFile file(QString::fromLatin1(DataFileName));
    // A folder opens on some systems and then reads as empty; refuse it first.
    if (QFileInfo(file.fileName()).isDir() || !file.open(QIODevice::ReadOnly)) {
        markAllUndefined(aminoAcids);
        throw TLoadError(openErrorMessage(file));
    }
    ParseAminoAcids(file, aminoAcids);
}
