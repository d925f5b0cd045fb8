/*
 * Forwards each write to the target first and hashes it only once accepted.
 */
#include "update/HashingSink.h"

HashingSink::HashingSink(QIODevice& target) : m_target(target) {
    open(QIODevice::WriteOnly);
}

ManifestSeal::Digest HashingSink::Digest() const {
    return {m_hash.resultView().toByteArray().toHex(), m_size};
}

qint64 HashingSink::writeData(const char* data, qint64 size) {
    const qint64 written = m_target.write(data, size);
    // A short write counts as failure, and then neither hash nor size moves on.
    if (written != size) {
        setErrorString(m_target.errorString());
        return -1;
    }
    m_hash.addData(QByteArrayView(data, size));
    m_size += size;
    return written;
}
