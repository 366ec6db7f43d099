#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include "Network/Parameters.h"

namespace platform {
class WebView;
}

// Small stateless utilities the whole client uses: the blank test, request
// signing, MD5 and server image paths.
class Util {
  public:
    Util() = delete;

    // True for no value, a null value, the text "(null)", the empty text and a
    // text of only spaces and tabs (a line break is not white space here).
    static bool isBlank(const QString& text);  // a null QString is "no value"
    static bool isBlank(const QVariant& value);

    // Signs the dictionary in place and returns it: drops "hash", sets "ts" to
    // the current whole second, then "hash" to the MD5 of the ordered
    // key=value pairs joined with '&', followed by '&' and the salt.
    static Parameters& getParameters(Parameters& parameters);
    // A new empty dictionary, signed.
    static Parameters getParameters();

    // The text a parameter value is signed and sent as.
    static QString parameterText(const QVariant& value);

    // MD5 of the text's UTF-8 bytes as 32 lower-case hex digits.
    static QString md5HexDigest(const QString& text);

    // The Accept-Language value for the preferred languages (at most six,
    // q falling by 0.1). The C and POSIX locales name no language: without a
    // real one the value is "zh-Hans-CN;q=1".
    static QByteArray acceptLanguage(const QStringList& uiLanguages);

    // A server image path as an address: null for a blank path or an in-app
    // "yf://" link, an http:// or https:// address unchanged, anything else
    // appended to the API base URL.
    static QString getImagePath(const QString& path);

    // Turns bouncing off for the page's own scrolling (which stops scrolling
    // as well) and for every scroll view placed directly on the web view.
    static void setWebViewNoBounces(platform::WebView& webView);
};
