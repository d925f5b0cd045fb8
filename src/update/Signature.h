#pragma once

#include <QByteArray>
#include <QString>

// Ed25519 detached signatures over update files. Keys and signatures travel as Base64 text:
// a public key is 32 bytes, a secret key 64, a signature 64 (the ".sig" file beside each
// file on the update site holds one line with it).
namespace Signature {

// The vendor's release key; the setting "UpdatePublicKey" in "UPDATER" replaces it.
inline const QString BuiltInPublicKey =
    QStringLiteral("Ovvo+wxPXzhupeqCZeU6IsnrujYrYN8iTQcZCaNqKg0=");

// The 32 key bytes of a Base64 public key; empty when the text is not one.
QByteArray DecodePublicKey(const QString& base64);

// True only when signatureText is a valid signature of data by publicKey (32 bytes).
bool Verify(const QByteArray& data, const QByteArray& signatureText, const QByteArray& publicKey);

// For the signing tool and the tests: a new key pair as Base64 texts.
struct KeyPair {
    QString publicKey;
    QString secretKey;
};
KeyPair GenerateKeyPair();
// The ".sig" text for data; empty when the secret key is not a Base64 secret key.
QByteArray Sign(const QByteArray& data, const QString& secretKey);

} // namespace Signature
