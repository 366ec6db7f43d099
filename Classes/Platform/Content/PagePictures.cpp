#include "Platform/Content/PagePictures.h"

#include <QFile>
#include <QHash>

#include <algorithm>
#include <atomic>

#include "Platform/Content/PictureBudget.h"
#include "Platform/Content/PictureHeader.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Views/Image.h"
#include "Platform/Views/WebView.h"

namespace platform {

struct PagePictures::State {
    explicit State(std::shared_ptr<PictureBudget> budget) : budget(std::move(budget)) {}
    ~State() { budget->giveBack(charged); }
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    void charge(qint64 bytes) {
        charged += bytes;
        budget->spend(bytes);
    }
    QImage decodeCharged(const QByteArray& bytes);
    std::vector<Picture> decodeAll(const QList<Name>& names);

    std::shared_ptr<PictureBudget> budget;
    std::atomic<qint64> charged{0};
    // Cleared when the page goes away: its decoding stops, its pictures are
    // not handed over.
    std::shared_ptr<std::atomic<bool>> wanted = std::make_shared<std::atomic<bool>>(true);
};

namespace {

// The pixels in the format a pixmap takes over as they are (premultiplied
// when they have an alpha channel), so showing them copies nothing on the
// main thread.
QImage shownFormat(QImage image) {
    const QImage::Format format =
        image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    return image.format() == format ? image : std::move(image).convertToFormat(format);
}

bool isData(const QUrl& name) {
    return name.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) == 0;
}

}  // namespace

QImage PagePictures::State::decodeCharged(const QByteArray& bytes) {
    DecodeBudget limits;
    limits.maxBytes = std::min(WebView::kMaxPictureBytes, budget->left());
    limits.maxFrames = 1;
    limits.proceed = [wanted = wanted] { return wanted->load(); };
    QImage image = Image::fromData(bytes, 1.0, limits).bitmap();
    if (!image.isNull()) {
        image = shownFormat(std::move(image));
    }
    const qint64 frame = std::min(PictureHeader::read(bytes).frameBytes(), limits.maxBytes);
    charge(std::max({qint64(image.sizeInBytes()), frame, qint64(bytes.size())}));
    return image;
}

std::vector<PagePictures::Picture> PagePictures::State::decodeAll(const QList<Name>& names) {
    std::vector<Picture> kept;
    QHash<QByteArray, int> seen;  // the bytes of each picture tried: where it is kept, or -1
    for (const Name& name : names) {
        if (!*wanted) {
            break;
        }
        // Once the budget is spent only a "data:" name (its bytes are the
        // page's own) is still read, to find a picture already kept.
        const bool spent = budget->left() <= 0;
        if (spent && !isData(name.second)) {
            continue;
        }
        const QByteArray bytes = bytesOf(name.second);
        if (bytes.isEmpty()) {
            continue;
        }
        if (const auto it = seen.constFind(bytes); it != seen.constEnd()) {
            if (*it >= 0) {
                kept[size_t(*it)].keys.append(name.first);
            }
            continue;
        }
        if (spent) {
            continue;
        }
        QImage image = decodeCharged(bytes);
        seen.insert(bytes, image.isNull() ? -1 : int(kept.size()));
        if (!image.isNull()) {
            kept.push_back(Picture{{name.first}, std::move(image)});
        }
    }
    return kept;
}

PagePictures::PagePictures(std::shared_ptr<PictureBudget> budget)
    : state_(std::make_shared<State>(std::move(budget))) {}

PagePictures::~PagePictures() {
    *state_->wanted = false;
}

qint64 PagePictures::charged() const {
    return state_->charged;
}

void PagePictures::decode(QList<Name> names, Arrived arrived) {
    std::shared_ptr<State> state = state_;
    PictureBudget& budget = *state->budget;
    budget.runInTurn([state = std::move(state), names = std::move(names),
                      arrived = std::move(arrived)]() mutable {
        std::vector<Picture> pictures = state->decodeAll(names);
        MainQueue::instance().post([wanted = state->wanted, pictures = std::move(pictures),
                                    arrived = std::move(arrived)]() mutable {
            if (*wanted) {
                arrived(std::move(pictures));
            }
        });
    });
}

QByteArray PagePictures::bytesOf(const QUrl& name) {
    if (isData(name)) {
        return WebView::dataPictureBytes(name.toString(QUrl::FullyEncoded));
    }
    // A bundle picture is named by a relative path without a scheme, a
    // query or a fragment; Bundle refuses names that climb out of it.
    if (!name.scheme().isEmpty() || !name.host().isEmpty() || name.hasQuery() ||
        name.hasFragment() || name.path().startsWith(QLatin1Char('/'))) {
        return {};
    }
    const QString path = Bundle::imagePath(name.path());
    if (path.isEmpty()) {
        return {};
    }
    QFile file(path);
    if (file.size() > WebView::kMaxBundlePictureFileBytes || !file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.read(WebView::kMaxBundlePictureFileBytes);
}

}  // namespace platform
