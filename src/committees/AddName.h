#pragma once

#include <QString>
#include <vector>

class Prompter;

// The name windows as the other windows need them; the program opens its dialogs, tests
// script them.
class NameDialogs {
public:
    virtual ~NameDialogs() = default;
    // The Select Name Type window; the chosen type, or -1. `allowedTypes` decides only the
    // preselection (see NameTypeChooser).
    virtual int ChooseNameType(const std::vector<int>& allowedTypes) = 0;
    // The Name Entry window for a new name (nameId -1, the proposed text in the Name field) or
    // an existing one; the saved name's NAMEID, or -1 when it was cancelled.
    virtual int EnterName(int nameTypeId, int nameId, const QString& proposedName) = 0;
};

// Adds a name of one of the allowed types: the type chooser runs unless exactly one real type
// is allowed. Returns the new NAMEID, or -1 when the chooser or the entry was cancelled.
int AddName(NameDialogs& dialogs, const QString& proposedName,
            const std::vector<int>& allowedTypes);
// Asks "<text> not in <type> list. Add to list?" and adds the name on OK; -1 on Cancel.
int ConfirmAddName(Prompter& prompter, NameDialogs& dialogs, const QString& text, int nameTypeId);
