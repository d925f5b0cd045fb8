#pragma once

#include <QString>

class CommitteeHost;
class CommitteeStore;
class Prompter;

// The committee commands of the File menu: new, open, delete, correct the Filer ID and the
// two clear commands, plus the Filer ID format correction run once at start-up.
class CommitteeCommands {
public:
    CommitteeCommands(CommitteeStore& store, Prompter& prompter, CommitteeHost& host);

    void NewCommittee();
    void OpenCommittee();
    // True when a committee was deleted.
    bool DeleteCommittee();
    // Asks for a new Filer ID until one is taken or the user cancels; true when renumbered.
    bool CorrectFilerId();
    // True when the data was cleared.
    bool ClearAllTransactions();
    bool ClearAllNamesAndTransactions();
    // Start-up: "1234567" becomes "123-4567" unless that identifier is taken.
    void CorrectFilerIdFormat();

    // The value-entry dialog of Correct Filer ID.
    static QString CorrectFilerIdCaption() { return QStringLiteral("Correct Filer ID"); }
    static QString CorrectFilerIdPrompt() { return QStringLiteral("Enter new Filer ID"); }
    static int FilerIdMaxLength() { return 8; }

    // Checks a new Filer ID entry; shows the reason and returns false when it cannot be used.
    // `filerId` receives the identifier as stored.
    bool AcceptNewFilerId(const QString& entry, QString& filerId);
    // Renumbers the current committee; its names and transactions follow. Shows "Error
    // changing number" and leaves everything as it was when that fails.
    bool Renumber(const QString& newFilerId);

private:
    bool Clear(bool names);

    CommitteeStore& m_store;
    Prompter& m_prompter;
    CommitteeHost& m_host;
};
