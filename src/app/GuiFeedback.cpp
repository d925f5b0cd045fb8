/*
 * Turns tones into sound by piping a wave to an external player. Tone appends samples to m_pending
 * and queues a single Flush, which runs when control returns to the event loop and sends all that
 * was gathered as one wave. m_context owns both the pending call and the player processes, so
 * neither outlives the object.
 */
#include "app/GuiFeedback.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QtEndian>
#include <cmath>

namespace {
void PutLe32(QByteArray& out, quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}
void PutLe16(QByteArray& out, quint16 v) {
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}
} // namespace

GuiFeedback::GuiFeedback() = default;
// Each player gets up to a second; one still running then is killed when m_context destroys its
// QProcess.
GuiFeedback::~GuiFeedback() {
    // A sound still playing at the end is let finish rather than cut off.
    for (QProcess* p : m_context.findChildren<QProcess*>())
        p->waitForFinished(1000);
}

void GuiFeedback::Beep() {
    QApplication::beep();
}

QByteArray GuiFeedback::ToneSamples(int hz, int ms) {
    // 100 ms gives 22050 * 100 / 1000 = 2205 samples, or 4410 bytes; a negative length counts as 0
    // and gives no samples.
    const int count = SampleRate * qMax(0, ms) / 1000;
    // Normally 22050 / 200 = 110 samples. Half the count is the limit so that the two fades of a
    // very short tone never overlap.
    const int fade = qMin(count / 2, SampleRate / 200); // 5 ms
    QByteArray out;
    out.reserve(count * 2);
    for (int i = 0; i < count; ++i) {
        double gain = 0.5;
        if (fade > 0 && i < fade)
            gain *= double(i) / fade;
        else if (fade > 0 && i >= count - fade)
            gain *= double(count - 1 - i) / fade;
        const double v = gain * std::sin(2.0 * M_PI * hz * i / SampleRate);
        PutLe16(out, quint16(qint16(std::lround(v * 32767.0))));
    }
    return out;
}

QByteArray GuiFeedback::Wave(const QByteArray& samples) {
    QByteArray out;
    out.append("RIFF", 4);
    // Counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk, 8 for the data
    // header, then the samples.
    PutLe32(out, quint32(36 + samples.size()));
    out.append("WAVEfmt ", 8);
    PutLe32(out, 16);             // format chunk size
    PutLe16(out, 1);              // PCM
    PutLe16(out, 1);              // mono
    PutLe32(out, SampleRate);     // samples a second
    PutLe32(out, SampleRate * 2); // bytes a second
    PutLe16(out, 2);              // bytes a sample
    PutLe16(out, 16);             // bits a sample
    out.append("data", 4);
    PutLe32(out, quint32(samples.size()));
    out.append(samples);
    return out;
}

const QList<QStringList>& GuiFeedback::Players() {
    static const QList<QStringList> players = {
        {QStringLiteral("paplay")},                      // PulseAudio, or PipeWire's stand-in
        {QStringLiteral("aplay"), QStringLiteral("-q")}, // ALSA
    };
    return players;
}

QStringList GuiFeedback::FindPlayer() {
    for (const QStringList& player : Players()) {
        const QString path = QStandardPaths::findExecutable(player.first());
        if (!path.isEmpty())
            return QStringList{path} + player.mid(1);
    }
    return {};
}

void GuiFeedback::Tone(int hz, int ms) {
    m_pending.append(ToneSamples(hz, ms));
    if (m_flushQueued)
        return;
    m_flushQueued = true;
    // The tones of one sound are asked for in a row; they are played together once the
    // caller is done, without holding the window up while they sound.
    QTimer::singleShot(0, &m_context, [this] { Flush(); });
}

void GuiFeedback::Flush() {
    // Cleared first, so that a tone asked for from here on queues a flush of its own.
    m_flushQueued = false;
    // Emptied even when there is no player, so unheard tones do not pile up.
    const QByteArray samples = std::exchange(m_pending, {});
    const QStringList player = FindPlayer();
    if (samples.isEmpty() || player.isEmpty())
        return;
    auto* process = new QProcess(&m_context);
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process](QProcess::ProcessError e) {
                         // A process that failed to start never emits finished, so it has to be
                         // deleted here.
                         if (e == QProcess::FailedToStart)
                             process->deleteLater();
                     });
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    const QByteArray wave = Wave(samples);
    // The wave is captured by value because Flush has returned by the time the player starts.
    // Closing the channel tells the player that the input has ended.
    QObject::connect(process, &QProcess::started, process, [process, wave] {
        process->write(wave);
        process->closeWriteChannel();
    });
    process->start(player.first(), player.mid(1));
}
