#pragma once

// How the small profile editors report back to the screen that opened them.
// Every report is optional; an editor sends one only when its delegate is
// set. The editor refers to its delegate without owning it: the opener
// outlives the editor it opened (it is below it on the stack or presents it).
class ViewCloseDelegate {
  public:
    virtual ~ViewCloseDelegate() = default;
    // The avatar step is over (uploaded or skipped).
    virtual void onUploadAvatarFinished() {}
    // The nickname in the member record was changed.
    virtual void onUpdateNickNameFinished() {}
    // The monologue or the birthday in the member record was changed.
    virtual void onUpdateMonologueFinished() {}
    virtual void onClose() {}
};
