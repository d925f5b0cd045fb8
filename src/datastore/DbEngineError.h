#pragma once

#include <QSqlError>
#include <QString>
#include <vector>

// A failure of the database engine as the error browser shows it: the engine may report
// several errors for one failed operation, each with its codes.
struct DbErrorEntry {
    int category = 0;   // kind of failure: connection, statement, transaction, unknown
    int errorCode = 0;  // the engine's numeric code, 0 when it gives none
    int subCode = 0;    // extended code where the engine has one
    QString nativeCode; // the engine's own code text (an SQLSTATE on PostgreSQL)
    QString message;
};

struct DbEngineError {
    std::vector<DbErrorEntry> entries;

    // Qt reports one error per failed call; its type is the category.
    static DbEngineError FromSqlError(const QSqlError& error) {
        DbErrorEntry e;
        e.category = static_cast<int>(error.type());
        e.nativeCode = error.nativeErrorCode();
        bool ok = false;
        const int code = e.nativeCode.toInt(&ok);
        if (ok) {
            // SQLite's extended codes keep the primary code in the low byte.
            e.errorCode = code & 0xFF;
            e.subCode = code >> 8;
        }
        e.message = error.text();
        return {{e}};
    }
};
