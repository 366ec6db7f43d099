#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextDocument>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

#include "Platform/Content/PagePictures.h"

namespace platform {

class PictureBudget;

// The text document of a page, and of every text from outside that becomes
// a document. It never opens what a text names: a style sheet never, a
// picture only as PagePictures reads it (a bundle picture or a small "data:"
// picture), decoded on the pool for the page view that asks for it with
// setPage. Until then, and for every name refused, a picture is an empty
// one (never nothing: with nothing the rich-text engine would load the name
// from the disk itself), so a document that only lays out text (a label, a
// plain-text reading) decodes no picture at all.
//
// A page's pictures are shown as pixmaps made once, however many times the
// page names them. A page, its pictures and its plain text are put in
// without being laid out (the document is held at a null page size): the
// page view lays them out in steps within its deadline (SteppedLayout).
// Main thread only, but for layOutCopy.
class PageDocument : public QTextDocument {
  public:
    using Arrived = std::function<void(std::vector<PagePictures::Picture> pictures)>;

    PageDocument();
    ~PageDocument() override;

    // Shows `html` in place of the page before (whose pictures are let go)
    // and starts decoding the pictures it names within `budget`; `arrived`
    // gets them once they are in, before they are shown (showPictures shows
    // them). False (and `arrived` never runs) when the page names no
    // picture.
    bool setPage(const QString& html, std::shared_ptr<PictureBudget> budget, Arrived arrived);
    // Lays the page out again with the pictures that arrived for it.
    void showPictures(std::vector<PagePictures::Picture> pictures);
    // Shows `text` as plain text in place of the page; its pictures are let
    // go and those on their way never arrive.
    void setPlainPage(const QString& text);
    // Keeps the plain text before `position` and ends it with an ellipsis.
    void cutPlainPage(int position);
    // What the page's pictures have taken from its budget so far.
    qint64 pictureBytesCharged() const;

    // How a page view lays a page out: its text and the pictures shown in
    // it (images by their keys; any thread may read them).
    struct Layout {
        QString html;
        // The font as QFont::toString writes it, and its families: the font
        // is made anew on the thread that lays the copy out.
        QString font;
        QStringList families;
        double margin = 0;
        double width = 0;
        QHash<QString, QImage> pictures;
    };
    // The pictures shown in the page, by their keys.
    QHash<QString, QImage> shownPictures() const;
    // The pictures of `arrived` by their keys.
    static QHash<QString, QImage> imagesOf(const std::vector<PagePictures::Picture>& arrived);
    // Lays out a document made on the calling thread as `layout` says, as a
    // page view's own document would be laid out: any thread.
    static void layOutCopy(const Layout& layout);

  protected:
    QVariant loadResource(int type, const QUrl& name) override;

  private:
    // The pictures the page names: those of its picture elements in order,
    // then those its reading asked for (backgrounds, whose keys are added to
    // `backgrounds`).
    QList<PagePictures::Name> namedPictures(QStringList& backgrounds) const;
    void install(std::vector<PagePictures::Picture> pictures);
    void holdUnlaid();

    QHash<QString, QVariant> pictures_;
    QString html_;
    QStringList backgrounds_;
    std::unique_ptr<PagePictures> decoding_;
    bool parsing_ = false;
    QList<PagePictures::Name> askedWhileParsing_;
};

}  // namespace platform
