#pragma once

#include <QString>

// What the owner of the update module hears while it works: its log lines, and the progress
// of each file fetched, so a window can repaint while the data arrives.
class UpdateObserver {
public:
    virtual ~UpdateObserver() = default;
    virtual void Log(const QString& /*text*/) {}
    // The size the server announced, -1 when it announced none.
    virtual void DownloadStarted(qint64 /*announcedSize*/) {}
    virtual void DownloadProgress(qint64 /*bytesSoFar*/) {}
    virtual void DownloadFinished() {}
};
