#pragma once

#include <QString>

class QTextDocument;

namespace testing_support {

// `kept` (a page as HtmlSanitizer keeps it) read and laid out whole on the
// calling thread as a page view `width` wide does; the processor time it
// took, in seconds: for tests whose deadlines are set from what a layout
// takes in the build they run in.
double layOutAsAPage(const QString& kept, double width);

// The lines the engine lays `document` out in at its text width, each
// block's own among them.
int linesLaidOut(QTextDocument& document);

}  // namespace testing_support
