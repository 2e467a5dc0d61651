// Fault injection for recordings: what a busy machine does to the radio's
// pipeline, made to happen on a quiet one. The tuner's audio is held back
// for a while (its thread gets no processor), or the recording's encoder
// takes longer for each buffer than the buffer lasts.
#pragma once

typedef struct _GstElement GstElement;

namespace radio_test {

// The next buffer of tuner audio reaches the pipeline's tee `ms` late, and
// those after it queue up behind it.
void StallTunerAudioOnce(GstElement* pipeline, int ms);

// The running recording's encoder spends `ms` on every buffer it takes.
void SlowRecordingEncoder(GstElement* pipeline, int ms);

}  // namespace radio_test
