#include "byteformat.h"

#include "models/transferitem.h"

QString ByteFormat::format(qint64 bytes)
{
    return TransferItem::_formatBytes(bytes);
}
