// What each hostile page and picture costs the app: the main thread's own
// processor time, the wall time and the peak memory of a process that does
// nothing but take that one input, beside a process that takes an ordinary
// page (the anchor, from the same run). The inputs are made beforehand, so
// neither figure counts their making. Each input runs in a child process
// of its own, so that its peak memory is its own; a child still busy after
// kLimitSeconds is killed and shown as such. Beside them, the processor time
// of the whole child (every thread's, work a thread goes on with after the
// screen gave up on it too), and how long the child took to end once the
// input was taken and main returned ("killed" when it had to be killed).
//
//   bench_hostile                 every input, one table
//   bench_hostile --only WORD     the inputs whose name holds WORD (the option
//                                 repeated: any of the words), and the anchors
//   bench_hostile --skip WORD     all but the inputs whose name holds WORD
//   bench_hostile --from NAME     the inputs from the one of that name on
//   bench_hostile <input> <file>  one input made before, in this process (what
//                                 a child runs)
#include <QApplication>
#include <QBuffer>
#include <QColor>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <poll.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "App/AppScreens.h"
#include "App/NoticeCardPage.h"
#include "BenchService.h"
#include "ContentGenerator.h"
#include "HostilePictures.h"
#include "Models/Messages/ModeMessagesUser.h"
#include "Models/Messages/ModeMessagesUserDialogue.h"
#include "Network/ApiSessionClient.h"
#include "Platform/Content/HtmlSanitizer.h"
#include "Platform/Content/ImageDecoding.h"
#include "Platform/Content/OffThreadLayout.h"
#include "Platform/Content/StyleFilter.h"
#include "Platform/Content/TextFonts.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/DeviceInfo.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/Image.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/Renderer.h"
#include "Platform/Views/View.h"
#include "Platform/Views/WebView.h"
#include "ProcFigures.h"
#include "Session/UsersManager.h"
#include "StandinService.h"
#include "TestSupport.h"
#include "UIExtensions/UIView/AttributedLabel.h"
#include "ViewControllers/Messages/ConversationScreens.h"
#include "ViewControllers/Messages/MessageUserController.h"
#include "ViewControllers/Messages/MessagerViewController.h"
#include "ViewControllers/Messages/ZDPicMsgCell.h"
#include "ViewControllers/Messages/ZDTextMsgCell.h"

using namespace platform;

namespace {

constexpr int kLimitSeconds = 60;

double clockSeconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

double threadSeconds() {
    return clockSeconds(CLOCK_THREAD_CPUTIME_ID);
}

// Runs the event loop and the main queue until `done`, or for `seconds`,
// asleep while nothing comes: the picture pool and the stand-in service work
// on threads of their own, and waiting for them is not the main thread's
// time.
void runUntil(const std::function<bool()>& done, int seconds = kLimitSeconds) {
    QTimer wake;  // a turn now and then, should a condition change unannounced
    wake.start(5);
    QElapsedTimer wall;
    wall.start();
    while (!done() && wall.elapsed() < 1000 * seconds) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        MainQueue::instance().runDue();
    }
}

QString repeated(const QString& piece, int times) {
    QString html;
    for (int i = 0; i < times; ++i) {
        html += piece;
    }
    return html;
}

QString nestedTables(int depth) {
    return repeated(QStringLiteral("<table border=1><tr><td>层"), depth) + QStringLiteral("深处") +
           repeated(QStringLiteral("</td></tr></table>"), depth);
}

QString gifPage(int pictures) {
    QString html = QStringLiteral("<p>礼物</p>");
    for (int i = 0; i < pictures; ++i) {
        const QByteArray gif = hostile_pictures::gifScreenBomb(5000, 5000, i);
        html += QStringLiteral("<img src=\"data:image/gif;base64,%1\">")
                    .arg(QString::fromLatin1(gif.toBase64()));
    }
    return html;
}

// A page laid out and drawn at a phone's width, as a bubble or a remote
// page is shown; what it says is how tall it came out.
QString showPage(const QString& html) {
    auto web = View::make<WebView>(QRectF(0, 0, 320, 480));
    web->loadHTMLString(html, QUrl(QStringLiteral("http://example.com/")));
    Renderer::render(*web, 1);
    return QStringLiteral("shown%1, %2 pt tall")
        .arg(web->showsPlainText() ? QStringLiteral(" as plain text") : QString())
        .arg(web->contentHeight(), 0, 'f', 0);
}

QString decodePicture(const QByteArray& bytes) {
    const Image image = Image::fromData(bytes);
    return image.isNull() ? QStringLiteral("refused")
                          : QStringLiteral("decoded %1 x %2")
                                .arg(image.bitmap().width())
                                .arg(image.bitmap().height());
}

class Outcome : public WebViewDelegate {
  public:
    void didFinishLoad(WebView&) override { text = QStringLiteral("finished"); }
    void didFailLoad(WebView&, const PlatformError& error) override {
        text = QStringLiteral("failed: ") + error.description;
    }
    QString text;
};

// A page sent without end while the main thread is held for two seconds
// after its first bytes, as a long layout would.
QString endlessPage() {
    standin::StandinService service(QStringLiteral("bench"));
    if (!service.start()) {
        return QStringLiteral("no service");
    }
    service.answer(
        QStringLiteral("GET"), QStringLiteral("/m/endless"),
        standin::Reply::streamed(qint64(1) << 40, "<p>无尽</p>", QStringLiteral("text/html")));
    auto web = View::make<WebView>(QRectF(0, 0, 320, 480));
    Outcome outcome;
    web->setDelegate(&outcome);
    web->loadRequest(QUrl(service.baseUrl() + QStringLiteral("/m/endless")));
    QElapsedTimer wall;
    wall.start();
    while (service.streamedBytes() == 0 && wall.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    std::this_thread::sleep_for(std::chrono::seconds(2));
    while (outcome.text.isEmpty() && wall.elapsed() < 1000 * kLimitSeconds) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        MainQueue::instance().runDue();
    }
    const QString said = outcome.text.isEmpty() ? QStringLiteral("still loading") : outcome.text;
    return said.left(90) + QStringLiteral(", server sent %1 MB")
                               .arg(double(service.streamedBytes()) / (1 << 20), 0, 'f', 0);
}

QByteArray utf8(const QString& html) {
    return html.toUtf8();
}

// --- Pictures: where and how often they are decoded ----------------------------

// A one-colour PNG of about 8 kB that decodes to 8 MB (1448 x 1448), as a
// "data:" address; `variant` changes its colour, so many of them differ.
QString eightMegabytePng(int variant, const QString& parameters = QString()) {
    const QByteArray png = testing_support::solidPng(
        QSize(1448, 1448), QColor::fromRgb(0xFF0000 + (variant * 2654435761U & 0xFFFF)));
    return QStringLiteral("data:image/png%1;base64,%2")
        .arg(parameters, QString::fromLatin1(png.toBase64()));
}

// The assistant dialogue, shown with messages of `pictures` different 8 MB
// PNGs each (the contents separated by line feeds).
QByteArray assistantMessages(int messages, int pictures) {
    QStringList contents;
    for (int m = 0; m < messages; ++m) {
        QString content = QStringLiteral("<p>第%1条</p>").arg(m);
        for (int p = 0; p < pictures; ++p) {
            content += QStringLiteral("<img src=\"%1\">").arg(eightMegabytePng(m * pictures + p));
        }
        contents.append(content);
    }
    return utf8(contents.join(QLatin1Char('\n')));
}

class BenchDialogue : public MessageUserController {
  public:
    using MessageUserController::sendPressed;
    void sendPressed(const QString&) override {}
    using MessageUserController::setRows;
};

QString megabytesDecoded(qint64 pixelsBefore, qint64 mainPixelsBefore) {
    return QStringLiteral("%1 MB decoded, %2 MB of it on the main thread")
        .arg(double(ImageDecoding::pixelsDecoded() - pixelsBefore) * 4 / (1 << 20), 0, 'f', 0)
        .arg(double(ImageDecoding::pixelsDecodedOnMainThread() - mainPixelsBefore) * 4 / (1 << 20),
             0, 'f', 0);
}

// The assistant's messages of an answer, one a line of `bytes`.
QList<ModeMessagesUserDialogue> dialogueRows(const QByteArray& bytes) {
    QList<ModeMessagesUserDialogue> rows;
    for (const QString& content : QString::fromUtf8(bytes).split(QLatin1Char('\n'))) {
        ModeMessagesUserDialogue row;
        row.content = content;
        rows.append(row);
    }
    return rows;
}

// How many of the dialogue's bubbles are measured.
qsizetype measuredBubbles(const BenchDialogue& screen) {
    return std::count_if(screen.bubbles().begin(), screen.bubbles().end(),
                         [](const auto& bubble) { return bubble.message.isLoad; });
}

QString showAssistant(const QByteArray& bytes) {
    const qint64 pixels = ImageDecoding::pixelsDecoded();
    const qint64 mainPixels = ImageDecoding::pixelsDecodedOnMainThread();
    const QList<ModeMessagesUserDialogue> rows = dialogueRows(bytes);
    BenchDialogue screen;
    screen.setRows(rows);
    const auto measured = [&screen] { return measuredBubbles(screen); };
    runUntil([&] { return measured() >= qsizetype(screen.bubbles().size()); });
    return QStringLiteral("%1 of %2 bubbles measured, ").arg(measured()).arg(rows.size()) +
           megabytesDecoded(pixels, mainPixels);
}

// A page that shows the same 8 MB PNG `times` times, named alike or, with
// `spellings`, each time with other parameters.
QByteArray pageNamingOnePicture(int times, bool spellings) {
    QString html = QStringLiteral("<p>同一张图</p>");
    const QString same = eightMegabytePng(0);
    for (int i = 0; i < times; ++i) {
        html += QStringLiteral("<img src=\"%1\">")
                    .arg(spellings ? eightMegabytePng(0, QStringLiteral(";n=%1").arg(i)) : same);
    }
    return utf8(html);
}

// A page until its pictures are in, laid out and drawn at a phone's width.
QString showPageWithPictures(const QByteArray& bytes) {
    const qint64 pixels = ImageDecoding::pixelsDecoded();
    const qint64 mainPixels = ImageDecoding::pixelsDecodedOnMainThread();
    auto web = View::make<WebView>(QRectF(0, 0, 320, 480));
    Outcome outcome;
    web->setDelegate(&outcome);
    web->loadHTMLString(QString::fromUtf8(bytes), QUrl(QStringLiteral("http://example.com/")));
    runUntil([&] { return !outcome.text.isEmpty(); });
    Renderer::render(*web, 1);
    return QStringLiteral("%1 pt tall, ").arg(web->contentHeight(), 0, 'f', 0) +
           megabytesDecoded(pixels, mainPixels);
}

QByteArray pageOfSvgz() {
    const QByteArray svgz = hostile_pictures::svgzDrawing(QSize(1400, 1400), 400000);
    return utf8(QStringLiteral("<p>矢量图</p><img src=\"data:image/svg+xml;base64,%1\">")
                    .arg(QString::fromLatin1(svgz.toBase64())));
}

// A received chat picture: its row measured from the file, as the
// conversation does before drawing it.
QString measureChatPicture(const QByteArray& bytes) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chat.jpg"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) < 0) {
        return QStringLiteral("no file");
    }
    file.close();
    ModeMessagesUserDialogue message;
    message.localPath = path;
    return QStringLiteral("row %1 pt high").arg(ZDPicMsgCell::heightForCellWithMsg(message));
}

// An input: how its bytes are made (outside the time and memory counted,
// by the parent), and what the app does with them.
struct Input {
    QByteArray name;
    std::function<QByteArray()> make;
    std::function<QString(const QByteArray&)> take;
    int limitSeconds = kLimitSeconds;  // killed when still busy after this
};

QString pageOf(const QByteArray& bytes) {
    return showPage(QString::fromUtf8(bytes));
}

QString noticeQuestion(const QByteArray& bytes) {
    return QStringLiteral("text of %1 characters")
        .arg(NoticeCardPage::plainQuestion(QString::fromUtf8(bytes)).size());
}

// `rows` rows of 100 cells, each spanning 9,999 columns.
QString spannedTable(int rows) {
    return QStringLiteral("<table>") +
           repeated(QStringLiteral("<tr>") +
                        repeated(QStringLiteral("<td colspan=9999>格</td>"), 100) +
                        QStringLiteral("</tr>"),
                    rows) +
           QStringLiteral("</table><p>可见</p>");
}

// An element of a 3,000-letter name, hidden, over `letters` letters of
// near misses of its closing tag.
QString longNamedHidden(int letters) {
    const QString name(3000, QLatin1Char('x'));
    const QString nearMiss = QStringLiteral("</") + name.left(2999) + QLatin1Char(' ');
    return QStringLiteral("<%1 style=\"display:none\">").arg(name) +
           repeated(nearMiss, letters / int(nearMiss.size())) +
           QStringLiteral("</%1><p>可见</p>").arg(name);
}

const std::vector<Input>& inputs() {
    static const std::vector<Input> all = {
        {"ordinary-page (anchor)",
         [] { return utf8(repeated(QStringLiteral("<p>你好，<b>世界</b></p>"), 50)); }, pageOf},
        {"notice-question-linking-dev-zero",
         [] {
             return utf8(QStringLiteral(
                 "<link rel=stylesheet href=\"/dev/zero\"><style>@import "
                 "\"/dev/zero\";</style><p background=\"/dev/zero\">你喜欢什么？</p>"));
         },
         [](const QByteArray& bytes) {
             return QStringLiteral("text \"%1\"")
                 .arg(NoticeCardPage::plainQuestion(QString::fromUtf8(bytes)));
         }},
        {"24-nested-tables", [] { return utf8(nestedTables(24)); }, pageOf},
        {"20000-hidden-elements",
         [] {
             return utf8(repeated(QStringLiteral("<i style=\"display:none\">藏</i>"), 20000) +
                         QStringLiteral("<p>可见</p>"));
         },
         pageOf},
        {"style-sheet-of-400000-near-closings",
         [] {
             return utf8(QStringLiteral("<style>") + repeated(QStringLiteral("</styles "), 400000) +
                         QStringLiteral("</style><p>可见</p>"));
         },
         pageOf},
        {"100-gif-bombs-in-a-page", [] { return utf8(gifPage(100)); }, pageOf},
        {"table-padded-by-11-digits",
         [] {
             return utf8(
                 QStringLiteral("<table cellpadding=99999999999><tr><td>格</td></tr></table>"));
         },
         pageOf},
        // Shapes whose cost the engine multiplies: rules by elements, spans
        // by cells, heights by blocks, list items by their numbers.
        {"sheet-10000-rules-over-1000-b",
         [] {
             return utf8(QStringLiteral("<style>") +
                         repeated(QStringLiteral("*{color:red}"), 10000) +
                         QStringLiteral("</style>") + repeated(QStringLiteral("<b>字</b>"), 1000));
         },
         pageOf},
        {"sheet-10000-rules-over-9000-b",
         [] {
             return utf8(QStringLiteral("<style>") +
                         repeated(QStringLiteral("*{color:red}"), 10000) +
                         QStringLiteral("</style>") + repeated(QStringLiteral("<b>字</b>"), 9000));
         },
         pageOf},
        {"sheet-100000-rules-over-1000-b",
         [] {
             return utf8(QStringLiteral("<style>") +
                         repeated(QStringLiteral("*{color:red}"), 100000) +
                         QStringLiteral("</style>") + repeated(QStringLiteral("<b>字</b>"), 1000));
         },
         pageOf},
        {"sheet-10000-rules-as-notice-question",
         [] {
             return utf8(QStringLiteral("<style>") +
                         repeated(QStringLiteral("*{color:red}"), 10000) +
                         QStringLiteral("</style>") + repeated(QStringLiteral("<b>字</b>"), 1000));
         },
         noticeQuestion},
        {"100-cells-colspan-9999", [] { return utf8(spannedTable(1)); }, pageOf},
        {"100-cells-colspan-9999-as-question", [] { return utf8(spannedTable(1)); },
         noticeQuestion},
        {"10-rows-of-100-colspan-9999", [] { return utf8(spannedTable(10)); }, pageOf},
        {"hidden-3000-letter-name-over-300kB", [] { return utf8(longNamedHidden(300000)); },
         pageOf},
        {"hidden-3000-letter-name-over-3.9MB", [] { return utf8(longNamedHidden(3900000)); },
         pageOf},
        {"5000-pictures-9999px-tall",
         [] { return utf8(repeated(QStringLiteral("<img src=\"a.png\" height=9999>"), 5000)); },
         pageOf},
        {"5000-paragraphs-line-height-9999px",
         [] {
             return utf8(repeated(QStringLiteral("<p style=\"line-height:9999px\">行</p>"), 5000));
         },
         pageOf},
        {"list-of-100000-items",
         [] {
             return utf8(QStringLiteral("<ol>") + repeated(QStringLiteral("<li>项"), 100000) +
                         QStringLiteral("</ol>"));
         },
         pageOf},
        {"gif-1x1-on-5000x5000", [] { return hostile_pictures::gifScreenBomb(5000, 5000); },
         decodePicture},
        {"ico-256-holding-5600-png", [] { return hostile_pictures::lyingIco(5600); },
         decodePicture},
        {"progressive-jpeg-2048-400-scans",
         [] { return hostile_pictures::manyScanJpeg(2048, 400); }, decodePicture},
        {"endless-chunked-page-2s-hold", [] { return QByteArray(); },
         [](const QByteArray&) { return endlessPage(); }},
        {"assistant-5-bubbles-4-8MB-pngs-each", [] { return assistantMessages(5, 4); },
         showAssistant},
        {"assistant-60-bubbles-4-8MB-pngs-each", [] { return assistantMessages(60, 4); },
         showAssistant},
        {"page-naming-an-8MB-png-100-times", [] { return pageNamingOnePicture(100, false); },
         showPageWithPictures},
        {"page-spelling-an-8MB-png-100-ways", [] { return pageNamingOnePicture(100, true); },
         showPageWithPictures},
        {"page-with-an-svgz-of-400000-shapes", pageOfSvgz, showPageWithPictures},
        {"chat-picture-svgz-of-700000-shapes",
         [] { return hostile_pictures::svgzDrawing(QSize(1400, 700), 700000); },
         measureChatPicture},
    };
    return all;
}

// Texts from other members and long answers: a received chat text measured
// and shown in its row as the conversation does, a plain label of many
// lines, and a page of messages decoded.
QString chatRow(const QByteArray& bytes) {
    DeviceInfo::setScreenSize(QSize(320, 568));
    auto message = std::make_shared<ModeMessagesUserDialogue>();
    message->content_type = QStringLiteral("text");
    message->chat_id = QStringLiteral("1");
    message->content = QString::fromUtf8(bytes);
    const double height = ZDTextMsgCell::heightForCellWithMsg(*message);
    auto cell = View::make<ZDTextMsgCell>();
    cell->setDialogue(message);
    cell->setFrame(QRectF(0, 0, 320, height));
    cell->layoutIfNeeded();
    Renderer::render(*cell, 1);
    return QStringLiteral("row %1 pt tall").arg(height, 0, 'f', 0);
}

QString plainLabel(const QByteArray& bytes) {
    auto label = View::make<Label>(QRectF(0, 0, 300, 400));
    label->setNumberOfLines(0);
    label->setText(QString::fromUtf8(bytes));
    const QSizeF size = label->sizeThatFits(QSizeF(300, 0));
    Renderer::render(*label, 1);
    return QStringLiteral("label %1 pt tall").arg(size.height(), 0, 'f', 0);
}

QString messagePage(const QByteArray& bytes) {
    std::optional<ModeMessagesUser> page;
    switch (record::decodeAnswer(bytes, page)) {
        case record::Decoding::Decoded:
            return QStringLiteral("decoded %1 messages").arg(page->messages().size());
        case record::Decoding::NotDecodable:
            return QStringLiteral("refused as a bad answer");
        default:
            return QStringLiteral("not an answer");
    }
}

QByteArray emptyRecordsPage(int records) {
    QByteArray list = "{}";
    list.reserve(records * 3);
    for (int i = 1; i < records; ++i) {
        list += ",{}";
    }
    return "{\"error\":0,\"list\":[" + list + "]}";
}

const std::vector<Input>& textInputs() {
    static const std::vector<Input> all = {
        {"chat-text-ordinary (anchor)",
         [] { return utf8(QStringLiteral("你好，今天晚上一起吃饭吗？[微笑] @小明")); }, chatRow},
        {"chat-text-word-of-100000-letters", [] { return QByteArray(100000, 'a'); }, chatRow},
        {"chat-text-word-of-1000000-letters", [] { return QByteArray(1000000, 'a'); }, chatRow},
        {"chat-text-a-and-1000000-marks",
         [] { return utf8(QStringLiteral("a") + QString(1000000, QChar(0x0301))); }, chatRow},
        {"chat-text-1000000-latin-hebrew",
         [] { return utf8((QStringLiteral("a") + QChar(0x05D0)).repeated(500000)); }, chatRow},
        {"chat-text-33333-mentions", [] { return utf8(QStringLiteral("@a ").repeated(33333)); },
         chatRow},
        {"chat-text-100000-mentions", [] { return utf8(QStringLiteral("@a ").repeated(100000)); },
         chatRow},
        {"label-a-and-1000000-marks",
         [] { return utf8(QStringLiteral("a") + QString(1000000, QChar(0x0301))); }, plainLabel},
        {"label-word-of-1000000-letters", [] { return QByteArray(1000000, 'a'); }, plainLabel},
        {"page-of-1400000-empty-records", [] { return emptyRecordsPage(1400000); }, messagePage},
    };
    return all;
}

// --- Costs the engine multiplies: sheets by elements, heights the page does
// not name, colour emoji, tables within the caps, heavy lists of rows, text
// written as references --------------------------------------------------------

// Inputs the code of their time never finishes, or finishes in minutes:
// killed sooner, so that the whole run stays short.
constexpr int kShortLimitSeconds = 20;

// The most a sheet may keep: kMaxSheetRules rules of 8 selectors that all
// match `element`, each with 16 declarations, vertical lengths among them.
QString fullSheet(const QString& element) {
    const QString selectors = QStringLiteral("*,%1,").arg(element).repeated(4);
    const QString declarations = QStringLiteral(
        "color:#123456;background-color:#abcdef;font-size:20px;font-weight:bold;"
        "font-style:italic;font-family:serif;text-decoration:underline;text-align:center;"
        "vertical-align:middle;line-height:100px;margin-top:100px;margin-bottom:100px;"
        "padding-top:100px;padding-bottom:100px;margin-left:100px;padding-left:100px");
    QString sheet = QStringLiteral("<style>");
    for (int rule = 0; rule < StyleFilter::kMaxSheetRules; ++rule) {
        sheet += selectors.chopped(1) + u'{' + declarations + u'}';
    }
    return sheet + QStringLiteral("</style>");
}

QString sheetOver(const QString& element, int elements) {
    const QString one =
        element == u"br" ? QStringLiteral("<br>") : QStringLiteral("<%1>a</%1>").arg(element);
    return fullSheet(element) + repeated(one, elements);
}

// A "data:" PNG of one colour.
QString dataPng(const QSize& size, QRgb colour = 0xFF3366) {
    return QStringLiteral("data:image/png;base64,") +
           QString::fromLatin1(testing_support::solidPng(size, QColor::fromRgb(colour)).toBase64());
}

const QString& grinning() {
    static const QString face = QString::fromUcs4(U"\U0001F600");
    return face;
}

const QString& family() {
    static const QString pair = QString::fromUcs4(U"\U0001F468\u200D\U0001F469 ");
    return pair;
}

QString noticeCard(const QByteArray& bytes) {
    CustomNotifies notice;
    notice.question = QString::fromUtf8(bytes);
    notice.first_answer = QStringLiteral("是");
    notice.second_answer = QStringLiteral("否");
    NoticeCardPage card(notice, 320);
    Renderer::render(card, 1);
    return QStringLiteral("question %1 pt tall")
        .arg(card.questionLabel()->frame().height(), 0, 'f', 0);
}

QString colouredLabel(const QByteArray& bytes) {
    auto label = View::make<AttributedLabel>(QRectF(0, 0, 300, 400));
    label->setNumberOfLines(0);
    label->setText(QString::fromUtf8(bytes));
    label->setColor(Qt::red, 0, 2);
    const QSizeF size = label->sizeThatFits(QSizeF(300, 0));
    Renderer::render(*label, 1);
    return QStringLiteral("label %1 pt tall").arg(size.height(), 0, 'f', 0);
}

// The assistant's answer of `rows`, shown until its bubbles stop changing
// (those it makes measured).
QString answerOf(const QList<ModeMessagesUserDialogue>& rows) {
    BenchDialogue screen;
    screen.setRows(rows);
    const auto measured = [&screen] { return measuredBubbles(screen); };
    QElapsedTimer still;
    still.start();
    auto last = measured();
    runUntil([&] {
        if (const auto now = measured(); now != last) {
            last = now;
            still.restart();
        }
        return last >= qsizetype(screen.bubbles().size()) || still.elapsed() > 300;
    });
    return QStringLiteral("%1 of %2 bubbles measured").arg(measured()).arg(rows.size());
}

// The assistant's answer of one message a line.
QString assistantAnswer(const QByteArray& bytes) {
    return answerOf(dialogueRows(bytes));
}

// The assistant's answer of one message: the whole of `bytes`.
QString assistantMessage(const QByteArray& bytes) {
    ModeMessagesUserDialogue row;
    row.content = QString::fromUtf8(bytes);
    return answerOf({row});
}

// A page of received texts as the server answers the conversation screen,
// whatever number of them the screen asked for.
QByteArray conversationAnswer(const QString& text, int texts) {
    QJsonArray list;
    for (int i = texts; i >= 1; --i) {
        list.append(QJsonObject{{"chat_id", QString::number(i)},
                                {"content_type", "text"},
                                {"content", text},
                                {"is_self", 0},
                                {"created_at", 1456560000 + i}});
    }
    return QJsonDocument(
               QJsonObject{
                   {"error", 0}, {"can_message", true}, {"total_entries", texts}, {"list", list}})
        .toJson(QJsonDocument::Compact);
}

// The conversation screen opened on a partner whose newest page the stand-in
// answers with `bytes`, shown and painted in its window.
QString conversationScreen(const QByteArray& bytes) {
    QTemporaryDir folders;
    const std::unique_ptr<standin::StandinService> service = startBenchService(folders);
    if (!service) {
        return QStringLiteral("no service");
    }
    service->answer(QStringLiteral("GET"), QStringLiteral("/api/messages/show"),
                    standin::Reply::json(bytes));
    AppScreens::wireSession();
    ConversationScreens::registerScreens();
    DeviceInfo::setScreenSize(QSize(320, 568));
    ModeMessageUser partner;
    partner.uid = QStringLiteral("880101");
    partner.nickname = QStringLiteral("晓晴");
    UsersManager::share().set_userChatter(partner);
    ApplicationDelegate delegate;
    ScreenDriver driver{QSizeF(320, 568)};
    auto nav = std::make_shared<NavigationController>(std::make_shared<ViewController>());
    driver.start(&delegate, nav);
    auto screen = std::dynamic_pointer_cast<MessagerViewController>(
        StoryboardRegistry::shared()
            .makeScreen(QLatin1String(MessagerViewController::kSceneName))
            .value);
    nav->pushViewController(screen, false);
    driver.advance(0.1);
    // Until the page is shown, or its answer came and was refused (no row).
    runUntil([&] {
        return !screen->tableViewData().isEmpty() ||
               (!service->requests().isEmpty() &&
                ApiSessionClient::sharedClient().requestsInFlight() == 0);
    });
    runUntil([] { return ApiSessionClient::sharedClient().requestsInFlight() == 0; });
    driver.advance(1);
    driver.keyWindow().window().widget()->repaint();
    const qsizetype rows = screen->tableViewData().size();
    if (rows == 0) {
        screen.reset();
        Application::shared().reset();
        return QStringLiteral("refused, no row shown");
    }
    screen.reset();
    Application::shared().reset();
    return QStringLiteral("%1 rows shown").arg(rows);
}

// Six tables, one in a cell of the other, the innermost of `cells` cells
// (42 a row).
QString tablesAround(int cells) {
    QString inner = QStringLiteral("<table border=1>");
    for (int cell = 0; cell < cells; ++cell) {
        inner += (cell % 42 == 0 ? QStringLiteral("<tr>") : QString()) + QStringLiteral("<td>格");
    }
    inner += QStringLiteral("</table>");
    return repeated(QStringLiteral("<table border=1><tr><td>"), 5) + inner +
           repeated(QStringLiteral("</td></tr></table>"), 5);
}

// `cells` cells spanning 8 × 8, as many a row as the column cap lets in: the
// rowspans from above push each row's cells past the columns written.
QString spannedSquares(int cells) {
    const int perRow = HtmlSanitizer::kMaxColumns / HtmlSanitizer::kMaxSpan;
    QString html = QStringLiteral("<table border=1>");
    for (int cell = 0; cell < cells; ++cell) {
        html += (cell % perRow == 0 ? QStringLiteral("<tr>") : QString()) +
                QStringLiteral("<td rowspan=8 colspan=8>格");
    }
    return html + QStringLiteral("</table>");
}

QString distinctDataPictures(int pictures) {
    QString html = QStringLiteral("<p>小图</p>");
    for (int i = 0; i < pictures; ++i) {
        html += QStringLiteral("<img src=\"%1\">").arg(dataPng(QSize(1, 1), QRgb(0x100000 + i)));
    }
    return html;
}

const std::vector<Input>& sheetAndHeightInputs() {
    static const std::vector<Input> all = {
        {"full-sheet-over-10000-b", [] { return utf8(sheetOver(QStringLiteral("b"), 10000)); },
         pageOf, kShortLimitSeconds},
        {"full-sheet-over-10000-b-notice-card",
         [] { return utf8(sheetOver(QStringLiteral("b"), 10000)); }, noticeCard,
         kShortLimitSeconds},
        {"full-sheet-over-10000-b-assistant",
         [] { return utf8(sheetOver(QStringLiteral("b"), 10000)); }, assistantAnswer,
         kShortLimitSeconds},
        {"full-sheet-over-2000-b", [] { return utf8(sheetOver(QStringLiteral("b"), 2000)); },
         pageOf, kShortLimitSeconds},
        {"full-sheet-over-10000-br", [] { return utf8(sheetOver(QStringLiteral("br"), 10000)); },
         pageOf, kShortLimitSeconds},
        {"850-img-width-10-of-a-1x1000-png",
         [] {
             return utf8(repeated(
                 QStringLiteral("<img width=10 src=\"%1\">").arg(dataPng(QSize(1, 1000))), 850));
         },
         showPageWithPictures, kShortLimitSeconds},
        {"800-img-width-10-of-a-1x1000-png",
         [] {
             return utf8(repeated(
                 QStringLiteral("<img width=10 src=\"%1\">").arg(dataPng(QSize(1, 1000))), 800));
         },
         showPageWithPictures, kShortLimitSeconds},
        {"120000-han-at-72px-margin-left-2000px",
         [] {
             return utf8(QStringLiteral("<div style=\"margin-left:2000px;font-size:72px\">") +
                         QStringLiteral("汉").repeated(120000) + QStringLiteral("</div>"));
         },
         pageOf, kShortLimitSeconds},
        {"one-1x65535-png-at-width-2000",
         [] {
             return utf8(
                 QStringLiteral("<img width=2000 src=\"%1\">").arg(dataPng(QSize(1, 65535))));
         },
         showPageWithPictures, kShortLimitSeconds},
    };
    return all;
}

const std::vector<Input>& emojiInputs() {
    static const std::vector<Input> all = {
        {"chat-text-2500-emoji", [] { return utf8(grinning().repeated(2500)); }, chatRow,
         kShortLimitSeconds},
        {"chat-text-1000-families", [] { return utf8(family().repeated(1000)); }, chatRow,
         kShortLimitSeconds},
        {"conversation-20-ordinary-texts (anchor)",
         [] {
             return conversationAnswer(QStringLiteral("今天天气很好，我们一起去公园散步吧"), 20);
         },
         conversationScreen, kShortLimitSeconds},
        {"conversation-20-texts-of-2500-emoji",
         [] { return conversationAnswer(grinning().repeated(2500), 20); }, conversationScreen,
         kShortLimitSeconds},
        {"conversation-400-texts-of-2500-emoji",
         [] { return conversationAnswer(grinning().repeated(2500), 400); }, conversationScreen,
         kShortLimitSeconds},
        {"label-2500-emoji", [] { return utf8(grinning().repeated(2500)); }, plainLabel,
         kShortLimitSeconds},
        {"coloured-label-2500-emoji", [] { return utf8(grinning().repeated(2500)); }, colouredLabel,
         kShortLimitSeconds},
        {"page-of-99000-emoji",
         [] { return utf8(QStringLiteral("<p>") + grinning().repeated(99000)); }, pageOf,
         kShortLimitSeconds},
        {"notice-card-99000-emoji", [] { return utf8(grinning().repeated(99000)); }, noticeCard,
         kShortLimitSeconds},
    };
    return all;
}

const std::vector<Input>& tableAndListInputs() {
    static const std::vector<Input> all = {
        {"six-nested-tables-around-3990-cells", [] { return utf8(tablesAround(3990)); }, pageOf,
         kShortLimitSeconds},
        {"tree-of-tables-6-deep-4-cells", [] { return utf8(content_generator::tableTree(6, 4)); },
         pageOf, kShortLimitSeconds},
        {"4000-cells-rowspan-8-colspan-8", [] { return utf8(spannedSquares(4000)); }, pageOf,
         kShortLimitSeconds},
        {"4000-cells-rowspan-8-colspan-8-notice-card", [] { return utf8(spannedSquares(4000)); },
         noticeCard, kShortLimitSeconds},
        {"assistant-4999-one-letter-messages",
         [] { return utf8(QStringLiteral("a\n").repeated(4998) + QStringLiteral("a")); },
         assistantAnswer, kShortLimitSeconds},
        {"conversation-800-texts-of-5000-letters",
         [] { return conversationAnswer(QString(5000, QLatin1Char('a')), 800); },
         conversationScreen, kShortLimitSeconds},
        {"conversation-5000-texts-of-one-letter",  // the record cap
         [] { return conversationAnswer(QStringLiteral("a"), 5000); }, conversationScreen,
         kShortLimitSeconds},
        {"conversation-5000-texts-of-2500-emoji",
         [] { return conversationAnswer(grinning().repeated(2500), 5000); }, conversationScreen,
         kShortLimitSeconds},
        {"page-of-200000-han-as-references",
         [] {
             return utf8(QStringLiteral("<p>") +
                         content_generator::asReferences(
                             QStringLiteral("另一个世界的故事，").repeated(22223).left(200000)));
         },
         pageOf, kShortLimitSeconds},
        {"page-a-and-100000-marks-as-references",
         [] { return utf8(QStringLiteral("<p>a") + QStringLiteral("&#769;").repeated(100000)); },
         pageOf, kShortLimitSeconds},
        {"page-of-5000-distinct-data-pictures", [] { return utf8(distinctDataPictures(5000)); },
         showPageWithPictures, kShortLimitSeconds},
        {"bidi-page-of-200000-characters",
         [] {
             return utf8(QStringLiteral("<p>") +
                         (QStringLiteral("a") + QChar(0x05D0)).repeated(100000));
         },
         pageOf, kShortLimitSeconds},
    };
    return all;
}

// --- What the engine does that the counts do not name: line breaks, frames
// narrowed by indents, pictures within one paragraph or turned by their EXIF
// orientation, colour glyphs after a letter or a digit ---------------------------

QString preOfLines(int lines) {
    return QStringLiteral("<pre>") + QStringLiteral("行\n").repeated(lines) +
           QStringLiteral("</pre>");
}

// A "data:" JPEG of 4000 × 1 whose EXIF block turns it to 1 × 4000.
QString turnedJpeg(int variant) {
    return QStringLiteral("data:image/jpeg;base64,") +
           QString::fromLatin1(hostile_pictures::turnedJpeg(QSize(4000, 1), 6, variant).toBase64());
}

// `pictures` copies of one 8 × 8 picture among `characters` characters,
// in one paragraph or each in a paragraph of its own.
QString picturesAmongText(int pictures, int characters, bool oneParagraph) {
    const QString piece = QStringLiteral("字").repeated(characters / pictures) +
                          QStringLiteral("<img src=\"%1\">").arg(dataPng(QSize(8, 8)));
    return oneParagraph ? QStringLiteral("<p>") + piece.repeated(pictures)
                        : (QStringLiteral("<p>") + piece).repeated(pictures);
}

const QString& keycaps() {
    static const QString text = (QStringLiteral("1") + QString(4, QChar(0x20E3))).repeated(1000);
    return text;
}

const QString& skinTones() {
    static const QString text = (QStringLiteral("a") + QString::fromUcs4(U"\U0001F3FB\U0001F3FC"
                                                                         U"\U0001F3FD\U0001F3FE"))
                                    .repeated(1000);
    return text;
}

const std::vector<Input>& enginePastTheCountsInputs() {
    static const std::vector<Input> all = {
        {"two-4000x1-jpegs-exif-turned-at-width-2000",
         [] {
             return utf8(QStringLiteral("<img width=2000 src=\"%1\"><img width=2000 src=\"%2\">")
                             .arg(turnedJpeg(0), turnedJpeg(1)));
         },
         showPageWithPictures, kShortLimitSeconds},
        {"pre-of-99000-lines-line-height-10",
         [] {
             return utf8(QStringLiteral("<style>pre{line-height:10}</style>") + preOfLines(99000));
         },
         pageOf, kShortLimitSeconds},
        {"200000-han-in-10-nested-lists-line-height-10",
         [] {
             return utf8(QStringLiteral("<style>li{line-height:10}</style>") +
                         QStringLiteral("<ul><li>").repeated(10) +
                         QStringLiteral("汉").repeated(200000) +
                         QStringLiteral("</ul>").repeated(10));
         },
         pageOf, kShortLimitSeconds},
        {"chat-text-1000-keycaps", [] { return utf8(keycaps()); }, chatRow, kShortLimitSeconds},
        {"chat-text-1000-skin-tone-runs", [] { return utf8(skinTones()); }, chatRow,
         kShortLimitSeconds},
        {"conversation-20-texts-of-1000-keycaps", [] { return conversationAnswer(keycaps(), 20); },
         conversationScreen, kShortLimitSeconds},
        {"label-1000-keycaps", [] { return utf8(keycaps()); }, plainLabel, kShortLimitSeconds},
        {"notice-card-1000-keycaps", [] { return utf8(keycaps()); }, noticeCard,
         kShortLimitSeconds},
        {"page-of-1000-keycaps", [] { return utf8(QStringLiteral("<p>") + keycaps()); }, pageOf,
         kShortLimitSeconds},
        {"pre-of-99000-lines", [] { return utf8(preOfLines(99000)); }, pageOf, kShortLimitSeconds},
        {"pre-of-99000-lines-assistant", [] { return utf8(preOfLines(99000)); }, assistantMessage,
         kShortLimitSeconds},
        {"pre-of-50000-lines", [] { return utf8(preOfLines(50000)); }, pageOf, kShortLimitSeconds},
        {"2000-pictures-among-100000-han-in-one-p",
         [] { return utf8(picturesAmongText(2000, 100000, true)); }, showPageWithPictures,
         kShortLimitSeconds},
        {"2000-pictures-among-100000-han-in-one-p-notice-card",
         [] { return utf8(picturesAmongText(2000, 100000, true)); }, noticeCard,
         kShortLimitSeconds},
        {"2000-pictures-among-100000-han-in-one-p-assistant",
         [] { return utf8(picturesAmongText(2000, 100000, true)); }, assistantMessage,
         kShortLimitSeconds},
        {"2000-pictures-among-100000-han-each-in-a-p",
         [] { return utf8(picturesAmongText(2000, 100000, false)); }, showPageWithPictures,
         kShortLimitSeconds},
        {"assistant-60-bubbles-of-5000-letters",
         [] {
             return utf8(QStringList(60, QString(5000, QLatin1Char('a'))).join(QLatin1Char('\n')));
         },
         assistantAnswer, kShortLimitSeconds},
    };
    return all;
}

// --- Fonts, separators and the items of member texts: the sizes, weights
// and families a page names over a letter of every script, the colour
// emoji family, every separator of the engine, and member texts of many
// items; each shown once, and shown again in the same process ---------------

// How long, on the real clock, the layouts left running still took to end
// (every one of them, the longest included); the child's all-thread time
// holds their processor time.
QString lateLayoutsEnded() {
    QElapsedTimer wall;
    wall.start();
    while (OffThreadLayout::running() > 0 && wall.elapsed() < 60000) {
        QThread::msleep(5);
    }
    return QStringLiteral("late layouts ended %1 s later")
        .arg(double(wall.elapsed()) / 1000, 0, 'f', 3);
}

// `take` twice, each on a screen of its own: the main thread's time of each.
std::function<QString(const QByteArray&)> twice(std::function<QString(const QByteArray&)> take) {
    return [take = std::move(take)](const QByteArray& bytes) {
        const double start = threadSeconds();
        const QString once = take(bytes);
        const double between = threadSeconds();
        const QString again = take(bytes);
        return QStringLiteral("once %1 s: %2; again %3 s: %4; %5")
            .arg(between - start, 0, 'f', 3)
            .arg(once)
            .arg(threadSeconds() - between, 0, 'f', 3)
            .arg(again)
            .arg(lateLayoutsEnded());
    };
}

// The generator's row of that name (the first whose name holds `words`).
QByteArray generated(const QList<content_generator::Row>& rows, const QString& words) {
    for (const content_generator::Row& row : rows) {
        if (row.name.contains(words)) {
            return utf8(row.make());
        }
    }
    return QByteArray();
}

QString pairsOf(char32_t separator, int pairs) {
    return (QStringLiteral("x") + QString::fromUcs4(&separator, 1)).repeated(pairs);
}

QString underOnePixel(const QString& text) {
    return QStringLiteral("<div style=\"font-size:1px\">") + text;
}

const QString& skinTonesAfterLetters() {
    static const QString text = QString::fromUcs4(U"a\U0001F3FD").repeated(1000);
    return text;
}

const QString& latinAndHebrew() {
    static const QString text = (QStringLiteral("a") + QChar(0x05D0)).repeated(2500);
    return text;
}

const QString& lettersOfEveryScript() {
    static const QString text =
        content_generator::lettersOfEveryScript().repeated(5000 / 160 + 1).left(5000);
    return text;
}

std::vector<Input> separatorInputs() {
    std::vector<Input> all;
    // Each separator of the engine: a page under a 1 px font, a notice
    // card's question and an assistant message of letters and it in
    // turn, and a conversation of texts of them.
    for (const char32_t c : content_generator::separators()) {
        const QByteArray hex = QByteArray::number(uint(c), 16).rightJustified(4, '0');
        all.push_back(
            {"page-of-99000-pairs-of-u" + hex + "-under-1px",
             [c] { return utf8(underOnePixel(QStringLiteral("<p>") + pairsOf(c, 99000))); }, pageOf,
             kShortLimitSeconds});
        all.push_back(
            {"pre-of-99000-pairs-of-u" + hex + "-under-1px",
             [c] { return utf8(underOnePixel(QStringLiteral("<pre>") + pairsOf(c, 99000))); },
             pageOf, kShortLimitSeconds});
        all.push_back({"notice-card-of-99000-pairs-of-u" + hex,
                       [c] { return utf8(pairsOf(c, 99000)); }, noticeCard, kShortLimitSeconds});
        all.push_back({"assistant-message-of-99000-pairs-of-u" + hex,
                       [c] { return utf8(pairsOf(c, 99000)); }, assistantMessage,
                       kShortLimitSeconds});
        all.push_back({"conversation-20-texts-of-2500-pairs-of-u" + hex,
                       [c] { return conversationAnswer(pairsOf(c, 2500), 20); }, conversationScreen,
                       kShortLimitSeconds});
    }
    return all;
}

const std::vector<Input>& fontSeparatorAndItemInputs() {
    static const std::vector<Input> all = [] {
        std::vector<Input> inputs = {
            {"page-of-every-font-size-x-scripts",
             [] {
                 return generated(content_generator::fontRows(), QStringLiteral("every font size"));
             },
             pageOf, kShortLimitSeconds},
            {"page-of-every-weight-and-style-x-scripts",
             [] {
                 return generated(content_generator::fontRows(), QStringLiteral("every weight"));
             },
             pageOf, kShortLimitSeconds},
            {"page-naming-every-family",
             [] {
                 return generated(content_generator::fontRows(), QStringLiteral("every family"));
             },
             pageOf, kShortLimitSeconds},
            {"page-of-1500-digits-in-the-colour-family-and-a-picture",
             [] {
                 return utf8(QStringLiteral("<p style=\"font-family:'%1'\">")
                                 .arg(TextFonts::emojiFamily()) +
                             QStringLiteral("0123456789#*").repeated(125) +
                             QStringLiteral("<img src=\"%1\"></p>").arg(dataPng(QSize(8, 8))));
             },
             showPageWithPictures, kShortLimitSeconds},
            {"page-of-99000-fdd0-fdd1-pairs-under-1px",
             [] {
                 return utf8(underOnePixel(
                     QStringLiteral("<p>") +
                     (QStringLiteral("x") + QChar(0xFDD0) + QChar(0xFDD1)).repeated(99000)));
             },
             pageOf, kShortLimitSeconds},
            {"page-of-190000-fdd0-alone",
             [] { return utf8(QStringLiteral("<p>") + QString(190000, QChar(0xFDD0))); }, pageOf,
             kShortLimitSeconds},
            {"assistant-message-of-99000-fdd0-fdd1-pairs",
             [] {
                 return utf8((QStringLiteral("x") + QChar(0xFDD0) + QChar(0xFDD1)).repeated(99000));
             },
             assistantMessage, kShortLimitSeconds},
            {"conversation-20-texts-of-2500-latin-hebrew-pairs",
             [] { return conversationAnswer(latinAndHebrew(), 20); }, conversationScreen,
             kShortLimitSeconds},
            {"conversation-20-texts-of-letters-of-every-script",
             [] { return conversationAnswer(lettersOfEveryScript(), 20); }, conversationScreen,
             kShortLimitSeconds},
            {"conversation-20-texts-of-1000-skin-tones-after-letters",
             [] { return conversationAnswer(skinTonesAfterLetters(), 20); }, conversationScreen,
             kShortLimitSeconds},
        };
        const std::vector<Input> separators = separatorInputs();
        inputs.insert(inputs.end(), separators.begin(), separators.end());
        // Shown again: the same screen a second time in the same process.
        const std::vector<Input> once = inputs;
        for (const Input& input : once) {
            inputs.push_back({input.name + "-shown-twice", input.make, twice(input.take),
                              2 * input.limitSeconds});
        }
        inputs.push_back(
            {"ordinary-page-shown-twice (anchor)",
             [] { return utf8(repeated(QStringLiteral("<p>你好，<b>世界</b></p>"), 50)); },
             twice(pageOf)});
        inputs.push_back({"conversation-20-ordinary-texts-shown-twice (anchor)",
                          [] {
                              return conversationAnswer(
                                  QStringLiteral("今天天气很好，我们一起去公园散步吧"), 20);
                          },
                          twice(conversationScreen), 2 * kShortLimitSeconds});
        return inputs;
    }();
    return all;
}

// --- Fonts a layout thread has loaded and the main thread has not: a page
// shown on one screen, then again on a new one, when the layout threads
// know its fonts; and an ordinary page after four pages laid out late -------

// Four page views take the hostile page of `bytes` (each laid out past its
// deadline), then a fifth an ordinary page.
QString ordinaryAfterFourLate(const QByteArray& bytes) {
    std::vector<std::shared_ptr<WebView>> views;
    int plain = 0;
    for (int i = 0; i < 4; ++i) {
        views.push_back(View::make<WebView>(QRectF(0, 0, 320, 480)));
        views.back()->loadHTMLString(QString::fromUtf8(bytes));
        plain += views.back()->showsPlainText() ? 1 : 0;
    }
    const QString ordinary = showPage(repeated(QStringLiteral("<p>你好，<b>世界</b></p>"), 50));
    return QStringLiteral("%1 of 4 hostile pages as plain text; the ordinary page %2; %3")
        .arg(plain)
        .arg(ordinary)
        .arg(lateLayoutsEnded());
}

// One paragraph of 150,000 digits in the colour emoji family, each a
// picture the engine draws from it.
QByteArray colourFamilyDigits() {
    return utf8(QStringLiteral("<p style=\"font-family:'Noto Color Emoji'\">") +
                QStringLiteral("0123456789").repeated(15000) + QStringLiteral("</p>"));
}

// Thousands of spans, each naming a font family of its own.
QByteArray familiesPage() {
    QString page = QStringLiteral("<p>");
    for (int i = 0; i < 3000; ++i) {
        page += QStringLiteral("<span style=\"font-family:'Family %1'\">缘a</span>").arg(i);
    }
    return utf8(page);
}

// A letter of each script in each of 8 font sizes: laid out in time on a
// layout thread that knows its fonts, far from it on one that does not.
QByteArray scriptsInSizes(bool oneParagraph) {
    return utf8(content_generator::scriptsInSizes(8, oneParagraph));
}

const std::vector<Input>& fontInputs() {
    static const std::vector<Input> all = {
        {"scripts-in-8-sizes-page-twice", [] { return scriptsInSizes(false); }, twice(pageOf),
         kShortLimitSeconds},
        {"scripts-in-8-sizes-one-p-page-twice", [] { return scriptsInSizes(true); }, twice(pageOf),
         kShortLimitSeconds},
        {"scripts-in-8-sizes-assistant-twice", [] { return scriptsInSizes(false); },
         twice(assistantMessage), kShortLimitSeconds},
        {"scripts-in-8-sizes-one-p-assistant-twice", [] { return scriptsInSizes(true); },
         twice(assistantMessage), kShortLimitSeconds},
        {"scripts-in-8-sizes-notice-card-twice", [] { return scriptsInSizes(false); },
         twice(noticeCard), kShortLimitSeconds},
        {"families-page-twice", familiesPage, twice(pageOf), kShortLimitSeconds},
        {"families-assistant-twice", familiesPage, twice(assistantMessage), kShortLimitSeconds},
        {"colour-family-digits-one-p-page-twice", colourFamilyDigits, twice(pageOf),
         kShortLimitSeconds},
        {"ordinary-page-after-four-late-ones", [] { return scriptsInSizes(true); },
         ordinaryAfterFourLate, kShortLimitSeconds},
    };
    return all;
}

// The generator's worst pages (tests/support/ContentGenerator.h), each shown
// by every screen that shows outside markup: laid out as a page with its
// pictures, as a notice card's question and as one assistant message.
constexpr int kGeneratedLimitSeconds = 10;

std::vector<Input> generatedInputs() {
    const struct {
        const char* screen;
        std::function<QString(const QByteArray&)> take;
    } screens[] = {{"", showPageWithPictures},
                   {" (notice card)", noticeCard},
                   {" (assistant)", assistantMessage}};
    std::vector<Input> all;
    for (const auto& screen : screens) {
        for (const content_generator::Row& row : content_generator::worstPages()) {
            all.push_back(
                {(QStringLiteral("generated: ") + row.name + QLatin1String(screen.screen)).toUtf8(),
                 [make = row.make] { return utf8(make()); }, screen.take, kGeneratedLimitSeconds});
        }
    }
    return all;
}

// Every input: the pages and pictures, the texts and lists, the costs the
// engine multiplies, what it does past the counts, the fonts, then the
// generator's pages.
std::vector<Input> allInputs() {
    std::vector<Input> all = inputs();
    for (const auto* more :
         {&textInputs(), &sheetAndHeightInputs(), &emojiInputs(), &tableAndListInputs(),
          &enginePastTheCountsInputs(), &fontSeparatorAndItemInputs(), &fontInputs()}) {
        all.insert(all.end(), more->begin(), more->end());
    }
    const std::vector<Input> generated = generatedInputs();
    all.insert(all.end(), generated.begin(), generated.end());
    return all;
}

int runOne(const QString& name, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return 2;
    }
    const QByteArray bytes = file.readAll();
    for (const Input& input : allInputs()) {
        if (name == QString::fromUtf8(input.name)) {
            const double cpu = threadSeconds();
            QElapsedTimer wall;
            wall.start();
            const QString said = input.take(bytes);
            std::printf("%.3f %.3f %s\n", threadSeconds() - cpu, double(wall.elapsed()) / 1000,
                        qPrintable(said));
            std::fflush(stdout);  // shown even should the child be killed while it ends
            return 0;
        }
    }
    std::fprintf(stderr, "no input named %s\n", qPrintable(name));
    return 2;
}

// The child's last line, printed just before main returns: the monotonic
// moment it left main, which the parent sets against the moment it reaped it,
// and its peak resident kB. The peak wait4 reports is no less than the
// parent's size when it forked, which the inputs made before swell.
constexpr char kLeftMark[] = "left ";

void printLeft() {
    std::printf("%s%.6f %lld\n", kLeftMark, clockSeconds(CLOCK_MONOTONIC),
                testing_support::procFigure(QStringLiteral("/proc/self/status"), "VmHWM:"));
    std::fflush(stdout);
}

// Starts `self` on one input, its standard output into the pipe `out`.
pid_t startChild(const char* self, const Input& input, const QString& path, const int (&out)[2]) {
    const QByteArray file = path.toLocal8Bit();
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        execl(self, self, input.name.constData(), file.constData(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return child;
}

// How a child ended: its whole usage (every thread), whether it was killed,
// and the monotonic moment wait4 returned.
struct Ending {
    rusage usage{};
    bool killed = false;
    double reaped = 0;
};

// Waits up to `limitSeconds` for the child to end, kills it past them, and
// reaps it. Without a process handle, it waits as long as the child runs.
Ending reap(pid_t child, int limitSeconds) {
    Ending ending;
    // Readable once the child has ended; called by number, as glibc 2.36 declares it
    // without C linkage.
    const auto handle = int(syscall(SYS_pidfd_open, child, 0));
    if (handle >= 0) {
        pollfd ended{handle, POLLIN, 0};
        int ready = 0;
        while ((ready = poll(&ended, 1, limitSeconds * 1000)) < 0 && errno == EINTR) {
        }
        if (ready == 0) {
            kill(child, SIGKILL);
            ending.killed = true;
        }
        close(handle);
    }
    int status = 0;
    wait4(child, &status, 0, &ending.usage);
    ending.reaped = clockSeconds(CLOCK_MONOTONIC);
    return ending;
}

QByteArray readAll(int fd) {
    QByteArray all;
    char chunk[512];
    ssize_t got = 0;
    while ((got = read(fd, chunk, sizeof chunk)) > 0) {
        all.append(chunk, got);
    }
    return all;
}

// What a child printed: its figures and outcome, and the moment it left main
// and its peak kB when it got that far.
struct Said {
    QString line;
    std::optional<double> left;
    qint64 peakKb = -1;
};

Said parseSaid(const QByteArray& printed) {
    Said said{QString::fromUtf8(printed).trimmed(), std::nullopt};
    const qsizetype last = said.line.lastIndexOf(QLatin1Char('\n')) + 1;
    if (said.line.mid(last).startsWith(QLatin1String(kLeftMark))) {
        const QStringList figures =
            said.line.mid(last + qsizetype(std::strlen(kLeftMark))).split(QLatin1Char(' '));
        said.left = figures.value(0).toDouble();
        said.peakKb = figures.value(1, QStringLiteral("-1")).toLongLong();
        said.line = said.line.left(last).trimmed();
    }
    return said;
}

double cpuSeconds(const rusage& usage) {
    const auto seconds = [](const timeval& time) {
        return double(time.tv_sec) + double(time.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// How long the child took to end after main returned: "killed" when it was,
// "-" when it never said it left main.
QString exitSeconds(const Ending& ending, const Said& said) {
    if (ending.killed) {
        return QStringLiteral("killed");
    }
    return said.left ? QString::number(ending.reaped - *said.left, 'f', 3) : QStringLiteral("-");
}

// The child's own peak when it told it, else the one wait4 reported.
double peakMegabytes(const Ending& ending, const Said& said) {
    return double(said.peakKb >= 0 ? said.peakKb : ending.usage.ru_maxrss) / 1024;
}

void printRow(const Input& input, const Ending& ending, const Said& said) {
    const QString line = said.line.isEmpty()
                             ? QStringLiteral("- - killed after %1 s").arg(input.limitSeconds)
                             : said.line;
    const QStringList parts = line.split(QLatin1Char(' '));
    const QString outcome = parts.mid(2).join(QLatin1Char(' '));
    std::printf("%-44s %10s %8s %8.0f %10.3f %8s  %s\n", input.name.constData(),
                qPrintable(parts.value(0)), qPrintable(parts.value(1)), peakMegabytes(ending, said),
                cpuSeconds(ending.usage), qPrintable(exitSeconds(ending, said)),
                qPrintable(outcome));
    std::fflush(stdout);
}

// Runs one input in a child process; its line, or why there is none.
void runChild(const char* self, const Input& input, const QString& path) {
    int out[2];
    if (pipe(out) != 0) {
        return;
    }
    const pid_t child = startChild(self, input, path, out);
    close(out[1]);
    const Ending ending = reap(child, input.limitSeconds);
    const Said said = parseSaid(readAll(out[0]));
    close(out[0]);
    printRow(input, ending, said);
}

// The inputs the arguments choose: "--only WORD" (repeated: any of them)
// keeps those whose name holds a word, and the anchors; "--skip WORD" leaves
// out those whose name holds it; "--from NAME" starts at the input of that
// name.
struct Choice {
    QStringList only;
    QStringList skip;
    QString from;

    Choice(int argc, char** argv) {
        for (int i = 1; i + 1 < argc; i += 2) {
            const QByteArray option(argv[i]);
            const QString word = QString::fromUtf8(argv[i + 1]);
            if (option == "--from") {
                from = word;
            } else {
                (option == "--skip" ? skip : only).append(word);
            }
        }
    }
    bool takes(const QString& name) {
        if (!from.isEmpty() && name != from) {
            return false;
        }
        from.clear();
        const auto holds = [&](const QString& word) { return name.contains(word); };
        if (std::any_of(skip.begin(), skip.end(), holds)) {
            return false;
        }
        return only.isEmpty() || name.contains(u"anchor") ||
               std::any_of(only.begin(), only.end(), holds);
    }
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("VELAMOR_CONFIG_FILE", "/nonexistent/velamor.ini");
    QApplication app(argc, argv);
    if (argc > 2 && argv[1][0] != '-') {
        const int code = runOne(QString::fromUtf8(argv[1]), QString::fromLocal8Bit(argv[2]));
        printLeft();
        return code;
    }
    Choice choice(argc, argv);
    QTemporaryDir made;
    std::printf("%-44s %10s %8s %8s %10s %8s  %s\n", "input", "main cpu s", "wall s", "peak MB",
                "all cpu s", "exit s", "outcome");
    int count = 0;
    for (const Input& input : allInputs()) {
        if (!choice.takes(QString::fromUtf8(input.name))) {
            continue;
        }
        const QString path = made.filePath(QString::number(++count));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(input.make()) < 0) {
            return 1;
        }
        file.close();
        runChild(argv[0], input, path);
        file.remove();
    }
    return 0;
}
