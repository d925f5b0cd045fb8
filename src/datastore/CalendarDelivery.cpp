/*
 * Offers the filing periods of a CSV file to the user and imports them on Yes. OfferAndImport
 * words the question with Cycles and Question, logs it before asking, and turns the reply or a
 * CivError from the import into an Outcome.
 */
#include "datastore/CalendarDelivery.h"

#include "datastore/PeriodCalendar.h"
#include "shell/Errors.h"
#include "shell/Prompter.h"

#include <QStringList>
#include <algorithm>

namespace CalendarDelivery {

QList<int> Cycles(const QByteArray& csv) {
    QList<int> cycles;
    const QList<QByteArray> lines = csv.split('\n');
    // Starts at 1 to skip the heading line. Only the first field counts, with quotes removed, so
    // "2028" in quotes reads as 2028; blank lines and text that is no number are passed over.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QByteArray first = lines[i].split(',').value(0).trimmed();
        first.replace('"', "");
        bool ok = false;
        const int cycle = first.toInt(&ok);
        if (ok && !cycles.contains(cycle))
            cycles << cycle;
    }
    std::sort(cycles.begin(), cycles.end());
    return cycles;
}

QString Question(const QList<int>& cycles) {
    QStringList names;
    for (int cycle : cycles)
        names << QString::number(cycle);
    return QStringLiteral("New filing periods and limits are available (") +
           (cycles.size() == 1 ? QStringLiteral("cycle ") : QStringLiteral("cycles ")) +
           names.join(QStringLiteral(", ")) + QStringLiteral("). Add them?");
}

Outcome OfferAndImport(Database& db, Prompter& prompter, const QByteArray& csv,
                       const std::function<void(const QString&)>& log) {
    const QString question = Question(Cycles(csv));
    log(question);
    if (prompter.Ask(Prompter::Kind::Confirmation, QString(), question, Prompter::Buttons::YesNo) !=
        Prompter::Answer::Yes) {
        log(QStringLiteral("The new filing periods were not added."));
        return Outcome::Declined;
    }
    try {
        const PeriodCalendar::ImportResult result =
            PeriodCalendar::ImportCsv(db, csv, [](const PeriodRecord&, const PeriodRecord&) {
                // Answers for the remaining conflicts too, so the user faces a single question.
                return PeriodCalendar::ExistingAnswer::NoToAll;
            });
        log(QStringLiteral("Filing calendar from the update: ") + result.Summary());
        prompter.Information(result.Summary());
        return Outcome::Added;
    } catch (const CivError& e) {
        // A CivError ends here as Failed, logged and shown; other exceptions pass on to the
        // caller.
        const QString text = QStringLiteral("The new filing periods could not be added: ") +
                             QString::fromUtf8(e.what());
        log(text);
        prompter.Error(text);
        return Outcome::Failed;
    }
}

} // namespace CalendarDelivery
