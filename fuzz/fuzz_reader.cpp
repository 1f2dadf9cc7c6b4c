// libFuzzer target for the data file parser: any bytes must either load or
// fail with a TLoadError, quickly, and leave a table whose flag groups hold
// at most one flag each.

#include "reader.h"

#include <QBuffer>
#include <QByteArray>
#include <QLocale>

#include <cstdint>
#include <cstdlib>

namespace {

int setCount(std::initializer_list<bool> flags)
{
    int count = 0;
    for (const bool flag : flags)
        count += flag;
    return count;
}

void checkEntry(const TAminoAcid &entry)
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
    if (!sane)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The first byte picks a locale, so both decimal separators get fuzzed.
    static const QLocale point(QLocale::English, QLocale::UnitedStates);
    static const QLocale comma(QLocale::German, QLocale::Germany);
    if (size > 0)
        QLocale::setDefault(data[0] & 1 ? comma : point);

    QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TAminoAcids table;
    try {
        ParseAminoAcids(buffer, table);
    } catch (const TLoadError &) {
        // A refused file is a fine outcome; only crashes and hangs are not.
    }
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        checkEntry(table[letter]);
    return 0;
}
