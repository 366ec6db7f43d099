// Order objects named after the list of held records, compiled by the
// OrderedRecordBuild tests with one CASE each: case 0 builds, every other
// one must stop the compiler.
#include "Util/NewestAnswer.h"
#include "Util/NewestLoad.h"
#include "Util/PageCursor.h"
#include "Util/RecordOrder.h"

#if CASE == 0
RecordOrder<int> order("own record");
NewestAnswer answers("integrity");
NewestLoad loads("destiny list");
PageCursor cursor{"gifts received", "gifts given"};
int number() {
    return order.read("getUserSelf") + answers.start("getHonest") + loads.start("getFate") +
           cursor.reload("getUsersGifts").page;
}
#elif CASE == 1  // a record the list does not hold
NewestAnswer answers("no such record");
#elif CASE == 2  // a record whose rule is another order's
NewestLoad loads("integrity");
#elif CASE == 3  // a paged list with a record that is none
PageCursor cursor{"gift shop", "own record"};
#elif CASE == 4  // an operation no record lists
RecordOrder<int> order("own record");
int number() {
    return order.read("getUserSelfie");
}
#endif
