#pragma once

#include "committees/AddName.h"

#include <QPointer>
#include <QString>

class Dm;
class Prompter;
class QWidget;
class Workspace;

// The name windows as the program shows them: the type chooser and the Name Entry window,
// run modally over `parent`. Other windows pass this to AddName and ConfirmAddName.
class NameWindows : public NameDialogs {
public:
    NameWindows(Dm& dm, Prompter& prompter, QWidget* parent);

    int ChooseNameType(const std::vector<int>& allowedTypes) override;
    int EnterName(int nameTypeId, int nameId, const QString& proposedName) override;

private:
    Dm& m_dm;
    Prompter& m_prompter;
    QPointer<QWidget> m_parent;
};

// Lists > Names: brings the open Names List to the front, or opens it. When the list cannot
// be read the error is shown and the program closes.
void OpenNamesList(Workspace& workspace, Dm& dm, Prompter& prompter);

// Gives the main window the Names command and lets it reopen the list at the next start.
void InstallNameWindows(Workspace& workspace, Dm& dm, Prompter& prompter);
