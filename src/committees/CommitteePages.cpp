/*
 * Builds the fixed field lists behind the pages of the Committee Properties window: which column a
 * control edits, its label, its kind and its group box. Small helpers make single fields and the
 * address and officer blocks that pages share, differing mainly in a column prefix. The column
 * names are the keys into the committee row, so they must agree with the names CommitteeProperties
 * uses when it checks and saves.
 */
#include "committees/CommitteeProperties.h"

// The controls of the Committee Properties pages; the window lays them out and binds them.

namespace {
using Field = CommitteeProperties::Field;
using Control = CommitteeProperties::Control;

Field Edit(const char* column, const char* label, const char* group = "") {
    return {QString::fromLatin1(column), QString::fromLatin1(label), Control::Edit,
            QString::fromLatin1(group)};
}

Field List(const char* column, const char* label, Control control, const char* group = "") {
    return {QString::fromLatin1(column), QString::fromLatin1(label), control,
            QString::fromLatin1(group)};
}

// Address lines, city, state and ZIP of a person or place.
void AddAddress(std::vector<Field>& fields, const QString& prefix, const char* line1,
                const char* line2, const char* state, const char* zip, const char* group = "") {
    // Joins prefix and name: "MAIL" and "CITY" give "MAILCITY", and an empty prefix gives plain
    // "CITY". The returned QByteArray is a temporary, so constData may be used only within the
    // same statement, where Edit or List copies the text into a QString. A pointer kept for a
    // later line would dangle.
    auto col = [&](const char* name) { return (prefix + QLatin1String(name)).toLatin1(); };
    fields.push_back(Edit(col("ADDRESS1").constData(), line1, group));
    // A null line2 means the block has a single address line, as for the sponsor, and no field is
    // added.
    if (line2)
        fields.push_back(Edit(col("ADDRESS2").constData(), line2, group));
    fields.push_back(Edit(col("CITY").constData(), "&City", group));
    fields.push_back(List(col("STATE").constData(), state, Control::StateList, group));
    fields.push_back(Edit(col("ZIP").constData(), zip, group));
}

// One officer's page, chosen by prefix: "CH" gives CHNAME, CHADDRESS1 and so on to CHEMAIL, eleven
// fields in all.
std::vector<Field> Officer(const QString& prefix) {
    auto col = [&](const char* name) { return (prefix + QLatin1String(name)).toLatin1(); };
    std::vector<Field> f{Edit(col("NAME").constData(), "&Name")};
    AddAddress(f, prefix, "Addr &1", "Addr &2", "&St", "&Zip");
    for (const auto& [name, label] :
         std::vector<std::pair<const char*, const char*>>{{"PHONE", "&Phone"},
                                                          {"FAXPHONE", "Fax"},
                                                          {"OCCUPATION", "&Occup"},
                                                          {"EMPLOYER", "&Empl"},
                                                          {"EMAIL", "Email"}})
        f.push_back(Edit(col(name).constData(), label));
    return f;
}
} // namespace

// The lists are function-local statics, all filled on the first call whichever page it asks for.
// They last until the program ends, so a caller may keep the returned reference.
const std::vector<Field>& CommitteeProperties::PageFields(Page page) {
    static const std::vector<Field> committee = [] {
        std::vector<Field> f{Edit("FILERID", "Filer ID #"),
                             List("COMMITTEETYPEID", "Type", Control::TypeList),
                             Edit("NAME", "&Name")};
        // The two address blocks carry the same labels, so the group captions are what tells them
        // apart on the page.
        AddAddress(f, QString(), "Address &1", "Address &2", "&St", "&Zip", "Physical Address");
        AddAddress(f, QStringLiteral("MAIL"), "Address &1", "Address &2", "&St", "&Zip",
                   "Mailing Address");
        f.push_back(Edit("PHONE", "&Phone"));
        f.push_back(Edit("FAXPHONE", "&Fax"));
        f.push_back(Edit("EMAIL", "Email"));
        return f;
    }();
    static const std::vector<Field> continued = [] {
        std::vector<Field> f{Edit("SPONSOR", "Sponsor")};
        AddAddress(f, QStringLiteral("SPONSOR"), "Address &1", nullptr, "&St", "&Zip");
        f.push_back(Edit("SPONSORRELATIONSHIP", "Sponsor Relationship"));
        f.push_back(Edit("FINANCIALINSTITUTION1", "Financial Institution 1"));
        f.push_back(Edit("FINANCIALINSTITUTION2", "Financial Institution 2"));
        f.push_back(Edit("FINANCIALINSTITUTION3", "Financial Institution 3"));
        f.push_back(List("OUTOFSTATE", "Out of State Committee", Control::CheckBox));
        Field realloc =
            List("REALLOCATIONFLAG", "Reallocation of participating money", Control::CheckBox);
        // The field stays in the list with visible off, so code that walks the list has to test
        // the flag before showing a control.
        realloc.visible = false;
        f.push_back(realloc);
        return f;
    }();
    static const std::vector<Field> chairman = Officer(QStringLiteral("CH"));
    static const std::vector<Field> treasurer = Officer(QStringLiteral("TR"));
    static const std::vector<Field> candidate = [] {
        std::vector<Field> f{Edit("CANDNAME", "&Name")};
        AddAddress(f, QStringLiteral("CAND"), "Address&1", "Address&2", "State", "Zip");
        f.push_back(Edit("CANDPHONE", "Phone"));
        f.push_back(Edit("CANDFAXPHONE", "Fax"));
        f.push_back(Edit("CANDEMAIL", "Email"));
        f.push_back(Edit("CANDPARTY", "Party"));
        f.push_back(List("CANDINCUMBANT", "Incumbant", Control::CheckBox));
        f.push_back(List("CANDCOUNTYID", "County", Control::CountyList));
        // For a committee of type 1, Finish insists on CANDYEAR and CANDOFFICEID and directs the
        // focus to them by these column names.
        f.push_back(List("CANDYEAR", "Year", Control::YearList));
        f.push_back(List("CANDOFFICEID", "Office", Control::OfficeList));
        return f;
    }();
    static const std::vector<Field> designee = [] {
        std::vector<Field> f{Edit("DESIGNEENAME", "&Name")};
        AddAddress(f, QStringLiteral("DESIGNEE"), "Address&1", "Address&2", "State", "Zip");
        f.push_back(Edit("DESIGNEEPHONE", "Phone"));
        f.push_back(Edit("DESIGNEEFAXPHONE", "Fax"));
        f.push_back(Edit("DESIGNEEEMAIL", "Email"));
        return f;
    }();
    switch (page) {
    case Page::Committee:
        return committee;
    case Page::Continued:
        return continued;
    case Page::Chairman:
        return chairman;
    case Page::Treasurer:
        return treasurer;
    case Page::Candidate:
        return candidate;
    case Page::Designee:
        return designee;
    }
    // Reached only with a value outside the enum; a reference must still be returned.
    return committee;
}

// The four pages about a person get the note; the other two get an empty string.
QString CommitteeProperties::PersonNameNote(Page page) {
    return page == Page::Committee || page == Page::Continued ? QString()
                                                              : QStringLiteral("(Last, First MI)");
}
