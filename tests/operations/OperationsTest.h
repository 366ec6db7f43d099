#pragma once

// What the operation tests share: a probe that stands in for a caller's
// completion, and a fixture on the stand-in service.

#include <QString>
#include <QStringList>

#include <optional>

#include "Network/ApiSessionClient.h"
#include "Network/HttpClientUtil.h"
#include "TestSupport.h"

// Every request of these tests is answered with this body unless a test says
// otherwise; each record type reads what it has of it.
inline const QByteArray kAnswer =
    QByteArrayLiteral(R"({"error":-7,"error_reason":"原因","total_pages":7})");

// Records what the completion of one call received.
struct Probe {
    int calls = 0;
    bool hasRecord = false;
    std::optional<ApiError> error;
    // True when the record read kAnswer: -7 into error, "原因" into
    // error_reason and 7 into total_pages, for the fields the record has.
    bool readAnswer = false;

    // A completion for records of type R. It converts to exactly
    // Completion<R>, so an operation whose record type is another one does not
    // compile with it.
    template <typename R>
    struct Taker {
        Probe* probe;
        operator HttpClientUtil::Completion<R>() const {
            Probe* p = probe;
            return [p](std::optional<R> record, std::optional<ApiError> error) {
                ++p->calls;
                p->hasRecord = record.has_value();
                p->error = std::move(error);
                if (record) {
                    p->readAnswer = reads(*record);
                }
            };
        }
    };
    template <typename R>
    Taker<R> take() {
        return Taker<R>{this};
    }

    template <typename R>
    static bool reads(const R& r) {
        bool read = false;
        bool ok = true;
        if constexpr (requires { r.error; }) {
            read = true;
            ok = ok && r.error == -7;
        }
        if constexpr (requires { r.error_reason; }) {
            read = true;
            ok = ok && r.error_reason == QStringLiteral("原因");
        }
        if constexpr (requires { r.total_pages; }) {
            read = true;
            ok = ok && r.total_pages == 7;
        }
        return read && ok;
    }
};

class OperationsTest : public ServiceTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Forgets the session id header the shared client kept from earlier
    // requests, then runs with the given session id.
    static void startSession(const QString& sid);
    // Waits until the probe's completion ran (or a while passed).
    static bool waitFor(const Probe& probe, int calls = 1);
    // The address of a port where nothing listens.
    static QString refusedBaseUrl();
};
