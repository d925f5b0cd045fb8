#pragma once

#include "datastore/Currency.h"

#include <QLineEdit>
#include <optional>

// An amount box that works like a calculator: it takes a plain amount or a sum such as
// 125.50+74.50 and, once the user leaves it, shows what the sum comes to.
class CalcAmountEdit : public QLineEdit {
    Q_OBJECT
public:
    CalcAmountEdit(const char* objectName, int maxLength, QWidget* parent);

    // What the box holds, worked out; nullopt when it cannot be.
    std::optional<Currency> Amount() const { return Evaluate(text()); }

    // Works out an amount the way the box does: numbers (a leading "$" and thousands commas
    // allowed), + - * /, parentheses; empty text is 0. nullopt when the text is not such an
    // expression or divides by zero.
    static std::optional<Currency> Evaluate(const QString& text);
    // An amount as the box shows it ("1234.50").
    static QString Format(Currency amount);

private:
    void ShowResult();
};
