#pragma once

#include <QString>

#include <array>

// One amino acid as the data file "aa.txt" describes it. The one-letter code
// is not stored: it is the entry's index letter in TAminoAcids.
struct TAminoAcid {
    QString Name;
    QString Code3;
    QString Formula;
    QString StructFormula;
    double Weight = 0; // g/mol
    QString Size;
    // In the order of SideChainClasses: aliphatic, aromatic, cyclic,
    // sulfuric, acidic, basic, neutral.
    std::array<bool, 7> SideChain {};
    bool Positive = false;
    bool Negative = false;
    bool Uncharged = false;
    bool Polar = false;
    bool Nonpolar = false;
    bool PCPositive = false;
    bool PCNegative = false;
    bool PCUnchargedPolar = false;
    bool PCNonpolar = false;
    bool Hydrophobic = false;
    bool Hydrophilic = false;
    bool HydroNeutral = false;
    bool Essential = false;
    bool SemiEssential = false;
    bool NonEssential = false;
};

// The name that marks an entry no line of the data file filled.
inline const QString UndefinedName = QStringLiteral("undef");

inline bool isDefined(const TAminoAcid &aminoAcid)
{
    return aminoAcid.Name != UndefinedName;
}

inline bool isCodeLetter(char letter)
{
    return letter >= 'A' && letter <= 'Z';
}

// The amino acid table, indexed by the one-letter codes 'A' to 'Z'.
class TAminoAcids {
public:
    static constexpr int Count = 26;

    TAminoAcid &operator[](char letter) { return m_entries[index(letter)]; }
    const TAminoAcid &operator[](char letter) const { return m_entries[index(letter)]; }

    int definedCount() const;

private:
    static int index(char letter)
    {
        Q_ASSERT(isCodeLetter(letter));
        return letter - 'A';
    }

    std::array<TAminoAcid, Count> m_entries;
};
