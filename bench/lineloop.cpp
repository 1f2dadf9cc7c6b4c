// The baseline for bench_reader: reads the file in the same 64 KiB blocks,
// splits it into lines at '\n' and adds up the bytes of each line, so it
// costs the reading and one look at every byte and nothing else.
// Usage: bench_lineloop FILE
#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fputs("usage: bench_lineloop FILE\n", stderr);
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bench_lineloop: %s\n", qPrintable(file.errorString()));
        return 1;
    }
    QByteArray block(64 * 1024, Qt::Uninitialized);
    unsigned long long lines = 0;
    unsigned long long sum = 0;
    // A line can span blocks; only its length is carried over.
    qint64 lineLength = 0;
    qint64 longest = 0;
    for (;;) {
        const qint64 got = file.read(block.data(), block.size());
        if (got < 0) {
            std::fprintf(stderr, "bench_lineloop: %s\n", qPrintable(file.errorString()));
            return 1;
        }
        if (got == 0)
            break;
        const char *begin = block.constData();
        const char *const end = begin + got;
        while (begin < end) {
            const void *found = std::memchr(begin, '\n', size_t(end - begin));
            const char *lineEnd = found ? static_cast<const char *>(found) : end;
            for (const char *p = begin; p < lineEnd; ++p)
                sum += static_cast<unsigned char>(*p);
            lineLength += lineEnd - begin;
            if (!found)
                break;
            ++lines;
            longest = std::max(longest, lineLength);
            lineLength = 0;
            begin = lineEnd + 1;
        }
    }
    longest = std::max(longest, lineLength);
    // Printed so that none of it can be optimised away.
    std::printf("%llu lines, longest %lld bytes, byte sum %llu\n", lines,
                static_cast<long long>(longest), sum);
    return 0;
}
