/*
 * Lets a test drive code that asks the user questions: Ask copies the call into entries, then
 * takes its reply from the front of answers, which the test fills beforehand.
 */
#pragma once

#include "shell/Prompter.h"

#include <QString>
#include <QStringList>
#include <deque>

// Records every message and answers questions from a script (then with the safe answer).
class FakePrompter : public Prompter {
public:
    struct Entry {
        Kind kind;
        QString caption;
        QString text;
        Buttons buttons;
    };

    Answer Ask(Kind kind, const QString& caption, const QString& text, Buttons buttons) override {
        entries.push_back({kind, caption, text, buttons});
        // Any call uses up a scripted answer whatever its kind, so the script needs one for each
        // message shown before the question it is meant for.
        if (!answers.empty()) {
            Answer a = answers.front();
            answers.pop_front();
            return a;
        }
        return SilentPrompter().Ask(kind, caption, text, buttons);
    }

    QStringList Texts() const {
        QStringList out;
        for (const auto& e : entries)
            out << e.text;
        return out;
    }

    std::deque<Answer> answers;
    std::vector<Entry> entries;
};
