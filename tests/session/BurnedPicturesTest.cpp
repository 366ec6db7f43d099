// The note of a seen burn-after-reading picture belongs to the member who
// saw it: two members who take turns on one device (partners, say) each keep
// their own, across a restart too.
#include "AnswerGate.h"
#include "Models/Messages/ModeMessagesUser.h"
#include "Platform/Core/UserDefaults.h"
#include "Session/BurnedPictures.h"
#include "SessionFixture.h"
#include "Util/PageCursor.h"

namespace {

using standin::Reply;

const QString kDelete = QStringLiteral("/api/messages/delete_chat");
const QString kPicture = QStringLiteral("79");

class BurnedPicturesTest : public SessionTest {
  protected:
    static void signInAs(const QString& uid) {
        manager().setUserOwner(member(uid, QStringLiteral("s-") + uid, QStringLiteral("pw"), 1));
    }
    // What a restart leaves: the session gone, the defaults read from disk.
    static void restart() {
        manager().resetState();
        platform::UserDefaults::standard().reload();
    }
    static bool seen() { return BurnedPictures::shared().isSeen(kPicture); }

    // The conversation's order, as the screen that shows it keeps it.
    PageCursor<ModeMessagesUser, held::Conversation> conversation;
};

TEST_F(BurnedPicturesTest, ARefusedDeletionHidesThePictureOnlyFromTheMemberWhoSawIt) {
    service().answer("POST", kDelete, Reply::json(R"({"error":-1})"));
    signInAs("1001");
    BurnedPictures::shared().seen(kPicture, "2002", conversation.write(), {});
    ASSERT_TRUE(testing_support::waitUntil([&] { return requestsTo(kDelete) == 1; }));
    ASSERT_TRUE(testing_support::letAnswersArrive(50));
    ASSERT_TRUE(seen()) << "refused: still noted for the member who saw it";

    for (const bool cold : {false, true}) {
        SCOPED_TRACE(cold ? "after a restart" : "in the same run");
        if (cold) {
            restart();
        }
        signInAs("2002");
        EXPECT_FALSE(seen()) << "the partner on the same device still sees it";
        signInAs("1001");
        EXPECT_TRUE(seen());
    }
    EXPECT_EQ(requestsTo(kDelete), 1) << "no member asked to delete it again by itself";
}

// The deletion is answered after the partner signed in: the answer clears
// the note of the member who sent it, and leaves the partner's own note.
TEST_F(BurnedPicturesTest, ADeletionAnsweredAfterASwitchClearsTheAskersNoteOnly) {
    testing_support::AnswerGate gate;
    service().answerWith("POST", kDelete, gate.holding(Reply::json(R"({"error":0})")));
    signInAs("1001");
    BurnedPictures::shared().seen(kPicture, "2002", conversation.write(), {});
    ASSERT_TRUE(testing_support::waitUntil([&] { return requestsTo(kDelete) == 1; }));

    signInAs("2002");
    service().answer("POST", kDelete, Reply::json(R"({"error":-1})"));
    BurnedPictures::shared().seen(kPicture, "1001", conversation.write(), {});
    ASSERT_TRUE(testing_support::waitUntil([&] { return requestsTo(kDelete) == 2; }));
    gate.open();
    ASSERT_TRUE(testing_support::letAnswersArrive(100));

    restart();
    signInAs("2002");
    EXPECT_TRUE(seen()) << "the partner's deletion was refused: still noted";
    signInAs("1001");
    EXPECT_FALSE(seen()) << "taken by the server: nothing left for the first member";
}

// A note written before notes were kept per member (one per device, holding
// the partner's uid) still hides the picture from the member who saw it, after
// a restart, and never from the partner; a deletion the server takes clears it.
TEST_F(BurnedPicturesTest, ANoteFromBeforeMembersHadTheirOwnStillHidesThePicture) {
    ASSERT_TRUE(platform::UserDefaults::standard().setString(
        BurnedPictures::deviceSeenKey(kPicture), QStringLiteral("2002")));
    restart();
    signInAs("1001");
    EXPECT_TRUE(seen()) << "the member who saw it before the upgrade";
    signInAs("2002");
    EXPECT_FALSE(seen()) << "the partner named in the note";

    service().answer("POST", kDelete, Reply::json(R"({"error":0})"));
    signInAs("1001");
    BurnedPictures::shared().retry(kPicture, "2002", conversation.write(), {});
    ASSERT_TRUE(testing_support::waitUntil([&] { return requestsTo(kDelete) == 1; }));
    ASSERT_TRUE(testing_support::letAnswersArrive(50));
    restart();
    signInAs("1001");
    EXPECT_FALSE(seen()) << "taken by the server: the old note is gone too";
}

}  // namespace
