#pragma once

// The page count of a paged gift answer: the shop names it "total_page", the
// lists "total_pages"; whichever is given counts.
template <typename Page>
int giftPageCount(const Page& page) {
    return page.total_pages > 0 ? page.total_pages : page.total_page;
}
