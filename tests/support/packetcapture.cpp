// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/packetcapture.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QTest>

PacketCapture::PacketCapture(const QStringList &wrapper, const QString &interface,
                             const QString &path, const QString &filter)
    : m_path(path)
{
    m_process.setProgram(wrapper.first());
    m_process.setArguments(wrapper.mid(1)
                           + QStringList {QStringLiteral("tcpdump"), QStringLiteral("-i"),
                                          interface, QStringLiteral("-U"),
                                          QStringLiteral("--immediate-mode"), QStringLiteral("-B"),
                                          QStringLiteral("65536"), QStringLiteral("-s"),
                                          QStringLiteral("0"), QStringLiteral("-w"), path, filter});
    m_process.start();
}

PacketCapture::~PacketCapture()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        m_process.waitForFinished(5000);
    }
}

bool PacketCapture::started()
{
    return QTest::qWaitFor(
        [this] {
            m_process.waitForReadyRead(50);
            m_said += m_process.readAllStandardError();
            return m_said.contains("listening on");
        },
        10000);
}

QByteArray PacketCapture::stop()
{
    // tcpdump writes each packet as it takes it, but what it has not taken yet is lost at its
    // end: it is stopped once the file has not grown for a while.
    qint64 size = -1;
    for (int still = 0; still < 3;) {
        QTest::qWait(200);
        const qint64 now = QFileInfo(m_path).size();
        still = now == size ? still + 1 : 0;
        size = now;
    }
    m_process.terminate();
    m_process.waitForFinished(5000);
    m_said += m_process.readAllStandardError();
    if (!m_said.contains("\n0 packets dropped by kernel")) {
        qWarning() << m_said;
        return QByteArray();
    }
    QFile file(m_path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
