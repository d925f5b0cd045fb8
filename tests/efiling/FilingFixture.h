/*
 * Sets up what an electronic filing needs so that a test can file at once and then look at the
 * results. SetUp starts a data module on a temporary folder, inserts and selects the committee,
 * and points the options at the fake office. The helpers change a column or a setting between
 * filings and read back the reminder, the temporary files and the log. Data() and Password() share
 * the same credentials, which is what lets a test open the archive a filing sent.
 */
#pragma once

#include "support/FakeFilingOffice.h"
#include "support/FakePrompter.h"
#include "support/TempDataDir.h"
#include "support/TestDataModule.h"
#include "support/TestDatabase.h"

#include "committees/CommitteeStore.h"
#include "datastore/Dm.h"
#include "efiling/ElectronicFiling.h"
#include "shell/OptData.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>

// The status list as the window would show it, and the progress bar's inputs.
class RecordingStatus : public FilingStatus {
public:
    void AddStatus(const QString& text) override { lines << text; }
    // Sizes are appended, so a filing with several transfers leaves all of them for a test to
    // search.
    void TransferStarted(qint64 expected) override { starts << expected; }
    void TransferProgress(qint64 transferred) override { progress << transferred; }

    QStringList lines;
    QList<qint64> starts;
    QList<qint64> progress;
};

// A started data module on a fresh data folder with one committee open (Filer ID 123-4567,
// a valid e-mail, its filing reminder on) whose "FilingURL" names the fake office with
// trailing slashes, and a report PDF producer that writes a small PDF of its own.
class FilingFixture : public ::testing::Test {
protected:
    static inline const QString kFilerId = QStringLiteral("123-4567");
    // The smallest document a PDF reader opens: one empty page.
    static inline const QByteArray kPdf =
        "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
        "2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
        "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 612 792]>>endobj\n"
        "trailer<</Root 1 0 R>>\n%%EOF\n";

    void SetUp() override {
        Dm::Options o = TestDmOptions(data);
        // Reads the member at each call, so a test that changes now also changes the time the data
        // module sees.
        o.clock = [this] { return now; };
        dm = CreateTestDm(prompter, data, o);
        dm->Opt().Load();

        CommitteeStore store(dm->Db());
        Record r;
        r.Set("FILERID", kFilerId);
        r.Set("COMMITTEETYPEID", 2);
        r.Set("NAME", "FRIENDS OF PARKS");
        r.Set("ADDRESS1", "1 MAIN ST");
        r.Set("CITY", "TUCSON");
        r.Set("STATE", "AZ");
        r.Set("ZIP", "85701");
        r.Set("CHNAME", "DOE, JANE");
        r.Set("TRNAME", "ROE, RICHARD");
        store.Insert(r);
        SetCommitteeColumn("EMAIL", "treasurer@parks.example");
        SetCommitteeColumn("GENREPORTFLAG", "Y");
        dm->Opt().SetCurrentFilerId(kFilerId);
        dm->Opt().SetFilingURL(office.BaseUrl() + "///");
    }

    void SetCommitteeColumn(const QString& column, const QVariant& value) {
        // A column name cannot be a bound parameter, so it is joined into the statement and must
        // be a plain name given by the test; the value and the Filer ID are bound.
        dm->Db().Execute("UPDATE ORGS SET " + column + " = ? WHERE FILERID = ?", {value, kFilerId});
    }
    QString GenReportFlag() {
        // Asks the database itself, so the tests check what was stored.
        return dm->Db()
            .Scalar("SELECT GENREPORTFLAG FROM ORGS WHERE FILERID = ?", {kFilerId})
            .toString();
    }
    void SetDebugMode(bool on) {
        dm->Opt().Ini().WriteBool(OptData::GeneralSection, "DebugMode", on);
        dm->Opt().Load();
        // Load() reads the options again, so the committee and the office's address are set once
        // more, as in SetUp.
        dm->Opt().SetCurrentFilerId(kFilerId);
        dm->Opt().SetFilingURL(office.BaseUrl() + "///");
    }

    // Static so that File() can use it as a default argument. Custom is not set, which gives an
    // ordinary report.
    static FilingData Data() {
        FilingData d;
        d.ReportName = "2020 1st Quarter Report";
        d.UserName = "treasurer";
        d.Password = "s3cret";
        d.StartDate = QDate(2020, 1, 1);
        d.EndDate = QDate(2020, 3, 31);
        d.Period = 3;
        d.Cycle = 2020;
        return d;
    }
    static bool WritePdf(const QString& path, QString*) {
        QFile f(path);
        // Succeeds only if every byte was written. The error text stays untouched either way.
        return f.open(QIODevice::WriteOnly) && f.write(kPdf) == kPdf.size();
    }
    // Must match the credentials in Data(); changing one alone would leave the archives unreadable
    // to the tests.
    static QString Password() { return FilingPackage::ArchivePassword("treasurer", "s3cret"); }

    // Files in the temporary folder, by name.
    QStringList TempFiles() const {
        // Sorted by name, so tests can compare with a fixed list: INI, PDF, ZIP.
        return QDir(data.File("tmp/")).entryList(QDir::Files, QDir::Name);
    }
    QString LogText() const {
        QString text;
        const QString folder = data.File("log/");
        // Joins all log files in the folder, so a test need not know which one a line went to.
        for (const QString& name : QDir(folder).entryList({"*.LOG"}, QDir::Files)) {
            QFile f(folder + name);
            if (f.open(QIODevice::ReadOnly))
                text += QString::fromUtf8(f.readAll());
        }
        return text;
    }

    TempDataDir data;
    FakePrompter prompter;
    FakeFilingOffice office;
    QDateTime now{QDate(2020, 4, 10), QTime(14, 5, 9)};
    // Declared last and so destroyed first, while the clock's fixture, the prompter and the data
    // folder it uses still exist.
    std::unique_ptr<Dm> dm;
};
