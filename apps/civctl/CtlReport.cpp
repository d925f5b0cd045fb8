#include "Ctl.h"
#include "CtlReportOutput.h"

#include "reporting/ReportSetup.h"

namespace {

QJsonObject ScheduleObject(const ReportSetup& setup, const ScheduleListRow& row, bool json) {
    const ReportSetupItem& item = setup.At(row.Def);
    QJsonObject o;
    o[QStringLiteral("Name")] = row.Name;
    o[QStringLiteral("Def")] = row.Def;
    o[QStringLiteral("Description")] = row.Description;
    o[QStringLiteral("NumColumns")] = row.NumColumns;
    o[QStringLiteral("TotalLine")] = row.TotalLine;
    o[QStringLiteral("ColumnADesc")] = row.ColumnADesc;
    QJsonArray pairs;
    QStringList pairTexts;
    for (const ReportSetupTransItem& pair : item.Trans) {
        pairs.append(QJsonObject{{QStringLiteral("SourceAccount"), pair.SourceAccount},
                                 {QStringLiteral("TargetAccount"), pair.TargetAccount}});
        pairTexts << QStringLiteral("%1 -> %2").arg(pair.SourceAccount).arg(pair.TargetAccount);
    }
    QStringList fields;
    for (ScheduleField f : item.Fields)
        fields << ScheduleFieldToken(f);
    // Scripts get lists; people get one line each, "0" standing for any account.
    o[QStringLiteral("Trans")] = json ? QJsonValue(pairs) : QJsonValue(pairTexts.join("; "));
    o[QStringLiteral("Fields")] =
        json ? QJsonValue(QJsonArray::fromStringList(fields)) : QJsonValue(fields.join(", "));
    return o;
}

int ReportCommand(CtlContext& ctx) {
    const QString verb = ctx.Positional(0, QStringLiteral("a sub-command (catalogue)"));
    if (verb == QLatin1String("catalogue")) {
        ctx.NoMoreArguments(1);
        const ReportSetup setup = BuildCatalogue();
        std::vector<ScheduleListRow> list;
        FillScheduleList(setup, list);
        QList<QJsonObject> rows;
        for (const ScheduleListRow& row : list)
            rows << ScheduleObject(setup, row, ctx.json);
        ctx.PrintRows({QStringLiteral("Name"), QStringLiteral("Def"), QStringLiteral("Description"),
                       QStringLiteral("NumColumns"), QStringLiteral("TotalLine"),
                       QStringLiteral("Trans"), QStringLiteral("Fields"),
                       QStringLiteral("ColumnADesc")},
                      rows);
        return 0;
    }
    if (const std::optional<int> done = ReportOutputCommand(ctx, verb))
        return *done;
    throw UsageError{QStringLiteral("unknown sub-command ") + verb};
}

} // namespace

static CtlCommandRegistrar
    reportCommand(QStringLiteral("report"),
                  QStringLiteral("report catalogue          the report's schedules, in the order "
                                 "they print") +
                      kReportOutputUsage,
                  ReportCommand, {QStringLiteral("*")});
