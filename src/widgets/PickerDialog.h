#pragma once

#include <QDialog>
#include <QList>

class DBLedger;
class DBLedgerRowDefItem;
class QAbstractItemModel;
class QPushButton;

// The frame of the windows from which the user picks one row of a list: a grid over a
// model, and a choose button (the default, also pressed by a double click) with Cancel at
// the right below it. A window supplies its columns, its model and what choosing does; the
// window only reports the choice, the command that showed it acts on it.
class PickerDialog : public QDialog {
    Q_OBJECT
public:
    ~PickerDialog() override;
    DBLedger* Ledger() const { return m_ledger; }

protected:
    struct Captions {
        QString windowName;    // object name of the dialog
        QString title;         // window title
        QString ledgerName;    // object name of the grid
        QString toolTip;       // the grid's hint
        QString chooseCaption; // "OK", "Select" ...
        QString chooseName;    // object name of the choose button
    };
    PickerDialog(const Captions& captions, QWidget* parent);

    // The grid shows `model`, which the dialog takes over.
    void SetList(const QList<DBLedgerRowDefItem>& rowDefs, QAbstractItemModel* model);

    // The choose button or a double click: true closes the window as accepted.
    virtual bool Choose() = 0;
    // Cancel: the window closes as rejected afterwards.
    virtual void Cancelled() {}

private:
    void ChooseClick();
    void CancelClick();

    DBLedger* m_ledger = nullptr;
    QPushButton* m_chooseButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
