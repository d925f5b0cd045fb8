#pragma once

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QMenuBar>
#include <QStringList>
#include <QTabBar>
#include <QWidget>

// The Alt+letter of a caption ("Ne&xt" -> 'X'), or a null QChar; "&&" is a plain "&".
inline QChar MnemonicOf(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        if (text.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text.at(i + 1).toUpper();
    }
    return {};
}

// Every clash of the window's mnemonics as a person can press them now (visible controls
// only): two controls with one letter, or a letter of `reserved` (the main menu bar's, for a
// child window). Each problem reads "X: Owner1, Owner2".
inline QStringList MnemonicClashes(QWidget* window, const QString& reserved = QString()) {
    QMap<QChar, QStringList> owners;
    const auto add = [&](const QString& text, const QWidget* w) {
        const QChar c = MnemonicOf(text);
        if (!c.isNull())
            owners[c] << (w->objectName().isEmpty() ? text : w->objectName());
    };
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || !w->isEnabled())
            continue;
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            add(b->text(), b);
        else if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy())
            add(l->text(), l);
        else if (auto* g = qobject_cast<QGroupBox*>(w); g && g->isCheckable())
            add(g->title(), g);
        else if (auto* t = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < t->count(); ++i)
                add(t->tabText(i), t);
    }
    QStringList problems;
    for (auto it = owners.cbegin(); it != owners.cend(); ++it) {
        if (it.value().size() > 1 || reserved.contains(it.key()))
            problems << QString(it.key()) + QStringLiteral(": ") +
                            it.value().join(QStringLiteral(", "));
    }
    return problems;
}

// The main menu bar's letters, which a child window's controls must leave alone.
inline const QString kMainMenuLetters = QStringLiteral("FELTRWOH");
