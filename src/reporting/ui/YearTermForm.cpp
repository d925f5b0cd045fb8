/*
 * Builds a small modal window with two spin boxes, year and term, and wraps it in a callable that
 * other code can invoke without knowing about widgets. The constructor reads the year limits from
 * the PERIODS table before it creates the year box. YearTermAsker creates a fresh form for each
 * call, runs it, and passes on Values() only when the form was accepted.
 */
#include "reporting/ui/YearTermForm.h"

#include "datastore/Database.h"
#include "widgets/DialogButtons.h"
#include "widgets/DialogFrame.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QVBoxLayout>
#include <algorithm>

YearTermForm::YearTermForm(Database& db, int initialYear, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("YearTermForm"));
    UseFixedDialogFrame(this);
    setWindowTitle(QStringLiteral("Year and Term"));
    setModal(true);

    auto* why = new QLabel(QStringLiteral("In order to properly calculate summary values, the "
                                          "program needs to know the election year of the "
                                          "candidate and the term of the office sought."),
                           this);
    why->setObjectName(QStringLiteral("WhyLabel"));
    why->setWordWrap(true);
    auto* where = new QLabel(QStringLiteral("You haven't set those values in the committee "
                                            "information.   Either go to committee properties "
                                            "and enter that information permanently or enter it "
                                            "for temporary use here."),
                             this);
    where->setObjectName(QStringLiteral("WhereLabel"));
    where->setWordWrap(true);

    // Any cycle of the period table may be an election year, and one term beyond the last.
    int lowest = 1998;
    // These bounds stay in force when PERIODS gives no cycles.
    int highest = 2004;
    QSqlQuery q = db.Exec(QStringLiteral("SELECT MIN(CYCLE), MAX(CYCLE) FROM PERIODS"));
    // MIN and MAX over an empty table still return one row, holding nulls, so next() alone does
    // not show that there are cycles.
    if (q.next() && !q.value(0).isNull()) {
        lowest = q.value(0).toInt();
        // Six years is also the longest term the form offers. A last cycle of 2024 gives 2030; the
        // cap keeps the year at four digits.
        highest = std::min(9998, q.value(1).toInt() + 6);
    }
    m_year = new QSpinBox(this);
    m_year->setObjectName(QStringLiteral("YearSpin"));
    m_year->setRange(lowest, highest);
    // The step governs the arrows only; an odd year within the range can still be typed.
    m_year->setSingleStep(2);
    // With bounds 1998 to 2030, an initial year of 2035 opens on 2030 and 1990 opens on 1998.
    m_year->setValue(std::clamp(initialYear, lowest, highest));
    m_term = new QSpinBox(this);
    m_term->setObjectName(QStringLiteral("TermSpin"));
    m_term->setRange(2, 6);
    m_term->setSingleStep(2);
    m_term->setValue(2);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Election year for candidate"), m_year);
    form->addRow(QStringLiteral("Term in Years for office sought"), m_term);

    auto* ok = DialogButton(QStringLiteral("OK"), QStringLiteral("OKButton"), this, true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel = DialogButton(QStringLiteral("Cancel"), QStringLiteral("CancelButton"), this);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(why);
    layout->addWidget(where);
    layout->addSpacing(6);
    layout->addLayout(form);
    layout->addSpacing(6);
    layout->addLayout(RightButtonRow({ok, cancel}));
    why->setMinimumWidth(380);
    // The window takes its size from the layout and cannot be resized; the minimum width above
    // keeps the wrapped text from becoming a narrow column.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_year->setFocus();
}

YearTerm YearTermForm::Values() const {
    return {static_cast<double>(m_year->value()), static_cast<double>(m_term->value())};
}

// The returned callable refers to the database and keeps the parent pointer, so both must still
// exist whenever it is called. The initial year is copied when the asker is made.
AskYearTerm YearTermAsker(Database& db, int initialYear, QWidget* parent) {
    return [&db, initialYear, parent]() -> std::optional<YearTerm> {
        YearTermForm form(db, initialYear, parent);
        if (form.exec() != QDialog::Accepted)
            return std::nullopt;
        return form.Values();
    };
}
