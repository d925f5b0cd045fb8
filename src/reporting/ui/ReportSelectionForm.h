#pragma once

#include "reporting/ReportSelection.h"

#include <QDialog>
#include <functional>
#include <optional>

class Database;
class DBLedger;
class Prompter;
class DateField;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
template <typename Row> class RowListModel;

// Reports > Report for Filing: the user picks a listed period or a custom range and decides
// between producing the report and filing it. An independent-expenditure committee is shown
// only why it has no choice.
class ReportSelectionForm : public QDialog {
    Q_OBJECT
public:
    ReportSelectionForm(Database& db, Prompter& prompter, int committeeTypeId, const QDate& today,
                        QWidget* parent = nullptr);
    ~ReportSelectionForm() override;

    // After the window closed with OK: whether "&File Electronically" closed it, and what was
    // chosen (an empty period for an independent-expenditure committee, which chooses none).
    bool FileElectronically() const { return m_file; }

    // The jurisdiction the report will name ("ONLY VALID IF FILED WITH ..."), shown above the
    // buttons; with `change` set, "C&hange..." asks for another and hands it to `change`, which
    // keeps it for the installation.
    void SetJurisdiction(const QString& name, std::function<void(const QString&)> change);
    QString Jurisdiction() const { return m_jurisdiction; }
    void ChangeJurisdictionClick();
    bool CustomChosen() const;
    ReportChoice Choice() const;

private:
    void ShowCustom(bool custom);
    void Finish(bool file);

    Database& m_db;
    Prompter& m_prompter;
    bool m_independent;
    bool m_file = false;
    ReportSelection m_selection;

    QLabel* m_heading = nullptr;
    QRadioButton* m_predefined = nullptr;
    QRadioButton* m_custom = nullptr;
    QStackedWidget* m_pages = nullptr;
    DBLedger* m_ledger = nullptr;
    RowListModel<PeriodRecord>* m_model = nullptr;
    DateField* m_cycleStart = nullptr;
    DateField* m_fromDate = nullptr;
    DateField* m_toDate = nullptr;
    QLineEdit* m_reportName = nullptr;
    QLineEdit* m_filingPeriod = nullptr;
    QPushButton* m_runButton = nullptr;
    QPushButton* m_fileButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QLabel* m_jurisdictionLabel = nullptr;
    QPushButton* m_changeJurisdiction = nullptr;
    QString m_jurisdiction;
    std::function<void(const QString&)> m_storeJurisdiction;
};

// What the filing-report run needs from the window.
struct ReportSelectionResult {
    ReportChoice Choice; // not consulted for an independent-expenditure committee
    bool FileElectronically = false;
    bool Custom = false;
};

// Shows the window modally; nullopt when the user cancelled.
// `jurisdiction` and `changeJurisdiction` as for SetJurisdiction.
std::optional<ReportSelectionResult>
AskReportSelection(Database& db, Prompter& prompter, int committeeTypeId, QWidget* parent = nullptr,
                   const QString& jurisdiction = QString(),
                   std::function<void(const QString&)> changeJurisdiction = {});
