// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The stored form of one finished transfer, as the history keeps it, decoded into an item. An
// accepted record must store back to a text that decodes to the same stored text again.

#include "core/models/transferitem.h"
#include "fuzzsupport.h"

#include <QByteArray>
#include <QJsonDocument>

#include <cstddef>
#include <cstdint>
#include <memory>

using FuzzSupport::check;

namespace {

std::unique_ptr<TransferItem> decode(const QByteArray &text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text);
    return document.isObject() ? TransferItem::fromJson(document.object()) : nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::quietQt();
    const std::unique_ptr<TransferItem> item =
        decode(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!item)
        return 0;
    const QByteArray stored = item->toJsonText();
    const std::unique_ptr<TransferItem> again = decode(stored);
    check(again != nullptr);
    check(again->toJsonText() == stored);
    return 0;
}
