#pragma once

#include "reporting/RunParameters.h"

#include <QDialog>

class Database;
class QSpinBox;

// Asked while the run parameters of a candidate committee are derived, when the committee
// record lacks the candidate's election year or office: both are entered for this run only.
class YearTermForm : public QDialog {
    Q_OBJECT
public:
    // The election year runs over the cycles of the period table; it opens on `initialYear`
    // (kept within those bounds).
    YearTermForm(Database& db, int initialYear, QWidget* parent = nullptr);

    YearTerm Values() const;
    QSpinBox* YearSpin() const { return m_year; }
    QSpinBox* TermSpin() const { return m_term; }

private:
    QSpinBox* m_year = nullptr;
    QSpinBox* m_term = nullptr;
};

// The asker DeriveRunParameters calls: shows the window modally; nullopt on Cancel.
AskYearTerm YearTermAsker(Database& db, int initialYear, QWidget* parent = nullptr);
