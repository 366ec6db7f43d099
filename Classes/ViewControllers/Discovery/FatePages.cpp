/*
 * Fetches the next page of members for a discovery screen. next builds the page and per_page
 * parameters, shows a loading box and starts a load in the screen's loads. It then hands the
 * answer's list to completion. nextOneAtATime adds a guard that skips the call while a load is
 * still on its way.
 */
#include "ViewControllers/Discovery/FatePages.h"

#include <algorithm>

#include "Models/Discovery/ModeSearchResult.h"
#include "Network/HttpClientUtil.h"
#include "Platform/Core/BoundTo.h"
#include "Platform/Screens/ProgressOverlay.h"
#include "Platform/Screens/ViewController.h"

namespace FatePages {

void next(platform::ViewController& screen, Loads& loads, int& currentPage, int perPage,
          std::function<void(QList<ModeSearchItem>)> completion, std::function<void()> failed) {
    // The page is 1 when nothing has been loaded (a counter of 0 or below), otherwise the one
    // after: a counter of 3 asks for page 4.
    const int page = currentPage < 1 ? 1 : currentPage + 1;
    Parameters parameters;
    parameters.insert(QStringLiteral("page"), QString::number(page));
    parameters.insert(QStringLiteral("per_page"), QString::number(perPage));
    std::shared_ptr<ProgressOverlay> box = ProgressOverlay::showOn(screen.view().get(), true);
    const auto load = loads.start();
    HttpClientUtil::getFate(
        load, parameters,
        platform::boundTo(
            &screen, [&loads, &currentPage, box, load, page, completion = std::move(completion),
                      failed = std::move(failed)](std::optional<ModeSearchResult> answer,
                                                  std::optional<ApiError> error) {
                // The box is removed before the newest-load check, so a superseded answer still
                // clears its own box.
                box->hide(true);
                box->removeFromView();
                if (!loads.end(load)) {
                    return;  // a newer load deals
                }
                if (error) {
                    if (failed) {
                        failed();
                    }
                    return;
                }
                // max keeps the counter from moving backwards. An answer with neither a list nor
                // an error still counts as the page and delivers an empty list.
                currentPage = std::max(currentPage, page);
                completion(answer ? answer->list : QList<ModeSearchItem>());
            }));
}

void nextOneAtATime(platform::ViewController& screen, Loads& loads, int& currentPage, int perPage,
                    std::function<void(QList<ModeSearchItem>)> completion) {
    if (loads.isLoading()) {
        return;
    }
    next(screen, loads, currentPage, perPage, std::move(completion));
}

}  // namespace FatePages
