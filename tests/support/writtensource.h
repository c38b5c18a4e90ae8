// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/models/filesource.h"

#include <QByteArray>
#include <QString>

// Writes content to the file name in folder and returns it as a source to send under that
// name. Ends the test program when the file cannot be written: no test goes on without it.
FileSource writtenSource(const QString &folder, const QString &name, const QByteArray &content);
