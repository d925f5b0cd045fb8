#pragma once

#include <QString>

class IniFile;

// Which proxy the update module uses. The workstation's Internet options live in section
// "InternetSettings" of the settings file ("ProxyEnable", "ProxyServer"); without that
// section the usual http_proxy / https_proxy / no_proxy environment decides.
namespace Proxy {

struct Setting {
    QString host;
    int port = 0;
    bool operator==(const Setting&) const = default;
};

inline const QString SettingsSection = QStringLiteral("InternetSettings");

// Reads "ProxyServer" for the protocol ("HTTP", "HTTPS"): either one address or a list of
// protocol=address pairs separated by ";"; "host:port" or just a host (then the default
// port). True with a non-empty host when that names a usable proxy; "localhost" and
// "127.0.0.1" mean none.
bool FromServerText(const QString& serverText, const QString& protocol, int defaultPort,
                    Setting& result);

// From the settings' Internet options: false when "ProxyEnable" is not 1 or no usable
// proxy is named for the protocol.
bool FromSettings(const IniFile& ini, const QString& protocol, int defaultPort, Setting& result);

// From the environment for a request to targetHost: the protocol's variable (lower or upper
// case), unless no_proxy names the host, one of its parent domains or "*".
bool FromEnvironment(const QString& protocol, const QString& targetHost, int defaultPort,
                     Setting& result);

// The proxy for a request: the settings' Internet options when that section exists,
// otherwise the environment.
bool ForRequest(const IniFile& ini, const QString& protocol, const QString& targetHost,
                int defaultPort, Setting& result);

} // namespace Proxy
