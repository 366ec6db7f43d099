/*
 * Reads a detached table of rows one row at a time. next() moves a cursor that starts at -1, and
 * every typed getter goes through valueAt(), which looks the lower-cased column name up in the
 * current row's map. The index overloads first turn the index into a name through a second map,
 * which setColumnNameToIndexMap() rebuilds, so that map must be set before reading by index.
 * Conversions follow QVariant's rules, so a missing column or a NULL reads as 0, false or empty.
 */
#include "Store/SLResultSet.h"

#include <algorithm>

// Keeps index keys as strings: index 3 gives "ColumnIndexToNameKey3".
QString SLResultSet::indexKey(int index) {
    return QStringLiteral("ColumnIndexToNameKey") + QString::number(index);
}

void SLResultSet::setColumnNameToIndexMap(const QHash<QString, int>& map) {
    columnNameToIndexMap = map;
    // Cleared first so that indexes from an earlier map do not linger; if two names share an
    // index, the one visited last in hash order wins.
    columnIndexToNameMap.clear();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        columnIndexToNameMap.insert(indexKey(it.value()), it.key());
    }
}

// The cursor stops at rowCount() instead of growing past it, so calls after the end keep returning
// false; with two rows the calls give true (row 0), true (row 1), false, false.
bool SLResultSet::next() {
    if (currentRow < rowCount()) {
        ++currentRow;
    }
    return currentRow < rowCount();
}

int SLResultSet::columnIndexForName(const QString& name) const {
    // Lowered to match the lower-case keys of the map.
    return columnNameToIndexMap.value(name.toLower(), -1);
}

QString SLResultSet::columnNameForIndex(int index) const {
    return columnIndexToNameMap.value(indexKey(index));
}

QVariant SLResultSet::valueAt(const QString& name) const {
    // Covers reads before the first next() (row -1) and after the last row, where at() would be
    // out of range.
    if (currentRow < 0 || currentRow >= rowCount()) {
        return QVariant();
    }
    // A column missing from the row gives an invalid QVariant, the same as a NULL.
    return resultSetArray.at(currentRow).value(name.toLower());
}

int SLResultSet::intForColumn(const QString& name) const {
    return valueAt(name).toInt();
}
int SLResultSet::intForColumn(int index) const {
    return intForColumn(columnNameForIndex(index));
}

long SLResultSet::longForColumn(const QString& name) const {
    return static_cast<long>(valueAt(name).toLongLong());
}
long SLResultSet::longForColumn(int index) const {
    return longForColumn(columnNameForIndex(index));
}

qint64 SLResultSet::longLongIntForColumn(const QString& name) const {
    return valueAt(name).toLongLong();
}
qint64 SLResultSet::longLongIntForColumn(int index) const {
    return longLongIntForColumn(columnNameForIndex(index));
}

bool SLResultSet::boolForColumn(const QString& name) const {
    // Goes through toInt(), so any value that does not convert to a nonzero integer, such as the
    // text "yes", reads as false.
    return intForColumn(name) != 0;
}
bool SLResultSet::boolForColumn(int index) const {
    return boolForColumn(columnNameForIndex(index));
}

double SLResultSet::doubleForColumn(const QString& name) const {
    return valueAt(name).toDouble();
}
double SLResultSet::doubleForColumn(int index) const {
    return doubleForColumn(columnNameForIndex(index));
}

QString SLResultSet::stringForColumn(const QString& name) const {
    const QVariant value = valueAt(name);
    // NULL and unknown columns give the null QString, which a caller can tell apart from an empty
    // text.
    if (!value.isValid() || value.isNull()) {
        return QString();
    }
    return value.toString();
}
QString SLResultSet::stringForColumn(int index) const {
    return stringForColumn(columnNameForIndex(index));
}

QDateTime SLResultSet::dateForColumn(const QString& name) const {
    const QVariant value = valueAt(name);
    if (!value.isValid() || value.isNull()) {
        return QDateTime();
    }
    const auto type = value.metaType().id();
    // Integer and real values count as Unix seconds; everything else goes through its text form.
    if (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Double) {
        return QDateTime::fromSecsSinceEpoch(value.toLongLong());
    }
    // Text that does not match this pattern exactly gives an invalid QDateTime.
    return QDateTime::fromString(value.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
QDateTime SLResultSet::dateForColumn(int index) const {
    return dateForColumn(columnNameForIndex(index));
}

QVariant SLResultSet::objectForColumnName(const QString& name) const {
    return valueAt(name);
}
QVariant SLResultSet::objectForColumnIndex(int index) const {
    return objectForColumnName(columnNameForIndex(index));
}

QByteArray SLResultSet::dataForColumn(const QString& name) const {
    const QVariant value = valueAt(name);
    if (!value.isValid() || value.isNull()) {
        return QByteArray();
    }
    // A blob is returned as it is; any other value goes through its text form as UTF-8, so the
    // integer 42 gives the bytes "42".
    if (value.metaType().id() == QMetaType::QByteArray) {
        return value.toByteArray();
    }
    return value.toString().toUtf8();
}
QByteArray SLResultSet::dataForColumn(int index) const {
    return dataForColumn(columnNameForIndex(index));
}

bool SLResultSet::columnIsNull(const QString& name) const {
    const QVariant value = valueAt(name);
    return !value.isValid() || value.isNull();
}
bool SLResultSet::columnIsNull(int index) const {
    return columnIsNull(columnNameForIndex(index));
}

QString SLResultSet::description() const {
    QStringList columns = allColumnName();
    // Puts the names back into query column order, because hash keys come in no fixed order.
    std::sort(columns.begin(), columns.end(), [this](const QString& a, const QString& b) {
        return columnNameToIndexMap.value(a) < columnNameToIndexMap.value(b);
    });
    QString text = QStringLiteral("{\n  \"rowCount\": %1,\n  \"columnCount\": %2,\n  \"rows\": [\n")
                       .arg(rowCount())
                       .arg(columnCount());
    for (const QVariantMap& row : resultSetArray) {
        text += QStringLiteral("    {\n");
        for (const QString& column : columns) {
            const QVariant value = row.value(column);
            QString shown;
            // Checked first so that binary content is never turned into text in the dump.
            if (value.metaType().id() == QMetaType::QByteArray) {
                shown = QStringLiteral("<blob>");
            } else if (!value.isValid() || value.isNull()) {
                shown = QStringLiteral("<null>");
            } else {
                shown = value.toString();
            }
            // Every value is quoted whatever its type, so the number 5 shows as "5".
            text += QStringLiteral("      \"%1\": \"%2\"\n").arg(column, shown);
        }
        text += QStringLiteral("    }\n");
    }
    text += QStringLiteral("  ]\n}");
    return text;
}
