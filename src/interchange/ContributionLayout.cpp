/*
 * Maps the columns of a contributions file to import fields and turns the text of single values
 * into amounts, dates and names. A layout is built in, loaded from a file or picked by name
 * through Named; Resolve then compares its headers with those of one file and yields column
 * indexes. Save and Load share one text form, a field key, a tab and a header on each line, with
 * the keys taken from the table below. The ImportValues functions know nothing of layouts and keep
 * no data between calls; the parsers among them answer nullopt for text they cannot read, and the
 * caller decides what that means.
 */
#include "interchange/ContributionLayout.h"

#include "shell/Errors.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextStream>

namespace {
// The order must follow ImportField, because FieldKey uses the enum value as the index. The keys
// are also what layout files hold, so a renamed key makes Load reject files saved before.
const char* const kKeys[] = {
    "RECEIPTID", "DATE",       "AMOUNT",   "FEE",      "FIRSTNAME", "MIDDLENAME", "LASTNAME",
    "SUFFIX",    "NAME",       "ENTITY",   "ADDRESS1", "ADDRESS2",  "CITY",       "STATE",
    "ZIP",       "OCCUPATION", "EMPLOYER", "EMAIL",    "PHONE",     "MEMO",       "EVENT"};
// Catches a field added on one side only; two entries in the wrong order still compile.
static_assert(std::size(kKeys) == size_t(ImportField::Count));

// Both sides of a header comparison pass through here, so " donor zip" in a file finds the
// layout's "Donor ZIP".
QString Normal(const QString& header) {
    return header.trimmed().toCaseFolded();
}
} // namespace

const QString ContributionLayout::kGeneric = QStringLiteral("Generic");
const QString ContributionLayout::kOnlinePlatform = QStringLiteral("Online platform");

// The field must be a real one: ImportField::Count would index past the end of the table.
QString ContributionLayout::FieldKey(ImportField field) {
    return QString::fromLatin1(kKeys[size_t(field)]);
}

// Accepts any case and surrounding blanks, so "amount " gives Amount. An unknown key gives
// nullopt, which Load turns into an error with the line number.
std::optional<ImportField> ContributionLayout::FieldFromKey(const QString& key) {
    const QString k = key.trimmed().toUpper();
    for (int i = 0; i < kFieldCount; ++i)
        if (k == QLatin1String(kKeys[i]))
            return ImportField(i);
    return std::nullopt;
}

ContributionLayout ContributionLayout::Generic() {
    ContributionLayout l;
    l.m_name = kGeneric;
    for (int i = 0; i < kFieldCount; ++i)
        l.m_headers[size_t(i)] = FieldKey(ImportField(i));
    return l;
}

ContributionLayout ContributionLayout::OnlinePlatform() {
    ContributionLayout l;
    l.m_name = kOnlinePlatform;
    // Fields without an entry here, such as MiddleName, Entity and Memo, keep an empty header;
    // Resolve then leaves them at -1 and the import sees them as empty.
    const std::pair<ImportField, const char*> headers[] = {
        {ImportField::ReceiptId, "Receipt ID"},
        {ImportField::Date, "Date"},
        {ImportField::Amount, "Amount"},
        {ImportField::Fee, "Fee"},
        {ImportField::FirstName, "Donor First Name"},
        {ImportField::LastName, "Donor Last Name"},
        {ImportField::Address1, "Donor Addr1"},
        {ImportField::Address2, "Donor Addr2"},
        {ImportField::City, "Donor City"},
        {ImportField::State, "Donor State"},
        {ImportField::Zip, "Donor ZIP"},
        {ImportField::Occupation, "Donor Occupation"},
        {ImportField::Employer, "Donor Employer"},
        {ImportField::Email, "Donor Email"},
        {ImportField::Phone, "Donor Phone"},
    };
    for (const auto& [field, header] : headers)
        l.m_headers[size_t(field)] = QString::fromLatin1(header);
    return l;
}

std::optional<ContributionLayout::Columns> ContributionLayout::Resolve(const QStringList& headers,
                                                                       QString* missing) const {
    Columns c;
    // Columns starts out filled with 0, which is a real column, so "not found" has to be set
    // explicitly.
    c.index.fill(-1);
    for (int f = 0; f < kFieldCount; ++f) {
        const QString want = Normal(m_headers[size_t(f)]);
        // A field the layout does not use must not be looked up: its empty text would match a
        // column whose header is blank.
        if (want.isEmpty())
            continue;
        for (qsizetype k = 0; k < headers.size(); ++k)
            if (Normal(headers[k]) == want) {
                c.index[size_t(f)] = int(k);
                // When a header occurs twice in the file, the leftmost column wins.
                break;
            }
    }
    // Names the field by its key and adds the layout's header where that differs: LASTNAME ("Donor
    // Last Name") for the online platform, plain DATE for the generic layout. A null `missing` is
    // allowed.
    auto fail = [&](ImportField f) {
        if (missing) {
            const QString header = m_headers[size_t(f)];
            *missing =
                FieldKey(f) + (header.isEmpty() || header == FieldKey(f)
                                   ? QString()
                                   : QStringLiteral(" (\"") + header + QStringLiteral("\")"));
        }
        return std::nullopt;
    };
    if (c[ImportField::Date] < 0)
        return fail(ImportField::Date);
    if (c[ImportField::Amount] < 0)
        return fail(ImportField::Amount);
    // Either name column will do. The message asks for the last name unless the layout has no
    // header for it, in which case it asks for the organisation's name.
    if (c[ImportField::LastName] < 0 && c[ImportField::Name] < 0)
        return fail(m_headers[size_t(ImportField::LastName)].isEmpty() ? ImportField::Name
                                                                       : ImportField::LastName);
    return c;
}

// The name becomes part of a file name, hence no dots or slashes. The pattern alone would let a
// name of nothing but blanks through, so that is tested separately.
bool ContributionLayout::IsValidName(const QString& name) {
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z0-9_\\- ]{1,60}$"));
    return valid.match(name).hasMatch() && !name.trimmed().isEmpty();
}

QString ContributionLayout::Folder(const QString& dataFolder) {
    return QDir(dataFolder).filePath(QStringLiteral("layouts"));
}

QStringList ContributionLayout::SavedNames(const QString& dataFolder) {
    QStringList names;
    const QDir dir(Folder(dataFolder));
    for (const QString& file :
         dir.entryList({QStringLiteral("*.layout")}, QDir::Files, QDir::Name)) {
        // Seven is the length of ".layout". Files whose remaining name is not valid are left out,
        // since Named would refuse them anyway.
        const QString name = file.chopped(7);
        if (IsValidName(name))
            names << name;
    }
    return names;
}

void ContributionLayout::Save(const QString& dataFolder) const {
    if (!IsValidName(m_name) || m_name == kGeneric || m_name == kOnlinePlatform)
        throw CivError(QStringLiteral("A layout name is letters, digits, blanks, \"-\" and \"_\", "
                                      "and not the name of a built-in layout."));
    const QString folder = Folder(dataFolder);
    if (!QDir().mkpath(folder))
        throw CivError(QStringLiteral("Cannot create the folder ") + folder);
    // QSaveFile writes to a temporary file and replaces the target in commit(), so a failed save
    // leaves an earlier layout of this name as it was.
    QSaveFile file(QDir(folder).filePath(m_name + QStringLiteral(".layout")));
    if (!file.open(QIODevice::WriteOnly))
        throw CivError(QStringLiteral("Cannot write the layout: ") + file.errorString());
    QByteArray text;
    // Unused fields are not written; Load leaves a field without a line empty, so the round trip
    // gives the same headers.
    for (int f = 0; f < kFieldCount; ++f)
        if (!m_headers[size_t(f)].isEmpty())
            text += (FieldKey(ImportField(f)) + QLatin1Char('\t') + m_headers[size_t(f)] +
                     QStringLiteral("\r\n"))
                        .toUtf8();
    // The result needs no test here: after a failed write commit() returns false.
    file.write(text);
    if (!file.commit())
        throw CivError(QStringLiteral("Cannot write the layout: ") + file.errorString());
}

ContributionLayout ContributionLayout::Load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw CivError(QStringLiteral("Cannot read the layout ") + path + QStringLiteral(": ") +
                       file.errorString());
    ContributionLayout l;
    // The layout's name comes from the file name, "My platform" for "My platform.layout"; the file
    // itself does not hold it.
    l.m_name = QFileInfo(path).completeBaseName();
    int lineNumber = 0;
    while (!file.atEnd()) {
        ++lineNumber;
        // Trimming removes the line end, but also a tab with nothing after it. A line with a key
        // and no header therefore has no tab left and is rejected below.
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty())
            continue;
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        const std::optional<ImportField> field = FieldFromKey(tab < 0 ? line : line.left(tab));
        if (tab < 0 || !field)
            throw CivError(QStringLiteral("Layout %1, line %2: expected a field name, a tab and "
                                          "a header")
                               .arg(path)
                               .arg(lineNumber));
        // Only the first tab separates, so a header may contain further ones. If a field has two
        // lines, the later one counts.
        l.SetHeader(*field, line.mid(tab + 1));
    }
    return l;
}

ContributionLayout ContributionLayout::Named(const QString& dataFolder, const QString& name) {
    if (name.compare(kGeneric, Qt::CaseInsensitive) == 0)
        return Generic();
    if (name.compare(kOnlinePlatform, Qt::CaseInsensitive) == 0)
        return OnlinePlatform();
    // Unlike the built-in names, a saved name must match in case as well. The test comes before
    // the path is built from the name.
    if (!IsValidName(name) || !SavedNames(dataFolder).contains(name))
        throw CivError(QStringLiteral("No layout named \"") + name + QStringLiteral("\""));
    return Load(QDir(Folder(dataFolder)).filePath(name + QStringLiteral(".layout")));
}

// Strips the signs and the dollar sign from the outside in, then lets one pattern judge the rest.
// "-$1,234.50" loses "-" and "$", and "1,234.50" remains to be matched.
std::optional<Currency> ImportValues::ParseAmount(const QString& text) {
    QString t = text.trimmed();
    bool negative = false;
    // Spreadsheets' accounting format puts the dollar sign outside the parentheses.
    if (t.startsWith(QStringLiteral("$(")))
        t = t.mid(1);
    if (t.startsWith(QLatin1Char('(')) && t.endsWith(QLatin1Char(')'))) {
        negative = true;
        t = t.mid(1, t.size() - 2).trimmed();
    }
    if (t.startsWith(QLatin1Char('-'))) {
        negative = !negative;
        t = t.mid(1);
    }
    // "$-5" as well as "-$5", but never two signs in a row.
    if (t.startsWith(QLatin1Char('$'))) {
        t = t.mid(1);
        if (t.startsWith(QLatin1Char('-')) && !negative) {
            negative = true;
            t = t.mid(1);
        }
    }
    // Commas are accepted only between proper groups of three: "1,234.5" and ".50" pass, while
    // "12,34", "5." and "1.234" do not. Every part of the pattern is optional, so empty text would
    // match and is tested for first.
    static const QRegularExpression form(
        QStringLiteral("^(?:[0-9]{1,3}(?:,[0-9]{3})+|[0-9]+|)(?:\\.[0-9]{1,2})?$"));
    if (t.isEmpty() || t == QLatin1String(".") || !form.match(t).hasMatch())
        return std::nullopt;
    t.remove(QLatin1Char(','));
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? t : t.left(dot);
    QString cents = dot < 0 ? QString() : t.mid(dot + 1);
    // Twelve digits times 10000 stay below 10^16, well inside qint64, so the multiplication below
    // cannot overflow.
    if (whole.size() > 12)
        return std::nullopt;
    // One decimal means tens of cents: "5" becomes "50", not "05".
    while (cents.size() < 2)
        cents.append(QLatin1Char('0'));
    // A unit is a ten-thousandth, so a cent is 100 units: "1,234.5" gives 1234 * 10000 + 50 * 100
    // = 12,345,000.
    const qint64 units =
        (whole.isEmpty() ? 0 : whole.toLongLong()) * 10000 + cents.toLongLong() * 100;
    return Currency::FromUnits(negative ? -units : units);
}

std::optional<QDate> ImportValues::ParseDate(const QString& text) {
    const QString t = text.trimmed();
    static const QRegularExpression us(
        QStringLiteral("^([0-9]{1,2})/([0-9]{1,2})/([0-9]{2}|[0-9]{4})$"));
    static const QRegularExpression iso(
        QStringLiteral("^([0-9]{4})-([0-9]{2})-([0-9]{2})(?:[ "
                       "T]([0-9]{2}):([0-9]{2})(?::([0-9]{2})(?:\\.[0-9]+)?)?"
                       "(?:\\s*(Z|[+-][0-9]{2}:?[0-9]{2}|[A-Za-z][A-Za-z_/+-]{0,40}))?)?$"));
    int y = 0, m = 0, d = 0;
    if (const QRegularExpressionMatch u = us.match(t); u.hasMatch()) {
        m = u.captured(1).toInt();
        d = u.captured(2).toInt();
        y = u.captured(3).toInt();
        // Two-digit years all belong to this century: "3/4/99" is 2099-03-04.
        if (u.captured(3).size() == 2)
            y += 2000;
    } else if (const QRegularExpressionMatch i = iso.match(t); i.hasMatch()) {
        y = i.captured(1).toInt();
        m = i.captured(2).toInt();
        d = i.captured(3).toInt();
        // The time is checked for range and then dropped, and the zone never shifts the day:
        // "2024-01-31 23:30 -0800" stays January 31. Second 60 is let through for leap seconds.
        if (!i.captured(4).isEmpty()) {
            const int hh = i.captured(4).toInt(), mm = i.captured(5).toInt(),
                      ss = i.captured(6).isEmpty() ? 0 : i.captured(6).toInt();
            if (hh > 23 || mm > 59 || ss > 60)
                return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
    // The patterns check only the number of digits; QDate rejects days such as 2/30 or month 13.
    const QDate date(y, m, d);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<bool> ImportValues::IsOrganisation(const QString& text) {
    const QString t = text.trimmed().toUpper();
    if (t.isEmpty() || t == QLatin1String("I") || t == QLatin1String("IND") ||
        t == QLatin1String("INDIVIDUAL") || t == QLatin1String("PERSON"))
        return false;
    if (t == QLatin1String("O") || t == QLatin1String("ORG") ||
        t == QLatin1String("ORGANIZATION") || t == QLatin1String("ORGANISATION") ||
        t == QLatin1String("COMPANY") || t == QLatin1String("BUSINESS"))
        return true;
    return std::nullopt;
}

// "Smith", "Ann", "B", "Jr" give "SMITH, ANN B, JR"; empty parts drop out together with their
// separator. The last name should not be empty, or the result starts with a comma.
QString ImportValues::PersonName(const QString& last, const QString& first, const QString& middle,
                                 const QString& suffix) {
    QString name = last.trimmed();
    if (!first.trimmed().isEmpty())
        name += QStringLiteral(", ") + first.trimmed();
    if (!middle.trimmed().isEmpty())
        name += QLatin1Char(' ') + middle.trimmed();
    if (!suffix.trimmed().isEmpty())
        name += QStringLiteral(", ") + suffix.trimmed();
    return name.toUpper();
}
