// civsign: makes the release key pair and signs the files put on the update site. The
// secret key stays with whoever publishes releases; only the public key goes into the
// programs (Signature::BuiltInPublicKey) or a settings file ("UpdatePublicKey").
#include "shell/PrivateFiles.h"
#include "update/Manifest.h"
#include "update/ManifestSeal.h"
#include "update/Signature.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTextStream>

namespace {

// Prints the help on err and returns 2, so that a caller can write "return Usage(err)". Exit
// status 2 means the command line was wrong, 1 that the work or a check failed, and 0 success.
int Usage(QTextStream& err) {
    err << "usage: civsign keygen SECRETFILE    writes the secret key (owner-only) and "
           "SECRETFILE.pub\n"
           "       civsign sign-manifest SECRETFILE MANIFEST [--files DIR]\n"
           "               [--issued yyyy-mm-ddThh:mm:ssZ] [--expires yyyy-mm-ddThh:mm:ssZ]\n"
           "           writes each listed file's SHA-256 and size into MANIFEST (files read\n"
           "           from DIR, by default the manifest's folder; issued now, expiring 30\n"
           "           days later unless given) and signs it into MANIFEST.sig\n"
           "       civsign verify-manifest DIR [--files DIR] [--key PUBLICKEY|KEYFILE.pub]\n"
           "           checks every *.ini manifest in DIR as the programs will: its signature\n"
           "           (the built-in release key unless --key), its dates, each file's bytes\n"
           "       civsign sign SECRETFILE FILE...    writes FILE.sig beside each file\n"
           "       civsign verify PUBLICKEY FILE...   checks each FILE against FILE.sig\n";
    return 2;
}

// Takes "--name value" out of args; false when the option is given without its value.
bool TakeOption(QStringList& args, const QString& name, QString& value) {
    // An option that is absent leaves value as it was, and the callers read an empty value as "use
    // the default". Only the first occurrence is taken; a repeated option stays in args and then
    // fails the caller's count of operands.
    const qsizetype at = args.indexOf(name);
    if (at < 0)
        return true;
    if (at + 1 >= args.size())
        return false;
    value = args[at + 1];
    // Name and value both go, so only operands are left to count: KEY MANIFEST --files DIR has at
    // = 2 and becomes KEY MANIFEST.
    args.remove(at, 2);
    return true;
}

// A secret file must not exist yet (NewOnly), while any other file is replaced. Neither mode asks
// for text translation, so the bytes on disk are the bytes that were signed, whatever the
// platform's line ending.
bool WriteFile(const QString& path, const QByteArray& data, bool secret, QTextStream& err) {
    QFile file(path);
    const bool open = secret ? PrivateFiles::Open(file, QIODevice::WriteOnly | QIODevice::NewOnly)
                             : file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // QFile buffers its writes, so a full disk may show only at flush(); without that call the
    // failure would go unreported.
    if (!open || file.write(data) != data.size() || !file.flush()) {
        err << "civsign: cannot write " << path << ": " << file.errorString() << "\n";
        return false;
    }
    return true;
}

// Reports a file that cannot be opened on err itself, so callers only choose the exit status or
// count the failure. An empty file is no error and gives empty data.
bool ReadFile(const QString& path, QByteArray& data, QTextStream& err) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        err << "civsign: cannot read " << path << ": " << file.errorString() << "\n";
        return false;
    }
    data = file.readAll();
    return true;
}

// Takes args by value because TakeOption removes entries from it. Sealing and signing both happen
// in memory, and nothing is written until both have succeeded, so a missing listed file or a wrong
// key leaves the old manifest and signature untouched.
int SignManifest(QStringList args, QTextStream& out, QTextStream& err) {
    QString filesDir, issuedText, expiresText;
    if (!TakeOption(args, QStringLiteral("--files"), filesDir) ||
        !TakeOption(args, QStringLiteral("--issued"), issuedText) ||
        !TakeOption(args, QStringLiteral("--expires"), expiresText) || args.size() != 2)
        return Usage(err);
    const QString manifestPath = args[1];
    if (filesDir.isEmpty())
        filesDir = QFileInfo(manifestPath).absolutePath();
    const QDateTime issued = issuedText.isEmpty() ? QDateTime::currentDateTimeUtc()
                                                  : ManifestSeal::ParseTime(issuedText);
    // Counted from issued, not from now: with the 30 days of the usage text, --issued
    // 2026-07-01T00:00:00Z alone expires on 2026-07-31 at the same time. An invalid issued stays
    // invalid through addDays, so the check below catches it too.
    const QDateTime expires = expiresText.isEmpty() ? issued.addDays(ManifestSeal::DefaultValidDays)
                                                    : ManifestSeal::ParseTime(expiresText);
    if (!issued.isValid() || !expires.isValid()) {
        err << "civsign: times are written yyyy-mm-ddThh:mm:ssZ (UTC)\n";
        return 2;
    }
    QByteArray secret, manifest;
    if (!ReadFile(args[0], secret, err) || !ReadFile(manifestPath, manifest, err))
        return 1;
    QString why;
    // Write asks the callback for the digest of each file by name, and the callback looks in
    // filesDir. That folder may differ from the manifest's own, so files can be signed before they
    // are moved into place.
    const std::optional<QByteArray> sealed = ManifestSeal::Write(
        manifest, issued, expires,
        [&](const QString& fileName, QString* reason) -> std::optional<ManifestSeal::Digest> {
            const QString path = QDir(filesDir).filePath(fileName);
            auto digest = ManifestSeal::DigestOfFile(path);
            if (!digest && reason)
                *reason = QStringLiteral("cannot read ") + path;
            return digest;
        },
        &why);
    if (!sealed) {
        err << "civsign: " << manifestPath << ": " << why << "\n";
        return 1;
    }
    // The signature covers the sealed text, with digests and dates in it, and not the manifest as
    // it was read. The same bytes must therefore be written below, and any later edit of the
    // manifest means signing it again.
    const QByteArray signature = Signature::Sign(*sealed, QString::fromLatin1(secret));
    if (signature.isEmpty()) {
        err << "civsign: " << args[0] << " is not a secret key\n";
        return 1;
    }
    if (!WriteFile(manifestPath, *sealed, false, err) ||
        !WriteFile(manifestPath + QStringLiteral(".sig"), signature, false, err))
        return 1;
    out << manifestPath << ": " << ManifestSeal::Read(*sealed)->files.size() << " file(s), issued "
        << ManifestSeal::TimeText(issued) << ", expires " << ManifestSeal::TimeText(expires)
        << "\n";
    return 0;
}

// The checks the programs make, on a site folder before it is published.
int VerifyManifest(QStringList args, QTextStream& out, QTextStream& err) {
    QString filesDir, keyText;
    if (!TakeOption(args, QStringLiteral("--files"), filesDir) ||
        !TakeOption(args, QStringLiteral("--key"), keyText) || args.size() != 1)
        return Usage(err);
    const QDir site(args[0]);
    if (filesDir.isEmpty())
        filesDir = site.absolutePath();
    // The key comes from one of three places: the built-in one when --key is absent, the contents
    // of a file when the text names one, or else the text itself. The file's contents are trimmed
    // because keygen ends the .pub file with a newline.
    if (keyText.isEmpty())
        keyText = Signature::BuiltInPublicKey;
    else if (QFileInfo(keyText).isFile()) {
        QByteArray text;
        if (!ReadFile(keyText, text, err))
            return 1;
        keyText = QString::fromLatin1(text.trimmed());
    }
    const QByteArray key = Signature::DecodePublicKey(keyText);
    if (key.isEmpty()) {
        err << "civsign: not a public key: " << keyText << "\n";
        return 1;
    }
    // Only the folder itself is searched, not its subfolders. Finding no manifest counts as a
    // failure, so a mistyped folder does not pass as a good site.
    const QStringList manifests = site.entryList({QStringLiteral("*.ini")}, QDir::Files);
    if (manifests.isEmpty()) {
        err << "civsign: no manifest (*.ini) in " << site.absolutePath() << "\n";
        return 1;
    }
    // Failures are counted rather than returned at once, so one run lists every problem found in
    // the folder.
    int failures = 0;
    for (const QString& name : manifests) {
        const QString path = site.filePath(name);
        QByteArray manifest, signature;
        // The signature is checked before anything in the manifest is parsed. A manifest or .sig
        // file that cannot be opened ends up here as well, with the reason on err.
        if (!ReadFile(path, manifest, err) ||
            !ReadFile(path + QStringLiteral(".sig"), signature, err) ||
            !Signature::Verify(manifest, signature, key)) {
            out << name << ": BAD signature\n";
            ++failures;
            continue;
        }
        QString why;
        const std::optional<ManifestSeal::Contents> seal = ManifestSeal::Read(manifest, &why);
        if (!seal) {
            out << name << ": BAD " << why << "\n";
            ++failures;
            continue;
        }
        // Compared with this machine's clock in UTC. An expired manifest counts as one failure,
        // but its files are still checked below.
        const bool expired = seal->expires < QDateTime::currentDateTimeUtc();
        out << name << ": signature OK, issued " << ManifestSeal::ShownTime(seal->issued)
            << ", expires " << ManifestSeal::ShownTime(seal->expires)
            << (expired ? " BAD: expired" : "") << "\n";
        if (expired)
            ++failures;
        for (const Manifest::Entry& entry :
             Manifest::SectionEntries(manifest, Manifest::FilesSection)) {
            const std::optional<Manifest::Line> line = Manifest::ParseLine(entry.value);
            if (!line)
                continue;
            // Digests are looked up by the entry's key, while the file on disk is found by the
            // name inside the entry's value.
            const auto expected = seal->files.constFind(entry.key);
            const QString file = QDir(filesDir).filePath(line->fileName);
            const std::optional<ManifestSeal::Digest> found = ManifestSeal::DigestOfFile(file);
            out << "  " << line->fileName << " " << line->version.Text() << ": ";
            // The order of these tests matters: the last comparison dereferences both expected and
            // found, so a missing digest and an unreadable file have to be ruled out first.
            if (expected == seal->files.constEnd()) {
                out << "BAD: no digest\n";
                ++failures;
            } else if (!found) {
                out << "BAD: cannot read " << file << "\n";
                ++failures;
            } else if (!(*found == *expected)) {
                out << "BAD: expected " << expected->Text() << ", found " << found->Text() << "\n";
                ++failures;
            } else {
                out << "OK\n";
            }
        }
    }
    // The count itself is not returned, because many systems keep only the low 8 bits of an exit
    // status and 256 failures would read as 0.
    return failures ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments().mid(1);
    // Every command needs at least one operand after its name.
    if (args.size() < 2)
        return Usage(err);
    const QString command = args[0];

    if (command == QLatin1String("keygen") && args.size() == 2) {
        // The secret key is written first. If its file already exists, the && stops there and the
        // .pub file, which would be replaced, keeps matching the old secret key.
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
    // mid(1) drops the command's name, so args[0] inside the function is the first operand.
    if (command == QLatin1String("sign-manifest"))
        return SignManifest(args.mid(1), out, err);
    if (command == QLatin1String("verify-manifest"))
        return VerifyManifest(args.mid(1), out, err);
    if (command == QLatin1String("sign") && args.size() >= 3) {
        QByteArray secret;
        if (!ReadFile(args[1], secret, err))
            return 1;
        // Stops at the first file that fails; the .sig files already written for earlier ones
        // stay.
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
        // Here the key is given as text only; unlike --key of verify-manifest, the name of a .pub
        // file is not looked up.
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
    // Reached by an unknown command and by a known one with the wrong number of operands.
    return Usage(err);
}
