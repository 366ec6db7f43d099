#pragma once

#include <QList>
#include <QString>

#include "Models/Questions/ModeYFShow.h"

// What the router hands to the screens it opens. The router makes screens by
// name through the storyboard registry and knows nothing of their classes; a
// screen that takes a value from it implements the matching interface here,
// and a screen registered under such a name without it is refused.

// The report screen ("Report"): the reported member.
class ReportRouteTarget {
  public:
    virtual ~ReportRouteTarget() = default;
    virtual void set_uid(const QString& uid) = 0;
};

// The voice-greeting recorder ("RecordVoiceViewController"): 0 in the sign-up
// flow, 1 when opened from the user centre.
class VoiceGreetingRouteTarget {
  public:
    virtual ~VoiceGreetingRouteTarget() = default;
    virtual void setPushType(int pushType) = 0;
};

// The avatar upload screen ("UserCenterUpdateAvatar"): true for its sign-up
// variant.
class UpdateAvatarRouteTarget {
  public:
    virtual ~UpdateAvatarRouteTarget() = default;
    virtual void set_isRegister(bool isRegister) = 0;
};

// The followers list ("FollowersMe"): the follower count it shows.
class FollowersMeRouteTarget {
  public:
    virtual ~FollowersMeRouteTarget() = default;
    virtual void set_followers_num(int count) = 0;
};

// One photo for the photo pager: the picture's address and an optional
// caption.
struct PagerPhoto {
    QString address;
    QString caption;
    bool operator==(const PagerPhoto&) const = default;
};

// The photo pager's display options (its defaults at construction).
struct PhotoPagerOptions {
    bool displayActionButton = true;
    bool displayNavArrows = false;
    bool displaySelectionButtons = false;
    bool alwaysShowControls = false;
    bool zoomPhotosToFill = true;
    bool enableGrid = true;
    bool startOnGrid = false;
    bool enableSwipeToDismiss = false;
    bool isMyAlbum = false;
    bool operator==(const PhotoPagerOptions&) const = default;
};

// The photo pager ("AlbumPhotoPager"), made over a list of photos.
class PhotoPagerRouteTarget {
  public:
    virtual ~PhotoPagerRouteTarget() = default;
    virtual void setPhotos(const QList<PagerPhoto>& photos) = 0;
    virtual void setOptions(const PhotoPagerOptions& options) = 0;
    virtual void setCurrentPhotoIndex(quint64 index) = 0;
};

// The radar screen of tab 3 ("Nearby"): asks the member to share the
// location when the tab is selected.
class NearbyPrivacyAlertTarget {
  public:
    virtual ~NearbyPrivacyAlertTarget() = default;
    virtual void showPrivacyAlert() = 0;
};

// The answering of a partner's questions ("AnswerQuestions"): the exchange's
// questions in asking order, its id, the partner's uid and the partner.
class AnswerQuestionsRouteTarget {
  public:
    virtual ~AnswerQuestionsRouteTarget() = default;
    virtual void setArrayQuestions(const QList<ModeYFQuestion>& questions) = 0;
    virtual void setQid(const QString& qid) = 0;
    virtual void setTargetUid(const QString& uid) = 0;
    virtual void setModeUser(const ModeYFUser& user) = 0;
};

// The match score ("FateIndex"): the exchanges a show or answer call replied.
class FateIndexRouteTarget {
  public:
    virtual ~FateIndexRouteTarget() = default;
    virtual void setModeData(const ModeYFShow& show) = 0;
};
