// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

// What a screen reader is told of a text that changes often, such as a transfer's progress: the
// first text at once, then at most one change per interval, always the latest. A reader that
// spoke every progress record would say nothing else while a transfer runs. A change of the
// urgent part, such as the transfer's status or its error, is told at once all the same, with the
// latest text, and the interval starts again after it.
class SpokenText : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString urgent READ urgent WRITE setUrgent NOTIFY urgentChanged)
    Q_PROPERTY(QString spoken READ spoken NOTIFY spokenChanged)
    Q_PROPERTY(int interval READ interval WRITE setInterval NOTIFY intervalChanged)

public:
    static constexpr int defaultIntervalMs = 5000;

    explicit SpokenText(QObject *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    QString urgent() const { return m_urgent; }
    void setUrgent(const QString &urgent);
    QString spoken() const { return m_spoken; }
    int interval() const { return m_quiet.interval(); }
    void setInterval(int interval);

    void classBegin() override { }
    // The urgent part and the text are bound in no set order as the item is made: the first
    // values of both are one first text, not an urgent change.
    void componentComplete() override { speak(); }

Q_SIGNALS:
    void textChanged();
    void urgentChanged();
    void spokenChanged();
    void intervalChanged();

private:
    // Tells the latest text, if it is not the one told last, and keeps quiet for one interval
    // after.
    void speak();

    QString m_text;
    QString m_urgent;
    QString m_spoken;
    // The urgent part as it was when the text was last told.
    QString m_spokenUrgent;
    QTimer m_quiet;
    // Tells an urgent change once the event that made it is over, so that the text that goes with
    // it, which may be set just after it, is told with it.
    QTimer m_urgentChange;
};
