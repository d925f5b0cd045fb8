#pragma once

#include "update/ManifestSeal.h"

#include <QCryptographicHash>
#include <QIODevice>

// Passes what is written on to another device (the download's file) and hashes it on the way,
// so a download is checked against its digest without being held or read back whole.
class HashingSink : public QIODevice {
public:
    explicit HashingSink(QIODevice& target);

    // The SHA-256 and size of everything written so far.
    ManifestSeal::Digest Digest() const;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    QIODevice& m_target;
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
    qint64 m_size = 0;
};
