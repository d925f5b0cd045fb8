#pragma once

// A long operation (pages of a report being made, a backup, a restore) holds the whole
// program for as long as the object lives: the main window runs no command and does not close
// while any is running. Progress windows that process events hold one, so that whatever
// reaches the main window through those events is refused, not run half-way through.
class LongOperation {
public:
    LongOperation() { ++s_running; }
    ~LongOperation() { --s_running; }
    LongOperation(const LongOperation&) = delete;
    LongOperation& operator=(const LongOperation&) = delete;

    static bool Running() { return s_running > 0; }

private:
    static inline int s_running = 0;
};
