#include "propertywords.h"

#include "random.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

QString SideChainText(const std::array<bool, 7> &sideChain, const QString &avoid)
{
    if (!avoid.isEmpty()) {
        QString word;
        do
            word = SideChainClasses[draw(int(SideChainClasses.size()))];
        while (word == avoid);
        return word;
    }
    // The last class is the default, whatever its own flag says.
    for (int i = 0; i < int(SideChainClasses.size()) - 1; ++i)
        if (sideChain[i])
            return SideChainClasses[i];
    return SideChainClasses.back();
}

QString PolarityText(const TAminoAcid &aminoAcid)
{
    return aminoAcid.Polar ? PolarityWords[0] : PolarityWords[1];
}

QString ChargeText(const TAminoAcid &aminoAcid)
{
    if (aminoAcid.Positive)
        return ChargeWords[0];
    if (aminoAcid.Negative)
        return ChargeWords[1];
    return ChargeWords[2];
}

QString PolarityChargeText(const TAminoAcid &aminoAcid)
{
    if (aminoAcid.PCPositive)
        return PolarityChargeWords[0];
    if (aminoAcid.PCNegative)
        return PolarityChargeWords[1];
    if (aminoAcid.PCUnchargedPolar)
        return PolarityChargeWords[2];
    return PolarityChargeWords[3];
}

QString HydropathyText(const TAminoAcid &aminoAcid)
{
    if (aminoAcid.Hydrophobic)
        return HydropathyWords[0];
    if (aminoAcid.Hydrophilic)
        return HydropathyWords[1];
    return HydropathyWords[2];
}

QString RequirementText(const TAminoAcid &aminoAcid)
{
    if (aminoAcid.Essential)
        return QStringLiteral("essential");
    if (aminoAcid.NonEssential)
        return QStringLiteral("non-essential");
    return QStringLiteral("semi-essential");
}

QString RandomPolarity()
{
    return PolarityWords[draw(int(PolarityWords.size()))];
}

QString RandomCharge()
{
    return ChargeWords[draw(int(ChargeWords.size()))];
}

QString RandomPolarityCharge()
{
    return PolarityChargeWords[draw(int(PolarityChargeWords.size()))];
}

QString RandomHydropathy()
{
    // Nobody is asked which amino acids are "neutral".
    return HydropathyWords[draw(2)];
}

QString WeightText(double weight)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    if (weight == 0 || !std::isfinite(weight))
        return locale.toString(weight, 'g', 15);
    // Round to 15 significant digits first, then write the result without an
    // exponent, however large or small it is.
    const double rounded = QString::number(weight, 'g', 15).toDouble();
    const int magnitude = int(std::floor(std::log10(std::fabs(rounded))));
    const int decimals = std::max(0, 14 - magnitude);
    QString text = locale.toString(rounded, 'f', decimals);
    const QString separator = locale.decimalPoint();
    if (decimals > 0 && text.contains(separator)) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(separator))
            text.chop(separator.size());
    }
    return text;
}

QString AsciiUpper(const QString &text)
{
    QString upper = text;
    for (QChar &c : upper)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return upper;
}
