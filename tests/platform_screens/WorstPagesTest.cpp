#include <gtest/gtest.h>

#include "ContentGenerator.h"
#include "Platform/Content/HtmlSanitizer.h"

using platform::HtmlSanitizer;

namespace {

// Each worst page the allowlist lets through, as the generator makes it from
// the allowlist's own tables, is written by the pass into a document whose
// estimated cost and height stay within the one budget, whatever the page
// multiplies. A count the generator cannot reach is a row with no page.
void expectWithinTheBudget(const QList<content_generator::Row>& rows) {
    ASSERT_FALSE(rows.isEmpty());
    for (const content_generator::Row& row : rows) {
        SCOPED_TRACE(row.name.toStdString());
        const QString page = row.make();
        ASSERT_FALSE(page.isEmpty()) << "the generator makes no page for it";
        const HtmlSanitizer::Result result = HtmlSanitizer::sanitize(page);
        EXPECT_LE(result.cost, HtmlSanitizer::kMaxCost);
        EXPECT_LE(result.estimatedHeight, HtmlSanitizer::kMaxEstimatedHeight);
        EXPECT_FALSE(result.html.isEmpty());
    }
}

}  // namespace

TEST(WorstPagesTest, EachElementAtItsCapsCrossedWithEachCountStaysWithinTheBudget) {
    expectWithinTheBudget(content_generator::elementRows());
}

TEST(WorstPagesTest, EachProductOfTheCapsStaysWithinTheBudget) {
    expectWithinTheBudget(content_generator::productRows());
}
