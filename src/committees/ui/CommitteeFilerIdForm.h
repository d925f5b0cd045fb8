#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The small value-entry dialog of Correct Filer ID: one edit masked as three digits, a dash
// and four digits, with OK and Cancel. It checks nothing; the command does.
class CommitteeFilerIdForm : public QDialog {
    Q_OBJECT
public:
    explicit CommitteeFilerIdForm(QWidget* parent = nullptr);

    // What the user typed, dash included ("123-4567"; "-" when the edit is empty).
    QString Value() const;
    void SetValue(const QString& value);
    QLineEdit* Edit() const { return m_edit; }

private:
    QLabel* m_prompt = nullptr;
    QLineEdit* m_edit = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
