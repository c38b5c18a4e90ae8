#include "byteformat.h"

#include "utils/formatbytes.h"

QString ByteFormat::format(qint64 bytes)
{
    return formatBytes(bytes);
}
