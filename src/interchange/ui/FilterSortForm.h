#pragma once

#include "interchange/FilterCriteria.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class DateField;
class Prompter;
class QLineEdit;

// The Filter/Sort window of the filtered export: criteria, date ranges and up to three sort
// fields; Export hands the criteria to the export function, which asks for the file.
class FilterSortForm : public QDialog {
    Q_OBJECT

public:
    using ExportFunction = std::function<void(const FilterCriteria&)>;
    FilterSortForm(ExportFunction exportFunction, const QDate& today, Prompter& prompter,
                   QWidget* parent = nullptr);

    FilterCriteria Criteria() const;
    void ExportClick();

private:
    QLineEdit* AddEdit(const QString& caption, const QString& name, class QGridLayout* grid,
                       int row);
    void AddDateRange(const QString& title, const QString& prefix, class QVBoxLayout* column,
                      QCheckBox** startCheck, DateField** start, QCheckBox** endCheck,
                      DateField** end);
    void SortChosen(int list);
    void ShowSortLists();

    ExportFunction m_export;
    QDate m_today;
    Prompter& m_prompter;
    QLineEdit *m_city, *m_state, *m_zip, *m_affiliation, *m_occupation, *m_employer;
    QLineEdit *m_minimum, *m_maximum, *m_event;
    QCheckBox *m_fromCheck, *m_toCheck, *m_enteredFromCheck, *m_enteredToCheck;
    DateField *m_from, *m_to, *m_enteredFrom, *m_enteredTo;
    QComboBox* m_sort[SortFieldLists::kCount];
    SortFieldLists m_sortLists;
    bool m_showing = false;
};
