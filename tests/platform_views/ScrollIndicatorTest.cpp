/*
 * Checks that the indicator style colours the horizontal indicator light for White and dark for
 * Black. This holds both when flashing first creates the indicator and when the style changes on
 * an indicator that already exists. The queue is cleared and real time is restored so that later
 * tests start clean.
 */
#include <gtest/gtest.h>

#include "Platform/Core/MainQueue.h"
#include "Platform/Views/ScrollView.h"

using namespace platform;

TEST(ScrollIndicatorStyleTest, WhiteStyleColoursTheIndicatorsLightBeforeAndAfterTheyExist) {
    MainQueue::instance().useVirtualTime();
    auto scroll = View::make<ScrollView>(QRectF(0, 0, 300, 90));
    scroll->setContentSize(QSizeF(900, 90));
    scroll->setIndicatorStyle(ScrollView::IndicatorStyle::White);
    scroll->flashScrollIndicators();
    ASSERT_NE(scroll->horizontalScrollIndicator(), nullptr);
    EXPECT_GT(scroll->horizontalScrollIndicator()->backgroundColor().lightness(), 200);
    EXPECT_GT(scroll->horizontalScrollIndicator()->alpha(), 0);

    scroll->setIndicatorStyle(ScrollView::IndicatorStyle::Black);
    EXPECT_LT(scroll->horizontalScrollIndicator()->backgroundColor().lightness(), 50);
    MainQueue::instance().clear();
    MainQueue::instance().useRealTime();
}
