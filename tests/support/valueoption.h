// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

class QCommandLineParser;

// Adds to parser the option --name, which takes a value and is fallback when not given; returns
// name, to read the value by.
QString addValueOption(QCommandLineParser &parser, const char *name, const char *fallback = "");
