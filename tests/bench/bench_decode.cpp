// Decoding a 200-member list answer into records, against parsing the same
// bytes into a JSON document and nothing more, with plain Chinese nicknames
// and with emoji in them (escaped as surrogate pairs, or as raw UTF-8). The
// program ends with the ratio of the two for each case.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QJsonDocument>
#include <QString>

#include <cstdio>
#include <map>
#include <string>

#include "Models/ModeSearchItem.h"

namespace {

// Record type that BM_DecodeRecords decodes the answer into. fields() appends this list's own JSON
// keys, each paired with the member it fills, to the tuple from ModeBase::fields(). The keys here
// match the header that listAnswer writes.
struct MemberList : ModeBase {
    int total_pages = 0;
    int current_page = 0;
    int per_page = 0;
    int total_entries = 0;
    QList<ModeSearchItem> list;
    static auto fields() {
        using R = MemberList;
        return std::tuple_cat(ModeBase::fields(),
                              std::make_tuple(record::field("total_pages", &R::total_pages),
                                              record::field("current_page", &R::current_page),
                                              record::field("per_page", &R::per_page),
                                              record::field("total_entries", &R::total_entries),
                                              record::field("list", &R::list)));
    }
};

// How the members' nicknames are written in the answer.
enum class Nicknames { Chinese, EscapedEmoji, RawEmoji };

// Writes a fixed page header, then `members` objects separated by commas. The arg chain fills
// every occurrence of the lowest marker first, so uid appears three times. Traced for i = 31: uid
// 100031, age 18 + 1 = 19, height 150 + 31 = 181, and %4 = 1, giving distance "1.1km" and
// total_albums 1.
QByteArray listAnswer(int members, Nicknames nicknames = Nicknames::Chinese) {
    QByteArray out =
        R"({"error":0,"error_reason":"","total_pages":9,"current_page":1,"per_page":200,)"
        R"("total_entries":1800,"list":[)";
    for (int i = 0; i < members; ++i) {
        if (i > 0)
            out += ',';
        // The three forms follow the enum order. Only the escaped form holds backslash escapes for
        // the JSON parser to turn back into text.
        const QString nickname = nicknames == Nicknames::EscapedEmoji
                                     ? QStringLiteral(R"(\u4f1a\u5458%1\ud83c\udf39)")
                                 : nicknames == Nicknames::RawEmoji ? QStringLiteral("会员%1🌹")
                                                                    : QStringLiteral("会员%1");
        // The nickname is spliced in after the numbered markers are filled. Its own %1 is filled
        // separately by nickname.arg.
        out += QStringLiteral(
                   R"({"uid":"%1","nickname":"NICK","small_avatar":"/upload/s/%1.jpg",)"
                   R"("big_avatar":"/upload/b/%1.jpg","age":%2,"height":"%3","income":"5000-8000",)"
                   R"("province":"广东","marriage":"未婚","personalities":"温柔,体贴",)"
                   R"("distance":"1.%4km","total_albums":%4,"created_at":1456660800,"called":0,)"
                   R"("isWriteLetter":false,"viewtype":1,"extra":{"a":[1,2]}})")
                   .arg(100000 + i)
                   .arg(18 + i % 30)
                   .arg(150 + i % 40)
                   .arg(i % 10)
                   .replace(QStringLiteral("NICK"), nickname.arg(100000 + i))
                   .toUtf8();
    }
    // Closes the list array and then the outer object.
    out += "]}";
    return out;
}

// The three answers are function-local statics. The first call builds all of them, whichever is
// asked for, so no benchmark's timed loop pays for building one. The returned references stay
// valid for the whole program.
const QByteArray& answer(Nicknames nicknames = Nicknames::Chinese) {
    static const QByteArray chinese = listAnswer(200);
    static const QByteArray escaped = listAnswer(200, Nicknames::EscapedEmoji);
    static const QByteArray raw = listAnswer(200, Nicknames::RawEmoji);
    return nicknames == Nicknames::EscapedEmoji ? escaped
           : nicknames == Nicknames::RawEmoji   ? raw
                                                : chinese;
}

// range(0) is cast straight to Nicknames, so the registered args 0, 1 and 2 must keep the enum's
// order. DoNotOptimize keeps each parsed document from being discarded.
void BM_BareJsonParse(benchmark::State& state) {
    const QByteArray& bytes = answer(Nicknames(state.range(0)));
    for (auto _ : state) {
        QJsonDocument document = QJsonDocument::fromJson(bytes);
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// Each iteration checks that all 200 members came through, so a decode that silently drops rows
// cannot look fast. The break after SkipWithError is needed to leave the timing loop.
void BM_DecodeRecords(benchmark::State& state) {
    const QByteArray& bytes = answer(Nicknames(state.range(0)));
    for (auto _ : state) {
        auto records = record::decodeBytes<MemberList>(bytes);
        if (!records || records->list.size() != 200) {
            state.SkipWithError("the answer did not decode");
            break;
        }
        benchmark::DoNotOptimize(records);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// 0: Chinese nicknames; 1: nicknames with escaped emoji; 2: with raw emoji.
BENCHMARK(BM_BareJsonParse)->Arg(0)->Arg(1)->Arg(2);
// Both benchmarks take the same three args, so main can pair their results by the "/0", "/1" and
// "/2" name suffixes.
BENCHMARK(BM_DecodeRecords)->Arg(0)->Arg(1)->Arg(2);

// Prints the runs and keeps each benchmark's time per iteration.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    // Prints as the console reporter would, then records only iteration runs that ran at least
    // once, which leaves out aggregate rows. A name reported twice keeps its last time.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
            }
        }
    }
    // Real time per iteration, keyed by full benchmark name, for example "BM_DecodeRecords/1".
    std::map<std::string, double> times;
};

}  // namespace

// A case is printed only when both of its benchmarks ran, since a filter may leave one out, and
// only when the parse time is above zero. For example, 2.4 decode against 0.8 parse prints 3.00x.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const char* cases[] = {"Chinese nicknames", "escaped emoji", "raw emoji"};
    for (int i = 0; i < 3; ++i) {
        const std::string arg = "/" + std::to_string(i);
        const auto parse = reporter.times.find("BM_BareJsonParse" + arg);
        const auto decode = reporter.times.find("BM_DecodeRecords" + arg);
        if (parse != reporter.times.end() && decode != reporter.times.end() && parse->second > 0) {
            std::printf("decode / bare parse, %s: %.2fx (%zu bytes, 200 members)\n", cases[i],
                        decode->second / parse->second, size_t(answer(Nicknames(i)).size()));
        }
    }
    benchmark::Shutdown();
    return 0;
}
