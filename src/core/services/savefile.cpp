#include "core/services/savefile.h"

#ifdef Q_OS_WIN
#include <QFileInfo>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#ifndef Q_OS_WIN

void SaveFile::setPlace(std::shared_ptr<const FileDescriptor> folder, QByteArray name)
{
    m_folder = std::move(folder);
    m_name = std::move(name);
}

SaveFile::Removal SaveFile::remove()
{
    m_file.close();
    if (m_name.isEmpty())
        return {};
    if (::unlinkat(m_folder->get(), m_name.constData(), 0) == 0)
        return {true, {}};
    return {false, errno == ENOENT ? QString() : qt_error_string(errno)};
}

#else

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
