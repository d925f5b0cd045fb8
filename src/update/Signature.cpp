/*
 * Makes and checks Ed25519 signatures with libsodium, taking keys and signatures as Base64 text.
 * Text is turned into bytes by one strict decoder that also checks the length, so libsodium gets
 * buffers of the size it expects. Failures come back as empty values or false.
 */
#include "update/Signature.h"

#include <sodium.h>

namespace Signature {

namespace {

bool Ready() {
    // sodium_init may be called again and again; below zero means the library is unusable.
    static const bool ready = sodium_init() >= 0;
    // The static is set on the first call, so libsodium is initialised once and a failure lasts
    // for the life of the process.
    return ready;
}

// Trimming allows for the line end that Sign adds. An empty result can stand for failure because
// the sizes asked for are above zero.
QByteArray DecodeExact(const QByteArray& base64, qsizetype size) {
    const auto decoded =
        QByteArray::fromBase64Encoding(base64.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != size)
        return QByteArray();
    return decoded.decoded;
}

} // namespace

QByteArray DecodePublicKey(const QString& base64) {
    return DecodeExact(base64.toLatin1(), crypto_sign_PUBLICKEYBYTES);
}

bool Verify(const QByteArray& data, const QByteArray& signatureText, const QByteArray& publicKey) {
    if (!Ready() || publicKey.size() != crypto_sign_PUBLICKEYBYTES)
        return false;
    const QByteArray signature = DecodeExact(signatureText, crypto_sign_BYTES);
    if (signature.isEmpty())
        return false;
    // libsodium returns 0 for a valid signature, hence the comparison.
    return crypto_sign_verify_detached(
               reinterpret_cast<const unsigned char*>(signature.constData()),
               reinterpret_cast<const unsigned char*>(data.constData()),
               static_cast<unsigned long long>(data.size()),
               reinterpret_cast<const unsigned char*>(publicKey.constData())) == 0;
}

KeyPair GenerateKeyPair() {
    if (!Ready())
        return {};
    QByteArray publicKey(crypto_sign_PUBLICKEYBYTES, '\0');
    QByteArray secretKey(crypto_sign_SECRETKEYBYTES, '\0');
    crypto_sign_keypair(reinterpret_cast<unsigned char*>(publicKey.data()),
                        reinterpret_cast<unsigned char*>(secretKey.data()));
    KeyPair pair{QString::fromLatin1(publicKey.toBase64()),
                 QString::fromLatin1(secretKey.toBase64())};
    // This wipes the raw key bytes; the Base64 copy in pair remains and is the caller's to look
    // after.
    sodium_memzero(secretKey.data(), size_t(secretKey.size()));
    return pair;
}

QByteArray Sign(const QByteArray& data, const QString& secretKey) {
    if (!Ready())
        return QByteArray();
    QByteArray secret = DecodeExact(secretKey.toLatin1(), crypto_sign_SECRETKEYBYTES);
    if (secret.isEmpty())
        return QByteArray();
    QByteArray signature(crypto_sign_BYTES, '\0');
    // The length output may be null, since a signature has a fixed 64 bytes.
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(data.constData()),
                         static_cast<unsigned long long>(data.size()),
                         reinterpret_cast<const unsigned char*>(secret.constData()));
    sodium_memzero(secret.data(), size_t(secret.size()));
    return signature.toBase64() + '\n';
}

} // namespace Signature
