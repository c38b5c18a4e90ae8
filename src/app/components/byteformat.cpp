#include "app/components/byteformat.h"

#include "core/utils/formatbytes.h"

QString ByteFormat::format(qint64 bytes)
{
    return formatBytes(bytes);
}
