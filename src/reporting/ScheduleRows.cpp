/*
 * Reads a filer's transactions for the report's schedules and turns them into printable rows with
 * totals. AssembleSchedules sorts schedules into groups whose account pairs cannot overlap and
 * runs one query per group, in which a CASE tags each transaction with its schedule's `Def`.
 * Outstanding debts take their own route, through a query that sets bills against their
 * settlements. Amounts travel as whole units from SQL to Currency. Query values are bound by
 * position, so each value list must follow the order of the question marks in its SQL text.
 */
#include "reporting/ScheduleRows.h"

#include "datastore/Database.h"
#include "datastore/MoneySum.h"
#include "ledger/Accounts.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// "Add a line": an empty line adds nothing, every other line follows a line break.
void AddLine(QString& text, const QString& line) {
    if (line.isEmpty())
        return;
    if (!text.isEmpty())
        text += kCrLf;
    text += line;
}

// The record held 240 characters with CR LF breaks; the pages get "\n" breaks. A cut between
// CR and LF leaves a CR that no page should print.
QString Finish(const QString& text) {
    // Cutting comes before the replacement, so a break counts as two characters towards the limit.
    // A text cut at 240 that contains three breaks comes out 237 long.
    QString cut = text.left(kRowDescriptionLength);
    cut.replace(kCrLf, QStringLiteral("\n"));
    if (cut.endsWith(QLatin1Char('\r')))
        cut.chop(1);
    return cut;
}

// True when some transaction could match both pairs: on each side the accounts are equal or one is
// open. {5, Any} and {5, 9} overlap; {5, Any} and {9, 5} do not, because their debit sides differ.
bool PairsOverlap(const ReportSetupTransItem& a, const ReportSetupTransItem& b) {
    const auto side = [](int x, int y) { return x == Acct::Any || y == Acct::Any || x == y; };
    return side(a.SourceAccount, b.SourceAccount) && side(a.TargetAccount, b.TargetAccount);
}

// A schedule without pairs overlaps nothing, itself included.
bool SchedulesOverlap(const ReportSetupItem& a, const ReportSetupItem& b) {
    for (const ReportSetupTransItem& p : a.Trans)
        for (const ReportSetupTransItem& q : b.Trans)
            if (PairsOverlap(p, q))
                return true;
    return false;
}

// The condition of one account pair; its values go to `params`. A pair open on both sides
// matches nothing, as the pair line "0" did.
QString PairCondition(const ReportSetupTransItem& pair, QVariantList& params) {
    const bool debit = pair.SourceAccount != Acct::Any;
    const bool credit = pair.TargetAccount != Acct::Any;
    if (debit && credit) {
        // Debit before credit, the order of the two question marks below.
        params << pair.SourceAccount << pair.TargetAccount;
        return QStringLiteral("(T.DEBITACCOUNTID = ? AND T.CREDITACCOUNTID = ?)");
    }
    if (debit) {
        params << pair.SourceAccount;
        return QStringLiteral("T.DEBITACCOUNTID = ?");
    }
    if (credit) {
        params << pair.TargetAccount;
        return QStringLiteral("T.CREDITACCOUNTID = ?");
    }
    return QStringLiteral("1 = 0");
}

// Any one of the schedule's pairs.
QString ScheduleCondition(const ReportSetupItem& item, QVariantList& params) {
    // BuildScheduleQuery calls this twice per schedule, for the tag and for the filter, with a
    // different `params` each time, because the two texts stand at different places in the SQL.
    QStringList alternatives;
    for (const ReportSetupTransItem& pair : item.Trans)
        alternatives << PairCondition(pair, params);
    // Without this, a schedule that has no pairs, such as F-3, would yield "()", which is not
    // valid SQL.
    if (alternatives.isEmpty())
        return QStringLiteral("1 = 0");
    // The brackets keep the ORs together when the caller adds an AND.
    return QLatin1Char('(') + alternatives.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

// The day a row is dated. Only the day prints: read as a date and time, every row would be
// placed in the local time zone, which on Linux looks at the zone file once per row and cost
// a third of the assembly's time. A day stored as text ("2023-07-10 00:00:00.000") is read
// straight from its first ten characters; any other value as the engine gives it.
QDate RowDate(const Database& db, const QVariant& value) {
    if (value.typeId() == QMetaType::QString) {
        const QString s = value.toString();
        if (s.size() >= 10 && s[4] == u'-' && s[7] == u'-') {
            int parts[3] = {0, 0, 0};
            const int starts[3] = {0, 5, 8};
            const int lengths[3] = {4, 2, 2};
            // Cleared by the first character that is not a digit. `parts` may then hold nonsense,
            // but it is used only while `digits` is still true.
            bool digits = true;
            for (int p = 0; p < 3 && digits; ++p)
                for (int i = starts[p]; i < starts[p] + lengths[p]; ++i) {
                    const char16_t c = s[i].unicode();
                    digits = digits && c >= u'0' && c <= u'9';
                    parts[p] = parts[p] * 10 + (c - u'0');
                }
            // The date must end the text or be followed by a blank or a T; otherwise the engine's
            // reading below is used. "2023-07-10" gives 2023, 7, 10. An impossible day such as
            // 2023-02-30 passes this test and returns an invalid QDate.
            if (digits && (s.size() == 10 || s[10] == u' ' || s[10] == u'T'))
                return QDate(parts[0], parts[1], parts[2]);
        }
    }
    return db.ReadDateTime(value).date();
}

// Columns of the schedule query, in select order.
enum Col {
    // These are positions in the SELECT list of BuildScheduleQuery, 0 to 20, and must change
    // together with it. The last three are filled with NULLs when no schedule wants a candidate,
    // so the numbers hold either way.
    cTransId,
    cTransDate,
    cUnits,
    cNameId,
    cCredit,
    cMemo,
    cBenefit,
    cDef,
    cBalance,
    cName,
    cAddress1,
    cAddress2,
    cCity,
    cState,
    cZip,
    cOccupation,
    cEmployer,
    cNameType,
    cCandName,
    cCandOffice,
    cCandYear
};

} // namespace

// The SQL has three layers: the innermost picks and tags transactions, the middle one adds the
// running balance, the outer one joins names and keeps the report's days. CASE takes the first
// condition that holds, so a transaction fitting two of the schedules would go to the earlier one
// in `defs`; callers must pass disjoint schedules. `defs` must not be empty, since a CASE without
// a WHEN is not valid SQL.
SqlExpression BuildScheduleQuery(Database& db, const QString& filerId, const RunParameters& params,
                                 const ReportSetup& setup, const std::vector<int>& defs) {
    bool totals = false;
    bool candidate = false;
    for (int def : defs) {
        const ReportSetupItem& item = setup.At(def);
        totals = totals || item.TotalLine;
        candidate = candidate || item.Has(ScheduleField::Candidate);
    }
    const QVariant begin = db.DateValue(params.BeginDate);
    const QVariant cycleStart = db.DateValue(params.CycleStart);
    // Running totals need the transactions before the report too, so reading starts at the cycle's
    // first day when a schedule carries totals. std::min keeps the report's own days in when the
    // cycle start falls after BeginDate.
    const QDate first = totals ? std::min(params.CycleStart, params.BeginDate) : params.BeginDate;

    // Two lists, because all the tags come before all the filters in the SQL, with the filer and
    // the date bounds between them.
    QVariantList tagParams;
    QVariantList whereParams;
    QStringList tags;
    QStringList wheres;
    for (int def : defs) {
        const ReportSetupItem& item = setup.At(def);
        tags << QStringLiteral("WHEN ") + ScheduleCondition(item, tagParams) +
                    QStringLiteral(" THEN CAST(? AS INTEGER)");
        // Goes in after the condition's values, as the THEN mark follows the marks of its WHEN.
        tagParams << def;
        QString where = ScheduleCondition(item, whereParams);
        // Reading may start early for the sake of other schedules in the group. One without totals
        // has no use for those older rows, so they are dropped here instead of being carried to
        // the outer filter.
        if (totals && !item.TotalLine) {
            where = QLatin1Char('(') + where + QStringLiteral(" AND T.TRANSDATE >= ?)");
            whereParams << begin;
        }
        wheres << where;
    }

    // BALANCE adds up a name's amounts within one schedule, by date and then TRANSID, counting
    // from the cycle's first day. With 100 given last year and 50 in the report's days, both in
    // the cycle, the printed row shows 50 with a balance of 150. That is why the BeginDate filter
    // sits outside the window: placed inside, it would remove the 100 before it was summed.
    QString sql =
        QStringLiteral(
            "SELECT W.TRANSID, W.TRANSDATE, W.UNITS, W.NAMEID, W.CREDITACCOUNTID, W.TRANSMEMO, "
            "W.BENEFIT, W.DEF, W.BALANCE, N.NAME, N.ADDRESS1, N.ADDRESS2, N.CITY, N.STATE, N.ZIP, "
            "N.OCCUPATION, N.EMPLOYER, N.NAMETYPEID, ") +
        (candidate ? QStringLiteral("C.NAME, O.OFFICENAME, C.CANDYEAR ")
                   : QStringLiteral("NULL, NULL, NULL ")) +
        QStringLiteral("FROM (SELECT S.*, CAST(SUM(CASE WHEN S.TRANSDATE >= ? THEN S.UNITS ELSE 0 "
                       "END) OVER (PARTITION BY S.DEF, S.NAMEID ORDER BY S.TRANSDATE, S.TRANSID "
                       "ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW) AS BIGINT) AS BALANCE "
                       "FROM (SELECT T.FILERID, T.TRANSID, T.TRANSDATE, T.NAMEID, "
                       "T.CREDITACCOUNTID, T.TRANSMEMO, T.BENEFIT, T.CANDIDATEID, ") +
        MoneySum::Units(QStringLiteral("T.AMOUNT")) + QStringLiteral(" AS UNITS, CASE ") +
        tags.join(QLatin1Char(' ')) +
        QStringLiteral(" END AS DEF FROM TRANSACT T WHERE T.FILERID = ? AND T.TRANSDATE >= ? "
                       "AND T.TRANSDATE < ? AND (") +
        wheres.join(QStringLiteral(" OR ")) +
        QStringLiteral(")) S) W LEFT JOIN NAMELIST N ON N.FILERID = W.FILERID AND N.NAMEID = "
                       "W.NAMEID ");
    // Supplies the aliases C and O that the SELECT list uses under the same flag. They are left
    // joins, so a transaction with no candidate keeps its row.
    if (candidate)
        sql += QStringLiteral("LEFT JOIN NAMELIST C ON C.FILERID = W.FILERID AND C.NAMEID = "
                              "W.CANDIDATEID LEFT JOIN OFFCODE O ON O.OFFICEID = C.OFFICEID ");
    // A transaction without a name row sorts first on both engines.
    sql += QStringLiteral("WHERE W.TRANSDATE >= ? AND W.UNITS <> 0 "
                          "ORDER BY W.TRANSDATE, COALESCE(N.NAME, ''), W.TRANSID");

    SqlExpression query{sql, {}};
    QVariantList& values = query.values;
    // From here the order is that of the text: window sum, tags, filer and date bounds, filters,
    // outer date filter.
    values << cycleStart;
    values += tagParams;
    // The upper bound is the day after EndDate, exclusive, so a transaction stored with a time on
    // the last day is still counted.
    values << filerId << db.DateValue(first) << db.DateValue(params.EndDate.addDays(1));
    values += whereParams;
    values << begin;

    return query;
}

namespace {

// One query for schedules whose pairs are disjoint (BuildScheduleQuery), rows handed to
// their schedules in the query's order.
void AssembleGroup(Database& db, const QString& filerId, const RunParameters& params,
                   const ReportSetup& setup, const std::vector<ScheduleData*>& group) {
    std::vector<int> defs;
    for (const ScheduleData* s : group)
        defs.push_back(s->Schedule.Def);
    const SqlExpression query = BuildScheduleQuery(db, filerId, params, setup, defs);
    // Holds one entry per `Def`. The same schedule requested twice overlaps itself and lands in
    // another group, so with pairs defined no entry here is overwritten.
    QHash<int, ScheduleData*> byDef;
    for (ScheduleData* s : group) {
        // Resetting first lets a ScheduleData be filled again without adding to old rows, and
        // leaves a schedule without transactions with no rows and a zero total.
        s->Rows.clear();
        s->SumTotal = Currency();
        byDef.insert(s->Schedule.Def, s);
    }
    QSqlQuery q = db.ExecStream(query.sql, query.values);
    while (q.next()) {
        ScheduleData* s = byDef.value(q.value(cDef).toInt());
        if (!s)
            continue;
        const ReportSetupItem& item = setup.At(s->Schedule.Def);
        RowDescriptionSource src;
        // The name comes from a left join; for a transaction without a name row, these NULLs
        // become empty strings.
        src.Name = q.value(cName).toString();
        src.Address1 = q.value(cAddress1).toString();
        src.Address2 = q.value(cAddress2).toString();
        src.City = q.value(cCity).toString();
        src.State = q.value(cState).toString();
        src.Zip = q.value(cZip).toString();
        src.Occupation = q.value(cOccupation).toString();
        src.Employer = q.value(cEmployer).toString();
        src.NameTypeId = q.value(cNameType).toInt();
        src.TransMemo = q.value(cMemo).toString();
        src.Benefit = q.value(cBenefit).toString();
        src.CandidateName = q.value(cCandName).toString();
        src.CandidateOffice = q.value(cCandOffice).toString();
        // Tested separately because a null number may convert to "0", which would print as a year.
        src.CandidateYear = q.value(cCandYear).isNull() ? QString() : q.value(cCandYear).toString();
        src.CreditAccount = q.value(cCredit).toInt();

        ScheduleRow row;
        row.TransId = q.value(cTransId).toInt();
        row.NameId = q.value(cNameId).toInt();
        row.TransDate = RowDate(db, q.value(cTransDate));
        row.Amount = Currency::FromUnits(q.value(cUnits).toLongLong());
        // The query computes a balance for all its rows, but where the schedule carries no totals
        // the sum would lack the earlier transactions, so it is not copied.
        row.HasBalance = item.TotalLine;
        if (item.TotalLine)
            row.Balance = Currency::FromUnits(q.value(cBalance).toLongLong());
        row.AddressML = RowDescription(item, src);
        // Adds the very amounts that go into the rows, so the total agrees with what is listed.
        s->SumTotal += row.Amount;
        s->Rows.push_back(std::move(row));
    }
}

} // namespace

QString ScheduleCityLine(const QString& city, const QString& state, const QString& zip) {
    // "895011234" and "89501-1234" both end as "89501-1234", and a bare "89501" gets no dash. A
    // ZIP shorter than five characters prints as it is, because mid(5) is then empty.
    QString line = city + QStringLiteral(", ") + state + QStringLiteral("  ") + zip.left(5);
    // Positions 6 to 9 hold the ZIP+4 of a ZIP stored without its dash; a stored dash would
    // otherwise print doubled and push the last digit out.
    QString rest = zip.mid(5);
    if (rest.startsWith(QLatin1Char('-')))
        rest.remove(0, 1);
    const QString plus4 = rest.left(4);
    if (!plus4.isEmpty())
        line += QLatin1Char('-') + plus4;
    return line;
}

// The order of the lines is the order of these tests, whatever the order in `schedule.Fields`. The
// text is cut at the end, so an overlong memo pushes out what follows it, not the name and
// address.
QString RowDescription(const ReportSetupItem& schedule, const RowDescriptionSource& row) {
    constexpr int kIndividual = 1;
    QString text;
    if (schedule.Has(ScheduleField::Name))
        AddLine(text, row.Name);
    if (schedule.Has(ScheduleField::Address)) {
        AddLine(text, row.Address1);
        AddLine(text, row.Address2);
        AddLine(text, ScheduleCityLine(row.City, row.State, row.Zip));
    }
    if (schedule.Has(ScheduleField::Occupation)) {
        AddLine(text, row.Occupation);
        // Only individuals (name type 1) get the placeholder; for other names an empty occupation
        // leaves no line.
        if (row.Occupation.isEmpty() && row.NameTypeId == kIndividual)
            AddLine(text, QStringLiteral("<<occupation not specified>>"));
    }
    if (schedule.Has(ScheduleField::Employer)) {
        AddLine(text, row.Employer);
        if (row.Employer.isEmpty() && row.NameTypeId == kIndividual)
            AddLine(text, QStringLiteral("<<employer not specified>>"));
    }
    if (schedule.Has(ScheduleField::TransMemo))
        AddLine(text, row.TransMemo);
    // Four lines added as one block. Exactly "B" reads as benefitted and any other value, an empty
    // one included, as opposed. D-3A lists Benefit but not Candidate, so it gets no such block.
    if (schedule.Has(ScheduleField::Candidate))
        AddLine(text, QStringList{row.Benefit == QLatin1String("B") ? QStringLiteral("Benefitted")
                                                                    : QStringLiteral("Opposed"),
                                  QStringLiteral("Candidate:") + row.CandidateName,
                                  QStringLiteral("Office:") + row.CandidateOffice,
                                  QStringLiteral("Year:") + row.CandidateYear}
                          .join(kCrLf));
    // Known by its name, not by a field, so renaming the schedule would drop the line. Credit to
    // Bank is the {InKindReceived, Bank} pair and prints CONTRIBUTION; the {Bank, InKindExpended}
    // pair prints EXPENDITURE.
    if (schedule.Name == QLatin1String("E"))
        AddLine(text, row.CreditAccount == Acct::Bank ? QStringLiteral("CONTRIBUTION")
                                                      : QStringLiteral("EXPENDITURE"));
    return Finish(text);
}

// Takes no schedule, so the field list of F-3 plays no part; `cityLine` is expected ready-made,
// from ScheduleCityLine.
QString DebtDescription(const QString& name, const QString& address1, const QString& address2,
                        const QString& cityLine) {
    QString text;
    AddLine(text, name);
    AddLine(text, address1);
    AddLine(text, address2);
    AddLine(text, cityLine);
    return Finish(text);
}

// Results are written through the pointers, so the caller's objects must outlive the call.
// `Schedule.Def` has to be set beforehand: it selects the definition, and a position outside the
// catalogue throws.
void AssembleSchedules(Database& db, const QString& filerId, const RunParameters& params,
                       const ReportSetup& setup, const std::vector<ScheduleData*>& schedules) {
    // Each schedule joins the first group none of whose schedules could claim one of its
    // transactions; the printed catalogue makes that a single group.
    std::vector<std::vector<ScheduleData*>> groups;
    for (ScheduleData* s : schedules) {
        const ReportSetupItem& item = setup.At(s->Schedule.Def);
        // One overlap with any member rules the whole group out, since a shared query can tag a
        // transaction for one schedule only.
        auto fits = [&](const std::vector<ScheduleData*>& g) {
            return std::none_of(g.begin(), g.end(), [&](const ScheduleData* o) {
                return SchedulesOverlap(item, setup.At(o->Schedule.Def));
            });
        };
        auto it = std::find_if(groups.begin(), groups.end(), fits);
        if (it == groups.end())
            groups.push_back({s});
        else
            it->push_back(s);
    }
    for (const auto& g : groups)
        AssembleGroup(db, filerId, params, setup, g);
}

// A bill is debit BillsPayable, credit Expenses. What settles it credits BillsPayable and names
// the bill in MASTERTRANSID: a debit to Expenses counts as a credit, a debit to Bank as a payment.
SqlExpression BuildOutstandingDebtQuery(Database& db, const QString& filerId,
                                        const RunParameters& params) {
    using namespace Acct;
    const QVariant begin = db.DateValue(params.BeginDate);
    const QVariant after = db.DateValue(params.EndDate.addDays(1));
    const QString u = MoneySum::Units(QStringLiteral("AMOUNT"));
    // The settlements dated up to the end of the period, summed once per bill and name in
    // one pass: before the period and within it, by kind, and in all. The bill's own name's
    // sums give its four values; the sum over every name decides whether it is still owed.
    const auto part = [&](const char* when) {
        // Carries two marks, account then date. "<" takes what came before the report and ">=" the
        // rest; the subquery's own date limit stops the latter at EndDate.
        return QStringLiteral("CAST(SUM(CASE WHEN DEBITACCOUNTID = ? AND TRANSDATE %1 ? THEN %2 "
                              "ELSE 0 END) AS BIGINT)")
            .arg(QLatin1String(when), u);
    };
    // The subquery gives one row per settling name, so this picks the bill's own name out of them.
    // A bill without settlements meets NULLs, which fail the comparison and yield 0.
    const auto own = [](const char* column) {
        return QStringLiteral("CAST(SUM(CASE WHEN S.NAMEID = B.NAMEID THEN S.%1 ELSE 0 END) AS "
                              "BIGINT)")
            .arg(QLatin1String(column));
    };
    // The left join and COALESCE keep bills that nothing has settled. A bill of 500 settled by 200
    // under its own name and 300 under another drops out; one settled by 520 leaves -20, which is
    // not zero, and stays listed.
    const QString sql =
        QStringLiteral("SELECT B.TRANSID, B.NAMEID, B.TRANSDATE, ") +
        MoneySum::Units(QStringLiteral("B.AMOUNT")) +
        QStringLiteral(", N.NAME, N.ADDRESS1, N.ADDRESS2, N.CITY, N.STATE, N.ZIP, ") +
        own("PRIORCREDITS") + QStringLiteral(", ") + own("PRIORPAYMENTS") + QStringLiteral(", ") +
        own("CREDITS") + QStringLiteral(", ") + own("PAYMENTS") +
        QStringLiteral(" FROM TRANSACT B LEFT JOIN NAMELIST N ON N.FILERID = B.FILERID AND "
                       "N.NAMEID = B.NAMEID LEFT JOIN (SELECT MASTERTRANSID, NAMEID, ") +
        part("<") + QStringLiteral(" AS PRIORCREDITS, ") + part("<") +
        QStringLiteral(" AS PRIORPAYMENTS, ") + part(">=") + QStringLiteral(" AS CREDITS, ") +
        part(">=") + QStringLiteral(" AS PAYMENTS, ") + MoneySum::Of(QStringLiteral("AMOUNT")) +
        QStringLiteral(" AS SETTLED FROM TRANSACT WHERE FILERID = ? AND CREDITACCOUNTID = ? AND "
                       "(DEBITACCOUNTID = ? OR DEBITACCOUNTID = ?) AND TRANSDATE < ? "
                       "GROUP BY MASTERTRANSID, NAMEID) S ON S.MASTERTRANSID = B.TRANSID "
                       "WHERE B.FILERID = ? AND B.DEBITACCOUNTID = ? AND B.CREDITACCOUNTID = ? "
                       "AND B.TRANSDATE < ? "
                       "GROUP BY B.TRANSID, B.NAMEID, B.TRANSDATE, B.AMOUNT, N.NAME, N.ADDRESS1, "
                       "N.ADDRESS2, N.CITY, N.STATE, N.ZIP HAVING ") +
        MoneySum::Units(QStringLiteral("B.AMOUNT")) +
        QStringLiteral(" - COALESCE(CAST(SUM(S.SETTLED) AS BIGINT), 0) <> 0 "
                       "ORDER BY COALESCE(N.NAME, ''), B.TRANSDATE, B.TRANSID");
    // Eight values for the four sums, five for the settlements' WHERE and four for the bills'
    // WHERE. Expenses precedes Bank within each half, matching credits before payments.
    return {sql,
            {Expenses, begin, Bank, begin, Expenses, begin, Bank, begin, filerId, BillsPayable,
             Bank, Expenses, after, filerId, BillsPayable, Expenses, after}};
}

std::vector<F3Row> OutstandingDebts(Database& db, const QString& filerId,
                                    const RunParameters& params) {
    const SqlExpression query = BuildOutstandingDebtQuery(db, filerId, params);
    std::vector<F3Row> rows;
    QSqlQuery q = db.ExecStream(query.sql, query.values);
    while (q.next()) {
        // Columns are read by bare position: 0 to 3 the bill, 4 to 9 name and address, 10 to 13
        // the four sums. A column inserted in the SELECT shifts the later ones.
        F3Row r;
        r.TransId = q.value(0).toInt();
        r.NameId = q.value(1).toInt();
        r.TransDate = RowDate(db, q.value(2));
        r.Amount = Currency::FromUnits(q.value(3).toLongLong());
        r.Name = q.value(4).toString();
        r.AddressML = DebtDescription(
            r.Name, q.value(5).toString(), q.value(6).toString(),
            ScheduleCityLine(q.value(7).toString(), q.value(8).toString(), q.value(9).toString()));
        const Currency priorCredits = Currency::FromUnits(q.value(10).toLongLong());
        const Currency priorPayments = Currency::FromUnits(q.value(11).toLongLong());
        const Currency credits = Currency::FromUnits(q.value(12).toLongLong());
        const Currency payments = Currency::FromUnits(q.value(13).toLongLong());
        // The bill's full amount goes to exactly one side: into the prior balance if dated before
        // BeginDate, else into ThisPeriod.
        const bool prior = r.TransDate < params.BeginDate;
        const Currency priorAmount = prior ? r.Amount : Currency();
        r.ThisPeriod = prior ? Currency() : r.Amount;
        // An earlier bill of 500 with 100 paid before the report and 150 during it shows a prior
        // balance of 400, payments of 150 and a balance of 250. A new bill of 300 with 50 paid
        // shows 0, 50 and 250.
        r.PriorBalance = priorAmount - priorCredits - priorPayments;
        r.Payments = credits + payments;
        r.Balance = r.PriorBalance + r.ThisPeriod - credits - payments;
        rows.push_back(std::move(r));
    }
    return rows;
}

ScheduleData AssembleSchedule(Database& db, const QString& filerId, const RunParameters& params,
                              const ReportSetup& setup, const ScheduleListRow& schedule) {
    ScheduleData data;
    data.Schedule = schedule;
    // Must branch off before AssembleSchedules: F-3 has no account pairs, so that route would
    // return it without rows.
    if (schedule.Name == kOutstandingDebtsSchedule) {
        data.F3Rows = OutstandingDebts(db, filerId, params);
        // Adds up the bills' original amounts, not what is still owed on them.
        for (const F3Row& r : data.F3Rows)
            data.SumTotal += r.Amount;
        return data;
    }
    AssembleSchedules(db, filerId, params, setup, {&data});
    return data;
}
