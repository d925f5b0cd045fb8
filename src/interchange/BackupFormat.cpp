/*
 * Holds the text rules of the backup format: header names, table sections, column names, and how
 * dates, numbers and lines are written and read. Backup rows are tab-separated, which is why
 * FieldText takes tabs and line breaks out of values and SplitLine cuts at tabs and trims. The
 * Append functions add to a caller's string, and the Format functions wrap them for single values.
 * The view-based overloads avoid copying, and their QString counterparts return text of their own.
 * Only the lists that are built once are kept between calls.
 */
#include "interchange/BackupFormat.h"

#include "datastore/Schema.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <charconv>
#include <cmath>

namespace BackupFormat {

const QStringList& HeaderNames() {
    static const QStringList names = {kHeaderMarker, kProductKey, kVersionKey,
                                      QStringLiteral("NAME"), QStringLiteral("DATE")};
    return names;
}

// Date and time follow each other without a separator: 5 March 2024, 14:07:09 becomes
// "2024030514:07:09". The C locale keeps the result independent of the user's settings.
QString HeaderTime(const QDateTime& time) {
    return QLocale::c().toString(time, QStringLiteral("yyyyMMddHH:mm:ss"));
}

const std::vector<TableDef>& Sections() {
    static const std::vector<TableDef> sections = [] {
        const std::vector<TableDef> tables = Schema::Tables();
        std::vector<TableDef> list;
        // The sections keep this order. Each name must exist in the schema, and its definition is
        // copied because `tables` goes away when the list is built.
        for (const char* name : {"ORGS", "NAMELIST", "TRANSACT"})
            list.push_back(*Schema::FindTable(tables, QString::fromLatin1(name)));
        return list;
    }();
    return sections;
}

// The lookup ignores case and answers in upper case. A name not listed passes through, so "fax"
// gives "FAXPHONE" and "city" gives "CITY".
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

// Writes "03/05/2024 2:07:09 PM" for 14:07:09 on 5 March 2024. Exact midnight is written as the
// date alone. Milliseconds are not written, but they do count as a time: half a second past
// midnight gives "12:00:00 AM".
void AppendTimestamp(std::string& out, int year, int month, int day, int hour, int minute,
                     int second, int msec) {
    // Built digit by digit into one piece: this runs for every date of every row of a backup.
    char text[32];
    char* p = text;
    // Correct for 0 to 99 only, as each half must be a single digit.
    auto two = [&p](int n) {
        *p++ = char('0' + n / 10);
        *p++ = char('0' + n % 10);
    };
    two(month);
    *p++ = '/';
    two(day);
    *p++ = '/';
    // Such a year does not fit two pairs of digits. Month and day are flushed first to keep the
    // order, and `p` goes back to the start so the final append does not write them again.
    if (year < 0 || year > 9999) {
        out.append(text, p);
        out += QString::number(year).rightJustified(4, QLatin1Char('0')).toStdString();
        p = text;
    } else {
        two(year / 100);
        two(year % 100);
    }
    if (hour != 0 || minute != 0 || second != 0 || msec != 0) {
        // Hours 0 and 12 both show as 12, and 13 shows as 1. The hour has no leading zero, unlike
        // minutes and seconds.
        const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
        *p++ = ' ';
        if (hour12 >= 10)
            *p++ = '1';
        *p++ = char('0' + hour12 % 10);
        *p++ = ':';
        two(minute);
        *p++ = ':';
        two(second);
        *p++ = ' ';
        *p++ = hour < 12 ? 'A' : 'P';
        *p++ = 'M';
    }
    out.append(text, p);
}

// An invalid date comes out as "00/00/0000", which ParseTimestamp refuses to read back.
void AppendTimestamp(std::string& out, QDate date, QTime time) {
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day); // zeros for an invalid date, as its parts read
    if (time.msecsSinceStartOfDay() == 0) // an invalid time too
        AppendTimestamp(out, year, month, day, 0, 0, 0, 0);
    else
        AppendTimestamp(out, year, month, day, time.hour(), time.minute(), time.second(),
                        time.msec());
}

QString FormatTimestamp(const QDateTime& value) {
    std::string text;
    AppendTimestamp(text, value.date(), value.time());
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

namespace {

// The form the writer writes, "mm/dd/yyyy" and " h:mm:ss AM" or PM, read without the
// regular expression: nearly every date of a file. Nothing for any other form, which the
// expression then decides.
std::optional<std::pair<QDate, QTime>> ParseWrittenForm(QStringView text) {
    const char16_t* s = text.utf16();
    const qsizetype n = text.size();
    qsizetype at = 0;
    // Fails on too few digits and also when another digit follows the longest allowed run, so
    // "123/" is no month and a five-digit year is no year.
    auto number = [&](int minDigits, int maxDigits, int& value) {
        int count = 0;
        value = 0;
        while (at < n && count < maxDigits && s[at] >= u'0' && s[at] <= u'9') {
            value = value * 10 + (s[at++] - u'0');
            ++count;
        }
        return count >= minDigits && !(at < n && s[at] >= u'0' && s[at] <= u'9');
    };
    auto literal = [&](char16_t c) {
        if (at >= n || s[at] != c)
            return false;
        ++at;
        return true;
    };
    int month = 0, day = 0, year = 0;
    if (!number(1, 2, month) || !literal(u'/') || !number(1, 2, day) || !literal(u'/') ||
        !number(4, 4, year))
        return std::nullopt;
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    if (at == n)
        return std::pair{date, QTime(0, 0)};
    int hour = 0, minute = 0, second = 0;
    // Exactly two characters must be left for AM or PM, which also keeps the two reads below
    // inside the text.
    if (!literal(u' ') || !number(1, 2, hour) || !literal(u':') || !number(2, 2, minute) ||
        !literal(u':') || !number(2, 2, second) || !literal(u' ') || n - at != 2)
        return std::nullopt;
    // Setting this bit turns ASCII capitals into small letters, so both cases are accepted.
    const char16_t half = s[at] | 0x20, m = s[at + 1] | 0x20;
    if ((half != u'a' && half != u'p') || m != u'm' || hour < 1 || hour > 12)
        return std::nullopt;
    // The remainder turns 12 into 0 before the afternoon is added: 12 AM is 0, 12 PM is 12 and 3
    // PM is 15.
    const QTime time(hour % 12 + (half == u'p' ? 12 : 0), minute, second);
    if (!time.isValid())
        return std::nullopt;
    return std::pair{date, time};
}

} // namespace

// Tries the quick reader first and falls back on the expression. `date` and `time` are left
// untouched when both fail.
bool ParseTimestamp(QStringView text, QDate& date, QTime& time) {
    if (const auto written = ParseWrittenForm(text)) {
        date = written->first;
        time = written->second;
        return true;
    }
    const auto parsed = ParseTimestamp(text.toString());
    if (!parsed)
        return false;
    date = parsed->date();
    time = parsed->time();
    return true;
}

// Accepts more than the writer produces: seconds may be missing, blanks may vary, and without AM
// or PM the hour is read on the 24-hour clock. "3/5/2024 14:07" gives 14:07:00, while "14:07 PM"
// is refused. A date alone means midnight.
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

void AppendDouble(std::string& out, double value) {
    // The general form with 15 significant digits, as printf's %.15g writes it; negative zero
    // is written as Qt writes it, without its sign.
    if (value == 0) {
        out += '0';
    } else if (std::isfinite(value)) {
        // Large enough for a sign, 15 digits, a point and an exponent. The 15 digits also hide
        // binary rounding: 0.1 + 0.2 is written as "0.3".
        char digits[32];
        const auto r = std::to_chars(digits, digits + sizeof digits, value,
                                     std::chars_format::general, 15);
        out.append(digits, r.ptr);
    } else {
        // Infinity and NaN are left to Qt's spelling.
        out += QString::number(value, 'g', 15).toStdString();
    }
}

QString FormatDouble(double value) {
    std::string text;
    AppendDouble(text, value);
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// Cuts blanks and control characters up to 0x20 from both ends; a field of nothing else becomes
// empty. The result points into the caller's text.
QStringView TrimField(QStringView field) {
    qsizetype first = 0, last = field.size();
    while (first < last && field[first].unicode() <= 0x20)
        ++first;
    while (last > first && field[last - 1].unicode() <= 0x20)
        --last;
    return field.sliced(first, last - first);
}

QString TrimField(const QString& field) {
    return TrimField(QStringView(field)).toString();
}

// The fields are views into `line`, which must outlive them. An empty field between tabs is kept
// so later columns do not shift: "A", tab, tab, "B", tab gives "A", "" and "B".
void SplitLine(QStringView line, std::vector<QStringView>& fields) {
    fields.clear();
    if (line.isEmpty())
        return;
    qsizetype start = 0;
    for (;;) {
        const qsizetype tab = line.indexOf(u'\t', start);
        const qsizetype end = tab < 0 ? line.size() : tab;
        // Nothing after the last tab is no field; a blank there still is one.
        if (tab >= 0 || end > start)
            fields.push_back(TrimField(line.sliced(start, end - start)));
        if (tab < 0)
            break;
        start = tab + 1;
    }
}

// Copies each field, so the result does not depend on `line`.
QStringList SplitLine(const QString& line) {
    std::vector<QStringView> views;
    SplitLine(QStringView(line), views);
    QStringList fields;
    fields.reserve(qsizetype(views.size()));
    for (QStringView v : views)
        fields << v.toString();
    return fields;
}

// Replaces each tab or line break with one blank, so a value cannot split its field or row. The
// length stays the same, and a CR LF pair becomes two blanks. `changed` may be null; otherwise it
// is set either way.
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
