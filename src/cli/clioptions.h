#pragma once

#include "core/services/transferprotocol.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

// What the command line asked for, checked and with its defaults filled in.
struct CliOptions
{
    enum class Command {
        Send,
        Receive,
        Peers,
    };

    Command command = Command::Send;
    // Overrides the settings' device name for this run; empty keeps it.
    QString name;
    // Prints the core's debug and info log lines, which are off otherwise.
    bool verbose = false;
    // Prints errors only: no progress, no summaries, no notes. Questions are still asked.
    bool quiet = false;

    // send
    QString host;
    quint16 port = TransferProtocol::port;
    QStringList paths;
    // Announce each file of a folder with its folders, even though the receiver was not heard
    // saying that it takes them.
    bool keepFolders = false;

    // receive (port above is the listening port)
    QString directory;
    bool acceptAll = false;
    bool once = false;

    // peers
    int waitMilliseconds = 3000;
    bool json = false;
};
