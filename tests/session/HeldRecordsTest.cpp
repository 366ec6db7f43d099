// The list of held records names every operation of the request road once:
// as a read or write of a record, or as an action whose answer needs no
// order.
#include <gtest/gtest.h>

#include <QMap>
#include <QStringList>

#include "Network/HttpClientUtil.h"
#include "Util/HeldRecords.h"

namespace {

QStringList everyOperation() {
    QStringList names;
#define VELAMOR_NAME_OF_ROW(name, ...) names << QStringLiteral(#name);
    VELAMOR_OPERATIONS(VELAMOR_NAME_OF_ROW)
#undef VELAMOR_NAME_OF_ROW
#define VELAMOR_NAME_OF_SHAPE(name) names << QStringLiteral(#name);
    VELAMOR_SHAPED_OPERATIONS(VELAMOR_NAME_OF_SHAPE)
#undef VELAMOR_NAME_OF_SHAPE
    names.removeDuplicates();
    return names;
}

TEST(HeldRecordsTest, EveryOperationIsARecordsReadOrWriteOrAnActionOnce) {
    QMap<QString, int> named;
    for (const HeldRecords::Record& record : HeldRecords::records()) {
        for (const char* names : {record.reads, record.writes}) {
            for (const QString& name : QString::fromLatin1(names).split(u',', Qt::SkipEmptyParts)) {
                ++named[name];
            }
        }
    }
    for (const HeldRecords::Action& action : HeldRecords::actions()) {
        ++named[QString::fromLatin1(action.operation)];
    }
    const QStringList operations = everyOperation();
    for (const QString& operation : operations) {
        SCOPED_TRACE(operation.toStdString());
        EXPECT_EQ(named.value(operation), 1);
    }
    // Nothing listed that is no operation.
    for (auto it = named.cbegin(); it != named.cend(); ++it) {
        EXPECT_TRUE(operations.contains(it.key())) << it.key().toStdString();
    }
}

}  // namespace
