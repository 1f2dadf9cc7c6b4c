// Reads the given file with the data file reader, as ReadAminoAcids reads
// aa.txt. Usage: bench_reader FILE
#include "reader.h"

#include <QFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fputs("usage: bench_reader FILE\n", stderr);
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bench_reader: %s\n", qPrintable(file.errorString()));
        return 1;
    }
    TAminoAcids aminoAcids;
    try {
        ParseAminoAcids(file, aminoAcids);
    } catch (const TLoadError &error) {
        std::fprintf(stderr, "bench_reader: %s\n", qPrintable(error.message()));
        return 1;
    }
    // Printed so the script can check the file was read as meant.
    std::printf("%d defined\n", aminoAcids.definedCount());
    return 0;
}
