#pragma once

#include <QString>

namespace standin {

class StandinService;

// The demo answers the local run, the screenshot tool and end-to-end tests
// serve: every "routes*.json" file of the folder (read in name order, so a
// later file can replace an earlier route) maps "METHOD /path" to a JSON file
// of the folder, to an HTML page of the folder (a file ending in ".html",
// answered as text/html) or to an inline object, or to a list of cases
// [{"when": {"param": "value", ...}, "answer": <file or object>}, ...] of
// which the first whose parameters all match answers (a case without "when"
// matches every request); GET /avatars/<n>.png answers a
// generated avatar picture and GET /gifts/<n>.png a generated gift picture; anything else answers
// {"error":0}. Returns the number of routes read; a file that is not a JSON object is skipped and
// reported on standard error.
int installDemoData(StandinService& service, const QString& folder);
int installDemoData(StandinService& service);  // the demo folder of this checkout

// The demo folder of this checkout.
QString defaultDemoFolder();

}  // namespace standin
