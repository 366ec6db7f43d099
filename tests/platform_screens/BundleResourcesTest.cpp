/*
 * Checks the resource bundle that pictures, typed files and storyboards come from. Every name the
 * app asks for must resolve, and each picture must load at scale 2. Names or types that would lead
 * out of the bundle folder must come back empty or as an error. The storyboard registry must
 * report unknown boards, scenes, nibs and screen classes as NotFound errors. The tests share
 * global state: one of them points AppConfig's resource path at a temporary folder, and the
 * registry test resets the StoryboardRegistry singleton before and after its checks.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "Core/AppConfig.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "TestSupport.h"

using namespace platform;

namespace {

// Every picture name the app asks the bundle for, as it asks for it.
const char* const kImages[] = {
    // Tab frame, notice banner, card and list, permission overlay.
    "tab1.png",
    "tab2",
    "tab3",
    "tab4",
    "tab5",
    "tab1s.png",
    "tab2s.png",
    "tab3s.png",
    "tab4s.png",
    "tab4s@2x.png",
    "tab5s.png",
    "_close3",
    "push03",
    "bubble_bottom.png",
    "_avatar_bottom_message",
    "_see",
    "_hi",
    "_newChat",
    "_love",
    "answerQuestions",
    "answerQuestions_selected",
    // Interface kit.
    "60-x",
    "_button_wrong",
    "_button_right",
    "notification_warring",
    "notification_warring_reverse",
    "notification_success",
    "notification_success_reverse",
    "icon60",
    // Avatars and placeholders.
    "_avatar_default",
    "_avatar_default0",
    "_avatar_default1",
    "_avatar_default2",
    "_avatar_default10",
    "_avatar_default20",
    "_avatar_upload_default",
    "_avatar_upload_tip_sex0",
    "_avatar_upload_tip_sex1",
    "_addphoto2",
    "_addphoto2.png",
    // Account.
    "__faceemoji_voice_rcd_btn_nor.png",
    "_backBtn",
    "_backBtn.png",
    // Discovery.
    "shakeShake",
    "shakeShake.png",
    "yaoyiyao1",
    "yaoyiyao7",
    "lingdang",
    "lingdang1",
    "lingdang8",
    "_select_like.png",
    "_select_dislike.png",
    "_button_like",
    "_button_like1",
    "_button_dislike",
    "_button_dislike_pass",
    "_button_dislike3",
    "search_photos.png",
    "book",
    "distance",
    "_heart_0",
    "_heart_1",
    "search.png",
    "_line3.png",
    "_check_yes.png",
    "__nearby_pass",
    "__nearby_ring",
    // Conversations.
    "bubble-flat-right",
    "bubble-flat-incoming",
    "bubble-default-incoming",
    "longGesture.jpg",
    "giftImage_conersion",
    "JF_guide1",
    "JF_guide2",
    "JF_lock",
    "JF_unlock",
    "JF_text",
    "JF_text_left",
    "chat_animation1",
    "chat_animation3",
    "chat_animation_white1",
    "chat_animation_white3",
    "messageToolbarBg",
    "voice",
    "keyboard",
    "add",
    "burn",
    "burn_selected",
    "face",
    "arrow",
    "send.png",
    "emoji_1.png",
    "emoji_30.png",
    "VoiceSearchFeedback001",
    "VoiceSearchFeedback013",
    // Profiles and user centre.
    "AlbumPhotoPager.bundle/images/ImageError.png",
    "AlbumPhotoPager.bundle/images/ImageSelectedOff.png",
    "AlbumPhotoPager.bundle/images/ImageSelectedOn.png",
    "AlbumPhotoPager.bundle/images/ImageSelectedSmallOff.png",
    "AlbumPhotoPager.bundle/images/ImageSelectedSmallOn.png",
    "AlbumPhotoPager.bundle/images/Checkmark.png",
    "AlbumPhotoPager.bundle/images/UIBarButtonItemGrid.png",
    "AlbumPhotoPager.bundle/images/UIBarButtonItemArrowOutlineLeft.png",
    "AlbumPhotoPager.bundle/images/UIBarButtonItemArrowOutlineRight.png",
    "ic_square",
    "_changeBtn",
    "_arrow_reliability.png",
    "usercenter_button_setting",
    "usercenter_noguest",
    "usercenter_button_guest",
    "userdetails_photos",
    "userdetails_monologue",
    "userdetails_information",
    "userdetails_requirement",
    "userdetails_contact",
    "userdetails_button_next",
    "userdetails_button_follow",
    "userdetails_button_ring",
    "_medal_credit_0.png",
    "_medal_credit_1.png",
    "_medal_credit_5.png",
    "_medal_mobile.png",
    "_medal_mobile_gray.png",
    "_medal_idcard.png",
    "_medal_idcard_gray.png",
    "_button_back_a",
    "_button_back_a.png",
    "837D481E-036D-47A8-8E77-D93B04FC6D10.png",
    "__background_gray.png",
    "radiobutton_selected.png",
    // Question cards.
    "_maincolor_oradel",
    "answer_unselect.png",
    "answer_select.png",
    "unchecked",
    "checked",
    "backbtn",
    "fateIndex_box",
    "fateIndex_check",
    "fateIndex_heart1.png",
    "fateIndex_heart3.png",
    // Gifts.
    "chuifengji",
    "opengift1",
    "liwu2",
    "liwu4",
    "fireCycle",
    "fireStar",
};

// Resources read as files of a type.
const std::pair<const char*, const char*> kFiles[] = {
    {"_notify_top", "html"},      {"_avatar_default", "png"},   {"_avatar_default0", "png"},
    {"_avatar_default1", "png"},  {"_avatar_default2", "png"},  {"_avatar_default10", "png"},
    {"_avatar_default11", "jpg"}, {"_avatar_default20", "png"}, {"_addphoto2", "png"},
    {"storyboards", "json"},      {"shake_sound", "wav"},       {"success_sound", "wav"},
    {"faild_sound", "wav"},
};

TEST(BundleResourcesTest, EveryResourceTheAppAsksForExists) {
    for (const char* name : kImages) {
        SCOPED_TRACE(name);
        const Image image = Bundle::image(QString::fromUtf8(name));
        // ASSERT rather than EXPECT because a null image has no meaningful scale: the test stops
        // at the first missing name instead of adding a second, misleading failure.
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.scale(), 2.0);
    }
    // Typed resources are looked up by name and type given separately; a non-empty path is the
    // only sign that the file was found.
    for (const auto& [name, type] : kFiles) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(
            Bundle::pathForResource(QString::fromUtf8(name), QString::fromUtf8(type)).isEmpty());
    }
    EXPECT_TRUE(QFileInfo(Bundle::resourcePath() + QStringLiteral("/CustomPathImages")).isDir());
    // These board names must be registered, and so must whatever name the registry gives as its
    // main storyboard.
    for (const char* storyboard : {"YFMain", "Login", "YFLogin", "PhotoStack1", "NearByIIII"}) {
        EXPECT_TRUE(StoryboardRegistry::shared().hasStoryboard(QString::fromUtf8(storyboard)))
            << storyboard;
    }
    EXPECT_TRUE(StoryboardRegistry::shared().hasStoryboard(
        StoryboardRegistry::shared().mainStoryboardName()));
}

// The banner page must hold exactly one "%@" placeholder, so a single substitution fills it, and
// it must keep the fixed link it carries.
TEST(BundleResourcesTest, BannerTemplateTakesTheItemsInItsOnePlaceholder) {
    const Bundle::Text page =
        Bundle::readText(QStringLiteral("_notify_top"), QStringLiteral("html"));
    // Stops here on a read failure, so the text checks below never run on an empty result.
    ASSERT_FALSE(page.error);
    EXPECT_EQ(page.text.count(QStringLiteral("%@")), 1);
    EXPECT_TRUE(page.text.contains(QStringLiteral("yf://999999/999999")));
}

// The empty name, an unknown name, a relative path that climbs out and an absolute path must all
// give a null image and an empty path.
TEST(BundleResourcesTest, NamesOutsideTheBundleAreNotFound) {
    for (const char* name : {"", "no_such_picture", "../images/tab1", "/etc/passwd"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Bundle::image(QString::fromUtf8(name)).isNull());
        EXPECT_TRUE(
            Bundle::pathForResource(QString::fromUtf8(name), QStringLiteral("png")).isEmpty());
    }
    // An absent typed file must give an error of kind NotFound, not just empty text.
    const Bundle::Text missing =
        Bundle::readText(QStringLiteral("_notify_bottom"), QStringLiteral("html"));
    ASSERT_TRUE(missing.error);
    EXPECT_EQ(missing.error->kind, PlatformError::Kind::NotFound);
}

// Builds root/bundle/page.html, a folder root/bundle/page.d and a file root/outside.txt. As the
// control case shows, name and type are joined as "page.html". With type "d/../../outside.txt" the
// join would read "page.d/../../outside.txt", which the real folder page.d turns into a working
// path to outside.txt.
TEST(BundleResourcesTest, ATypeCannotLeadOutOfTheBundle) {
    // A bundle with a folder "page.d" beside "page.html", and a file outside.
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("bundle/page.d")));
    for (const QString& name :
         {QStringLiteral("bundle/page.html"), QStringLiteral("outside.txt")}) {
        QFile file(root.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("text");
    }
    // From here on, bundle lookups resolve against the temporary "bundle" folder.
    AppConfig::instance().setValue(QStringLiteral("paths/resources"),
                                   root.filePath(QStringLiteral("bundle")));
    // Control case: a plain name and type inside the bundle is found, so the refusals below come
    // from the type alone and not from a missing root.
    EXPECT_FALSE(Bundle::pathForResource(QStringLiteral("page"), QStringLiteral("html")).isEmpty());
    // "d/../page.html" would land back on a file inside the bundle, yet it must still be refused:
    // a type holding a path step is rejected whatever it resolves to.
    for (const char* type : {"d/../../outside.txt", "d/../page.html", "/../outside.txt", ".."}) {
        SCOPED_TRACE(type);
        EXPECT_TRUE(Bundle::pathForResource(QStringLiteral("page"), QLatin1String(type)).isEmpty());
        // Reading the text must fail as well, so neither entry point follows the type out.
        EXPECT_TRUE(Bundle::readText(QStringLiteral("page"), QLatin1String(type)).error);
    }
    // Nor can a link inside the bundle.
    ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("outside.txt")),
                            root.filePath(QStringLiteral("bundle/link.txt"))));
    // The link's own path lies inside the bundle, but its target does not, so it must not be found
    // either.
    EXPECT_TRUE(Bundle::pathForResource(QStringLiteral("link"), QStringLiteral("txt")).isEmpty());
}

TEST(BundleResourcesTest, MissingScenesAndNibsFailLoudly) {
    StoryboardRegistry& registry = StoryboardRegistry::shared();
    registry.reset();
    // A new board name is accepted, but registering a pair the registry already instantiates
    // returns false, and the existing scene stays usable.
    EXPECT_TRUE(registry.registerScene(QStringLiteral("NoSuchBoard"), QStringLiteral("X"),
                                       [] { return std::make_shared<ViewController>(); }));
    EXPECT_FALSE(registry.registerScene(QStringLiteral("Login"), QStringLiteral("UserLogin"),
                                        [] { return std::make_shared<ViewController>(); }));
    EXPECT_TRUE(registry.instantiate(QStringLiteral("Login"), QStringLiteral("UserLogin")));

    // Pairs a label with a Loaded result, so that all five failures are checked the same way.
    struct Miss {
        const char* what;
        Loaded<ViewController> got;
    };
    const Miss misses[] = {
        {"unknown storyboard",
         registry.instantiate(QStringLiteral("Nope"), QStringLiteral("UserLogin"))},
        {"unknown scene",
         registry.instantiate(QStringLiteral("Login"), QStringLiteral("Register"))},
        {"no initial scene", registry.instantiateInitial(QStringLiteral("YFMain"))},
        {"unknown nib", registry.loadScreenNib(QStringLiteral("PKNormal"))},
        {"unknown screen class", registry.makeScreen(QStringLiteral("MessagerViewController"))},
    };
    for (const Miss& miss : misses) {
        SCOPED_TRACE(miss.what);
        EXPECT_FALSE(miss.got);
        // A failed load must carry an error, not only test false.
        ASSERT_TRUE(miss.got.error);
        EXPECT_EQ(miss.got.error->kind, PlatformError::Kind::NotFound);
    }
    registry.registerViewNib(QStringLiteral("SearchCell"), [] { return View::make(); });
    EXPECT_TRUE(registry.loadViewNib(QStringLiteral("SearchCell")));
    // The nib makes a View, so asking for it as a ViewController yields no value.
    EXPECT_FALSE(registry.loadViewNibAs<ViewController>(QStringLiteral("SearchCell")).value);
    registry.registerScreenClass(QStringLiteral("Report"),
                                 [] { return std::make_shared<ViewController>(); });
    EXPECT_TRUE(registry.makeScreen(QStringLiteral("Report")));
    // Screen classes and nibs are separate tables, so a name registered as a class is not found as
    // a nib.
    EXPECT_FALSE(registry.loadScreenNib(QStringLiteral("Report")));  // a class is not a nib
    // Resets again so that the registrations made here do not reach other tests.
    registry.reset();
}

}  // namespace
