#pragma once

#include <QDate>
#include <QLineEdit>

// The date box of every window: typed as digits that fill mm/dd/yyyy ("03152023" is
// 03/15/2023), left with one press of Tab. An empty or impossible date is an invalid QDate,
// so each window gives its own "Date must be entered" instead of keeping a date nobody typed.
class DateField : public QLineEdit {
    Q_OBJECT
public:
    DateField(const char* objectName, QWidget* parent);

    // The date shown; invalid while the box is empty, half typed or not a real day.
    QDate Date() const;
    // Shows `date`; an invalid date empties the box.
    void SetDate(const QDate& date);
    // Nothing typed at all.
    bool IsBlank() const;

    static const QString kFormat; // "MM/dd/yyyy"

signals:
    // The user changed the text; `date` is what it now reads (possibly invalid).
    void DateEdited(const QDate& date);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};
