#pragma once

#include "efiling/FilingPackage.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

// Filing Credentials: the user name and password of the filing office for this filing only.
// "&Ok" is enabled only while both are filled in.
class FilingCredentialsForm : public QDialog {
    Q_OBJECT
public:
    explicit FilingCredentialsForm(QWidget* parent = nullptr);

    FilingCredentials Credentials() const;
    QLineEdit* UserNameEdit() const { return m_userName; }
    QLineEdit* PasswordEdit() const { return m_password; }
    QPushButton* OkButton() const { return m_ok; }

private:
    void UpdateOk();

    QLineEdit* m_userName = nullptr;
    QLineEdit* m_password = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
