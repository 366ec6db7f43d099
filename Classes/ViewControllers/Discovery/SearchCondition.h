#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "Network/Parameters.h"
#include "Platform/Screens/ViewController.h"

namespace platform {
class Label;
}

// The search conditions: age, province, height and monthly income, each
// picked from a fixed list in a slide-up picker. "完成" stores the choices
// under seven user-defaults keys (a condition without a choice removes its
// key), hands the request parameters to the current search screen, makes it
// fetch again and closes this screen; leaving with the back button stores
// nothing. The search screen clears the keys when it is set up, so saved
// conditions last for the life of one search screen.
//
// Values kept are texts: ages and heights in whole numbers ("不限" for an
// open height end, "180cm" for "180cm以上"), the province number 1 to 34 and
// the income band 1 to 5. The request carries numbers only: an open height
// end sends no key and "180cm" goes as "180". Stored numbers that index no
// entry of their list count as no choice.
//
// Made with a plain initialiser and pushed by the search screen, which sets
// completeBlock first. Main thread only.
class SearchCondition : public platform::ViewController {
  public:
    static constexpr const char* kMinAge = "MIN_AGE";
    static constexpr const char* kMaxAge = "MAX_AGE";
    static constexpr const char* kProvinceId = "PROVINCE_ID";
    static constexpr const char* kMinHeight = "MIN_HEIGHT";
    static constexpr const char* kMaxHeight = "MAX_HEIGHT";
    static constexpr const char* kMinIncome = "MIN_INCOME";
    static constexpr const char* kMaxIncome = "MAX_INCOME";
    static QStringList storedKeys();
    static constexpr const char* kOpenEnd = "不限";
    static constexpr const char* kNoChoice = "不限>";

    enum Condition { Age = 1, Province = 2, Height = 3, Income = 4 };

    std::function<void(bool)> completeBlock;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Opens the picker of the row with this tag (1 to 4).
    void btnClick(int tag);
    // Applies the choice at `index` of the open picker's list, as its
    // confirmation does.
    void choose(int condition, int index);
    void didSelectRowValue(const QString& entry, int row, int component);
    void saveClick();
    void readUserDefaults();
    void saveUserDefaults() const;
    Parameters setupSearchParam();

    // The value label of a condition (tags 10 to 13).
    platform::Label* valueLabel(int condition) const;
    const Parameters& params() const { return params_; }

    QString _min_age, _max_age, _province_id, _min_height, _max_height, _min_income, _max_income;
    int _segmentedIndex = 0;
    int _current_page = 0;

  private:
    void makeRows();
    void showSavedChoices();
    void setLabel(int condition, const QString& text);
    void chooseHeight(const QString& entry, int index);

    Parameters params_;
};
