/*
 * Maps a record's status and direction to text through TransferEnums::storedName(), checking for a
 * null record first.
 */
#include "transfernames.h"

#include "models/transferitem.h"

QString TransferNames::statusOf(TransferItem *item)
{
    return item ? TransferEnums::storedName(item->status()) : QString();
}

QString TransferNames::directionOf(TransferItem *item)
{
    return item ? TransferEnums::storedName(item->direction()) : QString();
}
