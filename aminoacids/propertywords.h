#pragma once

#include "aminoacid.h"

#include <QString>

#include <array>

inline const std::array<QString, 7> SideChainClasses = {
    QStringLiteral("aliphatic"), QStringLiteral("aromatic"), QStringLiteral("cyclic"),
    QStringLiteral("sulfuric"),  QStringLiteral("acidic"),   QStringLiteral("basic"),
    QStringLiteral("neutral")
};
inline const std::array<QString, 2> PolarityWords = { QStringLiteral("polar"),
                                                      QStringLiteral("nonpolar") };
inline const std::array<QString, 3> ChargeWords = { QStringLiteral("positive"),
                                                    QStringLiteral("negative"),
                                                    QStringLiteral("uncharged") };
inline const std::array<QString, 4> PolarityChargeWords = { QStringLiteral("positive"),
                                                            QStringLiteral("negative"),
                                                            QStringLiteral("uncharged polar"),
                                                            QStringLiteral("nonpolar") };
inline const std::array<QString, 3> HydropathyWords = { QStringLiteral("hydrophobic"),
                                                        QStringLiteral("hydrophilic"),
                                                        QStringLiteral("neutral") };

// With an empty word to avoid: the class of the flags, without drawing.
// Otherwise a random class word other than avoid; the flags are not read.
QString SideChainText(const std::array<bool, 7> &sideChain, const QString &avoid = QString());
QString PolarityText(const TAminoAcid &aminoAcid);
QString ChargeText(const TAminoAcid &aminoAcid);
QString PolarityChargeText(const TAminoAcid &aminoAcid);
QString HydropathyText(const TAminoAcid &aminoAcid);
QString RequirementText(const TAminoAcid &aminoAcid);

QString RandomPolarity();
QString RandomCharge();
QString RandomPolarityCharge();
// "hydrophobic" or "hydrophilic", never "neutral".
QString RandomHydropathy();

// A weight as the user sees it: at most 15 significant digits, plain
// decimal notation, no trailing zeros, ASCII digits and the locale's
// decimal separator.
QString WeightText(double weight);

// Upper-cases the ASCII letters a to z only.
QString AsciiUpper(const QString &text);
