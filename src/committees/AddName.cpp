/*
 * Leads the user from a proposed name to a saved one: an optional confirmation, then a type, then
 * the entry window, with -1 passed back as soon as a step is cancelled.
 */
#include "committees/AddName.h"

#include "committees/NameTypes.h"
#include "shell/Prompter.h"

int AddName(NameDialogs& dialogs, const QString& proposedName,
            const std::vector<int>& allowedTypes) {
    int type = -1;
    // A list of {5} goes straight to type 5; {-1}, an empty list or several types open the
    // chooser.
    if (allowedTypes.size() == 1 && allowedTypes.front() != -1)
        type = allowedTypes.front();
    else
        type = dialogs.ChooseNameType(allowedTypes);
    if (type < 1)
        return -1;
    return dialogs.EnterName(type, -1, proposedName);
}

int ConfirmAddName(Prompter& prompter, NameDialogs& dialogs, const QString& text, int nameTypeId) {
    const QString question = text + QStringLiteral(" not in ") + NameTypeName(nameTypeId) +
                             QStringLiteral(" list. Add to list?");
    if (prompter.Ask(Prompter::Kind::Information, QString(), question,
                     Prompter::Buttons::OkCancel) != Prompter::Answer::Ok)
        return -1;
    return AddName(dialogs, text, {nameTypeId});
}
