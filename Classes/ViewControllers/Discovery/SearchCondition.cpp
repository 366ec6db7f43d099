/*
 * Builds the conditions screen in code and keeps each condition as text fields shared by the
 * pickers, the stored user defaults and the request parameters. viewDidLoad lays out four tappable
 * rows, then reads the stored keys into the fields and shows them in value labels that are found
 * again by tag. A row tap opens a picker whose confirmation goes through choose, which checks the
 * index, records the condition in _segmentedIndex and fills the fields, mostly via
 * didSelectRowValue. saveClick then stores the fields, turns them into parameters and hands those
 * to the search screen.
 */
#include "ViewControllers/Discovery/SearchCondition.h"

#include "App/FrameNotices.h"
#include "Network/Constants.h"
#include "Network/Util.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Screens/BarButtonItem.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "UIExtensions/OptionsPanel/OptionsPanelView2.h"
#include "ViewControllers/Discovery/Search.h"

using namespace platform;

namespace {

// The container is found by tag 1000. Each row button carries its Condition value, 1 to 4, which
// btnClick reads back, so height's value label has tag 12.
constexpr int kContainerTag = 1000;
constexpr int kLabelTagBase = 9;  // the value label of condition c has tag c + 9
constexpr double kContainerTop = 110;
// Rows are 44 points high but start every 46 points, leaving a 2-point strip of transparent
// container between them: rows sit at 0, 46, 92 and 138.
constexpr double kRowHeight = 44;
constexpr double kRowStep = 46;

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The list a condition picks from, and the picker's title.
QStringList choices(int condition) {
    switch (condition) {
        case SearchCondition::Age:
            return Constants::get_ARRAY_SEARCH_AGES();
        case SearchCondition::Province:
            return Constants::get_PROVINCES();
        case SearchCondition::Height:
            return Constants::get_ARRAY_SEARCH_HEIGHT();
        case SearchCondition::Income:
            return Constants::get_ARRAY_INCOME();
        default:
            return {};
    }
}

QString pickerTitle(int condition) {
    switch (condition) {
        case SearchCondition::Age:
            return text("请选择年龄");
        case SearchCondition::Province:
            return text("请选择省份");
        case SearchCondition::Height:
            return text("请选择身高");
        default:
            return text("请选择收入");
    }
}

// The entry a stored band number (1-based) names, or none out of range.
QString entryOfNumber(const QStringList& list, const QString& number) {
    bool ok = false;
    const int n = number.toInt(&ok);
    // For example, "3" gives the third entry, while "0", a number past the end, or text that is
    // not a number gives a null QString, which the callers test with isNull.
    return ok && n >= 1 && n <= list.size() ? list.at(n - 1) : QString();
}

// A height as the server takes it: a whole number, or nothing for an open end.
QString heightParameter(const QString& value) {
    // An open end yields a null string instead of the stored text.
    if (value == text(SearchCondition::kOpenEnd)) {
        return {};
    }
    QString number = value;
    number.remove(QStringLiteral("cm"));
    return number.trimmed();
}

}  // namespace

QStringList SearchCondition::storedKeys() {
    // This order must match the values array in saveUserDefaults, which pairs values and keys by
    // index; reordering one without the other stores values under the wrong keys.
    return {QLatin1String(kMinAge),    QLatin1String(kMaxAge),    QLatin1String(kProvinceId),
            QLatin1String(kMinHeight), QLatin1String(kMaxHeight), QLatin1String(kMinIncome),
            QLatin1String(kMaxIncome)};
}

void SearchCondition::viewDidLoad() {
    setTitle(text("搜索"));
    view()->setBackgroundColor(QColor(0xF0, 0xF0, 0xF0));
    auto done = View::make<Button>(QRectF(0, 0, 40, 30));
    done->setTitle(text("完成"));
    done->setTitleColor(Qt::white);
    Accessibility::setIdentifier(*done, QStringLiteral("conditions.done"));
    done->addTarget(ControlEventTouchUpInside, boundTo(this, [this](Control&) { saveClick(); }));
    navigationItem().setRightBarButtonItem(BarButtonItem::withCustomView(done));
    // makeRows must come before showSavedChoices, because setLabel finds the value labels by tag
    // and silently does nothing while they do not exist.
    makeRows();
    readUserDefaults();
    showSavedChoices();
}

void SearchCondition::makeRows() {
    const double width = screenBounds().width();
    auto container = View::make<View>(QRectF(10, kContainerTop, width - 20, 375));
    container->setBackgroundColor(Qt::transparent);
    container->setTag(kContainerTag);
    view()->addSubview(container);
    auto line = View::make<ImageView>(Image::named(QStringLiteral("_line3.png")));
    line->setFrame(QRectF(0, kContainerTop, width, 1));
    view()->addSubview(line);
    const char* titles[] = {"年龄：", "居住地：", "身高：", "月收入："};
    for (int i = 0; i < 4; ++i) {
        const double y = kRowStep * i;
        auto row = View::make<View>(QRectF(0, y, width - 20, kRowHeight));
        row->setBackgroundColor(Qt::white);
        row->setCornerRadius(5);
        container->addSubview(row);
        auto separator = View::make<ImageView>(Image::named(QStringLiteral("_line3.png")));
        separator->setFrame(QRectF(15, 157 + 47 * i, width - 15, 1));
        view()->addSubview(separator);
        auto title = View::make<Label>(QRectF(20, y + 10, 80, 30));
        title->setFont(Font::systemFont(14));
        title->setText(text(titles[i]));
        container->addSubview(title);
        auto value = View::make<Label>(QRectF(width / 2 + 40, y + 10, 90, 30));
        value->setFont(Font::systemFont(14));
        value->setTextAlignment(TextAlignment::Right);
        value->setTag(i + 1 + kLabelTagBase);
        value->setText(text(kNoChoice));
        container->addSubview(value);
        // The button spans the whole row and is added after the labels, so it sits on top and
        // takes the row's touches.
        auto button = View::make<Button>(QRectF(0, y, width - 20, kRowHeight));
        button->setTag(i + 1);
        Accessibility::setIdentifier(*button, QStringLiteral("conditions.row%1").arg(i + 1));
        button->addTarget(ControlEventTouchUpInside,
                          boundTo(this, [this](Control& control) { btnClick(control.tag()); }));
        container->addSubview(button);
    }
}

void SearchCondition::viewWillAppear(bool /*animated*/) {
    FrameNotices::keepAway();
}

Label* SearchCondition::valueLabel(int condition) const {
    // viewIfLoaded does not force the view to load, so this returns null before viewDidLoad. It
    // also returns null when the tag names a view that is not a Label.
    View* container = viewIfLoaded() ? viewIfLoaded()->viewWithTag(kContainerTag) : nullptr;
    return container ? dynamic_cast<Label*>(container->viewWithTag(condition + kLabelTagBase))
                     : nullptr;
}

void SearchCondition::setLabel(int condition, const QString& value) {
    if (Label* label = valueLabel(condition)) {
        label->setText(value);
    }
}

void SearchCondition::readUserDefaults() {
    const UserDefaults& defaults = UserDefaults::standard();
    _min_age = defaults.stringForKey(QLatin1String(kMinAge));
    _max_age = defaults.stringForKey(QLatin1String(kMaxAge));
    _province_id = defaults.stringForKey(QLatin1String(kProvinceId));
    _min_height = defaults.stringForKey(QLatin1String(kMinHeight));
    _max_height = defaults.stringForKey(QLatin1String(kMaxHeight));
    _min_income = defaults.stringForKey(QLatin1String(kMinIncome));
    _max_income = defaults.stringForKey(QLatin1String(kMaxIncome));
    // A number that names no entry is no choice.
    if (!_province_id.isNull() && entryOfNumber(choices(Province), _province_id).isNull()) {
        _province_id = QString();
    }
    if (!_min_income.isNull() && entryOfNumber(choices(Income), _min_income).isNull()) {
        _min_income = QString();
    }
}

void SearchCondition::showSavedChoices() {
    if (!_min_age.isNull() && !_max_age.isNull()) {
        setLabel(Age, QStringLiteral("%1-%2岁").arg(_min_age, _max_age));
    }
    if (!_province_id.isNull()) {
        setLabel(Province, entryOfNumber(choices(Province), _province_id));
    }
    if (!_min_height.isNull()) {
        const QString open = text(kOpenEnd);
        // There are three height shapes. An open lower end shows the upper bound followed by
        // "cm以下", an open upper end shows the lower bound followed by "以上", and anything else
        // shows min-max followed by "cm".
        if (_min_height == open && _max_height != open) {
            setLabel(Height, QStringLiteral("%1cm以下").arg(_max_height));
        } else if (_max_height == open) {
            setLabel(Height, QStringLiteral("%1以上").arg(_min_height));
        } else {
            setLabel(Height, QStringLiteral("%1-%2cm").arg(_min_height, _max_height));
        }
    }
    if (!_min_income.isNull()) {
        setLabel(Income, entryOfNumber(choices(Income), _min_income));
    }
}

void SearchCondition::btnClick(int tag) {
    if (tag < Age || tag > Income) {
        return;
    }
    // This is set before the picker opens. choose sets it again, so a direct call to choose still
    // routes didSelectRowValue to the right condition.
    _segmentedIndex = tag;
    auto picker = OptionsPanelView2::pickerViewController(pickerTitle(tag));
    if (!picker) {
        return;
    }
    picker->titles = choices(tag);
    picker->selectionBlock =
        boundTo(this, [this, tag](qint64 index) { choose(tag, static_cast<int>(index)); });
    picker->showInViewController(*this);
}

void SearchCondition::choose(int condition, int index) {
    const QStringList list = choices(condition);
    if (index < 0 || index >= list.size()) {
        return;
    }
    _segmentedIndex = condition;
    const QString& entry = list.at(index);
    switch (condition) {
        case Age:
            didSelectRowValue(entry, index, index);
            break;
        case Province:
            // Province numbers are 1-based: picking the first entry stores "1", which
            // entryOfNumber maps back to that entry.
            didSelectRowValue(entry, index + 1, index);
            break;
        case Height:
            chooseHeight(entry, index);
            break;
        case Income:
            // Income bypasses didSelectRowValue: its number is stored directly as index + 1, and
            // _current_page stays as it was.
            _min_income = QString::number(index + 1);
            setLabel(Income, entry);
            break;
        default:
            break;
    }
}

void SearchCondition::chooseHeight(const QString& entry, int index) {
    // The first and last entries are the open-ended bands. The first sets an upper bound of 160
    // with an open lower end; the last sets a lower bound of 180 with an open upper end.
    const int last = static_cast<int>(choices(Height).size()) - 1;
    if (index == 0) {
        _max_height = QStringLiteral("160");
        _min_height = text(kOpenEnd);
        setLabel(Height, entry);
    } else if (index == last) {
        _min_height = QStringLiteral("180");
        _max_height = text(kOpenEnd);
        setLabel(Height, entry);
    }
    // Every entry, the two ends included, then goes through didSelectRowValue, whose parsing of
    // the entry can overwrite the bounds just set.
    didSelectRowValue(entry, index, index);
}

void SearchCondition::didSelectRowValue(const QString& entry, int row, int /*component*/) {
    switch (_segmentedIndex) {
        case Age: {
            QString range = entry;
            // For example, an entry "20-25岁" loses its suffix and splits into "20" and "25". An
            // entry that does not split into exactly two parts leaves both ages unchanged but
            // still becomes the label.
            const QStringList parts = range.remove(QStringLiteral("岁")).split(QLatin1Char('-'));
            if (parts.size() == 2) {
                _min_age = parts.at(0);
                _max_age = parts.at(1);
            }
            setLabel(Age, entry);
            break;
        }
        case Province:
            _province_id = QString::number(row);
            setLabel(Province, entry);
            break;
        case Height: {
            QString range = entry;
            if (range.contains(QStringLiteral("以下"))) {
                _max_height = QString(range).remove(QStringLiteral("以下"));
            }
            if (range.contains(QStringLiteral("以上"))) {
                _min_height = QString(range).remove(QStringLiteral("以上"));
            }
            // An entry of the form "A-Bcm" sets both bounds. A one-sided entry does not split into
            // two parts, so the bound set above stands.
            const QStringList parts = range.remove(QStringLiteral("cm")).split(QLatin1Char('-'));
            if (parts.size() == 2) {
                _min_height = parts.at(0);
                _max_height = parts.at(1);
            }
            setLabel(Height, entry);
            break;
        }
        default:
            break;
    }
    // Any age, province or height choice restarts paging, so the next setupSearchParam asks for
    // page 0.
    _current_page = 0;
}

void SearchCondition::saveUserDefaults() const {
    UserDefaults& defaults = UserDefaults::standard();
    const QString values[] = {_min_age,    _max_age,    _province_id, _min_height,
                              _max_height, _min_income, _max_income};
    const QStringList keys = storedKeys();
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QString& value = values[i];
        // A null field removes its key, so a cleared condition leaves no stale value; an empty but
        // non-null field is still stored.
        if (value.isNull()) {
            defaults.removeObjectForKey(keys.at(i));
        } else {
            defaults.setString(keys.at(i), value);
        }
    }
}

Parameters SearchCondition::setupSearchParam() {
    Parameters params;
    // page and per_page are always sent. The condition keys are sent only when Util::isBlank does
    // not report the value as blank.
    params.insert(QStringLiteral("page"), QString::number(_current_page));
    params.insert(QStringLiteral("per_page"), QString::number(Search::kPerPage));
    const auto put = [&params](const char* key, const QString& value) {
        if (!Util::isBlank(value)) {
            params.insert(QLatin1String(key), value);
        }
    };
    put("min_age", _min_age);
    put("max_age", _max_age);
    // Heights pass through heightParameter, which turns an open end into a null value and removes
    // a trailing "cm".
    put("min_height", heightParameter(_min_height));
    put("max_height", heightParameter(_max_height));
    put("min_income", _min_income);
    put("province_id", _province_id);
    params_ = params;
    return params;
}

void SearchCondition::saveClick() {
    if (completeBlock) {
        completeBlock(true);
    }
    saveUserDefaults();
    Parameters params = setupSearchParam();
    // Without a search screen on record, the choices are still stored but nothing fetches. With
    // one, getDic must come first, because getSearch builds its request on those parameters.
    if (std::shared_ptr<Search> search = Search::share()) {
        search->getDic(params);
        search->getSearch(true);
    }
    if (NavigationController* navigation = navigationController()) {
        navigation->popViewController(true);
    }
}
