#include <gtest/gtest.h>

#include <QString>
#include <QTextDocument>

#include "Platform/Content/CharacterReferences.h"
#include "Platform/Views/WebView.h"

using namespace platform;

namespace {

// What the engine shows for a text of HTML, its white space kept.
QString engineText(const QString& html) {
    QTextDocument document;
    document.setHtml(QStringLiteral("<pre>") + html + QStringLiteral("</pre>"));
    return document.toRawText();
}

// References are read as the engine reads them: the names it knows (with
// the characters it gives them), numbers, and names it does not know, which
// stay text.
TEST(CharacterReferences, ReferencesReadAsTheEngineReadsThem) {
    const char* const references[] = {
        "&percnt;", "&and;",    "&or;",       "&amp;",      "&AMP;",    "&nbsp;",       "&ensp;",
        "&hellip;", "&apos;",   "&thetasym;", "&euro;",     "&zwj;",    "&#37;",        "&#x25;",
        "&#150;",   "&PERCNT;", "&comma;",    "&NotEqual;", "&hyphen;", "&percnt",      "&percnt ",
        "&;",       "&#;",      "&#x;",       "&lt",        "&lt;&gt;", "&amp;percnt;",
    };
    for (const char* reference : references) {
        SCOPED_TRACE(reference);
        const QString html = QStringLiteral("x") + QString::fromUtf8(reference) + u'y';
        EXPECT_EQ(CharacterReferences::decoded(html), engineText(html));
    }
}

// A page or a notice shows the percent sign written as a reference.
TEST(CharacterReferences, APageShowsAPercentWrittenAsAReference) {
    EXPECT_EQ(WebView::textOfHtml(QStringLiteral("<p>满意度 99&percnt;</p>")),
              QStringLiteral("满意度 99%"));
}

}  // namespace
