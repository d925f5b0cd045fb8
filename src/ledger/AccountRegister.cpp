#include "ledger/AccountRegister.h"

#include "datastore/Database.h"

#include <QHash>
#include <QSqlQuery>

bool RegisterNameMatches(const QString& filter, const QString& name) {
    if (filter.endsWith(QLatin1Char('*')))
        return name.startsWith(filter.chopped(1), Qt::CaseInsensitive);
    return name.compare(filter, Qt::CaseInsensitive) == 0;
}

Currency RoundToCents(Currency amount) {
    const std::int64_t units = amount.Units();
    const std::int64_t half = units >= 0 ? 50 : -50;
    return Currency::FromUnits((units + half) / 100 * 100);
}

AccountRegister::AccountRegister(Database& db, const QString& filerId, int accountId,
                                 bool showBalances)
    : m_db(db), m_filerId(filerId), m_showBalances(showBalances) {
    m_account.id = accountId;
    if (std::optional<AccountInfo> info = FindAccount(db, accountId))
        m_account = *info;
}

void AccountRegister::Refresh() {
    const RegisterRow* current = Current();
    const int keep = current ? current->transId : 0;

    QHash<int, QString> accountNames;
    for (const AccountInfo& a : ListAccounts(m_db))
        accountNames.insert(a.id, a.name);
    const bool onCredit = RaisesOnCredit(m_account.typeId);

    // One ordered query, and the running balance added up over the rows as they arrive: in
    // date and TRANSID order each row's balance counts exactly the rows up to it (earlier
    // dates, then the same date up to its TRANSID). The sum is of Currency, exact whatever
    // the engine; the ending balance below adds the same amounts.
    const QString sql = QStringLiteral(
        "SELECT T.TRANSID, T.TRANSDATE, T.NAMEID, N.NAME, T.DEBITACCOUNTID, T.CREDITACCOUNTID, "
        "T.AMOUNT, T.REFNO, T.TRANSMEMO FROM TRANSACT T LEFT JOIN NAMELIST N ON T.FILERID = "
        "N.FILERID AND T.NAMEID = N.NAMEID WHERE T.FILERID = ? AND (T.CREDITACCOUNTID = ? OR "
        "T.DEBITACCOUNTID = ?) ORDER BY T.TRANSDATE, T.TRANSID");

    std::vector<RegisterRow> rows;
    rows.reserve(m_all.size());
    Currency credits, debits;
    // Rows come by date, so most share the date of the row before and its reading.
    QVariant lastDateValue;
    QDate lastDate;
    QSqlQuery q = m_db.Exec(sql, {m_filerId, m_account.id, m_account.id});
    while (q.next()) {
        RegisterRow& r = rows.emplace_back();
        r.transId = q.value(0).toInt();
        const QVariant dateValue = q.value(1);
        if (dateValue.typeId() == QMetaType::QDateTime) {
            // Already read by the driver; comparing local date-times would cost a time-zone
            // lookup per row, far more than taking the date.
            const QDateTime dt = dateValue.toDateTime();
            r.date = dt.isValid() ? dt.date() : QDate();
        } else {
            if (dateValue != lastDateValue) {
                lastDateValue = dateValue;
                lastDate = dateValue.isNull() ? QDate() : m_db.ReadDateTime(dateValue).date();
            }
            r.date = lastDate;
        }
        r.nameId = q.value(2).toInt();
        r.name = q.value(3).toString();
        r.debitAccountId = q.value(4).toInt();
        r.creditAccountId = q.value(5).toInt();
        r.amount = Currency::FromVariant(q.value(6));
        r.refNo = q.value(7).toString();
        r.memo = q.value(8).toString();
        const bool debitSide = r.debitAccountId == m_account.id;
        r.account = accountNames.value(debitSide ? r.creditAccountId : r.debitAccountId);
        // An amount raises the balance on the side the account's type grows on.
        r.raises = onCredit ? !debitSide : debitSide;
        if (r.creditAccountId == m_account.id)
            credits += r.amount;
        if (debitSide)
            debits += r.amount;
        if (m_showBalances) {
            const Currency net = credits - debits;
            r.balance = onCredit ? net : -net;
        }
    }
    m_all = std::move(rows);
    m_ending = RoundToCents(AccountBalance(m_account.typeId, credits, debits));
    ApplyFilter(keep);
}

void AccountRegister::ApplyFilter(int keepTransId) {
    m_shown.clear();
    if (m_filtered)
        for (const RegisterRow& r : m_all)
            if (RegisterNameMatches(m_filterText, r.name))
                m_shown.push_back(r);
    m_current = Rows().empty() ? -1 : int(Rows().size()) - 1;
    if (keepTransId != 0)
        GoToTransId(keepTransId);
}

void AccountRegister::SetShowBalances(bool on) {
    if (on == m_showBalances)
        return;
    m_showBalances = on;
    Refresh();
}

void AccountRegister::SetCurrentIndex(int index) {
    if (index >= 0 && index < int(Rows().size()))
        m_current = index;
}

const RegisterRow* AccountRegister::Current() const {
    const std::vector<RegisterRow>& rows = Rows();
    return m_current >= 0 && m_current < int(rows.size()) ? &rows[size_t(m_current)] : nullptr;
}

bool AccountRegister::GoToTransId(int transId) {
    const std::vector<RegisterRow>& rows = Rows();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].transId == transId) {
            m_current = int(i);
            return true;
        }
    m_current = rows.empty() ? -1 : int(rows.size()) - 1;
    return false;
}

void AccountRegister::SetFilter(const QString& text) {
    const RegisterRow* current = Current();
    const int keep = current ? current->transId : 0;
    m_filterText = text;
    m_filtered = true;
    ApplyFilter(keep);
}

void AccountRegister::ClearFilter() {
    const RegisterRow* current = Current();
    const int keep = current ? current->transId : 0;
    m_filtered = false;
    ApplyFilter(keep);
}

QString AccountRegister::FilterLabel() const {
    return m_filtered ? QStringLiteral("Name='") + m_filterText + QLatin1Char('\'') : QString();
}
