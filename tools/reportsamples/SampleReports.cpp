/*
 * Makes up complete sample data for the reports, the account register and the account list. Rows
 * are worked out from their index with fixed multipliers and remainders, with no clock or random
 * source, so the same arguments give the same rows each time. Both report runs start from BaseRun,
 * which joins a blank run to a sample committee; they then look up schedules with ScheduleOf and
 * append rows through Add, which also keeps the schedule's total. The summary figures are
 * constants and are not added up from those rows.
 */
#include "SampleReports.h"

#include "ReportFixture.h"

#include "reporting/ReportSetup.h"
#include "shell/OptData.h"

namespace {

const char* const kFirst[] = {"MARIA",   "JOHN",    "LINDA",  "ROBERT",    "PATRICIA",
                              "MICHAEL", "BARBARA", "DAVID",  "ELIZABETH", "JAMES",
                              "SUSAN",   "CARLOS",  "NGUYEN", "FATIMA",    "WEI"};
const char* const kLast[] = {"GARCIA", "SMITH",    "JOHNSON",   "MARTINEZ", "WILLIAMS",
                             "BROWN",  "LOPEZ",    "HERNANDEZ", "DAVIS",    "GONZALEZ",
                             "WILSON", "ANDERSON", "THOMAS",    "MOORE"};
const char* const kStreets[] = {"E SPEEDWAY BLVD", "N CAMPBELL AVE", "W RIVER RD", "S 6TH AVE",
                                "E BROADWAY BLVD", "N ORACLE RD",    "E GRANT RD", "W INA RD"};
const char* const kJobs[][2] = {{"TEACHER", "TUCSON UNIFIED SCHOOL DISTRICT"},
                                {"ATTORNEY", "SELF-EMPLOYED"},
                                {"RETIRED", "RETIRED"},
                                {"NURSE", "BANNER HEALTH UNIVERSITY MEDICAL CENTER"},
                                {"ENGINEER", "RAYTHEON MISSILES & DEFENSE"},
                                {"PROFESSOR", "UNIVERSITY OF ARIZONA"}};

// The remainders 14 and 15 are the lengths of kLast and kFirst and must change with them. As the
// two share no factor, a full name comes back only after 210 rows. Row 1 takes kLast[1] and
// kFirst[7], giving "SMITH, DAVID".
QString Person(int i) {
    return QStringLiteral("%1, %2").arg(QString::fromLatin1(kLast[i % 14]),
                                        QString::fromLatin1(kFirst[(i * 7) % 15]));
}
// House numbers run from 100 to 9899, and 8 is the length of kStreets. For i = 3 the number is 100
// + 1137, giving "1237 S 6TH AVE".
QString Street(int i) {
    return QStringLiteral("%1 %2")
        .arg(100 + (i * 379) % 9800)
        .arg(QString::fromLatin1(kStreets[i % 8]));
}
QString City(int i) {
    return i % 5 == 0 ? QStringLiteral("ORO VALLEY, AZ  85737")
                      : QStringLiteral("TUCSON, AZ  85719-4410");
}

// Appends one row and adds its amount to the schedule's total, so rows added any other way must
// update SumTotal themselves. Ids start at 1 in each schedule and are therefore not unique across
// a run.
void Add(ScheduleData& s, const QDate& date, Currency amount, const QString& text,
         Currency balance = {}) {
    ScheduleRow row;
    row.TransId = static_cast<int>(s.Rows.size()) + 1;
    row.TransDate = date;
    row.Amount = amount;
    row.HasBalance = s.Schedule.TotalLine;
    // A zero balance stands for "not given" and becomes the amount: 2,500 without a balance shows
    // 2,500, while 2,000 with 6,000 keeps 6,000. A true zero balance cannot be passed this way.
    row.Balance = balance.IsZero() ? amount : balance;
    row.AddressML = text.left(240);
    s.Rows.push_back(row);
    s.SumTotal += amount;
}

// Amounts become Currency one by one, so running totals are added in Currency and do not gather
// the rounding errors of doubles.
Currency Dollars(double d) {
    return Currency::FromDouble(d);
}

void Figures(SummaryLine& line, double a, double b) {
    line.A = Dollars(a);
    line.B = Dollars(b);
}

// The figures follow the order of BlankRun's labels and agree with each other, so changing one
// means changing the totals after it. In ra, 48,250 + 1,835.50 - 250 gives 49,835.50, and 5,000,
// 1,200 and 12.87 bring it to 56,048.37. The amounts on schedules F-4, C-1, E and F-2 in
// SampleFilingRun appear here too, at ra[3], ra[5], ra[6] and ra[8].
void FillSummary(ReportRun& run) {
    const double ra[] = {48250, 1835.5, 50085.5, 250, 49835.5, 5000, 1200, 0, 12.87, 0, 56048.37};
    const double rb[] = {112400, 4310, 116710, 500,  116210,   15000,
                         3150,   75,   40.12,  2500, 136975.12};
    for (int i = 0; i < 11; ++i)
        Figures(run.Summary.Receipts[static_cast<size_t>(i)], ra[i], rb[i]);
    // 33,082.66 is the sum of the entries before it; less 45 it gives 33,037.66.
    const double da[] = {31420.16, 0, 0,        0,  1000,     0,    250,
                         412.5,    0, 33082.66, 45, 33037.66, 1200, 2875};
    const double db[] = {88310.44, 0,   0,        0,  5000,     0,    750,
                         1290.2,   125, 95475.64, 45, 95430.64, 3150, 4310};
    for (int i = 0; i < 14; ++i)
        Figures(run.Summary.Disbursements[static_cast<size_t>(i)], da[i], db[i]);
    // These carry on from the tables above: 18,722.91 + 56,048.37 = 74,771.28, then less 34,237.66
    // (33,037.66 + 1,200 from da) leaves 40,533.62. The second column works the same way from its
    // opening 1,250.
    const double ca[] = {0, 18722.91, 56048.37, 74771.28, 0, 34237.66, 40533.62};
    const double cb[] = {1250, 0, 136975.12, 138225.12, 0, 98580.64, 39644.48};
    for (int i = 0; i < 7; ++i)
        Figures(run.Summary.Cover[static_cast<size_t>(i)], ca[i], cb[i]);
}

// Sets what both sample runs share, the filer and the standard texts. Parameters, figures and rows
// are left to the caller.
ReportRun BaseRun(int type) {
    ReportRun run = BlankRun();
    const ReportOrg org = SampleOrg(type);
    FillReportFiler(run.Filer, org);
    run.Texts = StandardReportTexts(OptData::DefaultJurisdictionName);
    return run;
}

} // namespace

// Type 14 gives a corporation, whose candidate fields stay empty; any other number gives the
// candidate committee. The reports can thus be seen with and without a candidate. The phone
// numbers and mail domains are from ranges reserved for examples.
ReportOrg SampleOrg(int committeeType) {
    ReportOrg o;
    o.FilerId = QStringLiteral("201-0417");
    o.CommitteeTypeId = committeeType;
    const bool corp = committeeType == 14;
    o.CommitteeTypeDescription = corp ? QStringLiteral("Corporation/Labor Organization")
                                      : QStringLiteral("Candidate Committee");
    o.Name =
        corp ? QStringLiteral("SONORAN DESERT BUILDERS ASSOCIATION INC")
             : QStringLiteral(
                   "COMMITTEE TO ELECT MARIA ELENA SANCHEZ-RODRIGUEZ FOR SUPERVISOR DISTRICT 3");
    o.Phone = QStringLiteral("(520)555-0142");
    o.FaxPhone = QStringLiteral("(520)555-0143");
    o.Email = QStringLiteral("treasurer@sanchezforsupervisor.example");
    // The same address in three shapes: the street line alone, all on one line, and broken into
    // lines. They are typed separately, so a change has to be made in each.
    o.Address1 = QStringLiteral("2250 E BROADWAY BLVD");
    o.Address = QStringLiteral("2250 E BROADWAY BLVD, SUITE 210, TUCSON, AZ  85719-4410");
    o.AddressML = QStringLiteral("2250 E BROADWAY BLVD\nSUITE 210\nTUCSON, AZ  85719-4410");
    o.MailAddress = QStringLiteral("PO BOX 41877, TUCSON, AZ  85717");
    o.Sponsor = QString();
    o.ChName = QStringLiteral("ROBERT J HALVORSEN");
    o.ChPhone = QStringLiteral("(520)555-0177");
    o.ChFaxPhone = QString();
    o.ChEmail = QStringLiteral("rhalvorsen@example.org");
    o.ChAddress = QStringLiteral("4410 N CAMPBELL AVE, TUCSON, AZ  85718");
    o.ChOccupation = corp ? QStringLiteral("PRESIDENT") : QStringLiteral("ACCOUNTANT");
    o.ChEmployer = QStringLiteral("HALVORSEN & PARTNERS CPA");
    o.TrName = QStringLiteral("LINDA K WASHINGTON");
    o.TrPhone = QStringLiteral("(520)555-0190");
    o.TrAddress = QStringLiteral("918 W RIVER RD, TUCSON, AZ  85704");
    o.TrOccupation = QStringLiteral("BOOKKEEPER");
    o.TrEmployer = QStringLiteral("SELF-EMPLOYED");
    o.CandName = corp ? QString() : QStringLiteral("MARIA ELENA SANCHEZ-RODRIGUEZ");
    o.CandOfficeName = corp ? QString() : QStringLiteral("BOARD OF SUPERVISORS DISTRICT 3");
    o.CountyName = corp ? QString() : QStringLiteral("PIMA");
    o.CandParty = corp ? QString() : QStringLiteral("DEMOCRATIC");
    o.CandYear = corp ? QString() : QStringLiteral("2026");
    o.CandAddress = corp ? QString() : QStringLiteral("77 E CALLE DEL NORTE, TUCSON, AZ  85711");
    o.FinancialInstitution1 = QStringLiteral("Vantage West Credit Union");
    o.FinancialInstitution2 = QStringLiteral("Wells Fargo Bank, N.A.");
    return o;
}

// extraRows lengthens only A-2 and D-1, to push the report onto more pages: 0 gives 64 and 38
// rows, 36 gives 100 and 74. The other schedules and the summary stay the same.
ReportRun SampleFilingRun(int extraRows) {
    ReportRun run = BaseRun(1);
    run.Parameters.ReportName = QStringLiteral("2026 Q2 Report");
    // The period is held as text here and as dates below, and begin repeats the first date for the
    // rows; all of them must be changed together.
    run.Parameters.ReportingPeriod = QStringLiteral("April 1,2026 to June 30,2026");
    run.Parameters.FilingPeriod = QStringLiteral("July 1,2026 to July 15,2026");
    run.Parameters.BeginDate = QDate(2026, 4, 1);
    run.Parameters.EndDate = QDate(2026, 6, 30);
    FillSummary(run);
    const QDate begin(2026, 4, 1);

    ScheduleData& a1 = ScheduleOf(run, QStringLiteral("A-1"));
    Add(a1, begin.addDays(3), Dollars(2000),
        QStringLiteral(
            "SANCHEZ, ROBERTO\n77 E CALLE DEL NORTE\nTUCSON, AZ  85711\nRETIRED\nRETIRED"),
        Dollars(6000));
    ScheduleData& a2 = ScheduleOf(run, QStringLiteral("A-2"));
    for (int i = 0; i < 64 + extraRows; ++i) {
        const auto& job = kJobs[i % 6];
        // i % 90 keeps dates between April 1 and June 29, inside the period; from row 90 on they
        // start again at April 1. Amounts run from 50 to 999. Row 1 is dated April 2 with 87 and a
        // balance of 153.
        Add(a2, begin.addDays(i % 90), Dollars(50 + (i * 37) % 950),
            QStringLiteral("%1\n%2\n%3\n%4\n%5")
                .arg(Person(i), Street(i), City(i), QString::fromLatin1(job[0]),
                     QString::fromLatin1(job[1])),
            Dollars(100 + (i * 53) % 5000));
    }
    ScheduleData& b = ScheduleOf(run, QStringLiteral("B"));
    Add(b, begin.addDays(20), Dollars(2500),
        QStringLiteral(
            "PIMA COUNTY DEMOCRATIC PARTY SHARED EXPENSE FUND\n4639 E 1ST ST\nTUCSON, AZ  85711"));
    ScheduleData& c1 = ScheduleOf(run, QStringLiteral("C-1"));
    Add(c1, begin.addDays(5), Dollars(5000),
        QStringLiteral("SANCHEZ-RODRIGUEZ, MARIA ELENA\n77 E CALLE DEL NORTE\nTUCSON, AZ  "
                       "85711\nCANDIDATE LOAN"),
        Dollars(15000));
    ScheduleData& d1 = ScheduleOf(run, QStringLiteral("D-1"));
    const char* vendors[] = {"ARIZONA DAILY STAR",         "SIGNS NOW TUCSON",
                             "US POSTAL SERVICE",          "FEDEX OFFICE",
                             "CAMPAIGN DATA SERVICES LLC", "KXCI COMMUNITY RADIO"};
    // Paired with vendors by index, so each memo suits its vendor; keep both lists in the same
    // order and at six entries.
    const char* memos[] = {"NEWSPAPER ADVERTISEMENT, SUNDAY EDITION, HALF PAGE, THREE RUNS",
                           "YARD SIGNS 18X24 TWO-SIDED (500) AND H-STAKES",
                           "POSTAGE FOR DISTRICT-WIDE MAILER",
                           "PRINTING OF WALK LISTS AND DOOR HANGERS",
                           "VOTER FILE LICENSE AND CANVASSING APP",
                           "RADIO SPOTS"};
    for (int i = 0; i < 38 + extraRows; ++i)
        Add(d1, begin.addDays((i * 2) % 90), Dollars(35.5 + (i * 211) % 4200),
            QStringLiteral("%1\n%2\n%3\n%4")
                .arg(QString::fromLatin1(vendors[i % 6]), Street(i + 3), City(i + 1),
                     QString::fromLatin1(memos[i % 6])));
    ScheduleData& e = ScheduleOf(run, QStringLiteral("E"));
    Add(e, begin.addDays(40), Dollars(1200),
        QStringLiteral(
            "GARCIA, LUPE\n1200 S 6TH AVE\nTUCSON, AZ  85713\nCATERING FOR FUNDRAISING EVENT AT "
            "THE EL RIO NEIGHBORHOOD CENTER, FOOD AND BEVERAGES FOR 150 GUESTS"));
    ScheduleData& f2 = ScheduleOf(run, QStringLiteral("F-2"));
    Add(f2, QDate(2026, 6, 30), Dollars(12.87),
        QStringLiteral("VANTAGE WEST CREDIT UNION\nPO BOX 15188\nTUCSON, AZ  85708\nINTEREST"));
    ScheduleData& f3 = ScheduleOf(run, QStringLiteral("F-3"));
    const char* creditors[] = {"SIGNS NOW TUCSON", "CAMPAIGN DATA SERVICES LLC",
                               "LOPEZ GRAPHIC DESIGN STUDIO"};
    const double owed[] = {1850, 2400, 625};
    const double paid[] = {500, 1000, 0};
    for (int i = 0; i < 3; ++i) {
        // Debts have their own row type and list, so they bypass Add and the total is kept by hand
        // below.
        F3Row row;
        row.TransId = 900 + i;
        row.Name = QString::fromLatin1(creditors[i]);
        row.AddressML = row.Name + QLatin1Char('\n') + Street(i + 11) + QLatin1Char('\n') + City(i);
        row.Amount = Dollars(owed[i]);
        // The first debt is carried over from before and the other two arise in this period, so
        // the amount goes into one column or the other. Balance is what is left after payments:
        // 1,850 - 500 = 1,350 for the first, 2,400 - 1,000 = 1,400 for the second.
        row.PriorBalance = i == 0 ? Dollars(owed[i]) : Currency();
        row.ThisPeriod = i == 0 ? Currency() : Dollars(owed[i]);
        row.Payments = Dollars(paid[i]);
        row.Balance = Dollars(owed[i] - paid[i]);
        f3.F3Rows.push_back(row);
        f3.SumTotal += row.Amount;
    }
    ScheduleData& f4 = ScheduleOf(run, QStringLiteral("F-4"));
    Add(f4, begin.addDays(60), Dollars(250),
        QStringLiteral(
            "WILSON, DAVID\n3021 N ORACLE RD\nTUCSON, AZ  85705\nREFUND OF EXCESS CONTRIBUTION"));
    return run;
}

// The second kind of filer, with rows on D-1 only. BeginDate and EndDate are not set and the
// summary keeps its labels without figures.
ReportRun SampleIndependentRun() {
    ReportRun run = BaseRun(14);
    run.Parameters.ReportName = QStringLiteral("Independent Expenditure Report");
    run.Parameters.ReportingPeriod = QStringLiteral("November 9,2024 to July 2,2026");
    run.Parameters.FilingPeriod = QStringLiteral("July 2,2026");
    ScheduleData& d1 = ScheduleOf(run, QStringLiteral("D-1"));
    for (int i = 0; i < 6; ++i)
        Add(d1, QDate(2026, 5, 1).addDays(i * 9), Dollars(1500 + i * 725.25),
            QStringLiteral(
                "KGUN 9 TELEVISION\n7280 E ROSEWOOD ST\nTUCSON, AZ  85710\n30-SECOND SPOT OPPOSING "
                "PROPOSITION 412, WEEK %1")
                .arg(i + 1));
    return run;
}

// One row a day from January 2, 2026, with a running balance that starts at zero. Every fourth row
// is a payment. Zero rows or fewer give an empty list.
std::vector<RegisterPrintRow> SampleRegister(int rows) {
    std::vector<RegisterPrintRow> out;
    Currency balance;
    for (int i = 0; i < rows; ++i) {
        RegisterPrintRow r;
        r.TransDate = QDate(2026, 1, 2).addDays(i);
        r.RefNo = i % 3 == 0 ? QString::number(1040 + i) : QString();
        const bool deposit = i % 4 != 3;
        // One transfer of millions, for the money columns' widest figures.
        const bool transfer = i == 60;
        const Currency amount = transfer  ? Dollars(1250000)
                                : deposit ? Dollars(25 + (i * 41) % 900)
                                          : Dollars(60 + (i * 97) % 2500);
        r.Name = transfer  ? QStringLiteral("ARIZONANS FOR CLEAN WATER")
                 : deposit ? Person(i)
                           : QStringLiteral("SIGNS NOW TUCSON");
        r.AccountName = transfer  ? QStringLiteral("Transfers from Other Committees")
                        : deposit ? QStringLiteral("Individual Contributions")
                                  : QStringLiteral("Operating Expenses");
        r.TransMemo = i % 9 == 0
                          ? QStringLiteral("FUNDRAISER AT THE HOTEL CONGRESS, TICKETS AND RAFFLE")
                          : QString();
        // The bank is the credit side of what arrives and the debit side of what leaves.
        if (deposit) {
            r.CreditAmount = amount.Display();
            balance += amount;
        } else {
            r.DebitAmount = amount.Display();
            balance -= amount;
        }
        // Taken after this row's amount is applied. The balance may go below zero: the first four
        // rows are 25, 66 and 107 in, then 351 out, leaving -153.
        r.Balance = balance.Display();
        out.push_back(r);
    }
    return out;
}

std::vector<AccountPrintRow> SampleAccounts() {
    // Values are passed by position, so their order must follow the fields of AccountPrintRow. The
    // balance is ready-made text and is not computed.
    auto line = [](int id, const char* name, const char* type, const char* balance) {
        return AccountPrintRow{id, QString::fromLatin1(name), QString::fromLatin1(type),
                               QString::fromLatin1(balance)};
    };
    // Income and expense accounts carry an empty balance, the others an amount even when it is
    // zero. The bank's figure equals the last one of ca in FillSummary.
    return {line(1, "Debts Assumed (Offset)", "Equity", "$0.00"),
            line(100, "Bank Account", "Bank", "$40,533.62"),
            line(200, "Aggregate Small Contributions", "Income", ""),
            line(210, "Individual Contributions", "Income", ""),
            line(211, "Candidate and Family Contributions", "Income", ""),
            line(300, "Loans Received - Campaign Expenses", "Liability", "$15,000.00"),
            line(310, "Loans Received - Non-Campaign Expenses", "Liability", "$0.00"),
            line(320, "Loans Made", "Accounts Receivable", "$0.00"),
            line(400, "Bills Payable", "Accounts Payable", "$2,875.00"),
            line(420, "Accrued Interest on Loans", "Expense", ""),
            line(620, "Surplus from Previous Campaign", "Equity", "$1,250,000.00"),
            line(700, "Operating Expenses", "Expense", ""),
            line(810, "Contributions to Candidate Committee", "Expense", "")};
}
