#include "PageLayout.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include "Platform/Content/PageDocument.h"
#include "Platform/Content/SteppedLayout.h"
#include "Platform/Views/Font.h"

namespace testing_support {

double layOutAsAPage(const QString& kept, double width) {
    // The thread's clock to the nanosecond: in a fast build a page of a few
    // kB takes about a millisecond.
    const double start = platform::SteppedLayout::threadSeconds();
    platform::PageDocument document;
    document.setDefaultFont(platform::Font::systemFont(14).qfont());
    document.setDocumentMargin(8);
    document.setHtml(kept);
    platform::SteppedLayout::layOut(document, width, [] { return false; });
    return platform::SteppedLayout::threadSeconds() - start;
}

int linesLaidOut(QTextDocument& document) {
    document.size();
    int lines = 0;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        lines += b.layout()->lineCount();
    }
    return lines;
}

}  // namespace testing_support
