#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

// A detached copy of a query's rows. Rows are read one at a time: next()
// moves to the next row and the getters read the current one. Column names
// match without regard to case. A SQL NULL is kept as an invalid QVariant
// (the null marker).
class SLResultSet {
  public:
    // One map per row: lower-case column name to value.
    QList<QVariantMap> resultSetArray;
    // Lower-case column name to column index, as the query reported it.
    QHash<QString, int> columnNameToIndexMap;
    // "ColumnIndexToNameKey<index>" to the column name; filled by
    // setColumnNameToIndexMap().
    QHash<QString, QString> columnIndexToNameMap;
    qint32 currentRow = -1;

    static QString indexKey(int index);

    void setColumnNameToIndexMap(const QHash<QString, int>& map);

    bool next();
    int rowCount() const { return static_cast<int>(resultSetArray.size()); }
    int columnCount() const { return static_cast<int>(columnNameToIndexMap.size()); }
    QStringList allColumnName() const { return columnNameToIndexMap.keys(); }
    // -1 for an unknown name.
    int columnIndexForName(const QString& name) const;
    // The null QString for an unknown index.
    QString columnNameForIndex(int index) const;

    int intForColumn(const QString& name) const;
    int intForColumn(int index) const;
    long longForColumn(const QString& name) const;
    long longForColumn(int index) const;
    qint64 longLongIntForColumn(const QString& name) const;
    qint64 longLongIntForColumn(int index) const;
    bool boolForColumn(const QString& name) const;
    bool boolForColumn(int index) const;
    double doubleForColumn(const QString& name) const;
    double doubleForColumn(int index) const;
    // The null QString for NULL.
    QString stringForColumn(const QString& name) const;
    QString stringForColumn(int index) const;
    // A number is read as Unix seconds, a text as "yyyy-MM-dd HH:mm:ss" local
    // time; anything else gives an invalid date.
    QDateTime dateForColumn(const QString& name) const;
    QDateTime dateForColumn(int index) const;
    QVariant objectForColumnName(const QString& name) const;
    QVariant objectForColumnIndex(int index) const;
    QByteArray dataForColumn(const QString& name) const;
    QByteArray dataForColumn(int index) const;
    bool columnIsNull(const QString& name) const;
    bool columnIsNull(int index) const;

    // A debugging text: counts, then each row's columns and values.
    QString description() const;

  private:
    QVariant valueAt(const QString& name) const;
};
