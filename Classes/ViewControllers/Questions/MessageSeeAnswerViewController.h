#pragma once

#include <QList>
#include <QString>

#include <memory>

#include "Models/Questions/ModeYFShow.h"
#include "Platform/Screens/ViewController.h"
#include "Platform/Views/TableView.h"
#include "Platform/Views/TableViewDataSource.h"
#include "Platform/Views/TableViewDelegate.h"

// "查看答案": the questions of one exchange, one section each, with every
// answer choice and the avatars of the members who took it. Whose questions
// they are (the owner's avatar marks the owner's choice) is judged by the
// signed-in member's uid. Shows what it was given and fetches nothing. Main
// thread only.
class MessageSeeAnswerViewController : public platform::ViewController,
                                       public platform::TableViewDataSource,
                                       public platform::TableViewDelegate {
  public:
    static constexpr auto kNibName = "MessageSeeAnswerViewController";

    MessageSeeAnswerViewController();
    [[gnu::cold]] static void registerNib();

    void setRevuver(const ModeYFRevuver& exchange) { revuver_ = exchange; }
    void setModeUser(const ModeYFUser& user) { modeUser_ = user; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void back();

    // The avatars a choice row shows: none, one in the second place, or both
    // (the member's first).
    struct ChoiceAvatars {
        bool show1 = false;
        bool show2 = false;
        QString image1;
        QString image2;
    };
    ChoiceAvatars avatarsFor(const ModeYFQuestion& question, const ModeYFAnswer& choice) const;

    bool isQuestionUid() const { return isQuestionUid_; }
    platform::TableView* tableView() const { return tableView_.get(); }

    int numberOfSections(platform::TableView&) override;
    int numberOfRows(platform::TableView&, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRow(platform::TableView& table,
                                                        const platform::IndexPath& path) override;
    double heightForRow(platform::TableView&, const platform::IndexPath&) override;
    double heightForHeader(platform::TableView&, int section) override;
    std::shared_ptr<platform::View> viewForHeader(platform::TableView&, int section) override;

  private:
    ModeYFRevuver revuver_;
    ModeYFUser modeUser_;
    QList<ModeYFQuestion> tableViewData_;
    bool isQuestionUid_ = false;
    std::shared_ptr<platform::TableView> tableView_;
};
