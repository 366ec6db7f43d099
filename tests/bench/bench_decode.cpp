// Decoding a 200-member list answer into records, against parsing the same
// bytes into a JSON document and nothing more. The program ends with the
// ratio of the two.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QJsonDocument>
#include <QString>

#include <cstdio>
#include <map>
#include <string>

#include "Models/ModeSearchItem.h"

namespace {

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

QByteArray listAnswer(int members) {
    QByteArray out =
        R"({"error":0,"error_reason":"","total_pages":9,"current_page":1,"per_page":200,)"
        R"("total_entries":1800,"list":[)";
    for (int i = 0; i < members; ++i) {
        if (i > 0)
            out += ',';
        out += QStringLiteral(
                   R"({"uid":"%1","nickname":"会员%1","small_avatar":"/upload/s/%1.jpg",)"
                   R"("big_avatar":"/upload/b/%1.jpg","age":%2,"height":"%3","income":"5000-8000",)"
                   R"("province":"广东","marriage":"未婚","personalities":"温柔,体贴",)"
                   R"("distance":"1.%4km","total_albums":%4,"created_at":1456660800,"called":0,)"
                   R"("isWriteLetter":false,"viewtype":1,"extra":{"a":[1,2]}})")
                   .arg(100000 + i)
                   .arg(18 + i % 30)
                   .arg(150 + i % 40)
                   .arg(i % 10)
                   .toUtf8();
    }
    out += "]}";
    return out;
}

const QByteArray& answer() {
    static const QByteArray bytes = listAnswer(200);
    return bytes;
}

void BM_BareJsonParse(benchmark::State& state) {
    for (auto _ : state) {
        QJsonDocument document = QJsonDocument::fromJson(answer());
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(state.iterations() * answer().size());
}
BENCHMARK(BM_BareJsonParse);

void BM_DecodeRecords(benchmark::State& state) {
    for (auto _ : state) {
        auto records = record::decodeBytes<MemberList>(answer());
        if (!records || records->list.size() != 200) {
            state.SkipWithError("the answer did not decode");
            break;
        }
        benchmark::DoNotOptimize(records);
    }
    state.SetBytesProcessed(state.iterations() * answer().size());
}
BENCHMARK(BM_DecodeRecords);

// Prints the runs and keeps each benchmark's time per iteration.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
            }
        }
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto parse = reporter.times.find("BM_BareJsonParse");
    const auto decode = reporter.times.find("BM_DecodeRecords");
    if (parse != reporter.times.end() && decode != reporter.times.end() && parse->second > 0) {
        std::printf("decode / bare parse: %.2fx (%zu bytes, 200 members)\n",
                    decode->second / parse->second, size_t(answer().size()));
    }
    benchmark::Shutdown();
    return 0;
}
