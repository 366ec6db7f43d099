/*
 * Builds the list of picture descriptions that the image tool paints, one ImageSpec per file. The
 * three helpers in the anonymous namespace fill a spec's fields: icon sets the name, size, shape,
 * plate and colours; frame builds on icon and adds a variant number and caption; avatar makes a
 * square Avatar spec and chooses its file format. imageTable appends entries in groups by screen
 * area, and its loops make numbered series whose number goes into the name and usually into
 * variant. The list's order is the order in which main paints the files and lays out the sheet. A
 * name may include a folder path.
 */
#include "ImageTable.h"

using namespace palette;

namespace {

// Sets only the fields the table varies, so variant stays 0, text stays empty and format stays
// "png" from the struct's defaults. When no background is passed, bg is a default-constructed
// (invalid) QColor, as in every plain entry without a plate.
ImageSpec icon(const QString& name, double w, double h, Shape shape, const QColor& fg,
               Plate plate = Plate::None, const QColor& bg = QColor()) {
    ImageSpec spec;
    spec.name = name;
    spec.points = QSizeF(w, h);
    spec.shape = shape;
    spec.plate = plate;
    spec.foreground = fg;
    spec.background = bg;
    return spec;
}

// Goes through icon with no plate or background, so a frame entry can't carry a plate colour. The
// count badges below call icon and set variant afterwards for this reason.
ImageSpec frame(const QString& name, double w, double h, Shape shape, const QColor& fg, int variant,
                const QString& text = QString()) {
    ImageSpec spec = icon(name, w, h, shape, fg);
    spec.variant = variant;
    spec.text = text;
    return spec;
}

// The size is side by side points, with a white foreground on a fixed light grey (0xD9)
// background. Only one entry passes "jpg" here; all other avatars keep the png default.
ImageSpec avatar(const QString& name, double side, const QString& format = QStringLiteral("png")) {
    ImageSpec spec =
        icon(name, side, side, Shape::Avatar, kWhite, Plate::None, QColor(0xD9, 0xD9, 0xD9));
    spec.format = format;
    return spec;
}

}  // namespace

// Builds a fresh list on each call. Each entry's name and format decide its output path, so two
// entries with the same name and format would write the same file.
QList<ImageSpec> imageTable() {
    QList<ImageSpec> t;

    // Tab bar: unselected in grey, selected in the main colour.
    const Shape tabs[] = {Shape::Heart, Shape::Search, Shape::Chat, Shape::Pin, Shape::Person};
    // The bound 5 must match the length of tabs. Each pass adds two entries with the same shape:
    // for i = 0 it adds "tab1" in grey and "tab1s" in the main colour, both Heart.
    for (int i = 0; i < 5; ++i) {
        t << icon(QStringLiteral("tab%1").arg(i + 1), 30, 30, tabs[i], kGray);
        t << icon(QStringLiteral("tab%1s").arg(i + 1), 30, 30, tabs[i], kMain);
    }

    // Shell: notice banner, notice card, notice list, permission overlay.
    t << icon(QStringLiteral("_close3"), 36, 36, Shape::Cross, kGray);
    // The size need not be square: this bell is 14 wide and 18 high.
    t << icon(QStringLiteral("push03"), 14, 18, Shape::Bell, kMain);
    t << icon(QStringLiteral("bubble_bottom"), 44, 30, Shape::BubbleGray, kWhite);
    t << avatar(QStringLiteral("_avatar_bottom_message"), 30);
    // These four circle badges share a 20-point size and a white symbol; only the shape and the
    // plate colour differ.
    t << icon(QStringLiteral("_see"), 20, 20, Shape::Eye, kWhite, Plate::Circle, kBlue);
    t << icon(QStringLiteral("_hi"), 20, 20, Shape::Hand, kWhite, Plate::Circle, kGold);
    t << icon(QStringLiteral("_newChat"), 20, 20, Shape::Chat, kWhite, Plate::Circle, kGreen);
    t << icon(QStringLiteral("_love"), 20, 20, Shape::Heart, kWhite, Plate::Circle, kMain);
    // The selected version differs only in its plate colour, pink instead of the main colour.
    t << icon(QStringLiteral("answerQuestions"), 60, 30, Shape::Chat, kWhite, Plate::Tile, kMain);
    t << icon(QStringLiteral("answerQuestions_selected"), 60, 30, Shape::Chat, kWhite, Plate::Tile,
              kPink);

    // Interface kit.
    t << icon(QStringLiteral("60-x"), 32, 32, Shape::Cross, kGray, Plate::Outline, kWhite);
    t << icon(QStringLiteral("_button_wrong"), 44, 44, Shape::Cross, kGray);
    t << icon(QStringLiteral("_button_right"), 44, 44, Shape::Tick, kMain);
    // The "_reverse" entries swap the two colours: a coloured symbol on a white circle instead of
    // a white symbol on a coloured one.
    t << icon(QStringLiteral("notification_warring"), 20, 20, Shape::Cross, kWhite, Plate::Circle,
              kGold);
    t << icon(QStringLiteral("notification_warring_reverse"), 20, 20, Shape::Cross, kGold,
              Plate::Circle, kWhite);
    t << icon(QStringLiteral("notification_success"), 20, 20, Shape::Tick, kWhite, Plate::Circle,
              kGreen);
    t << icon(QStringLiteral("notification_success_reverse"), 20, 20, Shape::Tick, kGreen,
              Plate::Circle, kWhite);
    t << icon(QStringLiteral("icon60"), 60, 60, Shape::Heart, kWhite, Plate::Tile, kMain);

    // Avatars and placeholders.
    t << avatar(QStringLiteral("_avatar_default"), 80);
    // The names are Latin-1 C strings, so they go through QString::fromLatin1. Each one becomes an
    // 80-point png avatar.
    for (const char* name : {"_avatar_default0", "_avatar_default1", "_avatar_default2",
                             "_avatar_default10", "_avatar_default20"}) {
        t << avatar(QString::fromLatin1(name), 80);
    }
    t << avatar(QStringLiteral("_avatar_default11"), 80, QStringLiteral("jpg"));
    t << icon(QStringLiteral("_avatar_upload_default"), 80, 80, Shape::Plus, kWhite, Plate::Tile,
              kGray);
    // The two upload tips differ only in colour: sex0 is pink and sex1 is blue.
    t << icon(QStringLiteral("_avatar_upload_tip_sex0"), 80, 80, Shape::Person, kPink,
              Plate::Outline, kWhite);
    t << icon(QStringLiteral("_avatar_upload_tip_sex1"), 80, 80, Shape::Person, kBlue,
              Plate::Outline, kWhite);
    t << icon(QStringLiteral("_addphoto2"), 75, 75, Shape::Plus, kGray, Plate::Tile, kLight);

    // Account.
    t << icon(QStringLiteral("__faceemoji_voice_rcd_btn_nor"), 100, 44, Shape::Solid, kLight);
    t << icon(QStringLiteral("_backBtn"), 32, 20, Shape::ArrowLeft, kWhite);

    // Discovery.
    t << icon(QStringLiteral("shakeShake"), 35, 35, Shape::Phone, kWhite);
    // The frame number is both in the name and in variant, so "yaoyiyao3" is painted with variant
    // 3.
    for (int i = 1; i <= 7; ++i) {
        t << frame(QStringLiteral("yaoyiyao%1").arg(i), 25, 25, Shape::ShakePhone, kWhite, i);
    }
    // The unnumbered "lingdang" gets variant 0. With "lingdang1" to "lingdang8" (variants 1–8)
    // this makes nine bell frames.
    t << frame(QStringLiteral("lingdang"), 25, 25, Shape::BellFrame, kWhite, 0);
    for (int i = 1; i <= 8; ++i) {
        t << frame(QStringLiteral("lingdang%1").arg(i), 25, 25, Shape::BellFrame, kWhite, i);
    }
    // The plate's background has alpha 200 of 255, so the white behind the symbol is partly
    // see-through.
    t << icon(QStringLiteral("_select_like"), 64, 64, Shape::Heart, kMain, Plate::Outline,
              QColor(255, 255, 255, 200));
    t << icon(QStringLiteral("_select_dislike"), 64, 64, Shape::Cross, kGray, Plate::Outline,
              QColor(255, 255, 255, 200));
    t << icon(QStringLiteral("_button_like"), 60, 60, Shape::Heart, kWhite, Plate::Circle, kMain);
    t << icon(QStringLiteral("_button_like1"), 60, 60, Shape::Heart, kMain, Plate::Outline, kWhite);
    t << icon(QStringLiteral("_button_dislike"), 60, 60, Shape::Cross, kGray, Plate::Outline,
              kWhite);
    t << icon(QStringLiteral("_button_dislike_pass"), 60, 60, Shape::Cross, kWhite, Plate::Circle,
              kGray);
    t << icon(QStringLiteral("_button_dislike3"), 60, 60, Shape::Cross, kDark, Plate::Outline,
              kWhite);
    t << icon(QStringLiteral("search_photos"), 12, 12, Shape::Photo, kWhite);
    t << icon(QStringLiteral("book"), 16, 16, Shape::Book, kGray);
    t << icon(QStringLiteral("distance"), 16, 16, Shape::Pin, kGray);
    t << icon(QStringLiteral("_heart_0"), 20, 20, Shape::Heart, kGray);
    t << icon(QStringLiteral("_heart_1"), 20, 20, Shape::Heart, kMain);
    t << icon(QStringLiteral("search"), 40, 35, Shape::Search, kWhite);
    t << icon(QStringLiteral("search_vip"), 16, 16, Shape::Star, kWhite, Plate::Circle, kGold);
    // The line is 1 point high, which is 2 pixels at the painter's scale of 2; the picture is
    // 640×2 pixels.
    t << icon(QStringLiteral("_line3"), 320, 1, Shape::Line, QColor(0xE0, 0xE0, 0xE0));
    t << icon(QStringLiteral("_check_yes"), 12, 12, Shape::Tick, kWhite, Plate::Circle, kMain);
    t << icon(QStringLiteral("__nearby_pass"), 49, 49, Shape::Cross, kGray, Plate::Outline, kWhite);
    t << icon(QStringLiteral("__nearby_ring"), 49, 49, Shape::Heart, kWhite, Plate::Circle, kMain);

    // Conversations.
    t << icon(QStringLiteral("bubble-flat-right"), 44, 30, Shape::BubbleOutgoing, kMain);
    t << icon(QStringLiteral("bubble-flat-incoming"), 44, 30, Shape::BubbleIncoming, kWhite);
    t << icon(QStringLiteral("bubble-default-incoming"), 44, 30, Shape::BubbleGray, kLight);
    {
        // A full-screen 320×568 picture with a caption. frame leaves format at "png", so the next
        // line switches it to "jpg"; main then writes it without alpha.
        ImageSpec hint = frame(QStringLiteral("longGesture"), 320, 568, Shape::GestureHint, kWhite,
                               0, QStringLiteral("按住查看，松开销毁"));
        hint.format = QStringLiteral("jpg");
        t << hint;
    }
    t << icon(QStringLiteral("giftImage_conersion"), 50, 50, Shape::Gift, kMain, Plate::Outline,
              kWhite);
    // The guide bubbles carry their captions in text and differ in width, 140 against 125 points.
    t << frame(QStringLiteral("JF_guide1"), 140, 70, Shape::Guide, kWhite, 0,
               QStringLiteral("点这里送TA礼物"));
    t << frame(QStringLiteral("JF_guide2"), 125, 70, Shape::Guide, kWhite, 0,
               QStringLiteral("阅后即焚，看完就消失"));
    t << icon(QStringLiteral("JF_lock"), 20, 20, Shape::Lock, kWhite, Plate::Circle, kMain);
    t << icon(QStringLiteral("JF_unlock"), 20, 20, Shape::Unlock, kWhite, Plate::Circle, kMain);
    t << icon(QStringLiteral("JF_text"), 100, 40, Shape::Flame, kWhite, Plate::Tile, kPink);
    t << icon(QStringLiteral("JF_text_left"), 100, 40, Shape::Flame, kMain, Plate::Tile, kLight);
    // Each pass adds a dark wave and a white wave with the same variant, 1 to 3. The white one
    // carries the word "right" in text instead of a caption.
    for (int i = 1; i <= 3; ++i) {
        t << frame(QStringLiteral("chat_animation%1").arg(i), 40, 40, Shape::VoiceWave, kDark, i);
        t << frame(QStringLiteral("chat_animation_white%1").arg(i), 40, 40, Shape::VoiceWave,
                   kWhite, i, QStringLiteral("right"));
    }
    // The countdown badge of an opened burn text, 11 down to 0.
    for (int i = 0; i <= 11; ++i) {
        // The name contains a space, from "count backwards0" to "count backwards11", which gives
        // twelve badges. The badge needs a background colour, which frame can't set, so it is
        // built with icon and its variant is set afterwards.
        ImageSpec badge = icon(QStringLiteral("count backwards%1").arg(i), 20, 26,
                               Shape::CountBadge, kWhite, Plate::None, kMain);
        badge.variant = i;
        t << badge;
    }
    t << icon(QStringLiteral("burn_picture"), 100, 100, Shape::Lock, kWhite, Plate::Tile, kPink);
    t << icon(QStringLiteral("messageToolbarBg"), 40, 44, Shape::ToolbarBackground, kWhite);
    t << icon(QStringLiteral("voice"), 28, 28, Shape::Mic, kDark, Plate::Outline, kWhite);
    t << icon(QStringLiteral("keyboard"), 28, 28, Shape::Keyboard, kDark, Plate::Outline, kWhite);
    t << icon(QStringLiteral("add"), 28, 28, Shape::Plus, kDark, Plate::Outline, kWhite);
    t << icon(QStringLiteral("burn"), 28, 28, Shape::Flame, kGray);
    t << icon(QStringLiteral("burn_selected"), 28, 28, Shape::Flame, kMain);
    t << icon(QStringLiteral("face"), 22, 22, Shape::Face, kDark);
    t << icon(QStringLiteral("arrow"), 20, 20, Shape::ArrowDown, kGray);
    t << icon(QStringLiteral("send"), 59, 26, Shape::Send, kWhite, Plate::Tile, kMain);
    t << icon(QStringLiteral("chat_record_btn"), 100, 100, Shape::Mic, kWhite, Plate::Circle,
              kMain);
    t << icon(QStringLiteral("chat_more_camera"), 60, 60, Shape::Eye, kDark, Plate::Tile, kWhite);
    t << icon(QStringLiteral("chat_more_photo"), 60, 60, Shape::Photo, kDark, Plate::Tile, kWhite);
    t << icon(QStringLiteral("chat_more_question"), 60, 60, Shape::Chat, kDark, Plate::Tile,
              kWhite);
    // The names run from emoji_1 to emoji_30, but variant is i - 1, so the emoji numbers given to
    // the painter run from 0 to 29.
    for (int i = 1; i <= 30; ++i) {
        t << frame(QStringLiteral("emoji_%1").arg(i), 30, 30, Shape::Emoji, kWhite, i - 1);
    }
    for (int i = 1; i <= 13; ++i) {
        // arg(i, 3, 10, '0') pads the number to three digits, so i = 7 gives
        // "VoiceSearchFeedback007" and i = 13 gives "VoiceSearchFeedback013". variant keeps the
        // plain number.
        t << frame(QStringLiteral("VoiceSearchFeedback%1").arg(i, 3, 10, QLatin1Char('0')), 60, 80,
                   Shape::LevelMeter, kWhite, i);
    }

    // Profiles and user centre.
    const QString pager = QStringLiteral("AlbumPhotoPager.bundle/images/");
    // These names start with a folder path. main adds it to the output folder and creates it with
    // mkpath. The sheet labels show only the part after the last slash.
    t << icon(pager + QStringLiteral("ImageError"), 44, 44, Shape::Photo, kGray);
    // For Radio, variant 0 is the off state and 1 is the on state; the on entries use the main
    // colour.
    t << frame(pager + QStringLiteral("ImageSelectedOff"), 44, 44, Shape::Radio, kWhite, 0);
    t << frame(pager + QStringLiteral("ImageSelectedOn"), 44, 44, Shape::Radio, kMain, 1);
    t << frame(pager + QStringLiteral("ImageSelectedSmallOff"), 24, 24, Shape::Radio, kWhite, 0);
    t << frame(pager + QStringLiteral("ImageSelectedSmallOn"), 24, 24, Shape::Radio, kMain, 1);
    t << icon(pager + QStringLiteral("Checkmark"), 37, 37, Shape::Tick, kWhite);
    t << icon(pager + QStringLiteral("UIBarButtonItemGrid"), 22, 22, Shape::Grid, kWhite);
    t << icon(pager + QStringLiteral("UIBarButtonItemArrowOutlineLeft"), 22, 22, Shape::ArrowLeft,
              kWhite);
    t << icon(pager + QStringLiteral("UIBarButtonItemArrowOutlineRight"), 22, 22, Shape::ArrowRight,
              kWhite);
    t << icon(QStringLiteral("ic_square"), 22, 22, Shape::Grid, kWhite);
    t << icon(QStringLiteral("_changeBtn"), 24, 20, Shape::Swap, kWhite);
    t << icon(QStringLiteral("_arrow_reliability"), 24, 24, Shape::ArrowRight, kGray);
    t << icon(QStringLiteral("usercenter_button_setting"), 30, 30, Shape::Gear, kWhite);
    t << icon(QStringLiteral("usercenter_noguest"), 50, 64, Shape::Users, kGray);
    t << icon(QStringLiteral("usercenter_button_guest"), 24, 24, Shape::Users, kMain);
    t << icon(QStringLiteral("userdetails_photos"), 24, 24, Shape::Photo, kMain);
    t << icon(QStringLiteral("userdetails_monologue"), 24, 24, Shape::Chat, kMain);
    t << icon(QStringLiteral("userdetails_information"), 24, 24, Shape::IdCard, kMain);
    t << icon(QStringLiteral("userdetails_requirement"), 24, 24, Shape::Heart, kMain);
    t << icon(QStringLiteral("userdetails_contact"), 24, 24, Shape::Envelope, kMain);
    t << icon(QStringLiteral("userdetails_button_next"), 18, 18, Shape::ArrowRight, kWhite);
    t << icon(QStringLiteral("userdetails_button_follow"), 18, 18, Shape::Star, kMain);
    t << icon(QStringLiteral("userdetails_button_ring"), 18, 18, Shape::Hand, kWhite);
    // This makes six medals, grades 0 to 5. Grade 0 is grey and the others are gold; the grade is
    // also the variant.
    for (int grade = 0; grade <= 5; ++grade) {
        t << frame(QStringLiteral("_medal_credit_%1").arg(grade), 24, 24, Shape::Medal,
                   grade == 0 ? kGray : kGold, grade);
    }
    t << icon(QStringLiteral("_medal_mobile"), 24, 24, Shape::Phone, kWhite, Plate::Circle, kGreen);
    t << icon(QStringLiteral("_medal_mobile_gray"), 24, 24, Shape::Phone, kWhite, Plate::Circle,
              kGray);
    t << icon(QStringLiteral("_medal_idcard"), 24, 24, Shape::IdCard, kWhite, Plate::Circle, kBlue);
    t << icon(QStringLiteral("_medal_idcard_gray"), 24, 24, Shape::IdCard, kWhite, Plate::Circle,
              kGray);
    // The circle is black with alpha 90, a dimmed backing behind a white arrow.
    t << icon(QStringLiteral("_button_back_a"), 30, 30, Shape::ArrowLeft, kWhite, Plate::Circle,
              QColor(0, 0, 0, 90));
    // A Solid entry: a 44×44 square of black with alpha 25.
    t << icon(QStringLiteral("837D481E-036D-47A8-8E77-D93B04FC6D10"), 44, 44, Shape::Solid,
              QColor(0, 0, 0, 25));
    // For CheckBox, as for Radio, variant 0 is unchecked in grey and 1 is checked in the main
    // colour.
    t << frame(QStringLiteral("__background_gray"), 24, 24, Shape::CheckBox, kGray, 0);
    t << frame(QStringLiteral("radiobutton_selected"), 24, 24, Shape::CheckBox, kMain, 1);

    // Question cards.
    t << icon(QStringLiteral("_maincolor_oradel"), 8, 8, Shape::Solid, kMain);
    t << frame(QStringLiteral("answer_unselect"), 12, 12, Shape::Radio, kGray, 0);
    t << frame(QStringLiteral("answer_select"), 12, 12, Shape::Radio, kMain, 1);
    t << frame(QStringLiteral("unchecked"), 12, 12, Shape::CheckBox, kGray, 0);
    t << frame(QStringLiteral("checked"), 12, 12, Shape::CheckBox, kMain, 1);
    t << icon(QStringLiteral("backbtn"), 18, 16, Shape::ArrowLeft, kWhite);
    t << frame(QStringLiteral("fateIndex_box"), 20, 20, Shape::CheckBox, kGray, 0);
    t << frame(QStringLiteral("fateIndex_check"), 20, 20, Shape::CheckBox, kMain, 1);
    for (int i = 1; i <= 3; ++i) {
        // The size grows by 10 points per step: i = 1, 2, 3 give 30, 40 and 50 points. Only the
        // largest heart is in the main colour; the other two are pink.
        t << icon(QStringLiteral("fateIndex_heart%1").arg(i), 20.0 + 10 * i, 20.0 + 10 * i,
                  Shape::Heart, i == 3 ? kMain : kPink);
    }

    // Gifts.
    t << icon(QStringLiteral("chuifengji"), 60, 60, Shape::Balloon, kPink);
    t << icon(QStringLiteral("opengift1"), 60, 60, Shape::GiftLid, kMain);
    t << icon(QStringLiteral("liwu2"), 100, 100, Shape::Gift, kMain);
    t << icon(QStringLiteral("liwu4"), 100, 100, Shape::GiftLid, kMain);
    // The two Sparkle pictures differ only by variant 0 or 1, and also by size and colour.
    t << frame(QStringLiteral("fireCycle"), 40, 40, Shape::Sparkle, kMain, 0);
    t << frame(QStringLiteral("fireStar"), 16, 16, Shape::Sparkle, kGold, 1);
    return t;
}
