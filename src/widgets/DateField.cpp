#include "widgets/DateField.h"

#include <QFocusEvent>
#include <QMouseEvent>

const QString DateField::kFormat = QStringLiteral("MM/dd/yyyy");

DateField::DateField(const char* objectName, QWidget* parent) : QLineEdit(parent) {
    setObjectName(QString::fromLatin1(objectName));
    setInputMask(QStringLiteral("00/00/0000;_"));
    setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
    setToolTip(QStringLiteral("mm/dd/yyyy"));
    connect(this, &QLineEdit::textEdited, this, [this] { emit DateEdited(Date()); });
}

QDate DateField::Date() const {
    return QDate::fromString(text(), kFormat);
}

void DateField::SetDate(const QDate& date) {
    if (date.isValid() && date.year() >= 1000 && date.year() <= 9999)
        setText(date.toString(kFormat));
    else
        clear();
}

bool DateField::IsBlank() const {
    // With the mask an empty box reads as its two separators.
    return text() == QLatin1String("//");
}

void DateField::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // An empty box is typed from its start, wherever the focus came from.
    if (IsBlank())
        setCursorPosition(0);
}

void DateField::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    // A click past the last digit of an empty box would leave the typed digits nowhere.
    if (IsBlank())
        setCursorPosition(0);
}
