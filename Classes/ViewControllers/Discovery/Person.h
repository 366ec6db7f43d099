#pragma once

#include <QString>

#include "Models/ModeSearchItem.h"

namespace platform {
class NavigationController;
}

// What one card of the swipe-to-choose screen shows of one member: the
// nickname, the big avatar's address, the age, the uid (numberOfSharedFriends,
// which the screen greets), the province (numberOfSharedInterests) and the
// line under the name (numberOfPhotos: the distance or the province), with
// the member record it was made from. A plain value.
struct Person {
    int age = 0;
    QString name;
    QString image;
    ModeSearchItem data;
    QString numberOfSharedFriends;
    QString numberOfSharedInterests;
    QString numberOfPhotos;

    static Person initWithName(const QString& name, const QString& image, int age,
                               const QString& numberOfSharedFriends,
                               const QString& numberOfSharedInterests,
                               const QString& numberOfPhotos, const ModeSearchItem& data);

    // The process-wide person that opens profiles.
    static Person& share();
    // Makes the member the one being browsed and pushes the profile screen
    // (nib "UserDetails2") onto the navigation controller, whatever the
    // product.
    void transferUserDetails(platform::NavigationController* nav,
                             const ModeSearchItem& member) const;
};
