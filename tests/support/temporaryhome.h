// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QTemporaryDir>

// Points HOME and the XDG folders into a fresh temporary folder and turns on Qt's test mode,
// so that the Documents folder and the per-user settings a test touches are its own. Create
// it before anything asks QStandardPaths or QSettings for a location.
class TemporaryHome
{
public:
    TemporaryHome();

    bool isValid() const;
    QString path() const { return m_dir.path(); }
    QString documentsPath() const;

private:
    QTemporaryDir m_dir;
};
