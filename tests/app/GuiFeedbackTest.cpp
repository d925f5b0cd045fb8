/*
 * Checks the program's tones twice: as sample data wrapped in a wave header, and as the sound
 * handed to an external player. For the second part a small shell script named like the player is
 * put first on the search path and saves its input to a file, which is then compared byte for byte
 * with the expected wave.
 */
#include "support/TempDataDir.h"

#include "app/GuiFeedback.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <cmath>
#include <gtest/gtest.h>

namespace {
// Sign changes of the samples: twice the frequency times the duration, for a clean tone.
int ZeroCrossings(const QByteArray& samples) {
    // Reads 16-bit little-endian samples, two bytes a step. Zero samples are skipped and the last
    // real sign is kept, so +, 0, - counts as one crossing, not two or none.
    int crossings = 0;
    int sign = 0; // of the last sample that was not zero
    for (qsizetype i = 0; i + 1 < samples.size(); i += 2) {
        const qint16 v = qFromLittleEndian<qint16>(samples.constData() + i);
        const int s = (v > 0) - (v < 0);
        if (s != 0 && sign != 0 && s != sign)
            ++crossings;
        if (s != 0)
            sign = s;
    }
    return crossings;
}

// Points PATH at a folder for the test's life.
class PathScope {
public:
    explicit PathScope(const QString& path) : m_old(qgetenv("PATH")) {
        qputenv("PATH", path.toLocal8Bit());
    }
    // Runs on an early return from a failed assert too, so later tests get the old path back.
    ~PathScope() { qputenv("PATH", m_old); }

private:
    QByteArray m_old;
};
} // namespace

TEST(GuiFeedback, TonesAreWavesOfTheirPitchAndLength) {
    for (int hz : {1000, 250}) {
        const QByteArray samples = GuiFeedback::ToneSamples(hz, 100);
        // 100 ms is a tenth of the sample rate, at two bytes a sample.
        EXPECT_EQ(samples.size(), GuiFeedback::SampleRate / 10 * 2);
        // For 100 ms, 1000 Hz gives 200 crossings and 250 Hz gives 50; the margin of 2 covers the
        // ends of the wave.
        EXPECT_NEAR(ZeroCrossings(samples), 2 * hz / 10, 2) << hz;
    }
    const QByteArray wave = GuiFeedback::Wave(GuiFeedback::ToneSamples(1000, 100));
    ASSERT_EQ(wave.size(), 44 + GuiFeedback::SampleRate / 10 * 2);
    EXPECT_EQ(wave.left(4), "RIFF");
    EXPECT_EQ(wave.mid(8, 8), "WAVEfmt ");
    // The size at offset 4 leaves out the first 8 bytes, the one at 40 the whole 44-byte header.
    EXPECT_EQ(qFromLittleEndian<quint32>(wave.constData() + 4), quint32(wave.size() - 8));
    EXPECT_EQ(qFromLittleEndian<quint32>(wave.constData() + 24), quint32(GuiFeedback::SampleRate));
    EXPECT_EQ(qFromLittleEndian<quint32>(wave.constData() + 40), quint32(wave.size() - 44));
}

TEST(GuiFeedback, TheTwoTonesGoToTheDesktopsPlayerAsOneSound) {
    TempDataDir dir;
    {
        // No player on the path: there is nothing to hand the sound to.
        PathScope none(dir.Path());
        EXPECT_TRUE(GuiFeedback::FindPlayer().isEmpty());
    }
    const QString heard = dir.File("heard.wav");
    {
        // A stand-in for PulseAudio's player that keeps what it was given.
        QFile player(dir.File("paplay"));
        ASSERT_TRUE(player.open(QIODevice::WriteOnly));
        // The script writes to a .part file and renames it when done, so once the final name
        // exists its content is complete.
        player.write(QStringLiteral("#!/bin/sh\ncat > '%1.part' && mv '%1.part' '%1'\n")
                         .arg(heard)
                         .toUtf8());
        player.close();
        player.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                              QFileDevice::ExeOwner);
    }
    // The script's folder comes first so that it wins over an installed player; the system folders
    // are still needed for its cat and mv.
    PathScope path(dir.Path() + QStringLiteral(":/usr/bin:/bin"));
    ASSERT_FALSE(GuiFeedback::FindPlayer().isEmpty());
    EXPECT_EQ(QFileInfo(GuiFeedback::FindPlayer().first()).fileName(), "paplay");

    GuiFeedback feedback;
    feedback.Tone(1000, 100);
    feedback.Tone(250, 100);
    QElapsedTimer t;
    t.start();
    // Bounded at ten seconds: if the file never comes, the open below fails instead of the test
    // hanging.
    while (!QFile::exists(heard) && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QFile file(heard);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray wave = file.readAll();
    const QByteArray first = GuiFeedback::ToneSamples(1000, 100);
    const QByteArray second = GuiFeedback::ToneSamples(250, 100);
    // One header over both sample runs: two separate sounds would not compare equal.
    EXPECT_EQ(wave, GuiFeedback::Wave(first + second));
}
