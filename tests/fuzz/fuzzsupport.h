// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QCoreApplication>
#include <QtGlobal>

#include <cstdlib>

// What the fuzz targets share: a quiet Qt, an application object for the classes that need
// an event dispatcher, and a check that ends the run as a crash, so that libFuzzer keeps the
// input that broke an invariant.
namespace FuzzSupport {

// Silences Qt's messages: a parser logs every input it refuses, millions of times per run.
inline void quietQt()
{
    static const bool installed = [] {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        return true;
    }();
    Q_UNUSED(installed);
}

// The one application object of the process, made on first use.
inline void ensureApplication()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
}

// Aborts when an invariant does not hold; abort() is what libFuzzer reports as a crash.
inline void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace FuzzSupport
