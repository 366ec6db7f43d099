#pragma once

#include <QUrl>

#include <functional>
#include <memory>

#include "Platform/Screens/ViewController.h"
#include "Platform/Views/WebView.h"

namespace platform {

// The in-app browser: a screen with a web view on one address, titled with
// the page's title, with a close item when it is presented. A link handler,
// when set, is asked before every load and may keep the page from loading.
class WebBrowserViewController : public ViewController, public WebViewDelegate {
  public:
    using LinkHandler = std::function<bool(const WebRequest& request, WebNavigationType type)>;

    explicit WebBrowserViewController(QUrl url);
    ~WebBrowserViewController() override;

    QUrl url() const { return url_; }
    WebView& webView();
    void setLinkHandler(LinkHandler handler) { linkHandler_ = std::move(handler); }
    // The thin shadows at the page's top and bottom edges.
    bool showsPageShadows() const { return shadows_; }
    void setShowsPageShadows(bool shows);

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    bool shouldStartLoad(WebView&, const WebRequest& request, WebNavigationType type) override;
    void didFinishLoad(WebView&) override;
    void didFailLoad(WebView&, const PlatformError& error) override;

  private:
    QUrl url_;
    std::shared_ptr<WebView> webView_;
    std::shared_ptr<View> topShadow_;
    std::shared_ptr<View> bottomShadow_;
    LinkHandler linkHandler_;
    bool shadows_ = true;
};

}  // namespace platform
