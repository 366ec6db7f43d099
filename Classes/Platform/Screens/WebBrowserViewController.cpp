/*
 * Builds the in-app browser screen on top of the base view loading. loadView adds a web view below
 * the navigation bar's height plus two hairline shadow views, and viewDidLoad starts loading the
 * stored address. The screen is the web view's delegate: it answers load requests and sets its
 * title from the page. The destructor unhooks the delegate and stops loading, since other holders
 * may keep the web view.
 */
#include "Platform/Screens/WebBrowserViewController.h"

#include "Platform/Screens/BarButtonItem.h"
#include "Platform/Screens/NavigationBar.h"
#include "Platform/Screens/NavigationController.h"
#include "Core/Log.h"

namespace platform {

WebBrowserViewController::WebBrowserViewController(QUrl url) : url_(std::move(url)) {}

WebBrowserViewController::~WebBrowserViewController() {
    if (webView_) {
        webView_->setDelegate(nullptr);
        webView_->stopLoading();
    }
}

WebView& WebBrowserViewController::webView() {
    // Forces the view to load, so webView_ exists before it is dereferenced.
    view();
    return *webView_;
}

void WebBrowserViewController::loadView() {
    ViewController::loadView();
    const QRectF bounds = view()->bounds();
    // The page starts the navigation bar's height below the top and keeps the full width.
    const QRectF page = bounds.adjusted(0, NavigationBar::kHeight, 0, 0);
    webView_ = View::make<WebView>(page);
    webView_->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    webView_->setDelegate(this);
    view()->addSubview(webView_);
    topShadow_ = View::make(QRectF(page.left(), page.top(), page.width(), 1));
    bottomShadow_ = View::make(QRectF(page.left(), page.bottom() - 1, page.width(), 1));
    for (const auto& shadow : {topShadow_, bottomShadow_}) {
        shadow->setBackgroundColor(QColor(0, 0, 0, 40));
        shadow->setAutoresizingMask(FlexibleWidth);
        // Shadows built after setShowsPageShadows(false) start hidden.
        shadow->setHidden(!shadows_);
        view()->addSubview(shadow);
    }
    // The bottom shadow also keeps its distance to the bottom edge when the view resizes.
    bottomShadow_->setAutoresizingMask(FlexibleWidth | FlexibleTopMargin);
}

void WebBrowserViewController::setShowsPageShadows(bool shows) {
    shadows_ = shows;
    if (topShadow_) {
        topShadow_->setHidden(!shows);
        bottomShadow_->setHidden(!shows);
    }
}

void WebBrowserViewController::viewDidLoad() {
    webView_->loadRequest(url_);
}

void WebBrowserViewController::viewWillAppear(bool) {
    const ViewController* shown =
        navigationController() ? static_cast<ViewController*>(navigationController()) : this;
    // The Stop item is added only when this screen or its navigation stack is presented and no
    // left item is set yet. The weak capture keeps the item from holding the screen.
    if (!shown->isBeingPresented() || navigationItem().leftBarButtonItem()) {
        return;
    }
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    navigationItem().setLeftBarButtonItem(
        BarButtonItem::withSystemItem(BarButtonItem::SystemItem::Stop, [weakSelf] {
            if (auto self = weakSelf.lock()) {
                self->dismissViewController(true);
            }
        }));
}

bool WebBrowserViewController::shouldStartLoad(WebView&, const WebRequest& request,
                                               WebNavigationType type) {
    // With no handler, every load proceeds.
    return !linkHandler_ || linkHandler_(request, type);
}

void WebBrowserViewController::didFinishLoad(WebView& web) {
    if (!web.title().isEmpty()) {
        setTitle(web.title());
    }
}

void WebBrowserViewController::didFailLoad(WebView&, const PlatformError& error) {
    qCInfo(lcUi).noquote() << "browser: page failed:" << error.description;
}

}  // namespace platform
