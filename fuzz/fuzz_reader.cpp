// libFuzzer target for the data file parser: any bytes must either load or
// fail with a TLoadError, quickly, and leave a table whose flag groups hold
// at most one flag each. The same bytes read in short pieces must give the
// same table and outcome as read at once, since libFuzzer's inputs are too
// short to cross the reader's blocks.
//
// Input: a header byte, then as many piece lengths as it says, then the file.
// Header bits 0-1 pick the locale; bits 2-5 say how many length bytes follow.
// Each length byte is a piece of that many bytes plus one, in turn; with none,
// the file is read a byte at a time.

#include "piecesdevice.h"
#include "reader.h"

#include <QBuffer>
#include <QByteArray>
#include <QIODevice>
#include <QLocale>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

int setCount(std::initializer_list<bool> flags)
{
    int count = 0;
    for (const bool flag : flags)
        count += flag;
    return count;
}

// A replacement character may only come from one written in the file.
bool noReplacement(const QString &text, bool fileHasReplacement)
{
    return fileHasReplacement || !text.contains(QChar::ReplacementCharacter);
}

void checkEntry(const TAminoAcid &entry, bool fileHasReplacement)
{
    int sideChain = 0;
    for (const bool flag : entry.SideChain)
        sideChain += flag;
    const bool sane = sideChain <= 1 && setCount({ entry.Polar, entry.Nonpolar }) <= 1 &&
        setCount({ entry.Positive, entry.Negative, entry.Uncharged }) <= 1 &&
        setCount({ entry.PCPositive, entry.PCNegative, entry.PCUnchargedPolar,
                   entry.PCNonpolar }) <= 1 &&
        setCount({ entry.Hydrophobic, entry.Hydrophilic, entry.HydroNeutral }) <= 1 &&
        setCount({ entry.Essential, entry.SemiEssential, entry.NonEssential }) <= 1
        // Fields are cut from fixed columns, so they cannot grow.
        && entry.Code3.size() <= 3 && entry.Name.size() <= 13 && entry.Formula.size() <= 10 &&
        entry.StructFormula.size() <= 32 && entry.Size.size() <= 10;
    const bool readable = noReplacement(entry.Code3, fileHasReplacement) &&
        noReplacement(entry.Name, fileHasReplacement) &&
        noReplacement(entry.Formula, fileHasReplacement) &&
        noReplacement(entry.StructFormula, fileHasReplacement) &&
        noReplacement(entry.Size, fileHasReplacement);
    if (!sane || !readable)
        std::abort();
}

bool sameEntry(const TAminoAcid &a, const TAminoAcid &b)
{
    // Bit for bit, so that even the sign of a zero weight must agree.
    return a.Code3 == b.Code3 && a.Name == b.Name && a.Formula == b.Formula &&
        a.StructFormula == b.StructFormula &&
        std::memcmp(&a.Weight, &b.Weight, sizeof a.Weight) == 0 && a.Size == b.Size &&
        a.SideChain == b.SideChain && a.Positive == b.Positive && a.Negative == b.Negative &&
        a.Uncharged == b.Uncharged && a.Polar == b.Polar && a.Nonpolar == b.Nonpolar &&
        a.PCPositive == b.PCPositive && a.PCNegative == b.PCNegative &&
        a.PCUnchargedPolar == b.PCUnchargedPolar && a.PCNonpolar == b.PCNonpolar &&
        a.Hydrophobic == b.Hydrophobic && a.Hydrophilic == b.Hydrophilic &&
        a.HydroNeutral == b.HydroNeutral && a.Essential == b.Essential &&
        a.SemiEssential == b.SemiEssential && a.NonEssential == b.NonEssential;
}

struct TOutcome {
    bool loaded = true;
    QString message;
};

TOutcome parse(QIODevice &input, TAminoAcids &table)
{
    try {
        ParseAminoAcids(input, table);
    } catch (const TLoadError &error) {
        return { false, error.message() };
    }
    return {};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    // Both decimal separators, a locale whose own exponent is no 'e', and one
    // with digits of its own.
    static const QLocale locales[] = {
        QLocale(QLocale::English, QLocale::UnitedStates),
        QLocale(QLocale::German, QLocale::Germany),
        QLocale(QLocale::Swedish, QLocale::Sweden),
        QLocale(QLocale::Arabic, QLocale::Egypt),
    };
    const std::uint8_t header = data[0];
    QLocale::setDefault(locales[header & 3]);
    const std::size_t lengthCount = std::min<std::size_t>((header >> 2) & 15, size - 1);

    const char *const bytes = reinterpret_cast<const char *>(data);
    QList<int> lengths;
    for (std::size_t i = 0; i < lengthCount; ++i)
        lengths.append(int(data[1 + i]) + 1);
    if (lengths.isEmpty())
        lengths.append(1);
    const QByteArray file =
        QByteArray::fromRawData(bytes + 1 + lengthCount, qsizetype(size - 1 - lengthCount));

    TPiecesDevice pieces(file, lengths);
    TAminoAcids piecewise;
    const TOutcome piecewiseOutcome = parse(pieces, piecewise);

    QByteArray whole = file;
    QBuffer buffer(&whole);
    buffer.open(QIODevice::ReadOnly);
    TAminoAcids atOnce;
    const TOutcome atOnceOutcome = parse(buffer, atOnce);

    if (piecewiseOutcome.loaded != atOnceOutcome.loaded ||
        piecewiseOutcome.message != atOnceOutcome.message)
        std::abort();
    const bool fileHasReplacement = file.contains("\xef\xbf\xbd");
    if (!noReplacement(atOnceOutcome.message, fileHasReplacement))
        std::abort();
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        checkEntry(atOnce[letter], fileHasReplacement);
        if (!sameEntry(piecewise[letter], atOnce[letter]))
            std::abort();
    }
    return 0;
}
