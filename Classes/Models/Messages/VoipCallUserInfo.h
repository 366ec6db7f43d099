#pragma once

#include <QString>

// A call-service number and the kind of call, as the voice-call screens
// would hand them on.
struct VoipCallUserInfo {
    QString voipNo;
    qint64 voipCallType = 0;
};
