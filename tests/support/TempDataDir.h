#pragma once

#include <QString>
#include <QTemporaryDir>

// A fresh data folder for one test: CIVORA_DATA_DIR points at it while the object lives,
// so nothing a test does touches the user's own data.
class TempDataDir {
public:
    TempDataDir();
    ~TempDataDir();
    QString Path() const { return m_dir.path() + QLatin1Char('/'); }
    QString File(const QString& name) const { return Path() + name; }

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_hadPrevious = false;
};
