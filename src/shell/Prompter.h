#pragma once

#include <QString>

// Every message and question of the core goes through this interface: the program shows
// them in message boxes, civctl on stderr, tests record them. Texts are passed verbatim.
class Prompter {
public:
    enum class Kind { Information, Error, Warning, Plain, Confirmation };
    // YesAllNoAll: Yes, Yes to all, No, No to all (a question asked for each of many rows).
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, YesAllNoAll };
    enum class Answer { Ok, Cancel, Yes, No, YesToAll, NoToAll };

    virtual ~Prompter() = default;

    // Shows a message or asks a question; returns the button pressed.
    virtual Answer Ask(Kind kind, const QString& caption, const QString& text, Buttons buttons) = 0;

    void Information(const QString& text) { Ask(Kind::Information, QString(), text, Buttons::Ok); }
    void Error(const QString& text) { Ask(Kind::Error, QString(), text, Buttons::Ok); }
    void Warning(const QString& text) { Ask(Kind::Warning, QString(), text, Buttons::Ok); }
    void Message(const QString& text) { Ask(Kind::Plain, QString(), text, Buttons::Ok); }
    bool Confirm(const QString& text, Kind kind = Kind::Confirmation) {
        return Ask(kind, QString(), text, Buttons::YesNo) == Answer::Yes;
    }
};

// Progress of long work (backups, exports, bulk loads).
class Progress {
public:
    virtual ~Progress() = default;
    virtual void SetMessage(const QString& text) = 0;
    virtual void SetProgress(int percent) = 0;
};

// Used where nobody is listening: a silent prompter answers every question with the safe
// answer (No / Cancel).
class SilentPrompter : public Prompter {
public:
    Answer Ask(Kind, const QString&, const QString&, Buttons buttons) override {
        switch (buttons) {
        case Buttons::Ok:
            return Answer::Ok;
        case Buttons::OkCancel:
            return Answer::Cancel;
        default:
            return Answer::No;
        }
    }
};

class NullProgress : public Progress {
public:
    void SetMessage(const QString&) override {}
    void SetProgress(int) override {}
};
