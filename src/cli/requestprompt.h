// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class IncomingRequest;
class LineReader;

// Asks the user about incoming requests, one after another: each is shown on standard output
// with the prompt "Accept? [y/N] ", and one line of standard input answers it; on a terminal,
// only a line typed after the prompt appeared. y or yes, in any
// case, accepts; anything else, and the end of the input, declines. With acceptAll every
// request is shown and accepted without a question. A batch that does not fit in the save
// folder is shown with the space it needs and the space free; acceptAll declines it rather
// than let it fail half-way. A request whose sender gives up before the answer is dropped from
// the questions.
class RequestPrompt : public QObject
{
    Q_OBJECT

public:
    // saveFolder tells where an accepted batch would go, asked at every request.
    // quiet with acceptAll prints only the batches that are declined.
    RequestPrompt(bool acceptAll, bool quiet, std::function<QString()> saveFolder,
                  QObject *parent = nullptr);

    void add(IncomingRequest *request);
    // Declines the request being asked and every waiting one; later ones are declined at once.
    void declineAll();

    static bool isYes(const QString &answer);

private:
    void _askNext();
    void _answer(bool accepted);
    void _onWithdrawn(IncomingRequest *request);
    void _show(const IncomingRequest *request, const std::optional<QString> &shortfall);

    bool m_acceptAll;
    bool m_quiet;
    std::function<QString()> m_saveFolder;
    bool m_closed = false;
    LineReader *m_reader = nullptr;
    QList<QPointer<IncomingRequest>> m_waiting;
    QPointer<IncomingRequest> m_asking;
    bool m_isAsking = false;
};
