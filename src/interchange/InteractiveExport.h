#pragma once

#include "interchange/FilterCriteria.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class Dm;
class Progress;

// The three Export commands without their windows: the save dialog and the status window
// are functions the window supplies; messages go through the data module's prompter. All
// work on the current committee.
class InteractiveExport {
public:
    // What a save dialog shows. A bare file name is meant in the user's home folder.
    struct SaveDialog {
        QString title;
        QString fileName;
        QString filter; // "Text|*.TXT|All|*.*" pairs
        QString defaultSuffix;
    };
    static inline const QString kTitle = QStringLiteral("Export data");
    static inline const QString kFilter =
        QStringLiteral("Text files (*.txt)|*.TXT|All Files (*.*)|*.*");
    static inline const QString kNamesFile = QStringLiteral("tesknames.txt");
    static inline const QString kContributorsFile = QStringLiteral("teskexport.txt");

    // Nothing when the user cancels; the dialog itself asks before replacing a file.
    using ChoosePath = std::function<std::optional<QString>(const SaveDialog&)>;
    using OpenStatus = std::function<std::unique_ptr<Progress>(const QString& caption)>;

    InteractiveExport(Dm& dm, ChoosePath choosePath, OpenStatus openStatus);

    // True when a file was written.
    bool Names();
    bool Contributors();
    // Criteria that cannot be used are refused with their reason before the dialog shows.
    bool Filtered(const FilterCriteria& criteria);

private:
    enum class Kind { Names, Contributors, Filtered };
    bool Run(Kind kind, const FilterCriteria* criteria);

    Dm& m_dm;
    ChoosePath m_choosePath;
    OpenStatus m_openStatus;
};
