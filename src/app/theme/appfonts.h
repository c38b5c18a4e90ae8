// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The font families the screens draw with: Poppins for text, DejaVu Sans Mono for addresses
// and the Material Icons glyph fonts (rounded and outlined), loaded from the application's
// asset folder. A family that is missing there is replaced by a system family, with a warning
// on the debug log, so the program still starts.
class AppFonts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString sans READ sans CONSTANT)
    Q_PROPERTY(QString mono READ mono CONSTANT)
    Q_PROPERTY(QString iconsRound READ iconsRound CONSTANT)
    Q_PROPERTY(QString iconsOutlined READ iconsOutlined CONSTANT)

public:
    using QObject::QObject;

    // Loads every font file in folder (once per process, before the first screen).
    static void install(const QString &folder);

    QString sans() const { return s_sans; }
    QString mono() const { return s_mono; }
    QString iconsRound() const { return s_iconsRound; }
    QString iconsOutlined() const { return s_iconsOutlined; }

private:
    static QString familyOrFallback(const QString &family, const QString &fallback,
                                    const QString &folder);

    static inline QString s_sans;
    static inline QString s_mono;
    static inline QString s_iconsRound;
    static inline QString s_iconsOutlined;
};
