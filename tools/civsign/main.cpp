// civsign: makes the release key pair and signs the files put on the update site. The
// secret key stays with whoever publishes releases; only the public key goes into the
// programs (Signature::BuiltInPublicKey) or a settings file ("UpdatePublicKey").
#include "shell/PrivateFiles.h"
#include "update/Signature.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTextStream>

namespace {

int Usage(QTextStream& err) {
    err << "usage: civsign keygen SECRETFILE    writes the secret key (owner-only) and "
           "SECRETFILE.pub\n"
           "       civsign sign SECRETFILE FILE...    writes FILE.sig beside each file\n"
           "       civsign verify PUBLICKEY FILE...   checks each FILE against FILE.sig\n";
    return 2;
}

bool WriteFile(const QString& path, const QByteArray& data, bool secret, QTextStream& err) {
    QFile file(path);
    const bool open = secret ? PrivateFiles::Open(file, QIODevice::WriteOnly | QIODevice::NewOnly)
                             : file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    if (!open || file.write(data) != data.size() || !file.flush()) {
        err << "civsign: cannot write " << path << ": " << file.errorString() << "\n";
        return false;
    }
    return true;
}

bool ReadFile(const QString& path, QByteArray& data, QTextStream& err) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        err << "civsign: cannot read " << path << ": " << file.errorString() << "\n";
        return false;
    }
    data = file.readAll();
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2)
        return Usage(err);
    const QString command = args[0];

    if (command == QLatin1String("keygen") && args.size() == 2) {
        const Signature::KeyPair pair = Signature::GenerateKeyPair();
        // NewOnly: an existing secret key is never overwritten by accident.
        if (pair.secretKey.isEmpty() ||
            !WriteFile(args[1], pair.secretKey.toLatin1() + '\n', true, err) ||
            !WriteFile(args[1] + QStringLiteral(".pub"), pair.publicKey.toLatin1() + '\n', false,
                       err))
            return 1;
        out << pair.publicKey << "\n";
        return 0;
    }
    if (command == QLatin1String("sign") && args.size() >= 3) {
        QByteArray secret;
        if (!ReadFile(args[1], secret, err))
            return 1;
        for (const QString& path : args.mid(2)) {
            QByteArray data;
            if (!ReadFile(path, data, err))
                return 1;
            const QByteArray signature = Signature::Sign(data, QString::fromLatin1(secret));
            if (signature.isEmpty()) {
                err << "civsign: " << args[1] << " is not a secret key\n";
                return 1;
            }
            if (!WriteFile(path + QStringLiteral(".sig"), signature, false, err))
                return 1;
        }
        return 0;
    }
    if (command == QLatin1String("verify") && args.size() >= 3) {
        const QByteArray key = Signature::DecodePublicKey(args[1]);
        if (key.isEmpty()) {
            err << "civsign: not a public key: " << args[1] << "\n";
            return 1;
        }
        int failures = 0;
        for (const QString& path : args.mid(2)) {
            QByteArray data;
            QByteArray signature;
            if (!ReadFile(path, data, err) ||
                !ReadFile(path + QStringLiteral(".sig"), signature, err) ||
                !Signature::Verify(data, signature, key)) {
                out << path << ": BAD\n";
                ++failures;
            } else {
                out << path << ": OK\n";
            }
        }
        return failures ? 1 : 0;
    }
    return Usage(err);
}
