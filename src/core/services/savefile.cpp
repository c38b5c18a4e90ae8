// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/services/savefile.h"

#ifdef Q_OS_WIN
#include <QFileInfo>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#ifndef Q_OS_WIN

bool SaveFile::isOpen() const
{
    return m_fd.get() >= 0;
}

int SaveFile::handle() const
{
    return m_fd.get();
}

bool SaveFile::write(const char *data, qint64 length)
{
    while (length > 0) {
        const ssize_t wrote = ::write(m_fd.get(), data, size_t(length));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0) {
            m_errorString = qt_error_string(wrote < 0 ? errno : ENOSPC);
            return false;
        }
        data += wrote;
        length -= wrote;
    }
    return true;
}

// The descriptor is gone whatever close says; a failure means data may not have reached the file.
bool SaveFile::close()
{
    const int fd = m_fd.release();
    if (fd < 0 || ::close(fd) == 0 || errno == EINTR)
        return true;
    m_errorString = qt_error_string(errno);
    return false;
}

void SaveFile::setPlace(std::shared_ptr<const FileDescriptor> folder, QByteArray name)
{
    m_folder = std::move(folder);
    m_name = std::move(name);
}

SaveFile::Removal SaveFile::remove()
{
    close();
    if (m_name.isEmpty())
        return {};
    if (::unlinkat(m_folder->get(), m_name.constData(), 0) == 0)
        return {true, {}};
    return {false, errno == ENOENT ? QString() : qt_error_string(errno)};
}

#else

bool SaveFile::isOpen() const
{
    return m_file.isOpen();
}

int SaveFile::handle() const
{
    return m_file.handle();
}

bool SaveFile::write(const char *data, qint64 length)
{
    if (m_file.write(data, length) == length)
        return true;
    m_errorString = m_file.errorString();
    return false;
}

bool SaveFile::close()
{
    m_file.close();
    if (m_file.error() == QFileDevice::NoError)
        return true;
    m_errorString = m_file.errorString();
    return false;
}

// An open file cannot be removed here: it is closed first.
SaveFile::Removal SaveFile::remove()
{
    m_file.close();
    const QFileInfo info(m_file.fileName());
    if (!info.exists() && !info.isSymLink())
        return {};
    if (!m_file.remove())
        return {false, m_file.errorString()};
    return {true, {}};
}

#endif
