#pragma once

#include "datastore/Dm.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

// Sounds on the desktop. The message beep is the desktop's bell. Tones are written as a
// short wave and handed to the desktop's sound player (PulseAudio's or ALSA's, whichever is
// installed); tones asked for one after another play as one sound, in order. Where there is
// no player or no sound device nothing is heard and nothing is reported.
class GuiFeedback : public Feedback {
public:
    GuiFeedback();
    ~GuiFeedback() override;

    void Beep() override;
    void Tone(int hz, int ms) override;

    // Mono 16-bit PCM samples of a sine tone, faded in and out so that it does not click.
    static QByteArray ToneSamples(int hz, int ms);
    // A RIFF/WAVE file around the samples.
    static QByteArray Wave(const QByteArray& samples);
    // The players tried, in order, with the arguments that make them read a wave from stdin.
    static const QList<QStringList>& Players();
    // The first player on PATH; empty when there is none.
    static QStringList FindPlayer();

    static constexpr int SampleRate = 22050;

private:
    void Flush();

    QObject m_context; // owns the pending flush, so none outlives this object
    QByteArray m_pending;
    bool m_flushQueued = false;
};
