/*
 * Builds card values field by field, keeps one process-wide instance, and opens a profile by
 * storing the member in the session before asking the app manager to push the profile screen.
 */
#include "ViewControllers/Discovery/Person.h"

#include "App/AppManager.h"
#include "Session/UsersManager.h"

Person Person::initWithName(const QString& name, const QString& image, int age,
                            const QString& numberOfSharedFriends,
                            const QString& numberOfSharedInterests, const QString& numberOfPhotos,
                            const ModeSearchItem& data) {
    Person person;
    person.age = age;
    person.name = name;
    person.image = image;
    person.data = data;
    person.numberOfSharedFriends = numberOfSharedFriends;
    person.numberOfSharedInterests = numberOfSharedInterests;
    person.numberOfPhotos = numberOfPhotos;
    return person;
}

Person& Person::share() {
    // A function-local static, made on the first call and shared by every caller for the life of
    // the process.
    static Person instance;
    return instance;
}

void Person::transferUserDetails(platform::NavigationController* nav,
                                 const ModeSearchItem& member) const {
    UsersManager::share().setSearchItem(member);
    AppManager::share().transferUserDetailsNib(nav);
}
