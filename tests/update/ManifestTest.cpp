#include "update/Manifest.h"
#include "shell/IniFile.h"
#include "update/FileVersion.h"
#include "update/Proxy.h"

#include <QTemporaryDir>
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
