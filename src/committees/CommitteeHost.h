#pragma once

#include <QString>
#include <optional>

// What the committee commands need from the main window. The program's main window
// implements it with its windows; civctl with a session that has no windows.
class CommitteeHost {
public:
    virtual ~CommitteeHost() = default;

    virtual bool HasDocumentWindows() = 0;
    virtual void CloseAllWindows() = 0;
    virtual void SaveWindowLayout() = 0;
    virtual void RestoreWindowLayout() = 0;
    // Makes the committee current (the store's current row is already set): menus, title,
    // the remembered committee.
    virtual void SelectCommittee(const QString& filerId) = 0;
    // Leaves the program with no committee open.
    virtual void CloseCommittee() = 0;
    virtual void RefreshTitle() = 0;
    // Re-reads the open lists and registers.
    virtual void RefreshViews() = 0;
    // The interactive backup; true when a file was written.
    virtual bool Backup() = 0;
    // Writes a line to the program's daily log.
    virtual void Log(const QString& message) = 0;
    // Says what a command did, in the status bar (and the log).
    virtual void ShowOutcome(const QString& text) { Log(text); }

    // Runs the Committee Properties window modally over a new committee; the saved Filer ID
    // when it closed with OK.
    virtual std::optional<QString> NewCommitteeProperties() = 0;
    // The Committee Select window; the chosen Filer ID, or nullopt for Cancel.
    virtual std::optional<QString> ChooseCommittee() = 0;
    // The value-entry dialog of Correct Filer ID; the entry, or nullopt for Cancel.
    virtual std::optional<QString> AskNewFilerId() = 0;
};
