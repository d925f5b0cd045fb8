/*
 * Swaps CIVORA_DATA_DIR on construction and puts it back on destruction; m_hadPrevious tells an
 * unset variable from an empty one.
 */
#include "TempDataDir.h"

TempDataDir::TempDataDir() {
    m_hadPrevious = qEnvironmentVariableIsSet("CIVORA_DATA_DIR");
    m_previous = qgetenv("CIVORA_DATA_DIR");
    qputenv("CIVORA_DATA_DIR", m_dir.path().toUtf8());
}

TempDataDir::~TempDataDir() {
    if (m_hadPrevious)
        qputenv("CIVORA_DATA_DIR", m_previous);
    else
        qunsetenv("CIVORA_DATA_DIR");
}
