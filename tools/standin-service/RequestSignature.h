#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The service's side of the request signature: the parameters ordered by key
// (case-sensitive, runs of digits compared as numbers), written key=value and
// joined with '&', then '&' and the salt; the lower-case hex MD5 of that.
namespace standin {

using Pairs = QList<QPair<QString, QString>>;

// Negative, zero or positive like strcmp; digit runs compare by value.
int compareKeys(const QString& a, const QString& b);
QString signedText(Pairs pairs, const QString& salt);
QString signatureOf(const Pairs& pairs, const QString& salt);
// True when the pairs hold a "hash" equal to the signature of the others.
bool verifySignature(const Pairs& pairs, const QString& salt);

}  // namespace standin
