/*
 * A dialog built from a list of printers and a default printer, whose decision is read back
 * through Choice() as a ReportSetupChoice. It overrides accept(), so OK runs the dialog's own
 * code.
 */
#pragma once

#include "reporting/ui/ReportSetupLogic.h"

#include <QDialog>

class Prompter;
class QComboBox;
class QLineEdit;
class QRadioButton;

// "Report Setup": preview (preselected), a printer, or a PDF file.
class ReportSetupDialog : public QDialog {
    Q_OBJECT

public:
    ReportSetupDialog(const QStringList& printers, const QString& defaultPrinter,
                      Prompter& prompter, QWidget* parent = nullptr);
    ReportSetupChoice Choice() const;

    void accept() override;

private:
    void Browse();
    void UpdateEnabled();

    QStringList m_printers;
    // Held by reference, so the prompter must outlive the dialog.
    Prompter& m_prompter;
    QRadioButton* m_preview = nullptr;
    QRadioButton* m_printer = nullptr;
    QRadioButton* m_file = nullptr;
    QComboBox* m_printerList = nullptr;
    QComboBox* m_format = nullptr;
    QLineEdit* m_fileName = nullptr;
};
