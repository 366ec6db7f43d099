#pragma once

#include <QString>

// One row of the own profile editor: the label shown, the field's current
// text and the row id, which picks the cell, the height, the editor and the
// field written back.
struct UserInformation {
    QString key;
    QString value;
    qint32 userKey = 0;

    static UserInformation initData(const QString& key, const QString& value, qint32 userKey) {
        return UserInformation{key, value, userKey};
    }
};
