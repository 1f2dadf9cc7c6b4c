#include "reader.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>

TLoadError::TLoadError(const QString &message)
    : std::runtime_error(message.toStdString())
    , m_message(message)
{
}

namespace {

// Columns past 92 are never read, so a line keeps only its first 92 bytes.
constexpr int UsedColumns = 92;
constexpr char CtrlZ = 26;
// What Windows editors put in front of a file they save as UTF-8.
constexpr char ByteOrderMark[] = "\xef\xbb\xbf";
constexpr qsizetype ByteOrderMarkSize = sizeof ByteOrderMark - 1;

// Columns first to last (1-based), as many of them as the line has.
QByteArrayView columns(QByteArrayView line, int first, int last)
{
    const qsizetype begin = std::min<qsizetype>(first - 1, line.size());
    const qsizetype end = std::min<qsizetype>(last, line.size());
    return line.sliced(begin, end - begin);
}

// Blank and control characters (codes 0 to 32) go from both ends.
QByteArrayView trimmed(QByteArrayView field)
{
    qsizetype begin = 0;
    qsizetype end = field.size();
    while (begin < end && quint8(field[begin]) <= 32)
        ++begin;
    while (end > begin && quint8(field[end - 1]) <= 32)
        --end;
    return field.sliced(begin, end - begin);
}

// The text of bytes that are UTF-8, or nothing.
std::optional<QString> utf8Text(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return decoded;
}

// Bytes that are no UTF-8, say a name saved in an 8-bit code page, keep a
// character each: replacement characters would show as boxes and make
// different names equal.
QString text(QByteArrayView bytes)
{
    std::optional<QString> decoded = utf8Text(bytes);
    return decoded ? *std::move(decoded) : QString::fromLatin1(bytes);
}

// A code column beyond the end of the line reads as a blank.
char column(QByteArrayView line, int position)
{
    return position <= line.size() ? line[position - 1] : ' ';
}

// Reads weights with the default locale as it was when reading began.
class TWeightReader {
public:
    TWeightReader()
        : m_asciiDigits(m_locale.zeroDigit() == QLatin1String("0"))
        , m_ownExponent(m_locale.exponential().compare(QLatin1String("E"), Qt::CaseInsensitive) != 0
                            ? m_locale.exponential()
                            : QString())
    {
        m_locale.setNumberOptions(m_locale.numberOptions() | QLocale::RejectGroupSeparator);
    }

    // The weight in g/mol, or nothing when the field is no number.
    std::optional<double> weightOf(QByteArrayView field) const
    {
        const QByteArrayView digits = trimmed(field);
        // Plain digits mean the same in every locale that writes its digits
        // as ASCII ones, and the locale's own parse costs far more than the
        // rest of a line.
        if (m_asciiDigits && !digits.isEmpty() &&
            std::all_of(digits.begin(), digits.end(),
                        [](char c) { return c >= '0' && c <= '9'; })) {
            qint64 hundredths = 0;
            for (const char c : digits)
                hundredths = hundredths * 10 + (c - '0');
            return double(hundredths) / 100;
        }
        // No locale writes a number with bytes that are no UTF-8.
        std::optional<QString> number = utf8Text(digits);
        if (!number)
            return std::nullopt;
        // Qt takes 'E' for the exponent in every locale but 'e' only in those
        // whose own exponent is an E, and a weight should not read
        // differently for a Swedish user.
        number->replace(QLatin1Char('e'), QLatin1Char('E'));
        bool ok = false;
        double hundredths = m_locale.toDouble(*number, &ok);
        // Qt 6.8 no longer takes the E where the locale's own exponent is
        // another one (Swedish "×10^"), and takes that one instead; Qt 6.4
        // takes the E only. A file must read alike on both.
        if (!ok && !m_ownExponent.isEmpty() && number->contains(QLatin1Char('E'))) {
            QString own = *number;
            own.replace(QLatin1Char('E'), m_ownExponent);
            hundredths = m_locale.toDouble(own, &ok);
        }
        // "inf" and "nan" parse, but are no weight anyone could be asked about.
        if (!ok || !std::isfinite(hundredths))
            return std::nullopt;
        return hundredths / 100;
    }

private:
    QLocale m_locale;
    bool m_asciiDigits;
    // The locale's exponent where it is no E, as Qt 6.8 reads it.
    QString m_ownExponent;
};

void readRecord(QByteArrayView line, const TWeightReader &weights, TAminoAcids &aminoAcids)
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
    const QByteArrayView weightField = columns(line, 65, 69);
    const std::optional<double> weight = weights.weightOf(weightField);
    if (!weight)
        throw TLoadError(QLatin1Char('"') + text(trimmed(weightField)) +
                         QStringLiteral("\" is an invalid float"));
    entry.Weight = *weight;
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

// Finds one byte in a block, searching on only once the last find is passed,
// so that each byte of the block is scanned once however the lines fall.
class TNextByte {
public:
    explicit TNextByte(char byte)
        : m_byte(byte)
    {
    }

    const char *from(const char *begin, const char *end)
    {
        if (m_found == nullptr || m_found < begin) {
            const void *found = std::memchr(begin, m_byte, size_t(end - begin));
            m_found = found ? static_cast<const char *>(found) : end;
        }
        return m_found;
    }

private:
    char m_byte;
    const char *m_found = nullptr;
};

// Splits the input into lines ended by CR LF, LF or a lone CR and stops at
// Ctrl-Z. Reads in blocks so that time stays linear however long a line is.
class TLineSplitter {
public:
    explicit TLineSplitter(TAminoAcids &aminoAcids)
        : m_aminoAcids(aminoAcids)
    {
    }

    // Returns false once Ctrl-Z has ended the input.
    bool feed(const char *data, qsizetype size)
    {
        const char *const end = data + size;
        const char *begin = skipByteOrderMark(data, end);
        TNextByte lineFeed('\n');
        TNextByte carriageReturn('\r');
        TNextByte ctrlZ(CtrlZ);
        while (begin < end) {
            if (m_afterCR) {
                m_afterCR = false;
                if (*begin == '\n') {
                    ++begin;
                    continue;
                }
            }
            const char *stop =
                std::min({ lineFeed.from(begin, end), carriageReturn.from(begin, end),
                           ctrlZ.from(begin, end) });
            append(begin, stop);
            if (stop == end)
                break;
            const char c = *stop;
            begin = stop + 1;
            endLine();
            if (c == CtrlZ)
                return false;
            m_afterCR = c == '\r';
        }
        return true;
    }

    // At the end of the input, a mark begun but not completed was text.
    void endInput()
    {
        keepByteOrderMarkBytes();
        endLine();
    }

    void endLine()
    {
        if (m_empty)
            return;
        const QByteArrayView line(m_line.data(), m_length);
        m_length = 0;
        m_empty = true;
        const char letter = line[0];
        if (!isCodeLetter(letter))
            return;
        if (!m_weights.weightOf(columns(line, 65, 69))) {
            // Everything before the failing line goes in first, then that
            // line's fields up to the weight, as reading line by line would.
            finish();
            readRecord(line, m_weights, m_aminoAcids);
        }
        Pending &pending = m_pending[letter - 'A'];
        std::memcpy(pending.line.data(), line.data(), size_t(line.size()));
        pending.length = line.size();
    }

    // A later line of the same letter replaces an earlier one whole, so each
    // entry is filled once, from the last line for its letter: filling one
    // costs several times what finding its line does, and a file may hold
    // any number of lines for a letter.
    void finish()
    {
        for (Pending &pending : m_pending) {
            if (pending.length > 0)
                readRecord(QByteArrayView(pending.line.data(), pending.length), m_weights,
                           m_aminoAcids);
            pending.length = 0;
        }
    }

private:
    // The mark is no part of the first line, however the reads cut it; bytes
    // that only begin one are held back until the mark is complete or fails.
    const char *skipByteOrderMark(const char *begin, const char *end)
    {
        while (m_atStart && begin < end) {
            if (*begin != ByteOrderMark[m_markBytes]) {
                keepByteOrderMarkBytes();
                break;
            }
            ++begin;
            if (++m_markBytes == ByteOrderMarkSize)
                m_atStart = false;
        }
        return begin;
    }

    void keepByteOrderMarkBytes()
    {
        if (!m_atStart)
            return;
        m_atStart = false;
        append(ByteOrderMark, ByteOrderMark + m_markBytes);
    }

    void append(const char *begin, const char *end)
    {
        if (begin == end)
            return;
        m_empty = false;
        const qsizetype taken = std::min<qsizetype>(end - begin, UsedColumns - m_length);
        std::memcpy(m_line.data() + m_length, begin, size_t(taken));
        m_length += taken;
    }

    TAminoAcids &m_aminoAcids;
    TWeightReader m_weights;
    std::array<char, UsedColumns> m_line;
    qsizetype m_length = 0;
    struct Pending {
        std::array<char, UsedColumns> line;
        qsizetype length = 0;
    };
    std::array<Pending, TAminoAcids::Count> m_pending;
    bool m_empty = true;
    bool m_afterCR = false;
    bool m_atStart = true;
    qsizetype m_markBytes = 0;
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
    TLineSplitter splitter(aminoAcids);
    QByteArray block(ReadBlockSize, Qt::Uninitialized);
    for (;;) {
        const qint64 got = input.read(block.data(), block.size());
        if (got < 0) {
            splitter.finish();
            throw TLoadError(input.errorString());
        }
        if (got == 0) {
            splitter.endInput();
            splitter.finish();
            return;
        }
        if (!splitter.feed(block.constData(), got)) {
            splitter.finish();
            return;
        }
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
