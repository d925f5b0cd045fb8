/*
 * Fills a picker dialog with the filing periods and lets the user choose one. The constructor
 * loads the periods through m_logic, wraps them in a row model and passes that with the column
 * layout to the base class, which supplies the ledger. m_logic names the row to start on, and
 * Choose hands the row current at that moment back to it for confirmation.
 */
#include "datastore/ui/PeriodSelectionForm.h"

#include "widgets/DBLedger.h"
#include "widgets/RowListModel.h"

#include <QFontMetrics>

#include <algorithm>

namespace {

// Equal to 0x00D0F8D0: blue 208, green 248, red 208.
const quint32 kLightGreen = 13695184; // 0x00BBGGRR

} // namespace

PeriodSelectionForm::PeriodSelectionForm(Database& db, int currentCycle, int currentPeriod,
                                         QWidget* parent, const QDate& today)
    : PickerDialog({QStringLiteral("PeriodSelectionForm"), QStringLiteral("Period Selection"),
                    QStringLiteral("PeriodLedger"),
                    QStringLiteral("Double click on period to select."), QStringLiteral("Select"),
                    QStringLiteral("SelectButton")},
                   parent),
      m_logic(currentCycle, currentPeriod, today) {
    // Must come first: both the model's rows and the initial row are taken from the loaded
    // periods.
    m_logic.Load(db);
    using Period = PeriodSelection::Period;
    const auto date = [](const QDate& d) { return d.toString(QStringLiteral("MM/dd/yyyy")); };
    // The cell definitions passed to SetList refer to these column names, so the two lists have to
    // agree.
    auto* model = new RowListModel<Period>({
        {QStringLiteral("CYCLE"), [](const Period& p) { return p.Cycle; }},
        {QStringLiteral("PERIODID"), [](const Period& p) { return p.PeriodId; }},
        {QStringLiteral("PERIODNAME"), [](const Period& p) { return p.PeriodName; }},
        {QStringLiteral("BEGINDATE"), [date](const Period& p) { return date(p.BeginDate); }},
        {QStringLiteral("ENDDATE"), [date](const Period& p) { return date(p.EndDate); }},
    });
    model->SetRows(m_logic.Periods());

    // The fixed widths suit the classic 8-point dialog font; a wider desktop font gets
    // just enough more room that no header or date is clipped.
    const QFontMetrics fm(Ledger()->CellFont());
    // For a minimum of 40, a header 45 wide and a number 14 wide the result is 51; with a narrow
    // font the minimum of 40 stands.
    const auto fit = [&fm](int width, const QString& header, const QString& widest) {
        return std::max(
            {width, fm.horizontalAdvance(header) + 6, fm.horizontalAdvance(widest) + 6});
    };
    const QString widestDate = QStringLiteral("00/00/0000");
    SetList(
        {DBLedgerRowDefItem(
            DBLedgerRowDefItem::ColorFromBgr(kLightGreen),
            {
                DBLedgerCellDefItem(QStringLiteral("CYCLE"), QStringLiteral("Cycle"), laFixed,
                                    fit(40, QStringLiteral("Cycle"), QStringLiteral("0000")),
                                    taCenter),
                DBLedgerCellDefItem(QStringLiteral("PERIODID"), QStringLiteral("Period"), laFixed,
                                    fit(40, QStringLiteral("Period"), QStringLiteral("00")),
                                    taCenter),
                DBLedgerCellDefItem(QStringLiteral("PERIODNAME"), QStringLiteral("Period Name"),
                                    laVariable, 100),
                DBLedgerCellDefItem(QStringLiteral("BEGINDATE"), QStringLiteral("Begin Date"),
                                    laFixed, fit(80, QStringLiteral("Begin Date"), widestDate),
                                    taCenter),
                DBLedgerCellDefItem(QStringLiteral("ENDDATE"), QStringLiteral("End Date"), laFixed,
                                    fit(80, QStringLiteral("End Date"), widestDate), taCenter),
            })},
        model);
    // Every row is green: the one that will be chosen stands out in the desktop's selection
    // colour, as a picked row does in any list.
    Ledger()->SetIndicatorColor(palette().color(QPalette::Active, QPalette::Highlight));
    // Comes after SetList, since the row number refers to the list the ledger has been given
    // there.
    Ledger()->SetCurrentRow(m_logic.InitialRow());
    resize(480, 340);
}

// The result is that of Confirm, which is given the ledger's row as it stands, with no range check
// here.
bool PeriodSelectionForm::Choose() {
    return m_logic.Confirm(Ledger()->CurrentRow());
}
