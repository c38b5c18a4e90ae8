#include "writerrecorder.h"

void WriterRecorder::attach(TransferHeaderWriter *writer)
{
    QObject::connect(writer, &TransferHeaderWriter::accepted, writer, [this] { accepted = true; });
    QObject::connect(writer, &TransferHeaderWriter::fileStarted, writer,
                     [this](int index) { startedFiles.append(index); });
    QObject::connect(writer, &TransferHeaderWriter::progress, writer,
                     [this](quint32 index, qint64 count, bool done) {
                         progress.append(
                             QStringLiteral("%1:%2:%3").arg(index).arg(count).arg(done));
                     });
    QObject::connect(writer, &TransferHeaderWriter::finished, writer,
                     [this](const std::optional<TransferError> &result) {
                         finished = true;
                         error = result;
                     });
}
