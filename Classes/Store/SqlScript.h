#pragma once

#include <QString>
#include <QStringList>

// Splits a text of several SQL statements into single statements at the
// semicolons that end them: semicolons inside quotes, bracketed names and
// comments, and inside the body of a CREATE TRIGGER (up to its END), do not
// split. Blank statements are dropped; the semicolons are not kept.
namespace SqlScript {

QStringList split(const QString& script);

}  // namespace SqlScript
