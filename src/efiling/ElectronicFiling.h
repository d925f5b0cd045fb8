#pragma once

#include "efiling/FilingPackage.h"

#include <QString>
#include <functional>

class Dm;

// Where the filing's steps are shown: the Electronic Filing window's status list and progress
// bar, or civctl's output.
class FilingStatus {
public:
    virtual ~FilingStatus() = default;
    // Appends a line; the window repaints before the next step.
    virtual void AddStatus(const QString& text) = 0;
    // A transfer starts with this many bytes expected (0: unknown), and goes on.
    virtual void TransferStarted(qint64 /*expected*/) {}
    virtual void TransferProgress(qint64 /*transferred*/) {}
};

// Renders the filing report as a PDF file at the path; true when the file was written. On
// failure the producer either showed its own message (the report module's rendering error)
// or sets *error, which the filing then shows and logs.
using PdfProducer = std::function<bool(const QString& pdfPath, QString* error)>;

// The logic of the Electronic Filing window: builds the package of the current committee's
// report, checks its Filer ID with the filing office, uploads the package and clears the
// committee's filing reminder once the office has accepted it. Nothing here is retried: the
// user runs the filing again.
class ElectronicFiling {
public:
    ElectronicFiling(Dm& dm, FilingStatus& status, PdfProducer renderPdf);

    void SetFilingData(const FilingData& data) { m_data = data; }
    const FilingData& Data() const { return m_data; }
    // The HTTP time-outs (connect, read) in milliseconds; the defaults are the protocol's.
    void SetTimeouts(int connectMs, int readMs);

    // The "Send Filing >>" command, from the e-mail check to the receipt. True when the filing
    // was accepted. It raises nothing: every failure ends as status lines (and in the log), so
    // the window always reaches "Done".
    bool BuildFilingPackage();
    // The two exchanges with the filing office; true when the filing was accepted.
    bool SendFiling(const QString& archivePath);

    // The receipt of an accepted filing.
    const QString& Receipt() const { return m_receipt; }
    // The package files of the last run (empty until named).
    const QString& PdfFile() const { return m_pdfFile; }
    const QString& DescriptionFile() const { return m_descriptionFile; }
    const QString& ArchiveFile() const { return m_archiveFile; }

    // The office's base address from the "FilingURL" setting, every trailing "/" removed.
    static QString BaseUrl(const QString& filingUrl);
    static QString VerifyUrl(const QString& filingUrl, const QString& filerId);
    static QString UploadUrl(const QString& filingUrl, const QString& filerId, bool debugMode);

private:
    FilingCommittee ReadCommittee() const;
    QString PackageFileName(const QString& extension) const;
    void AddAndLog(const QString& text);
    void ClearFilingReminder();

    Dm& m_dm;
    FilingStatus& m_status;
    PdfProducer m_renderPdf;
    FilingData m_data;
    int m_connectTimeout;
    int m_readTimeout;
    QString m_receipt;
    QString m_pdfFile;
    QString m_descriptionFile;
    QString m_archiveFile;
};
