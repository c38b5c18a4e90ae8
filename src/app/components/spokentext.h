// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// What a screen reader is told of a text that changes often, such as a transfer's progress: the
// first text at once, then at most one change per interval, always the latest. A reader that
// spoke every progress record would say nothing else while a transfer runs.
class SpokenText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString spoken READ spoken NOTIFY spokenChanged)
    Q_PROPERTY(int interval READ interval WRITE setInterval NOTIFY intervalChanged)

public:
    static constexpr int defaultIntervalMs = 5000;

    explicit SpokenText(QObject *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    QString spoken() const { return m_spoken; }
    int interval() const { return m_quiet.interval(); }
    void setInterval(int interval);

Q_SIGNALS:
    void textChanged();
    void spokenChanged();
    void intervalChanged();

private:
    // Tells the latest text and keeps quiet for one interval after.
    void speak();

    QString m_text;
    QString m_spoken;
    QTimer m_quiet;
};
