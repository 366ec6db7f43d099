/*
 * Builds a tappable category cell with an icon above its title. setTopImageString first places an
 * empty icon, then starts a load through icon_. The completion is bound to this button and places
 * the fetched picture. buildGrid makes one cell per category, three to a row, and adds the
 * separator lines.
 */
#include "ViewControllers/Questions/ZDCategoryBtn.h"

#include <algorithm>
#include <cmath>

#include "Models/Questions/ModeQuestionType.h"
#include "Network/Util.h"
#include "Platform/Core/BoundTo.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "UIExtensions/ZDColorReverse.h"

using platform::View;

ZDCategoryBtn::ZDCategoryBtn(const QRectF& frame) : Control(frame) {
    setBackgroundColor(Qt::white);
    topImage_ = View::make<platform::ImageView>(QRectF());
    topImage_->setContentMode(platform::ContentMode::ScaleAspectFit);
    addSubview(topImage_);
    titleLabel_ = View::make<platform::Label>(QRectF());
    titleLabel_->setFont(platform::Font::systemFont(12));
    titleLabel_->setTextColor(ZDColorReverse::colorWithHexString(QStringLiteral("#999999")));
    titleLabel_->setTextAlignment(platform::TextAlignment::Center);
    addSubview(titleLabel_);
    Control::addTarget(platform::ControlEventTouchUpInside, [this](Control&) {
        if (action_) {
            // The action is copied before it runs, so an action that calls addTarget on this
            // button does not destroy the function while it is still running.
            const Action action = action_;
            action(*this);
        }
    });
}

void ZDCategoryBtn::setTitleString(const QString& title) {
    titleLabel_->setText(title);
}

void ZDCategoryBtn::setTopImageString(const QString& url) {
    // The title takes its place at once; the icon moves it when it comes.
    placeIcon(platform::Image());
    icon_.load(Util::getImagePath(url), {},
               platform::boundTo(
                   this, [this](const ImageLoader::Result& result) { placeIcon(result.image); }));
}

void ZDCategoryBtn::placeIcon(const platform::Image& image) {
    // Half the picture's size, kept within the icon's 40-point square so that
    // the title below stays inside the cell.
    QSizeF size = image.isNull() ? QSizeF(0, 0) : image.size() / 2;
    const double largest = std::max(size.width(), size.height());
    if (largest > kIconLimit) {
        size *= kIconLimit / largest;
    }
    const double height = frame().height();
    QRectF icon(0, height / 2 - 20, size.width(), size.height());
    // The icon is centred across the cell's width.
    icon.moveLeft((frame().width() - size.width()) / 2);
    topImage_->setFrame(icon);
    topImage_->setImage(image);
    titleLabel_->setFrame(QRectF(0, icon.bottom() + 5, frame().width(), 20));
}

void ZDCategoryBtn::setShowHighlight(bool highlight) {
    highlight_ = highlight;
    setBackgroundColor(highlight ? ZDColorReverse::colorWithHexString(QStringLiteral("#eeeeee"))
                                 : QColor(Qt::white));
}

std::vector<std::shared_ptr<ZDCategoryBtn>> ZDCategoryBtn::buildGrid(
    View& grid, const QList<ModeQuestionType>& categories, double screenWidth,
    const Action& action) {
    // At width 320 each cell is floor(316 / 3) = 105 wide. Category index 4 lands in row 1, column
    // 1, at x 105 and y 90.
    const double w = std::floor((screenWidth - 4) / 3);
    std::vector<std::shared_ptr<ZDCategoryBtn>> buttons;
    for (qsizetype i = 0; i < categories.size(); ++i) {
        const ModeQuestionType& category = categories.at(i);
        const qsizetype row = i / 3;
        auto button = View::make<ZDCategoryBtn>(
            QRectF(w * double(i % 3), kCellHeight * double(row), w, kCellHeight));
        button->setTitleString(category.title);
        button->setTopImageString(category.icon_url);
        // The tag carries the category id, while the accessibility identifier below uses the grid
        // position.
        button->setTag(category.id);
        button->addTarget(action);
        platform::Accessibility::setIdentifier(*button,
                                               QStringLiteral("question.category.%1").arg(i));
        grid.addSubview(button);
        buttons.push_back(std::move(button));
    }
    const QColor line = ZDColorReverse::colorWithHexString(QStringLiteral("#fef8e3"));
    const double height = gridHeight(categories.size());
    // There is one horizontal line, under the first row, and two vertical lines at w and 2w that
    // run the full grid height. With five categories the height is 90 × 2 + 2 = 182. With none, no
    // buttons are made but the lines are still added and the height is 2.
    for (const QRectF& frame :
         {QRectF(0, kCellHeight, screenWidth, kLineWidth), QRectF(w, 0, kLineWidth, height),
          QRectF(2 * w, 0, kLineWidth, height)}) {
        auto made = View::make(frame);
        made->setBackgroundColor(line);
        made->setUserInteractionEnabled(false);
        grid.addSubview(made);
    }
    return buttons;
}
