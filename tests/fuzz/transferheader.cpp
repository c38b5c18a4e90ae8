// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The transfer header parser fed in slices. The first byte gives how many slice sizes follow
// (1 to 8), each of those bytes one slice size (1 to 256 bytes, used in turn); the rest is the
// connection's byte stream. Whatever the slicing, the parser must reach the same result as
// when the stream comes in one piece, and a complete header must be exactly the bytes that
// the sender would have written for what was read.

#include "core/services/transferheaderparser.h"
#include "core/services/transferprotocol.h"
#include "fuzzsupport.h"

#include <QByteArrayView>
#include <QList>

#include <cstddef>
#include <cstdint>

using FuzzSupport::check;

namespace {

using State = TransferHeaderParser::State;

bool sameResult(const TransferHeaderParser &a, const TransferHeaderParser &b)
{
    if (a.state() != b.state())
        return false;
    switch (a.state()) {
    case State::Incomplete:
        return true;
    case State::Invalid:
        return a.errorText() == b.errorText();
    case State::Complete:
        return a.headerLength() == b.headerLength() && a.senderName() == b.senderName()
            && a.files() == b.files() && a.leftover() == b.leftover();
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::quietQt();
    QByteArrayView input(data, qsizetype(size));
    if (input.isEmpty())
        return 0;
    const qsizetype sliceCount = qMin<qsizetype>(quint8(input.front()) % 8 + 1, input.size() - 1);
    const QByteArrayView sliceSizes = input.sliced(1, sliceCount);
    const QByteArrayView stream = input.sliced(1 + sliceCount);

    TransferHeaderParser sliced;
    qsizetype position = 0;
    for (qsizetype turn = 0; position < stream.size() && sliced.state() == State::Incomplete;
         ++turn) {
        const qsizetype sliceSize = sliceSizes.isEmpty()
            ? stream.size()
            : quint8(sliceSizes.at(turn % sliceSizes.size())) + 1;
        const QByteArrayView slice =
            stream.sliced(position).first(qMin(sliceSize, stream.size() - position));
        sliced.feed(slice);
        position += slice.size();
    }

    TransferHeaderParser whole;
    whole.feed(stream.first(position));
    check(sameResult(sliced, whole));

    if (sliced.state() == State::Complete) {
        const QByteArray rebuilt =
            TransferProtocol::buildHeader(sliced.senderName(), sliced.files());
        check(rebuilt.size() == sliced.headerLength());
        check(stream.first(rebuilt.size()) == QByteArrayView(rebuilt));
        check(sliced.leftover() == stream.sliced(rebuilt.size(), position - rebuilt.size()));
    }
    return 0;
}
