/*
 * Lays three choice buttons, made and styled by QuestionSingleCell's helpers, across the content
 * view at x 20, 115 and 210, each 90 by 40. awakeFromNib makes only the buttons the nib did not
 * supply. layoutSubviews copies _title1 to _title3 onto them.
 */
#include "ViewControllers/Questions/QuestionMultipleCell.h"

#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/RippleButton.h"
#include "ViewControllers/Questions/QuestionSingleCell.h"

using platform::View;

QuestionMultipleCell::QuestionMultipleCell(const QString& reuseIdentifier)
    : platform::TableViewCell(Style::Default, reuseIdentifier) {
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
}

void QuestionMultipleCell::registerNib() {
    platform::StoryboardRegistry::shared().registerViewNib(
        QLatin1String(kNibName), [] { return View::make<QuestionMultipleCell>(); });
}

void QuestionMultipleCell::awakeFromNib() {
    platform::TableViewCell::awakeFromNib();
    const double lefts[] = {20, 115, 210};
    for (size_t i = 0; i < buttons_.size(); ++i) {
        // A slot that already holds a button is kept, so no duplicate buttons are stacked.
        if (buttons_[i]) {
            continue;
        }
        buttons_[i] = QuestionSingleCell::makeButton(QRectF(lefts[i], 2, 90, 40));
        QuestionSingleCell::setChoiceLook(*buttons_[i]);
        contentView()->addSubview(buttons_[i]);
    }
}

void QuestionMultipleCell::layoutSubviews() {
    platform::TableViewCell::layoutSubviews();
    const QString titles[] = {_title1, _title2, _title3};
    for (size_t i = 0; i < buttons_.size(); ++i) {
        if (buttons_[i]) {
            // Titles only reach the buttons at layout, so a change to _titleN shows after the next
            // layout pass.
            buttons_[i]->setTitle(titles[i]);
        }
    }
}

platform::RippleButton* QuestionMultipleCell::button(int index) const {
    // Returns null for an index outside 0 to 2, or for a slot with no button yet.
    return index >= 0 && index < int(buttons_.size()) ? buttons_[size_t(index)].get() : nullptr;
}
