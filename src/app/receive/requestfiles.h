// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/models/incomingrequest.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The files an incoming request announces, as its dialog lists them: the first few as
// { name, size } in header order, and a line for how many more there are. A batch of 10,000
// files is named by a handful and a count, never by a list that no one scrolls through.
class RequestFiles : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // As many as the dialog's list shows without scrolling.
    static constexpr qsizetype listed = 7;

    using QObject::QObject;

    Q_INVOKABLE static QVariantList of(IncomingRequest *request);
    // "and 9,993 more" for the files beyond the listed ones; empty when every file is listed.
    Q_INVOKABLE static QString moreText(IncomingRequest *request);
};
