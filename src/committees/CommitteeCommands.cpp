/*
 * Carries out the commands that create, open, renumber, delete and empty committees: the store
 * holds the rows and the current Filer ID, the prompter asks and reports, and the host does what
 * needs windows. Creating and opening close the windows first, then set the store's current row,
 * and only then have the host select the committee and restore the layout. Both ways of changing a
 * Filer ID end in Renumber, and both clear commands in Clear. Deletion and renumbering catch
 * CivError themselves; the clear commands let it pass to their caller.
 */
#include "committees/CommitteeCommands.h"

#include "committees/Committee.h"
#include "committees/CommitteeHost.h"
#include "committees/CommitteeStore.h"
#include "committees/FieldMasks.h"
#include "datastore/Database.h"
#include "datastore/Procedures.h"
#include "shell/Errors.h"
#include "shell/Prompter.h"

namespace {
QString Quoted(const QString& text) {
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

QString Count(int n, const char* one, const char* many) {
    return QString::number(n) + QLatin1Char(' ') + QString::fromLatin1(n == 1 ? one : many);
}

struct CommitteeRows {
    int transactions = 0;
    int names = 0;
};

// Counts at the moment of the call, so it has to run before a deletion if the message is to say
// how much goes. A count that comes back null converts to 0.
CommitteeRows RowsOf(Database& db, const QString& filerId) {
    return {db.Scalar(QStringLiteral("SELECT COUNT(*) FROM TRANSACT WHERE FILERID = ?"), {filerId})
                .toInt(),
            db.Scalar(QStringLiteral("SELECT COUNT(*) FROM NAMELIST WHERE FILERID = ?"), {filerId})
                .toInt()};
}

// "SMITH FOR MAYOR (Filer ID 100-0001)": whom a destructive question is about.
QString CommitteeLabel(const QString& name, const QString& filerId) {
    return name + QStringLiteral(" (Filer ID ") + filerId + QLatin1Char(')');
}
} // namespace

CommitteeCommands::CommitteeCommands(CommitteeStore& store, Prompter& prompter, CommitteeHost& host)
    : m_store(store), m_prompter(prompter), m_host(host) {}

void CommitteeCommands::NewCommittee() {
    if (m_host.HasDocumentWindows() &&
        m_prompter.Ask(Prompter::Kind::Confirmation, QString(),
                       QStringLiteral("Changing organizations will close all windows.\r\nDo you "
                                      "want to continue ?"),
                       Prompter::Buttons::OkCancel) != Prompter::Answer::Ok)
        return;
    m_host.CloseAllWindows();
    // The new row lives in the properties window until Finish saves it; the current
    // committee stays current when the window is cancelled.
    const std::optional<QString> saved = m_host.NewCommitteeProperties();
    if (!saved)
        return;
    // The properties window has saved the row by now, so the store is reread before the new Filer
    // ID becomes current. SelectCommittee comes after SetCurrent because the host relies on the
    // store's current row.
    m_store.Reload();
    m_store.SetCurrent(*saved);
    m_host.SelectCommittee(*saved);
    m_host.RestoreWindowLayout();
}

void CommitteeCommands::OpenCommittee() {
    if (m_store.IsEmpty()) {
        if (m_prompter.Ask(Prompter::Kind::Information, QString(),
                           QStringLiteral("No organizations exist.\r\nDo you want to create one ?"),
                           Prompter::Buttons::YesNo) == Prompter::Answer::Yes)
            NewCommittee();
        return;
    }
    // The layout is saved while the windows still exist; after CloseAllWindows there would be none
    // to record.
    m_host.SaveWindowLayout();
    m_host.CloseAllWindows();
    const std::optional<QString> chosen = m_host.ChooseCommittee();
    if (!chosen)
        return;
    m_store.SetCurrent(*chosen);
    m_host.SelectCommittee(*chosen);
    m_host.RestoreWindowLayout();
}

bool CommitteeCommands::DeleteCommittee() {
    if (m_store.IsEmpty()) {
        m_prompter.Information(QStringLiteral("No organizations exist."));
        return false;
    }
    if (m_host.HasDocumentWindows() &&
        m_prompter.Ask(Prompter::Kind::Confirmation, QString(),
                       QStringLiteral("Changing organizations will close all windows and close "
                                      "committee. Do you want to continue ?"),
                       Prompter::Buttons::OkCancel) != Prompter::Answer::Ok)
        return false;
    m_host.SaveWindowLayout();
    m_host.CloseAllWindows();
    bool deleted = false;
    const std::optional<QString> chosen = m_host.ChooseCommittee();
    const Record* chosenRow = chosen ? m_store.Find(*chosen) : nullptr;
    // Kept in a lambda so that the counting queries run only once a committee is chosen: it
    // dereferences chosen, and the && below calls it only when there is one. With 12 transactions
    // and 1 name the last line reads "12 transactions and 1 name will be deleted."
    const auto question = [&] {
        const QString name = chosenRow ? chosenRow->Text(QStringLiteral("NAME")) : QString();
        const CommitteeRows rows = RowsOf(m_store.Db(), *chosen);
        return QStringLiteral(
                   "Are you SURE you want to delete this committee.  THIS IS UNRECOVERABLE !!") +
               QStringLiteral("\r\r") + CommitteeLabel(name, *chosen) + QStringLiteral("\r") +
               Count(rows.transactions, "transaction", "transactions") + QStringLiteral(" and ") +
               Count(rows.names, "name", "names") + QStringLiteral(" will be deleted.");
    };
    if (chosen && m_prompter.ConfirmDestructive(question())) {
        const Record* row = m_store.Find(*chosen);
        // Copied into a string before the deletion, because the success message needs the name
        // after the row is gone.
        const QString name = row ? row->Text(QStringLiteral("NAME")) : QString();
        // The open committee is closed before its data is deleted, so the program does not stay on
        // a committee that is going away. Choosing another committee leaves the current one open.
        if (*chosen == m_store.CurrentFilerId()) {
            m_store.ClearCurrent();
            m_host.CloseCommittee();
        }
        try {
            if (!row)
                throw CivError(QStringLiteral("No committee ") + *chosen);
            Procedures::DeleteFilerID(m_store.Db(), *chosen);
            deleted = true;
            m_prompter.Information(QStringLiteral("Deleted organization\r\n") + name +
                                   QStringLiteral(" (") + Quoted(*chosen) + QStringLiteral(")."));
        } catch (const CivError& e) {
            m_host.Log(QStringLiteral("Error deleting filerid. ") + e.message());
            m_prompter.Error(QStringLiteral("Error deleting filerid."));
        }
        m_store.Reload();
    }
    // Nothing deleted: the committee that was open comes back with the windows it had.
    if (!deleted && !m_store.CurrentFilerId().isEmpty())
        m_host.RestoreWindowLayout();
    m_host.RefreshTitle();
    return deleted;
}

// The mask has three outcomes: an empty result means nothing was entered, nullopt means the text
// does not fit, and anything else is the identifier to store. Blank is tested first so that it
// gets "required" and not the invalid-input message. The duplicate check uses the masked form, and
// filerId is written only when every check passes.
bool CommitteeCommands::AcceptNewFilerId(const QString& entry, QString& filerId) {
    const std::optional<QString> masked = FieldMasks::FilerId(entry);
    if (entry.trimmed().isEmpty() || (masked && masked->isEmpty())) {
        m_prompter.Error(QStringLiteral("Filerid is required."));
        return false;
    }
    if (!masked) {
        m_prompter.Error(FieldMasks::InvalidInputMessage(QStringLiteral("Filer ID"), entry));
        return false;
    }
    if (FilerIdExists(m_store.Db(), *masked)) {
        m_prompter.Error(QStringLiteral("FilerID ") + Quoted(*masked) +
                         QStringLiteral(" already exists."));
        return false;
    }
    filerId = *masked;
    return true;
}

// A refused entry and a failed renumbering both lead back to the dialog, each after showing its
// own message; the && keeps Renumber from running on a refused entry. Cancel gives nullopt and
// ends the loop.
bool CommitteeCommands::CorrectFilerId() {
    if (m_store.CurrentFilerId().isEmpty())
        return false;
    while (const std::optional<QString> entry = m_host.AskNewFilerId()) {
        QString filerId;
        if (AcceptNewFilerId(*entry, filerId) && Renumber(filerId))
            return true;
    }
    return false;
}

bool CommitteeCommands::Renumber(const QString& newFilerId) {
    const QString old = m_store.CurrentFilerId();
    Database& db = m_store.Db();
    try {
        if (old.isEmpty())
            throw CivError(QStringLiteral("No committee is open."));
        // The names and transactions follow the committee through the key's cascade, all in
        // this one transaction.
        Transaction tx(db);
        // Exactly one row must change. If the old identifier is no longer in ORGS the count is 0,
        // and the throw leaves the block before Commit is reached.
        if (db.Execute(QStringLiteral("UPDATE ORGS SET FILERID = ? WHERE FILERID = ?"),
                       {newFilerId, old}) != 1)
            throw CivError(QStringLiteral("Committee not renumbered: ") + old);
        tx.Commit();
    } catch (const CivError& e) {
        m_host.Log(QStringLiteral("Error changing number ") + e.message());
        m_prompter.Error(QStringLiteral("Error changing number"));
        m_store.Reload();
        return false;
    }
    m_store.Reload();
    // The old Filer ID no longer exists, so the committee is closed under it and opened again
    // under the new one, once the reload has brought in the renumbered row.
    m_store.ClearCurrent();
    m_host.CloseCommittee();
    m_store.SetCurrent(newFilerId);
    m_host.SelectCommittee(newFilerId);
    m_host.RestoreWindowLayout();
    return true;
}

// With names true the names go as well as the transactions; with false they stay. A false result
// means nothing was deleted: no committee is open, the user declined, or a requested backup was
// not written.
bool CommitteeCommands::Clear(bool names) {
    const QString filerId = m_store.CurrentFilerId();
    if (filerId.isEmpty())
        return false;
    const Record* row = m_store.Find(filerId);
    const QString label =
        CommitteeLabel(row ? row->Text(QStringLiteral("NAME")) : QString(), filerId);
    const CommitteeRows rows = RowsOf(m_store.Db(), filerId);
    // Worded before the deletion and used again after it, when a fresh count would give 0. With 3
    // transactions and 1 name it is "3 transactions and 1 name", or just "3 transactions" when the
    // names stay.
    const QString what =
        Count(rows.transactions, "transaction", "transactions") +
        (names ? QStringLiteral(" and ") + Count(rows.names, "name", "names") : QString());
    if (!m_prompter.ConfirmDestructive(
            QStringLiteral("This will delete all transactions from the current committee.\rAre "
                           "you sure?") +
            QStringLiteral("\r\r") + label + QStringLiteral(": ") + what +
            QStringLiteral(" will be deleted.")))
        return false;
    // Answering No goes straight on to the deletion. Backup runs only after Yes, and only its
    // false result stops the command.
    if (m_prompter.Ask(Prompter::Kind::Information, QString(),
                       QStringLiteral("We recommend that you backup your data prior to this "
                                      "operation.\rWould you like to backup your data now?"),
                       Prompter::Buttons::YesNo) == Prompter::Answer::Yes &&
        !m_host.Backup()) {
        // The user wanted a copy before the deletion and has none: deleting anyway would
        // leave them without the data they meant to keep safe.
        m_host.Log(QStringLiteral("No backup was written; nothing was cleared."));
        return false;
    }
    if (names)
        Procedures::DeleteFromFilerID(m_store.Db(), filerId);
    else
        Procedures::DeleteTransFromFilerid(m_store.Db(), filerId);
    m_host.RefreshViews();
    m_host.ShowOutcome(QStringLiteral("Deleted ") + what + QStringLiteral(" of ") + label +
                       QLatin1Char('.'));
    return true;
}

bool CommitteeCommands::ClearAllTransactions() {
    return Clear(false);
}

bool CommitteeCommands::ClearAllNamesAndTransactions() {
    return Clear(true);
}

// An identifier that already has a dash is left alone, and so is one of 3 characters or fewer,
// where nothing would follow the dash. "1001" has 4 and becomes "100-1".
void CommitteeCommands::CorrectFilerIdFormat() {
    const QString old = m_store.CurrentFilerId();
    if (old.isEmpty() || old.contains(QLatin1Char('-')) || old.size() <= 3)
        return;
    const QString candidate = old.left(3) + QLatin1Char('-') + old.mid(3);
    if (FilerIdExists(m_store.Db(), candidate)) {
        m_prompter.Warning(QStringLiteral("Attempt to correct format of Filerid ") + Quoted(old) +
                           QStringLiteral(" to include dash in 4th postion but that id already "
                                          "exists: ") +
                           Quoted(candidate));
        return;
    }
    Renumber(candidate);
}
