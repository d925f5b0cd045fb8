#include "interchange/BackupFormat.h"

#include "datastore/Schema.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>

namespace BackupFormat {

const QStringList& HeaderNames() {
    static const QStringList names = {kHeaderMarker, kProductKey, kVersionKey,
                                      QStringLiteral("NAME"), QStringLiteral("DATE")};
    return names;
}

QString HeaderTime(const QDateTime& time) {
    return QLocale::c().toString(time, QStringLiteral("yyyyMMddHH:mm:ss"));
}

const std::vector<TableDef>& Sections() {
    static const std::vector<TableDef> sections = [] {
        const std::vector<TableDef> tables = Schema::Tables();
        std::vector<TableDef> list;
        for (const char* name : {"ORGS", "NAMELIST", "TRANSACT"})
            list.push_back(*Schema::FindTable(tables, QString::fromLatin1(name)));
        return list;
    }();
    return sections;
}

QString MapColumnName(const QString& name) {
    static const QHash<QString, QString> renamed = {
        {QStringLiteral("CANDINCUMBENT"), QStringLiteral("CANDINCUMBANT")},
        {QStringLiteral("FAX"), QStringLiteral("FAXPHONE")},
        {QStringLiteral("MEMO"), QStringLiteral("TRANSMEMO")},
        {QStringLiteral("ENTERED_DATE"), QStringLiteral("TRANSTS")},
        {QStringLiteral("CANDOFFICE"), QStringLiteral("CANDOFFICEID")},
        {QStringLiteral("CANDCOUNTY"), QStringLiteral("CANDCOUNTYID")}};
    const QString upper = name.toUpper();
    return renamed.value(upper, upper);
}

QString FormatTimestamp(const QDateTime& value) {
    // Built digit by digit: this runs for every date of every row of a backup.
    const QDate d = value.date();
    const QTime t = value.time();
    auto two = [](QString& out, int n) {
        out += QLatin1Char(char('0' + n / 10));
        out += QLatin1Char(char('0' + n % 10));
    };
    QString text;
    text.reserve(22);
    two(text, d.month());
    text += QLatin1Char('/');
    two(text, d.day());
    text += QLatin1Char('/');
    text += QString::number(d.year()).rightJustified(4, QLatin1Char('0'));
    if (t.msecsSinceStartOfDay() != 0) {
        const int hour12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
        text += QLatin1Char(' ');
        text += QString::number(hour12);
        text += QLatin1Char(':');
        two(text, t.minute());
        text += QLatin1Char(':');
        two(text, t.second());
        text += t.hour() < 12 ? QLatin1String(" AM") : QLatin1String(" PM");
    }
    return text;
}

std::optional<QDateTime> ParseTimestamp(const QString& text) {
    static const QRegularExpression form(
        QStringLiteral("^(\\d{1,2})/(\\d{1,2})/"
                       "(\\d{4})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\s*([AaPp][Mm])?)?$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
    if (!date.isValid())
        return std::nullopt;
    QTime time(0, 0);
    if (m.hasCaptured(4)) {
        int hour = m.captured(4).toInt();
        const QString half = m.captured(7).toUpper();
        if (!half.isEmpty()) {
            if (hour < 1 || hour > 12)
                return std::nullopt;
            hour = hour % 12 + (half == QLatin1String("PM") ? 12 : 0);
        }
        time = QTime(hour, m.captured(5).toInt(), m.hasCaptured(6) ? m.captured(6).toInt() : 0);
        if (!time.isValid())
            return std::nullopt;
    }
    return QDateTime(date, time);
}

QString FormatDouble(double value) {
    return QString::number(value, 'g', 15);
}

QString TrimField(const QString& field) {
    qsizetype first = 0, last = field.size();
    while (first < last && field.at(first).unicode() <= 0x20)
        ++first;
    while (last > first && field.at(last - 1).unicode() <= 0x20)
        --last;
    return field.mid(first, last - first);
}

QStringList SplitLine(const QString& line) {
    QStringList fields;
    if (line.isEmpty())
        return fields;
    fields = line.split(QLatin1Char('\t'));
    if (fields.last().isEmpty())
        fields.removeLast();
    for (QString& field : fields)
        field = TrimField(field);
    return fields;
}

QString FieldText(const QString& value, bool* changed) {
    QString text = value;
    bool any = false;
    for (QChar& c : text)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            c = QLatin1Char(' ');
            any = true;
        }
    if (changed)
        *changed = any;
    return text;
}

} // namespace BackupFormat
