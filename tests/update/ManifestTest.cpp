#include "update/Manifest.h"
#include "shell/IniFile.h"
#include "update/FileVersion.h"
#include "update/ManifestSeal.h"
#include "update/Proxy.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

TEST(FileVersion, ParsesPartsAndComparesFromTheLeft) {
    struct Case {
        const char* text;
        const char* parsed;
    };
    for (const Case& c :
         {Case{"10.0.0.1", "10.0.0.1"}, Case{"10.0.0", "10.0.0.0"}, Case{"10.x.2.3", "10.0.2.3"},
          Case{"", "0.0.0.0"}, Case{"1.2.3.4.5", "1.2.3.4"}, Case{"-1.2", "0.2.0.0"}})
        EXPECT_EQ(FileVersion::Parse(QString::fromLatin1(c.text)).Text(), QLatin1String(c.parsed))
            << c.text;

    const auto v = [](const char* t) { return FileVersion::Parse(QString::fromLatin1(t)); };
    EXPECT_GT(v("10.0.0.2"), v("10.0.0.1"));
    EXPECT_EQ(v("10.0.0.1"), v("10.0.0.1"));
    // The first unequal part decides, numerically: 9 < 10 although "9" > "10" as text.
    EXPECT_LT(v("9.9.9.9"), v("10.0.0.0"));
    EXPECT_GT(v("10.1"), v("10.0.99.99"));
}

TEST(Manifest, SplitsOnCommasOnlyWithOptionalQuotes) {
    EXPECT_EQ(Manifest::SplitItems(QStringLiteral("a b, \"c,d\" ,\"say \"\"hi\"\"\",,e")),
              (QStringList{QStringLiteral("a b"), QStringLiteral("c,d"),
                           QStringLiteral("say \"hi\""), QString(), QStringLiteral("e")}));
}

TEST(Manifest, ReadsOnlyLinesOfSevenItemsWithADateAndTime) {
    const QString seven = QStringLiteral(
        "civdesk, 1.0.0.2, 12/01/2026, 2:30:00 PM, http://u.example/files, <INSTALLDIR>bin, 1");
    const auto line = Manifest::ParseLine(seven);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->fileName, QLatin1String("civdesk"));
    EXPECT_EQ(line->version.Text(), QLatin1String("1.0.0.2"));
    EXPECT_EQ(line->dateTime, QDateTime(QDate(2026, 12, 1), QTime(14, 30)));
    EXPECT_EQ(line->folderUrl, QLatin1String("http://u.example/files/"));
    EXPECT_EQ(line->installFolder, QLatin1String("<INSTALLDIR>bin/"));
    EXPECT_TRUE(line->run);

    for (const char* value :
         {"civdesk, 1.0.0.2, 12/01/2026, 2:30:00 PM, http://u.example/, <INSTALLDIR>",
          "civdesk, 1.0.0.2, 12/01/2026, 2:30:00 PM, http://u.example/, <INSTALLDIR>, 1, x",
          "civdesk, 1.0.0.2, 13/45/2026, 2:30:00 PM, http://u.example/, <INSTALLDIR>, 1",
          "civdesk, 1.0.0.2, 12/01/2026, half past, http://u.example/, <INSTALLDIR>, 1"})
        EXPECT_FALSE(Manifest::ParseLine(QString::fromLatin1(value))) << value;

    const auto notRun = Manifest::ParseLine(QStringLiteral(
        "\"lib, one.so\",1.0,1/2/2026,23:05,http://u.example/,\"<INSTALLDIR>lib\\\",yes"));
    ASSERT_TRUE(notRun);
    EXPECT_EQ(notRun->fileName, QLatin1String("lib, one.so"));
    EXPECT_EQ(notRun->installFolder, QLatin1String("<INSTALLDIR>lib/"));
    EXPECT_FALSE(notRun->run);
}

TEST(Manifest, TakesTheValuesOfTheFilesSectionOnly) {
    // A byte-order mark before the first header, and a second "FILES" section that continues
    // the first.
    const QByteArray text = "\xEF\xBB\xBF[files]\r\n0=zero\r\n[General]\r\nx=a,b\r\n"
                            "[FILES]\r\n; note\r\n1=first\r\nnoequals\r\n2 = second \r\n"
                            "[Other]\r\n3=third\r\n";
    EXPECT_EQ(
        Manifest::FilesValues(text),
        (QStringList{QStringLiteral("zero"), QStringLiteral("first"), QStringLiteral("second")}));
}

TEST(Proxy, ServerTextNamesTheProtocolsProxy) {
    struct Case {
        const char* server;
        const char* protocol;
        bool proxy;
        const char* host;
        int port;
    };
    const Case cases[] = {
        {"http=proxyhost:8080;https=proxyhost:8443", "HTTP", true, "proxyhost", 8080},
        {"http=proxyhost:8080;https=proxyhost:8443", "https", true, "proxyhost", 8443},
        {";;HTTP=proxyhost;", "HTTP", true, "proxyhost", 80},
        {"ftp=proxyhost:21", "HTTP", false, "", 0},
        {"localhost:8888", "HTTP", false, "", 0},
        {"LOCALHOST", "HTTP", false, "", 0},
        {"http=127.0.0.1:3128", "HTTP", false, "", 0},
        {"corp-proxy", "HTTP", true, "corp-proxy", 80},
        {"corp-proxy:notaport", "https", true, "corp-proxy", 80},
        {"", "HTTP", false, "", 0},
    };
    for (const Case& c : cases) {
        Proxy::Setting s;
        EXPECT_EQ(Proxy::FromServerText(QString::fromLatin1(c.server),
                                        QString::fromLatin1(c.protocol), 80, s),
                  c.proxy)
            << c.server;
        if (c.proxy) {
            EXPECT_EQ(s, (Proxy::Setting{QString::fromLatin1(c.host), c.port})) << c.server;
        }
    }
}

TEST(Proxy, SettingsSectionOverridesTheEnvironment) {
    QTemporaryDir dir;
    IniFile ini(dir.filePath(QStringLiteral("civdesk.ini")));
    qputenv("http_proxy", "http://envproxy:3128/");
    qputenv("no_proxy", "internal.example,.corp.example");
    Proxy::Setting s;

    // No section: the environment decides, no_proxy included.
    EXPECT_TRUE(Proxy::ForRequest(ini, QStringLiteral("HTTP"), QStringLiteral("u.example"), 80, s));
    EXPECT_EQ(s, (Proxy::Setting{QStringLiteral("envproxy"), 3128}));
    EXPECT_FALSE(
        Proxy::ForRequest(ini, QStringLiteral("HTTP"), QStringLiteral("a.corp.example"), 80, s));
    EXPECT_FALSE(
        Proxy::ForRequest(ini, QStringLiteral("HTTP"), QStringLiteral("internal.example"), 80, s));

    // A section that turns the proxy off means no proxy, whatever the environment says.
    ini.WriteInteger(Proxy::SettingsSection, QStringLiteral("ProxyEnable"), 0);
    ini.WriteString(Proxy::SettingsSection, QStringLiteral("ProxyServer"),
                    QStringLiteral("proxyhost:8080"));
    EXPECT_FALSE(
        Proxy::ForRequest(ini, QStringLiteral("HTTP"), QStringLiteral("u.example"), 80, s));
    ini.WriteInteger(Proxy::SettingsSection, QStringLiteral("ProxyEnable"), 1);
    EXPECT_TRUE(Proxy::ForRequest(ini, QStringLiteral("HTTP"), QStringLiteral("u.example"), 80, s));
    EXPECT_EQ(s, (Proxy::Setting{QStringLiteral("proxyhost"), 8080}));

    qunsetenv("http_proxy");
    qunsetenv("no_proxy");
}

namespace {

std::optional<QByteArray> SealWith(const QByteArray& manifest,
                                   const QMap<QString, QByteArray>& files, QString* why = nullptr) {
    return ManifestSeal::Write(
        manifest, ManifestSeal::ParseTime(QStringLiteral("2026-12-01T10:00:00Z")),
        ManifestSeal::ParseTime(QStringLiteral("2026-12-31T10:00:00Z")),
        [&](const QString& name, QString* reason) -> std::optional<ManifestSeal::Digest> {
            if (!files.contains(name)) {
                *reason = QStringLiteral("missing");
                return std::nullopt;
            }
            QByteArray data = files[name];
            QBuffer buffer(&data);
            buffer.open(QIODevice::ReadOnly);
            return ManifestSeal::DigestOf(buffer);
        },
        why);
}

} // namespace

TEST(ManifestSeal, NamesEachReadableLinesBytesAndIsWrittenAgainOnResigning) {
    const QByteArray manifest =
        "; release 10.2\r\n[FILES]\r\n"
        "File1=civdesk,10.2.0.0,12/01/2026,10:00 AM,http://u.example/,<INSTALLDIR>,1\r\n"
        "File2=six,10.2.0.0,12/01/2026,10:00 AM,http://u.example/,<INSTALLDIR>\r\n"
        "File3=\"lib, one.so\",10.2.0.0,12/01/2026,10:00 "
        "AM,http://u.example/,<INSTALLDIR>lib,0\r\n";
    const QMap<QString, QByteArray> files{{"civdesk", "abc"}, {"lib, one.so", QByteArray()}};
    const auto sealed = SealWith(manifest, files);
    ASSERT_TRUE(sealed);
    // The file lines stay as they were, line ends included, for every reader of the FILES rules.
    EXPECT_TRUE(sealed->startsWith(manifest));
    EXPECT_EQ(Manifest::FilesValues(*sealed), Manifest::FilesValues(manifest));
    const auto contents = ManifestSeal::Read(*sealed);
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->issued, QDateTime(QDate(2026, 12, 1), QTime(10, 0), QTimeZone::utc()));
    EXPECT_EQ(contents->expires, QDateTime(QDate(2026, 12, 31), QTime(10, 0), QTimeZone::utc()));
    EXPECT_EQ(contents->files.keys(), (QStringList{"File1", "File3"}));
    EXPECT_EQ(contents->files["File1"],
              (ManifestSeal::Digest{
                  "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad", 3}));
    EXPECT_EQ(contents->files["File3"].size, 0);

    // Signing again replaces the section rather than adding a second one.
    const auto again = SealWith(*sealed, {{"civdesk", "abcd"}, {"lib, one.so", "x"}});
    ASSERT_TRUE(again);
    EXPECT_EQ(again->count("[DIGESTS]"), 1);
    EXPECT_EQ(ManifestSeal::Read(*again)->files["File1"].size, 4);

    QString why;
    EXPECT_FALSE(SealWith(manifest, {{"civdesk", "abc"}}, &why));
    EXPECT_EQ(why, QStringLiteral("lib, one.so: missing"));
    const QByteArray twice = manifest +
                             "File1=civdesk,10.2.0.1,12/01/2026,10:00 AM,http://u.example/,"
                             "<INSTALLDIR>,1\r\n";
    EXPECT_FALSE(SealWith(twice, files, &why));
    EXPECT_TRUE(why.contains(QLatin1String("File1")));
}

TEST(ManifestSeal, ADamagedSectionIsNoSectionAtAll) {
    const QByteArray files =
        "[FILES]\nFile1=a,1.0,12/01/2026,10:00 AM,http://u.example/,<INSTALLDIR>,0\n";
    const QByteArray digest = "File1=" + QByteArray(64, 'a') + ",3\n";
    struct Case {
        const char* what;
        QByteArray section;
        bool good;
    };
    const Case cases[] = {
        {"complete", "Issued=2026-12-01T10:00:00Z\nExpires=2026-12-02T10:00:00Z\n" + digest, true},
        {"no expiry", "Issued=2026-12-01T10:00:00Z\n" + digest, false},
        {"local time", "Issued=2026-12-01T10:00:00\nExpires=2026-12-02T10:00:00Z\n" + digest,
         false},
        {"expires first", "Issued=2026-12-02T10:00:00Z\nExpires=2026-12-01T10:00:00Z\n", false},
        {"issued twice",
         "Issued=2026-12-01T10:00:00Z\nIssued=2026-12-01T11:00:00Z\nExpires=2026-12-02T10:00:00Z\n",
         false},
        {"short digest", "Issued=2026-12-01T10:00:00Z\nExpires=2026-12-02T10:00:00Z\nFile1=abc,3\n",
         false},
        {"negative size",
         "Issued=2026-12-01T10:00:00Z\nExpires=2026-12-02T10:00:00Z\nFile1=" + QByteArray(64, 'a') +
             ",-3\n",
         false},
        {"digest twice",
         "Issued=2026-12-01T10:00:00Z\nExpires=2026-12-02T10:00:00Z\n" + digest + digest, false},
    };
    for (const Case& c : cases) {
        QString why;
        const auto contents = ManifestSeal::Read(files + "[DIGESTS]\n" + c.section, &why);
        EXPECT_EQ(contents.has_value(), c.good) << c.what;
        EXPECT_EQ(why.isEmpty(), c.good) << c.what;
    }
    EXPECT_FALSE(ManifestSeal::Read(files));
}
