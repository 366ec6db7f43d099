// The list of held records names every operation of the request road once:
// as a read or write of a record, or as an action whose answer needs no
// order; and what it names is what the operations take: a read of a record
// takes that record's read ticket, a write its write ticket, an action none.
#include <gtest/gtest.h>

#include <QMap>
#include <QStringList>

#include "Network/HttpClientUtil.h"
#include "Util/HeldRecords.h"

namespace {

// What an operation takes, as its declaration says it.
struct Taken {
    QString record;  // none for an action
    QString kind;    // "read", "write" or "action"
};

QMap<QString, QList<Taken>> everyOperation() {
    QMap<QString, QList<Taken>> operations;
#define VELAMOR_ACTION_ROW(op, ...) operations[QStringLiteral(#op)] << Taken{{}, "action"};
#define VELAMOR_READ_ROW(op, Tag, ...) \
    operations[QStringLiteral(#op)] << Taken{QString::fromLatin1(held::Tag::name), "read"};
#define VELAMOR_WRITE_ROW(op, Tag, ...) \
    operations[QStringLiteral(#op)] << Taken{QString::fromLatin1(held::Tag::name), "write"};
    VELAMOR_OPERATIONS(VELAMOR_ACTION_ROW, VELAMOR_READ_ROW, VELAMOR_WRITE_ROW)
    VELAMOR_SHAPED_OPERATIONS(VELAMOR_ACTION_ROW, VELAMOR_READ_ROW, VELAMOR_WRITE_ROW)
#undef VELAMOR_ACTION_ROW
#undef VELAMOR_READ_ROW
#undef VELAMOR_WRITE_ROW
    return operations;
}

TEST(HeldRecordsTest, EveryOperationIsARecordsReadOrWriteOrAnActionOnce) {
    QMap<QString, QList<Taken>> named;
    for (const HeldRecords::Record& record : HeldRecords::records()) {
        for (const auto& [names, kind] :
             {std::pair{record.reads, "read"}, std::pair{record.writes, "write"}}) {
            for (const QString& name : QString::fromLatin1(names).split(u',', Qt::SkipEmptyParts)) {
                named[name] << Taken{QString::fromLatin1(record.name), QString::fromLatin1(kind)};
            }
        }
    }
    for (const HeldRecords::Action& action : HeldRecords::actions()) {
        named[QString::fromLatin1(action.operation)] << Taken{{}, "action"};
    }
    const QMap<QString, QList<Taken>> operations = everyOperation();
    for (auto it = operations.cbegin(); it != operations.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        ASSERT_EQ(named.value(it.key()).size(), 1) << "named once in the list";
        const Taken listed = named.value(it.key()).front();
        // Every declaration of the operation (one name may have two shapes)
        // takes what the list says.
        for (const Taken& declared : it.value()) {
            EXPECT_EQ(declared.kind, listed.kind);
            EXPECT_EQ(declared.record, listed.record);
        }
    }
    // Nothing listed that is no operation.
    for (auto it = named.cbegin(); it != named.cend(); ++it) {
        EXPECT_TRUE(operations.contains(it.key())) << it.key().toStdString();
    }
}

}  // namespace
