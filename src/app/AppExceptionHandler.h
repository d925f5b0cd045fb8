#pragma once

#include <QString>
#include <functional>

class Prompter;

// The last stop of every failure nobody else handled: it is logged and shown as
// "App Exception: " + message, and the program goes on.
class AppExceptionHandler {
public:
    static AppExceptionHandler& Instance();

    void SetLog(std::function<void(const QString&)> log) { m_log = std::move(log); }
    void SetPrompter(Prompter* prompter) { m_prompter = prompter; }

    void Handle(const QString& message);
    // Runs the call and hands whatever it throws to Handle; returns the call's result, or
    // false when it threw.
    bool Guard(const std::function<bool()>& call);

private:
    std::function<void(const QString&)> m_log;
    Prompter* m_prompter = nullptr;
    bool m_showing = false;
};
