// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QSslCertificate>
#include <QString>

// A certificate's fingerprint as peers announce it: the lowercase hexadecimal SHA-256 of its
// DER form, 64 characters.
namespace Fingerprint {

inline constexpr qsizetype length = 64;

QString of(const QSslCertificate &certificate);
// Whether text has exactly that form; anything else names no certificate.
bool isValid(QStringView text);

} // namespace Fingerprint
