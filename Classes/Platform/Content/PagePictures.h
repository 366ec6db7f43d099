#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

namespace platform {

class PictureBudget;

// The pictures one page names, decoded on a thread of the pool (never on
// the main thread), in the page's turn of its screen's PictureBudget.
//
// Each name is read as WebView::resourcePicture reads it (a small "data:"
// picture or a bundle picture; nothing else is opened). Names whose bytes
// are the same picture share one decoding and one charge, however they are
// spelled. Every picture tried is charged to the budget, kept or refused:
// what its frame decodes to (at most what one picture may take) or its
// bytes, whichever is more; once the budget is spent no further picture is
// read. The charge is given back when this object is gone and its decoding
// has ended.
//
// Main thread: create, decode, destroy. The pictures arrive as a task of
// the main queue, never after this object is gone.
class PagePictures {
  public:
    // A picture decoded, in a format that becomes a pixmap without a copy,
    // and the keys of every name that shows it.
    struct Picture {
        QStringList keys;
        QImage image;
    };
    using Arrived = std::function<void(std::vector<Picture> pictures)>;
    // A name as the page's document asks for it, and the key it is known by.
    using Name = QPair<QString, QUrl>;

    explicit PagePictures(std::shared_ptr<PictureBudget> budget);
    ~PagePictures();
    PagePictures(const PagePictures&) = delete;
    PagePictures& operator=(const PagePictures&) = delete;

    // Decodes the pictures at `names`, in order; `arrived` gets those kept.
    void decode(QList<Name> names, Arrived arrived);
    // What this page's pictures have taken from the budget so far.
    qint64 charged() const;

    // The undecoded bytes of the picture a page names at `name`; empty for
    // an address that is not a small "data:" picture or a bundle picture.
    static QByteArray bytesOf(const QUrl& name);
    // The key of a name in a page's document.
    static QString keyOf(const QUrl& name) { return name.toString(QUrl::FullyEncoded); }

  private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace platform
