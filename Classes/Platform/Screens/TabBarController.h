#pragma once

#include <memory>
#include <vector>

#include "Platform/Screens/TabBar.h"
#include "Platform/Screens/ViewController.h"

namespace platform {

class TabBarController;

class TabBarControllerDelegate {
  public:
    virtual ~TabBarControllerDelegate() = default;
    // Asked before a tap selects a tab; false refuses it.
    virtual bool shouldSelectViewController(TabBarController&, ViewController&) { return true; }
    virtual void didSelectViewController(TabBarController&, ViewController&) {}
};

// A frame of tabs: one screen per tab, the selected one shown above the tab
// bar (which lies over the bottom of the screens). Selecting by code
// (setSelectedIndex) does not ask the delegate; a tap does (tapTab). Only
// the selected screen appears with the frame.
class TabBarController : public ViewController {
  public:
    TabBarController();
    ~TabBarController() override;

    const std::vector<Ptr>& viewControllers() const { return childViewControllers(); }
    void setViewControllers(std::vector<Ptr> screens, bool animated = false);

    int selectedIndex() const { return selected_; }
    void setSelectedIndex(int index);
    ViewController* selectedViewController() const;
    void setSelectedViewController(ViewController* screen);

    // What a tap on tab `index` does: ask the delegate, select, tell it. A
    // tap on the selected tab takes its navigation stack back to the root.
    void tapTab(int index);

    TabBar& tabBar();
    bool isTabBarHidden() const { return tabBarHidden_; }
    void setTabBarHidden(bool hidden);

    void setDelegate(TabBarControllerDelegate* delegate) { delegate_ = delegate; }
    TabBarControllerDelegate* delegate() const { return delegate_; }

    void loadView() override;
    void viewDidLoad() override;
    ViewController* childViewControllerForStatusBarHidden() const override {
        return selectedViewController();
    }

  protected:
    std::vector<ViewController*> childrenForAppearance() const override;

  private:
    void showSelected(ViewController* previous);
    void refreshItems();

    std::shared_ptr<TabBar> tabBar_;
    int selected_ = -1;
    bool tabBarHidden_ = false;
    TabBarControllerDelegate* delegate_ = nullptr;
};

}  // namespace platform
