// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QStringList>

// A pseudo-terminal that a started program writes its standard error to, so that a test sees
// what a person at a terminal would: the controlling side stays with the test.
class PseudoTerminal
{
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    bool isValid() const { return m_master >= 0; }
    bool setSize(unsigned short rows, unsigned short columns) const;
    // The command that runs a program with its standard error on this terminal: a wrapper for
    // CliRunner::start.
    QStringList errorWrapper() const;
    // What the program has written so far, read without waiting.
    const QByteArray &shown();
    // Types bytes at the terminal, as a person's keys would.
    bool type(const QByteArray &keys) const;

private:
    int m_master = -1;
    QByteArray m_shown;
};
