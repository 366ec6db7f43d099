#include "ViewControllers/Discovery/FatePages.h"

#include <algorithm>

#include "Models/Discovery/ModeSearchResult.h"
#include "Network/HttpClientUtil.h"
#include "Platform/Core/BoundTo.h"
#include "Platform/Screens/ProgressOverlay.h"
#include "Platform/Screens/ViewController.h"

namespace FatePages {

void next(platform::ViewController& screen, int& currentPage, int perPage,
          std::function<void(QList<ModeSearchItem>)> completion, std::function<void()> failed) {
    const int page = currentPage < 1 ? 1 : currentPage + 1;
    Parameters parameters;
    parameters.insert(QStringLiteral("page"), QString::number(page));
    parameters.insert(QStringLiteral("per_page"), QString::number(perPage));
    std::shared_ptr<ProgressOverlay> box = ProgressOverlay::showOn(screen.view().get(), true);
    HttpClientUtil::getFate(
        parameters,
        platform::boundTo(&screen,
                          [&currentPage, box, page, completion = std::move(completion),
                           failed = std::move(failed)](std::optional<ModeSearchResult> answer,
                                                       std::optional<ApiError> error) {
                              box->hide(true);
                              box->removeFromView();
                              if (error) {
                                  if (failed) {
                                      failed();
                                  }
                                  return;
                              }
                              currentPage = std::max(currentPage, page);
                              completion(answer ? answer->list : QList<ModeSearchItem>());
                          }));
}

void next(platform::ViewController& screen, int& currentPage, int perPage, bool& onItsWay,
          std::function<void(QList<ModeSearchItem>)> completion) {
    if (onItsWay) {
        return;
    }
    onItsWay = true;
    next(
        screen, currentPage, perPage,
        [&onItsWay, completion = std::move(completion)](QList<ModeSearchItem> members) {
            onItsWay = false;
            completion(std::move(members));
        },
        [&onItsWay] { onItsWay = false; });
}

}  // namespace FatePages
