#pragma once

#include <QString>

// Why recording, converting or playing a voice failed, carried as a value.
struct VoiceError {
    enum class Kind {
        NoRecording,    // the recording file is missing or cannot be read
        BadRecording,   // it is not a 16-bit stereo PCM recording, or is cut short
        EncoderFailed,  // the MP3 encoder refused the samples
        WriteFailed,    // the MP3 file cannot be written
        DeviceFailed,   // the microphone or the output could not be opened
    };
    Kind kind = Kind::NoRecording;
    QString description;
};
