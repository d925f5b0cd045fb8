#include "datastore/Database.h"

#include "shell/Errors.h"

#include <QSqlError>
#include <QSqlRecord>

Database::Database(const QString& connectionName) : m_name(connectionName) {}

Database::~Database() {
    Close();
}

void Database::Open(const ConnectionParams& params) {
    Close();
    ++m_openCount;
    m_params = params;
    m_dialect = MakeDialect(params.driver);
    if (!m_dialect)
        throw DatabaseError(QStringLiteral("Unknown database driver: ") + params.driver);
    m_db = QSqlDatabase::addDatabase(m_dialect->QtDriver(), m_name);
    m_dialect->Configure(m_db, params);
    if (!m_db.open()) {
        QString text = m_db.lastError().text();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        throw DatabaseError(text);
    }
    try {
        m_dialect->AfterOpen(*this);
    } catch (...) {
        Close();
        throw;
    }
}

void Database::Close() {
    m_cache.clear();
    if (m_db.isValid()) {
        if (m_db.isOpen()) {
            if (m_depth > 0)
                QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
            m_failed.clear();
            m_db.close();
        }
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    m_depth = 0;
    m_rollbackOnly = false;
}

bool Database::IsOpen() const {
    return m_db.isValid() && m_db.isOpen();
}

void Database::Fail(const QSqlQuery& q, const QString& sql) const {
    QString text = q.lastError().text().trimmed();
    if (text.isEmpty())
        text = QStringLiteral("statement failed: ") + sql;
    throw DatabaseError(text);
}

namespace {

// Whether binding `next` where `bound` is bound already changes nothing the driver sends:
// the same type, and both null or both the same value (a null text and an empty one differ).
bool SameBinding(const QVariant& bound, const QVariant& next) {
    const int type = bound.typeId();
    if (type != next.typeId() || type == QMetaType::UnknownType)
        return false;
    if (bound.isNull() || next.isNull())
        return bound.isNull() && next.isNull();
    switch (type) {
    case QMetaType::QString: {
        const auto* a = static_cast<const QString*>(bound.constData());
        const auto* b = static_cast<const QString*>(next.constData());
        return a->isNull() == b->isNull() && *a == *b;
    }
    case QMetaType::LongLong:
        return *static_cast<const qlonglong*>(bound.constData()) ==
               *static_cast<const qlonglong*>(next.constData());
    case QMetaType::Int:
        return *static_cast<const int*>(bound.constData()) ==
               *static_cast<const int*>(next.constData());
    default:
        return false;
    }
}

} // namespace

void Database::Bind(QSqlQuery& q, const QVariantList& params) const {
    // A statement run again keeps what was bound the last time. Qt's binding of one value
    // costs more than the engine's use of it (it names the place in text and looks that up),
    // so the values a row repeats from the row before (the committee, every empty column)
    // are left bound as they are.
    const QVariantList bound = q.boundValues();
    const bool reuse = bound.size() == params.size();
    for (int i = 0; i < params.size(); ++i)
        if (!reuse || !SameBinding(bound.at(i), params.at(i)))
            q.bindValue(i, params.at(i));
}

// A statement without values runs as it is: PostgreSQL prepares only queries and data
// changes, not DDL or session settings, and there is nothing to bind anyway.

QSqlQuery Database::Exec(const QString& sql, const QVariantList& params) {
    return Run(sql, params, IsOpen() && m_dialect->ForwardOnlyQueries());
}

QSqlQuery Database::ExecStream(const QString& sql, const QVariantList& params) {
    return Run(sql, params, true);
}

QSqlQuery Database::Run(const QString& sql, const QVariantList& params, bool forwardOnly) {
    if (!IsOpen())
        throw DatabaseError(QStringLiteral("The database is not open."));
    QSqlQuery q(m_db);
    q.setForwardOnly(forwardOnly);
    if (params.isEmpty()) {
        if (!q.exec(sql))
            Fail(q, sql);
        return q;
    }
    if (!q.prepare(sql))
        Fail(q, sql);
    Bind(q, params);
    if (!q.exec()) {
        KeepUntilRollback(q);
        Fail(q, sql);
    }
    return q;
}

QSqlQuery& Database::ExecCached(const QString& sql, const QVariantList& params) {
    if (!IsOpen())
        throw DatabaseError(QStringLiteral("The database is not open."));
    const bool direct = params.isEmpty();
    const QString key = direct ? QStringLiteral("direct:") + sql : sql;
    auto it = m_cache.find(key);
    if (it == m_cache.end()) {
        QSqlQuery q(m_db);
        q.setForwardOnly(m_dialect->ForwardOnlyQueries());
        if (!direct && !q.prepare(sql))
            Fail(q, sql);
        it = m_cache.insert(key, q);
    }
    QSqlQuery& q = it.value();
    q.finish();
    if (direct) {
        if (!q.exec(sql))
            Fail(q, sql);
        return q;
    }
    Bind(q, params);
    if (!q.exec())
        Fail(q, sql);
    return q;
}

QVariant Database::Scalar(const QString& sql, const QVariantList& params) {
    QSqlQuery& q = ExecCached(sql, params);
    QVariant v;
    if (q.next())
        v = q.value(0);
    q.finish();
    return v;
}

QStringList Database::TextColumn(const QString& sql, const QVariantList& params) {
    QSqlQuery q = Exec(sql, params);
    QStringList values;
    while (q.next())
        values << q.value(0).toString();
    return values;
}

int Database::Execute(const QString& sql, const QVariantList& params) {
    QSqlQuery& q = ExecCached(sql, params);
    int n = q.numRowsAffected();
    q.finish();
    return n;
}

void Database::Begin(bool writeIntent) {
    if (m_depth == 0) {
        QSqlQuery q(m_db);
        if (!q.exec(m_dialect->BeginSql(writeIntent)))
            Fail(q, QStringLiteral("BEGIN"));
        m_rollbackOnly = false;
    }
    ++m_depth;
}

void Database::Commit() {
    if (m_depth == 0)
        return;
    if (m_rollbackOnly) {
        Rollback();
        throw DatabaseError(QStringLiteral("The transaction was rolled back."));
    }
    if (--m_depth == 0) {
        for (auto& q : m_cache)
            q.finish();
        QSqlQuery q(m_db);
        if (!q.exec(QStringLiteral("COMMIT"))) {
            QString text = q.lastError().text();
            QSqlQuery r(m_db);
            r.exec(QStringLiteral("ROLLBACK"));
            m_failed.clear();
            throw DatabaseError(text);
        }
    }
}

void Database::Rollback() {
    if (m_depth == 0)
        return;
    if (--m_depth == 0) {
        for (auto& q : m_cache)
            q.finish();
        QSqlQuery q(m_db);
        q.exec(QStringLiteral("ROLLBACK"));
        m_failed.clear();
        m_rollbackOnly = false;
    } else {
        m_rollbackOnly = true;
    }
}

QVariant Database::DateTimeValue(const QDateTime& value) const {
    if (!value.isValid())
        return QVariant(QMetaType(QMetaType::QDateTime));
    return m_dialect ? m_dialect->DateTimeToDb(value) : QVariant(value);
}

QVariant Database::DateValue(const QDate& value) const {
    if (!value.isValid())
        return QVariant(QMetaType(QMetaType::QDateTime));
    return DateTimeValue(QDateTime(value, QTime(0, 0)));
}

QDateTime Database::ReadDateTime(const QVariant& value) const {
    if (value.isNull() || !value.isValid())
        return {};
    return m_dialect ? m_dialect->DateTimeFromDb(value) : value.toDateTime();
}

bool Database::TableExists(const QString& table) {
    return m_dialect->TableExists(*this, table);
}

Transaction::Transaction(Database& db, bool writeIntent) : m_db(db) {
    m_db.Begin(writeIntent);
}

Transaction::~Transaction() {
    if (!m_done)
        m_db.Rollback();
}

void Transaction::Rollback() {
    if (m_done)
        return;
    m_done = true;
    m_db.Rollback();
}

void Transaction::Commit() {
    m_done = true;
    m_db.Commit();
}

void Database::KeepUntilRollback(const QSqlQuery& q) {
    // Freeing a failed statement is itself a statement, which PostgreSQL refuses until the
    // transaction is rolled back: the statement is freed after that.
    if (InTransaction())
        m_failed.push_back(q);
}

void Database::RunControl(const QString& sql) {
    QSqlQuery q(m_db);
    if (!q.exec(sql))
        Fail(q, sql);
}

Savepoint::Savepoint(Database& db) : m_db(db) {
    if (!m_db.InTransaction()) {
        m_done = true;
        return;
    }
    m_name = QStringLiteral("civ_sp%1").arg(++m_db.m_savepoints);
    m_rollbackOnly = m_db.m_rollbackOnly;
    m_db.RunControl(QStringLiteral("SAVEPOINT ") + m_name);
}

Savepoint::~Savepoint() {
    if (m_done || !m_db.InTransaction())
        return;
    // Whatever failed after the savepoint is undone with it, including a nested
    // transaction's request to roll back the whole.
    try {
        for (auto& q : m_db.m_cache)
            q.finish();
        m_db.RunControl(QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_name);
        m_db.RunControl(QStringLiteral("RELEASE SAVEPOINT ") + m_name);
        m_db.m_failed.clear();
        m_db.m_rollbackOnly = m_rollbackOnly;
    } catch (...) {
        // The transaction cannot go on; its commit will fail and roll it back.
        m_db.m_rollbackOnly = true;
    }
}

void Savepoint::Release() {
    if (m_done)
        return;
    m_done = true;
    if (m_db.InTransaction())
        m_db.RunControl(QStringLiteral("RELEASE SAVEPOINT ") + m_name);
}

StartupLock::StartupLock(Database& db) : m_db(db) {
    m_db.dialect().LockStartup(m_db);
}

StartupLock::~StartupLock() {
    try {
        m_db.dialect().UnlockStartup(m_db);
    } catch (...) {
        // The server drops the lock when the connection ends.
    }
}
