#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>

// What a tapped remote notification asks the app to open, read from the
// notification's JSON payload. The payload comes from outside: a member is
// named by 1 to 20 digits, a web page only by an http or https address (a
// page notification of type 8 may also give a path on the API's own site,
// "/…" but not "//…"). Anything else reads as Kind::None with the reason, and
// nothing is opened. Pure functions, any thread.
struct PushPayload {
    enum class Kind {
        None,          // nothing to open; `problem` tells why when it is not simply unknown
        Conversation,  // type 5: the conversation with `uid`
        Profile,       // types 3 and 4: the profile of `uid`
        WebPage,       // types 7 and 8: the page at `address`
    };
    Kind kind = Kind::None;
    int type = 0;
    QString uid;
    QString avatar;
    QString nickname;
    QString address;  // absolute http(s) address for Kind::WebPage
    QString problem;  // why a known type was dropped

    // Reads a payload's fields. `apiBase` is the API's base address that a
    // type-8 path is put after.
    static PushPayload read(const QVariantMap& payload, const QString& apiBase);
    // Reads the JSON text of a payload; text that is not a JSON object reads
    // as Kind::None.
    static PushPayload fromJson(const QByteArray& json, const QString& apiBase);
    static bool isUid(const QString& uid);
};
