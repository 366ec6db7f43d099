// Swipe to delete on table rows.

#include <algorithm>

#include "Platform/Input/PanGestureRecognizer.h"
#include "Platform/Input/Touch.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/TableView.h"
#include "Platform/Views/TableViewCell.h"
#include "Platform/Views/TableViewDataSource.h"
#include "Platform/Views/TableViewDelegate.h"

namespace platform {

namespace {

// Seconds for snapping a row open or shut.
constexpr double kSwipeAnimation = 0.2;

// The recognizer is attached only to a table in setUpSwipe, which is what makes this cast hold.
TableView* owner(GestureRecognizer& g) {
    return static_cast<TableView*>(g.view());
}

}  // namespace

void TableView::setUpSwipe() {
    // The action captures nothing and finds the table through the recognizer's view, so the
    // recognizer holds no reference to the table.
    swipe_ = PanGestureRecognizer::make([](GestureRecognizer& g) {
        if (TableView* self = owner(g)) {
            self->handleSwipe();
        }
    });
    // Only a sideways first movement on a row the data source lets edit.
    swipe_->shouldBegin = [](GestureRecognizer& g) {
        TableView* self = owner(g);
        if (self == nullptr || self->dataSource_ == nullptr) {
            return false;
        }
        auto& pan = static_cast<PanGestureRecognizer&>(g);
        const QPointF t = pan.translationInView(self);
        // Mostly vertical moves are left to scrolling. The row is the one where the touch began
        // (the location minus the translation); a leftward move opens it, and a rightward move
        // begins only on the row already open, to close it.
        if (std::abs(t.x()) <= std::abs(t.y())) {
            return false;
        }
        const auto row = self->indexPathForRowAtPoint(pan.locationInView(self) - t);
        return row && self->dataSource_->canEditRow(*self, *row) &&
               (t.x() < 0 || self->swiped_ == row);
    };
    addGestureRecognizer(swipe_);
}

void TableView::handleSwipe() {
    // Keeps the table alive until this switch has finished, even if a call inside it drops the
    // last other reference.
    auto keep = shared_from_this();
    using State = GestureRecognizer::State;
    switch (swipe_->state()) {
        case State::Began: {
            const auto row = indexPathForRowAtPoint(swipe_->locationInView(this) -
                                                    swipe_->translationInView(this));
            if (!row) {
                return;
            }
            // Swiping another row closes the open one at once and starts the new one shut; swiping
            // the open row again continues from its current offset.
            if (swiped_ != row) {
                hideDeleteButton(false);
                swiped_ = row;
                swipeOffset_ = 0;
            }
            swipeStart_ = swipeOffset_;
            [[fallthrough]];
        }
        case State::Changed: {
            // Leftward translation is negative, so the pull grows as the finger moves left,
            // clamped to 0 to 74; for example, starting open at 74 and moving 30 to the right
            // gives 44.
            const double pulled = swipeStart_ - swipe_->translationInView(this).x();
            placeSwipedRow(std::clamp(pulled, 0.0, kDeleteButtonWidth), false);
            break;
        }
        case State::Ended:
        case State::Cancelled: {
            // A flick faster than 300 points per second decides; otherwise the row stays open only
            // if pulled past half the button (37 points), and a cancelled gesture always closes.
            const bool flickedOpen = swipe_->velocityInView(this).x() < -300;
            const bool flickedShut = swipe_->velocityInView(this).x() > 300;
            const bool open = swipe_->state() == State::Ended && !flickedShut &&
                              (flickedOpen || swipeOffset_ > kDeleteButtonWidth / 2);
            if (open) {
                placeSwipedRow(kDeleteButtonWidth, true);
            } else {
                hideDeleteButton(true);
            }
            break;
        }
        default:
            break;
    }
}

void TableView::placeSwipedRow(double offset, bool animated) {
    if (!swiped_) {
        return;
    }
    swipeOffset_ = offset;
    const QRectF row = rectForRow(*swiped_);
    // The button is made once and reused for every row; its target holds the table weakly, so the
    // button, a subview of the table, does not keep the table alive.
    if (!deleteButton_) {
        deleteButton_ = View::make<Button>();
        deleteButton_->setBackgroundColor(QColor(0xFF, 0x3B, 0x30));
        deleteButton_->setTitleColor(Qt::white);
        deleteButton_->titleLabel()->setFont(Font::systemFont(15));
        std::weak_ptr<View> weak = weak_from_this();
        deleteButton_->addTarget(ControlEventTouchUpInside, [weak](Control&) {
            if (auto self = std::static_pointer_cast<TableView>(weak.lock())) {
                self->commitSwipedDelete();
            }
        });
    }
    deleteButton_->setTitle(tableDelegate_ != nullptr
                                ? tableDelegate_->titleForDeleteConfirmationButton(*this, *swiped_)
                                : QStringLiteral("删除"));
    // The button stays fixed at the row's right end, beneath the cell, so sliding the cell left by
    // offset uncovers that much of it.
    deleteButton_->setFrame(
        QRectF(row.right() - kDeleteButtonWidth, row.top(), kDeleteButtonWidth, row.height()));
    deleteButton_->setHidden(false);
    TableViewCell* cell = cellForRow(*swiped_);
    // When the row is off screen, only the button is placed.
    if (cell != nullptr) {
        insertSubviewBelow(deleteButton_, cell);
        const QRectF frame = row.translated(-offset, 0);
        if (animated) {
            View::animate(kSwipeAnimation, [cell, frame] { cell->setFrame(frame); });
        } else {
            cell->setFrame(frame);
        }
    }
}

void TableView::hideDeleteButton(bool animated) {
    if (!swiped_) {
        return;
    }
    const IndexPath row = *swiped_;
    // The state is cleared before the cell slides back, so the row counts as closed at once; the
    // button hides when the slide ends.
    swiped_.reset();
    swipeOffset_ = 0;
    TableViewCell* cell = cellForRow(row);
    // Held weakly so a pending completion does not keep the button alive.
    std::weak_ptr<View> button = deleteButton_;
    auto done = [button](bool) {
        if (auto b = button.lock()) {
            b->setHidden(true);
        }
    };
    if (cell == nullptr) {
        done(true);
        return;
    }
    const QRectF frame = rectForRow(row);
    if (animated) {
        View::animate(
            kSwipeAnimation, [cell, frame] { cell->setFrame(frame); }, done);
    } else {
        cell->setFrame(frame);
        done(true);
    }
}

void TableView::commitSwipedDelete() {
    if (!swiped_) {
        return;
    }
    // The row is closed before the data source hears of it, so its deleteRows or reloadData finds
    // no open row; keep holds the table alive through that call.
    auto keep = shared_from_this();
    const IndexPath row = *swiped_;
    hideDeleteButton(false);
    if (dataSource_ != nullptr) {
        dataSource_->commitDeleteRow(*this, row);
    }
}

void TableView::touchesBegan(const Touches& touches) {
    // A touch anywhere but on the delete button closes the open row and
    // selects nothing.
    if (swiped_ && swipe_->state() == GestureRecognizer::State::Possible) {
        hideDeleteButton(true);
        return;
    }
    ItemScrollView::touchesBegan(touches);
}

}  // namespace platform
