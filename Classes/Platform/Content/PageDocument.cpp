/*
 * Implements PageDocument: loadResource answers every picture from pictures_ by its key, or with
 * one empty image. While setHtml parses, it also records what the parse asked for. setPage reads
 * the page, collects the names it pictures (image fragments, then those recorded) and starts
 * PagePictures on them. showPictures installs what arrived as pixmaps and reads or marks the page
 * again. layOutCopy rebuilds an equal document from plain values on any thread and lays it out in
 * steps.
 */
#include "Platform/Content/PageDocument.h"

#include <QFont>
#include <QPixmap>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>

#include "Platform/Content/OffThreadLayout.h"
#include "Platform/Content/PictureBudget.h"
#include "Platform/Content/SteppedLayout.h"

namespace platform {

namespace {

// One transparent 1x1 image, made once, answers every picture not installed, so the engine never
// falls back on loading the name itself.
QImage refused() {
    static const QImage empty = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        return image;
    }();
    return empty;
}

}  // namespace

PageDocument::PageDocument() {
    // Qt's own fallback would read local files: nothing gets past
    // loadResource.
    setResourceProvider([](const QUrl&) { return QVariant(); });
}

PageDocument::~PageDocument() = default;

QVariant PageDocument::loadResource(int type, const QUrl& name) {
    if (type != QTextDocument::ImageResource) {
        return {};
    }
    const QString key = PagePictures::keyOf(name);
    if (const auto it = pictures_.constFind(key); it != pictures_.constEnd()) {
        return *it;
    }
    // Only names asked for during setHtml's parse are recorded: that is when a background is
    // taken, and later asks during layout are not wanted here.
    if (parsing_) {
        askedWhileParsing_.append({key, name});
    }
    return QVariant::fromValue(refused());
}

bool PageDocument::setPage(const QString& html, std::shared_ptr<PictureBudget> budget,
                           Arrived arrived) {
    // Dropping the old PagePictures first stops its decoding, and the old page's pictures never
    // arrive; clearing pictures_ makes the new parse see only the empty image.
    decoding_.reset();
    pictures_.clear();
    askedWhileParsing_.clear();
    html_ = html;
    // Held at a null page size before parsing, so setHtml does not lay the page out on the main
    // thread.
    holdUnlaid();
    parsing_ = true;
    setHtml(html);
    parsing_ = false;
    // Filled anew by namedPictures below with the recorded names that no image fragment uses.
    backgrounds_.clear();
    const QList<PagePictures::Name> names = namedPictures(backgrounds_);
    if (names.isEmpty()) {
        return false;
    }
    decoding_ = std::make_unique<PagePictures>(std::move(budget));
    decoding_->decode(names, std::move(arrived));
    return true;
}

void PageDocument::showPictures(std::vector<PagePictures::Picture> pictures) {
    install(std::move(pictures));
    holdUnlaid();
    // A background is taken while the page is read: only a page that kept
    // one is read again.
    const bool again = std::any_of(backgrounds_.begin(), backgrounds_.end(),
                                   [this](const QString& key) { return pictures_.contains(key); });
    if (again) {
        setHtml(html_);
    } else {
        // With no background among the new keys a read is not needed: marking the whole text dirty
        // has the next layout ask loadResource again and find the pixmaps.
        markContentsDirty(0, characterCount());
    }
}

void PageDocument::setPlainPage(const QString& text) {
    decoding_.reset();
    pictures_.clear();
    askedWhileParsing_.clear();
    backgrounds_.clear();
    html_.clear();
    holdUnlaid();
    setPlainText(text);
}

void PageDocument::cutPlainPage(int position) {
    QTextCursor cut(this);
    // characterCount counts the closing paragraph separator, so its last valid position is one
    // less; for "abc" (4), a position of 10 becomes 3 and the ellipsis is simply appended.
    cut.setPosition(std::clamp(position, 0, characterCount() - 1));
    cut.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cut.insertText(QString(QChar(0x2026)));
}

void PageDocument::holdUnlaid() {
    // Set only when a page size is held, so a document already unlaid is left alone.
    if (!pageSize().isNull()) {
        setPageSize(QSizeF(0, 0));
    }
}

QHash<QString, QImage> PageDocument::shownPictures() const {
    QHash<QString, QImage> images;
    for (auto it = pictures_.constBegin(); it != pictures_.constEnd(); ++it) {
        // Turned back into QImage so a Layout can carry them to a layout thread, where a pixmap
        // may not be used.
        images.insert(it.key(), it.value().value<QPixmap>().toImage());
    }
    return images;
}

QHash<QString, QImage> PageDocument::imagesOf(const std::vector<PagePictures::Picture>& arrived) {
    QHash<QString, QImage> images;
    for (const PagePictures::Picture& picture : arrived) {
        for (const QString& key : picture.keys) {
            // A picture with several keys goes in once under each, the image shared.
            images.insert(key, picture.image);
        }
    }
    return images;
}

void PageDocument::layOutCopy(const Layout& layout) {
    PageDocument copy;
    for (auto it = layout.pictures.constBegin(); it != layout.pictures.constEnd(); ++it) {
        // Stored as QImage, not pixmap, since the copy lives on the calling thread.
        copy.pictures_.insert(it.key(), QVariant::fromValue(it.value()));
    }
    QFont font;
    font.fromString(layout.font);
    if (!layout.families.isEmpty()) {
        // The families override the single family the string gave.
        font.setFamilies(layout.families);
    }
    copy.setDefaultFont(font);
    copy.setDocumentMargin(layout.margin);
    copy.setHtml(layout.html);
    // In steps, so that a layout past its deadline stops at the next one
    // instead of running to the end of a long page.
    SteppedLayout::layOut(copy, layout.width, [] { return OffThreadLayout::late(); });
}

qint64 PageDocument::pictureBytesCharged() const {
    return decoding_ ? decoding_->charged() : 0;
}

QList<PagePictures::Name> PageDocument::namedPictures(QStringList& backgrounds) const {
    QList<PagePictures::Name> names;
    QSet<QString> keys;
    for (QTextBlock block = begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat()) {
                continue;
            }
            // As the engine's picture handler names it.
            const QUrl url = QUrl::fromEncoded(format.toImageFormat().name().toUtf8());
            const QString key = PagePictures::keyOf(url);
            if (!keys.contains(key)) {
                keys.insert(key);
                names.append({key, url});
            }
        }
    }
    // Recorded names come after the image fragments and only when new. For a page with an image
    // "a" and a background "b", whose parse asked for both, "a" is skipped and "b" is added and
    // listed as a background.
    for (const PagePictures::Name& name : askedWhileParsing_) {
        if (!keys.contains(name.first)) {
            keys.insert(name.first);
            names.append(name);
            backgrounds.append(name.first);
        }
    }
    return names;
}

void PageDocument::install(std::vector<PagePictures::Picture> pictures) {
    for (PagePictures::Picture& picture : pictures) {
        // One pixmap per decoded picture, put under every key that shows it.
        const QVariant pixmap = QVariant::fromValue(QPixmap::fromImage(std::move(picture.image)));
        for (const QString& key : picture.keys) {
            pictures_.insert(key, pixmap);
        }
    }
}

}  // namespace platform
