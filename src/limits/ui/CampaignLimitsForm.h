#pragma once

#include "limits/CampaignLimitsList.h"
#include "widgets/RowListModel.h"

#include <QDialog>

class Database;
class DBLedger;
class Prompter;
class QLineEdit;
class QPushButton;
class QSpinBox;

// "Campaign Limits": every statutory limit, two lines each, with the selected limit's fields
// below the grid to change it or to enter the limits of a new cycle.
class CampaignLimitsForm : public QDialog {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("Campaign Limits");

    CampaignLimitsForm(Database& db, Prompter& prompter, const QDate& today,
                       QWidget* parent = nullptr);
    ~CampaignLimitsForm() override;

    DBLedger* Ledger() const { return m_ledger; }
    const std::vector<CampaignLimit>& Limits() const { return m_model->Rows(); }
    CampaignLimitsList& Logic() { return m_logic; }
    // The fields below the grid; nullopt (and the field that is wrong focused) when an amount
    // is not a number.
    std::optional<CampaignLimit> Entered();

private:
    void ShowRow(int row);
    void Reload(int cycle, int type);
    void UpdateCopyCaption();

    CampaignLimitsList m_logic;
    Prompter& m_prompter;
    RowListModel<CampaignLimit>* m_model = nullptr;
    DBLedger* m_ledger = nullptr;
    QSpinBox* m_cycle = nullptr;
    QSpinBox* m_type = nullptr;
    QLineEdit* m_description = nullptr;
    QLineEdit* m_statutes = nullptr;
    QLineEdit* m_local = nullptr;
    QLineEdit* m_legislative = nullptr;
    QLineEdit* m_statewide = nullptr;
    QLineEdit* m_ccecLegislative = nullptr;
    QLineEdit* m_ccecStatewide = nullptr;
    QPushButton* m_copy = nullptr;
};
