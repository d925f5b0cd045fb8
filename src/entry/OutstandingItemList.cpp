/*
 * Builds and runs the statement behind each settlement window's list, then turns its rows into
 * items with balances and offers the columns and cell texts to show them. ShapeOf picks the
 * account pairs for a wizard kind, ItemListSql turns that shape into SQL, and ReadOutstandingItems
 * reads the rows and passes each to Settle. Refund lists take a separate path through
 * RefundListSql, because their lines are totals per name rather than single transactions. The
 * order of the sums in ShapeOf is shared knowledge: the numbered placeholders in KeepRule and the
 * indexes in Settle both refer to it. Bound values are positional, so they are appended in the
 * order their question marks appear in the text.
 */
#include "entry/OutstandingItemList.h"

#include "datastore/Database.h"
#include "datastore/MoneySum.h"
#include "ledger/Accounts.h"

#include <QSqlQuery>

namespace {

// Settlements of one account pair; a debit of Acct::Any takes every child with that credit.
struct ChildPair {
    int debit;
    int credit;
};

// How the list of one item wizard is read: the items' pair, whether settled bills and debts
// (PAID "T") are left out, and which settlements are summed (in this order).
struct ItemListShape {
    int debit;
    int credit;
    bool skipPaid;
    std::vector<ChildPair> sums;
};

// The position of a pair in the sums is its meaning elsewhere: the second pair of PayBill is %1 in
// KeepRule and sums[1] in Settle. Reordering or inserting a pair means changing all three places
// together.
ItemListShape ShapeOf(const OutstandingListQuery& q) {
    using namespace Acct;
    switch (q.kind) {
    case WizardKind::CommitteeLoanRepayment:
        return {Bank, LoansMade, false, {{LoansMade, Bank}}};
    case WizardKind::LoanCredit:
        // The loan account comes from the query, so one kind serves several loan accounts.
        // Payments are the first sum and accrued interest the second, which is how Settle tells
        // them apart.
        return {q.debit, Bank, false, {{Bank, q.debit}, {q.debit, AccruedInterest}}};
    case WizardKind::PayBill:
        return {BillsPayable, Expenses, true, {{Bank, BillsPayable}, {Expenses, BillsPayable}}};
    case WizardKind::ReceiveCredit:
        // The third sum takes in every child that credits BillsPayable, including those the first
        // two already count. It serves only the decision to keep the bill; the first two feed the
        // payments and credits shown.
        return {BillsPayable,
                Expenses,
                true,
                {{Bank, BillsPayable}, {Expenses, BillsPayable}, {Any, BillsPayable}}};
    case WizardKind::PayTransferredDebt:
        return {TransferredDebts, PreviousDebtOffset, true, {{Bank, TransferredDebts}}};
    case WizardKind::InKindExpenditure:
        return {InKindReceived, Bank, false, {{Bank, InKindExpended}}};
    // Refund lists are built by RefundListSql and the surplus window reads no list, so neither
    // needs a shape.
    case WizardKind::Refund:
    case WizardKind::PreviousSurplus:
        break;
    }
    return {0, 0, false, {}};
}

// The sum of the settlements of one pair, in whole ten-thousandths, and its bound values.
struct SumExpression {
    QString sql;
    QVariantList values;
};

SumExpression ChildSum(const ChildPair& p) {
    // With Any only the credit account is compared, so there is one question mark and one value.
    // The number of values must match the marks in the text, or every later value binds to the
    // wrong place.
    if (p.debit == Acct::Any)
        return {MoneySum::Of(QStringLiteral("CASE WHEN C.CREDITACCOUNTID = ? THEN C.AMOUNT END")),
                {p.credit}};
    return {MoneySum::Of(QStringLiteral(
                "CASE WHEN C.DEBITACCOUNTID = ? AND C.CREDITACCOUNTID = ? THEN C.AMOUNT END")),
            {p.debit, p.credit}};
}

// The rule that keeps an item in its list, over the item's amount and its sums in whole
// ten-thousandths, so that the engine hands over only the rows listed. Empty: every item.
QString KeepRule(WizardKind kind) {
    switch (kind) {
    // Amounts here are whole ten-thousandths: a bill of 500.00 with 200.00 paid and 100.00
    // credited gives 5000000 - 2000000 - 1000000 = 2000000 and stays. A sum over no matching
    // children is NULL, and without COALESCE the comparison would be unknown and drop every bill
    // not yet paid or credited.
    case WizardKind::PayBill:
        return QStringLiteral("%A - COALESCE(%0, 0) - COALESCE(%1, 0) > 0");
    case WizardKind::ReceiveCredit:
        return QStringLiteral("%A <> COALESCE(%2, 0)");
    // The test is for a difference, not for a remainder above zero, so a debt paid beyond its
    // amount also stays in the list with a negative balance.
    case WizardKind::PayTransferredDebt:
        return QStringLiteral("%A - COALESCE(%0, 0) <> 0");
    case WizardKind::InKindExpenditure:
        return QStringLiteral("%A > COALESCE(%0, 0)");
    // Loans have no rule: they stay listed even when their balance has reached zero.
    default:
        return {};
    }
}

OutstandingListSql ItemListSql(const QString& filerId, const OutstandingListQuery& query) {
    const ItemListShape shape = ShapeOf(query);
    std::vector<SumExpression> sums;
    for (const ChildPair& p : shape.sums)
        sums.push_back(ChildSum(p));
    OutstandingListSql out;
    out.sql = QStringLiteral("SELECT T.TRANSID, T.TRANSDATE, T.NAMEID, N.NAME, T.AMOUNT, "
                             "T.TRANSMEMO");
    // One join brings in all children of an item, and each sum picks its own by CASE. Joining once
    // per sum would instead pair the children with each other and count amounts several times.
    for (const SumExpression& e : sums) {
        out.sql += QStringLiteral(", ") + e.sql;
        out.values += e.values;
    }
    // Children are found through the link index; a master is never its own child.
    out.sql += QStringLiteral(
        " FROM TRANSACT T LEFT JOIN NAMELIST N ON N.FILERID = T.FILERID AND N.NAMEID = T.NAMEID"
        " LEFT JOIN TRANSACT C ON C.FILERID = T.FILERID AND C.MASTERTRANSID = T.TRANSID AND "
        "C.TRANSID <> T.TRANSID"
        " WHERE T.FILERID = ? AND T.DEBITACCOUNTID = ? AND T.CREDITACCOUNTID = ?");
    out.values << filerId << shape.debit << shape.credit;
    // The NULL test is needed because NULL <> 'T' is unknown in SQL, which would leave out items
    // whose flag was never set.
    if (shape.skipPaid) {
        out.sql += QStringLiteral(" AND (T.PAID IS NULL OR T.PAID <> ?)");
        out.values << QStringLiteral("T");
    }
    // Every plain column of the SELECT is repeated here, as strict engines demand. T.AMOUNT must
    // be among them for the HAVING clause to use it outside a sum.
    out.sql += QStringLiteral(" GROUP BY T.TRANSID, T.TRANSDATE, T.NAMEID, N.NAME, T.AMOUNT, "
                              "T.TRANSMEMO");
    if (const QString rule = KeepRule(query.kind); !rule.isEmpty()) {
        // The placeholders are replaced in the order they stand, and their values follow it.
        QString having;
        for (qsizetype i = 0; i < rule.size(); ++i) {
            if (rule.at(i) != QLatin1Char('%')) {
                having += rule.at(i);
                continue;
            }
            // The character after the percent sign is either A or a single digit that indexes the
            // sums, so a rule can reach at most the first ten and must not end in a percent sign.
            const QChar which = rule.at(++i);
            if (which == QLatin1Char('A')) {
                // Scales the amount to the unit of the sums, 12.34 becoming 123400. Rounding comes
                // before the cast because a cast truncates, and a floating product just below the
                // whole number would lose one unit.
                having += QStringLiteral("CAST(ROUND(T.AMOUNT * 10000) AS BIGINT)");
            } else {
                // The sum is written out a second time, so its values must be bound a second time
                // too. For PayBill that makes 4 values in the SELECT, 3 for filer and pair, 1 for
                // the flag and 4 here, 12 in all.
                const SumExpression& e = sums[size_t(which.digitValue())];
                having += e.sql;
                out.values += e.values;
            }
        }
        out.sql += QStringLiteral(" HAVING ") + having;
    }
    // Both engines sort a missing name first, so the order does not depend on the engine.
    out.sql += QStringLiteral(" ORDER BY COALESCE(N.NAME, ''), T.TRANSDATE, T.TRANSID");
    return out;
}

// Totals each name's contributions and, with the accounts swapped, its refunds within the cycle.
// The range is half open, so a timestamp late on the last day still counts. Refunds are matched by
// name and date, not by a link to a contribution.
OutstandingListSql RefundListSql(Database& db, const QString& filerId,
                                 const OutstandingListQuery& query) {
    OutstandingListSql out;
    const QString contribution =
        QStringLiteral("CASE WHEN T.DEBITACCOUNTID = ? AND T.CREDITACCOUNTID = ? THEN T.AMOUNT "
                       "END");
    // The same CASE text stands three times and only the bound pair differs: contributions first,
    // refunds second, contributions again in HAVING. A name that has only refunds in the range
    // sums to NULL, which COALESCE makes 0, and is dropped.
    out.sql = QStringLiteral("SELECT T.NAMEID, N.NAME, ") + MoneySum::Of(contribution) +
              QStringLiteral(", ") + MoneySum::Of(contribution) +
              QStringLiteral(
                  " FROM TRANSACT T LEFT JOIN NAMELIST N ON N.FILERID = T.FILERID AND "
                  "N.NAMEID = T.NAMEID WHERE T.FILERID = ? AND T.TRANSDATE >= ? AND "
                  "T.TRANSDATE < ? AND ((T.DEBITACCOUNTID = ? AND T.CREDITACCOUNTID = ?) OR "
                  "(T.DEBITACCOUNTID = ? AND T.CREDITACCOUNTID = ?)) GROUP BY T.NAMEID, N.NAME "
                  "HAVING COALESCE(") +
              MoneySum::Of(contribution) +
              QStringLiteral(", 0) <> 0 ORDER BY COALESCE(N.NAME, ''), T.NAMEID");
    // Thirteen values in the order of the marks: the pair, the reverse pair, filer, range begin
    // and end, both pairs for the WHERE clause, and the pair once more for HAVING.
    out.values << query.debit << query.credit << query.credit << query.debit << filerId
               << db.DateValue(query.rangeBegin) << db.DateValue(query.rangeEnd) << query.debit
               << query.credit << query.credit << query.debit << query.debit << query.credit;
    return out;
}

// Balance and the rule that keeps an item in its list.
bool Settle(WizardKind kind, OutstandingItem& item, const std::vector<Currency>& sums) {
    // Applies in Currency the same rules KeepRule applies in SQL, so a change to one must be made
    // in the other. The sums arrive in ShapeOf's order and must number at least as many as the
    // case reads.
    switch (kind) {
    case WizardKind::CommitteeLoanRepayment:
        item.repayments = sums[0];
        item.balance = item.amount - item.repayments;
        return true;
    case WizardKind::LoanCredit:
        item.payments = sums[0];
        item.interest = sums[1];
        // Interest adds to what is owed: a loan of 1000.00 with 300.00 repaid and 25.00 accrued
        // leaves 725.00.
        item.balance = item.amount - item.payments + item.interest;
        return true;
    case WizardKind::PayBill:
    case WizardKind::ReceiveCredit:
        item.payments = sums[0];
        item.credits = sums[1];
        item.balance = item.amount - item.credits - item.payments;
        if (kind == WizardKind::PayBill)
            return item.balance > Currency();
        // The test uses the wider third sum, not the balance. A bill of 100.00 settled by 40.00
        // from the bank and 60.00 from some other account shows a balance of 60.00 but is left
        // out, since 40.00 + 60.00 equals its amount.
        return item.amount != sums[2];
    case WizardKind::PayTransferredDebt:
        item.payments = sums[0];
        item.balance = item.amount - item.payments;
        return !item.balance.IsZero();
    case WizardKind::InKindExpenditure:
        item.balance = item.amount - sums[0];
        return item.amount > sums[0];
    case WizardKind::Refund:
    case WizardKind::PreviousSurplus:
        break;
    }
    return false;
}

// The day of a stored timestamp. Text that starts with an ISO date (how SQLite keeps it) is
// read directly: the general reader parses through a format string, which costs more than
// the rest of a long list together.
QDate DateOf(Database& db, const QVariant& value) {
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        const QStringView s(text);
        // Only the dashes are checked, so other characters may still be no digits. They convert to
        // 0, which makes the date invalid and passes the text on to the general reader below.
        if (s.size() >= 10 && s[4] == QLatin1Char('-') && s[7] == QLatin1Char('-')) {
            const QDate d(s.mid(0, 4).toInt(), s.mid(5, 2).toInt(), s.mid(8, 2).toInt());
            if (d.isValid())
                return d;
        }
    }
    // The server's driver hands a date-time already read; its day needs no second reading.
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    return db.ReadDateTime(value).date();
}

} // namespace

OutstandingListSql OutstandingItemsSql(Database& db, const QString& filerId,
                                       const OutstandingListQuery& query) {
    return query.kind == WizardKind::Refund ? RefundListSql(db, filerId, query)
                                            : ItemListSql(filerId, query);
}

std::vector<OutstandingItem> ReadOutstandingItems(Database& db, const QString& filerId,
                                                  const OutstandingListQuery& query) {
    std::vector<OutstandingItem> items;
    // Returns before a statement is built, since this kind has only the empty shape with account 0
    // on both sides.
    if (query.kind == WizardKind::PreviousSurplus)
        return items;
    const OutstandingListSql statement = OutstandingItemsSql(db, filerId, query);
    // Kept prepared: a window lists again after every posting, and the server would plan
    // these joins anew each time, which costs more than running them.
    QSqlQuery& q = db.ExecCached(statement.sql, statement.values);
    if (query.kind == WizardKind::Refund) {
        while (q.next()) {
            OutstandingItem item;
            item.nameId = q.value(0).toInt();
            item.name = q.value(1).toString();
            item.amount = MoneySum::Read(q.value(2));
            // A name whose contributions add up to nothing has nothing to refund.
            if (item.amount.IsZero())
                continue;
            // 250.00 contributed and 100.00 refunded leaves 150.00. A name refunded in full stays
            // listed with a zero balance, because only the contributions decide whether it is
            // shown.
            item.balance = item.amount - MoneySum::Read(q.value(3));
            items.push_back(std::move(item));
        }
        // The query stays in the cache after this call, so its result set is released here instead
        // of holding a cursor or read lock until the next run.
        q.finish();
        return items;
    }
    // Taken from the same shape that built the SELECT, so the count matches the sum columns in the
    // row.
    const int sumCount = int(ShapeOf(query).sums.size());
    std::vector<Currency> sums(static_cast<size_t>(sumCount));
    while (q.next()) {
        OutstandingItem item;
        item.transId = q.value(0).toInt();
        item.date = DateOf(db, q.value(1));
        item.nameId = q.value(2).toInt();
        item.name = q.value(3).toString();
        item.amount = Currency::FromVariant(q.value(4));
        item.memo = q.value(5).toString();
        // Six fixed columns come first, so the sums start at index 6. Adding a column to the
        // SELECT before them means moving this offset.
        for (int i = 0; i < sumCount; ++i)
            sums[size_t(i)] = MoneySum::Read(q.value(6 + i));
        if (Settle(query.kind, item, sums))
            items.push_back(std::move(item));
    }
    q.finish();
    return items;
}

std::vector<OutstandingColumn> OutstandingColumns(WizardKind kind) {
    using F = OutstandingColumn::Field;
    const OutstandingColumn date{F::Date, QStringLiteral("DATE"), QStringLiteral("Date"), false};
    const OutstandingColumn name{F::Name, QStringLiteral("NAME"), QStringLiteral("Name"), false};
    // Only the heading varies between windows; the key stays AMOUNT for all of them.
    auto amount = [](const char* heading) {
        return OutstandingColumn{F::Amount, QStringLiteral("AMOUNT"), QString::fromLatin1(heading),
                                 true};
    };
    const OutstandingColumn repayments{F::Repayments, QStringLiteral("REPAYMENTS"),
                                       QStringLiteral("Repayments"), true};
    const OutstandingColumn interest{F::Interest, QStringLiteral("INTEREST"),
                                     QStringLiteral("Interest"), true};
    const OutstandingColumn payments{F::Payments, QStringLiteral("PAYMENTS"),
                                     QStringLiteral("Payments"), true};
    const OutstandingColumn credits{F::Credits, QStringLiteral("CREDITS"),
                                    QStringLiteral("Credits"), true};
    const OutstandingColumn balance{F::Balance, QStringLiteral("BALANCE"),
                                    QStringLiteral("Balance"), true};
    const OutstandingColumn memo{F::Memo, QStringLiteral("MEMO"), QStringLiteral("Memo"), false};
    switch (kind) {
    case WizardKind::CommitteeLoanRepayment:
        return {date, name, amount("Loan Amt"), repayments, balance};
    case WizardKind::LoanCredit:
        return {date, name, amount("Loan Amt"), interest, payments, balance};
    case WizardKind::PayBill:
    case WizardKind::ReceiveCredit:
        return {date, name, amount("Orig Amt"), payments, credits, balance};
    case WizardKind::PayTransferredDebt:
        return {date, name, amount("Orig Amt"), payments, balance};
    case WizardKind::Refund:
        // The contribution total is read for these lines too, but only the remaining balance is
        // shown.
        return {name, balance};
    case WizardKind::InKindExpenditure:
        return {date, name, amount("Amount"), balance, memo};
    case WizardKind::PreviousSurplus:
        break;
    }
    return {};
}

QString OutstandingCellText(const OutstandingItem& item, OutstandingColumn::Field field) {
    using F = OutstandingColumn::Field;
    switch (field) {
    case F::Date:
        // An invalid date gives an empty cell.
        return item.date.toString(QStringLiteral("MM/dd/yyyy"));
    case F::Name:
        return item.name;
    case F::Amount:
        return item.amount.Display();
    case F::Repayments:
        return item.repayments.Display();
    case F::Interest:
        return item.interest.Display();
    case F::Payments:
        return item.payments.Display();
    case F::Credits:
        return item.credits.Display();
    case F::Balance:
        return item.balance.Display();
    case F::Memo:
        return item.memo;
    }
    return {};
}
