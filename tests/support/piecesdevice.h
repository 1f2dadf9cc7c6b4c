#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QList>

#include <cstring>

// Hands out its bytes in reads of the given lengths, repeated in turn, as a
// pipe or a slow disk might; with no lengths, as much as each read asks for.
// Sequential and unbuffered, so that each read reaches the reader just as it
// was cut.
class TPiecesDevice : public QIODevice {
public:
    TPiecesDevice(const QByteArray &data, const QList<int> &lengths)
        : m_data(data)
        , m_lengths(lengths)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        qint64 size = qMin(maxSize, qint64(m_data.size()) - m_at);
        if (!m_lengths.isEmpty())
            size = qMin(size, qint64(m_lengths[m_reads++ % m_lengths.size()]));
        std::memcpy(data, m_data.constData() + m_at, size_t(size));
        m_at += size;
        return size;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_data;
    QList<int> m_lengths;
    qint64 m_at = 0;
    qsizetype m_reads = 0;
};
