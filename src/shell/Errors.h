#pragma once

#include <QString>
#include <stdexcept>

// The core's failures. what() carries the message shown to the user (UTF-8).
class CivError : public std::runtime_error {
public:
    explicit CivError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

class DatabaseError : public CivError {
public:
    using CivError::CivError;
};

class InvalidBackup : public CivError {
public:
    using CivError::CivError;
};

class InvalidImport : public CivError {
public:
    using CivError::CivError;
};

// Start-up failures that end the program (folders, database connection).
class FatalStartupError : public CivError {
public:
    using CivError::CivError;
};

// The text of any failure: the message of the core's own errors, what() of the others.
inline QString ErrorMessage(const std::exception& e) {
    if (auto* civ = dynamic_cast<const CivError*>(&e))
        return civ->message();
    return QString::fromUtf8(e.what());
}
