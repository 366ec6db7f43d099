#include "PageLayout.h"

#include "Platform/Content/PageDocument.h"
#include "Platform/Content/SteppedLayout.h"
#include "Platform/Views/Font.h"
#include "TestSupport.h"

namespace testing_support {

double layOutAsAPage(const QString& kept, double width) {
    const qint64 start = threadCpuMs();
    platform::PageDocument document;
    document.setDefaultFont(platform::Font::systemFont(14).qfont());
    document.setDocumentMargin(8);
    document.setHtml(kept);
    platform::SteppedLayout::layOut(document, width, [] { return false; });
    return double(threadCpuMs() - start) / 1000;
}

}  // namespace testing_support
