/*
 * A transparent cell with no content and no selection look; registerNib maps its nib name to a
 * factory that uses the default reuse identifier.
 */
#include "ViewControllers/Questions/QuestionSpaceCell.h"

#include "Platform/Screens/StoryboardRegistry.h"

QuestionSpaceCell::QuestionSpaceCell(const QString& reuseIdentifier)
    : platform::TableViewCell(Style::Default, reuseIdentifier) {
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
}

void QuestionSpaceCell::registerNib() {
    platform::StoryboardRegistry::shared().registerViewNib(
        QLatin1String(kNibName), [] { return platform::View::make<QuestionSpaceCell>(); });
}
