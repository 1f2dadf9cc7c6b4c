#include "fonts.h"

#include <QFontDatabase>

#include <algorithm>

QStringList arialMetricFamilies()
{
    return { QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("Arial"),
             QStringLiteral("Nimbus Sans"), QStringLiteral("Helvetica") };
}

void ensureArialMetricFace()
{
    const QStringList families = arialMetricFamilies();
    if (std::any_of(families.begin(), families.end(),
                    [](const QString &family) { return QFontDatabase::hasFamily(family); }))
        return;
    // The resources live in this static library, so register them explicitly.
    Q_INIT_RESOURCE(fonts);
    for (const char *face :
         { ":/fonts/LiberationSans-Regular.ttf", ":/fonts/LiberationSans-Bold.ttf" })
        QFontDatabase::addApplicationFont(QLatin1String(face));
}
