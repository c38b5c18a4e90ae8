// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/theme/appfonts.h"

#include "app/logcategories.h"

#include <QDebug>
#include <QDir>
#include <QFontDatabase>

void AppFonts::install(const QString &folder)
{
    const QDir dir(folder);
    const QStringList files = dir.entryList(
        {QStringLiteral("*.ttf"), QStringLiteral("*.otf"), QStringLiteral("*.woff2")}, QDir::Files);
    // One unreadable file costs a warning and the rest still load. A missing folder gives an empty
    // list.
    for (const QString &file : files) {
        if (QFontDatabase::addApplicationFont(dir.filePath(file)) < 0)
            qCWarning(lcFonts).noquote() << QStringLiteral("[Fonts] Could not load %1").arg(file);
    }

    const QString general = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    const QString fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    // Looked up after the loop, since the families exist for Qt only once their files are loaded.
    s_sans = familyOrFallback(QStringLiteral("Poppins"), general, folder);
    s_mono = familyOrFallback(QStringLiteral("DejaVu Sans Mono"), fixed, folder);
    // Without the glyph fonts an icon shows its name as a word: readable, if plain.
    s_iconsRound = familyOrFallback(QStringLiteral("Material Icons Round"), general, folder);
    s_iconsOutlined = familyOrFallback(QStringLiteral("Material Icons Outlined"), general, folder);
}

QString AppFonts::familyOrFallback(const QString &family, const QString &fallback,
                                   const QString &folder)
{
    // Installed system fonts count too, so a family absent from the folder may still be found.
    if (QFontDatabase::hasFamily(family))
        return family;
    qCWarning(lcFonts).noquote() << QStringLiteral(
                                        "[Fonts] %1 is missing from %2; using %3 instead")
                                        .arg(family, QDir::toNativeSeparators(folder), fallback);
    return fallback;
}
