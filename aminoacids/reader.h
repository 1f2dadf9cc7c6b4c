#pragma once

#include "aminoacid.h"

#include <QString>

#include <stdexcept>

class QIODevice;

// Raised when the data file cannot be read or holds a weight that is not a
// number; message() is the text shown to the user.
class TLoadError : public std::runtime_error {
public:
    explicit TLoadError(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

// The data file, read from the working directory.
inline constexpr char DataFileName[] = "aa.txt";

// Fills the whole table from "aa.txt". Throws TLoadError; entries read before
// the failing line stay complete.
void ReadAminoAcids(TAminoAcids &aminoAcids);

// The parser reads its device in blocks of this many bytes.
inline constexpr qsizetype ReadBlockSize = 64 * 1024;

// The parser behind ReadAminoAcids, for any readable device. The weight is
// read with QLocale(), the default locale.
void ParseAminoAcids(QIODevice &input, TAminoAcids &aminoAcids);
