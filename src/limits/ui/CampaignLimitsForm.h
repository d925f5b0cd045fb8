#pragma once

#include "limits/CampaignLimits.h"
#include "widgets/RowListModel.h"

#include <QDialog>

class Database;
class DBLedger;

// "Campaign Limits": every statutory limit, two lines each, read only.
class CampaignLimitsForm : public QDialog {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("Campaign Limits");

    explicit CampaignLimitsForm(Database& db, QWidget* parent = nullptr);
    ~CampaignLimitsForm() override;

    DBLedger* Ledger() const { return m_ledger; }
    const std::vector<CampaignLimit>& Limits() const { return m_model->Rows(); }

private:
    RowListModel<CampaignLimit>* m_model = nullptr;
    DBLedger* m_ledger = nullptr;
};
