#pragma once

#include <QDialog>

class QLabel;

// The import's question: a message and up to five buttons. The caller chooses which of the
// first four show; Cancel always does. No, when shown, is the default button and what Escape
// and the close box answer (else Cancel), so that nothing is replaced without a clear Yes.
class QuestionForm : public QDialog {
    Q_OBJECT

public:
    // Which buttons show.
    enum Buttons { Yes = 1, No = 2, YesToAll = 4, NoToAll = 8, All = 15 };
    // The result, as exec() returns it.
    enum Result {
        ResultYes = 0,
        ResultNo = 1,
        ResultYesToAll = 2,
        ResultNoToAll = 3,
        ResultCancel = 4
    };

    QuestionForm(const QString& message, int buttons, QWidget* parent = nullptr);

    QString Message() const;
    void reject() override;

private:
    QLabel* m_message = nullptr;
    int m_escapeResult = ResultCancel;
};
