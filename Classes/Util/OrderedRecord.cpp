#include "Util/OrderedRecord.h"

#include "Core/Log.h"

bool OrderedRecord::numbers(const HeldRecords::Record& record, std::string_view operation,
                            Kind kind) {
    const bool listed = kind == Kind::Read ? HeldRecords::reads(record, operation)
                                           : HeldRecords::writes(record, operation);
    if (!listed) {
        qCCritical(lcApp).noquote()
            << QStringLiteral("the order of \"%1\" refused \"%2\": no %3 of that record")
                   .arg(QLatin1String(record.name),
                        QLatin1String(operation.data(), qsizetype(operation.size())),
                        kind == Kind::Read ? QStringLiteral("read") : QStringLiteral("write"));
    }
    return listed;
}

// Reached only while a name is looked up as the program is built, where
// reaching them stops the build. Some compilers still emit a reference to
// them from the (never run) body of the lookup, so they are defined.
namespace held_records {

void noRecordOfThisNameInHeldRecords() {}
void theRecordsRuleIsNotThisOrdersKind() {}
void noRecordReadsOrWritesThisOperation() {}

}  // namespace held_records
