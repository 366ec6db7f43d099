#pragma once

#include <QHash>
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
// page names them. Main thread only.
class PageDocument : public QTextDocument {
  public:
    PageDocument();
    ~PageDocument() override;

    // Shows `html` in place of the page before (whose pictures are let go)
    // and starts decoding the pictures it names within `budget`; `shown`
    // runs once they are in and laid out. False (and `shown` never runs)
    // when the page names no picture.
    bool setPage(const QString& html, std::shared_ptr<PictureBudget> budget,
                 std::function<void()> shown);
    // What the page's pictures have taken from its budget so far.
    qint64 pictureBytesCharged() const;

  protected:
    QVariant loadResource(int type, const QUrl& name) override;

  private:
    // The pictures the page names: those of its picture elements in order,
    // then those its reading asked for (backgrounds, whose keys are added to
    // `backgrounds`).
    QList<PagePictures::Name> namedPictures(QStringList& backgrounds) const;
    void install(std::vector<PagePictures::Picture> pictures);

    QHash<QString, QVariant> pictures_;
    std::unique_ptr<PagePictures> decoding_;
    bool parsing_ = false;
    QList<PagePictures::Name> askedWhileParsing_;
};

}  // namespace platform
