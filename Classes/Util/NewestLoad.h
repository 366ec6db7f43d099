#pragma once

// The loads of one list, one on its way at a time: each load gets a number,
// a new load supersedes any still on its way, and only the answer of the
// newest load is used (a superseded answer is dropped when it comes).
// Plain data, main thread only.
class NewestLoad {
  public:
    // Numbers a new load, which supersedes any on its way.
    int start() {
        loading_ = true;
        return ++newest_;
    }
    // Whether the answer of `load` is still wanted: it is the newest load,
    // which then is no longer on its way.
    bool end(int load) {
        if (load != newest_) {
            return false;
        }
        loading_ = false;
        return true;
    }
    // Whether the newest load is still on its way.
    bool isLoading() const { return loading_; }

  private:
    int newest_ = 0;
    bool loading_ = false;
};
