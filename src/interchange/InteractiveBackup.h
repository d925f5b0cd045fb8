#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class Dm;
class Progress;

// The Backup command without its windows: the save dialog is a function the window supplies,
// the questions and messages go through the data module's prompter. Also run before the
// commands that destroy data, which go on only when a backup was really written.
class InteractiveBackup {
public:
    enum class Outcome { Written, Cancelled, Failed };

    // What the save dialog shows.
    static inline const QString kTitle = QStringLiteral("Backup data file");
    static inline const QString kDefaultFileName = QStringLiteral("civdata.qbk");
    static inline const QString kDefaultSuffix = QStringLiteral("qbk");
    static inline const QString kFilter =
        QStringLiteral("Civora Backup (*.qbk)|*.QBK|All Files (*.*)|*.*");
    static inline const QString kOverwriteQuestion =
        QStringLiteral("File exists.  Do you want to overwrite?");

    // Shows the save dialog with the suggested path; nothing when the user cancels.
    using ChoosePath = std::function<std::optional<QString>(const QString& suggested)>;

    InteractiveBackup(Dm& dm, Progress& progress, ChoosePath choosePath);

    // The status window shown while the file is written, with the given caption; it closes
    // when the object is destroyed, before the outcome is told. Unset, `progress` hears it.
    using OpenStatus = std::function<std::unique_ptr<Progress>(const QString& caption)>;
    void SetStatusWindow(OpenStatus open) { m_openStatus = std::move(open); }

    // Asks for the file (again after a No to overwriting), writes it and says how it went.
    // The chosen path becomes the next suggestion, also after a failure.
    Outcome Run();

private:
    Dm& m_dm;
    Progress& m_progress;
    ChoosePath m_choosePath;
    OpenStatus m_openStatus;
};
