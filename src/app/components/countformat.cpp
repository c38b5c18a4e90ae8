#include "app/components/countformat.h"

#include "core/utils/formatcount.h"

QString CountFormat::format(qint64 count)
{
    return formatCount(count);
}
